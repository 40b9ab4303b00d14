/*
 * Turns mouse and touch input into listener calls carrying the button's id, and draws the state
 * that results. Both input paths meet in StartPress, which reports the press and arms the
 * auto-repeat that Update counts down. Mouse input relies on the manager for the pressed and
 * hovered flags, while the touch handlers set them here. Draw reads those flags together with
 * mOverAlpha, which Update moves a step at a time, so GetIdleUpdates has to answer 0 while a hold
 * or a fade is running.
 */
#include "KovaAppFramework/widgets/controls/ButtonWidget.h"

#include <algorithm>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/fonts/SysFont.h"
#include "KovaAppFramework/widgets/WidgetHost.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

namespace Kova {

int ButtonWidget::sDefaultTouchSlop = 30;

ButtonWidget::ButtonWidget(int id, ButtonListener* listener)
    : mId(id), mButtonListener(listener), mTouchSlop(sDefaultTouchSlop)
{
    mHasTransparency = true;
    // Six RGB triples: label, hovered label, three bevel edge colours and the face. Indexes 6 and
    // 7, which LabelColor can also use, exist only once a longer list is set.
    static const int kColors[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 132, 132, 132, 212, 212, 212};
    SetColors(kColors, 6);
}

ButtonWidget::~ButtonWidget() = default;

void ButtonWidget::SetFont(Font* font)
{
    // Null drops the current font, and the next Draw then creates the default one if there is a
    // label.
    mFont = font ? font->Duplicate() : nullptr;
}

void ButtonWidget::EnsureFont(int pointSize, bool bold)
{
    // A font already present is kept, so size and weight count only on the call that creates it.
    if (!mFont && !mLabel.IsEmpty())
        mFont = SysFont::Create("Arial Unicode MS", pointSize, bold, false, false);
}

int ButtonWidget::GetLabelWidth()
{
    return mFont ? mFont->StringWidth(mLabel) : 0;
}

bool ButtonWidget::IsButtonDown()
{
    bool down = mPressed && mHovered && !mDisabled;
    return mInverted ? !down : down;
}

void ButtonWidget::DrawButtonImage(Graphics* g, Image* image, const Rect& cell, int x, int y)
{
    if (cell.mWidth != 0)
        g->DrawImage(mButtonImage ? mButtonImage : image, x + mImageOffsetX, y + mImageOffsetY, cell);
    else
        g->DrawImage(image, x + mImageOffsetX, y + mImageOffsetY);
}

bool ButtonWidget::HoverChangesLook()
{
    return mPressed || OverVisual().Exists() || GetColor(0) != GetColor(1);
}

void ButtonWidget::MouseEnter()
{
    // Without a fade-in, alpha left over from an earlier fade is cleared, and DrawImages shows the
    // hover picture at full strength through its mHovered branch.
    if (mOverAlphaFadeInSpeed == 0.0 && mOverAlpha > 0.0)
        mOverAlpha = 0.0;
    if (HoverChangesLook())
        MarkDirty();
    mButtonListener->ButtonHoverEnter(mId);
}

void ButtonWidget::MouseLeave()
{
    if (mOverAlphaFadeOutSpeed == 0.0 && mOverAlpha > 0.0)
        mOverAlpha = 0.0;
    else if (mOverAlphaFadeOutSpeed > 0.0 && mOverAlpha == 0.0)
        mOverAlpha = 1.0; // the highlight fades out from full
    if (HoverChangesLook())
        MarkDirty();
    mButtonListener->ButtonHoverLeave(mId);
}

void ButtonWidget::MouseMove(int x, int y)
{
    mButtonListener->ButtonHoverMove(mId, x, y);
}

void ButtonWidget::SetPressed(bool pressed)
{
    // Only pressing is refused here; a release passes through whatever buttons are held, so the
    // flag can still be cleared.
    if (pressed && mLeftButtonOnly && !(mManager && mManager->IsLeftButtonDown()))
        return;
    Widget::SetPressed(pressed);
}

void ButtonWidget::PlayClickSound()
{
    if (mClickSound >= 0)
        GetWidgetHost().PlaySample(mClickSound);
}

void ButtonWidget::StartPress(int clickCount)
{
    mRepeatCount = 0;
    mButtonListener->ButtonDown(mId, clickCount);
    // A delay of 30 and an interval of 5 repeat after 30 updates and then every 5. A delay of 0
    // uses the interval from the start, and with both at 0 the countdown stays 0 and nothing
    // repeats.
    mRepeatCountdown = mRepeatDelay != 0 ? mRepeatDelay : mRepeatInterval;
    MarkDirty();
}

void ButtonWidget::MouseDown(int /*x*/, int /*y*/, int button, int clickCount)
{
    if (mLeftButtonOnly && button != 0)
        return;
    PlayClickSound();
    StartPress(clickCount);
}

void ButtonWidget::MouseUp(int /*x*/, int /*y*/, int button, int /*clickCount*/)
{
    if (mLeftButtonOnly && button != 0)
        return;
    // The manager already cleared mPressed; while a press is held only the
    // pressed widget can stay hovered, so this is a release over the button.
    if (mHovered && mManager && mManager->mAppActive) {
        mButtonListener->ButtonActivated(mId);
        MarkDirty();
    }
}

void ButtonWidget::Update()
{
    Widget::Update();
    if (mPressed && mHovered) {
        mButtonListener->ButtonHeld(mId);
        // The countdown moves only while the pointer is over the held button, so sliding off
        // pauses it. A repeat calls the listener directly, without StartPress or the click sound.
        if (mRepeatCountdown > 0 && --mRepeatCountdown == 0) {
            ++mRepeatCount;
            mButtonListener->ButtonDown(mId, 1);
            mRepeatCountdown = mRepeatInterval;
        }
    }
    UpdateHoverFade();
}

int ButtonWidget::GetIdleUpdates()
{
    // These conditions mirror Update and UpdateHoverFade and must change with them, or a running
    // fade would be reported as idle.
    bool fading = mHovered ? mOverAlphaFadeInSpeed > 0.0 && mOverAlpha < 1.0 : !mPressed && mOverAlpha > 0.0;
    return (mPressed && mHovered) || fading ? 0 : kIdleForever;
}

void ButtonWidget::UpdateHoverFade()
{
    if (mHovered) {
        if (mOverAlphaFadeInSpeed > 0.0 && mOverAlpha < 1.0) {
            // A speed of 0.25 takes four updates from 0 to 1; the clamp stops a last step from
            // overshooting.
            mOverAlpha = std::min(1.0, mOverAlpha + mOverAlphaFadeInSpeed);
            MarkDirty();
        }
    } else if (!mPressed && mOverAlpha > 0.0) {
        if (mOverAlphaFadeOutSpeed > 0.0)
            mOverAlpha = std::max(0.0, mOverAlpha - mOverAlphaFadeOutSpeed);
        else
            mOverAlpha = 0.0;
        MarkDirty();
    }
}

void ButtonWidget::TouchBegan(int index, int /*x*/, int /*y*/)
{
    if (mPressed) {
        // A second finger: the first one keeps the button.
        if (mManager)
            mManager->ForgetTouchTarget(index);
        return;
    }
    // The flags are set directly, so the left-button test in SetPressed does not apply to touches.
    mPressed = true;
    mHovered = true;
    // The click is heard as the finger lands, before the hover is told.
    PlayClickSound();
    mButtonListener->ButtonHoverEnter(mId);
    StartPress(1);
}

void ButtonWidget::TouchMoved(int /*index*/, int x, int y)
{
    if (!mPressed)
        return;
    // With a slop of 30 and a width of 100, x counts as over from -29 to 129. Sliding out only
    // clears mHovered, so the finger can slide back in and still activate the button.
    bool over = -mTouchSlop < x && x < mWidth + mTouchSlop && -mTouchSlop < y && y < mHeight + mTouchSlop;
    if (over != mHovered) {
        mHovered = over;
        MarkDirty();
    }
}

void ButtonWidget::TouchEnded(int /*index*/, int /*x*/, int /*y*/)
{
    if (!mPressed)
        return;
    // The listener hears the activation while the button still counts as pressed. The hover leave
    // follows even if the finger slid off, pairing the enter sent by TouchBegan.
    if (mHovered)
        mButtonListener->ButtonActivated(mId);
    mPressed = false;
    mHovered = false;
    MarkDirty();
    mButtonListener->ButtonHoverLeave(mId);
}

void ButtonWidget::TouchCancelled(int /*index*/, int /*x*/, int /*y*/)
{
    if (!mPressed)
        return;
    mPressed = false;
    mHovered = false;
    MarkDirty();
    mButtonListener->ButtonHoverLeave(mId);
}

void ButtonWidget::SetDisabled(bool disabled)
{
    Widget::SetDisabled(disabled);
    if (DisabledVisual().Exists())
        MarkDirty();
}

Color ButtonWidget::LabelColor()
{
    // Hover is tested before disabled, so the disabled colour shows only without the pointer. A
    // list too short for index 6 falls back to the hover colour.
    if (mHovered && mPressed)
        return GetColor(mColors.size() >= 7 ? 6 : 1);
    if (mHovered)
        return GetColor(1);
    if (mDisabled && mColors.size() >= 8)
        return GetColor(7);
    return GetColor(0);
}

void ButtonWidget::DrawVisual(Graphics* g, const Visual& visual, int dx, int dy)
{
    DrawButtonImage(g, visual.mImage, visual.mCell, dx, dy);
}

void ButtonWidget::DrawImages(Graphics* g, bool down)
{
    if (down) {
        Visual pressed = DownVisual();
        if (pressed.Exists()) {
            // A dedicated down picture stays in place unless mOffsetDownImage is set; a borrowed
            // hover or normal picture is shifted to show the press.
            DrawVisual(g, pressed, mOffsetDownImage ? mPressOffsetX : 0, mOffsetDownImage ? mPressOffsetY : 0);
            return;
        }
        Visual other = OverVisual().Exists() ? OverVisual() : NormalVisual();
        if (other.Exists())
            DrawVisual(g, other, mPressOffsetX, mPressOffsetY);
        return;
    }
    if (mDisabled && DisabledVisual().Exists()) {
        DrawVisual(g, DisabledVisual(), 0, 0);
        return;
    }
    if (mOverAlpha > 0.0 && OverVisual().Exists()) {
        // During a fade the normal picture lies beneath the hover one. An alpha of 0.25 gives them
        // 191 and 63 of 255, though the normal one is tinted only with mFadeOutNormal.
        if (mOverAlpha < 1.0 && NormalVisual().Exists()) {
            g->SetTintImages(mFadeOutNormal);
            g->SetColor(Color(255, 255, 255, static_cast<int>((1.0 - mOverAlpha) * 255)));
            DrawVisual(g, NormalVisual(), 0, 0);
        }
        g->SetTintImages(true);
        g->SetColor(Color(255, 255, 255, static_cast<int>(mOverAlpha * 255)));
        DrawVisual(g, OverVisual(), 0, 0);
        g->SetTintImages(false);
        return;
    }
    if ((mHovered || mPressed) && OverVisual().Exists())
        DrawVisual(g, OverVisual(), 0, 0);
    else if (NormalVisual().Exists())
        DrawVisual(g, NormalVisual(), 0, 0);
}

void ButtonWidget::DrawBevel(Graphics* g, bool down)
{
    const int w = mWidth;
    const int h = mHeight;
    g->SetColor(GetColor(5));
    g->FillRect(0, 0, w, h);
    // Swapping the two edge colours turns the raised box into a sunken one.
    const Color& outer = GetColor(down ? 2 : 3);
    const Color& inner = GetColor(down ? 3 : 2);
    g->SetColor(outer);
    g->FillRect(0, 0, w - 1, 1);
    g->FillRect(0, 0, 1, h - 1);
    g->SetColor(inner);
    g->FillRect(0, h - 1, w, 1);
    g->FillRect(w - 1, 0, 1, h);
    g->SetColor(GetColor(4));
    if (down) {
        g->FillRect(1, 1, w - 3, 1);
        g->FillRect(1, 1, 1, h - 3);
    } else {
        g->FillRect(1, h - 2, w - 2, 1);
        g->FillRect(w - 2, 1, 1, h - 2);
    }
}

void ButtonWidget::Draw(Graphics* g)
{
    if (mNoDraw)
        return;
    EnsureFont(10, false);
    const bool down = IsButtonDown();
    int x = 0;
    int y = 0;
    if (mFont) {
        const int w = mFont->StringWidth(mLabel);
        const int a = mFont->GetAscent();
        x = mLabelJustify == 0 ? (mWidth - w) / 2 : mLabelJustify == 1 ? mWidth - w : 0;
        // A height of 40 and an ascent of 12 give (40 + 12 - 2 - 1) / 2 = 24 as the baseline.
        y = (mHeight + a + a / -6 - 1) / 2;
    }
    g->SetFont(mFont.get());
    if (mButtonImage || mDownImage)
        DrawImages(g, down);
    else if (!mNoFrame)
        DrawBevel(g, down);
    g->SetColor(LabelColor());
    g->DrawString(mLabel, down ? x + 1 : x, down ? y + 1 : y);
}

} // namespace Kova
