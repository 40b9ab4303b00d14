// The customer's order: order lines with the drink, side and dessert
// restrictions, matching and serving dropped items, the patience refill, the
// sample tray's treat, the Annoying customer's Shirt, the tip-meter robot's
// reservations and deliveries, the second order, and payment with its tip.

#include "game/board/Customer.h"

#include "game/app/GameQueries.h"
#include "game/app/TozzleProfile.h"
#include "game/board/AvailableItems.h"
#include "game/board/Board.h"
#include "game/board/ItemParticle.h"
#include "game/board/KitchenStations.h"
#include "game/board/Particle.h"
#include "game/board/ParticleMgr.h"
#include "game/board/SoundMgr.h"
#include "game/board/TutorialMgr2.h"
#include "game/items/ComplexItem.h"
#include "game/items/DishHelpers.h"
#include "game/items/Item.h"
#include "game/items/LunchDishes.h"
#include "game/items/SpecialItems.h"
#include "game/levels/LevelSettings.h"
#include "game/resources/ResourceIds.h"
#include "OruLib/TextUtil.h"

#include <algorithm>

namespace Kova {

namespace {

bool InRange(int t, int lo, int hi) { return t >= lo && t <= hi; }
bool IsSoda(int t) { return InRange(t, 92, 97); }
bool IsShakeOrFloat(int t) { return t == 98 || t == 99 || InRange(t, 112, 117); }
bool IsFrySide(int t) { return InRange(t, 100, 105); }
bool IsSundae(int t) { return InRange(t, 118, 123); }

// One row of the tip table in Pay: the mood reached and the tip as a percentage of the price.
struct MoodTip
{
    int mMood;
    int mPercent;
};

} // namespace

// --- Building the order ---

void Customer::AddOrderItem(Item* item, bool replace)
{
    // The item itself decides through mSecondary whether it belongs to the first or the second
    // order.
    if (!item)
        return;
    AddOrderLine(item->mSecondary ? mSecondOrder : mOrder, item, replace);
}

// Returns true when the item conflicts with what is already ordered. Otherwise it records the
// item's group in the mHas flags, so this is a test with a side effect and the result depends on
// the order of calls: whichever of two conflicting items comes first stays.
bool Customer::CheckRestrictions(Item& item)
{
    int t = item.mType;
    // These two dishes are judged by what they hold, not by their own type.
    if (t == ITEM_FryPack || t == ITEM_SundaeDish)
        t = item.GetPrimaryType();
    if (IsSoda(t)) {
        if (mShakeDrinkRestriction && mHasShakeOrFloat)
            return true;
        mHasSoda = true;
    } else if (IsShakeOrFloat(t)) {
        // Shakes and floats stand in two rules, against sodas and against sundaes, and either one
        // is enough to refuse.
        if ((mShakeDrinkRestriction && mHasSoda) || (mSundaeShakeRestriction && mHasSundae))
            return true;
        mHasShakeOrFloat = true;
    } else if (IsFrySide(t)) {
        if (mSideSnackRestriction && mHasFriedSnack)
            return true;
        mHasFrySide = true;
    } else if (IsSundae(t)) {
        if (mSundaeShakeRestriction && mHasShakeOrFloat)
            return true;
        mHasSundae = true;
    } else if (t == ITEM_Snack && mSideSnackRestriction) {
        // A snack with a fry side sets mHasFriedSnack and not mHasFrySide, so two such snacks do
        // not exclude each other. This flag is recorded just while the rule is on, unlike the
        // other groups.
        auto* snack = dynamic_cast<SnackItem*>(&item);
        if (snack && snack->HasFrySide()) {
            if (mHasFrySide)
                return true;
            mHasFriedSnack = true;
        }
    }
    return false;
}

// A conflicting item is left out of the order without notice unless replace is set; then it pushes
// out the lines it conflicts with.
void Customer::AddOrderLine(std::vector<OrderLine>& order, Item* item, bool replace)
{
    if (CheckRestrictions(*item)) {
        if (replace)
            ReplaceConflicting(item);
        return;
    }
    // Complex items with a small entree plate or pizza dough get a line of their own, even when an
    // equal one is already ordered.
    const bool apart = item->IsComplex() && (ItemHasType(*item, ITEM_PlateEntreeSmall, -1) ||
                                             ItemHasType(*item, ITEM_PizzaDough, -1));
    // Both items must allow grouping. A match raises mWanted on the existing line, and the new
    // item itself is not stored.
    if (!apart && item->mAllowGroup)
        for (OrderLine& line : order)
            if (line.mItem && line.mItem->mAllowGroup && line.mItem->Matches(*item)) {
                ++line.mWanted;
                return;
            }
    AppendLine(order, item);
}

void Customer::AppendLine(std::vector<OrderLine>& order, Item* item)
{
    item->mEffectsOn = false; // the bubble draws the effects itself
    OrderLine line;
    line.mItem = item;
    order.push_back(line);
}

// The flags are rebuilt from nothing with the new item entered first, so it cannot be refused.
// Then each old line is checked against it and against the lines kept so far, and the conflicting
// ones are erased.
void Customer::ReplaceConflicting(Item* item)
{
    mHasSoda = mHasShakeOrFloat = mHasFrySide = mHasFriedSnack = mHasSundae = false;
    (void)CheckRestrictions(*item);
    for (auto* order : {&mOrder, &mSecondOrder})
        order->erase(std::remove_if(order->begin(), order->end(),
                                    [this](OrderLine& line) { return line.mItem && CheckRestrictions(*line.mItem); }),
                     order->end());
    auto& target = item->mSecondary ? mSecondOrder : mOrder;
    // The kept lines agree with the item by now, so it passes the check again. With replace false
    // the call cannot come back here.
    AddOrderLine(target, item, false);
    // This comes about when the new item belongs to the second order and its conflicts emptied the
    // first.
    if (mOrder.empty() && !mSecondOrder.empty()) {
        // The second order moves up; it is emptied so its lines are not asked for twice.
        mOrder = mSecondOrder;
        mSecondOrder.clear();
    }
}

// Switches the rules off but keeps the mHas flags, which go on recording what was ordered.
void Customer::ClearRestrictions()
{
    mShakeDrinkRestriction = mSideSnackRestriction = mSnackFlairRestriction = mSundaeShakeRestriction = false;
}

void Customer::CopyOrderFrom(const Customer& other)
{
    mOrder = other.mOrder;
    mSecondOrder = other.mSecondOrder;
    mSecondOrderDelay = other.mSecondOrderDelay;
    // Relies on the bag being the last line of a DogBag's order, as LayoutOrder does too.
    if (other.mType == CUSTOMER_DOGBAG && !mOrder.empty())
        mOrder.pop_back(); // the dog's bag stays with the dog
    mHasSoda = other.mHasSoda;
    mHasShakeOrFloat = other.mHasShakeOrFloat;
    mHasFrySide = other.mHasFrySide;
    mHasFriedSnack = other.mHasFriedSnack;
    mHasSundae = other.mHasSundae;
    for (auto* order : {&mOrder, &mSecondOrder})
        for (OrderLine& line : *order) {
            // Units in flight were counted in mServed when they were served, so dropping the
            // pieces loses no progress.
            line.mFlying.clear();
            // Both customers place and highlight their own items, so each line here needs its own
            // clone.
            if (line.mItem)
                line.mItem = RefHandle<Item>(line.mItem->Clone());
        }
}

// --- State of the order ---

bool Customer::IsOrderComplete(int delay)
{
    // More than a query: it may start the second order's timer, and on success it closes the lines
    // that are not required. Use IsOrderDone where nothing may change.
    if (mSecondOrderTimer > 0)
        return false;
    for (const OrderLine& line : mOrder)
        if (line.mRequired && line.mServed != line.mWanted)
            return false;
    if (!mSecondOrder.empty()) {
        // Starting from 0 alone keeps repeated calls from restarting the timer. The delay lets a
        // flying item land before the menu comes out.
        if (mSecondOrderTimer == 0)
            mSecondOrderTimer = delay + mSecondOrderDelay;
        return false;
    }
    // An optional line, such as the DogBag's bag, does not hold up payment. It is marked served
    // and hidden so that nothing stays open.
    for (OrderLine& line : mOrder)
        if (!line.mRequired) {
            line.mServed = line.mWanted;
            line.mShown = false;
        }
    mOrderComplete = true;
    return true;
}

// Counts lines that are not required as well, so the result can be above 0 while IsOrderComplete
// would say yes.
int Customer::CountOpenItems(bool includeSecond) const
{
    int n = 0;
    for (const OrderLine& line : mOrder)
        n += line.mWanted - line.mServed;
    if (includeSecond)
        for (const OrderLine& line : mSecondOrder)
            n += line.mWanted - line.mServed;
    return n;
}

// A positive price is kept after the first call, and later changes to the order do not alter it.
// It counts wanted units of both orders, served or not, so it stays right at payment time.
int Customer::GetOrderPrice()
{
    if (mOrderPrice > 0)
        return mOrderPrice;
    int64_t sum = 0;
    for (auto* order : {&mOrder, &mSecondOrder})
        for (const OrderLine& line : *order)
            if (line.mItem)
                sum += static_cast<int64_t>(line.mItem->GetPrice()) * line.mWanted;
    mOrderPrice = static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    return mOrderPrice;
}

// A Shirt is wanted while mWantsShirt is set, and a Treat as long as some line is open; other
// items must match an open line. Lines of the second order are not looked at.
bool Customer::WantsItem(Item* item)
{
    if (!item)
        return false;
    if (item->mType == ITEM_Shirt && mWantsShirt)
        return true;
    bool anyOpen = false;
    for (OrderLine& line : mOrder)
        if (line.IsOpen()) {
            anyOpen = true;
            if (line.mItem && line.mItem->Matches(*item))
                return true;
        }
    return item->mType == ITEM_Treat && anyOpen;
}

// --- Drops ---

bool Customer::CanAcceptItem(Item* item, float* outDistanceSquared)
{
    // Tests the position, not whether the order wants the item; that is for DropItem. The squared
    // distance is written just when the answer is yes, so a caller must not read it after a no.
    if (!item)
        return false;
    const float x = static_cast<float>(mX);
    const float y = static_cast<float>(mY + (mType == CUSTOMER_NINJA ? 0 : 4 * mWalk));
    auto accept = [&](float ax, float ay) {
        const float dx = item->mX - ax, dy = item->mY - ay;
        if (outDistanceSquared)
            *outDistanceSquared = dx * dx + dy * dy;
        return true;
    };
    if (item->mType == ITEM_Shirt) {
        const FPoint head = GetHeadPoint(false);
        // The Shirt is tested by its own position against a column 100 wide, centred on the head
        // and starting 25 above it. A miss goes on to the ordinary boxes below.
        const int ax = static_cast<int>(head.mX - 50), ay = static_cast<int>(head.mY - 25);
        if (ax <= item->mX && item->mX < ax + 100 && ay <= item->mY && item->mY < ay + 1000)
            return accept(static_cast<float>(ax + 50), static_cast<float>(ay + 100));
    }
    const Rect r = item->GetHitRect();
    const float left = static_cast<float>(r.mX), top = static_cast<float>(r.mY);
    const float right = left + static_cast<float>(r.mWidth), bottom = top + static_cast<float>(r.mHeight);
    // The bag's box lies at the thought bubble and takes nothing but an item matching the bag. It
    // comes before the speech bubble's box so that the distance is measured to the bag's own spot.
    if (mType == CUSTOMER_DOGBAG && !mOrder.empty() && mOrder.back().mItem && mOrder.back().mItem->Matches(*item) &&
        right > x - 107 && bottom > y + 75 && left < x - 45 && top < y + 125)
        return accept(x - 121, y + 75);
    const float shift = float(GetBubbleShift());
    // The box follows the bubble drawn: with a rise of 10 and a growth of 20 its top is at y - 78
    // instead of y - 48.
    const float bubbleTop = y - 48 - float(GetBubbleRise() + mBubbleGrowUp);
    if (right > x - 75 + shift && bottom > bubbleTop && left < x + 75 + shift && top < y + 48)
        return accept(x, y);
    // The box above lies over the order bubble, while our customer pictures
    // stand beside it: an item whose middle is dropped on the figure the
    // player sees is taken too.
    const Rect body = GetBodyRect();
    const float midX = (left + right) / 2, midY = (top + bottom) / 2;
    if (!body.IsEmpty() && midX >= static_cast<float>(body.mX) && midX < static_cast<float>(body.mX + body.mWidth) &&
        midY >= static_cast<float>(body.mY) && midY < static_cast<float>(body.mY + body.mHeight))
        return accept(x, y);
    return false;
}

// The special items are sorted out first, then the first open line that matches takes one unit. In
// a test nothing is served and handBack receives the item of that line.
bool Customer::DropItem(Item* item, bool testOnly, RefHandle<Item>* handBack)
{
    if (!item)
        return false;
    if (item->mType == ITEM__Sampler)
        return GiveTreat(item, testOnly, handBack);
    if (item->mType == ITEM_RobotHelper)
        return AcceptRobot(item, testOnly);
    if (TryShirt(item, testOnly, false))
        return true;
    // Once the robot has the whole order, dishes are refused. The tray and the Shirt are handled
    // above and so still get through.
    if (mRobotWholeOrder)
        return false;
    for (OrderLine& line : mOrder)
        if (line.IsOpen() && line.mItem && line.mItem->Matches(*item)) {
            if (!testOnly)
                ServeOrderLine(line, item, false);
            else if (handBack)
                *handBack = line.mItem;
            return true;
        }
    if (!testOnly)
        ShowWrongItem(item);
    return false;
}

// Every open line of the same kind gets its difference marked, not just the first. When there is
// nothing to mark, the dropped item blinks instead, so the player sees a reaction either way.
void Customer::ShowWrongItem(Item* item)
{
    bool marked = false;
    for (OrderLine& line : mOrder) {
        if (!line.IsOpen() || !line.mItem)
            continue;
        const bool sameKind = item->IsComplex() ? item->IsSameKind(*line.mItem) : line.mItem->IsSameKind(*item);
        if (sameKind && ComplexItem::HighlightDifference(*line.mItem, *item))
            marked = true;
    }
    if (!marked)
        item->StartBlink();
}

// Serves an item that flies to its line instead of being dropped. A miss returns false without the
// wrong-item marks of DropItem.
bool Customer::ServeAnimated(Item* item, bool testOnly)
{
    if (!item)
        return false;
    if (TryShirt(item, testOnly, true))
        return true;
    for (OrderLine& line : mOrder)
        if (line.IsOpen() && line.mItem && line.mItem->Matches(*item)) {
            if (testOnly)
                return true;
            PlayGameSound(SOUND_RIGHTCLICK_COMPLETE);
            ServeOrderLine(line, item, true);
            // The unit already counts as served, and the bubble draws mServed less the pieces in
            // flight as served. The copy therefore turns grey when its piece is gone, not at the
            // click.
            AddFlyingPiece(line, item);
            return true;
        }
    return false;
}

void Customer::AddFlyingPiece(OrderLine& line, Item* item)
{
    FlyingPiece piece;
    piece.mItem = item;
    piece.mFromX = item->mX;
    piece.mFromY = item->mY;
    piece.mToX = line.mItem->mX;
    piece.mToY = line.mItem->mY;
    // The item moves into coordinates relative to the customer, in which DrawFlyingPieces draws
    // and mToX and mToY are given. mFromX and mFromY keep the position from before this change.
    item->SetXY(item->mX - static_cast<float>(mX), item->mY - static_cast<float>(mY));
    line.mFlying.push_back(piece);
}

// The item may be null, as in a robot's delivery: the line still advances, but no item is counted
// in the profile and no power-up takes effect.
void Customer::ServeOrderLine(OrderLine& line, Item* item, bool animated)
{
    // The length of the flight; sounds, reaction and payment are put off by it so that they meet
    // the landing.
    const int d = animated ? 10 : 0;
    TozzleProfile* profile = mBoard ? mBoard->GetProfile() : nullptr;
    if (item && profile && !TutorialRuns())
        profile->CountItemServed(*item);
    if (line.mServed < line.mWanted)
        ++line.mServed;
    // Serving a line that is not required starts the reaction at once, even if the rest of the
    // order is still open.
    if (!line.mRequired) {
        mBonusServed = true;
        mReactTimer = 1;
        mReactDelay = d;
    }
    if (line.mItem) {
        line.mItem->mHighlighted = false;
        line.mItem->ClearHighlight();
    }
    const bool hadSecond = !mSecondOrder.empty();
    // Asked once and kept, because the call itself may start the second order's timer, which must
    // include the flight time d.
    const bool complete = IsOrderComplete(d);
    if (mType == CUSTOMER_DOGBAG && !mOrder.empty() && &line == &mOrder.back()) {
        PlaySoundAfter(SOUND_EAT_COOKIE, d);
        // Feeding the dog extends the customer's patience, at once for a drop or through
        // mExtendDelay for a flight. The bag line stays 50 ticks longer before it is hidden.
        if (animated)
            mExtendDelay = d;
        else
            ExtendPatience();
        line.mHideTimer = d + 50;
    }
    // The power-ups the item carries take effect.
    if (item && mBoard)
        mBoard->OnItemServed(this, item, d, animated);
    if (complete) {
        Pay(d);
        return;
    }
    // A drop by hand calms by 100 more than an animated serve. With mPatienceRefill 300 and a
    // multiplier of 0.5, a drop gives (300 + 100) * 0.5 = 200. A negative multiplier is ignored.
    int refill = mPatienceRefill + (animated ? 0 : 100);
    if (item) {
        const float mult = item->GetAngerDecMult();
        if (mult != 1.0f && mult >= 0.0f)
            refill = static_cast<int>(static_cast<float>(refill) * mult);
    }
    ReducePatienceCounter(refill);
    if (mSecondOrderTimer > 0) {
        // Waiting for the second order starts from a fair mood: with thresholds 400 and 600 the
        // counter is held to 500 at most, and then below the warning level so that no complaint is
        // due.
        mWaitCounter = std::min(mWaitCounter, (mThresholds[1] + mThresholds[2]) / 2);
        if (mWaitCounter >= mWarnThreshold)
            mWaitCounter = mWarnThreshold - 1;
    }
    const bool menu = mType == CUSTOMER_OLDCHAP && hadSecond && mSecondOrderTimer > 0;
    PlaySoundAfter(menu ? SOUND_OLDCHAP_MENU : SOUND_ITEM_DELIVERED, d);
}

// --- Payment ---

void Customer::Pay(int delay)
{
    // Closes the order and starts the leaving; the paid bubble follows once mLeaveTimer has passed
    // 20. The steps build on each other: the grace comes before the mood is read, and the price
    // before the tip.
    mOrderComplete = true;
    mLeaveTimer = 1;
    mWalk = 0;
    mWarnTimer = 0;
    mReactTimer = 1;
    mReactDelay = delay;
    ApplyMoodGrace();
    mPrice = GetOrderPrice();
    // Ordered from best to worst, in step with mThresholds: the first threshold the wait is still
    // under decides. Past the fourth, mood 1 without a tip remains.
    static constexpr MoodTip kTips[] = {{5, 50}, {4, 35}, {3, 20}, {2, 10}};
    MoodTip tip{1, 0};
    for (int i = 0; i < 4; ++i)
        if (mWaitCounter < mThresholds[static_cast<size_t>(i)]) {
            tip = kTips[i];
            break;
        }
    mMood = tip.mMood;
    if (mMood == 5)
        SpawnHappyHearts(delay);
    // Adding 50 rounds to the nearest unit: a price of 125 at 50 percent gives 6300 / 100 = 63.
    // The product is formed in 64 bits so that a large price cannot overflow.
    mTip = static_cast<int>((static_cast<int64_t>(mPrice) * tip.mPercent + 50) / 100);
    // A lesson's customer pays nothing (the board books nothing while a lesson runs):
    // the paid bubble then shows the mood without a tip that is never added.
    if (TutorialRuns())
        mTip = 0;
    // The board is told after mPrice, mMood and mTip are final.
    if (mBoard)
        mBoard->OnCustomerPaid(this, delay);
    PlaySoundAfter(mMood == 5   ? SOUND_CUSTOMER_FINISHED_HIGH
                   : mMood >= 3 ? SOUND_CUSTOMER_FINISHED_MID
                                : SOUND_CUSTOMER_FINISHED_LOW,
                   delay);
}

void Customer::SpawnHappyHearts(int delay)
{
    if (!mBoard)
        return;
    static constexpr int kOffsets[] = {0, -10, 10, -20};
    const FPoint head = GetHeadPoint(false);
    for (int i = 0; i < 4; ++i) {
        RefHandle<Particle> heart(new Particle(PARTICLE_HEART));
        heart->mX = static_cast<float>(static_cast<int>(head.mX) + kOffsets[i]);
        heart->mY = static_cast<float>(static_cast<int>(head.mY));
        heart->mLifetime = 75;
        // A negative age holds a heart back: with a delay of 10 the four start at -10, -25, -40
        // and -55 and so rise one after another.
        heart->mAge = -(delay + 15 * i);
        (void)RandomNext(); // part of the seeded sequence
        mBoard->GetParticleMgr().AddParticle(heart.Get());
    }
}

// --- Treats and the Shirt ---

bool Customer::GiveTreat(Item* tray, bool testOnly, RefHandle<Item>* handBack)
{
    // A test answers yes before looking at the tray or the order, as the player expects a highlight.
    if (testOnly)
        return true;
    auto* sampler = dynamic_cast<SamplerItem*>(tray);
    // IsOrderComplete can start the second order here as well, so the real drop is not free of
    // side effects even when it is refused.
    if (!sampler || IsOrderComplete(0) || sampler->mTreatType == ITEM_TYPE_NONE)
        return false;
    // Treats of another type are eaten and counted but reduce the wait by 0.
    const int amount = sampler->mTreatType == ITEM_Treat && mBoard ? mBoard->GetSettings().mSampleTrayLevel : 0;
    // The treat is taken before patience changes, so a tray that gives nothing leaves the customer
    // as it was.
    if (!sampler->TakeTreat())
        return false;
    ReducePatienceCounter(amount);
    if (handBack)
        *handBack = tray;
    PlayGameSound(SOUND_EAT_COOKIE);
    TozzleProfile* profile = mBoard ? mBoard->GetProfile() : nullptr;
    if (profile && !TutorialRuns())
        profile->AddItemTypeServed(sampler->mTreatType);
    return true;
}

// Returns false for anything but a Shirt, so callers can try it first and go on with the order
// lines. A test answers whether the Shirt is still wanted and changes nothing.
bool Customer::TryShirt(Item* item, bool testOnly, bool animated)
{
    if (!item || item->mType != ITEM_Shirt)
        return false;
    if (!mWantsShirt || testOnly)
        return mWantsShirt;
    PlaySoundAfter(SOUND_SHIRT_ON, animated ? 10 : 0);
    // Cleared at the start of the flight and not at the landing, so a second Shirt is refused in
    // the meantime.
    mWantsShirt = false;
    TozzleProfile* profile = mBoard ? mBoard->GetProfile() : nullptr;
    if (profile && !TutorialRuns())
        profile->AddItemTypeServed(ITEM_Shirt);
    if (!animated || !mBoard) {
        BecomeType21();
        return true;
    }
    // The Shirt flies to the head; the customer changes when it lands.
    const FPoint head = GetHeadPoint(false);
    const FPoint from = item->GetPosition();
    // The flight ends 50 below the head point and is given 10, the same delay as the sound above.
    RefHandle<Particle> flight(new ItemParticle(*item, *this, from, FPoint(head.mX, head.mY + 50.0f), 10));
    mBoard->GetParticleMgr().AddParticle(flight.Get());
    PlayGameSound(SOUND_RIGHTCLICK_COMPLETE);
    return true;
}

// The type has to change first, because RebuildAnimations picks its sequences by mType.
void Customer::BecomeType21()
{
    mType = CUSTOMER_ANNOYING_CALMED;
    RebuildAnimations();
    if (mBoard)
        mBoard->UpdateAnnoyingSound();
}

// True when no Shirt is needed or the order is already complete. Otherwise one Shirt must be
// obtainable; the item used for asking is made once and kept, and a null list means no.
bool Customer::CanTakeShirt(AvailableItems* available)
{
    if (IsOrderComplete(0) || !mWantsShirt)
        return true;
    if (!mShirtItem)
        mShirtItem = RefHandle<Item>(new Item(ITEM_Shirt));
    return available && available->CanTakeItem(mShirtItem.Get());
}

// --- The tip-meter robot ---

bool Customer::AcceptRobot(Item* robot, bool testOnly)
{
    // The robot takes on a whole order just when there is no second order, so its delivery can pay
    // at once.
    if (!mSecondOrder.empty())
        return false;
    if (testOnly)
        return true;
    if (!mBoard || !mBoard->mTipMeter)
        return false;
    // Both flags are in force while SendRobot runs and are taken back if it refuses.
    mRobotReserved = mRobotWholeOrder = true;
    if (!mBoard->mTipMeter->SendRobot(this, robot, false)) {
        mRobotReserved = mRobotWholeOrder = false;
        return false;
    }
    CancelLeaving();
    // A customer whose patience had run out is brought back to the last threshold and waits for
    // the robot.
    mWaitCounter = std::min(mWaitCounter, mThresholds[4]);
    ApplyMoodGrace();
    return true;
}

bool Customer::HasLineForRobot() const
{
    return !mRobotReserved && std::any_of(mOrder.begin(), mOrder.end(), [](const OrderLine& line) { return !line.IsFilled(); });
}

// Reserves one unit of the first unfilled line, even if the line wants more. A test gives the
// answer of HasLineForRobot and leaves everything unchanged.
bool Customer::ReserveLineForRobot(bool testOnly)
{
    if (testOnly)
        return HasLineForRobot();
    if (mRobotReserved)
        return false;
    for (OrderLine& line : mOrder)
        if (!line.IsFilled()) {
            mRobotReserved = true;
            mRobotWholeOrder = false;
            line.mReserved = 1;
            CancelLeaving();
            mWaitCounter = std::min(mWaitCounter, mThresholds[4]);
            return true;
        }
    return false;
}

// Takes the units promised to the robot out of the available items, so that they are not counted
// again for someone else. Misses on order lines are ignored; the result can be false just for the
// Shirt of a whole order.
bool Customer::ReserveItemsFor(AvailableItems* available)
{
    for (OrderLine& line : mOrder) {
        if (!line.mItem)
            continue;
        // For a whole order with 3 wanted and 1 served, 2 units are set aside; otherwise just the
        // reserved count.
        const int units = mRobotWholeOrder ? line.mWanted - line.mServed : line.mReserved;
        for (int i = 0; i < units; ++i)
            (void)available->CanTakeItem(line.mItem.Get());
    }
    return mRobotWholeOrder ? CanTakeShirt(available) : true;
}

bool Customer::TakeOpenUnits(const std::vector<OrderLine>& order, AvailableItems* available)
{
    bool all = true;
    for (const OrderLine& line : order) {
        if (!line.mItem)
            continue;
        // Reserved units were set aside by ReserveItemsFor and are left out here: 3 wanted, 1
        // reserved and 1 served leave 1 to take.
        for (int i = 0; i < line.mWanted - line.mReserved - line.mServed; ++i)
            all = available->CanTakeItem(line.mItem.Get()) && all; // every unit is taken, even after a miss
    }
    return all;
}

// Tells whether the available items cover what is still open in both orders. Units are used up
// while counting, so the list must be one that may be changed.
bool Customer::CanOrderBeMade(AvailableItems* available)
{
    if (mRobotWholeOrder)
        return true;
    bool all = CanTakeShirt(available);
    // The call stands left of && so that it runs, and takes its units, even after an earlier miss.
    all = TakeOpenUnits(mOrder, available) && all;
    all = TakeOpenUnits(mSecondOrder, available) && all;
    return all;
}

// Fills the line in one go, without patience, sounds or payment; CompleteRobotDelivery pays
// afterwards. The missing units are counted for the profile before mServed is raised, since the
// loop runs over that gap.
void Customer::FillLineForRobot(OrderLine& line)
{
    if (line.mItem) {
        line.mItem->mHighlighted = false;
        line.mItem->ClearHighlight();
    }
    TozzleProfile* profile = mBoard ? mBoard->GetProfile() : nullptr;
    if (profile && !TutorialRuns() && line.mItem)
        for (int i = line.mServed; i < line.mWanted; ++i)
            profile->CountItemServed(*line.mItem);
    line.mServed = line.mWanted;
}

void Customer::CompleteRobotDelivery()
{
    if (mOrder.empty()) {
        mBonusServed = true;
        return;
    }
    bool filled = false;
    // Kept in a local because the flags are cleared before the payment at the end asks for it.
    const bool whole = mRobotWholeOrder;
    for (size_t i = 0; i < mOrder.size(); ++i) {
        OrderLine& line = mOrder[i];
        if (whole) {
            if (!line.IsFilled()) {
                FillLineForRobot(line);
                filled = true;
            }
        } else if (line.mReserved) {
            line.mReserved = 0;
            // The player may have filled the line while the robot was on its way; then just the
            // reservation is dropped.
            if (!line.IsFilled()) {
                // A single unit goes through ServeOrderLine, which pays by itself if this
                // completes the order.
                ServeOrderLine(line, nullptr, false);
                // The robot's serve counts for the lesson as the player's would.
                if (TutorialRuns())
                    mBoard->mTutorial->OnItemServed(line.mItem.Get(), false);
            }
        }
    }
    mBonusServed = true;
    mRobotReserved = mRobotWholeOrder = false;
    // A whole order is paid once, after all its lines are full. If there was nothing left to fill,
    // no payment is started.
    if (whole && filled)
        Pay(0);
}

} // namespace Kova
