/*
 * Supplies the default behaviour that station kinds override: most operations do nothing or answer
 * false or null, so a kind only replaces what it supports. The shared logic covers placement,
 * highlighting and hit tests. SetPosition stores the new place through SetBasePosition, then
 * ApplyPositionChange works out the movement and passes it to ApplyMoveDelta. Highlight state
 * combines a hover flag with two timers that Update counts down.
 */
#include "game/board/Station.h"

#include "game/app/DrawUtils.h"
#include "game/items/Item.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "OruLib/Tween.h"

namespace Kova {

// Constructor and destructor are defined here because destroying mHighlightImage needs the full
// Image type, which the header only forward-declares.
Station::Station() = default;
Station::~Station() = default;

FPoint Station::GetPosition() const { return FPoint(static_cast<float>(mX), static_cast<float>(mY)); }

bool Station::AcceptWithin(const Item& item, float radiusSquared, float* outDistanceSquared) const
{
    const float d = item.DistanceSquaredTo(GetPosition());
    // The limit itself is refused: with a squared radius of 2500, a distance of exactly 50 fails.
    // The output is written only on success.
    if (d >= radiusSquared)
        return false;
    if (outDistanceSquared)
        *outDistanceSquared = d;
    return true;
}

Rect Station::GetRect() { return Rect(mX - 30, mY - 30, 60, 60); }

void Station::ResetPosition()
{
    if (mHomeX == kNoPosition)
        return;
    // mLastX and mLastY stay as they are, so the next ApplyPositionChange still measures from
    // where the parts were last moved.
    mX = mHomeX;
    mY = mHomeY;
}

void Station::SetPosition(float x, float y)
{
    // Must come first, as ApplyPositionChange reads the stored mX and mY.
    SetBasePosition(static_cast<int>(x), static_cast<int>(y));
    ApplyPositionChange();
}

void Station::Update()
{
    if (mFlashTicks > 0)
        --mFlashTicks;
    if (mHighlightFadeTicks > 0)
        --mHighlightFadeTicks;
}

bool Station::CreateHighlightImage() { return false; }
void Station::ApplyMoveDelta() {}
bool Station::HandleClick(int, int) { return false; }
bool Station::CanAcceptItem(Item*, float*) { return false; }
bool Station::HandleHover(int, int) { return false; }
void Station::Clear() {}
void Station::RefreshLayout() {}
void Station::StartDeliveryFlight() {}
void Station::SetBoostFadeTicks(int) {}
bool Station::GetBoostTarget(FPoint*, int) { return false; }

void Station::DrawDebugBounds(Graphics& g)
{
    g.SetColor(Color(255, 0, 0, 96));
    g.FillRect(mClickRect);
}

void Station::DrawFlyingItems(Graphics&) {}
void Station::DrawBackLayer(Graphics&) {}
bool Station::DropItem(Item*, bool, RefHandle<Item>*) { return false; }
void Station::ReportItems(AvailableItems*) {}
void Station::GetItems(std::vector<Item*>&) {}
FPoint Station::GetDropPoint() { return GetPosition(); }
RefHandle<Item> Station::TakeItemAt(int, int, bool) { return {}; }
RefHandle<Item> Station::TakeItem(Item*) { return {}; }
void Station::OnLevelStart(Board*) {}
bool Station::HasFlyingItems() { return false; }
bool Station::ReleaseItem(Item*, bool) { return false; }
void Station::SetMachineType(int type) { mMachineType = type; }

void Station::SetBasePosition(int x, int y)
{
    mX = x;
    mY = y;
}

void Station::SetSpeedBoost(bool) {}
void Station::PauseSound() {}

int Station::GetAppearAlpha(int alpha) const
{
    // Full alpha is also the answer when no fade runs, so alpha alone does not tell whether to
    // draw; IsHighlightShown decides that.
    if (mHighlightFadeTicks <= 0 || mHighlighted)
        return alpha;
    return TweenInt(mHighlightFadeTicks, 0, alpha, 20);
}

bool Station::IsHighlightShown() const
{
    if (mHighlighted || mHighlightFadeTicks > 0)
        return true;
    // Each blink starts with its off phase. Flash(2) sets 79: 79 to 60 is off, 59 to 40 on, 39 to
    // 20 off, 19 to 1 on, and 0 ends it.
    return mFlashTicks > 0 && (mFlashTicks / 20) % 2 == 0;
}

void Station::DrawHighlight(Graphics& g, Image* image, int x, int y)
{
    DrawImageHighlight(g, image, x, y, GetHighlightWidth(), false, GetHighlightAlpha());
}

bool Station::HitTestItem(Item* item, int x, int y)
{
    if (item == nullptr)
        return false;
    // A positive width marks a click rectangle as present, and it then replaces the item's picture
    // entirely. Right and bottom edges are outside: x 100 with width 60 accepts 159 but not 160.
    if (mClickRect.mWidth > 0) {
        return x >= mClickRect.mX && x < mClickRect.mX + mClickRect.mWidth && y >= mClickRect.mY &&
               y < mClickRect.mY + mClickRect.mHeight;
    }
    return item->HitTestPixel(x, y);
}

int Station::DistanceSquaredToClick(Item* item, int x, int y)
{
    // The item is used only without a click rectangle, and must not be null then.
    if (mClickRect.mWidth <= 0)
        return item->DistanceSquaredFromCenter(x, y);
    const float dx = static_cast<float>(mClickRect.mX + mClickRect.mWidth / 2 - x);
    const float dy = static_cast<float>(mClickRect.mY + mClickRect.mHeight / 2 - y);
    return static_cast<int>(dx * dx + dy * dy);
}

void Station::ApplyPositionChange()
{
    if (mHomeX == kNoPosition)
        return;
    // The home offset is the total displacement from the artwork's place, the move only the latest
    // step. With home 100, last 120 and new 150 they are 50 and 30.
    mHomeOffsetX = mX - mHomeX;
    mHomeOffsetY = mY - mHomeY;
    mMoveDX = mX - mLastX;
    mMoveDY = mY - mLastY;
    ApplyMoveDelta();
    // Updated after the parts have moved, so the next change yields only its own difference;
    // otherwise this step would be applied again.
    mLastX = mX;
    mLastY = mY;
}

void Station::ReleaseHighlightImage() { mHighlightImage.reset(); }

} // namespace Kova
