/*
 * Turns tips into a filling meter and, once it is full, readies a helper robot that is launched by
 * a button or taken out by hand. AddTip raises mFill, Update lets mShownFill follow, and ReachFull
 * readies the robot. A launched robot flies leg by leg through TravelStep: to the planned items,
 * to the customer, then to another customer or home. mRobotItem holds it in the meter, mTravelItem
 * in flight, when tips go to mBankedFill. RobotReturned takes it back, and mReady decides whether
 * the fill is kept or restarted.
 */
#include "game/kitchen/TipMeter.h"

#include "game/app/DerivedImages.h"
#include "game/app/DrawUtils.h"
#include "game/app/GameQueries.h"
#include "game/board/AvailableItems.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/SoundMgr.h"
#include "game/board/TutorialMgr2.h"
#include "game/items/SpecialItems.h"
#include "game/levels/LevelSettings.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "OruLib/TextUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Kova {

namespace {

constexpr float kPi = 3.14159265f;
// The robot's home x, and its home y with and without the helper owned.
constexpr float kHomeRobotX = 40.0f;
// The two heights are 20 px apart; DrawRobot uses the same distance to slide the rising picture
// up.
constexpr float kHomeYEnabled = 172.0f;
constexpr float kHomeYDisabled = 192.0f;
// The robot button's place, and the label's under it, right of the meter
// (14 px wide at x 0), from the home offset.
constexpr int kButtonX = 9, kButtonY = 209;
constexpr int kLabelX = 16, kLabelY = 236;
// Most customers that may claim the robot's power-up items for themselves.
constexpr int kPowerupClaimants = 8;

// The flying robot and its flame are drawn turned to their heading.
void MarkRotated(Image* image)
{
    // A null image or one of another class fails the cast and is left as it is.
    if (auto* memory = dynamic_cast<MemoryImage*>(image))
        memory->mFlags |= ImageFlag_Rotated;
}

} // namespace

TipMeter::TipMeter(Board* board)
    : mBlastPicture(new ImageInfo(IMAGE_TOZZLEBOTBLAST_RISE, 19, 189, 5, -1, -1, false)), mBoard(board),
      mMeterPicture(new ImageInfo(IMAGE_TOZZLEBOT_METER, 0, 209, 11, -1, -1, false)),
      mRisePicture(new ImageInfo(IMAGE_TOZZLEBOT_RISE, 6, 138, 6, -1, -1, false)), mRobotItem(new RobotItem())
{
    mHomeX = mLastX = kHomeX;
    mHomeY = mLastY = kHomeY;
    MarkRotated(IMAGE_TOZZLEBOTBLAST_ROTATE);
    MarkRotated(IMAGE_TOZZLEBOT_ROTATE);
    PlaceRobotAtHome();
}

TipMeter::~TipMeter() = default;

// ---------------------------------------------------------------- settings

void TipMeter::ApplyLevelSettings(const LevelSettings& settings)
{
    // A full amount of 0 or less would divide by zero and stick the meter at NaN.
    mFullAmount = settings.mTipMeterFull > 0 ? static_cast<float>(settings.mTipMeterFull) : 1000.0f;
    // The drain per step is 1 / (setting * 100): a setting of 20 gives 0.0005, so a full bar needs
    // 2000 steps. A step lowers mFill below mShownFill and the next tick is spent catching up, so
    // that is about 4000 ticks. Zero or less turns the drain off.
    mDecay = settings.mTipMeterDec > 0 ? 1.0f / (static_cast<float>(settings.mTipMeterDec) * 100.0f) : 0.0f;
}

void TipMeter::SetRobotEnabled(bool on)
{
    // The flag changes the robot's home height, so a robot in the meter has to be placed again.
    mRobotEnabled = on;
    PlaceRobotAtHome();
}

FPoint TipMeter::GetRobotHomeFor(bool enabled) const
{
    return FPoint(kHomeRobotX + static_cast<float>(mHomeOffsetX),
                  (enabled ? kHomeYEnabled : kHomeYDisabled) + static_cast<float>(mHomeOffsetY));
}

void TipMeter::PlaceRobotAtHome()
{
    // While the robot is out, in flight or in a hand, moving the meter must not pull it back;
    // RobotReturned places it when it arrives.
    if (!mRobotItem)
        return;
    const FPoint home = GetRobotHome();
    mRobotItem->SetXY(home.mX, home.mY);
}

