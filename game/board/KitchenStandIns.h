#pragma once
// Stand-ins of the kitchen stations the board holds by name: the conveyor
// belt, the assembly robot, and the tip meter (the trash can and the treat tray are written).
// Each acts as an absent station until its own kind is written.

#include "game/app/StandIn.h"
#include "game/board/Station.h"
#include "game/kitchen/TrashCan.h"
#include "game/kitchen/TreatStation.h"

namespace Kova {

class Customer;
class Item;

class ConveyorBelt : public Station, public StandIn
{
public:
    const char* StandInName() const override { return "ConveyorBelt"; }
};

class TozzleTron : public Station, public StandIn
{
public:
    const char* StandInName() const override { return "TozzleTron"; }
    /// Back to its start state.
    void Reset() {}
    /// Waits the ticks before its first move.
    void SetStartDelay(int ticks) { mStartDelay = ticks; }
    /// Shows its reaction to a mistake for at least the ticks.
    void ReactToMistake(int ticks) { mMistakeTicks = ticks; }

    int mStartDelay = 0;
    int mMistakeTicks = 0;
};

class TipMeter : public Station, public StandIn
{
public:
    const char* StandInName() const override { return "TipMeter"; }
    void SetRobotEnabled(bool on) { mRobotEnabled = on; }
    /// Fills the meter (growing the robot in when asked).
    void FillUp(bool growIn)
    {
        mFill = 1.0f;
        mRobotShown = mRobotShown || growIn;
    }
    void AddTip(int tip) { mTips += tip; }
    /// Where the robot sits in the meter.
    FPoint GetRobotHome() const { return GetPosition(); }
    /// Full and its robot grown in.
    bool IsRobotReady() const { return mFill >= 1.0f; }
    void SetRobotShown(bool shown) { mRobotShown = shown; }
    /// The meter takes its robot back.
    void RecallRobot() { ++mRecalls; }
    float GetFill() const { return mFill; }
    /// Sends the robot to serve the customer; the stand-in has no robot to send.
    virtual bool SendRobot(Customer*, Item*, bool autoContinue)
    {
        (void)autoContinue;
        return false;
    }

    bool mRobotEnabled = false;
    bool mRobotShown = false;
    float mFill = 0.0f;
    int mTips = 0;
    int mRecalls = 0;
};

} // namespace Kova
