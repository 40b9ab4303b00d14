/*
 * Places a skinned list box inside a SimpleDialog and turns clicks and keys into a selection or
 * the activation of the Yes button. The constructor keeps direct pointers to the box's list and
 * scrollbar, and Resize positions the box once the base has laid out the rest. The selection lives
 * only in the list, so the getters read it there.
 */
#include "KovaAppFramework/widgets/dialogs/ListDialog.h"

#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"
#include "KovaAppFramework/widgets/controls/Listbox.h"
#include "KovaAppFramework/widgets/controls/ScrollbarWidget.h"

namespace Kova {

namespace {
constexpr int kReturnKey = 13;
}

ListDialog::ListDialog(int id, bool isModal, const DualString& title, const DualString& body, const DualString& footer,
                       int buttonMode)
    : SimpleDialog(id, isModal, title, body, footer, buttonMode)
{
    mListbox = MakeSkinListbox(mSkin.Get(), 0, this);
    mList = mListbox->mList;
    mScrollbar = mListbox->mScrollbar;
    mButtonAreaHeight = 100;
    if (mSkin->mListboxImage)
        mList->mDrawOutline = false;
    AddChild(mListbox);
}

ListDialog::~ListDialog()
{
    // Runs before the base destructor releases mSkin, so the box made from that skin goes first.
    RemoveAllChildren(true, false);
}

DualString ListDialog::GetSelectedText()
{
    return mList->GetStringAt(mList->mSelectIdx);
}

int ListDialog::GetSelectedIndex()
{
    return mList->mSelectIdx;
}

bool ListDialog::SelectText(const DualString& text)
{
    for (int line = 0; line < mList->GetLineCount(); ++line)
        if (mList->GetStringAt(line).CompareNoCase(text) == 0)
            return SelectIndex(line);
    return false;
}

bool ListDialog::SelectIndex(int line)
{
    if (line < 0 || line >= mList->GetLineCount())
        return false;
    mList->SetSelect(line);
    ScrollToSelection();
    return true;
}

void ListDialog::ScrollToSelection()
{
    if (mList->mSelectIdx >= 0)
        SetScrollValue(mList->mSelectIdx - mList->mPageSize * 0.5);
}

void ListDialog::SetScrollValue(double value)
{
    mScrollbar->SetValue(value);
}

void ListDialog::Relayout()
{
    Resize(mX, mY, mWidth, mHeight);
}

// For a height of 400 with 50 above the list and 100 for buttons, the list starts at 50 and is 250
// high. A mListAdjust.mY of 10 makes that 60 and 240, so the bottom edge stays at 300. Setting
// mListTop alone moves the list without changing its height.
Rect ListDialog::GetListRect()
{
    const Insets& in = mContentInsets;
    const int titleHeight = mTitleFont ? mTitleFont->GetHeight() : 0;
    const int above = in.mTop + titleHeight + mSpaceAfterTitle;
    Rect r;
    r.mX = in.mLeft + mListAdjust.mX;
    r.mY = mListTop > 0 ? mListTop : above + mListAdjust.mY;
    r.mWidth = mWidth - in.mLeft - in.mRight - mListAdjust.mX + mListAdjust.mWidth;
    r.mHeight = mListBottom > 0 ? mListBottom - r.mY
                                : mHeight - above - mButtonAreaHeight - mListAdjust.mY + mListAdjust.mHeight;
    return r;
}

void ListDialog::Resize(int x, int y, int w, int h)
{
    SimpleDialog::Resize(x, y, w, h);
    mListbox->Resize(GetListRect());
}

void ListDialog::LineClicked(int id, int line, int clickCount)
{
    if (id != mList->mId)
        return;
    // Selected before the activation, so a listener that asks for the selection gets the clicked
    // line.
    mList->SetSelect(line);
    if (clickCount == 2)
        ButtonActivated(DialogButtonYes);
}

void ListDialog::KeyDown(int keyCode)
{
    if (keyCode == kReturnKey)
        ButtonActivated(DialogButtonYes);
    else
        mList->KeyDown(keyCode);
}

void ListDialog::MouseWheel(int delta)
{
    mList->MouseWheel(delta);
}

} // namespace Kova
