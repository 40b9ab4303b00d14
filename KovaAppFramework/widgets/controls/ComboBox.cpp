/*
 * Joins a pop-up list, an optional edit field and an optional drop button into one control, which
 * draws the chosen line itself when it has no edit field. The lines live in the pop-up's list; the
 * box keeps the chosen index in mSelected. The box is the listener of its own list: list calls
 * update the box, then go on to the outer listener under mId. Box presses and button presses meet
 * in DropDown, where the update count stamped by PopupClosed decides whether the list may open
 * again.
 */
#include "KovaAppFramework/widgets/controls/ComboBox.h"

#include <algorithm>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/widgets/WidgetHost.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/controls/ButtonWidget.h"
#include "KovaAppFramework/widgets/controls/EditWidget.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"

namespace Kova {

// The height comes from the list's font, so the pop-up must exist first: a font 16 high gives a
// box 20 high. The width stays 0 until a later Resize.
ComboBox::ComboBox(int id, ListListener* listener, DialogSkin* skin)
    : mPopup(std::make_unique<PopupList>(0, this, skin)), mListener(listener), mId(id)
{
    mHandCursor = true;
    static const int kColors[] = {255, 255, 255, 0, 0, 0, 0, 0, 0};
    SetColors(kColors, 3);
    Resize(0, 0, 0, mPopup->mList->mFont->GetHeight() + 4);
}

ComboBox::~ComboBox()
{
    // The pop-up holds this box as its listener, so it goes while the box is still whole and able
    // to take a last PopupClosed.
    mPopup.reset();
    RemoveAllChildren(true, false);
}

void ComboBox::CreateEditField(DialogSkin* skin, EditListener* editListener)
{
    if (mEdit)
        return;
    // An EditWidget must have a listener; the box can be one because EditListener's defaults
    // accept every key and text.
    EditListener* target = editListener ? editListener : this;
    mEdit = skin ? skin->MakeEditWidget(0, target) : new EditWidget(0, target);
    AddChild(mEdit);
    if (mWidth > 0)
        Resize(mX, mY, mWidth, mHeight);
}

void ComboBox::SetDropButton(ButtonWidget* button)
{
    mDropButton = button;
    button->mId = 0;
    button->mButtonListener = this;
    // A press on the box itself then sounds like one on the button, unless the box already has a
    // sound.
    if (mClickSoundId == -1)
        mClickSoundId = button->mClickSound;
    button->SetVisible(mDropButtonVisible);
    AddChild(button);
}

void ComboBox::SetDropButtonVisible(bool visible)
{
    mDropButtonVisible = visible;
    if (mDropButton)
        mDropButton->SetVisible(visible);
    MarkDirty();
}

void ComboBox::DropDown()
{
    // The press that just closed the pop-up must not open it again.
    if (mLastPopupCloseCount == mUpdateCount)
        return;
    if (mPopup->IsShown()) {
        mPopup->Close();
        return;
    }
    if (!mManager)
        return;
    // With the box at (50, 100), 120 by 20, and a gap of 2, the list is asked for at y 122, and
    // the rectangle to keep free runs from y 98 to 122.
    const Point abs = GetAbsolutePosition();
    const Rect avoid(abs.mX, abs.mY - mPopupGap, mWidth, mHeight + 2 * mPopupGap);
    mPopup->Show(mManager, abs.mX, abs.mY + mHeight + mPopupGap, mWidth, mMaxPopupHeight, &avoid);
}

void ComboBox::MouseDown(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/)
{
    // DropDown makes the same test, but here it also keeps the click sound from playing for the
    // press that closed the list.
    if (mLastPopupCloseCount == mUpdateCount)
        return;
    if (mClickSoundId != -1 && mManager)
        GetWidgetHost().PlaySample(mClickSoundId);
    DropDown();
}

void ComboBox::ButtonDown(int /*id*/)
{
    DropDown();
}

// mSelected is stored before the listener is told, so GetSelectedText gives the new line inside
// that call. The copied text is fully selected, so the next typed character replaces it.
void ComboBox::LineClicked(int /*id*/, int line, int clickCount)
{
    MarkDirty();
    mSelected = line;
    mPopup->SetSelect(line);
    if (mEdit && mCopyToEdit) {
        mEdit->SetText(mPopup->GetStringAt(line), true, true);
        if (mManager)
            mManager->SetFocus(mEdit);
    }
    if (mListener)
        mListener->LineClicked(mId, line, clickCount);
}

void ComboBox::PopupClosed(int /*id*/)
{
    mLastPopupCloseCount = mUpdateCount;
    if (mListener)
        mListener->PopupClosed(mId);
}

void ComboBox::DrawCustomLine(Graphics* g, int /*id*/, int line, int y, DualString& text, int x, int textY)
{
    if (mListener)
        mListener->DrawCustomLine(g, mId, line, y, text, x, textY);
}

void ComboBox::Update()
{
    Widget::Update();
}

bool ComboBox::HasShownDropButton() const
{
    return mDropButton && mDropButtonVisible;
}

// A box 120 wide with a shown button of 16 and a gap of 2 leaves 102.
int ComboBox::TextAreaWidth() const
{
    return HasShownDropButton() ? mWidth - mDropButton->mWidth - mDropButtonGap : mWidth;
}

void ComboBox::Resize(int x, int y, int w, int h)
{
    Widget::Resize(x, y, w, h);
    if (mDropButton)
        mDropButton->Move(mWidth - mDropButton->mWidth, (mHeight - mDropButton->mHeight) / 2);
    if (mEdit)
        mEdit->Resize(0, mTextInsets.mY, TextAreaWidth(), mHeight - mTextInsets.mY - mTextInsets.mHeight);
}

// A back image covers just the text area, and is left out when the edit field draws its own border
// image; the plain background covers the full width.
void ComboBox::Draw(Graphics* g)
{
    const int w = TextAreaWidth();
    if (mBackImage) {
        if (!(mEdit && mEdit->mBorderImage))
            g->DrawImageTiledBox(Rect(0, 0, w, mHeight), mBackImage);
    } else {
        g->SetColor(GetColor(0));
        g->FillRect(0, 0, mWidth, mHeight);
    }
    if (!mEdit && mSelected >= 0 && mSelected < mPopup->GetLineCount())
        DrawSelectedText(g, w);
    if (!mBackImage) {
        g->SetColor(GetColor(1));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
    if (!mDropButton && mDropButtonVisible)
        DrawArrow(g);
}

void ComboBox::DrawSelectedText(Graphics* g, int width)
{
    Font* font = mPopup->mList->mFont;
    const DualString text = mPopup->GetStringAt(mSelected);
    const int left = mTextInsets.mX;
    const int right = mTextInsets.mWidth;
    // Centres the text between the insets: width 120, insets of 4 and a text of 40 give x 40. A
    // text too long to fit starts at the left inset and is clipped on the right.
    const int x = std::max(left, (width - right + left - font->StringWidth(text)) / 2);
    const int baseline = (mHeight - font->GetHeight()) / 2 + font->GetAscent();
    g->PushState();
    g->IntersectClip(left, 0, width - right - left, mHeight);
    g->SetFont(font);
    g->SetColor(GetColor(2));
    g->DrawString(text, x, baseline);
    g->PopState();
}

void ComboBox::DrawArrow(Graphics* g)
{
    g->SetColor(GetColor(1));
    const int x = mWidth - 12;
    const int y = mHeight / 2 - 2;
    // Rows of 7, 5, 3 and 1 pixels form a triangle pointing down.
    for (int row = 0; row < 4; ++row)
        g->FillRect(x + row, y + row, 7 - 2 * row, 1);
}

void ComboBox::RemoveAll()
{
    mPopup->RemoveAll();
    // With no lines index 0 is out of range and GetSelectedText gives an empty text; the first
    // line added later becomes the shown one.
    mSelected = 0;
    MarkDirty();
}

int ComboBox::AddLine(const DualString& text, bool sorted)
{
    MarkDirty();
    return mPopup->AddLine(text, sorted);
}

DualString ComboBox::GetSelectedText()
{
    if (mSelected < 0 || mSelected >= mPopup->GetLineCount())
        return DualString();
    return mPopup->GetStringAt(mSelected);
}

DualString ComboBox::GetEditText()
{
    return mEdit ? mEdit->mString : DualString();
}

void ComboBox::SetSelection(int index)
{
    if (index < 0 || index >= mPopup->GetLineCount())
        return;
    mSelected = index;
    mPopup->SetSelect(index);
    MarkDirty();
}

void ComboBox::SelectByText(const DualString& text)
{
    if (mEdit)
        mEdit->SetText(text, true, true);
    const int line = mPopup->mList->GetLineIdx(text);
    if (line >= 0)
        mPopup->SetSelect(line);
}

void ComboBox::SetFont(Font* font)
{
    mPopup->SetFont(font);
    if (mEdit)
        mEdit->SetFont(font);
    MarkDirty();
}

ComboBox* DialogSkin::MakeComboBox(int id, ListListener* listener)
{
    return new ComboBox(id, listener, this);
}

} // namespace Kova
