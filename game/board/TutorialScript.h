#pragma once
// The lesson script: one row per tutorial step, read by TutorialMgr2 when it
// enters the step. A row says what the step shows, what it allows, what it
// brings the first time it is entered, and which reported action moves the
// lesson on to which step.

#include <array>
#include <string>

namespace Kova {

class Item;
class TutorialMgr2;

/// Permission and advance switches of a step.
enum TutorialStepFlag : unsigned {
    STEP_RIGHT_CLICK = 1u << 0,       ///< right-click serving and placing allowed
    STEP_NO_CLICK = 1u << 1,          ///< plain clicks refused
    STEP_BELT_DROPS = 1u << 2,        ///< the belt takes an item put on it
    STEP_RAW_ONLY = 1u << 3,          ///< only the raw type may be taken from the belt
    STEP_NO_ROBOT_HELPER = 1u << 4,   ///< the tip meter's robot helper may not act
    STEP_LEFT_ALIGNED = 1u << 5,      ///< the bubble's text is left-aligned
    STEP_ADVANCE_ON_DROP = 1u << 6,   ///< an emptied hand moves on
    STEP_ADVANCE_ON_TAKE = 1u << 7,   ///< a filled hand moves on
    STEP_ADVANCE_ON_SERVE = 1u << 8,  ///< any serve moves on
    STEP_ADVANCE_ON_TRASH = 1u << 9,  ///< any trashed item moves on
    STEP_EXPECT_TIP_METER = 1u << 10, ///< a click on "tipmeter" moves on
    STEP_ROBOT_DELAY = 1u << 11,      ///< the robot starts its queue after 2 ticks
    STEP_PICK_UP = 1u << 12, ///< the bubble asks for an item from the belt: a trashed item's stand-in is taken here
};

/// What a step waits for.
enum TutorialTrigger {
    TRIGGER_NONE,
    TRIGGER_AT_ONCE,        ///< on entry
    TRIGGER_HELD_CHANGED,   ///< any change of the held item
    TRIGGER_HOLDING,        ///< a change that left an item held
    TRIGGER_HOLDING_PLATE,  ///< a change that left a plate held, bare or with parts on it
    TRIGGER_DISH_2_OR_MORE, ///< a held dish with at least 2 parts
    TRIGGER_DISH_EXACTLY_4, ///< a held dish with exactly 4 parts
    TRIGGER_DISH_EXACTLY_2, ///< a held dish with exactly 2 parts
    TRIGGER_DISH_EXACTLY_3, ///< a held dish with exactly 3 parts
    TRIGGER_SAMPLER_LOW,    ///< the sample plate held with at most one sample left
    TRIGGER_SERVED,         ///< a customer accepted an item
    TRIGGER_SECOND_SERVE,   ///< the second serve within the step
    TRIGGER_LOADED,         ///< a machine received an item
    TRIGGER_DONE,           ///< a machine finished its item
    TRIGGER_TRASHED,        ///< the trash can took an item
    TRIGGER_CUSTOMER_LEFT,  ///< a customer left the board
    TRIGGER_EMPTY_HAND,     ///< a change that left the hand empty
};

/// One way a step moves on.
struct TutorialAdvance {
    TutorialTrigger mOn = TRIGGER_NONE;
    /// The step entered; 0 only closes the bubble.
    int mNext = 0;
    /// Ticks before it is entered (the bubble closes at once); -1: the lesson start delay.
    int mDelay = 0;
};

/// One step of the script.
struct TutorialStep {
    int mStep = 0;
    /// The bubble's string index (the soda variant in the machine lesson); 0: none.
    int mBubble = 0;
    /// The fries variant's bubble; 0: the same as mBubble.
    int mFriesBubble = 0;
    unsigned mFlags = 0;
    /// Station names separated by "|"; "@machine" is the machine lesson's machine.
    const char* mSources = "";
    const char* mTargets = "";
    /// The station flashed, and after how many ticks.
    const char* mFlash = "";
    int mFlashDelay = 0;
    /// Ticks between the expected action and the next step (NextStep).
    int mAdvanceDelay = 0;
    /// First entry only: the bubble shows after these ticks.
    int mBubbleDelay = 0;
    /// The bubble chosen by the hand and the board, said anew as the hand changes; null: mBubble.
    int (*mBubbleFor)(const TutorialMgr2&) = nullptr;
    /// Every entry, before the bubble: the lesson's choices.
    void (*mEnter)(TutorialMgr2&) = nullptr;
    /// First entry only: tips, customers and queued items.
    void (*mNew)(TutorialMgr2&) = nullptr;
    std::array<TutorialAdvance, 2> mAdvances{};
};

/// When the lesson a step belongs to lets the player use a place (a station's name, "customer"):
/// at a step after this one, at this step, only before it, or at none.
enum class TutorialUse { Later, Now, Earlier, Never };

/// When the lesson lets the held item go to the place (`drop`: a step's targets, and for the
/// belt its belt-drop flag too) or lets an item be taken from it (a step's sources); "@machine"
/// is the machine lesson's `machine`. A use later wins over one at the step itself.
TutorialUse FindTutorialUse(int step, const std::string& place, bool drop, const std::string& machine);

/// The row of a step; null for a step the script does not have.
const TutorialStep* FindTutorialStep(int step);

/// The first step of the exercise the step belongs to: the run of steps that
/// serves the customers its steps bring; 0 when the step is in none (the trash
/// is then no way out of it).
int FindTutorialRetryStep(int step);

/// The step's exercise starts again from its first step on a tidy board when an
/// item is thrown away, its customers sent off, rather than going back to a stand-in.
bool TutorialExerciseRestarts(int step);

/// Where an exercise goes back to when the player throws away an item taken
/// into the hand at step `taken`: the last step at or before it (and the current
/// step) that asks for an item from the belt, where the robot brings its stand-in.
/// The current step when the exercise has none before it.
int FindTutorialPickUpStep(int step, int taken);

} // namespace Kova
