#pragma once
// A guest of the restaurant. Generated with its order before it comes into
// view, it waits in the board's queue, walks up to a counter slot, shows its
// order, loses patience while the player works (five moods between four
// thresholds, a leave threshold and a warning cycle of complaints), is served
// item by item, pays price plus a tip by mood, waits a moment and walks off;
// or it runs out of patience and walks off without paying.
//
// While seated it is one of the board's drop targets and is driven through
// the station operations plus the calls below. The waiting counter measures
// patience used up: higher is worse.

#include "game/board/OrderLine.h"
#include "game/board/OrderLineLayout.h"
#include "game/board/Station.h"
#include "KovaAppFramework/graphics/Point.h"

#include <array>
#include <memory>
#include <vector>

namespace Kova {

class AvailableItems;
class Board;
class CustomerAnim;
class EvalCustomer;
class ImageAnim;
class Item;
class MemoryImage;

/// What a customer's picture shows, in the order the drawing decides it.
enum class CustomerDrawPhase
{
    Menu,            ///< reading the menu before the second order
    Idle,            ///< waiting calmly
    ComplaintDone,   ///< complaining, but the order is complete
    Complaint,       ///< complaining: the loud part, then impatient
    ReactionDelayed, ///< a reaction that has not started yet
    Reaction,        ///< reacting to a served item or the payment
};

/// Customer types with behaviour of their own.
enum CustomerTypeId : int
{
    CUSTOMER_SUMO = 13,
    CUSTOMER_OLDCHAP = 15,
    CUSTOMER_MIMIC = 16,
    CUSTOMER_ANNOYING = 18,
    CUSTOMER_NINJA = 19,
    CUSTOMER_DOGBAG = 20,
    CUSTOMER_ANNOYING_CALMED = 21,
};

class Customer : public Station
{
public:
    /// Ticks a paid customer waits before it walks off.
    static constexpr int kPaidWait = 150;
    /// Ticks of the glide between two counter places.
    static constexpr int kSlideTicks = 40;

    /// Draws two values of the global generator (the second picks a provisional type).
    Customer();
    ~Customer() override;

    // --- Station ---
    void Update() override;
    /// The body: the cel of the current mood, tinted when annoyed or complaining, and steam when impatient.
    void Draw(Graphics& g) override;
    bool HandleClick(int x, int y) override;
    bool CanAcceptItem(Item* item, float* outDistanceSquared) override;
    bool HandleHover(int x, int y) override;
    void RefreshLayout() override;
    bool DropItem(Item* item, bool testOnly, RefHandle<Item>* handBack) override;
    RefHandle<Item> TakeItemAt(int x, int y, bool peekOnly) override;
    /// An Annoying customer starts wanting a Shirt.
    void OnLevelStart(Board* board) override;

    // --- Set up by the generator and the tutorial ---
    /// Thresholds at wait / 5 steps (each at least 1) and the refill of a served item.
    void SetPatience(int wait, int refill);
    void SetHeartCount(int n) { mHeartCount = n; }

