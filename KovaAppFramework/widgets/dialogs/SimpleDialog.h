#pragma once
// The dialog of the skinned kit and the base of every game dialog: a Dialog
// dressed by the current DialogSkin, with an optional third button and
// animated ways to appear and disappear (slides, a fade, a zoom about a
// point), each advanced once per update of the widget tree. A closing
// animation hands the dialog back to the application's bookkeeping at its
// start and removes and deletes the widget at its end.

#include <array>
#include <list>
#include <memory>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/Point.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"

namespace Kova {

/// A Dialog whose frame, buttons, fonts and insets come from a skin.
class SimpleDialog : public Dialog {
public:
    /// Built with the current skin (gDialogSkin, which must be set).
    SimpleDialog(int id, bool isModal, const DualString& header, const DualString& lines, const DualString& footer,
                 int buttonMode);
    ~SimpleDialog() override;

    /// Renders the picture a fade or zoom is drawn from (nothing when it exists).
    virtual void PrepareAnimation();

    /// A third button (id 1002) above the pair, or below it with swapRows;
    /// only for a dialog with both a Yes and a No button and no third one yet.
    void AddThirdButton(const DualString& label, bool swapRows);
    void SlideInFromTop();
    void SlideInFromSide(bool fromLeft);
    void SlideOutTop();
    /// direction > 0 slides out to the right, otherwise to the left.
    void SlideOutSide(int direction);
    /// Makes the running slide last about steps updates (at least 1 pixel per update).
    void SetSlideSteps(int steps);
    void ZoomIn();
    void FadeIn();
    void ZoomOut();
    void FadeOut();
    void AppearAnimated();
    void DisappearAnimated();
    /// 1 slide in from the top, 2 zoom in, 3 fade in; anything else nothing.
    void ShowAnimated(int style);
    /// Ends a fade or zoom (a slide goes on) and shows the hidden widgets again.
    void StopAnimation();
    /// Nothing of the dialog takes clicks any more.
    void BlockInput();
    bool IsSliding() const { return mSlideDir != 0; }
    bool IsFadingOrZooming() const { return mAnimDir != 0 && mCachedImage != nullptr; }

    /// A modal message 300 pixels wide at y = 50, run until answered; returns the result.
    static int ShowMessage(const DualString& header, const DualString& lines, int buttonMode, const DualString& footer);

    int MeasureHeight(int width) override;
    void AttachedToManager(WidgetManager* manager) override;
    void DetachedFromManager(WidgetManager* manager) override;
    void Update() override;
    /// At rest (not sliding or zooming, its skin still) an update changes nothing.
    int GetIdleUpdates() override;
    void Draw(Graphics* g) override;
    void DrawTree(ModalFlagState& state, Graphics* g) override;
    void OrderChanged() override;
    void SetVisible(bool visible) override;
    void Resize(int x, int y, int w, int h) override;
    using Dialog::Resize;

    RefHandle<DialogSkin> mSkin;
    RefHandle<DialogSkinInst> mSkinInst;
    std::unique_ptr<MemoryImage> mCachedImage;
    int mSlideTarget = 0;
    int mSlideDir = 0;
    int mSlideSpeed = 20;
    bool mSlideVertical = true;
    int mAnimStep = 0;
    int mAnimSteps = 15;
    int mAnimDir = 0;                   ///< +1 appearing, -1 disappearing, 0 no fade or zoom
    bool mAnimFade = false;             ///< a fade, else a zoom
    bool mAnimUseCache = true;          ///< draw from mCachedImage even in 3D
    FPoint mZoomCenter{-1000.0f, 0.0f}; ///< in the parent's coordinates; x -1000: the dialog's centre
    FPoint mAnimCenter;                 ///< current zoom centre, relative to the dialog
    float mAnimValue = 1.0f;            ///< opacity or scale
    bool mRenderingCache = false;
    std::list<Widget*> mHiddenWidgets;
    bool mClosing = false;
    std::unique_ptr<DialogButton> mThirdButton;
    bool mThirdButtonSwapRows = false;
    bool mThirdButtonFitLabel = false;
    int mThirdButtonGap = 10;

private:
    bool mDeleteQueued = false;

    void MakeSkinnedButtons();
    void LayoutThirdButton();
    /// The Yes, No and third buttons.
    std::array<DialogButton*, 3> OwnButtons() const;
    void HideForAnimation(Widget* widget);
    void RenderCache();
    void PrecacheForLiveDraw();
    /// Forced draw of a widget at its position relative to the dialog.
    void DrawWidgetForced(Widget* widget, Graphics* g, int32_t flags);
    void SlideStep();
    void AnimStep();
    /// Takes the dialog out of the application's table; the widget stays for the animation.
    void TellAppClosing();
    void RemoveAndDelete();
    void DrawCachedPicture(Graphics* g);
    void DrawLiveAnimation(ModalFlagState& state, Graphics* g);
};

} // namespace Kova
