/*
 * Builds a list, a scrollbar and an overlay as children, taking the first two from the skin where
 * it supplies them. List and scrollbar are linked both ways: the list sends its line count and
 * page size to the scrollbar, which reports its value back to the list. Resize lays both out, and
 * the frame is painted either by Draw, below the children, or by DrawDeferred, above them,
 * depending on mFrameOnTop.
 */
#include "KovaAppFramework/widgets/controls/Listbox.h"

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/GraphicsUtil.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/fonts/SysFont.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"
#include "KovaAppFramework/widgets/controls/ScrollbarWidget.h"
#include "KovaAppFramework/widgets/controls/SimpleOverlayDraw.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"

namespace Kova {

namespace {
constexpr int kPlainScrollbarWidth = 16;
}

Listbox::Listbox(int id, ListListener* listener, DialogSkin* skin)
{
    if (skin) {
        mFrameImage = skin->mListboxImage.Get();
        mList = skin->MakeListWidget(id, listener);
    }
    // A skin that makes no list or scrollbar gets the plain ones.
    if (!mList) {
        Font* font = skin && skin->mControlFont ? skin->mControlFont.Get() : GetDefaultSysFont();
        mList = new ListWidget(id, font, listener);
    }
    mScrollbar = skin ? skin->MakeScrollbar(0, mList) : nullptr;
    if (!mScrollbar) {
        mScrollbar = new ScrollbarWidget(0, mList);
        // The width has to be set now because it is read into mScrollbarWidth below; the height
        // comes with the first layout.
        mScrollbar->Resize(0, 0, kPlainScrollbarWidth, 0);
    }
    mFrameOnTop = true;
    mScrollbar->SetInvisIfNoScroll(true);
    mList->mScrollbar = mScrollbar;
    mScrollbarWidth = mScrollbar->mWidth;
    // Added as the last child so that the frame it draws covers the list and the scrollbar.
    mOverlay = new SimpleOverlayDraw(this);
    AddChild(mList);
    AddChild(mScrollbar);
    AddChild(mOverlay);
}

Listbox* MakeSkinListbox(DialogSkin* skin, int id, ListListener* listener)
{
    Listbox* listbox = skin ? skin->MakeListbox(id, listener) : nullptr;
    return listbox ? listbox : new Listbox(id, listener, skin);
}

Listbox::~Listbox()
{
    RemoveAllChildren(true, false);
}

Rect Listbox::GetListRect()
{
    const Rect& in = mListInsets;
    // Right and bottom insets are added, so negative values shrink the list: width 200 with left 4
    // and right -4 gives 192.
    return Rect(in.mX, in.mY, mWidth + in.mWidth - in.mX, mHeight + in.mHeight - in.mY);
}

Rect Listbox::GetScrollbarRect()
{
    const Rect& in = mScrollbarInsets;
    return Rect(mWidth + in.mX - mScrollbarWidth, in.mY, mScrollbarWidth, mHeight + in.mHeight - in.mY);
}

int Listbox::LayoutChildren()
{
    Rect list = GetListRect();
    if (mScrollbar->mVisible)
        list.mWidth -= mScrollbarWidth;
    mList->Resize(list);
    mScrollbar->Resize(GetScrollbarRect());
    return list.mWidth;
}

void Listbox::Resize(int x, int y, int w, int h)
{
    Widget::Resize(x, y, w, h);
    LayoutChildren();
    // The new page size may have shown or hidden the scrollbar: lay out again for it.
    const int wanted = GetListRect().mWidth - (mScrollbar->mVisible ? mScrollbarWidth : 0);
    if (mList->mWidth != wanted)
        LayoutChildren();
}

void Listbox::ScrollSelectionIntoView()
{
    ScrollLineIntoView(mList->mSelectIdx);
}

void Listbox::ScrollLineIntoView(int line)
{
    if (line < 0)
        return;
    const double page = mList->mPageSize;
    const double value = mScrollbar->mValue;
    if (value > line || line >= value + page - 1)
        mScrollbar->SetValue(line - page / 2);
}

void Listbox::SetFont(Font* font)
{
    mList->SetFont(font);
}

void Listbox::DrawFrame(Graphics* g)
{
    if (mFrameImage)
        g->DrawImageTiledBox(Rect(0, 0, mWidth, mHeight), mFrameImage);
}

void Listbox::Draw(Graphics* g)
{
    if (!mFrameOnTop)
        DrawFrame(g);
}

void Listbox::DrawDeferred(Graphics* g)
{
    if (mFrameOnTop)
        DrawFrame(g);
}

void Listbox::MouseWheel(int delta)
{
    mList->MouseWheel(delta);
}

Listbox* DialogSkin::MakeListbox(int id, ListListener* listener)
{
    return new Listbox(id, listener, this);
}

} // namespace Kova