void TipMeter::ApplyMoveDelta()
{
    for (ImageInfo* picture : {mBlastPicture.Get(), mMeterPicture.Get(), mRisePicture.Get()})
        picture->MoveBy(mMoveDX, mMoveDY);
    PlaceRobotAtHome();
}

void TipMeter::SetBasePosition(int x, int y)
{
    Station::SetBasePosition(x, y);
    PlaceRobotAtHome();
}

// ---------------------------------------------------------------- fill

void TipMeter::AddTip(float amount)
{
    // In flight the tip is put aside without a limit, and what the bank holds when the robot is
    // back becomes the new fill. Otherwise the bar grows by the tip's share, 250 of 1000 adding
    // 0.25, and stops at 1.
    if (mTravelItem) {
        mBankedFill += amount / mFullAmount;
        return;
    }
    if (mFill < 1.0f)
        mFill = std::min(1.0f, mFill + amount / mFullAmount);
}

void TipMeter::FillUp(bool growIn)
{
    if (!mRobotItem)
        return;
    // Both values are set, so nothing is left to animate and UpdateShownFill never starts its
    // countdown. growIn puts the robot fully risen at 20 at once; otherwise it starts at 1 and
    // UpdateRise lifts it. There is no sound or blinking, unlike ReachFull.
    mFill = mShownFill = 1.0f;
    mRise = growIn ? 20 : 1;
    mRobotItem->mReady = true;
}

void TipMeter::SetFill(float fill)
{
    // A fill of 1 or more is held at 0.99, because a full bar belongs together with a ready robot,
    // which this method doesn't provide.
    mFill = mShownFill = fill <= 0.0f ? 0.0f : (fill >= 1.0f ? 0.99f : fill);
}

void TipMeter::ShowFull(int ticks)
{
    if (!mRobotItem)
        return;
    mFill = mShownFill = 1.0f;
    // The bar looks full now, but the robot is readied only when Update has counted this down and
    // calls ReachFull. ticks must be at least 1: the countdown ignores 0, and with both fills
    // equal nothing else would start it.
    mFullDelay = ticks;
}

bool TipMeter::TakeFill()
{
    if (!mRobotItem || mFill <= 0.0f)
        return false;
    // Read before RobotReturned, which may replace mFill. The values set after that call must also
    // stay after it, since it sets the rise to 20 and can load the banked fill.
    const bool wasFull = mFill >= 1.0f;
    RobotReturned(mRobotItem.Get());
    mRise = 0;
    mFill = mShownFill = 0.0f;
    return wasFull;
}

void TipMeter::RecallRobot()
{
    if (!mRobotItem)
        return;
    // Cleared first, so that RobotReturned treats the robot as used: the fill restarts from the
    // bank and the robot sinks back into the meter.
    mRobotItem->mReady = false;
    mRobotItem->mFrame = 0;
    RobotReturned(mRobotItem.Get());
}

void TipMeter::DebugFill()
{
    if (!mRobotItem)
        return;
    if (mFill < 1.0f) {
        mRise = 1;
        ReachFull();
    } else {
        RecallRobot();
    }
}

void TipMeter::ReachFull()
{
    mFill = mShownFill = 1.0f;
    mRise = 1;
    mIdleTicks = 1;
    // A pending suppression uses itself up on this one blink. A blink that is already running
    // isn't restarted: UpdateShownFill sets 199 and a delay of 20, so about 179 ticks are left
    // when this runs.
    if (mSuppressBlink)
        mSuppressBlink = false;
    else if (mBlinkTicks <= 0)
        mBlinkTicks = 200;
    if (mBoard) {
        mBoard->GetSounds().PlaySoundDelayed(SOUND_TOZZLEBOT_BEEP, 0, 5);
        mBoard->GetSounds().PlaySoundDelayed(SOUND_TOZZLEBOT_ACTIVATED, 40, 5);
        mBoard->CountCustomersToServe();
    }
    // The robot may be out at this moment; then the meter is full without a robot to ready.
    if (mRobotItem)
        mRobotItem->mReady = true;
}

