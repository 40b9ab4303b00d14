/*
 * Keeps one sampler for the whole life of the station in mSampler, while mTray points to it only
 * as long as it lies here. Taking the tray empties mTray, and dropping or returning it fills mTray
 * again. Treat counts go through mSampler, so they can change while the tray is away. A change of
 * the station's position goes through LayOutTray, which puts the tray at its point. Flights in
 * mFlyMgr are cleared whenever the tray is taken, dropped or returned, so an old flight can't
 * outlive the move that replaces it.
 */
#include "game/kitchen/TreatStation.h"

#include "game/app/DerivedImages.h"
#include "game/app/DrawUtils.h"
#include "game/board/Board.h"
#include "game/kitchen/ConveyorBelt.h"
#include "game/items/SpecialItems.h"
#include "game/kitchen/StationOutline.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"

namespace Kova {

namespace {

// The base picture's corner and the tray's place, from the home offset.
constexpr int kBaseX = 508, kBaseY = 260;
constexpr int kTrayX = 553, kTrayY = 266;

} // namespace

// mTray copies mSampler, which works because the header declares mSampler first; members are built
// in declaration order, whatever the order written here.
TreatStation::TreatStation(Board* board) : mBoard(board), mSampler(new SamplerItem(board)), mTray(mSampler)
{
    mHomeX = mLastX = kHomeX;
    mHomeY = mLastY = kHomeY;
    mSampler->mTreatCount = kStartTreats;
}

TreatStation::~TreatStation() = default;

FPoint TreatStation::GetTrayPoint() const
{
    // The result follows the home offset: an offset of (10, -5) puts the tray at (563, 261).
    return FPoint(static_cast<float>(mHomeOffsetX + kTrayX), static_cast<float>(mHomeOffsetY + kTrayY));
}

void TreatStation::LayOutTray()
{
    if (mTray) {
        const FPoint p = GetTrayPoint();
        mTray->SetXY(p.mX, p.mY);
    }
}

void TreatStation::Update()
{
    Station::Update();
    ++mTicks;
    if (mTray)
        mTray->Update();
    mFlyMgr.Update();
}

bool TreatStation::CreateHighlightImage() { return CreateOutlineOnce(mHighlightImage, IMAGE_SNACKTRAY_BASE); }

void TreatStation::ApplyMoveDelta()
{
    LayOutTray();
}

void TreatStation::SetBasePosition(int x, int y)
{
    Station::SetBasePosition(x, y);
    LayOutTray();
}

bool TreatStation::CanAcceptItem(Item* item, float* outDistanceSquared)
{
    return item && item->mType == ITEM__Sampler && AcceptWithin(*item, 2500.0f, outDistanceSquared);
}

bool TreatStation::DropItem(Item* item, bool testOnly, RefHandle<Item>*)
{
    // The type test must come before the cast below, and an occupied station refuses a second
    // tray. A test-only call stops after these checks and changes nothing.
    if (!item || item->mType != ITEM__Sampler || mTray)
        return false;
    if (testOnly)
        return true;
    mTray = RefHandle<SamplerItem>(static_cast<SamplerItem*>(item));
    mFlyMgr.Clear();
    LayOutTray();
    mFlashTicks = 0;
    return true;
}

RefHandle<Item> TreatStation::TakeItemAt(int x, int y, bool peekOnly)
{
    // An empty tray can't be picked up by a click, in either mode. TakeItem has no such count
    // check, so it can still give up an empty tray.
    if (!mTray || mTray->mTreatCount <= 0 || !HitTestItem(mTray.Get(), x, y))
        return {};
    if (peekOnly)
        return RefHandle<Item>(mTray.Get());
    return mSingleTreatMode ? TakeOneTreat() : GiveUpTray();
}

RefHandle<Item> TreatStation::TakeItem(Item* item)
{
    if (!mTray || item != mTray.Get())
        return {};
    return mSingleTreatMode ? TakeOneTreat() : GiveUpTray();
}

// One treat off the tray, as a plain item where the tray lies.
RefHandle<Item> TreatStation::TakeOneTreat()
{
    // A failed TakeTreat ends here, so no treat item is made without one leaving the tray.
    if (!mTray->TakeTreat())
        return {};
    RefHandle<Item> treat(new Item(mTray->mTreatType));
    treat->SetXY(mTray->mX, mTray->mY);
    return treat;
}

RefHandle<Item> TreatStation::GiveUpTray()
{
    // This handle is made before mTray is reset, so the tray stays referenced while it changes
    // hands.
    RefHandle<Item> tray(mTray.Get());
    mTray.Reset();
    mFlyMgr.Clear();
    mFlashTicks = 0;
    return tray;
}

bool TreatStation::HasFlyingItems()
{
    return mFlyMgr.GetFlightCount() > 0 || (mTray && mTray->mFlightTicks > 0);
}

void TreatStation::StartDeliveryFlight()
{
    if (mTray)
        mFlyMgr.AddFlight(mTray.Get(), FPoint(0, 0), mTray->GetPosition(), 10);
}

void TreatStation::DrawFlyingItems(Graphics& g)
{
    mFlyMgr.Draw(g);
    if (mTray)
        mTray->DrawFlyingTreats(g);
}

void TreatStation::DrawBackLayer(Graphics& g)
{
    DrawImageWithGlow(g, IMAGE_SNACKTRAY_BASE, mHomeOffsetX + kBaseX, mHomeOffsetY + kBaseY, 64, mHighlighted);
}

void TreatStation::Draw(Graphics& g)
{
    // An off phase of the blink skips everything below, the linked belt's items included.
    if (mBlinkAtLevelStart && IsLevelStartBlinkOn())
        return;
    const bool lit = mHighlighted || mHighlightFadeTicks > 0;
    if (lit || (IsFlashOn() && !mTray)) {
        const int x = mHomeOffsetX + kBaseX, y = mHomeOffsetY + kBaseY;
        DrawLitBody(*this, g, IMAGE_SNACKTRAY_BASE, x, y, lit);
    }
    // While a flight runs, the tray is left to DrawFlyingItems, so it isn't also drawn at rest.
    if (mTray && mFlyMgr.GetFlightCount() == 0) {
        // The flash borrows the tray's brightness for this one draw and then restores it.
        // IsFlashOn holds for ticks 1 to 19 and 40 to 59, but not for 20 to 39.
        const bool saved = mTray->mBrightened;
        mTray->mBrightened = saved || IsFlashOn();
        mTray->Draw(g);
        mTray->mBrightened = saved;
    }
    if (mDrawnBelt)
        mDrawnBelt->DrawItems(g);
}

void TreatStation::AddTreats(Item* servedItem, int count)
{
    if (servedItem)
        mSampler->AddTreatsAnimated(servedItem->GetPosition(), count);
    else
        mSampler->AddTreats(count);
}

bool TreatStation::ReturnTray(Item* tray)
{
    if (mTray || !tray || tray->mType != ITEM__Sampler)
        return false;
    // The start point must be read before LayOutTray moves the same item to its place; otherwise
    // the flight would start where it ends.
    const FPoint from = tray->GetPosition();
    mTray = RefHandle<SamplerItem>(static_cast<SamplerItem*>(tray));
    LayOutTray();
    mFlyMgr.Clear();
    mFlyMgr.AddFlight(tray, from, mTray->GetPosition(), 10);
    return true;
}

int TreatStation::GetTreatCount() const
{
    return mSampler->mTreatCount;
}

void TreatStation::SetTreatCount(int count)
{
    mSampler->mTreatCount = count;
    // The cached picture was made for the old count, so it is dropped with each change.
    mSampler->ClearCachedImage();
}

bool TreatStation::IsTrayFull() const
{
    return mSampler->mTreatCount > 7;
}

void TreatStation::SetSingleTreatMode(bool on)
{
    mSingleTreatMode = on;
    mSampler->mShowTray = !on;
}

void TreatStation::SetDrawnBelt(ConveyorBelt* belt, bool takeOver)
{
    mDrawnBelt = belt;
    if (belt && takeOver)
        belt->mDrawsOwnItems = false;
}

} // namespace Kova
