/*
 * Keeps a rectangle filled with a steady number of small and big bubbles. The constructor scatters
 * them over the whole height; afterwards each update moves them, drops those that reached the top
 * and starts replacements on the bottom row until both targets are met again. The refill goes by
 * mBigCount and mSmallCount, so these must match the contents of mBubbles. The sway follows
 * gLevelTick, so it stands still when the level clock does.
 */
#include "game/board/BubbleSystem.h"

#include "game/app/GameQueries.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Kova {

namespace {

// rand() modulo range; a range below 1 gives 0 (the number is still drawn,
// so the sequence stays the same).
int RandMod(int range)
{
    const int r = std::rand();
    return range > 0 ? r % range : 0;
}

} // namespace

BubbleSystem::BubbleSystem(int x, int y, int width, int height, int smallCount, int bigCount, float riseBase,
                           float riseRange, int greyBase, int greyRange)
    : mBigTarget(bigCount), mSmallTarget(smallCount), mGreyBase(greyBase), mGreyRange(greyRange),
      mRiseBase(riseBase), mRiseRange(riseRange), mX(x), mY(y), mWidth(width), mHeight(height)
{
    for (int i = 0; i < smallCount; ++i)
        Spawn(false, true);
    for (int i = 0; i < bigCount; ++i)
        Spawn(true, true);
}

void BubbleSystem::Spawn(bool big, bool anywhere)
{
    Bubble b;
    b.mBig = big;
    b.mGrey = mGreyBase + RandMod(mGreyRange);
    // The speed is drawn in thousandths of the range: a base of 0.5 and a range of 1 give -0.5 to
    // -1.499 pixels a tick.
    b.mRise = -(static_cast<float>(RandMod(1000)) / 1000.0f * mRiseRange + mRiseBase);
    b.mPhase = RandMod(10000);
    b.mX = static_cast<float>(mX + RandMod(mWidth));
    b.mY = static_cast<float>(anywhere ? mY + RandMod(mHeight) : mY + mHeight - 1);
    mBubbles.push_back(b);
    ++(big ? mBigCount : mSmallCount);
}

void BubbleSystem::Update()
{
    constexpr float kDegrees = 3.14159265358979f / 180.0f;
    const float left = static_cast<float>(mX), right = static_cast<float>(mX + mWidth);
    for (Bubble& b : mBubbles) {
        b.mY += b.mRise;
        b.mX += 0.03f * std::sin(static_cast<float>(b.mPhase + gLevelTick) * kDegrees);
        // A negative width would put right below left, and std::clamp needs ordered limits.
        b.mX = std::clamp(b.mX, left, std::max(left, right));
    }
    std::erase_if(mBubbles, [this](const Bubble& b) {
        if (b.mY > static_cast<float>(mY))
            return false;
        // The predicate runs once per bubble, so lowering the count here keeps it in step with the
        // list.
        --(b.mBig ? mBigCount : mSmallCount);
        return true;
    });
    while (mSmallCount < mSmallTarget)
        Spawn(false, false);
    while (mBigCount < mBigTarget)
        Spawn(true, false);
}

void BubbleSystem::Draw(Graphics& g)
{
    g.PushState();
    g.SetDrawMode(DrawMode_Additive);
    g.SetTintImages(true);
    Image* picture = IMAGE_SIMPLEBUBBLES;
    for (const Bubble& b : mBubbles) {
        g.SetColor(Color(b.mGrey, b.mGrey, b.mGrey));
        if (g.mHardware && picture) {
            g.DrawImageFloat(picture, b.mX, b.mY, b.mBig ? Rect(1, 3, 2, 2) : Rect(1, 1, 1, 1));
        } else if (b.mBig) {
            g.FillRect(static_cast<int>(b.mX) - 1, static_cast<int>(b.mY) - 1, 2, 2);
        } else {
            g.FillRect(static_cast<int>(b.mX), static_cast<int>(b.mY), 1, 1);
        }
    }
    g.PopState();
}

void BubbleSystem::Move(int dx, int dy)
{
    mX += dx;
    mY += dy;
    // Bubbles left behind would be clamped to the new edge or dropped as above the top.
    for (Bubble& b : mBubbles) {
        b.mX += static_cast<float>(dx);
        b.mY += static_cast<float>(dy);
    }
}

} // namespace Kova
