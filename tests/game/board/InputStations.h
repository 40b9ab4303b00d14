#pragma once
// Stations and items for tests of the board's input: a station whose offer,
// acceptance radius, machine kind, drop priority and click and hover answers
// are chosen by the test, and an item whose pixel hit test is chosen too.

#include "game/board/Station.h"
#include "game/items/Item.h"

#include <set>
#include <string>
#include <vector>

namespace KovaTest {

/// (x, y) lies in the rectangle.
inline bool Inside(const Kova::Rect& r, int x, int y)
{
    return x >= r.mX && y >= r.mY && x < r.mX + r.mWidth && y < r.mY + r.mHeight;
}

/// An item whose pixel hit test answers by a fixed rectangle (items in tests have no pictures).
class PixelItem : public Kova::Item
{
public:
    explicit PixelItem(Kova::ItemType type, Kova::Rect pixels = Kova::Rect()) : Item(type), mPixels(pixels) {}
    bool HitTestPixel(int x, int y) override { return Inside(mPixels, x, y); }
    Kova::Rect mPixels;
};

class InputStation : public Kova::Station
{
public:
    InputStation(int x, int y, std::string name = "station")
    {
        mName = std::move(name);
        SetBasePosition(x, y);
    }

    // --- Offering ---
    Kova::RefHandle<Kova::Item> TakeItemAt(int x, int y, bool peekOnly) override
    {
        if (!mOffer || !Inside(mOfferRect, x, y))
            return Kova::RefHandle<Kova::Item>();
        Kova::RefHandle<Kova::Item> item = mOffer;
        if (!peekOnly)
            mOffer.Reset();
        return item;
    }
    Kova::RefHandle<Kova::Item> TakeItem(Kova::Item* item) override
    {
        if (!mOffer || mOffer.Get() != item)
            return Kova::RefHandle<Kova::Item>();
        Kova::RefHandle<Kova::Item> taken = mOffer;
        mOffer.Reset();
        if (mRefillType >= 0) {
            mOffer = new Kova::Item(Kova::ItemType(mRefillType));
            mOffer->SetXY(float(mX), float(mY));
        }
        return taken;
    }
    void GetItems(std::vector<Kova::Item*>& items) override
    {
        if (mOffer)
            items.push_back(mOffer.Get());
    }
    /// Offers the item at its position, within the rectangle.
    void Offer(Kova::Item* item, Kova::Rect rect)
    {
        mOffer = item;
        mOfferRect = rect;
    }

    // --- Dropping ---
    bool Accepts(const Kova::Item* item) const { return mAcceptTypes.empty() || mAcceptTypes.count(item->mType); }
    bool CanAcceptItem(Kova::Item* item, float* outDistanceSquared) override
    {
        if (!item || !Accepts(item) || mAcceptRadius <= 0)
            return false;
        const float dx = item->mX - float(mX), dy = item->mY - float(mY);
        const float d = dx * dx + dy * dy;
        if (d > float(mAcceptRadius) * float(mAcceptRadius))
            return false;
        if (outDistanceSquared)
            *outDistanceSquared = d;
        return true;
    }
    bool DropItem(Kova::Item* item, bool testOnly, Kova::RefHandle<Kova::Item>* handBack) override
    {
        if (!item || !Accepts(item) || (!testOnly && mRefuseRealDrops))
            return false;
        if (testOnly) {
            ++mTestDrops;
            return true;
        }
        mDropped.emplace_back(item);
        if (handBack && mHandBack)
            *handBack = mHandBack;
        return true;
    }
    Kova::FPoint GetDropPoint() override { return Kova::FPoint(float(mX), float(mY)); }

    // --- Clicks, hover and the speed boost ---
    bool HandleClick(int x, int y) override
    {
        ++mClicks;
        return Inside(mClickRect, x, y);
    }
    bool HandleHover(int x, int y) override { return Inside(mHoverRect, x, y); }
    void SetSpeedBoost(bool on) override { mBoosts.push_back(on); }
    bool GetBoostTarget(Kova::FPoint* out, int ticks) override
    {
        if (!mBoostTarget)
            return false;
        mBoostTicks = ticks;
        *out = Kova::FPoint(float(mX), float(mY - 30));
        return true;
    }

    Kova::RefHandle<Kova::Item> mOffer;
    Kova::Rect mOfferRect;
    int mRefillType = -1; ///< a taken item is replaced by a new one of this type
    int mAcceptRadius = 0;
    std::set<int> mAcceptTypes; ///< empty: every type
    bool mRefuseRealDrops = false;
    Kova::RefHandle<Kova::Item> mHandBack;
    std::vector<Kova::RefHandle<Kova::Item>> mDropped;
    int mTestDrops = 0;
    Kova::Rect mClickRect;
    Kova::Rect mHoverRect;
    int mClicks = 0;
    std::vector<bool> mBoosts;
    bool mBoostTarget = false;
    int mBoostTicks = 0;
};

} // namespace KovaTest
