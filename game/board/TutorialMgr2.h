#pragma once
// The tutorial's step machine. A lesson is a chain of numbered steps (the
// table in TutorialScript.cpp): each step shows a speech bubble, may open a
// tip dialog, brings scripted customers and belt items, and limits where the
// player may take items from and drop them on. The board and the stations
// report what the player did; the step moves on when it was the expected
// action. A finished lesson is marked seen in the profile so it runs once.
// Steps 81 and 82 fly a reminder banner outside any lesson.

#include "KovaAppFramework/graphics/Point.h"
#include "OruLib/RefCount.h"
#include "game/items/ItemTypes.h"

#include <array>
#include <list>
#include <set>
#include <string>

namespace Kova {

class Board;
class BoardLevelSource;
class BubbleText;
class Customer;
class Graphics;
class Item;
class Station;
class TozzleProfile;
struct TutorialStep;

/// A developer choice of the machine lesson: 1 soda, 2 fries, 0 by the kitchen; every reset clears it.
extern int gForcedDrinkLesson;

/// The lesson bits of the profile's seen flags.
enum TutorialLesson {
    LESSON_FIRST_LEVEL = 1,
    LESSON_MACHINE = 2,
    LESSON_TIP_METER = 64,
    LESSON_SAMPLES = 128,
    LESSON_REPEAT = 256,
    LESSON_OVEN = 512,
    LESSON_TOASTER = 1024,
    LESSON_ROBOT_UPGRADE = 2048,
};

/// What kind of click the board refused during a lesson, for the reason the bubble gives.
enum class RefusedClick {
    Place,       ///< a drop on or a take from a place the step does not name
    LeftButton,  ///< a plain click where the step takes only the right button
    RightButton, ///< a right click (or the space key) that served or placed nothing
    NoPlace,     ///< a drop the place itself would not take (a customer who did not order it)
    OffTheItem,  ///< an empty-handed click on a station beside the items it holds
    Nothing,     ///< an empty-handed click on a station that holds nothing to take
};

class TutorialMgr2 {
public:
    /// The step that ends whatever runs.
    static constexpr int kEndStep = 83;
    /// The step that flies a reminder banner.
    static constexpr int kBannerStep = 81;

    /// Remembers the board (may be null: the manager then never starts a lesson).
    explicit TutorialMgr2(Board* board);
    virtual ~TutorialMgr2();
    TutorialMgr2(const TutorialMgr2&) = delete;
    TutorialMgr2& operator=(const TutorialMgr2&) = delete;

    // --- Starting and ending ---
    /// The lesson a story level starts for the profile with the menu choice (0: none), with its text variant.
    struct LevelLesson {
        int mLesson = 0;
        int mTextVariant = 0;
    };
    static LevelLesson LessonForLevel(const TozzleProfile& profile, const BoardLevelSource* source, int level,
                                      int choice);
    /// At every level start: the lesson the level calls for, else a reminder banner.
    void StartForLevel();
    /// Developer start of lesson 1..12 (a reset first; the seen flag is not asked).
    void StartLessonByIndex(int n);
    /// Runs the lesson of the bit unless the profile has seen it.
    void StartLesson(int bit);
    /// Flies a reminder banner when one is due.
    void CheckBanners();
    /// The lesson's end: seen bit, tidied board, reset.
    void Finish();
    /// Back to idle: no step, no bubble, nothing pending.
    void Reset();

    // --- Each tick and frame ---
    void Update();
    /// The bubble with its right-mouse icon, then the closing bubbles.
    void Draw(Graphics& g);
    /// The right-mouse icon shows: asked for by the bubble's text, once it has
    /// popped in (past its 14th tick) and while it is not closing.
    [[nodiscard]] bool IsIconShown() const;
    /// How far the bubble is drawn from its place this tick: a short sideways
    /// shake after a refused click, 0 otherwise.
    [[nodiscard]] int GetBubbleNudge() const;
    /// Where an icon of the size is drawn at the bubble: mIconX from the right
    /// edge, mIconY from the top, or a negative mIconY from the bottom.
    [[nodiscard]] Point GetIconPosition(int iconWidth, int iconHeight) const;
    /// After a relayout: the step's bubble and permissions again, without its one-time effects.
    void ReshowStep();
    /// After a string-table reload: ReshowStep, and the last tip dialog again.
    void OnStringsReloaded();

