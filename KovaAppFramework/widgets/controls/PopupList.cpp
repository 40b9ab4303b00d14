/*
 * Lends a list box to a widget manager as a pop-up and takes it back when it closes. Show measures
 * and places it, hands it to the manager and takes the focus; after that a lost focus, Escape or a
 * chosen line leads to Close. Close only asks the manager to drop the pop-up; the state changes in
 * DetachedFromManager, which clears mShown, restores the focus and tells the owner. Clicks and
 * custom drawing from the inner list arrive here and are passed on under the pop-up's own id.
 */
#include "KovaAppFramework/widgets/controls/PopupList.h"

#include <algorithm>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"
#include "KovaAppFramework/widgets/controls/Listbox.h"

namespace Kova {

namespace {
const Color kTitleFill(0x40, 0x40, 0xA0, 255);

/// The plain list's colours by slot: background, outline, text, hovered text,
/// selected fill, selected text, hovered fill.
void SetClassicColors(ListWidget* list)
{
    list->SetColor(0, Color(255, 255, 255, 255));
    list->SetColor(1, Color(0, 0, 0, 255));
    list->SetColor(2, Color(0, 0, 0, 255));
    list->SetColor(3, Color(255, 255, 255, 255));
    list->SetColor(4, Color(0, 0, 0x80, 255));
    list->SetColor(7, Color(0, 0, 0x80, 255));
    list->SetColor(5, Color(255, 255, 255, 255));
}
} // namespace

PopupList::PopupList(int id, ListListener* listener, DialogSkin* skin) : mId(id), mListener(listener)
{
    if (skin) {
        mListbox = MakeSkinListbox(skin, 0, this);
    } else {
        mListbox = new Listbox(0, this, nullptr);
        SetClassicColors(mListbox->mList);
    }
    mList = mListbox->mList;
    mTitleHeight = 20;
    AddChild(mListbox);
}

PopupList::~PopupList()
{
    // Closing here still runs this class's DetachedFromManager, so the listener gets PopupClosed
    // during destruction and must still exist.
    if (mShown)
        Close();
    // Still lent to the manager (closed some other way): take it back.
    if (mParent)
        mParent->RemoveChild(this);
    RemoveChild(mListbox);
    delete mListbox;
}

void PopupList::Show(WidgetManager* manager, int x, int y, int width, int maxHeight, const Rect* avoid)
{
    // A second Show first ends the earlier one, PopupClosed included, before any new state is set.
    if (mShown)
        Close();
    mShown = true;
    const int title = TitleHeight();
    const int lines = mList->GetLineCount();
    const int height = std::min(title + mList->GetItemHeight() * lines + 8, maxHeight);
    Rect r(x, y, width, height);
    const int screenW = manager->mWidth;
    const int screenH = manager->mHeight;
    // The right and bottom edges are pulled in first, then the left and top, so a pop-up too large
    // for the screen starts at the margin. On a screen 800 wide, x 700 with width 200 becomes 800
    // - 200 - 4 = 596.
    if (r.mX + r.mWidth > screenW - kScreenMargin)
        r.mX = screenW - r.mWidth - kScreenMargin;
    r.mX = std::max(r.mX, kScreenMargin);
    if (r.mY + r.mHeight > screenH - kScreenMargin)
        r.mY = screenH - r.mHeight - kScreenMargin;
    r.mY = std::max(r.mY, kScreenMargin);
    if (avoid)
        AvoidRect(r, *avoid);
    Resize(r);
    mListbox->ScrollSelectionIntoView();
    manager->SetPopupWidget(this, PopupAddAsChild | PopupRemoveOnClose);
    manager->SetFocus(this);
}

// The pop-up leaves along the axis with the smaller overlap, upwards or leftwards first. At y 90
// and 150 high, against a rectangle at y 80 and 20 high with the same 200 columns, the overlap is
// 200 x 10; above would be 80 - 150 = -70, so it goes below, to y 100.
void PopupList::AvoidRect(Rect& popup, const Rect& avoid)
{
    const Rect overlap = popup.Intersection(avoid);
    if (overlap.mWidth <= 0 || overlap.mHeight <= 0)
        return;
    if (overlap.mWidth > overlap.mHeight) {
        popup.mY = avoid.mY - popup.mHeight;
        if (popup.mY <= 3)
            popup.mY = avoid.mY + avoid.mHeight;
    } else {
        popup.mX = avoid.mX - popup.mWidth;
        if (popup.mX <= 3)
            popup.mX = avoid.mX + avoid.mWidth;
    }
}

void PopupList::Close()
{
    if (mManager && mManager->mPopupWidget == this)
        (void)mManager->ClosePopupOnClick(0, 0);
}

void PopupList::DetachedFromManager(WidgetManager* manager)
{
    Widget::DetachedFromManager(manager);
    if (!mShown)
        return;
    // Cleared before the focus moves and the listener runs, so one showing is reported closed once
    // and a Show made from PopupClosed starts afresh.
    mShown = false;
    if (mRefocusWidget)
        manager->SetFocus(mRefocusWidget);
    if (mListener)
        mListener->PopupClosed(mId);
}

void PopupList::Resize(int x, int y, int w, int h)
{
    Widget::Resize(x, y, w, h);
    const int title = TitleHeight();
    mListbox->Resize(0, title, w, h - title);
}

void PopupList::Draw(Graphics* g)
{
    if (mTitle.IsEmpty())
        return;
    g->SetColor(kTitleFill);
    g->FillRect(0, 0, mWidth, mTitleHeight);
    g->SetColor(Color(0, 0, 0, 255));
    g->DrawRect(0, 0, mWidth - 1, mTitleHeight - 1);
    Font* font = mList->mFont;
    g->SetFont(font);
    g->SetColor(Color(255, 255, 255, 255));
    g->DrawString(mTitle, (mWidth - font->StringWidth(mTitle)) / 2, (mTitleHeight + font->GetAscent()) / 2);
}

void PopupList::LineClicked(int /*id*/, int line, int clickCount)
{
    // The owner hears PopupClosed before LineClicked. It must not delete the pop-up in the first
    // call, because mListener is read again afterwards.
    Close();
    if (mListener)
        mListener->LineClicked(mId, line, clickCount);
}

void PopupList::DrawCustomLine(Graphics* g, int /*id*/, int line, int y, DualString& text, int x, int textY)
{
    if (mListener)
        mListener->DrawCustomLine(g, mId, line, y, text, x, textY);
}

void PopupList::LostFocus()
{
    Widget::LostFocus();
    Close();
}

void PopupList::KeyDown(int keyCode)
{
    if (keyCode == kEscapeKey)
        Close();
    else
        Widget::KeyDown(keyCode);
}

void PopupList::MouseWheel(int delta)
{
    mList->MouseWheel(delta);
}

void PopupList::RemoveAll()
{
    mList->RemoveAll();
}

int PopupList::AddLine(const DualString& text, bool sorted)
{
    return mList->AddLine(text, sorted);
}

void PopupList::SetLineText(int index, const DualString& text)
{
    if (index >= 0 && index < mList->GetLineCount())
        mList->SetLineText(index, text);
}

void PopupList::SetLineData(int index, int value)
{
    mList->SetLineData(index, value);
}

int PopupList::GetLineData(int index)
{
    return mList->GetLineData(index);
}

DualString PopupList::GetStringAt(int index)
{
    return mList->GetStringAt(index);
}

int PopupList::GetLineCount()
{
    return mList->GetLineCount();
}

void PopupList::SetLineCount(int count)
{
    mList->SetLineCount(count);
}

void PopupList::SetSelect(int index)
{
    mList->SetSelect(index);
}

void PopupList::SetFont(Font* font)
{
    mListbox->SetFont(font);
}

// Whether there is a title decides the total height and where the list starts, and these are
// worked out in Show and Resize, so set the title before showing.
void PopupList::SetTitle(const DualString& title)
{
    mTitle = title;
    MarkDirty();
}

} // namespace Kova