void TipMeter::RobotReturned(RobotItem* robot)
{
    mRobotItem = RefHandle<RobotItem>(robot);
    PlaceRobotAtHome();
    mRise = 20;
    // A ready robot was put back unused, so the full meter stays as it is and only the idle count
    // starts over.
    if (robot->mReady) {
        mIdleTicks = 1;
        return;
    }
    mAttentionTicks = 0;
    // A used robot costs the old fill; the new one is the bank, capped at kMaxReturnFill.
    // mShownFill stays where it was, so the bar slides down by 0.01 a tick, about 70 ticks from
    // 1.0 to 0.3.
    mFill = std::min(mBankedFill, kMaxReturnFill);
    mShownFill = std::min(mShownFill, 1.0f);
    mBankedFill = 0.0f;
    mIdleTicks = 0;
}

// ---------------------------------------------------------------- tick

void TipMeter::Update()
{
    Station::Update();
    if (mClickCooldown > 0)
        --mClickCooldown;
    if (!mHighlighted && mHighlightFadeTicks <= 0)
        mHovered = false;
    ++mTicks;
    for (int* counter : {&mBlinkTicks, &mAttentionTicks, &mBounceTicks})
        if (*counter > 0)
            --*counter;
    // The countdown ends in ReachFull exactly once, on the step from 1 to 0; at 0 it rests.
    if (mFullDelay > 0 && --mFullDelay == 0)
        ReachFull();
    if (mTravelItem)
        TravelStep();
    UpdateRise();
    // The fill only drains or waits on ticks where the display has caught up.
    if (mShownFill == mFill)
        UpdateIdle();
    else
        UpdateShownFill();
}

void TipMeter::UpdateRise()
{
    // A rise of 0 stays 0 even for a ready robot, so whoever readies it has to set at least 1 to
    // get it moving. From there it climbs to 20 by one a tick, bouncing once at the top, or sinks
    // to 0 when not ready.
    if (!mRobotItem || mRise <= 0)
        return;
    if (mRobotItem->mReady) {
        if (mRise < 20 && ++mRise == 20)
            mBounceTicks = 5;
    } else {
        --mRise;
    }
    mRise = std::clamp(mRise, 0, 20);
}

void TipMeter::UpdateShownFill()
{
    if (mShownFill > mFill) {
        // The max and min make the display land on mFill itself and not just near it. Update
        // compares the two floats with ==, so a step that passed the target would swing around it
        // and the idle work would never run.
        mShownFill = std::max(mFill, mShownFill - 0.01f);
    } else if (mShownFill < mFill) {
        mShownFill = std::min(mFill, mShownFill + 0.01f);
        if (mShownFill >= 1.0f) {
            // Only the shown bar reaching the top starts the countdown to ReachFull, so the player
            // sees the bar fill before the robot wakes. From empty that takes about 100 ticks plus
            // these 20.
            mFullDelay = 20;
            mBlinkTicks = 199;
        }
    }
}

// A full meter waiting with its robot beeps every 2000 ticks while someone
// waits; one not yet full drains slowly.
void TipMeter::UpdateIdle()
{
    if (mFill >= 1.0f) {
        if (mRobotItem && !IsTutorialActive()) {
            // The count goes on past the limit while nobody waits, so the beep comes on the first
            // such tick with a customer, not a whole period later.
            if (++mIdleTicks > kIdleBeepTicks && HasCustomers()) {
                mIdleTicks = 1;
                mAttentionTicks = 140;
                PlayGameSound(SOUND_TOZZLEBOT_BEEP3);
            }
        } else {
            mIdleTicks = 0;
        }
    } else if (mFill > 0.0f) {
        mFill = std::max(0.0f, mFill - mDecay);
    }
}

bool TipMeter::HasCustomers() const
{
    if (!mBoard)
        return false;
    if (!mBoard->mQueue.empty())
        return true;
    for (const CustomerSlot& slot : mBoard->mSlots)
        if (slot.HasCustomer())
            return true;
    return false;
}

// ---------------------------------------------------------------- robot

bool TipMeter::IsOnButton(int x, int y) const
{
    Image* button = IMAGE_TOZZLEBOT_20_BUTTON;
    // The button works only with the robot in the meter and the bar shown full; a fill still being
    // animated doesn't count yet.
    if (!mRobotEnabled || !mRobotItem || mShownFill < 1.0f || !button)
        return false;
    // The box is the button's place at (9, 209) widened by 5 px to the left and right and 10 px
    // upwards; it ends 10 px below half the cell's height.
    return x >= 4 && x < button->GetCellWidth() + 14 && y >= 199 && y < button->GetCellHeight() / 2 + 219;
}

