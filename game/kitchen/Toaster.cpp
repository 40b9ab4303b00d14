/*
 * Runs a two-slot toaster: raw items go in, toast for a number of ticks and can then be taken,
 * swapped or combined. DropItem passes a load to DropInSlots, where CanLoad decides, MakeRoom
 * frees slots, and LoadSingle or LoadDish fills them; a load that CanLoad refuses is tried as a
 * combination with a finished item. Update advances the occupied slots through TickSlot, which
 * changes raw items to their toasted type. Parallel arrays hold each slot's item, progress,
 * duration and flight ticks, and CountSlots derives the shared empty and finished counts.
 * DrawBackLayer comes before Draw, which puts items and slot lips over the body.
 */
#include "game/kitchen/Toaster.h"

#include "game/app/DerivedImages.h"
#include "game/app/DrawUtils.h"
#include "game/app/GameQueries.h"
#include "game/board/AvailableItems.h"
#include "game/board/Board.h"
#include "game/board/SoundMgr.h"
#include "game/board/TutorialMgr2.h"
#include "game/items/ComplexItem.h"
#include "game/items/DishHelpers.h"
#include "game/items/Item.h"
#include "game/items/ItemTypeUtils.h"
#include "game/kitchen/FillingStation.h"
#include "game/kitchen/ImageStation.h"
#include "game/kitchen/StationOutline.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/audio/SoundManager.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "OruLib/Tween.h"

#include <algorithm>