    // --- Questions ---
    bool IsActive() const { return mStep != 0; }
    /// A step runs (the board's queries use this).
    bool IsStepActive() const { return IsActive(); }
    bool IsPending() const { return mPendingStep != 0; }
    bool AllowsClick() const { return !IsPending() && mAllowClick; }
    bool AllowsRightClick() const { return !IsPending() && mAllowRightClick; }
    bool AllowsRobotHelper() const { return !IsActive() || mAllowRobotHelper; }
    /// The belt may take the type (153: an item put on the belt).
    bool AllowsItem(int type) const;
    /// The step lets the held item be dropped on the station.
    bool IsExpectedTarget(const Station* station) const;
    /// The step lets an item be taken from the station.
    bool IsExpectedSource(const Station* station) const;

    // --- Reports of the player's actions ---
    void OnHeldItemChanged();
    void OnItemServed(Item* item, bool animated);
    void OnMachineLoaded(Station* machine);
    void OnMachineDone(Station* machine);
    /// A step that did not ask for it has the robot bring the item again and goes
    /// back to where it is picked up (FindTutorialPickUpStep).
    void OnItemTrashed(Item* item);
    void OnCustomerLeft(Customer* customer);
    /// True when the step expects this click on the tip meter (then it moves on).
    bool OnTipMeterClicked(Station* meter);
    /// The step expects a click on this tip meter.
    [[nodiscard]] bool ExpectsTipMeterClick(const Station* meter) const;
    /// The robot's banner flight ended.
    void OnRobotExit();
    /// The board refused a click the step does not want: the open bubble shakes
    /// briefly, so the refusal shows with the sound off too, and the reason
    /// stands above the step's words (RefusalReason), the bubble kept clear of
    /// the hand. `refused` is the place clicked, when there is one.
    void OnClickRefused(const Station* refused = nullptr, RefusedClick kind = RefusedClick::Place);
    /// The string that says why the step refused the click; -1 when none fits.
    [[nodiscard]] int RefusalReason(const Station* refused, RefusedClick kind) const;

    // --- Used by the lesson script ---
    /// Enters a step; again: a re-entry that skips the one-time effects.
    void SetStep(int step, bool again);
    /// The step after the current one, at once or after the advance delay.
    void NextStep();
    /// Enters the step after the ticks (at once for 0 or less).
    void DelayedStep(int step, int ticks);
    /// Shows the string in the speech bubble, placed by its layout attributes;
    /// with a reason, the reason's string first, on a line of its own.
    void ShowBubble(int stringIndex, int reason = -1);
    /// The string itself, or its "_alt" variant for the text variant.
    int VariantText(int stringIndex) const;
    /// Opens tip dialog 15.
    void ShowTip(int text, int title, int justify);
    /// A scripted customer, seated after the delay (0: at once when a slot is free); null when not seated.
    Customer* SpawnCustomer(Item* order, int delay, Item* second = nullptr);
    /// A plain item of the type onto the robot's queue.
    void QueueType(ItemType type);
    /// Every part type of the dish onto the robot's queue (the item's own type for a plain item).
    void QueueDishParts(Item* dish);
    /// A whole item onto the robot's queue.
    void QueueItem(Item* item);
    /// Flashes the named station now (delay 0) or after the ticks.
    void Highlight(const std::string& name, int delay);
    /// Closes the bubble (it fades out among the closing ones).
    void CloseBubble();
    /// The lesson start delay: 150 when the level brings a new machine, else 2.
    static int StartDelay();

    Board* GetBoard() const { return mBoard; }
    TozzleProfile* GetProfile() const { return mProfile; }
    /// The current step; 0 when idle.
    int GetStep() const { return mStep; }
    /// The step that comes after the pending delay; 0 when none.
    int GetPendingStep() const { return mPendingStep; }
    BubbleText* GetBubble() const { return mBubble.Get(); }
    /// Every step entered since the last reset, in order (for checks and the tour).
    const std::list<int>& GetStepLog() const { return mStepLog; }