    // --- Board and counter slot ---
    /// Seated on the board: reads the level's mode and scales the patience.
    void Init(Board* board);
    /// Left the board: frees what it cached. Not named Release, which would
    /// hide the reference count's own and leak every customer.
    void LeaveBoard();
    /// Glides to (x, y) over 40 ticks.
    void StartSlide(int x, int y);
    /// Lowers the waiting counter (not below the floor); a leaving customer with an open order comes back.
    void ReducePatienceCounter(int amount);
    /// The AllHappy power-up reached the customer.
    void StartAllHappy(const FPoint& point);
    /// The HappyGas power-up: the waiting counter to its floor.
    void ApplyHappyGas(bool delayed);
    /// Mood 5 (best) .. 1 from the waiting counter.
    int GetMood() const;
    /// The type counted in statistics: the calmed Annoying customer counts as Annoying.
    int GetStatsType() const { return mType == CUSTOMER_ANNOYING_CALMED ? CUSTOMER_ANNOYING : mType; }
    /// The picture's resource id.
    int GetImageId() const { return 313 + mType; }
    /// Annoyed long enough to be impatient (force: also while walking in or complete).
    bool IsImpatient(bool force) const;
    /// An Annoying customer on the board can make this one impatient.
    bool CanBeAnnoyed() const;
    /// Walking up to the counter.
    bool IsWalkingIn() const { return mWalk > 0 && mLeaveTimer == 0 && mAge < 100; }
    /// Leaving (paid, or given up).
    bool IsLeaving() const { return mLeaveTimer > 0; }
    /// A customer that dropped a mood fewer than 30 ticks ago gets it back.
    void ApplyMoodGrace();
    /// The DogBag's reward: six hearts and longer thresholds, keeping the fraction used.
    void ExtendPatience();
    /// Frees and rebuilds the five body animations and the DogBag's dog.
    void RebuildAnimations();
    /// Lays the order items out in the bubble, relative to the customer's anchor.
    void PlaceOrderItems();
    /// How far the speech bubble may grow at the customer's slot; the order
    /// is laid out again when that changes.
    void SetBubbleRoomUp(int room);
    /// How far the speech bubble stands above its usual place in this board's row of slots.
    int GetBubbleRise() const;
    /// How far right of its usual place the order bubble stands (Board::OrderBubbleShift).
    int GetBubbleShift() const;
    /// How far the patience meter stands below its usual place in this board's row of slots.
    int GetMeterDrop() const;
    /// The body's offset for a type.
    static Point GetBodyOffset(int type);
    /// The head point in board coordinates; with the walk offset when asked.
    FPoint GetHeadPoint(bool withWalk) const;

    // --- Drawing (CustomerDraw.cpp) ---
    /// Which animation the picture shows now.
    CustomerDrawPhase GetDrawPhase() const;
    /// While complaining: the loud part of the 250-tick cycle (its first 100 ticks).
    bool InComplainPart() const { return mWarnTimer % 250 < 100; }
    /// While complaining: the clock of the impatient part.
    int GetImpatientClock() const { return mWarnTimer % 250 - 100; }
    /// The cel of the body picture now.
    int GetBodyCel() const;
    /// Where the body picture's current cel lies on the board (without the complaint's shake).
    Rect GetBodyRect() const;
    /// The order is complete (as IsOrderComplete answers, without its side effects).
    bool IsOrderDone() const;

    // --- Bubbles and the patience meter (CustomerBubble.cpp) ---
    /// Places the order items in bubble coordinates (the bubble's top-left is 0, 0).
    void LayoutOrder();
    /// The order layer: the bag's thought bubble, the speech bubble and the pieces flying into it.
    void DrawOrder(Graphics& g);
    /// The speech bubble through its cached picture, redrawn only when its state key changes.
    void DrawCachedBubble(Graphics& g, int x, int y, int bubbleX, int bubbleY);
    /// The patience meter: hearts, the bar of the current mood, stars and the AllHappy ice.
    void DrawPatience(Graphics& g);
    /// The anchor with the walk offset (none for a Ninja).
    Point GetDrawAnchor() const;
    /// The paid bubble replaces the order from the paid wait's 21st tick.
    bool IsPaidContentShown() const;
    /// What the speech bubble shows, for its low-detail cache: the picture (1 normal,
    /// 2 angry, +4 paid), then for every drawn line 3 bits of its landed units;
    /// 0 (not cached) while a line's item is highlighted.
    int GetBubbleStateKey() const;
    /// The DogBag's bag bubble: blinking from age 51, steady from 110 or once the bag is served.
    bool IsBagBubbleShown() const;
    /// Hearts on the meter: halved while annoyed, kept within 1..6.
    int GetShownHearts() const;
    /// The mood band the bar shows and its range [low, high).
    struct PatienceBand
    {
        int mMood, mLow, mHigh;
    };
    PatienceBand GetPatienceBand() const;
    /// The part of the band still left, 0..1.
    float GetPatienceFill() const;