namespace Kova {

namespace {

// Each slot's offset from the base point (mX - 60, mY - 13).
constexpr Point kSlotOffsets[Toaster::kSlots] = {{44, 7}, {86, 16}};
// Each knob's offset from the base point.
constexpr Point kKnobOffsets[Toaster::kSlots] = {{2, 33}, {44, 43}};
// Raw items rest this far below their top in the slot.
constexpr int kRestDepth = 18;
// The speed bolt's corner from the toaster's point: on its body below the
// slots' bar, between the two levers (lower, it hung off the body's edge).
constexpr Point kBoltOffset = {-34, 41};

// These four types are also listed in GetToastedType and summed in ToastableDishParts. A type
// added here alone would load, but would turn into ITEM_TYPE_NONE when its time is up.
bool IsRawToastable(ItemType type)
{
    return type == ITEM_Bread || type == ITEM_HashbrownRaw || type == ITEM_WaffleRaw || type == ITEM_EnglishMuffinRaw;
}

// A dish made only of raw toastable items; its part count, else -1.
int ToastableDishParts(Item* item)
{
    if (!item->IsComplex())
        return -1;
    auto* dish = static_cast<ComplexItem*>(item);
    const int parts = dish->GetPartCount();
    // The toastable parts are counted by type and compared with the total, so one foreign part
    // spoils the match. Two raw breads give 2 of 2 and the result 2; a raw bread with some other
    // part gives 1 of 2 and the result -1.
    const int toastable = dish->GetCount(ITEM_WaffleRaw) + dish->GetCount(ITEM_Bread) +
                          dish->GetCount(ITEM_HashbrownRaw) + dish->GetCount(ITEM_EnglishMuffinRaw);
    return parts == toastable ? parts : -1;
}

float DistanceSquared(const Item& a, const Item& b)
{
    const float dx = a.mX - b.mX, dy = a.mY - b.mY;
    return dx * dx + dy * dy;
}

} // namespace

Toaster::Toaster()
{
    mMachineType = 4;
    mAutoPlaceTarget = true;
}

Toaster::~Toaster()
{
    ReleaseLoopSound();
}

ItemType Toaster::GetToastedType(ItemType type)
{
    switch (type) {
    case ITEM_Bread: return ITEM_Toast;
    case ITEM_HashbrownRaw: return ITEM_Hashbrown;
    case ITEM_WaffleRaw: return ITEM_Waffle;
    case ITEM_EnglishMuffinRaw: return ITEM_EnglishMuffin;
    default: return ITEM_TYPE_NONE;
    }
}

ItemType Toaster::GetToasterDisplayType(ItemType type)
{
    return FindItemDisplayType("toaster", type);
}

Rect Toaster::GetRect()
{
    // Without a loaded body picture the rectangle keeps its corner but has zero width and height.
    Image* body = IMAGE_TOASTER;
    return Rect(mX - 60, mY - 13, body ? body->GetWidth() : 0, body ? body->GetHeight() : 0);
}

bool Toaster::CreateHighlightImage() { return CreateOutlineOnce(mHighlightImage, IMAGE_TOASTER); }

bool Toaster::CanAcceptItem(Item* item, float* outDistanceSquared)
{
    return item && AcceptWithin(*item, 3600.0f, outDistanceSquared);
}

void Toaster::RefreshLayout()
{
    // TickSlot places an item only while it toasts, so a finished item follows a changed base
    // point only through this loop.
    for (int slot = 0; slot < kSlots; ++slot)
        if (mSlotItem[slot])
            LayoutSlotItem(slot);
}

void Toaster::StartDeliveryFlight()
{
    for (int slot = 0; slot < kSlots; ++slot) {
        // Only items that have not yet begun to toast fly in; one with progress already has its
        // place in the slot.
        if (!mSlotItem[slot] || mProgress[slot] != 0)
            continue;
        ItemFlight* flight = mFlyMgr.AddFlight(mSlotItem[slot].Get(), FPoint(0, 0), mSlotItem[slot]->GetPosition(), 10);
        // LayoutSlotItem takes these ticks off the progress, so the sinking starts when the flight
        // ends. Without a flight the value is 0 and the item sinks at once.
        mFlightTicks[slot] = flight ? flight->mDuration : 0;
    }
}

bool Toaster::GetBoostTarget(FPoint* out, int ticks)
{
    if (out)
        *out = FPoint(static_cast<float>(mX + kBoltOffset.mX), static_cast<float>(mY + kBoltOffset.mY));
    // DrawKnobs hides the bolt until this delay reaches 0. Update counts it down only while the
    // speed boost is on.
    mBoostDelayTicks = ticks;
    return true;
}

void Toaster::DrawBackLayer(Graphics& g)
{
    DrawShadowImage(g, IMAGE_TOASTER_SHADOW, mX - 52, mY + 45, 0);
    if (IMAGE_TOASTER)
        g.DrawImage(IMAGE_TOASTER, BasePoint().mX, BasePoint().mY);
}

void Toaster::DrawAll(Graphics& g)
{
    DrawBackLayer(g);
    Draw(g);
}

// ---------------------------------------------------------------- loading

bool Toaster::CanLoad(Item* item)
{
    // The flag is a second result of this method, read by MakeRoom right after. It is cleared
    // first so that an earlier answer cannot leak into this load.
    mCombineSlots = false;
    // A finished item counts as room because a drop by hand can push it out into handBack.
    // Automatic placing has to find a slot that is really empty.
    const int room = mEmptyCount + (gAutoPlacing ? 0 : mDoneCount);
    if (room == 0)
        return false;
    if (IsRawToastable(item->mType))
        return true;
    const int n = ToastableDishParts(item);
    if (n < 0)
        return false;
    if (n <= mEmptyCount)
        return true;
    if (gAutoPlacing)
        return false;
    // One finished item may give way to the load. With one empty and one finished slot, a dish of
    // two parts fits once the finished item is out.
    if (n == mEmptyCount + 1 && mDoneCount > 0)
        return true;
    // Both slots are finished and the load needs both, but handBack can carry only one item. The
    // load is therefore accepted only if the two finished items, being of the same type, can
    // combine into one; this call merely tests that.
    if (n == 2 && mDoneCount == 2 && mSlotItem[0]->mType == mSlotItem[1]->mType) {
        RefHandle<Item> unused;
        if (CombineItemsGlobal(*mSlotItem[0], *mSlotItem[1], true, unused)) {
            mCombineSlots = true;
            return true;
        }
    }
    return false;
}

bool Toaster::DropItem(Item* item, bool testOnly, RefHandle<Item>* handBack)
{
    if (!item || !DropInSlots(item, testOnly, handBack))
        return false;
    if (!testOnly) {
        if (TutorialMgr2* tutorial = GetTutorialMgr())
            tutorial->OnMachineLoaded(this);
        // Loading ends the attention flash that makes the body glow in Draw.
        mFlashTicks = 0;
    }
    return true;
}

bool Toaster::DropInSlots(Item* item, bool testOnly, RefHandle<Item>* handBack)
{
    // The half of the toaster under the item picks the slot: with mX at 300, an item at 310 asks
    // for slot 1 and one at 290 for slot 0. Automatic placing starts from slot 0.
    const int side = (!gAutoPlacing && item->mX >= static_cast<float>(mX)) ? 1 : 0;
    if (!CanLoad(item))
        return DropOnFinishedItem(item, testOnly, handBack, -1);
    // A dish needs one slot for each of its parts, a plain item just one.
    const int n = item->IsComplex() ? static_cast<ComplexItem*>(item)->GetPartCount() : 1;
    int slot = -1;
    bool done = false;
    if (!MakeRoom(item, testOnly, handBack, n, side, slot, done) || done)
        return done;
    if (item->IsComplex())
        return LoadDish(item);
    return LoadSingle(item, slot, side);
}

// Frees the slots the load needs. `done` is set when the answer is final
// (a test, or a refusal); the result is false only for a refusal.
bool Toaster::MakeRoom(Item* item, bool testOnly, RefHandle<Item>* handBack, int n, int side, int& slot, bool& done)
{
    done = true;
    // CanLoad found that the two finished items can leave as one. A test leaves the slots as they
    // are and only turns on the combined highlight.
    if (mCombineSlots) {
        if (testOnly) {
            mShowCombine = true;
            if (handBack)
                *handBack = mSlotItem[0];
            return true;
        }
        RefHandle<Item> combined;
        if (!handBack || !CombineItemsGlobal(*mSlotItem[0], *mSlotItem[1], false, combined))
            return false;
        mShowCombine = false;
        // The slots are emptied only after the combination has gone through, so both items are
        // still in place if it fails.
        ReleaseSlot(0);
        ReleaseSlot(1);
        *handBack = combined;
    } else if (n > mEmptyCount) {
        // Too few slots are empty, so the finished item closest to the load makes way. With both
        // slots finished and a single raw item, that is the one it was dropped nearest to.
        slot = FindNearestFinishedSlot(item);
        if (slot < 0)
            return false;
        // The reference is copied out before ReleaseSlot, which drops the slot's own.
        if (handBack)
            *handBack = mSlotItem[slot];
        if (testOnly)
            return true;
        ReleaseSlot(slot);
    } else if (IsFinished(side) && !gAutoPlacing) {
        // There is an empty slot, but the player dropped the load on the side of a finished item.
        // That item is swapped out and the load takes its place, rather than going to the other
        // side.
        if (handBack)
            *handBack = mSlotItem[side];
        if (testOnly)
            return true;
        ReleaseSlot(side);
        slot = side;
    } else if (testOnly) {
        return true;
    }
    done = false;
    return true;
}

// Each part of a load takes the load's power-ups and goes into a slot of its own.
bool Toaster::LoadDish(Item* item)
{
    auto* dish = static_cast<ComplexItem*>(item);
    dish->SetDisplayName("toaster", "");
    // The list is copied so that the loop holds its own references to the parts and does not
    // depend on the dish while they are loaded one after another.
    const std::vector<RefHandle<Item>> parts = dish->mParts;
    for (const RefHandle<Item>& part : parts) {
        part->CopyPowerupTimers(*dish);
        // From here on the part is an item in its own right, no longer a piece of the dish.
        part->mIsPart = false;
        part->mBeingPoured = false;
        (void)DropItem(part.Get(), false, nullptr);
    }
    return true;
}

bool Toaster::LoadSingle(Item* item, int slot, int side)
{
    // A slot of -1 means that MakeRoom did not pick one. The side under the item is tried first,
    // then slot 0, then slot 1, so the second part of a dish lands beside the first.
    if (slot < 0) {
        if (!mSlotItem[side])
            slot = side;
        else if (!mSlotItem[0])
            slot = 0;
        else if (!mSlotItem[1])
            slot = 1;
        else
            return false;
    }
    // A lesson's time outranks the speed boost, which outranks the normal time. The result is
    // stored for the slot, so a later change of mToastTime does not touch a toast under way.
    const int duration = IsTutorialActive() ? kLessonTicks : (mSpeedBoost ? kBoostTicks : mToastTime);
    item->SetDisplayName("toaster", "");
    mProgress[slot] = 0;
    mSlotItem[slot] = RefHandle<Item>(item);
    mDuration[slot] = duration;
    // Flight ticks left by an earlier item would delay this one's sinking. StartDeliveryFlight
    // sets them anew when the item flies in.
    mFlightTicks[slot] = 0;
    item->SetDisplayType(GetToasterDisplayType(item->mType));
    // DrawSlot draws the power-up icons itself, above the item, while it sits in the slot.
    // ReleaseSlot turns the item's own icons on again.
    item->mIconsOn = false;
    CountSlots();
    LayoutSlotItem(slot);
    // A boosted toast sounds done as soon as it is loaded and does not start the ticking loop.
    if (mSpeedBoost) {
        PlayBoardSound(SOUND_TOASTER_DONE);
    } else {
        PlayBoardSound(SOUND_TOASTER_DROP);
        StartLoopSound();
    }
    return true;
}

bool Toaster::DropOnFinishedItem(Item* item, bool testOnly, RefHandle<Item>* handBack, int onlySlot)
{
    if (gAutoPlacing)
        return false;
    int best = -1;
    float bestDistance = 1.0e9f;
    for (int slot = 0; slot < kSlots; ++slot) {
        // A negative onlySlot means that both slots may be used. Only finished items can take the
        // dropped one.
        if ((onlySlot >= 0 && slot != onlySlot) || !IsFinished(slot))
            continue;
        const float d = DistanceSquared(*mSlotItem[slot], *item);
        RefHandle<Item> unused;
        // The trial combination keeps a close but unsuitable item from winning over a farther one
        // that does combine.
        if (d < bestDistance && CombineItemsGlobal(*mSlotItem[slot], *item, true, unused)) {
            best = slot;
            bestDistance = d;
        }
    }
    if (best < 0)
        return false;
    // A test reports the item that would be combined and changes nothing.
    if (testOnly) {
        if (handBack)
            *handBack = mSlotItem[best];
        return true;
    }
    RefHandle<Item> result;
    // The slot is emptied only when the combination went through, so a
    // failed combination never loses the toast.
    if (!CombineItemsGlobal(*mSlotItem[best], *item, false, result))
        return false;
    if (handBack)
        *handBack = result;
    ReleaseSlot(best);
    return true;
}

int Toaster::FindNearestFinishedSlot(Item* item)
{
    int best = -1;
    float bestDistance = 1.0e9f;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!IsFinished(slot))
            continue;
        const float d = DistanceSquared(*mSlotItem[slot], *item);
        if (d < bestDistance) {
            best = slot;
            bestDistance = d;
        }
    }
    return best;
}

