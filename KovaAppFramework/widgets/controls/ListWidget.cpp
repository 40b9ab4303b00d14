/*
 * Keeps parallel vectors of texts, colours, data and optional backgrounds, and draws the rows from
 * a fractional top position to the end of the page. Operations on a chain start at its head and
 * follow mChildList, so that one index means the same row in each column. Adding and removing
 * lines ends in LinesChanged, which updates the scrollbar; the scrollbar answers through
 * ScrollValueChanged, which sets the position down the chain. Mouse, touch and key input becomes a
 * line index reported to the listener. Resize derives the page size that scrolling and drawing
 * rely on.
 */
#include "KovaAppFramework/widgets/controls/ListWidget.h"

#include <algorithm>
#include <numeric>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/platform/CursorNumber.h"
#include "KovaAppFramework/widgets/ConcatString.h"
#include "KovaAppFramework/widgets/WidgetHost.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/controls/ScrollbarWidget.h"
#include "KovaAppFramework/widgets/touch/TouchScrollWidget.h"

namespace Kova {

ListWidget::ListWidget(int id, Font* font, ListListener* listener)
    : mId(id), mFont(font), mSortFunc([](const DualString& a, const DualString& b) { return a.Compare(b); }),
      mListListener(listener), mItemHeight(font ? font->GetHeight() : -1)
{
    // Six RGB triples, in the order the drawing code indexes them: 0 background, 1 outline, 2 text
    // of new lines, 3 hovered text, 4 selection fill, 5 selected text. Indexes 6 to 8 are optional
    // extras that are tested with HasColor before use.
    static const int kColors[] = {255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 192, 0, 0, 0, 128, 255, 255, 255};
    SetColors(kColors, 6);
}

ListWidget::~ListWidget()
{
    if (!mTouchScroller)
        return;
    // The scroller can outlive this list when its deletion is deferred, so both of its pointers
    // back to the list are cleared first.
    mTouchScroller->mTarget = nullptr;
    mTouchScroller->mList = nullptr;
    RemoveChild(mTouchScroller);
    // The scroller may be the widget whose input led here: it goes once
    // the current input has been handled.
    if (!GetWidgetHost().SafeDeleteWidget(mTouchScroller))
        delete mTouchScroller;
}

ListWidget* ListWidget::Head()
{
    ListWidget* head = this;
    while (head->mParentList)
        head = head->mParentList;
    return head;
}

// The link to the next list is read after fn returns, so fn must not delete or unlink the list it
// is given. A return inside fn ends the work for that list only; the walk goes on and the list is
// still marked dirty.
template <typename Fn> void ListWidget::ForChain(Fn&& fn)
{
    for (ListWidget* list = Head(); list; list = list->mChildList) {
        fn(*list);
        list->MarkDirty();
    }
}

DualString ListWidget::GetSortKey(int index)
{
    // Padding makes numbers sort by value when compared as text: with a pad length of 3, "7"
    // becomes "007" and comes before "012". If the next list has "b" in that row, the joined key
    // is "007b", or "b007" when mSortChildFirst is set.
    DualString key = GetStringAt(index);
    if (key.Length() < mSortPadLength)
        key = ConcatString(DualString(mSortPadLength - key.Length(), '0'), key);
    if (!mChildList)
        return key;
    DualString childKey = mChildList->GetSortKey(index);
    return mSortChildFirst ? ConcatString(childKey, key) : ConcatString(key, childKey);
}

// Sorts a list of indexes first and then applies it to each column, so that rows stay together.
// Keys are built from this list down the chain, so columns before it move along but do not
// influence the order. The keys are compared directly; mSortFunc serves only AddLine and
// GetLineIdx.
void ListWidget::Sort(bool ascending)
{
    const int count = GetLineCount();
    std::vector<DualString> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back(GetSortKey(i));
    // order[i] is the old index of the line that ends up at i: keys c, a, b sorted ascending give
    // 1, 2, 0.
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // A bubble sort of neighbours keeps equal keys in their order.
    for (int pass = 0; pass < count; ++pass) {
        bool swapped = false;
        for (int i = 0; i + 1 < count; ++i) {
            const int c = keys[order[i]].Compare(keys[order[i + 1]]);
            if ((ascending && c > 0) || (!ascending && c < 0)) {
                std::swap(order[i], order[i + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
    // Texts and text colours move; line data and backgrounds keep their places.
    ForChain([&](ListWidget& list) {
        // The indexes in order are valid only for a list with the same number of lines; a column
        // of another length is left as it is.
        if (static_cast<int>(list.mLines.size()) != count)
            return;
        std::vector<DualString> lines;
        std::vector<Color> colors;
        for (int from : order) {
            lines.push_back(list.mLines[from]);
            colors.push_back(list.mLineColors[from]);
        }
        list.mLines.swap(lines);
        list.mLineColors.swap(colors);
    });
}

DualString ListWidget::GetStringAt(int index)
{
    return IsLine(index) ? mLines[index] : DualString();
}

void ListWidget::InsertLineAt(int index, const DualString& text, const Color& color, int backColor)
{
    // Clamping lets a column shorter than the list that chose the index take the line at its end.
    index = std::clamp(index, 0, static_cast<int>(mLines.size()));
    mLines.insert(mLines.begin() + index, text);
    mLineColors.insert(mLineColors.begin() + index, color);
    mLineData.insert(mLineData.begin() + index, 0);
    // The backgrounds can be fewer than the lines, for instance when mHasBackColors was set after
    // lines were added, so the insert position is limited to their own size.
    if (mHasBackColors)
        mLineBackColors.insert(mLineBackColors.begin() + std::min(index, static_cast<int>(mLineBackColors.size())),
                               backColor);
}

int ListWidget::AddLine(const DualString& text, bool sorted)
{
    int index = GetLineCount();
    // Expects the lines to be in mSortFunc order already. The new line goes before the first one
    // that is greater, so it follows its equals: adding "b" to "a", "b", "c" gives index 2.
    if (sorted) {
        for (int i = 0; i < GetLineCount(); ++i)
            if (mSortFunc(text, mLines[i]) < 0) {
                index = i;
                break;
            }
    }
    // Colours are taken from this list and given to the new row in each column, whatever colours
    // the other lists have.
    const Color color = GetColor(2);
    const int backColor = static_cast<int>(GetColor(0).ToInt());
    ForChain([&](ListWidget& list) { list.InsertLineAt(index, &list == this ? text : "-", color, backColor); });
    LinesChanged();
    return index;
}

void ListWidget::SetLineText(int index, const DualString& text)
{
    if (!IsLine(index))
        return;
    mLines[index] = text;
    MarkDirty();
}

int ListWidget::GetLineCount()
{
    return static_cast<int>(mLines.size());
}

int ListWidget::GetLineIdx(const DualString& text)
{
    for (int i = 0; i < GetLineCount(); ++i)
        if (mSortFunc(text, mLines[i]) == 0)
            return i;
    return -1;
}

void ListWidget::SetLineColorByText(const DualString& text, const Color& color)
{
    SetLineColor(GetLineIdx(text), color);
}

void ListWidget::SetLineColor(int index, const Color& color)
{
    ForChain([&](ListWidget& list) {
        if (list.IsLine(index))
            list.mLineColors[index] = color;
    });
}

// Erases the same index from each parallel vector, since the other methods check an index against
// mLines alone and then use it on the colours and data too.
void ListWidget::EraseLineAt(int index)
{
    if (!IsLine(index))
        return;
    mLines.erase(mLines.begin() + index);
    mLineColors.erase(mLineColors.begin() + index);
    mLineData.erase(mLineData.begin() + index);
    if (mHasBackColors && index < static_cast<int>(mLineBackColors.size()))
        mLineBackColors.erase(mLineBackColors.begin() + index);
}

void ListWidget::RemoveLine(int index)
{
    if (!IsLine(index))
        return;
    ForChain([&](ListWidget& list) { list.EraseLineAt(index); });
    LinesChanged();
}

void ListWidget::RemoveAll()
{
    // The indexes are reset directly, so listeners get neither HoverLineChanged nor
    // SelectionChanged for this.
    ForChain([](ListWidget& list) {
        list.mLines.clear();
        list.mLineColors.clear();
        list.mLineData.clear();
        list.mLineBackColors.clear();
        list.mHiliteIdx = -1;
        list.mSelectIdx = -1;
    });
    LinesChanged();
}

int ListWidget::GetOptimalWidth()
{
    int widest = 0;
    for (const DualString& line : mLines)
        widest = std::max(widest, TextWidth(line));
    return widest + 16;
}

int ListWidget::TextWidth(const DualString& text) const
{
    return mFont ? mFont->StringWidth(text) : 0;
}

int ListWidget::GetOptimalHeight()
{
    return mItemInsets.mTop + mItemInsets.mBottom + GetItemHeight() * GetLineCount();
}

// The constructor copies the font's height into mItemHeight, so the font is asked here only when
// the list was built without one or mItemHeight was set back to -1.
int ListWidget::GetItemHeight()
{
    if (mItemHeight != -1)
        return mItemHeight;
    return mFont ? mFont->GetHeight() : 0;
}

void ListWidget::SetFont(Font* font)
{
    mFont = font;
}

void ListWidget::SetLineData(int index, int value)
{
    if (IsLine(index))
        mLineData[index] = value;
}

int ListWidget::GetLineData(int index)
{
    return IsLine(index) ? mLineData[index] : 0;
}

// A negative count is treated as 0. Added lines have empty text, black colour, data 0 and, where
// backgrounds are kept, a packed background of 0.
void ListWidget::SetLineCount(int count)
{
    count = std::max(count, 0);
    mLines.resize(count);
    mLineColors.resize(count, Color(0, 0, 0));
    mLineData.resize(count, 0);
    if (mHasBackColors)
        mLineBackColors.resize(count, 0);
    MarkDirty();
}

// The call travels down the chain only, so lists before this one keep their position; to move all
// columns it has to start at the head.
void ListWidget::SetPosition(double position)
{
    if (mChildList)
        mChildList->SetPosition(position);
    mPosition = position;
    MarkDirty();
}

void ListWidget::ScrollValueChanged(int /*id*/, double value)
{
    SetPosition(value);
}

void ListWidget::ScrollTo(float position, bool inPixels)
{
    double pos = position;
    const int lineHeight = GetItemHeight();
    // Positions are counted in lines: 60 pixels at a line height of 20 become 3.0. Without a line
    // height the value is used unchanged, which also avoids dividing by zero.
    if (inPixels && lineHeight > 0)
        pos /= lineHeight;
    if (mScrollbar) {
        mScrollbar->SetValue(pos); // calls back ScrollValueChanged
        return;
    }
    // Without a scrollbar the limit is applied here: 20 lines and a page of 8 allow at most 12.
    // When the lines fit the page the limit is negative, and the outer max brings it to 0.
    pos = std::max(0.0, std::min(pos, GetLineCount() - mPageSize));
    if (pos != mPosition)
        SetPosition(pos);
}

void ListWidget::ScrollBy(float delta, bool inPixels)
{
    double d = delta;
    const int lineHeight = GetItemHeight();
    if (inPixels && lineHeight > 0)
        d /= lineHeight;
    // The delta is already in lines at this point, so ScrollTo must not convert it again; it still
    // applies the range limit.
    ScrollTo(static_cast<float>(mPosition + d), false);
}

// The index is stored unchecked, and -1 means no selection. Listeners of the other lists in the
// chain are not told.
void ListWidget::SetSelect(int index)
{
    ForChain([&](ListWidget& list) { list.mSelectIdx = index; });
    if (mListListener)
        mListListener->SelectionChanged(mId);
}

void ListWidget::SetHilite(int index, bool notify)
{
    const int old = mHiliteIdx;
    mHiliteIdx = index;
    MarkDirty();
    if (old != index && notify && mListListener)
        mListListener->HoverLineChanged(mId, old, index);
}

int ListWidget::GetLineAt(int y)
{
    const int lineHeight = GetItemHeight();
    if (lineHeight <= 0)
        return -1;
    const int line = static_cast<int>(static_cast<double>(y - mItemInsets.mTop) / lineHeight + mPosition);
    return IsLine(line) ? line : -1;
}

void ListWidget::LinesChanged()
{
    if (mScrollbar)
        mScrollbar->SetMaxValue(GetLineCount());
    UpdateTouchScroller();
}

void ListWidget::EnableTouchScroll()
{
    if (mTouchScroller)
        return;
    mTouchScroller = new TouchScrollWidget(this);
    AddChild(mTouchScroller);
    // The scroller takes the list's current size here; later sizes reach it through Resize.
    mTouchScroller->Resize(0, 0, mWidth, mHeight);
    UpdateTouchScroller();
}

void ListWidget::UpdateTouchScroller()
{
    if (mTouchScroller)
        mTouchScroller->SetVisible(GetLineCount() > mPageSize);
}

void ListWidget::SetScrollLineSize(float size, bool inPixels)
{
    if (!mScrollbar)
        return;
    const int lineHeight = GetItemHeight();
    mScrollbar->mLineSize = inPixels && lineHeight > 0 ? size / lineHeight : size;
}

void ListWidget::RefreshHover()
{
    if (mManager && mHovered)
        MouseMove(mLastMouseX, mLastMouseY);
}

void ListWidget::Resize(int x, int y, int w, int h)
{
    Widget::Resize(x, y, w, h);
    // Runs after the base call because mHeight must be the new one. A height of 98 with insets of
    // 8 and a line height of 20 gives a page of 4.5 lines. The page size has to be set before the
    // scrollbar and the touch scroller are updated from it.
    const int lineHeight = GetItemHeight();
    const int insets = mItemInsets.mTop + mItemInsets.mBottom;
    // A font without height cannot fill a page: count one line.
    if (lineHeight > 0 && (mHeight > insets + lineHeight || mFractionalPage))
        mPageSize = static_cast<float>(mHeight - insets) / static_cast<float>(lineHeight);
    else
        mPageSize = 1.0;
    if (mScrollbar)
        mScrollbar->SetPageSize(mPageSize);
    if (mTouchScroller) {
        mTouchScroller->Resize(0, 0, mWidth, mHeight);
        UpdateTouchScroller();
    }
}

// The next column and the scrollbar are siblings of this list, not its children, so a change of
// its place in the order does not carry them along and they are moved in front of it again.
void ListWidget::OrderChanged()
{
    Widget::OrderChanged();
    if (!mParent)
        return;
    if (mChildList)
        mParent->MoveInFront(mChildList, this);
    if (mScrollbar)
        mParent->MoveInFront(mScrollbar, this);
}

void ListWidget::DetachedFromManager(WidgetManager* manager)
{
    Widget::DetachedFromManager(manager);
    if (mListListener)
        mListListener->PopupClosed(mId);
}

void ListWidget::SetChainHilite(int index)
{
    for (ListWidget* list = Head(); list; list = list->mChildList) {
        const int old = list->mHiliteIdx;
        // Lists already at this index are skipped, which spares them a repaint and keeps their
        // listeners from hearing of a change that did not happen.
        if (old == index)
            continue;
        list->mHiliteIdx = index;
        list->MarkDirty();
        if (list->mListListener)
            list->mListListener->HoverLineChanged(list->mId, old, index);
    }
}

void ListWidget::MouseMove(int x, int y)
{
    // Stored even when hover highlighting is off, because RefreshHover replays this position.
    mLastMouseX = x;
    mLastMouseY = y;
    if (!mHiliteOnHover)
        return;
    const int line = GetLineAt(y);
    if (line == mHiliteIdx)
        return;
    SetChainHilite(line);
    GetWidgetHost().SetCursor(line != -1 && mHandCursorOnHover ? CURSOR_HAND : CURSOR_POINTER);
}

void ListWidget::MouseLeave()
{
    SetChainHilite(-1);
    GetWidgetHost().SetCursor(CURSOR_POINTER);
}

void ListWidget::MouseDown(int /*x*/, int y, int /*button*/, int clickCount)
{
    // The hover index can be stale after a removal: only existing lines are reported.
    const int line = mHiliteOnHover ? mHiliteIdx : GetLineAt(y);
    if (IsLine(line) && mListListener)
        mListListener->LineClicked(mId, line, clickCount);
}

void ListWidget::MouseWheel(int delta)
{
    if (!mScrollbar || delta == 0)
        return;
    // A negative mWheelStep selects the default of five scrollbar line sizes. A positive delta
    // lowers the value, which scrolls towards the first line.
    const double step = mWheelStep >= 0.0 ? mWheelStep : 5.0 * mScrollbar->mLineSize;
    mScrollbar->SetValue(mScrollbar->mValue + (delta > 0 ? -step : step));
}

void ListWidget::KeyDown(int keyCode)
{
    // Only Up and Down, and only when enabled; nothing is passed on (not even Tab).
    if (!mKeyboardNav || mLines.empty() || mSelectIdx == -1 || (keyCode != 38 && keyCode != 40))
        return;
    const int next = mSelectIdx + (keyCode == 38 ? -1 : 1);
    if (!IsLine(next))
        return;
    SetSelect(next);
    if (next < mPosition)
        ScrollTo(static_cast<float>(next), false);
    else if (next + 1 > mPosition + mPageSize)
        ScrollTo(static_cast<float>(next + 1 - mPageSize), false);
    // Drops the hover so that the newly selected line is not drawn in the hover colours; the
    // listener is not told.
    mHiliteIdx = -1;
}

void ListWidget::TouchBegan(int index, int /*x*/, int y)
{
    // When the manager answers true, the touch is not treated as a tap on a line.
    if (mManager && mManager->ForgetSharedTouchTarget(index, this))
        return;
    const int line = GetLineAt(y);
    if (line != -1 && mListListener)
        mListListener->LineClicked(mId, line, mManager && mManager->IsDoubleTap(index) ? 2 : 1);
}

Color ListWidget::LineTextColor(int line, bool selected, bool hovered)
{
    if (selected && hovered)
        return HasColor(6) ? GetColor(6) : GetColor(3);
    if (selected)
        return HasColor(5) ? GetColor(5) : mLineColors[line];
    if (hovered)
        return GetColor(3);
    return mLineColors[line];
}

void ListWidget::DrawLine(Graphics* g, Graphics& textG, Graphics& fillG, int line, int lineHeight, int textOffset)
{
    const int y = static_cast<int>((line - mPosition) * lineHeight) + mItemInsets.mTop;
    const bool selected = line == mSelectIdx;
    const bool hovered = line == mHiliteIdx;
    if (mHasBackColors && line < static_cast<int>(mLineBackColors.size())) {
        g->SetColor(Color::FromPackedARGB(static_cast<uint32_t>(mLineBackColors[line])));
        g->FillRect(0, y, mWidth, lineHeight);
    }
    // The most specific fill wins: 8 for a line both selected and hovered, then 7 for hovered,
    // then 4 for selected. Without colour 7, a line that is only hovered gets no fill and shows
    // its state by text colour alone.
    const int fill = selected && hovered && HasColor(8) ? 8 : hovered && HasColor(7) ? 7 : selected ? 4 : -1;
    if (fill >= 0) {
        fillG.SetColor(GetColor(fill));
        fillG.FillRect(0, y, mWidth, lineHeight);
    }
    // A copy, so that neither the listener nor ReplaceMissingChars alters the stored line.
    DualString text = mLines[line];
    // An empty owner-drawn line has nothing to measure or align, so the listener gets x 0 and the
    // row's top as the text position.
    if (mOwnerDraw && text.IsEmpty()) {
        if (mListListener)
            mListListener->DrawCustomLine(&textG, mId, line, y, text, 0, y);
        return;
    }
    textG.SetColor(LineTextColor(line, selected, hovered));
    const int width = TextWidth(text);
    const int x = mJustify == 0   ? mItemInsets.mLeft
                  : mJustify == 1 ? (mWidth - width) / 2
                                  : mWidth - width - mItemInsets.mRight;
    const int textY = y + textOffset + (mFont ? mFont->GetAscent() : 0);
    if (mOwnerDraw) {
        if (mListListener)
            mListListener->DrawCustomLine(&textG, mId, line, y, text, x, textY);
        return;
    }
    if (!mFont)
        return;
    if (mSubstituteChar != 0)
        mFont->ReplaceMissingChars(text, mSubstituteChar);
    textG.DrawString(text, x, textY);
}

void ListWidget::Draw(Graphics* g)
{
    if (mDrawBackground) {
        g->SetColor(GetColor(0));
        g->FillRect(0, 0, mWidth, mHeight);
    }
    // Two clipped copies keep text inside the item insets and highlights inside the highlight
    // insets, while g itself still paints the background, line backgrounds and outline without
    // those limits.
    Graphics textG(*g);
    textG.IntersectClip(mItemInsets.mLeft, mItemInsets.mTop, mWidth - mItemInsets.mLeft - mItemInsets.mRight,
                        mHeight - mItemInsets.mTop - mItemInsets.mBottom);
    textG.SetFont(mFont);
    Graphics fillG(*g);
    fillG.IntersectClip(mHiliteInsets.mLeft, mHiliteInsets.mTop, mWidth - mHiliteInsets.mLeft - mHiliteInsets.mRight,
                        mHeight - mHiliteInsets.mTop - mHiliteInsets.mBottom);
    const int lineHeight = GetItemHeight();
    // Centres the font in a fixed line height: height 20 and font height 14 shift the text by 3.
    const int textOffset = mItemHeight == -1 || !mFont ? 0 : (lineHeight - mFont->GetHeight()) / 2;
    const int first = std::max(0, static_cast<int>(mPosition));
    const int last = std::min(GetLineCount() - 1, static_cast<int>(mPosition) + static_cast<int>(mPageSize) + 1);
    for (int line = first; line <= last; ++line)
        DrawLine(g, textG, fillG, line, lineHeight, textOffset);
    if (mDrawOutline) {
        g->SetColor(GetColor(1));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

} // namespace Kova
