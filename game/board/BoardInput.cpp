// The board's input: the mouse, touch and keys, the hover scan that runs
// every tick, taking an item into the hand, dropping it on the nearest place
// that accepts it, and the right click that serves an item to the customer
// who wants it or sends it on its own to the one kind of machine that takes
// it. Play needs no release: every action happens on the press.

#include "game/board/Board.h"

#include "game/app/BuildSwitches.h"

#include "game/board/BoardHost.h"
#include "game/board/Customer.h"
#include "game/board/KitchenStations.h"
#include "game/board/Station.h"
#include "game/board/TutorialMgr2.h"
#include "game/items/Item.h"
#include "game/items/ItemCoords.h"
#include "game/items/ItemTypeUtils.h"
#include "game/kitchen/FillingStation.h"
#include "game/resources/ResourceIds.h"

#include <algorithm>
#include <cctype>

namespace Kova {

bool gSpaceServes = true;

namespace {

constexpr int kRobotItem = 244;
constexpr int kSamplePlate = 245;
constexpr int kMaxGrabOffset = 75;
constexpr int kAutoMoveTicks = 10;
constexpr float kNoDropDistance = 10000000.0f;

bool IsRightClick(int click) { return click < 0; }

bool IsLeftClick(int click) { return click > 0 && click != 3; }

int ClampGrabOffset(float offset)
{
    return std::clamp(static_cast<int>(offset), -kMaxGrabOffset, kMaxGrabOffset);
}

// Of two items offered at one point, the one hit to the pixel wins; otherwise
// the lower one on the screen, the later one on equal heights.
bool SecondItemWins(Item& first, Item& second, int x, int y)
{
    const bool firstHit = first.HitTestPixel(x, y);
    const bool secondHit = second.HitTestPixel(x, y);
    if (firstHit != secondHit)
        return secondHit;
    return second.mY >= first.mY;
}

} // namespace

// --- Widget entry points ---

void Board::MouseDown(int x, int y, int clickCount)
{
    mMouseX = x;
    mMouseY = y;
    HandleMouseDown(x, y, clickCount);
}

void Board::MouseMove(int x, int y)
{
    mMouseX = x;
    mMouseY = y;
    MoveHeldItem(x, y);
}

void Board::MouseDrag(int x, int y) { MouseMove(x, y); }

void Board::MouseEnter()
{
    Widget::MouseEnter();
    UpdateCursor();
}

void Board::MouseLeave()
{
    Widget::MouseLeave();
    if (mHost)
        mHost->ResetBoardCursor();
}

Point Board::ClampToBoard(int x, int y) const
{
    return Point(std::clamp(x, 10, std::max(10, mWidth - 10)), std::clamp(y, 10, std::max(10, mHeight - 10)));
}

void Board::TouchBegan(int id, int x, int y)
{
    const Point p = ClampToBoard(x, y);
    mTouchStartTick = mUpdateCount;
    mTouchX = mMouseX = p.mX;
    mTouchY = mMouseY = p.mY;
    mTouchId = id;
    if (!(IsTutorialActive() && !mTutorial->AllowsClick()) && !IsPaused())
        MoveHeldItem(p.mX, p.mY);
    // The press itself keeps the touch's own point.
    HandleMouseDown(x, y, 1);
}

void Board::TouchMoved(int id, int x, int y)
{
    if (id != mTouchId)
        return;
    const Point p = ClampToBoard(x, y);
    mMouseX = p.mX;
    mMouseY = p.mY;
}

void Board::TouchEnded(int id, int x, int y)
{
    if (id != mTouchId)
        return;
    const Point p = ClampToBoard(x, y);
    mMouseX = p.mX;
    mMouseY = p.mY;
    mTouchId = -1;
}

void Board::KeyChar(uint16_t ch)
{
    const uint16_t c = ch < 128 ? static_cast<uint16_t>(std::tolower(ch)) : ch;
    if (c == (gSpaceServes ? 'p' : ' ')) {
        SetPaused(!mPaused);
    } else if (gSpaceServes && c == ' ') {
        MouseDown(mMouseX, mMouseY, -1);
    } else if (IsCheatModeOn()) {
        DebugKeyChar(ch);
    } else if (c == 's') {
        ToggleStillBackground();
    }
}

void Board::KeyDown(int keyCode)
{
    if (BackKeyGoesToMenu() && (keyCode == 1004 || keyCode == 1082) && !HasOpenDialog())
        OpenOptionsMenu();
    else
        Widget::KeyDown(keyCode);
}

// --- The press ---

void Board::HandleMouseDown(int x, int y, int click)
{
    if (mPaused) {
        SetPaused(false);
        return;
    }
    if (!IsAppActive() || HasOpenDialog() || !mRunning || mAutoMoveTicks > 0)
        return;
    // The hover scan runs with the ticks; a press that comes with the move to
    // its point (a quick flick, a touchpad tap, a press that wakes the resting
    // loop) acts on what is under it now, not on where the mouse last rested.
    UpdateHover();
    if (mHeld)
        PressWithItem(click);
    else
        PressEmptyHanded(x, y, click);
}

void Board::PressWithItem(int click)
{
    if (IsRightClick(click) && mHeld->mType == kSamplePlate) {
        UseSamplePlate();
        return;
    }
    (void)DropHeldItem(click, false);
    if (IsRightClick(click) && !AutoServeItem(nullptr, false) && mHeld)
        RefuseClick(nullptr, RefusedClick::RightButton);
}

void Board::PressEmptyHanded(int x, int y, int click)
{
    if (IsRightClick(click) && mHoveredItem && !AutoServeItem(mHoveredItem.Get(), true)) {
        RefuseClick(mHoveredStation.Get(), RefusedClick::RightButton);
        return;
    }
    if (IsLeftClick(click) && IsTutorialActive() && !mTutorial->AllowsClick()) {
        RefuseClick(nullptr, RefusedClick::LeftButton);
        return;
    }
    if (PickUpHoveredItem(0)) {
        mPickUpTick = mUpdateCount;
        mGrabOffsetX = ClampGrabOffset(mHeld->mX - static_cast<float>(x));
        mGrabOffsetY = ClampGrabOffset(mHeld->mY - static_cast<float>(y));
        MoveHeldItem(x, y);
        if (click > 0)
            PlayGameSound(SOUND_PICKUP);
    }
    if (IsRightClick(click) && !AutoServeItem(nullptr, false) && mHeld)
        RefuseClick(nullptr, RefusedClick::RightButton);
}

void Board::RefuseClick(const Station* refused)
{
    RefuseClick(refused, RefusedClick::Place);
}

void Board::RefuseClick(const Station* refused, RefusedClick kind)
{
    PlayGameSound(SOUND_ERROR);
    if (IsTutorialActive())
        mTutorial->OnClickRefused(refused, kind);
}

void Board::RefuseClickBesideItems()
{
    if (!IsTutorialActive() || mHeld)
        return;
    for (const RefHandle<Station>& station : mTargets) {
        if (station.Get() == static_cast<Station*>(mBelt.Get()))
            continue; // between the belt's items lies only the belt
        std::vector<Item*> items;
        station->GetItems(items);
        const Rect r = station->GetRect();
        const bool under = mMouseX >= r.mX && mMouseX < r.mX + r.mWidth && mMouseY >= r.mY && mMouseY < r.mY + r.mHeight;
        if (under) {
            // An empty place answers too: a silent click leaves the player guessing.
            RefuseClick(station.Get(), items.empty() ? RefusedClick::Nothing : RefusedClick::OffTheItem);
            return;
        }
    }
}

// --- The hand ---

void Board::MoveHeldItem(int x, int y)
{
    if (mAutoMoveTicks > 0 || !mHeld)
        return;
    mHeld->SetXY(static_cast<float>(x + mGrabOffsetX), static_cast<float>(y + mGrabOffsetY));
}

void Board::SetHeldItem(Item* item)
{
    if (mHeld.Get() == item)
        return;
    mAutoMoveTicks = 0;
    mAutoMoveTarget.Reset();
    if (mHeld && !mHeld->mIsPart)
        (void)mHeld->SetDisplayName("", "drag");
    mHeld = item;
    if (mHeld)
        (void)mHeld->SetDisplayName("drag", "");
}

void Board::OnHandChanged()
{
    mTutorial->OnHeldItemChanged();
    mFlashTimer = 0;
}

bool Board::RemoveItem(Item* item, bool force)
{
    for (size_t i = 0; i < mTargets.size(); ++i)
        if (mTargets[i]->ReleaseItem(item, force))
            return true;
    if (!item || item != mHeld.Get())
        return false;
    SetHeldItem(nullptr);
    return true;
}

// --- Hover scan ---

void Board::UpdateHover()
{
    if (mHoveredItem)
        mHoveredItem->mBrightened = false;
    mHoveredItem.Reset();
    if (mHoveredStation)
        mHoveredStation->mHighlighted = false;
    mHoveredStation.Reset();
    if (mHeld)
        (void)DropHeldItem(1, true);
    else
        (void)PickItemAt(mMouseX, mMouseY, true);
    if (mHoveredItem) {
        // An item a lesson will not let go of does not light up as if it could be taken.
        const bool refused = !mHeld && IsTutorialActive() && !mTutorial->IsExpectedSource(mHoveredStation.Get());
        mHoveredItem->mBrightened = !refused;
    } else if (mHoveredStation && !mAutoMoveTarget) {
        mHoveredStation->mHighlighted = true;
    }
}

RefHandle<Item> Board::ItemOfferedAt(int x, int y, Station** source)
{
    RefHandle<Item> best;
    *source = nullptr;
    for (size_t i = 0; i < mTargets.size(); ++i) {
        Station* station = mTargets[i].Get();
        RefHandle<Item> offered = station->TakeItemAt(x, y, true);
        if (offered && (!best || SecondItemWins(*best, *offered, x, y))) {
            best = std::move(offered);
            *source = station;
        }
    }
    return best;
}

bool Board::PickItemAt(int x, int y, bool hoverOnly)
{
    if (!hoverOnly)
        return TakeFirstItemAt(x, y);
    RefHandle<Item> best;
    Station* source = nullptr;
    for (size_t i = 0; i < mTargets.size(); ++i) {
        Station* station = mTargets[i].Get();
        RefHandle<Item> offered = station->TakeItemAt(x, y, true);
        if (offered) {
            if (!best || SecondItemWins(*best, *offered, x, y)) {
                best = std::move(offered);
                source = station;
            }
            continue;
        }
        if (!best && station->HandleHover(x, y)) {
            mHoverClickable = true;
            mHoveredStation = station;
            return true;
        }
    }
    if (!best)
        return false;
    mHoveredItem = std::move(best);
    mHoveredStation = source;
    return true;
}

bool Board::TakeFirstItemAt(int x, int y)
{
    // A second item taken into a full hand would drop the held one out of play.
    if (mHeld)
        return false;
    for (size_t i = 0; i < mTargets.size(); ++i) {
        RefHandle<Station> station = mTargets[i];
        RefHandle<Item> taken = station->TakeItemAt(x, y, false);
        if (!taken)
            continue;
        SetHeldItem(taken.Get());
        OnHandChanged();
        station->OnItemPickedUp();
        return true;
    }
    for (size_t i = 0; i < mTargets.size(); ++i)
        (void)mTargets[i]->HandleClick(x, y);
    return false;
}

// --- Dropping ---

Station* Board::FindDropTarget(bool testOnly, bool* consumed)
{
    *consumed = false;
    Station* target = nullptr;
    Station* pointed = nullptr;
    float best = kNoDropDistance;
    // The item the pointer is on is the one a click there would take: a belt
    // item whose picture's clear margin reaches under the pointer does not
    // take the drop from the dish drawn there.
    Station* pointedSource = nullptr;
    const RefHandle<Item> pointedItem = ItemOfferedAt(mMouseX, mMouseY, &pointedSource);
    for (size_t i = 0; i < mTargets.size(); ++i) {
        Station* station = mTargets[i].Get();
        float distance = 0.0f;
        const bool accepts = station->CanAcceptItem(mHeld.Get(), &distance);
        if (accepts && !pointed && station == pointedSource && DropLandsOnPointedItem(*station, *pointedItem))
            pointed = station;
        if (accepts && distance < best) {
            best = distance;
            target = station;
            continue;
        }
        if (testOnly && station->HandleHover(mMouseX, mMouseY)) {
            mHoveredStation = station;
            *consumed = true;
            return nullptr;
        }
        if (station->HandleClick(mMouseX, mMouseY)) {
            *consumed = true;
            return nullptr;
        }
    }
    // The item clicked wins over a nearer station: a plate clicked onto a belt item that
    // passes over the work table goes onto that item, not onto the table.
    return pointed ? pointed : target;
}

bool Board::DropLandsOnPointedItem(Station& station, Item& pointedItem)
{
    RefHandle<Item> handBack;
    return station.DropItem(mHeld.Get(), true, &handBack) && handBack.Get() == &pointedItem;
}

bool Board::DropHeldItem(int click, bool testOnly)
{
    if (click < 0 || !mHeld)
        return false;
    bool consumed = false;
    RefHandle<Station> target = FindDropTarget(testOnly, &consumed);
    if (consumed)
        return true;
    if (testOnly)
        return TestDropOn(target.Get());
    if (target && IsTutorialActive() && !mTutorial->IsExpectedTarget(target.Get())) {
        RefuseClick(target.Get());
        return false;
    }
    BeginDropScope();
    const bool dropped = DropOn(target.Get());
    EndDropScope();
    return dropped;
}

bool Board::TestDropOn(Station* target)
{
    // A lesson refuses drops on targets its step does not expect: no glow may promise one.
    if (!target || (IsTutorialActive() && !mTutorial->IsExpectedTarget(target)))
        return false;
    RefHandle<Item> handBack;
    if (!target->DropItem(mHeld.Get(), true, &handBack))
        return false;
    mHoveredItem = std::move(handBack);
    mHoveredStation = target;
    return true;
}

bool Board::DropOn(Station* target)
{
    RefHandle<Item> held = mHeld;
    RefHandle<Item> handBack;
    if (!target || !target->DropItem(held.Get(), false, &handBack)) {
        RefuseClick(target, RefusedClick::NoPlace);
        return false;
    }
    SetHeldItem(handBack.Get());
    if (mHeld) {
        // A swap or a returned dish stays in the hand.
        mPickUpTick = mUpdateCount;
        MoveHeldItem(mMouseX, mMouseY);
        mGrabOffsetX = ClampGrabOffset(mHeld->mX - static_cast<float>(mMouseX));
        mGrabOffsetY = ClampGrabOffset(mHeld->mY - static_cast<float>(mMouseY));
        PlayGameSound(SOUND_PICKUP);
    }
    OnHandChanged();
    return true;
}

// --- Taking ---

bool Board::PickUpHoveredItem(int offset)
{
    if (mHeld)
        return false;
    RefHandle<Station> station = mHoveredStation;
    RefHandle<Item> item = mHoveredItem;
    if (TakeHoveredItem(station.Get(), item.Get()))
        return true;
    if (!ClickStationsAt(offset) && !item)
        RefuseClickBesideItems();
    return false;
}

bool Board::TakeHoveredItem(Station* station, Item* item)
{
    if (!station || !item)
        return false;
    if (IsTutorialActive() && !mTutorial->IsExpectedSource(station)) {
        RefuseClick(station);
        return false;
    }
    RefHandle<Item> taken = station->TakeItem(item);
    SetHeldItem(taken.Get());
    OnHandChanged();
    if (!mHeld)
        return false;
    station->OnItemPickedUp();
    return true;
}

bool Board::ClickStationsAt(int offset)
{
    for (size_t i = 0; i < mTargets.size(); ++i)
        if (mTargets[i]->HandleClick(mMouseX + offset * 40, mMouseY))
            return true;
    return false;
}

// --- Right click ---

Customer* Board::FindCustomerToServe(Item* item) const
{
    Customer* best = nullptr;
    for (const CustomerSlot& slot : mSlots) {
        Customer* c = slot.mCustomer.Get();
        if (!c || c->mRobotWholeOrder || !c->WantsItem(item))
            continue;
        const bool walkedIn = c->mWalk <= 0 || c->IsLeaving() || c->mAge >= 100;
        // Slots run left to right, so on equal ages the later slot wins.
        if (walkedIn && (!best || c->mAge >= best->mAge))
            best = c;
    }
    return best;
}

bool Board::AutoServeItem(Item* item, bool testOnly)
{
    RefHandle<Item> subject(item ? item : mHeld.Get());
    if (!subject)
        return false;
    if (IsTutorialActive() && !mTutorial->AllowsRightClick())
        return false;
    if (subject->mType == kRobotItem)
        return GiveItemToTipMeter(subject.Get(), testOnly);
    RefHandle<Customer> customer(FindCustomerToServe(subject.Get()));
    if (!customer || !customer->ServeAnimated(subject.Get(), testOnly))
        return AutoPlaceItem(subject.Get(), testOnly);
    if (!testOnly && subject.Get() == mHeld.Get()) {
        if (!IsTutorialActive())
            ++mRightClickServes;
        SetHeldItem(nullptr);
        OnHandChanged();
    }
    return true;
}

bool Board::GiveItemToTipMeter(Item* item, bool testOnly)
{
    if (!mTipMeter || !mTipMeter->LaunchRobot(item, testOnly))
        return false;
    if (!testOnly && item == mHeld.Get()) {
        SetHeldItem(nullptr);
        OnHandChanged();
    }
    return true;
}

// The accepting automatic-placement targets must all be of one machine kind;
// of those the highest drop priority wins, the first on equal priorities.
Station* Board::FindAutoPlaceTarget(Item* item)
{
    Station* candidate = nullptr;
    gAutoPlacing = true;
    for (size_t i = 0; i < mTargets.size(); ++i) {
        Station* station = mTargets[i].Get();
        if (!station->mAutoPlaceTarget || !station->DropItem(item, true, nullptr))
            continue;
        if (candidate && station->mMachineType != candidate->mMachineType) {
            candidate = nullptr;
            break;
        }
        if (!candidate || station->mDropPriority > candidate->mDropPriority)
            candidate = station;
    }
    gAutoPlacing = false;
    return candidate;
}

bool Board::AutoPlaceItem(Item* item, bool testOnly)
{
    if (mAutoMoveTicks > 0 || !item || !GetItemCoords(item->mType).mAllowRightClick)
        return false;
    Station* candidate = FindAutoPlaceTarget(item);
    if (!candidate)
        return false;
    if (!testOnly) {
        PlayGameSound(SOUND_RIGHTCLICK_COMPLETE);
        mAutoMoveTicks = kAutoMoveTicks;
        mAutoMoveFromX = item->mX;
        mAutoMoveFromY = item->mY;
        mAutoMoveTarget = candidate;
    }
    return true;
}

void Board::UpdateAutoMove()
{
    if (!mHeld || !mAutoMoveTarget) {
        mAutoMoveTicks = 0;
        mAutoMoveTarget.Reset();
        return;
    }
    --mAutoMoveTicks;
    const FPoint p = mAutoMoveTarget->GetDropPoint();
    if (mAutoMoveTicks > 0) {
        const float e = static_cast<float>(mAutoMoveTicks) / kAutoMoveTicks;
        mHeld->SetXY(p.mX * (1.0f - e) + mAutoMoveFromX * e, p.mY * (1.0f - e) + mAutoMoveFromY * e);
        return;
    }
    mHeld->SetXY(p.mX, p.mY);
    RefHandle<Station> target = std::move(mAutoMoveTarget);
    RefHandle<Item> held = mHeld;
    gAutoPlacing = true;
    const bool placed = target->DropItem(held.Get(), false, nullptr);
    gAutoPlacing = false;
    if (placed) {
        SetHeldItem(nullptr);
        OnHandChanged();
    } else if (mManager) {
        MoveHeldItem(mMouseX, mMouseY);
    }
}

void Board::UseSamplePlate()
{
    if (!mHeld || mHeld->mType != kSamplePlate)
        return;
    if (IsTutorialActive() && !mTutorial->AllowsRightClick()) {
        RefuseClick(nullptr, RefusedClick::RightButton);
        return;
    }
    if (!mTreatTray || !mTreatTray->ReturnTray(mHeld.Get()))
        return;
    SetHeldItem(nullptr);
    OnHandChanged();
    PlayGameSound(SOUND_RIGHTCLICK_COMPLETE);
}

} // namespace Kova