bool TipMeter::HandleHover(int x, int y)
{
    mHovered = IsOnButton(x, y);
    return mHovered;
}

bool TipMeter::HandleClick(int x, int y)
{
    if (!IsOnButton(x, y))
        return false;
    if (IsTutorialActive()) {
        // A click the robot cannot act on (nobody seated yet) must not move the lesson on: the
        // step after it waits for the robot's serves.
        TutorialMgr2* tutorial = GetTutorialMgr();
        if (!tutorial || !LaunchRobot(mRobotItem.Get(), true) || !tutorial->OnTipMeterClicked(this))
            return false;
    }
    mFlashTicks = 0;
    // The launch has to come before the reset below: it is given a plain pointer, and mTravelItem
    // must hold the robot before mRobotItem lets go. If nobody can be served, the robot stays in
    // the meter.
    if (!LaunchRobot(mRobotItem.Get(), false))
        return false;
    mRobotItem.Reset();
    mClickCooldown = 30;
    return true;
}

bool TipMeter::LaunchRobot(Item* robot, bool testOnly)
{
    if (!mRobotEnabled || !robot || !mBoard)
        return false;
    mAutoContinue = true;
    bool reserved = false;
    // Goes through all slots without stopping at the first success, so that every seated customer
    // gets the chance to reserve. A test run passes testOnly on and returns before mTravelItem is
    // touched.
    for (CustomerSlot& slot : mBoard->mSlots)
        if (slot.HasCustomer() && slot.mCustomer->ReserveLineForRobot(testOnly))
            reserved = true;
    if (!reserved)
        return false;
    if (testOnly)
        return true;
    // The cast is unchecked, so callers must pass a RobotItem.
    mTravelItem = RefHandle<RobotItem>(static_cast<RobotItem*>(robot));
    SendToNextCustomer();
    return true;
}

bool TipMeter::SendToNextCustomer()
{
    if (!mBoard)
        return false;
    // Slot order decides who is served first. A reserved customer whose order is complete by now
    // is refused by SendRobot and the search moves on. If nobody is left, no target is set and the
    // next leg leads home.
    for (CustomerSlot& slot : mBoard->mSlots)
        if (slot.HasCustomer() && slot.mCustomer->mRobotReserved &&
            SendRobot(slot.mCustomer.Get(), mTravelItem.Get(), true))
            return true;
    return false;
}

// Plans the fetch list in up to two passes: the first leaves out the items
// above type 90 (the dishes' finished forms), the second takes what it can.
bool TipMeter::SendRobot(Customer* customer, Item* robot, bool autoContinue)
{
    mAutoContinue = autoContinue;
    if (!customer || !robot || !mBoard || customer->IsOrderComplete())
        return false;
    for (int pass = 0; pass < 2; ++pass) {
        AvailableItems plan(mBoard);
        plan.mRecordTaken = true;
        plan.mBasicOnly = pass == 0;
        plan.mHeldItem = mBoard->mHeld.Get();
        mBoard->CollectAvailableItems(&plan, true);
        (void)customer->ReserveItemsFor(&plan);
        // Each pass replaces the list. If the first finds nothing, or loses everything to
        // KeepPowerupsForOthers, the second plans again without holding power-ups back. An empty
        // list after both is allowed: the robot then flies straight to the customer.
        mCarriedItems.assign(plan.mTakenItems.begin(), plan.mTakenItems.end());
        if (pass == 0)
            KeepPowerupsForOthers(customer);
        if (!mCarriedItems.empty())
            break;
    }
    mBankedFill = 0.0f;
    mTravelItem = RefHandle<RobotItem>(static_cast<RobotItem*>(robot));
    mTargetCustomer = RefHandle<Customer>(customer);
    // The leg starts from the robot's present position, ten ticks long.
    mStepsLeft = mStepsTotal = 10;
    mStartX = robot->mX;
    mStartY = robot->mY;
    mBoard->CountCustomersToServe();
    return true;
}