    int mPendingCustomerTicks = 0;
    std::list<RefHandle<Customer>> mPendingCustomers;
    bool mBeltTakesDrops = false;
    bool mAllowClick = true;
    bool mAllowRightClick = false;
    bool mAllowRobotHelper = true;
    ItemType mRawType = ITEM_TYPE_NONE;
    ItemType mCookedType = ITEM_TYPE_NONE;
    int mHighlightTicks = 0;
    std::string mHighlightName;
    int mBannerText = -1;
    ItemType mAllowedType = ITEM_TYPE_NONE;
    Board* mBoard;
    bool mTipMeterWasFull = false;
    std::string mExpectedTipMeter = "invalid";
    int mTextVariant = 0;
    int mLastTipJustify = 0;
    int mLastTipText = -1;
    int mLastTipTitle = -1;
    std::array<std::string, 4> mTargets;
    std::array<std::string, 3> mSources;
    int mAdvanceDelay = 0;
    bool mAdvanceOnDrop = false;
    bool mAdvanceOnTake = false;
    bool mAdvanceOnServe = false;
    bool mAdvanceOnTrash = false;
    bool mAdvanceOnTipMeter = false;
    int mNextStep = 0;
    bool mDrinkLesson = false;
    ItemType mContainerType = ITEM_TYPE_NONE;
    ItemType mOrderType = ITEM_TYPE_NONE;
    std::string mMachineName;
    int mPendingStep = 0;
    int mPendingTicks = 0;
    TozzleProfile* mProfile = nullptr;
    int mIconX = 0;
    int mIconY = 0;
    int mStep = 0;
    RefHandle<BubbleText> mBubble;
    std::list<RefHandle<BubbleText>> mClosingBubbles;
    int mLesson = 0;
    int mServeCount = 0;
    /// Ticks left of the bubble's shake after a refused click.
    int mNudgeTicks = 0;
    /// The exercise goes back after a thrown item (to the pending step).
    bool mRetrying = false;
    /// The step at which the held item was taken into an empty hand.
    int mTakenAtStep = 0;
    /// The station the lesson set blinking; empty when none.
    std::string mFlashedName;
    /// The step's bubble string shown now (its variant is chosen when shown); 0: none.
    int mShownText = 0;
    /// Said above the step's words when the exercise goes back after a thrown item.
    int mRetryReason = -1;

private:
    void ClearPermissions();
    /// Has the robot bring the thrown item again and goes back to where it is picked up.
    void RetryExercise(Item* item);
    /// Tidies the board and enters the first step of the exercise (TutorialExerciseRestarts).
    void RestartExercise();
    /// Queues what stands in for the thrown item.
    void QueueStandIn(Item* item);
    void ApplyStep(const TutorialStep& row, bool again);
    /// Follows the row's first advance of the kind, when its condition holds.
    bool Advance(int kind);
    void GoTo(int step, int delay);
    void SeatPendingCustomers();
    bool SeatCustomer(Customer* customer);
    void ReopenTip();
    bool IsHeldDishWithParts(int minParts, int maxParts) const;
    void RefreshHeldBubble();
    std::string ResolveName(const char* name) const;
    void ReleaseBubble();
    /// The station the lesson set blinking stops, unless the name is the station itself.
    void StopFlash(const std::string& unlessName);
    /// Why the step refuses a drop on (`drop`) or a take from the place.
    int PlaceReason(const Station& refused, bool drop) const;
    /// The step names the other oven, not this one, for the drop or the take.
    bool WantsOtherOven(const std::string& name, bool drop) const;
    /// A drop on an oven of the lesson's cooked item, which a later step's raw item goes into.
    bool HoldsCookedAtOven(const std::string& name, bool drop) const;
    /// Moves the bubble off the held item (or the pointer), whose picture would hide its words.
    void KeepBubbleClearOfHand();

    std::list<int> mStepLog;
    /// Steps whose one-time effects ran in this lesson.
    std::set<int> mEnteredSteps;
    bool mWasHolding = false;
};

} // namespace Kova