void Toaster::ReleaseSlot(int slot)
{
    if (!mSlotItem[slot])
        return;
    // The item leaves with its type set anew, after the slot had given it a toaster look through
    // SetDisplayType.
    mSlotItem[slot]->SetType(mSlotItem[slot]->mType);
    mSlotItem[slot]->mIconsOn = true;
    mSlotItem[slot].Reset();
    // The counts are refreshed here, so callers need not do it after emptying a slot.
    CountSlots();
}

// This has to run after each change of a slot's item or type, since CanLoad, Draw and the sound
// check in Update trust the counts. A toasting item is in neither count: one toasting beside one
// finished gives 0 empty and 1 done.
void Toaster::CountSlots()
{
    mEmptyCount = mDoneCount = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!mSlotItem[slot])
            ++mEmptyCount;
        else if (IsFinished(slot))
            ++mDoneCount;
    }
}

// ---------------------------------------------------------------- stock

void Toaster::ReportItems(AvailableItems* available)
{
    // A toasting item is reported together with the type it will become, so raw bread in a slot
    // also announces ITEM_Toast. A finished item passes ITEM_TYPE_NONE instead.
    for (int slot = 0; slot < kSlots; ++slot)
        if (mSlotItem[slot])
            available->AddItem(mSlotItem[slot].Get(),
                               IsToasting(slot) ? GetToastedType(mSlotItem[slot]->mType) : ITEM_TYPE_NONE, nullptr);
}