// Power-up items the robot would carry stay for other waiting customers who
// could use them: first the seated ones, then the queue, eight at most.
void TipMeter::KeepPowerupsForOthers(Customer* target)
{
    AvailableItems plan(mBoard);
    plan.mRecordTaken = true;
    bool any = false;
    // The plan offers the others nothing but the power-ups from the robot's list, so what they
    // take from it can be matched against that list below. Without any power-up the customers
    // aren't asked.
    for (const RefHandle<Item>& item : mCarriedItems)
        if (item->mPowerupCount > 0) {
            plan.AddItem(item.Get(), ITEM_TYPE_NONE, nullptr);
            any = true;
        }
    if (!any)
        return;
    int asked = 0;
    // The limit counts customers asked, not items claimed: with three others seated, at most five
    // from the queue are asked. The answers are ignored, since only the items recorded in the plan
    // matter.
    for (CustomerSlot& slot : mBoard->mSlots)
        if (asked < kPowerupClaimants && slot.HasCustomer() && slot.mCustomer.Get() != target) {
            (void)slot.mCustomer->CanOrderBeMade(&plan);
            ++asked;
        }
    for (const RefHandle<Customer>& queued : mBoard->mQueue)
        if (asked < kPowerupClaimants) {
            (void)queued->CanOrderBeMade(&plan);
            ++asked;
        }
    for (const RefHandle<Item>& claimed : plan.mTakenItems)
        mCarriedItems.remove_if([&](const RefHandle<Item>& item) { return item.Get() == claimed.Get(); });
}

// The point the current leg flies to: the next item, the customer, or home.
// aim is cleared on the first tick home, when the robot faces straight up.
FPoint TipMeter::LegTarget(bool& aim)
{
    aim = true;
    if (!mCarriedItems.empty()) {
        Item& next = *mCarriedItems.front();
        // An item this high up isn't flown to. The leg is cut to its last step with the robot's
        // own position as target, so the item is collected in the same tick. That writes
        // mStepsLeft, which is why TravelStep calls this before counting down.
        if (next.mY < 20.0f) {
            mStepsLeft = 1;
            return mTravelItem->GetPosition();
        }
        return next.GetPosition();
    }
    if (mTargetCustomer)
        return mTargetCustomer->GetPosition();
    if (mStepsLeft >= mStepsTotal) {
        aim = false;
        mTravelItem->SetAngle(-kPi / 2.0f);
    }
    return FPoint(kHomeRobotX + static_cast<float>(mHomeOffsetX), GetRobotHome().mY);
}

void TipMeter::TravelStep()
{
    if (mStepsLeft > 0) {
        bool aim = true;
        // Asked anew on every tick, so a leg follows an item or customer that moves.
        const FPoint target = LegTarget(aim);
        if (aim)
            mTravelItem->SetAngle(std::atan2(-(target.mY - mStartY), target.mX - mStartX));
        --mStepsLeft;
        // Steps above the total are waiting time. After a delivery without auto-continue there are
        // 60 steps against a total of 30, so the robot stays for 30 ticks and then flies for 30.
        if (mStepsLeft < mStepsTotal) {
            // t is the part of the way still to go. In a ten-step leg it runs from 0.9 down to 0,
            // so the last step lands exactly on the target.
            const float t = static_cast<float>(mStepsLeft) / static_cast<float>(mStepsTotal);
            mTravelItem->SetXY(target.mX * (1 - t) + mStartX * t, target.mY * (1 - t) + mStartY * t);
        }
    }
    if (mStepsLeft > 0)
        return;
    // The next leg starts here with ten steps. This has to come before the arrival methods, which
    // set longer legs of their own. Their order, items, customer, home, must match that of
    // LegTarget.
    mStartX = mTravelItem->mX;
    mStartY = mTravelItem->mY;
    mStepsLeft = mStepsTotal = 10;
    if (!mCarriedItems.empty())
        ArriveAtItem();
    else if (mTargetCustomer)
        ArriveAtCustomer();
    else
        ArriveHome();
}

void TipMeter::ArriveAtItem()
{
    // This handle keeps the item alive while it is taken off the board and out of the list. An
    // item in the player's hand isn't removed from the board here.
    RefHandle<Item> item = mCarriedItems.front();
    // An item that is gone by now is simply dropped from the list.
    if (mBoard && !mBoard->IsHeldItem(item.Get()))
        (void)mBoard->RemoveItem(item.Get(), true);
    mCarriedItems.pop_front();
    if (mCarriedItems.empty())
        mStepsLeft = mStepsTotal = 20;
    if (mBoard) {
        static const int kFlySounds[4] = {SOUND_TOZZLEBOT_FLY_CD1, SOUND_TOZZLEBOT_FLY_CD2, SOUND_TOZZLEBOT_FLY_CD3,
                                          SOUND_TOZZLEBOT_FLY_CD4};
        PlayGameSound(kFlySounds[RandomNext() % 4]);
    }
}