    // --- Orders ---
    /// Adds a generated item to the order (or the second order), with the restrictions.
    void AddOrderItem(Item* item, bool replace);
    /// The Mimic copies the order of another customer.
    void CopyOrderFrom(const Customer& other);
    /// Every required line is served and no second order waits; may start the second-order countdown.
    bool IsOrderComplete(int delay = 0);
    /// The board's right-click service.
    bool ServeAnimated(Item* item, bool testOnly);
    /// Whether this customer would take the item.
    bool WantsItem(Item* item);
    /// Units still wanted in the order (and the second order when asked).
    int CountOpenItems(bool includeSecond) const;
    /// Price of both orders, fixed when first asked.
    int GetOrderPrice();
    /// No restriction applies to later additions.
    void ClearRestrictions();
    bool HasBonusServed() const { return mBonusServed; }
    /// Serves one unit of a line (item may be null for the robot).
    void ServeOrderLine(OrderLine& line, Item* item, bool animated);
    /// Pays price plus tip by mood and starts the paid wait.
    void Pay(int delay);
    /// Four hearts rising from the head.
    void SpawnHappyHearts(int delay);
    /// Shows what differs between the dropped item and the open lines.
    void ShowWrongItem(Item* item);
    /// The sample tray's treat.
    bool GiveTreat(Item* tray, bool testOnly, RefHandle<Item>* handBack);
    /// The Annoying customer's Shirt.
    bool TryShirt(Item* item, bool testOnly, bool animated);
    /// The Annoying customer calmed by its Shirt.
    void BecomeType21();
    /// A Shirt is not wanted, or one can be taken out of the available items.
    bool CanTakeShirt(AvailableItems* available);

    // --- The tip-meter robot ---
    /// The robot item dropped on the customer.
    bool AcceptRobot(Item* robot, bool testOnly);
    /// Reserves one unit of the first unfilled line.
    bool ReserveLineForRobot(bool testOnly);
    /// Not yet reserved for the robot and with a line still to fill.
    [[nodiscard]] bool HasLineForRobot() const;
    /// Takes the reserved (or all missing) units out of the available items.
    bool ReserveItemsFor(AvailableItems* available);
    /// Every open unit can be taken out of the available items.
    bool CanOrderBeMade(AvailableItems* available);
    /// The robot arrived.
    void CompleteRobotDelivery();