void Toaster::GetItems(std::vector<Item*>& items)
{
    for (int slot = 0; slot < kSlots; ++slot)
        if (IsFinished(slot))
            items.push_back(mSlotItem[slot].Get());
}

RefHandle<Item> Toaster::TakeItemAt(int x, int y, bool peekOnly)
{
    int candidate = -1;
    // The right slot is tested first because it is drawn last and lies on top where the two
    // pictures overlap.
    for (int slot = kSlots - 1; slot >= 0 && candidate < 0; --slot)
        if (mSlotItem[slot] && mSlotItem[slot]->ContainsPoint(x, y) && mSlotItem[slot]->HitTestPixel(x, y))
            candidate = slot;
    if (candidate < 0) {
        // No picture was hit exactly, so the item nearest to the point is tried. The check below
        // still requires the point to be inside that item's bounds.
        float best = 1.0e7f;
        for (int slot = kSlots - 1; slot >= 0; --slot) {
            if (!mSlotItem[slot])
                continue;
            const float dx = mSlotItem[slot]->mX - static_cast<float>(x);
            const float dy = mSlotItem[slot]->mY - static_cast<float>(y);
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                candidate = slot;
            }
        }
    }
    // The candidate is chosen before its state is checked, so a click on a toasting item takes
    // nothing, even with a finished one next to it.
    if (candidate < 0 || !IsFinished(candidate) || !mSlotItem[candidate]->ContainsPoint(x, y))
        return {};
    RefHandle<Item> item = mSlotItem[candidate];
    if (!peekOnly)
        ReleaseSlot(candidate);
    return item;
}

