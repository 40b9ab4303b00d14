/*
 * Renders a text box into a picture once and then draws that picture at a scale that follows the
 * bubble's age. SetText measures the box if asked to, renders the picture and stores corner and
 * centre, which the moving methods keep in step. A delay makes mAge negative, and nothing is drawn
 * until it reaches 0; closing sets mEndTime, and the animation is worked out from these two. A
 * later change of font or justification shows after another SetText.
 */
#include "game/board/BubbleText.h"

#include "game/app/DrawUtils.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "OruLib/Tween.h"

#include <algorithm>

namespace Kova {

namespace {

// The largest picture a bubble may have: the play area.
constexpr int kMaxBubbleWidth = 800;
constexpr int kMaxBubbleHeight = 600;

} // namespace

BubbleText::BubbleText() = default;
BubbleText::~BubbleText() = default;

void BubbleText::MeasureBox(int& width, int& height) const
{
    const DualString text(mText.c_str());
    Graphics measure;
    const int fontKind = mBigFont ? 1 : 0;
    if (width <= 0 || mMaxWidth > 0) {
        Font* font = mBigFont ? FONT_MEDIUM : FONT_SMALL;
        // With a width of 0, a text 100 pixels wide gives a box of 136. If mMaxWidth is 120, the
        // box becomes 120 wide and its height comes from laying the text out at that width.
        const int natural = (font ? font->StringWidth(text) : 0) + 36 - width;
        if (mMaxWidth > 0 && natural > mMaxWidth) {
            width = mMaxWidth;
            height = DrawTextBox(measure, text, 0, 0, width, 0, mJustify, fontKind);
        } else {
            width = natural;
            height = (font ? font->GetHeight() : 0) + 34;
        }
    } else {
        height = DrawTextBox(measure, text, 0, 0, width, 0, mJustify, fontKind);
    }
}

void BubbleText::SetText(const std::string& text, int x, int y, int width, int height)
{
    mText = text;
    if (height == 0)
        MeasureBox(width, height);
    // Sizes may come from data: never a negative or larger-than-screen picture.
    width = std::clamp(width, 0, kMaxBubbleWidth);
    height = std::clamp(height, 0, kMaxBubbleHeight);
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    mCenterX = x + width / 2;
    mCenterY = y + height / 2;
    mImage = std::make_unique<MemoryImage>();
    mImage->Create(width, height);
    Graphics g(mImage.get());
    DrawTextBox(g, DualString(mText.c_str()), 0, 0, width, height, mJustify, mBigFont ? 1 : 0);
}

void BubbleText::SetPosition(int x, int y)
{
    mX = x;
    mY = y;
    mCenterX = x + mWidth / 2;
    mCenterY = y + mHeight / 2;
}

void BubbleText::SetCenter(int x, int y) { Offset(x - mCenterX, y - mCenterY); }

void BubbleText::Offset(int dx, int dy)
{
    mX += dx;
    mY += dy;
    mCenterX += dx;
    mCenterY += dy;
}

void BubbleText::Close()
{
    // A close that is already running is not restarted: closed at age 50 the bubble ends at 60,
    // and a second call at 55 changes nothing. A bubble not yet shown gets age and end time 1, so
    // it is finished at once.
    if (mEndTime > 0 && mAge + 10 >= mEndTime)
        return;
    if (mAge <= 0)
        mEndTime = mAge = 1;
    else
        mEndTime = mAge + 10;
}

bool BubbleText::IsAnimating() const
{
    return (mAge >= 0 && mAge <= 20) || (mEndTime > 0 && mEndTime - mAge <= 10);
}

// The scale of this tick; 0 when nothing is drawn.
float BubbleText::CurrentScale() const
{
    float scale = 1.0f;
    if (mAge <= 19 && mFade)
        scale = TweenFloat2(mAge, 0.1f, 1.0f, 1.0f, 15, 5);
    if (mEndTime > 0 && mEndTime - mAge <= 9) {
        const int r = mEndTime - mAge;
        // The close shrinks from 0.9 with nine ticks left to 0.1 with one. Without mFade the
        // bubble stays at full size until it vanishes.
        if (r < 1)
            return 0.0f;
        if (mFade)
            scale = static_cast<float>(r) / 10.0f;
    }
    return scale;
}

void BubbleText::Draw(Graphics& g)
{
    if (mAge < 0)
        return;
    const float scale = CurrentScale();
    if (scale <= 0.0f)
        return;
    if (!mImage)
        SetText(mText, mX, mY, mWidth, mHeight);
    g.PushScaleAbout(scale, scale, static_cast<float>(mCenterX), static_cast<float>(mCenterY));
    g.DrawImage(mImage.get(), mX, mY);
    g.PopTransform();
}

} // namespace Kova
