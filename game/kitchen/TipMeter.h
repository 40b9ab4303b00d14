#pragma once
// The tip meter: customers' tips fill it; when it is full a small robot
// helper rises out of it. A click on its button (or the robot dropped on a
// customer) sends the robot around the kitchen to fetch, one by one, the
// items a waiting customer needs and deliver them. Tips earned while the
// robot is out are banked and come back, at most 90%, when it returns. The
// meter also empties slowly by itself.

#include "game/board/Station.h"
#include "game/kitchen/ImageInfo.h"

#include <list>
#include <memory>

namespace Kova {

class Customer;
class LevelSettings;
class MemoryImage;
class RobotItem;

class TipMeter : public Station
{
public:
    /// Home position of the meter's artwork.
    static constexpr int kHomeX = 20;
    static constexpr int kHomeY = 270;
    /// Highest fill a returning robot leaves in the meter.
    static constexpr float kMaxReturnFill = 0.9f;
    /// Ticks a full meter waits before the attention beep.
    static constexpr int kIdleBeepTicks = 2000;

    /// A meter on the board (not owned; may be null in tests), its robot at home and not ready.
    explicit TipMeter(Board* board = nullptr);
    ~TipMeter() override;

    void Draw(Graphics& g) override;
    void Update() override;
    bool CreateHighlightImage() override;
    /// Moves the pictures by the home offset and puts the robot home.
    void ApplyMoveDelta() override;
    /// The button sends the robot.
    bool HandleClick(int x, int y) override;
    /// Only the robot, near the meter.
    bool CanAcceptItem(Item* item, float* outDistanceSquared) override;
    bool HandleHover(int x, int y) override;
    void DrawFlyingItems(Graphics& g) override;
    /// Takes the robot back while the meter has none.
    bool DropItem(Item* item, bool testOnly, RefHandle<Item>* handBack) override;
    RefHandle<Item> TakeItemAt(int x, int y, bool peekOnly) override;
    RefHandle<Item> TakeItem(Item* item) override;
    bool HasFlyingItems() override { return static_cast<bool>(mTravelItem); }
    void SetBasePosition(int x, int y) override;

    /// Adds a tip; banked while the robot is out.
    virtual void AddTip(float amount);
    /// The level's TipMeterFull (1000 when 0 or less) and TipMeterDec.
    void ApplyLevelSettings(const LevelSettings& settings);
    /// Whether the player owns the robot helper; puts the robot home.
    void SetRobotEnabled(bool on);
    /// Full at once with a ready robot (grown in, or rising from the bottom).
    void FillUp(bool growIn);
    /// Restores a fill (below 1: 1 or more gives 0.99).
    void SetFill(float fill);
    /// The tutorial shows the meter full after the ticks.
    void ShowFull(int ticks);
    /// The tutorial empties the meter; true when it was full.
    bool TakeFill();
    /// Full and fully risen.
    [[nodiscard]] bool IsRobotReady() const { return mFill >= 1.0f && mRise >= 20; }
    void SetRobotShown(bool shown) { mRobotShown = shown; }
    /// The robot at home sinks back; the meter takes the banked fill.
    void RecallRobot();
    [[nodiscard]] FPoint GetRobotHome() const { return GetRobotHomeFor(mRobotEnabled); }
    [[nodiscard]] FPoint GetRobotHomeFor(bool enabled) const;
    void PlaceRobotAtHome();
    /// The click on the full meter (or a right click with the robot in hand).
    bool LaunchRobot(Item* robot, bool testOnly);
    /// Plans the robot's fetches for the customer and sends it; false for a complete order.
    virtual bool SendRobot(Customer* customer, Item* robot, bool autoContinue);
    /// Sends the robot to the first seated customer with a reserved line.
    bool SendToNextCustomer();
    /// Developer key: fill at once, or take the robot back.
    void DebugFill();
    [[nodiscard]] float GetFill() const { return mFill; }
    /// The cursor point is on the robot button.
    [[nodiscard]] bool IsOnButton(int x, int y) const;
    /// Where the robot button's picture is drawn (its top-left).
    [[nodiscard]] Point GetButtonPoint() const;
    /// Where the "TIP BOT" label of a full meter is drawn (its top-left):
    /// under the button, beside the meter, so that neither covers it.
    [[nodiscard]] Point GetLabelPoint() const;
    /// The button glows green: it is hovered, calls for attention or flashes.
    [[nodiscard]] bool IsButtonGlowing() const;

    int mFullDelay = 0;
    int mBlinkTicks = 0;
    RefHandle<ImageInfo> mBlastPicture;
    Board* mBoard;
    int mClickCooldown = 0;
    bool mHovered = false;
    std::unique_ptr<MemoryImage> mButtonGlow;
    int mStepsLeft = 0;
    RefHandle<Customer> mTargetCustomer;
    std::list<RefHandle<Item>> mCarriedItems;
    float mStartX = 0;
    float mStartY = 0;
    RefHandle<RobotItem> mTravelItem;
    int mStepsTotal = 10;
    bool mSuppressBlink = false;
    bool mRobotShown = true;
    float mFullAmount = 1000.0f;
    float mBankedFill = 0;
    bool mRobotEnabled = false;
    RefHandle<ImageInfo> mMeterPicture;
    float mFill = 0;
    float mShownFill = 0;
    int mBounceTicks = 0;
    RefHandle<ImageInfo> mRisePicture;
    int mRise = 0;
    RefHandle<RobotItem> mRobotItem;
    int mAttentionTicks = 0;
    bool mAutoContinue = false;
    int mIdleTicks = 0;
    int mTicks = 0;
    float mDecay = 0;

private:
    void ReachFull();
    void RobotReturned(RobotItem* robot);
    void TravelStep();
    void ArriveAtItem();
    void ArriveAtCustomer();
    void ArriveHome();
    void KeepPowerupsForOthers(Customer* target);
    void UpdateRise();
    void UpdateShownFill();
    void UpdateIdle();
    bool HasCustomers() const;
    [[nodiscard]] FPoint LegTarget(bool& aim);
    [[nodiscard]] bool IsAttentionOn() const { return mAttentionTicks > 0 && (mAttentionTicks / 10) % 2 == 0; }
    [[nodiscard]] bool IsFillBlinkOn() const { return (mBlinkTicks / 20) % 2 == 1; }
    void DrawButton(Graphics& g);
    void DrawRobot(Graphics& g);
};

} // namespace Kova
