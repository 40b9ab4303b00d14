#pragma once
// Two special items that are not dishes: the robot helper shown as an item
// (a rotation picture over a flickering thruster flame) and the free-sample
// tray with its treats, their flight in and the landing glow.

#include "game/items/Item.h"

namespace Kova {

class BoardState;
class Image;

class RobotItem : public Item
{
public:
    RobotItem();

    void Draw(Graphics& g) override;
    bool CreateHighlightImage() override;
    // The drawn cell's pixel under (x, y) is more than faintly opaque.
    bool HitTestPixel(int x, int y) override;
    // The drawn cell's rectangle (also the draw rectangle).
    Rect GetHitRect() override;
    bool CanPlaceOnBelt() override { return false; }

    // Picks the rotation cell for the angle in radians.
    void SetAngle(float angle);
    // Hovered, and no lesson step forbids the robot: the glow and outline show.
    bool ShowsHover() const;
    // The rotation picture (null until loaded).
    static Image* GetRotationImage();
    // The picture's corner lies this far left of and above the position.
    static Point GetPictureOffset() { return Point(28, 56); }

    int32_t mFrame = 0; // cell of the rotation picture
    bool mReady = false; // risen out of the tip meter: may be taken or sent
};

class SamplerItem : public Item
{
public:
    static constexpr int kMaxTreats = 8;
    static constexpr int kFlightTicks = 20;
    static constexpr int kGlowTicks = 139;
    static constexpr uint32_t kSparkleColor = 0xFF8888;

    // A tray whose particles go to the board's particle manager (none without a board).
    explicit SamplerItem(BoardState* board);

    void Draw(Graphics& g) override;
    void Update() override;
    bool HitTestPixel(int x, int y) override;
    Rect GetHitRect() override;
    bool CanPlaceOnBelt() override { return false; }

    // One treat less; false on an empty tray.
    bool TakeTreat();
    // Adds treats at once, up to the maximum.
    void AddTreats(int n);
    // Sends n treats flying in from a point; ends a flight under way first.
    void AddTreatsAnimated(const FPoint& from, int n);
    // The treats in flight.
    void DrawFlyingTreats(Graphics& g);
    void SetTreatType(ItemType type) { mTreatType = type; }
    // Treat count from a fraction of four.
    void SetTreatFraction(float fraction) { mTreatCount = int(fraction * 4); }
    // Where the flight is after the given number of ticks left (20: start, 0: landed).
    FPoint FlightPoint(int ticksLeft) const;

    int32_t mGlowTicks = 0;
    BoardState* mBoard;       // not owned; may be null
    ItemType mTreatType = ITEM_Treat;
    bool mShowTray = true;
    int32_t mLastAdded = 0;
    int32_t mTreatCount = 0;
    int32_t mPending = 0;
    int32_t mFlightTicks = 0;
    FPoint mFlightStart;

private:
    Point TrayCorner() const;
};

} // namespace Kova
