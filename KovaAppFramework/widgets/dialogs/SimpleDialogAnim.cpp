// The appearing and disappearing animations of SimpleDialog: slides move
// the widget, fades and zooms draw a picture of the dialog and its buttons
// (or, in 3D without the picture, the live tree through a tint or matrix).

#include <cmath>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/PrecacheImage.h"
#include "KovaAppFramework/widgets/WidgetHost.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"

namespace Kova {

namespace {
constexpr int32_t kForcedDrawFlags = WidgetFlagDraw | WidgetFlagClip;
constexpr float kNoZoomCenter = -1000.0f;
} // namespace

// The current position becomes the target, so the dialog must be placed and sized before this
// call.
void SimpleDialog::SlideInFromTop()
{
    mClosing = false;
    mSlideVertical = true;
    mSlideTarget = mY;
    mSlideDir = 1;
    Move(mX, -mHeight);
}

void SimpleDialog::SlideInFromSide(bool fromLeft)
{
    mClosing = false;
    mSlideVertical = false;
    mSlideTarget = mX;
    mSlideDir = fromLeft ? 1 : -1;
    Move(fromLeft ? -mWidth : GetWidgetHost().GetWidth(), mY);
}

void SimpleDialog::SlideOutTop()
{
    mClosing = true;
    // The application forgets the dialog now, while the widget stays in the tree until SlideStep
    // reaches the target.
    TellAppClosing();
    mSlideVertical = true;
    mSlideTarget = -mHeight;
    mSlideDir = -1;
    BlockInput();
}

void SimpleDialog::SlideOutSide(int direction)
{
    mClosing = true;
    TellAppClosing();
    mSlideVertical = false;
    mSlideTarget = direction > 0 ? GetWidgetHost().GetWidth() : -mWidth;
    mSlideDir = direction > 0 ? 1 : -1;
    BlockInput();
}

// Call it after starting a slide, since it measures the distance still to go; steps must be at
// least 1. A distance of 250 in 15 steps gives 17 pixels per update. The speed also stays in force
// for later slides.
void SimpleDialog::SetSlideSteps(int steps)
{
    const int from = mSlideVertical ? mY : mX;
    const int speed = static_cast<int>(std::ceil(std::abs(from - mSlideTarget) / static_cast<float>(steps)));
    mSlideSpeed = std::max(1, speed);
}

void SimpleDialog::ZoomIn()
{
    mAnimFade = false;
    AppearAnimated();
}

void SimpleDialog::FadeIn()
{
    mAnimFade = true;
    AppearAnimated();
}

void SimpleDialog::ZoomOut()
{
    mAnimFade = false;
    DisappearAnimated();
}

void SimpleDialog::FadeOut()
{
    mAnimFade = true;
    DisappearAnimated();
}

// Called directly, it repeats the kind last chosen in mAnimFade, which is a zoom at first.
void SimpleDialog::AppearAnimated()
{
    // Drops an old picture, which PrepareAnimation would otherwise reuse, and shows the buttons
    // again so that they can be recorded afresh.
    StopAnimation();
    PrepareAnimation();
    mAnimDir = 1;
    mAnimStep = 0;
    // Keeps a draw that comes before the first AnimStep from showing the dialog at full size or
    // opacity.
    mAnimValue = 0.001f;
}

void SimpleDialog::DisappearAnimated()
{
    StopAnimation();
    PrepareAnimation();
    mAnimDir = -1;
    mAnimStep = 0;
    mAnimValue = 1.0f;
    BlockInput();
    if (mManager)
        TellAppClosing();
}

void SimpleDialog::ShowAnimated(int style)
{
    if (style == 1)
        SlideInFromTop();
    else if (style == 2)
        ZoomIn();
    else if (style == 3)
        FadeIn();
}

void SimpleDialog::StopAnimation()
{
    mCachedImage.reset();
    mAnimDir = 0;
    mAnimStep = 0;
    mDrawChildren = true;
    for (Widget* widget : mHiddenWidgets)
        widget->SetVisible(true);
    mHiddenWidgets.clear();
}

// Null is accepted because OwnButtons has empty places. Widgets that are already hidden are not
// recorded, so StopAnimation will not reveal something that was hidden for another reason.
void SimpleDialog::HideForAnimation(Widget* widget)
{
    if (!widget || !widget->mVisible || widget == this)
        return;
    mHiddenWidgets.push_back(widget);
    widget->SetVisible(false);
}

void SimpleDialog::DrawWidgetForced(Widget* widget, Graphics* g, int32_t flags)
{
    // A direct DrawTree call draws the widget even while it is hidden.
    Graphics wg(*g);
    // Moves a copy, so the caller's Graphics keeps its offset.
    wg.Translate(widget->mX, widget->mY);
    ModalFlagState state{flags, flags, false};
    widget->DrawTree(state, &wg);
}

void SimpleDialog::PrepareAnimation()
{
    if (mCachedImage)
        return;
    if (mAnimUseCache || !GetWidgetHost().Is3D())
        RenderCache();
    else
        PrecacheForLiveDraw();
}

void SimpleDialog::RenderCache()
{
    mRenderingCache = true;
    auto image = std::make_unique<MemoryImage>();
    image->Create(mWidth, mHeight);
    image->SetTransparencyFlags(true, true);
    Graphics g(image.get());
    // Cancels the dialog's position, which DrawWidgetForced adds back. With the dialog at (250,
    // 50), a button at (270, 300) lands at (20, 250) in the picture.
    g.Translate(-mX, -mY);
    if (mManager)
        mManager->ApplyDrawFilters(&g);
    DrawWidgetForced(this, &g, kForcedDrawFlags);
    for (DialogButton* button : OwnButtons()) {
        // The buttons are drawn by the manager beside the dialog. Left visible, they would appear
        // at full strength over the animated picture.
        HideForAnimation(button);
        if (button)
            DrawWidgetForced(button, &g, kForcedDrawFlags);
    }
    mCachedImage = std::move(image);
    // Rendering took time that must not come back as a burst of catch-up updates.
    GetWidgetHost().ResetFrameTiming(true);
    GetWidgetHost().SetRelaxBacklog(50);
    mRenderingCache = false;
    // The picture already contains the children, so they must not be drawn over it; StopAnimation
    // turns them on again.
    mDrawChildren = false;
}

// Draws the dialog and its buttons once into a PrecacheImage, which is discarded on return, before
// the live animation starts. The buttons are then hidden, and DrawLiveAnimation draws them from
// mHiddenWidgets.
void SimpleDialog::PrecacheForLiveDraw()
{
    PrecacheImage precache;
    Graphics g(&precache);
    PrecacheImage::SetHugeClip(g);
    g.Translate(-mX, -mY);
    DrawWidgetForced(this, &g, kForcedDrawFlags);
    for (DialogButton* button : OwnButtons())
        if (button)
            DrawWidgetForced(button, &g, kForcedDrawFlags);
    GetWidgetHost().ResetFrameTiming(false);
    if (mHiddenWidgets.empty())
        for (DialogButton* button : OwnButtons())
            HideForAnimation(button);
}

void SimpleDialog::Update()
{
    // A slide and a fade or zoom can run together, so both are advanced in one update.
    Dialog::Update();
    if (mSkinInst)
        mSkinInst->Update();
    if (mSlideDir != 0)
        SlideStep();
    if (mAnimDir != 0)
        AnimStep();
}

int SimpleDialog::GetIdleUpdates()
{
    if (mSlideDir != 0 || mAnimDir != 0 || (mSkinInst && mSkinInst->GetIdleUpdates() == 0))
        return 0;
    return Dialog::GetIdleUpdates();
}

void SimpleDialog::SlideStep()
{
    // At 40 with target 50 and speed 20, the step reaches 60 and is pulled back to 50, which ends
    // the slide.
    int p = (mSlideVertical ? mY : mX) + mSlideDir * mSlideSpeed;
    // Landing exactly on the target keeps the direction: the next step overshoots and clamps.
    if ((mSlideDir > 0 && p > mSlideTarget) || (mSlideDir < 0 && p < mSlideTarget)) {
        mSlideDir = 0;
        p = mSlideTarget;
    }
    if (mSlideVertical)
        Move(mX, p);
    else
        Move(p, mY);
    // Comes after the last move, because the dialog is then out of the tree and queued for
    // deletion.
    if (mSlideDir == 0 && mClosing)
        RemoveAndDelete();
}

void SimpleDialog::AnimStep()
{
    MarkDirty();
    ++mAnimStep;
    if (mAnimStep >= mAnimSteps) {
        // The last step is not drawn with the final value: the next draw is the ordinary one.
        if (mAnimDir < 0) {
            // Leaves without StopAnimation, so the hidden buttons do not flash up before the
            // dialog is gone.
            RemoveAndDelete();
            return;
        }
        mAnimStep = 0;
        mAnimDir = 0;
        StopAnimation();
        return;
    }
    const float from = mAnimDir > 0 ? 0.0f : 1.0f;
    const float to = 1.0f - from;
    const float steps = static_cast<float>(mAnimSteps);
    // Linear from 0 to 1 or back: step 3 of 15 gives 0.2 when appearing and 0.8 when disappearing.
    const float v = (static_cast<float>(mAnimStep) * (to - from) + steps * from) / steps;
    mAnimValue = v;
    float cx = static_cast<float>(mWidth / 2);
    float cy = static_cast<float>(mHeight / 2);
    // Makes the zoom grow out of a chosen point: the centre travels from there to the dialog's
    // middle as v goes to 1. For a dialog at x 250, 300 wide, with the point at x 100, dx is -150
    // and cx is -90 at v 0.2 and 150 at v 1. Only the x value is tested for the unset mark.
    if (mZoomCenter.mX != kNoZoomCenter) {
        const float dx = mZoomCenter.mX - static_cast<float>(mX);
        const float dy = mZoomCenter.mY - static_cast<float>(mY);
        cx = (cx - dx) * v + dx;
        cy = (cy - dy) * v + dy;
    }
    mAnimCenter = FPoint(cx, cy);
}

void SimpleDialog::Draw(Graphics* g)
{
    if (mAnimDir != 0 && mCachedImage) {
        DrawCachedPicture(g);
        return;
    }
    if (mSkinInst)
        mSkinInst->BeforeDraw(g);
    Dialog::Draw(g);
    if (mSkinInst)
        mSkinInst->AfterDraw(g);
}

void SimpleDialog::DrawCachedPicture(Graphics* g)
{
    if (mAnimValue <= 0.0f)
        return;
    if (mAnimFade) {
        const int alpha = std::min(255, static_cast<int>(mAnimValue * 255.0f));
        if (alpha <= 0)
            return;
        g->SetColor(Color(255, 255, 255, alpha));
        g->SetTintImages(true);
        g->DrawImage(mCachedImage.get(), 0, 0);
        g->SetTintImages(false);
        return;
    }
    // A zoom from a distant point draws beyond the dialog's own rectangle, which the current clip
    // could cut off.
    g->ResetClip();
    Transform2D scale;
    scale.Scale(mAnimValue, mAnimValue);
    g->DrawImageTransform(mCachedImage.get(), scale, mAnimCenter.mX, mAnimCenter.mY);
}

void SimpleDialog::DrawTree(ModalFlagState& state, Graphics* g)
{
    // With a picture the ordinary tree walk is enough, since Draw puts the picture in place of the
    // dialog.
    if (mAnimDir == 0 || mCachedImage) {
        Dialog::DrawTree(state, g);
        return;
    }
    DrawLiveAnimation(state, g);
}

void SimpleDialog::DrawLiveAnimation(ModalFlagState& state, Graphics* g)
{
    // Done before the tint or matrix is set, so that waiting draws of other widgets are not
    // affected by it.
    if (mManager && mDrawPriority > mManager->mMinDeferredPriority)
        mManager->FlushDeferredDraws(mDrawPriority);
    if (mAnimValue <= 0.0f)
        return;
    const bool savedTint = g->GetTintImages();
    const float savedOpacity = g->mOpacity;
    const bool zoom = !mAnimFade;
    if (zoom) {
        // Scaled about the dialog's place on the destination, centred on mAnimCenter.
        const float ox = g->mOffsetX;
        const float oy = g->mOffsetY;
        const float v = mAnimValue;
        // Read from right to left: bring the dialog to the origin, scale it, then put it in place.
        // With offset 250, width 300, centre 150 and v 0.5, it spans 325 to 475, around 400.
        g->PushTransform(
            Matrix3::MakeTranslate(ox + mAnimCenter.mX - mWidth * v * 0.5f, oy + mAnimCenter.mY - mHeight * v * 0.5f) *
            Matrix3::MakeScale(v, v) * Matrix3::MakeTranslate(-ox, -oy));
    } else {
        g->SetTintImages(true);
        g->SetOpacity(mAnimValue, true);
        g->SetColor(Color::White);
    }
    Dialog::DrawTree(state, g);
    Graphics parent(*g);
    // Button positions are in the parent's coordinates, so the dialog's own offset is taken off.
    // The copy is made while the tint or matrix is active, so the buttons animate with the dialog.
    parent.Translate(-mX, -mY);
    for (Widget* widget : mHiddenWidgets)
        DrawWidgetForced(widget, &parent, state.Current());
    if (zoom)
        g->PopTransform();
    // The same Graphics goes on to draw other widgets, so the tint and opacity found on entry are
    // put back.
    g->SetTintImages(savedTint);
    g->SetOpacity(savedOpacity, false);
}

} // namespace Kova