RefHandle<Item> Toaster::TakeItem(Item* item)
{
    for (int slot = 0; slot < kSlots; ++slot) {
        if (item && mSlotItem[slot].Get() == item && IsFinished(slot)) {
            RefHandle<Item> taken = mSlotItem[slot];
            ReleaseSlot(slot);
            return taken;
        }
    }
    return {};
}

void Toaster::Clear()
{
    // Toasting items are let go as well, unlike in TakeItem, which gives out only finished ones.
    for (int slot = 0; slot < kSlots; ++slot)
        ReleaseSlot(slot);
    mFlyMgr.Clear();
}

bool Toaster::ReleaseItem(Item* item, bool force)
{
    for (int slot = 0; slot < kSlots; ++slot) {
        // With force set, an item can be pulled out in the middle of toasting; otherwise it must
        // be finished.
        if (item && mSlotItem[slot].Get() == item && (force || IsFinished(slot))) {
            ReleaseSlot(slot);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- ticks and sound

void Toaster::PlayBoardSound(int soundId)
{
    if (mBoard)
        mBoard->GetSounds().PlaySound(soundId, 5);
}

void Toaster::ReleaseLoopSound()
{
    // Called from the destructor too, because a toaster destroyed while toasting gets no further
    // Update that could end the loop.
    if (mLoopSound)
        mLoopSound->Release();
    mLoopSound = nullptr;
}

void Toaster::StartLoopSound()
{
    // The request to resume is used up even when no sound can be had, so TickSlot does not repeat
    // it on each tick.
    mLoopSoundResume = false;
    if (!mLoopSound) {
        if (!gKovaApp || !gKovaApp->mSoundManager)
            return;
        mLoopSound = gKovaApp->mSoundManager->GetSoundInstance(SOUND_TOASTER_TICK);
        if (!mLoopSound)
            return;
    } else if (mLoopSound->IsPlaying()) {
        return;
    }
    mLoopSound->Play(true, false);
}

void Toaster::PauseSound()
{
    if (!mLoopSound)
        return;
    // The instance is kept and the flag set, so the next tick of a toasting item starts the loop
    // again through StartLoopSound. No separate resume call is needed.
    mLoopSoundResume = true;
    mLoopSound->Stop(false);
}

void Toaster::SetSpeedBoost(bool on)
{
    mSpeedBoost = on;
    mBoostFadeTicks = 0;
    if (!on)
        return;
    for (int slot = 0; slot < kSlots; ++slot) {
        // Items with more than 10 ticks left start over with the short boost time. At 50 of 100
        // ticks a toast restarts; at 90 it has already popped up and ends normally. Finished items
        // fail the test as well.
        if (mSlotItem[slot] && mProgress[slot] < mDuration[slot] - 10) {
            mProgress[slot] = 0;
            mDuration[slot] = kBoostTicks;
            PlayBoardSound(SOUND_TOASTER_DONE);
        }
    }
}

void Toaster::UpdateHeldMuffinLook()
{
    if (!mBoard || !mBoard->mHeld || mBoard->mHeld->mType != ITEM_EnglishMuffinRaw)
        return;
    Item& held = *mBoard->mHeld;
    // The compared value is squared, so the raw muffin shows its side view within 100 units of the
    // toaster. Only its look changes; mType stays raw, so it can still be loaded.
    const bool near = held.DistanceSquaredTo(GetPosition()) < 10000.0f;
    held.SetDisplayType(near ? ITEM_EnglishMuffinRawSide : ITEM_EnglishMuffinRaw);
}

void Toaster::Update()
{
    Station::Update();
    UpdateHeldMuffinLook();
    if (!mHighlighted)
        mShowCombine = false;
    // Empty and finished slots together make up all slots, so nothing is toasting and the ticking
    // can end.
    if (mDoneCount + mEmptyCount == kSlots && mLoopSound)
        ReleaseLoopSound();
    if (mSpeedBoost) {
        if (mBoostFadeTicks > 0)
            --mBoostFadeTicks;
        if (mBoostDelayTicks > 0)
            --mBoostDelayTicks;
    }
    mFlyMgr.Update();
    for (int slot = 0; slot < kSlots; ++slot)
        if (mSlotItem[slot])
            TickSlot(slot);
}

void Toaster::TickSlot(int slot)
{
    Item& item = *mSlotItem[slot];
    item.Update();
    if (!IsToasting(slot))
        return;
    if (mLoopSoundResume)
        StartLoopSound();
    ++mProgress[slot];
    // The sound falls on the tick at which LayoutSlotItem starts the pop. A duration of 20 or less
    // never matches, since progress is at least 1 here; boosted toasts play the sound when they
    // start instead.
    if (mProgress[slot] == mDuration[slot] - 20)
        PlayBoardSound(SOUND_TOASTER_DONE);
    if (mProgress[slot] >= mDuration[slot]) {
        // The type changes first because the look on the next line is found from the new mType.
        // The recount follows, so that the tutorial is told when the counts are already right.
        item.SetType(GetToastedType(item.mType));
        item.SetDisplayType(GetToasterDisplayType(item.mType));
        CountSlots();
        if (TutorialMgr2* tutorial = GetTutorialMgr())
            tutorial->OnMachineDone(this);
    }
    LayoutSlotItem(slot);
}

// The item sinks in, sinks slowly deeper while it toasts, pops up 20 ticks
// before the end and falls back to rest; under the power-up it only dips.
void Toaster::LayoutSlotItem(int slot)
{
    Item* item = mSlotItem[slot].Get();
    if (!item)
        return;
    const int top = item->GetTopOffset();
    const int rest = top - kRestDepth;
    int p = mProgress[slot], d = mDuration[slot];
    const int f = mFlightTicks[slot];
    // The flight is taken off both values, which leaves the end unchanged: with 10 flight ticks,
    // 30 of 100 becomes 20 of 90. A flight as long as the whole toasting is ignored, as it would
    // leave no ticks for the movement.
    if (f < d) {
        p -= f;
        d -= f;
    }
    int h = rest;
    if (p < d) {
        // A larger h is lower on the screen. With d = 100 the item sinks to rest in ticks 0 to 9,
        // creeps down to top - 5 until 79, rises to -20 from 80 to 89 and drops back to rest from
        // 90 to 99.
        if (d > 10) {
            if (p <= 9)
                h = TweenInt(p, 0, rest, 10);
            else if (p < d - 20)
                h = TweenInt(p - 10, rest, top - 5, d - 30);
            else if (p < d - 10)
                h = TweenInt(p - (d - 20), top - 5, -20, 10);
            else
                h = TweenInt(p - (d - 10), -20, rest, 10);
        } else {
            // A short toast only goes down and up: with d = 10, ticks 0 to 4 lead down to top - 13
            // and ticks 5 to 9 back to rest.
            const int half = d / 2;
            h = p < half ? TweenInt(p, 0, top - 13, half) : TweenInt(p - half, top - 13, rest, d - half);
        }
    }
    const Point base = BasePoint();
    item->SetXY(static_cast<float>(base.mX + kSlotOffsets[slot].mX),
                static_cast<float>(base.mY + kSlotOffsets[slot].mY + h));
}

// ---------------------------------------------------------------- drawing

void Toaster::Draw(Graphics& g)
{
    if (mBlinkAtLevelStart && IsLevelStartBlinkOn())
        return;
    // The flash switches every 20 ticks as the counter runs: 50 / 20 is 2, even, and glows; 30 /
    // 20 is 1 and stays dark.
    const bool glow = mHighlighted || mHighlightFadeTicks > 0 || (mFlashTicks > 0 && (mFlashTicks / 20) % 2 == 0);
    const int level = GetAppearAlpha(64);
    const Point base = BasePoint();
    if (glow) {
        DrawLitBody(*this, g, IMAGE_TOASTER, base.mX, base.mY, true);
        MarkPictureForRedraw(mDirtyPicture);
    }
    // The lips are needed only to cover items, so an empty toaster skips them. With one item in,
    // both slots are drawn.
    if (mEmptyCount < kSlots) {
        MarkPictureForRedraw(mDirtyPicture);
        for (int slot = 0; slot < kSlots; ++slot)
            DrawSlot(g, slot, glow, level);
    }
    DrawKnobs(g);
}

// The slot's item (its toasted look fading in over the raw one), its
// power-up icons, then the slot's front lip over it.
void Toaster::DrawSlot(Graphics& g, int slot, bool glow, int level)
{
    Item* item = mSlotItem[slot].Get();
    if (item && !mFlyMgr.IsFlying(item)) {
        const bool savedHighlight = item->mHighlighted;
        // Both finished items light up while a drop would hand them back as one. The old state is
        // restored after drawing.
        if (mShowCombine)
            item->mHighlighted = true;
        item->Draw(g);
        if (IsToasting(slot)) {
            // The toasted look gets stronger with progress: 30 of 120 ticks gives 255 * 30 / 120 =
            // 63. The lower bound of 1 prevents a division by zero. Under the boost the toasted
            // look shows fully at once.
            int alpha = mSpeedBoost ? 255 : std::clamp(255 * mProgress[slot] / std::max(1, mDuration[slot]), 0, 255);
            if (alpha > 0) {
                // The same item is drawn a second time in its future look, so its display type and
                // the colour and tint of g must be put back for later drawing.
                const ItemType savedDisplay = item->mDisplayType;
                const Color savedColor = g.GetColor();
                item->SetDisplayType(GetToasterDisplayType(GetToastedType(item->mType)));
                g.SetTintImages(true);
                g.SetColor(Color(0xFFFFFFu, alpha));
                item->Draw(g);
                g.SetTintImages(false);
                g.SetColor(savedColor);
                item->SetDisplayType(savedDisplay);
            }
        }
        if (mShowCombine)
            item->mHighlighted = savedHighlight;
        if (item->mPowerupCount > 0)
            item->DrawPowerupIcons(g, static_cast<int>(item->mX),
                                   static_cast<int>(item->mY) - item->GetTopOffset() - 10);
    }
    if (slot == 0)
        DrawImageWithGlow(g, IMAGE_TOASTER_MASK_LEFT, mX - 53, mY - 10, level, glow);
    else
        DrawImageWithGlow(g, IMAGE_TOASTER_MASK_RIGHT, mX - 9, mY, level, glow);
}

// The bolt of the speed power-up, and one knob per slot that goes down over
// the toasting time and back up in the 5 ticks before the pop.
void Toaster::DrawKnobs(Graphics& g)
{
    if (mSpeedBoost && mBoostDelayTicks == 0 && IMAGE_TOASTER_BOLT) {
        // The bolt switches between its two cells every 20 ticks while the fade counter runs, and
        // stays on cell 1 once it is 0.
        const int cel = (mBoostFadeTicks == 0 || (mBoostFadeTicks / 20) % 2 == 1) ? 1 : 0;
        g.DrawImageCell(IMAGE_TOASTER_BOLT, mX + kBoltOffset.mX, mY + kBoltOffset.mY, cel);
    }
    if (!IMAGE_TOASTER_KNOB)
        return;
    const Point base = BasePoint();
    for (int slot = 0; slot < kSlots; ++slot) {
        const int p = mProgress[slot], d = mDuration[slot];
        float f = 0.0f;
        // A short toast moves the knob down and up in 10 ticks: f is 0.8 at tick 4, 1 at tick 5
        // and 0.2 at tick 9.
        if (d <= 10)
            f = p <= 4 ? static_cast<float>(p) / 5.0f : static_cast<float>(10 - p) / 5.0f;
        else if (p < d - 25)
            f = static_cast<float>(p) / static_cast<float>(d - 25);
        else if (p < d - 20)
            f = static_cast<float>(d - 20 - p) / 5.0f;
        int y = kKnobOffsets[slot].mY;
        // The full travel is 27 pixels, so f = 0.5 lowers the knob by about 13.
        if (f != 0.0f)
            y = static_cast<int>(f * 27.0f + static_cast<float>(y));
        g.DrawImage(IMAGE_TOASTER_KNOB, base.mX + kKnobOffsets[slot].mX, base.mY + y);
    }
}

} // namespace Kova
