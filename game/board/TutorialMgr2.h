#pragma once
// Stand-in of the tutorial step machine: no lesson ever runs until the
// tutorial is written.

#include "game/app/StandIn.h"

namespace Kova {

class Board;
class Customer;
class Graphics;
class Item;
class Station;

class TutorialMgr2 : public StandIn
{
public:
    explicit TutorialMgr2(Board* board) : mBoard(board) {}
    const char* StandInName() const override { return "TutorialMgr2"; }

    /// One tick of the running lesson.
    void Update() {}
    /// The step's bubble.
    void Draw(Graphics&) {}
    /// A lesson runs.
    bool IsActive() const { return false; }
    /// A lesson step runs.
    bool IsStepActive() const { return false; }
    /// Starts the lesson the level calls for, if any.
    void StartForLevel() {}
    void StartLessonByIndex(int) {}
    /// Shows the current step's texts again (after a string reload).
    void ShowStepAgain() {}
    void OnCustomerLeft(Customer*) {}
    void OnRobotExit() {}
    /// A machine started a fill.
    void OnMachineLoaded(Station*) {}
    /// A machine finished a fill.
    void OnMachineDone(Station*) {}
    /// The player threw an item away.
    void OnItemTrashed(Item*) {}
    /// The player clicked the tip meter's button; true when the step expects it.
    bool OnTipMeterClicked() { return false; }
    /// The running step lets the player take or combine an item of the type.
    bool AllowsItem(int) const { return true; }
    /// The step lets the board take clicks.
    bool AllowsClick() const { return true; }
    /// The step lets the board serve and place with the right click.
    bool AllowsRightClick() const { return true; }
    /// The step expects a drop on the station.
    bool IsExpectedTarget(Station*) const { return true; }
    /// The step expects an item taken from the station.
    bool IsExpectedSource(Station*) const { return true; }
    /// The board's held item changed.
    void OnHeldItemChanged() {}
    /// A customer accepted an item.
    void OnItemServed(Item*, bool) {}

    Board* mBoard;
};

} // namespace Kova