    bool mOrderComplete = false;
    int mPatienceRefill = 800;
    std::array<int, 5> mThresholds{1000, 1800, 2400, 3000, 3600};
    int mWarnTimer = 0;
    int mWarnThreshold = 0;
    int mAnnoyed = 0;
    Board* mBoard = nullptr;
    /// The low-detail drawing's copy of the speech bubble: its offset from the
    /// bubble position, the state it shows (0: none) and the picture.
    int mBubbleCacheX = 0;
    int mBubbleCacheY = 0;
    int mBubbleCacheKey = 0;
    std::unique_ptr<MemoryImage> mBubbleCacheImage;
    /// How far the speech bubble grows upward so that its order stays
    /// readable (LayoutOrder); 0 for the picture's own size.
    int mBubbleGrowUp = 0;
    /// The most mBubbleGrowUp may be where the customer stands.
    int mBubbleRoomUp = kMostBubbleGrowthUp;
    bool mChallenge = false;
    int mExtendDelay = 0;
    bool mShowBagBubble = false;
    bool mArrived = false;
    bool mBonusServed = false;
    int mReactTimer = 0;
    int mReactDelay = 0;
    int mIceZoom = 0;
    bool mHasSoda = false;
    bool mHasShakeOrFloat = false;
    bool mHasFrySide = false;
    bool mHasFriedSnack = false;
    bool mHasSundae = false;
    int mType = 0; ///< CustomerType 0..21
    bool mCounting = true;
    int mStartCounter = -300;
    std::vector<OrderLine> mOrder;
    int mLeaveTimer = 0;
    int mLeaveWait = kPaidWait;
    int mWaitFloor = -300;
    int mSlideFromX = 0;
    int mSlideFromY = 0;
    int mSlideToX = 0;
    int mSlideToY = 0;
    int mSlideTimer = 0;
    bool mGone = false;
    bool mWantsShirt = false;
    int mHeartCount = 5;
    bool mOnBoard = false;
    int mPrice = 0;
    int mTip = 0;
    int mOrderPrice = 0;
    int mMood = 0;
    int mWalk = 30;
    bool mNeverLeaves = false;
    bool mRobotReserved = false;
    int mSecondOrderTimer = 0;
    std::vector<OrderLine> mSecondOrder;
    int mSecondOrderDelay = 500;
    int mShakeX = 0;
    int mShakeY = 0;
    bool mRobotWholeOrder = false;
    bool mRelaxBubble = false;
    int mAge = 0;
    RefHandle<Item> mShirtItem;
    int mWaitCounter = 0;
    EvalCustomer* mDefinition = nullptr; ///< the customer-file definition that made it (not owned)
    bool mShakeDrinkRestriction = true;
    bool mSideSnackRestriction = true;
    bool mSnackFlairRestriction = true;
    bool mSundaeShakeRestriction = true;
    std::unique_ptr<ImageAnim> mIdleAnim;
    std::unique_ptr<ImageAnim> mImpatientAnim;
    std::unique_ptr<ImageAnim> mComplainAnim;
    std::unique_ptr<ImageAnim> mReactAnim;
    std::unique_ptr<ImageAnim> mMenuAnim;
    std::unique_ptr<CustomerAnim> mOverlayAnim; ///< the DogBag's dog

private:
    int GetFadeAlpha() const;
    int GetBodyTint() const;
    void DrawSteam(Graphics& g) const;
    void ApplyFade(Graphics& g) const;
    void DrawOrderBubble(Graphics& g, int x, int y, int bubbleX, int bubbleY);
    /// The angry speech bubble: the waiting counter passed the warning level, not in Relax mode.
    bool IsBubbleAngry() const;
    void DrawLineCopies(Graphics& g, OrderLine& line);
    void DrawFlyingPieces(Graphics& g, int x, int y);
    void DrawPaidBubble(Graphics& g, int x, int y, int bubbleX, int bubbleY);
    void DrawMoodText(Graphics& g, int x, int y) const;
    void DrawServiceSign(Graphics& g, int bubbleX, int bubbleY) const;
    void DrawBagBubble(Graphics& g, int x, int y);
    void DrawPatienceBar(Graphics& g, int x, int y, int hearts) const;
    void DrawIce(Graphics& g, int x, int y, int timer) const;
    void ScalePatience();
    int GetWaitFloor() const;
    void CancelLeaving();
    void UpdateAnnoyance();
    void UpdateSecondOrder();
    void UpdateSlide();
    void UpdateReaction();
    void UpdateWarning();
    void UpdateWalkAndWait();
    void UpdateOrderLines();
    bool AllHappyRuns() const;
    bool TutorialRuns() const;
    void PlaySoundAfter(int soundId, int delay);
    void PlaySoundNow(int soundId);
    void AddOrderLine(std::vector<OrderLine>& order, Item* item, bool replace);
    bool CheckRestrictions(Item& item);
    void ReplaceConflicting(Item* item);
    void AppendLine(std::vector<OrderLine>& order, Item* item);
    void AddFlyingPiece(OrderLine& line, Item* item);
    void FillLineForRobot(OrderLine& line);
    bool TakeOpenUnits(const std::vector<OrderLine>& order, AvailableItems* available);
};

/// "Tip $N" centred on cx with its baseline at y, dark on the paid bubble.
void DrawTipAmount(Graphics& g, int tip, int cx, int y, int alpha);

} // namespace Kova