void TipMeter::ArriveAtCustomer()
{
    mTargetCustomer->CompleteRobotDelivery();
    // The target must be cleared before the search for the next one, which stores its own. The 30
    // steps are for the flight home; a successful SendToNextCustomer replaces them with 10.
    mTargetCustomer.Reset();
    mStepsLeft = mStepsTotal = 30;
    if (mAutoContinue)
        SendToNextCustomer();
    else
        mStepsLeft = 60;
}

void TipMeter::ArriveHome()
{
    RefHandle<RobotItem> robot = mTravelItem;
    // Marks the robot as used, so that RobotReturned starts the fill from the bank. mTravelItem is
    // cleared last; from then on tips go straight into mFill.
    robot->mReady = false;
    robot->mFrame = 0;
    RobotReturned(robot.Get());
    mTravelItem.Reset();
    PlayGameSound(SOUND_TOZZLEBOT_BEEP2);
}

// ---------------------------------------------------------------- station contract

bool TipMeter::CreateHighlightImage()
{
    if (mHighlightImage)
        return true;
    Image* meter = mMeterPicture->mImage;
    if (!meter)
        return false;
    // The outline is made from cel 0 alone, as the picture holds all the meter's cels.
    const Rect cel = meter->GetCellRect(0);
    mHighlightImage = CreateOutlineImage(meter, Color(GetHighlightColor()), GetHighlightWidth(), &cel);
    return mHighlightImage != nullptr;
}

bool TipMeter::CanAcceptItem(Item* item, float* outDistanceSquared)
{
    return item && item->mType == ITEM_RobotHelper && AcceptWithin(*item, 16000.0f, outDistanceSquared);
}

bool TipMeter::DropItem(Item* item, bool testOnly, RefHandle<Item>*)
{
    // The meter has room for one robot. A test gives the same answer as a real drop but changes
    // nothing.
    if (mRobotItem || !item || item->mType != ITEM_RobotHelper)
        return false;
    if (!testOnly)
        RobotReturned(static_cast<RobotItem*>(item));
    return true;
}

RefHandle<Item> TipMeter::TakeItemAt(int x, int y, bool peekOnly)
{
    if (!mRobotItem || !mRobotItem->mReady || !HitTestItem(mRobotItem.Get(), x, y))
        return {};
    // The handle is taken before mRobotItem is cleared, so the robot outlives the change of owner.
    // The fill is left alone, and a ready robot that is put back finds the meter still full.
    RefHandle<Item> robot(mRobotItem.Get());
    if (!peekOnly) {
        mRobotItem.Reset();
        mFlashTicks = 0;
    }
    return robot;
}

RefHandle<Item> TipMeter::TakeItem(Item* item)
{
    if (!mRobotItem || item != mRobotItem.Get() || !mRobotItem->mReady)
        return {};
    RefHandle<Item> robot(mRobotItem.Get());
    mRobotItem.Reset();
    mFlashTicks = 0;
    return robot;
}

// ---------------------------------------------------------------- drawing

void TipMeter::DrawFlyingItems(Graphics& g)
{
    if (mTravelItem)
        mTravelItem->Draw(g);
}

void TipMeter::Draw(Graphics& g)
{
    if (mBlinkAtLevelStart && IsLevelStartBlinkOn())
        return;
    // The outline goes under the meter picture, and is left out while the button is hovered, as
    // that has its own glow.
    if ((mHighlighted || mHighlightFadeTicks > 0) && !mHovered && CreateHighlightImage())
        DrawHighlight(g, mHighlightImage.get(), mMeterPicture->mX, mMeterPicture->mY);
    // Blinking swaps between the first cel and the real level.
    if (IsAttentionOn() || IsFillBlinkOn())
        mMeterPicture->DrawCel(g, 0);
    else
        mMeterPicture->DrawFraction(g, mShownFill);
    if (mRobotEnabled)
        DrawButton(g);
    if (mRobotItem && mRobotShown)
        DrawRobot(g);
}

Point TipMeter::GetButtonPoint() const
{
    return Point(mHomeOffsetX + kButtonX, mHomeOffsetY + kButtonY);
}

Point TipMeter::GetLabelPoint() const
{
    return Point(mHomeOffsetX + kLabelX, mHomeOffsetY + kLabelY);
}

