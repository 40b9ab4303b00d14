/*
 * Lays out, draws and runs a message box whose buttons are owned by the dialog but live beside it
 * as children of the widget manager. Because of that, attaching, ordering, visibility, button
 * colours and placement each have to be passed on to the buttons by hand. A button press comes
 * back through ButtonActivated, which stores the result that RunUntilClosed is waiting for and
 * tells the listener. MeasureHeight and Draw walk through title, body and footer with the same
 * spacing rules, so a change to one needs the same change in the other.
 */
#include "KovaAppFramework/widgets/dialogs/Dialog.h"

#include <algorithm>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/fonts/SysFont.h"
#include "KovaAppFramework/platform/CursorNumber.h"
#include "KovaAppFramework/widgets/WidgetHost.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

namespace Kova {

// The labels are read when a dialog creates its buttons, so a later change affects only dialogs
// made afterwards.
DualString Dialog::DialogYesLabel("Yes");
DualString Dialog::DialogNoLabel("No");
DualString Dialog::DialogOkLabel("Ok");
DualString Dialog::DialogCancelLabel("Cancel");
bool Dialog::DialogSwapButtons = false;

Dialog::Dialog(Image* frameImage, Image* buttonImage, int id, bool isModal, const DualString& title,
               const DualString& body, const DualString& footer, int buttonMode)
    : mDialogListener(GetWidgetHost().GetDialogListener()), mComponentImage(frameImage), mTitle(title), mFooter(footer),
      mBody(body), mButtonMode(buttonMode), mButtonHeight(buttonImage ? buttonImage->GetHeight() : 24), mId(id),
      mIsModal(isModal)
{
    mHasTransparency = true;
    mDrawPriority = 1;
    // SetColor hands colours on only to buttons that already exist, so the buttons are made before
    // the colours are set.
    CreateButtons(buttonImage);
    // Bevelled buttons (no image) are light grey: their labels are black.
    const int label = buttonImage ? 255 : 0;
    // Seven RGB triples: 0 title, 1 body, 2 footer, 3 and 4 passed to the buttons, 5 the plain
    // frame's fill and 6 its outline.
    const int colors[] = {255,   255,   255,   255,   255, 0,  255, 255, 255, label, label,
                          label, label, label, label, 80,  80, 80,  255, 255, 255};
    SetColors(colors, 7);
}

Dialog::~Dialog()
{
    // A dialog deleted while still in the tree must not leave its buttons there.
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
        if (button && button->mParent)
            button->mParent->RemoveChild(button);
}

void Dialog::CreateButtons(Image* buttonImage)
{
    // Any other mode leaves both pointers null, and a single button is always mYesButton; the rest
    // of the class tests the pointers, not the mode.
    if (mButtonMode == FooterButton) {
        mYesButton = std::make_unique<DialogButton>(buttonImage, DialogButtonYes, this);
        mYesButton->mLabel = mFooter;
    } else if (mButtonMode == YesNoButtons || mButtonMode == OkCancelButtons) {
        const bool yesNo = mButtonMode == YesNoButtons;
        mYesButton = std::make_unique<DialogButton>(buttonImage, DialogButtonYes, this);
        mYesButton->mLabel = yesNo ? DialogYesLabel : DialogOkLabel;
        mNoButton = std::make_unique<DialogButton>(buttonImage, DialogButtonNo, this);
        mNoButton->mLabel = yesNo ? DialogNoLabel : DialogCancelLabel;
    }
}

void Dialog::SetButtonsFont(Font* font)
{
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
        if (button)
            button->SetFont(font);
}

void Dialog::SetTitleFont(Font* font)
{
    mTitleFont = font ? font->Duplicate() : nullptr;
}

void Dialog::SetBodyFont(Font* font)
{
    mBodyFont = font ? font->Duplicate() : nullptr;
}

// Runs on first measuring or drawing, so fonts set before that are kept and no system font is
// created for them.
void Dialog::EnsureFonts()
{
    if (!mTitleFont)
        mTitleFont = SysFont::Create("Arial Unicode MS", 14, false, false, false);
    if (!mBodyFont)
        mBodyFont = SysFont::Create("Arial Unicode MS", 12, false, false, false);
}

// With content insets of 24, no background insets or ascent padding, a title 20 high, a body 40
// high and a 24-pixel button, the height is 48 + 20 + (10 + 40) + (8 + 24 + 8) = 158.
int Dialog::MeasureHeight(int width)
{
    EnsureFonts();
    int h = mBackgroundInsets.mTop + mBackgroundInsets.mBottom + mContentInsets.mTop + mContentInsets.mBottom;
    bool anything = false;
    if (!mTitle.IsEmpty()) {
        h += mTitleFont->GetHeight() - mTitleFont->GetAscentPadding();
        anything = true;
    }
    if (!mBody.IsEmpty()) {
        if (anything)
            h += mSpaceAfterTitle;
        Graphics g;
        g.SetFont(mBodyFont.get());
        // Must equal the width Draw wraps to, or the line count could differ from the measured
        // one; the 4 is a 2-pixel margin on each side.
        const int textWidth = width - 4 - mContentInsets.mLeft - mContentInsets.mRight - mBackgroundInsets.mLeft -
                              mBackgroundInsets.mRight;
        h += MeasureWordWrappedHeight(&g, textWidth, mBody, mBodyFont->GetLineSpacing() + mLineSpacingOffset);
        anything = true;
    }
    if (!mFooter.IsEmpty() && mButtonMode != FooterButton) {
        h += (anything ? 8 : 0) + mTitleFont->GetLineSpacing();
        anything = true;
    }
    if (mYesButton)
        h += (anything ? 8 : 0) + mButtonHeight + 8;
    return h;
}

int Dialog::RunUntilClosed(bool killAfterwards)
{
    WidgetHost& host = GetWidgetHost();
    // The loop also ends when the dialog leaves its manager or the host stops stepping; the answer
    // is then still kNoResult unless a button was pressed.
    while (mResult == kNoResult && mManager && host.StepMainLoop()) {
    }
    if (killAfterwards)
        host.KillDialog(mId);
    return mResult;
}

bool Dialog::AcceptsButton(int id) const
{
    return mPassAllButtons || (id >= DialogButtonYes && id <= DialogButtonThird);
}

void Dialog::ButtonDown(int id)
{
    if (AcceptsButton(id) && mDialogListener)
        mDialogListener->DialogButtonDown(mId, id);
}

void Dialog::ButtonActivated(int id)
{
    if (!AcceptsButton(id))
        return;
    // Stored before the listener is called, so a listener that looks at mResult already finds the
    // answer.
    mResult = id;
    if (mDialogListener)
        mDialogListener->DialogButtonActivated(mId, id);
}

DialogButton* Dialog::GetOkButton()
{
    return DialogSwapButtons && mNoButton ? mNoButton.get() : mYesButton.get();
}

DialogButton* Dialog::GetCancelButton()
{
    return !mNoButton || DialogSwapButtons ? mYesButton.get() : mNoButton.get();
}

void Dialog::AttachedToManager(WidgetManager* manager)
{
    Widget::AttachedToManager(manager);
    // The buttons are the dialog's siblings, drawn and hit in front of it.
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
        if (button)
            manager->AddChild(button);
}

void Dialog::DetachedFromManager(WidgetManager* manager)
{
    Widget::DetachedFromManager(manager);
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
        if (button)
            manager->RemoveChild(button);
}

void Dialog::OrderChanged()
{
    // The buttons are children of the manager, so they can be placed relative to the dialog only
    // while it is a direct child of the manager too.
    if (!mManager || mParent != mManager)
        return;
    for (DialogButton* button : {mNoButton.get(), mYesButton.get()})
        if (button)
            mManager->MoveInFront(button, this);
}

void Dialog::SetVisible(bool visible)
{
    if (visible == mVisible)
        return;
    // Hiding a sibling does not hide the buttons, so they are switched along with the dialog.
    Widget::SetVisible(visible);
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
        if (button)
            button->SetVisible(visible);
}

void Dialog::SetColor(int index, const Color& color)
{
    Widget::SetColor(index, color);
    if (index != 3 && index != 4)
        return;
    // Dialog colours 3 and 4 become button colours 0 and 1.
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
        if (button)
            button->SetColor(index - 3, color);
}

void Dialog::Update()
{
    Widget::Update();
    const std::list<Dialog*>& dialogs = GetWidgetHost().GetDialogList();
    // With no dialogs listed there is no top one, and the visibility stays as it is.
    if (!mVisibleOnlyOnTop || dialogs.empty())
        return;
    const bool onTop = dialogs.back() == this;
    if (onTop != mVisible)
        SetVisible(onTop);
}

int Dialog::GetIdleUpdates()
{
    const std::list<Dialog*>& dialogs = GetWidgetHost().GetDialogList();
    // The same test as in Update: 0 while the visibility disagrees with the place in the list, so
    // that the next update can correct it.
    if (mVisibleOnlyOnTop && !dialogs.empty() && (dialogs.back() == this) != mVisible)
        return 0;
    return kIdleForever;
}

void Dialog::Resize(int x, int y, int w, int h)
{
    Widget::Resize(x, y, w, h);
    PlaceButtons();
}

void Dialog::PlaceButtons()
{
    if (!mYesButton)
        return;
    // In the manager's coordinates, hence the added mX and mY, because the buttons are not
    // children of the dialog.
    const int left = mX + mBackgroundInsets.mLeft + mContentInsets.mLeft;
    const int innerWidth = mWidth - mBackgroundInsets.mLeft - mContentInsets.mLeft - mBackgroundInsets.mRight -
                           mContentInsets.mRight;
    const int top = mY + mHeight - mButtonHeight - mContentInsets.mBottom - mBackgroundInsets.mBottom;
    if (mNoButton) {
        // An inner width of 352 with no side margin and a gap of 8 gives two buttons of 172, the
        // second 180 pixels after the first. An odd remainder is dropped, leaving one pixel free
        // on the right.
        const int w = (innerWidth - 2 * mButtonSideMargin - mButtonGap) / 2;
        Rect yes(left + mButtonSideMargin, top, w, mButtonHeight);
        Rect no(yes.mX + w + mButtonGap, top, w, mButtonHeight);
        if (DialogSwapButtons)
            std::swap(yes, no);
        mYesButton->Resize(yes);
        mNoButton->Resize(no);
    } else if (mButtonMinWidth > 0) {
        // With a minimum of 100 and a padding of 50, a label 80 wide makes the button 130 wide,
        // while one 30 wide stays at 100.
        const int w = std::max(mButtonMinWidth, mYesButton->GetLabelWidth() + mButtonLabelPadding);
        mYesButton->Resize(left + (innerWidth - w) / 2, top, w, mButtonHeight);
    } else {
        mYesButton->Resize(left, top, innerWidth, mButtonHeight);
    }
}

void Dialog::DrawFrame(Graphics* g)
{
    const Rect frame(mBackgroundInsets.mLeft, mBackgroundInsets.mTop,
                     mWidth - mBackgroundInsets.mLeft - mBackgroundInsets.mRight,
                     mHeight - mBackgroundInsets.mTop - mBackgroundInsets.mBottom);
    if (mComponentImage) {
        if (mStretchFrame)
            g->DrawImageStretched(mComponentImage, frame,
                                  Rect(0, 0, mComponentImage->GetWidth(), mComponentImage->GetHeight()));
        else
            g->DrawImageTiledBox(frame, mComponentImage);
        return;
    }
    // The plain frame uses fixed 12-pixel margins and ignores the background insets.
    const int w = mWidth;
    const int h = mHeight;
    g->SetColor(GetColor(6, Color(255, 255, 255)));
    g->DrawRect(12, 12, w - 25, h - 25);
    g->SetColor(GetColor(5, Color(80, 80, 80)));
    g->FillRect(13, 13, w - 26, h - 26);
    g->SetColor(Color(0, 0, 0, 128));
    // The shadow's right strip stops at h - 12, where the bottom strip begins; an overlap would
    // darken the corner, as the black is half transparent.
    g->FillRect(w - 12, 24, 12, h - 36);
    g->FillRect(24, h - 12, w - 24, 12);
}

void Dialog::Draw(Graphics* g)
{
    EnsureFonts();
    if (mDrawFrame)
        DrawFrame(g);
    int y = mBackgroundInsets.mTop + mContentInsets.mTop;
    if (!mTitle.IsEmpty()) {
        g->SetFont(mTitleFont.get());
        g->SetColor(GetColor(0));
        // From here y is the title's baseline; the next step moves it below the title, so that the
        // total advance is the height without the ascent padding plus the gap.
        y += mTitleFont->GetAscent() - mTitleFont->GetAscentPadding();
        DrawCenteredLine(g, y, mTitle);
        y += mTitleFont->GetHeight() - mTitleFont->GetAscent() + mSpaceAfterTitle;
    }
    g->SetFont(mBodyFont.get());
    g->SetColor(GetColor(1));
    const int left = mBackgroundInsets.mLeft + mContentInsets.mLeft + 2;
    const int width = mWidth - 4 - mBackgroundInsets.mLeft - mContentInsets.mLeft - mBackgroundInsets.mRight -
                      mContentInsets.mRight;
    // The rectangle's height of 0 is not a limit here; the returned height of the wrapped text
    // moves y to the body's end.
    y += DrawWordWrapped(g, Rect(left, y, width, 0), mBody, mBodyFont->GetLineSpacing() + mLineSpacingOffset,
                         mTextJustify);
    if (!mFooter.IsEmpty() && mButtonMode != FooterButton) {
        g->SetFont(mTitleFont.get());
        g->SetColor(GetColor(2));
        y += mTitleFont->GetLineSpacing() + 8;
        DrawCenteredLine(g, y, mFooter);
    }
    // In the dialog's own coordinates, and up to date only after a draw.
    mTextBottom = y;
}

void Dialog::KeyChar(uint16_t ch)
{
    if (mKeyTarget)
        mKeyTarget->KeyChar(ch);
}

void Dialog::KeyDown(int keyCode)
{
    if (mKeyTarget)
        mKeyTarget->KeyDown(keyCode);
}

void Dialog::MouseDown(int x, int y, int button, int /*clickCount*/)
{
    // Only button 0 starts a drag, while MouseUp ends it whichever button is released.
    if (button != 0 || !mDragEnabled)
        return;
    GetWidgetHost().SetCursor(CURSOR_DRAGGING);
    mDragging = true;
    mDragGrabX = x;
    mDragGrabY = y;
}

void Dialog::MouseUp(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/)
{
    if (!mDragging)
        return;
    GetWidgetHost().SetCursor(CURSOR_POINTER);
    mDragging = false;
}

// A dialog 300 wide on a screen of 800 with both insets at -8 can move from -8 to 508, so 8 pixels
// may hang over either edge. The far edge is checked last and wins when the dialog does not fit.
int Dialog::ClampDragAxis(int pos, int size, int screenSize, int nearInset, int farInset)
{
    if (pos < nearInset)
        pos = nearInset;
    if (pos + size > screenSize - farInset)
        pos = screenSize - size - farInset;
    return pos;
}

void Dialog::MouseDrag(int x, int y)
{
    if (!mDragging || !mManager)
        return;
    // x and y are relative to the dialog: at mX 100, grabbed at 30, a pointer at 50 asks for
    // position 120.
    const int newX = ClampDragAxis(mX + x - mDragGrabX, mWidth, mManager->mWidth, mDragInsets.mLeft,
                                   mDragInsets.mRight);
    const int newY = ClampDragAxis(mY + y - mDragGrabY, mHeight, mManager->mHeight, mDragInsets.mTop,
                                   mDragInsets.mBottom);
    // The grab point keeps following the pointer, but never closer than 8 pixels to an edge.
    mDragGrabX = std::clamp(x - newX + mX, 8, std::max(8, mWidth - 9));
    // The inner max keeps the upper bound from falling below 8 in a tiny dialog, as std::clamp
    // requires.
    mDragGrabY = std::clamp(y - newY + mY, 8, std::max(8, mHeight - 9));
    // Move comes last because the grab points above are worked out from the old mX and mY.
    Move(newX, newY);
}

} // namespace Kova
