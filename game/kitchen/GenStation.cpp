/*
 * Supplies items of a single type in slots placed around its position. A hover arms the button, a
 * click empties the slots and starts a tick counter, and Update fills the empty slots once the
 * counter reaches its length. Items of the same type can be dropped into free slots even during a
 * refill, and the refill keeps them. The slot handles are the shared state: an empty handle is a
 * free slot, and with no free slot both the button and drops are refused.
 */
#include "game/kitchen/GenStation.h"

#include "game/app/DrawUtils.h"
#include "game/app/GameQueries.h"
#include "game/board/AvailableItems.h"
#include "game/items/Item.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"

#include <algorithm>

namespace Kova {

GenStation::GenStation(ItemType type) : mItemType(type) {}

void GenStation::AddSlot(int dx, int dy) { mSlots.push_back(Slot{dx, dy, {}}); }

void GenStation::FillSlots()
{
    for (Slot& slot : mSlots)
        if (!slot.mItem)
            slot.mItem = new Item(mItemType);
    LayoutItems();
}

void GenStation::LayoutItems()
{
    for (Slot& slot : mSlots)
        if (slot.mItem)
            slot.mItem->SetXY(float(mX + slot.mDX), float(mY + slot.mDY));
}

bool GenStation::AllSlotsFull() const
{
    // With no slots at all this is true, so such a station neither arms its button nor takes
    // items.
    return std::all_of(mSlots.begin(), mSlots.end(), [](const Slot& s) { return bool(s.mItem); });
}

bool GenStation::CanTake(Item* item) const { return item && item->mType == mItemType && !AllSlotsFull(); }

bool GenStation::IsOverButton(int x, int y) const
{
    // The button is drawn with its bottom edge at mY, so its centre lies half a picture higher.
    // For a 40-pixel picture and position (100, 200) the centre is (100, 180), and (112, 196)
    // still counts: 144 + 256 = 400.
    const int half = IMAGE_MACHINE_BUTTON_UP ? IMAGE_MACHINE_BUTTON_UP->GetHeight() / 2 : 0;
    const int dx = x - mX, dy = y - (mY - half);
    return dx * dx + dy * dy <= 400;
}

GenStation::Slot* GenStation::FindSlot(Item* item)
{
    // Without the test for null, a null item would match the first empty slot.
    for (Slot& slot : mSlots)
        if (item && slot.mItem.Get() == item)
            return &slot;
    return nullptr;
}

void GenStation::OnLevelStart(Board*) { FillSlots(); }

bool GenStation::HandleHover(int x, int y)
{
    mButtonHovered = IsOverButton(x, y) && !AllSlotsFull();
    return mButtonHovered;
}

bool GenStation::HandleClick(int x, int y)
{
    if (!mButtonHovered || mRefillProgress != 0 || !IsOverButton(x, y) || AllSlotsFull())
        return false;
    for (Slot& slot : mSlots)
        slot.mItem.Reset();
    // Progress starts at 1 because 0 means no refill, so a length of 200 ends on the 199th update.
    mRefillProgress = 1;
    mRefillLength = mSpeedBoost ? 10 : mRefillTicks;
    PlayGameSound(SOUND_BUTTON_CLICK);
    return true;
}

bool GenStation::CanAcceptItem(Item* item, float* outDistanceSquared)
{
    // CanTake must come first: it turns away null before the item is dereferenced.
    return CanTake(item) && AcceptWithin(*item, 8100.0f, outDistanceSquared);
}

bool GenStation::DropItem(Item* item, bool testOnly, RefHandle<Item>*)
{
    if (!CanTake(item))
        return false;
    if (testOnly)
        return true;
    for (Slot& slot : mSlots) {
        if (!slot.mItem) {
            slot.mItem = item;
            break;
        }
    }
    LayoutItems();
    return true;
}

RefHandle<Item> GenStation::TakeItemAt(int x, int y, bool peekOnly)
{
    for (Slot& slot : mSlots) {
        if (slot.mItem && slot.mItem->ContainsPoint(x, y)) {
            RefHandle<Item> item = slot.mItem;
            if (!peekOnly)
                slot.mItem.Reset();
            return item;
        }
    }
    return {};
}

RefHandle<Item> GenStation::TakeItem(Item* item)
{
    Slot* slot = FindSlot(item);
    if (!slot)
        return {};
    // This handle holds on to the item while the slot lets go of it.
    RefHandle<Item> taken = slot->mItem;
    slot->mItem.Reset();
    return taken;
}

bool GenStation::ReleaseItem(Item* item, bool)
{
    Slot* slot = FindSlot(item);
    if (!slot)
        return false;
    slot->mItem.Reset();
    return true;
}

void GenStation::GetItems(std::vector<Item*>& items)
{
    for (Slot& slot : mSlots)
        if (slot.mItem)
            items.push_back(slot.mItem.Get());
}

void GenStation::ReportItems(AvailableItems* available)
{
    if (!available)
        return;
    for (Slot& slot : mSlots)
        if (slot.mItem)
            available->AddItem(slot.mItem.Get(), ITEM_TYPE_NONE, nullptr);
}

void GenStation::Update()
{
    Station::Update();
    if (!mHighlighted)
        mButtonHovered = false;
    if (mRefillProgress > 0 && ++mRefillProgress >= mRefillLength) {
        mRefillProgress = 0;
        FillSlots();
    }
}

void GenStation::SetSpeedBoost(bool on)
{
    mSpeedBoost = on;
    if (on && mRefillProgress > 0) {
        mRefillProgress = 0;
        FillSlots();
    }
}

void GenStation::SetBasePosition(int x, int y)
{
    // The layout reads mX and mY, so the position has to be stored first.
    Station::SetBasePosition(x, y);
    LayoutItems();
}

void GenStation::Draw(Graphics& g)
{
    for (Slot& slot : mSlots)
        if (slot.mItem)
            slot.mItem->Draw(g);
    const bool refilling = mRefillProgress > 0;
    Image* button = refilling ? IMAGE_MACHINE_BUTTON_DOWN : IMAGE_MACHINE_BUTTON_UP;
    if (button)
        DrawImageWithGlow(g, button, mX - button->GetWidth() / 2, mY - button->GetHeight(), 64,
                          !refilling && mButtonHovered);
    if (!refilling || mRefillLength <= 0)
        return;
    const Color saved = g.GetColor();
    g.SetColor(Color(0x00FF00));
    // The bar is 50 pixels at full length: 60 ticks of 200 give 60 * 50 / 200 = 15.
    g.FillRect(mX - 25, mY + 10, std::min(50, mRefillProgress * 50 / mRefillLength), 10);
    g.SetColor(Color(0, 0, 0));
    g.DrawRect(mX - 25, mY + 10, 50, 10);
    g.SetColor(saved);
}

} // namespace Kova
