#pragma once
// The assembly robot at the start of the conveyor belt. It builds one item at
// a time along the first segment of the belt's spline and hands it to the
// belt. What it builds comes from a plan of what the seated and queued
// customers need and the kitchen cannot supply; items the tutorial queues
// come first. It takes no drops, gives no items and rolls its eyes at the
// player's mistakes.

#include "game/board/Station.h"
#include "OruLib/PathPolyline.h"

#include <deque>
#include <memory>

namespace Kova {

class AvailableItems;
class Board;
class ConveyorBelt;
class ImageInfo;

class TozzleTron : public Station
{
public:
    /// The point drops near which the robot claims, so that none lands there.
    static constexpr float kDropX = 138.0f;
    static constexpr float kDropY = 78.0f;
    /// Eye frames: 16..19 rest, 0 is the full roll; the cel is the frame / 4.
    static constexpr int kEyesRest = 16;
    static constexpr int kEyeCels = 5;

    explicit TozzleTron(Board* board);
    ~TozzleTron() override;

    // --- Station ---
    void Draw(Graphics& g) override;
    void DrawBackLayer(Graphics& g) override;
    void Update() override;
    /// Within 50 px of the drop point: claims the drop, which DropItem then refuses.
    bool CanAcceptItem(Item* item, float* outDistanceSquared) override;
    bool DropItem(Item* item, bool testOnly, RefHandle<Item>* handBack) override;
    /// The item being built counts as already obtainable.
    void ReportItems(AvailableItems* available) override;

    // --- Set-up and control ---
    /// Feeds this belt: takes the points before spline segment 1 as the build
    /// path and leaves the belt the rest.
    void SetBelt(ConveyorBelt* belt);
    /// The layout's replacement picture (owned); null for none.
    void SetImage(Image* image);
    /// The eyes roll for at least the ticks.
    void ReactToMistake(int ticks);
    /// The tutorial's item, built before anything the plan asks for.
    void QueueItem(Item* item);
    /// No item, no queue, no progress, no delay.
    void Reset();
    void SetStartDelay(int ticks) { mStartDelay = ticks; }

    /// Starts the queued item, else the planned one; sets a delay when there is none.
    void StartNextItem();
    /// The plan's choice of what to build; ITEM_TYPE_NONE for nothing.
    int ChooseItemType();
    /// Builds the plan's choice into mBuildItem.
    void ChooseNextItem();

    int mReactionTicks = 0;
    RefHandle<ConveyorBelt> mBelt;
    Board* mBoard;                       ///< not owned
    int mStartDelay = 0;
    int mEyeTarget = kEyesRest;
    int mEyeFrame = kEyesRest;
    RefHandle<ImageInfo> mEyes;
    std::unique_ptr<Image> mImage;       ///< replacement picture, or null
    RefHandle<Item> mBuildItem;
    float mProgress = 0.0f;              ///< build progress in path points
    std::deque<RefHandle<Item>> mQueue;  ///< the tutorial's items
    std::unique_ptr<PathPolyline> mPath; ///< the build path
    bool mSoundPlayed = false;

private:
    void UpdateEyes();
    void FinishOrPlaceItem();
    /// The urgent missing type of the plan, when there is one; 153 otherwise.
    static int TryBuildUrgentItem(AvailableItems& plan);
    bool EyesResting() const { return mEyeFrame >= kEyesRest; }
};

} // namespace Kova
