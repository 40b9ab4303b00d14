#pragma once
// The framework's message box and the base of every dialog: a frame, a title,
// a word-wrapped body, a footer and up to two buttons along the bottom. It can
// be dragged, keeps the id of the button that closed it and reports its
// buttons to a DialogListener (the application by default).

#include <climits>
#include <memory>

#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/widgets/Widget.h"
#include "KovaAppFramework/widgets/controls/ButtonListener.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "KovaAppFramework/widgets/dialogs/DialogListener.h"

namespace Kova {

/// Which buttons a dialog makes.
enum DialogButtonMode : int {
    NoButtons = 0,
    YesNoButtons = 1,
    OkCancelButtons = 2,
    FooterButton = 3 ///< one button labelled with the footer, which is then not drawn as a line
};

/// A top-level widget with an id that reports its buttons to a DialogListener.
class Dialog : public Widget, public ButtonListener {
public:
    static constexpr int kNoResult = INT_MAX;

    /// Class-wide button labels ("Yes", "No", "Ok", "Cancel"); the game sets them from its strings.
    static DualString DialogYesLabel;
    static DualString DialogNoLabel;
    static DualString DialogOkLabel;
    static DualString DialogCancelLabel;
    /// Two-button dialogs exchange their buttons' places (and Ok/Cancel answers).
    static bool DialogSwapButtons;

    Dialog(Image* frameImage, Image* buttonImage, int id, bool isModal, const DualString& title, const DualString& body,
           const DualString& footer, int buttonMode);
    ~Dialog() override;

    /// Both buttons keep a duplicate of the font.
    virtual void SetButtonsFont(Font* font);
    /// Replace the owned fonts with duplicates.
    virtual void SetTitleFont(Font* font);
    virtual void SetBodyFont(Font* font);
    /// The height the dialog needs at this width.
    virtual int MeasureHeight(int width);
    virtual bool IsModal() { return mIsModal; }
    /// Steps the application's loop until the dialog is answered or gone; answers mResult.
    virtual int RunUntilClosed(bool killAfterwards);
    using ButtonListener::ButtonDown;
    /// Reports dialog buttons (1000-1002, or all with mPassAllButtons) to the listener.
    void ButtonDown(int id) override;
    /// Stores the result, then reports it.
    void ButtonActivated(int id) override;
    void ButtonHeld(int /*id*/) override {}

    /// Creates the missing title and body fonts.
    void EnsureFonts();
    /// Draws the frame image, or the plain frame without one.
    void DrawFrame(Graphics* g);
    /// The affirmative button (the second one when swapped).
    DialogButton* GetOkButton();
    /// The cancelling button (the only one when there is a single button).
    DialogButton* GetCancelButton();

    void AttachedToManager(WidgetManager* manager) override;
    void DetachedFromManager(WidgetManager* manager) override;
    void Update() override;
    /// Idle unless the update is to show or hide it by its place on top of the dialogs.
    int GetIdleUpdates() override;
    void Draw(Graphics* g) override;
    void OrderChanged() override;
    void SetVisible(bool visible) override;
    void SetColor(int index, const Color& color) override;
    void Resize(int x, int y, int w, int h) override;
    using Widget::Resize;
    void KeyChar(uint16_t ch) override;
    void KeyDown(int keyCode) override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

    DialogListener* mDialogListener;
    Widget* mDefaultFocus = nullptr;
    Widget* mKeyTarget = nullptr;
    Image* mComponentImage;
    std::unique_ptr<DialogButton> mYesButton;
    std::unique_ptr<DialogButton> mNoButton;
    DualString mTitle;
    DualString mFooter;
    DualString mBody;
    Insets mDragInsets{-8, -8, -8, -8};
    int mButtonMode;
    std::unique_ptr<Font> mTitleFont;
    std::unique_ptr<Font> mBodyFont;
    int mTextJustify = 0;
    int mLineSpacingOffset = 0;
    int mButtonMinWidth = 0;
    int mButtonLabelPadding = 50;
    int mButtonHeight;
    Insets mBackgroundInsets;
    Insets mContentInsets{24, 24, 24, 24};
    int mSpaceAfterTitle = 10;
    bool mDragEnabled = true;
    bool mDragging = false;
    int mDragGrabX = 0;
    int mDragGrabY = 0;
    int mId;
    bool mIsModal;
    int mResult = kNoResult;
    int mTextBottom = 0;
    int mButtonGap = 8;
    int mButtonSideMargin = 0;
    bool mDrawFrame = true;
    bool mStretchFrame = false;
    bool mPassAllButtons = false;
    bool mVisibleOnlyOnTop = false;

private:
    bool AcceptsButton(int id) const;
    void CreateButtons(Image* buttonImage);
    void PlaceButtons();
    /// One drag axis: the new position kept inside the screen by the two insets.
    static int ClampDragAxis(int pos, int size, int screenSize, int nearInset, int farInset);
};

} // namespace Kova
