// Power-ups: timed marks the board puts on belt items, whose effect lands
// when the item is served to a customer. The level settings say how often
// each kind comes, how long it stays and how strong it is; kinds whose
// upgrade the player does not own yet stay away. In Relax most kinds pay
// money instead of acting, and in Adventure kinds that can no longer help
// are withdrawn for the rest of the level.

#include "game/board/Board.h"

#include "game/board/BoardHost.h"
#include "game/board/Customer.h"
#include "game/board/KitchenStations.h"
#include "game/board/Particle.h"
#include "game/board/ParticleMgr.h"
#include "game/board/SoundMgr.h"
#include "game/board/Station.h"
#include "game/board/TutorialMgr2.h"
#include "game/items/Item.h"
#include "game/levels/LevelSettings.h"
#include "game/resources/ResourceIds.h"
#include "OruLib/TextUtil.h"

#include <algorithm>
#include <climits>

namespace Kova {

bool gPowerupServeGuard = false;

namespace {

constexpr int kBoostFlightTicks = 20;
// The upgrade kind that unlocks each power-up kind.
constexpr int kUnlockingUpgrade[POWERUP_KIND_COUNT] = {7, 5, 6, 4, 8, 9};

int Saturate(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

} // namespace

bool Board::IsPowerupOff(int kind) const
{
    return mSettings->mMode == LEVEL_MODE_RELAX && kind != POWERUP_COOKIE && kind != POWERUP_SPEED;
}

// --- Spawning ---

void Board::SpawnPowerups()
{
    if (mTick < mFirstPowerupTick || IsTutorialActive() || (mQueue.empty() && mSeatedCount < 3))
        return;
    for (int k = 0; k < POWERUP_KIND_COUNT; ++k)
        if (!mPowerupBlocked[static_cast<size_t>(k)])
            TrySpawnPowerup(k);
}

void Board::TrySpawnPowerup(int kind)
{
    const size_t k = static_cast<size_t>(kind);
    const int freq = mSettings->mPowerupFreq[k];
    // The draw comes before the spacing test, so every eligible kind draws every tick.
    if (freq < 1 || RandomNext() % static_cast<uint32_t>(freq) != 0 || static_cast<int64_t>(mTick) - mPowerupRefTick[k] < freq)
        return;
    const bool free = (mSettings->mMode == LEVEL_MODE_RELAX && kind == POWERUP_COOKIE) || IsPowerupOff(kind);
    if (!free && !(mLevelParser && mLevelParser->IsUpgradeOwned(kUnlockingUpgrade[k])))
        return;
    if (kind == POWERUP_COOKIE && (!mTreatTray || mTreatTray->IsTrayFull()))
        return;
    const int ticks = Saturate(static_cast<int64_t>(mSettings->mPowerupDuration[k]) * 100);
    if (!mBelt || !mBelt->AddPowerupToRandomItem(kind, ticks))
        return;
    mPowerupRefTick[k] = Saturate(static_cast<int64_t>(mTick) + ticks);
    if (kind == POWERUP_MONEY)
        ++mMoneySpawns;
}

// --- Serving ---

void Board::OnItemServed(Customer* customer, Item* item, int /*delay*/, bool animated)
{
    mTutorial->OnItemServed(item, animated);
    if (customer && customer->mOrderComplete)
        SuppressUselessPowerups();
    gPowerupServeGuard = false;
    if (!item)
        return;
    RefHandle<Item> keep(item);
    for (int k = 0; k < POWERUP_KIND_COUNT; ++k) {
        if (item->mPowerupTimers[static_cast<size_t>(k)] <= 0)
            continue;
        mStats.AddToCounter(LevelStats::kPowerupServedFirst + k);
        ApplyPowerup(k, customer, item, animated);
    }
}

void Board::ApplyPowerup(int kind, Customer* customer, Item* item, bool animated)
{
    const size_t k = static_cast<size_t>(kind);
    if (kind < 0 || kind >= POWERUP_KIND_COUNT)
        return;
    if (item)
        mPowerupRefTick[k] = mTick;
    if (IsPowerupOff(kind)) {
        // However many such kinds the item carries, it pays once.
        if (gPowerupServeGuard)
            return;
        gPowerupServeGuard = true;
        PayPowerupMoney(mSettings->mPowerupLevel[POWERUP_MONEY], item);
        return;
    }
    const int v = mSettings->mPowerupLevel[k];
    const FPoint from = item ? item->GetPosition() : FPoint(0.0f, 0.0f);
    switch (kind) {
    case POWERUP_COOKIE:
        if (mTreatTray) {
            mSounds->PlaySoundDelayed(SOUND_LOLLIPOP_POWERUP, 0, kSoundGap);
            mTreatTray->AddTreats(item, v);
        }
        break;
    case POWERUP_ALLHAPPY:
        mSounds->PlaySoundDelayed(SOUND_FREEZE_POWERUP, 0, kSoundGap);
        mAllHappyTimer = v;
        for (CustomerSlot& slot : mSlots)
            if (slot.mCustomer)
                slot.mCustomer->StartAllHappy(from);
        break;
    case POWERUP_MONEY: PayPowerupMoney(v, item); break;
    case POWERUP_SPEED:
        mSounds->PlaySound(SOUND_POWERUP, kSoundGap);
        mSpeedTimer = v;
        SetSpeedBoost(true, item ? &from : nullptr);
        break;
    case POWERUP_CLOSESLOT: ApplyCloseSlot(customer, v); break;
    default:
        PlayGameSound(SOUND_HAPPY_POWERUP);
        if (customer)
            customer->ApplyHappyGas(animated);
        break;
    }
}

// In Relax an item pays the Money level once for each money-paying kind it carries.
void Board::PayPowerupMoney(int value, Item* item)
{
    mSounds->PlaySound(SOUND_MONEY_POWERUP, kSoundGap);
    int64_t amount = value;
    if (GetCurrentLevelMode() == LEVEL_MODE_RELAX && item) {
        int kinds = 0;
        for (int k = 0; k < POWERUP_KIND_COUNT; ++k)
            if (item->mPowerupTimers[static_cast<size_t>(k)] > 0 && IsPowerupOff(k))
                ++kinds;
        amount *= kinds;
    }
    const int m = Saturate(amount);
    mPowerupMoney = Saturate(static_cast<int64_t>(mPowerupMoney) + m);
    AddMoney(m);
    if (item)
        mParticles->AddMoneyPopup(item->GetPosition(), m);
}

// --- Speed ---

void Board::SetSpeedBoost(bool on, const FPoint* from)
{
    for (size_t i = 0; i < mTargets.size(); ++i)
        mTargets[i]->SetSpeedBoost(on);
    if (!on || !from)
        return;
    std::vector<FPoint> points;
    for (size_t i = 0; i < mTargets.size(); ++i) {
        FPoint p;
        if (mTargets[i]->GetBoostTarget(&p, kBoostFlightTicks))
            points.push_back(p);
    }
    for (const FPoint& p : points) {
        RefHandle<Particle> bolt(new Particle(PARTICLE_SPEEDBOLT));
        bolt->mX = bolt->mFromX = from->mX;
        bolt->mY = bolt->mFromY = from->mY;
        bolt->mToX = p.mX;
        bolt->mToY = p.mY;
        bolt->mLifetime = kBoostFlightTicks;
        mParticles->AddParticle(bolt.Get());
    }
}

// --- Closing a slot ---

// The first empty open slot; without one, the open slot whose customer lacks
// the fewest items. An equal later slot wins only when its customer is the
// given one (so, without a customer, between empty slots the later one).
CustomerSlot* Board::ChooseSlotToClose(Customer* customer)
{
    CustomerSlot* chosen = nullptr;
    int bestScore = 100000;
    for (CustomerSlot& slot : mSlots) {
        if (slot.mClosedTicks >= 1)
            continue;
        const int score = slot.mCustomer ? slot.mCustomer->CountOpenItems(true) : -1;
        if (score < bestScore || (score == bestScore && chosen && slot.mCustomer.Get() == customer)) {
            bestScore = score;
            chosen = &slot;
        }
    }
    return chosen;
}

void Board::ApplyCloseSlot(Customer* customer, int ticks)
{
    if (CustomerSlot* slot = ChooseSlotToClose(customer))
        slot->Close(ticks);
    CustomerSlot* soonest = nullptr;
    for (CustomerSlot& slot : mSlots) {
        if (slot.mClosedTicks < 1)
            return; // a slot is still open
        const int64_t left = static_cast<int64_t>(slot.mClosedTicks) - slot.mClosedElapsed;
        if (!soonest || left < static_cast<int64_t>(soonest->mClosedTicks) - soonest->mClosedElapsed)
            soonest = &slot;
    }
    if (soonest)
        soonest->CapClosedTime();
}

// --- Blocking ---

void Board::SuppressUselessPowerups()
{
    const int mode = mSettings->mMode;
    if (IsTutorialActive() || (mode != LEVEL_MODE_ADVENTURE && mode != LEVEL_MODE_TEST))
        return;
    int waiting = static_cast<int>(mQueue.size());
    for (const auto& target : mTargets)
        if (target->mMachineType == 1 && !static_cast<const Customer*>(target.Get())->mOrderComplete)
            ++waiting;
    const int slots = static_cast<int>(mSlots.size());
    for (int k = 0; k < POWERUP_KIND_COUNT; ++k) {
        if (mPowerupBlocked[static_cast<size_t>(k)])
            continue;
        const bool useless = k == POWERUP_CLOSESLOT ? waiting <= slots
                             : k == POWERUP_COOKIE || k == POWERUP_ALLHAPPY || k == POWERUP_SPEED ? waiting <= 0
                                                                                                  : false;
        if (!useless)
            continue;
        mPowerupBlocked[static_cast<size_t>(k)] = true;
        ClearPowerupFromItems(k);
    }
}

void Board::ClearPowerupFromItems(int kind)
{
    std::vector<Item*> items;
    CollectItems(items, true);
    for (Item* item : items)
        item->ClearPowerup(kind);
}

} // namespace Kova
