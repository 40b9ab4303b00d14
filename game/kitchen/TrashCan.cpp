#include "game/kitchen/TrashCan.h"

#include "game/app/DerivedImages.h"
#include "game/app/DrawUtils.h"
#include "game/app/GameQueries.h"
#include "game/board/Board.h"
#include "game/board/TutorialMgr2.h"
#include "game/items/Item.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <cmath>

namespace Kova {

namespace {

// Where each cel of the pile animation is drawn, from (176, 44) of the home offset.
constexpr Point kPileCelOffsets[16] = {{226, 70},  {217, 78},  {201, 84},  {183, 86},  {163, 75},  {142, 75},
                                       {132, 94},  {133, 101}, {136, 107}, {144, 115}, {129, 127}, {105, 130},
                                       {86, 130},  {61, 127},  {41, 125},  {19, 125}};
constexpr int kPileCels = 16;
// Highlight levels of the can's parts.
constexpr int kSideGlow = 96;
constexpr int kTopGlow = 64;
// How far below the can's point a held item's box may reach and still be taken. The box would end
// 20 px below the point, at the can's mouth; the can as drawn stands 26 px deeper than that, and a
// click on its lower body kept the item in the hand, so the box reaches down over the whole can.
constexpr int kAcceptBelow = 46;

} // namespace

TrashCan::TrashCan(Board* board) : mBoard(board)
{
    mName = "trash";
    mHomeX = mLastX = kHomeX;
    mHomeY = mLastY = kHomeY;
}

bool TrashCan::IsLit() const
{
    return mHighlighted || mHighlightFadeTicks > 0 || (mFlashTicks > 0 && (mFlashTicks / 20) % 2 == 0);
}

bool TrashCan::CreateHighlightImage()
{
    if (mHighlightImage)
        return true;
    Image* right = IMAGE_RECYCLER_RIGHT;
    if (!right)
        return false;
    const int left = std::max(0, right->GetWidth() - 60);
    const Rect source(left, 0, right->GetWidth() - left, std::min(75, right->GetHeight()));
    mHighlightImage = CreateOutlineImage(right, Color(GetHighlightColor()), GetHighlightWidth(), &source);
    return mHighlightImage != nullptr;
}

bool TrashCan::CanAcceptItem(Item* item, float* outDistanceSquared)
{
    if (!item || !item->CanPlaceOnBelt())
        return false;
    const int x = static_cast<int>(item->mX);
    if (x < mX - 25 || x >= mX + 25)
        return false;
    const Rect r = item->GetHitRect();
    if (r.mX + r.mWidth <= mX - 25 || r.mY + r.mHeight <= mY - 50 || r.mX >= mX + 25 || r.mY >= mY + kAcceptBelow)
        return false;
    if (outDistanceSquared)
        *outDistanceSquared = item->DistanceSquaredTo(GetPosition());
    return true;
}

void TrashCan::Clear()
{
    mThrown.clear();
}

bool TrashCan::DropItem(Item* item, bool testOnly, RefHandle<Item>*)
{
    if (!item || !item->CanPlaceOnBelt())
        return false;
    if (testOnly)
        return true;
    mFlashTicks = 0;
    item->mTrashFalling = item->mY < static_cast<float>(mY - 10) ? 1 : 0;
    PlayGameSound(SOUND_RECYCLE_SLURP);
    Throw(item);
    if (TutorialMgr2* tutorial = GetTutorialMgr())
        tutorial->OnItemTrashed(item);
    return true;
}

void TrashCan::Throw(Item* item)
{
    if (mBoard)
        mBoard->NotifyMistake(200);
    mThrown.emplace_back(item);
}

void TrashCan::Update()
{
    Station::Update();
    if (mPileTicks > 0 && ++mPileTicks >= kPileTicks)
        mPileTicks = 0;
    for (auto it = mThrown.begin(); it != mThrown.end();) {
        Item& item = **it;
        if (item.mTrashFalling == 1) {
            MoveFalling(item);
            if (item.mY - static_cast<float>(item.GetTopOffset()) >= static_cast<float>(mY + 19)) {
                mPileTicks = 1;
                it = mThrown.erase(it);
                continue;
            }
        } else {
            MoveRising(item);
        }
        ++it;
    }
}

// Falls toward the can's bottom, drifting to its middle: fast at first when
// far above, never slower than 4 pixels a tick.
void TrashCan::MoveFalling(Item& item)
{
    const float dx = static_cast<float>(mX) - item.mX;
    const float gap = std::max(1.0f, static_cast<float>(mY + 30) - item.mY);
    const float h = gap * gap + dx * dx;
    float stepX = 0.0f;
    if (dx != 0.0f)
        stepX = std::fabs(dx / 4.0f) < 1.0f ? dx : dx / 4.0f;
    const float stepY = std::max(4.0f, gap * 100.0f / h);
    item.SetXY(item.mX + stepX, item.mY + stepY);
}

// Flies up to the rim (mX, mY - 10), then starts falling.
void TrashCan::MoveRising(Item& item)
{
    const float dx = static_cast<float>(mX) - item.mX;
    const float v = std::min(-1.0f, static_cast<float>(mY - 10) - item.mY);
    const float l = std::clamp(v * v + dx * dx, 0.0f, 900.0f);
    item.SetXY(item.mX + dx * 100.0f / l, item.mY + v * 100.0f / l);
    if (item.mY <= static_cast<float>(mY - 9)) {
        item.SetXY(static_cast<float>(mX), static_cast<float>(mY - 10));
        item.mTrashFalling = 1;
    }
}

void TrashCan::DrawBackLayer(Graphics& g)
{
    DrawShadowImage(g, IMAGE_RECYCLER_SHADOW, mHomeOffsetX + 168, mHomeOffsetY + 104, 0);
    DrawImageWithGlow(g, IMAGE_RECYCLER_LEFT, mHomeOffsetX + 191, mHomeOffsetY + 133, kSideGlow, mHighlighted);
    DrawImageWithGlow(g, IMAGE_RECYCLER_RIGHT, mHomeOffsetX + 377, mHomeOffsetY + 44, kSideGlow, mHighlighted);
}

void TrashCan::Draw(Graphics& g)
{
    const bool lit = IsLit();
    if (lit) {
        const int rightWidth = IMAGE_RECYCLER_RIGHT ? IMAGE_RECYCLER_RIGHT->GetWidth() : 0;
        if (CreateHighlightImage())
            DrawHighlight(g, mHighlightImage.get(), mHomeOffsetX + 377 + std::max(0, rightWidth - 60),
                          mHomeOffsetY + 44);
        const int level = GetAppearAlpha(kSideGlow);
        DrawImageWithGlow(g, IMAGE_RECYCLER_LEFT, mHomeOffsetX + 191, mHomeOffsetY + 133, level, true);
        DrawImageWithGlow(g, IMAGE_RECYCLER_RIGHT, mHomeOffsetX + 377, mHomeOffsetY + 44, level, true);
    }
    if (mPileTicks > 0)
        DrawPile(g);
    for (auto& item : mThrown)
        if (item->mTrashFalling == 1)
            DrawFalling(g, *item);
    DrawImageWithGlow(g, IMAGE_RECYCLERTOP, mHomeOffsetX + 385, mHomeOffsetY + 47, GetAppearAlpha(kTopGlow), lit);
    for (auto& item : mThrown)
        if (item->mTrashFalling != 1)
            item->Draw(g);
    if (mPileTicks > 0 || lit) {
        if (IMAGE_RECYCLER_TOZZLE1)
            g.DrawImage(IMAGE_RECYCLER_TOZZLE1, 255, 160);
        if (IMAGE_RECYCLER_TOZZLE2)
            g.DrawImage(IMAGE_RECYCLER_TOZZLE2, 172, 169);
    }
}

// Cross-fades cel i into cel i + 1 over the three ticks each cel lasts.
void TrashCan::DrawPile(Graphics& g)
{
    Image* strip = IMAGE_RECYCLER_ANIM;
    if (!strip)
        return;
    const int cel = mPileTicks / 3;
    const int fade = (mPileTicks % 3) * 255 / 3;
    const Color saved = g.GetColor();
    g.SetTintImages(true);
    auto drawCel = [&](int n, int alpha) {
        if (n >= kPileCels)
            return;
        g.SetColor(Color(255, 255, 255, alpha));
        g.DrawImageCell(strip, mHomeOffsetX + 176 + kPileCelOffsets[n].mX, mHomeOffsetY + 44 + kPileCelOffsets[n].mY,
                        n);
    };
    drawCel(cel, 255 - fade);
    if (fade > 0)
        drawCel(cel + 1, fade);
    g.SetTintImages(false);
    g.SetColor(saved);
}

// Shrinks tall items as they sink (never below a fifth) and clips them to
// the can's mouth once their bottom has reached the rim.
void TrashCan::DrawFalling(Graphics& g, Item& item)
{
    const Rect r = item.GetDrawRect();
    float scale = 1.0f;
    if (r.mHeight > 30) {
        const float s0 = std::max(0.2f, 30.0f / static_cast<float>(r.mHeight));
        const float sunk = (static_cast<float>(mY + 10) - item.mY) / 40.0f;
        scale = s0 > sunk ? s0 : std::min(1.0f, sunk);
    }
    const float savedScale = item.mScale;
    item.mScale = scale;
    if (r.mY + r.mHeight < mY) {
        item.DrawScaled(g);
    } else {
        g.PushState();
        g.IntersectClip(mX - 37, 0, 72, mY + 15);
        item.DrawScaled(g);
        g.PopState();
    }
    item.mScale = savedScale;
}

} // namespace Kova
