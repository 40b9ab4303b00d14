#pragma once
// Stand-ins of the kitchen stations the board holds by name: the tip
// meter (the belt, the robot, the trash can and the treat tray are written
// and included here for the files that expect every station by name).
// Each acts as an absent station until its own kind is written.

#include "game/app/StandIn.h"
#include "game/board/Station.h"
#include "game/kitchen/TrashCan.h"
#include "game/kitchen/TreatStation.h"
#include "game/kitchen/ConveyorBelt.h"
#include "game/kitchen/TozzleTron.h"

namespace Kova {

class Customer;
class Item;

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