void TipMeter::DrawButton(Graphics& g)
{
    if (mShownFill >= 1.0f && !IsFillBlinkOn() && IMAGE_TOZZLEBOT_20_LABEL) {
        const Point label = GetLabelPoint();
        g.DrawImageCell(IMAGE_TOZZLEBOT_20_LABEL, label.mX, label.mY, mAttentionTicks > 0 && !IsAttentionOn() ? 1 : 0);
    }
    Image* button = IMAGE_TOZZLEBOT_20_BUTTON;
    // While the robot lies dormant there is no button; with the robot hidden it is drawn
    // regardless.
    if (!button || (mRise <= 0 && mRobotShown))
        return;
    const Point at = GetButtonPoint();
    const int x = at.mX, y = at.mY;
    // The states exclude each other in this order: cel 2 for 30 ticks after a launch, cel 0 with
    // the glow, else cel 1.
    if (mClickCooldown > 0) {
        g.DrawImageCell(button, x, y, 2);
        return;
    }
    if (IsButtonGlowing()) {
        if (!mButtonGlow) {
            const Rect cel = button->GetCellRect(0);
            mButtonGlow = CreateOutlineImage(button, Color(0x00FF00u), 4, &cel);
        }
        if (mButtonGlow)
            DrawImageHighlight(g, mButtonGlow.get(), x, y, 4, false, 255);
        g.DrawImageCell(button, x, y, 0);
        return;
    }
    g.DrawImageCell(button, x, y, 1);
}

bool TipMeter::IsButtonGlowing() const
{
    // Twenty ticks on and twenty off: 1 to 19 glow, 20 to 39 don't, 40 to 59 do again.
    const bool flashOn = mFlashTicks > 0 && (mFlashTicks / 20) % 2 == 0;
    return mHovered || IsAttentionOn() || flashOn;
}

// Dormant in the meter, rising with its flame, or hovering when fully risen.
void TipMeter::DrawRobot(Graphics& g)
{
    if (mRise == 0) {
        if (IMAGE_TOZZLEBOT_DORMANT)
            g.DrawImage(IMAGE_TOZZLEBOT_DORMANT, mHomeOffsetX + 6, mHomeOffsetY + 167);
        return;
    }
    // Whole-number division turns the rise into a picture step: 1 to 3 give 0, 4 gives 1, 10 gives
    // 3, and from 17 on it is 5, where the robot item itself is drawn.
    const int f = std::min(5, mRise * 6 / 20);
    if (f == 5) {
        // One degree per level tick, so the robot hovers round a circle of 5 px radius every 360
        // ticks.
        const float a = static_cast<float>(gLevelTick) * kPi / 180.0f;
        const float dx = 5.0f * std::cos(a), dy = 5.0f * std::sin(a);
        g.PushState();
        g.Translate(dx, dy);
        // The flag belongs to the item and outlives this call, so the flashing only borrows it for
        // one drawing.
        const bool saved = mRobotItem->mHighlighted;
        if (!mRobotEnabled && mFlashTicks > 0 && (mFlashTicks / 20) % 2 == 0)
            mRobotItem->mHighlighted = true;
        mRobotItem->Draw(g);
        mRobotItem->mHighlighted = saved;
        if (IsAttentionOn() && IMAGE_TOZZLEBOT_DARKEYES)
            g.DrawImage(IMAGE_TOZZLEBOT_DARKEYES, static_cast<int>(mRobotItem->mX) - 6,
                        static_cast<int>(mRobotItem->mY) - 37);
        g.PopState();
        return;
    }
    g.PushState();
    if (mRobotEnabled) {
        const float k = static_cast<float>(f) / 5.0f;
        // Works out to -20 * k: 0 px at step 0 and -16 px at step 4, leading up to the higher home
        // of an enabled robot.
        g.Translate(0.0f, (1.0f - k) * 192.0f + k * 172.0f - 192.0f);
    }
    // Step 0 has no flame, and the first flame cel belongs to step 1.
    if (f > 0) {
        // The flame flickers by the system's random function: drawing must
        // never draw on the game's generator, or it would change the play.
        const int level = IsBoardPaused() ? 150 : 150 + std::rand() % 100;
        BeginAdditiveTint(g, level);
        mBlastPicture->DrawCel(g, f - 1);
        EndAdditiveTint(g);
    }
    mRisePicture->DrawCel(g, f);
    g.PopState();
}

} // namespace Kova
