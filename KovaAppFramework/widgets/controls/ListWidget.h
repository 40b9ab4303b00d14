#pragma once
// A list of text lines with a colour, an integer and optionally a background
// per line, shown from a fractional top position, with hover and selection
// highlights, scrolled through an attached scrollbar or by itself. Lists
// chained side by side (mParentList / mChildList) act as the columns of one
// table: adding, removing, colouring, sorting, selecting, hovering and
// scrolling apply to the whole chain.

#include <functional>
#include <vector>

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/widgets/Widget.h"
#include "KovaAppFramework/widgets/controls/ListListener.h"
#include "KovaAppFramework/widgets/controls/ScrollListener.h"

namespace Kova {

class Font;
class ScrollbarWidget;
class TouchScrollWidget;

/// The framework's list of text lines.
class ListWidget : public Widget, public ScrollListener {
public:
    using SortFunc = std::function<int(const DualString&, const DualString&)>;

    /// The font is not owned and may come later (SetFont); without one the
    /// lines keep their places but no text is drawn or measured.
    ListWidget(int id, Font* font, ListListener* listener);
    /// Hands the touch scroller, when there is one, to the application's deferred deletion.
    ~ListWidget() override;

    /// The line's text left-padded with '0' to mSortPadLength, joined with the next list's key.
    virtual DualString GetSortKey(int index);
    /// Bubble-sorts the chain's texts and text colours by their keys (stable).
    virtual void Sort(bool ascending);
    /// A copy of the line's text; empty for an index outside the list.
    virtual DualString GetStringAt(int index);
    /// Adds a line to the chain (this list gets the text, the others "-"); answers its index.
    virtual int AddLine(const DualString& text, bool sorted);
    /// This list only; an index outside the list is ignored.
    virtual void SetLineText(int index, const DualString& text);
    virtual int GetLineCount();
    /// First line that mSortFunc finds equal, else -1.
    virtual int GetLineIdx(const DualString& text);
    virtual void SetLineColorByText(const DualString& text, const Color& color);
    /// Chain; an index outside the list is ignored.
    virtual void SetLineColor(int index, const Color& color);
    /// Chain; -1 and indexes outside the list are ignored. Hover and selection indexes stay.
    virtual void RemoveLine(int index);
    /// Chain; hover and selection become -1.
    virtual void RemoveAll();
    virtual int GetOptimalWidth();
    virtual int GetOptimalHeight();
    /// Runs down the chain, then sets the top position.
    virtual void SetPosition(double position);
    /// Chain; then tells this list's listener.
    virtual void SetSelect(int index);

    void SetLineData(int index, int value);
    /// 0 for an index outside the list.
    int GetLineData(int index);
    /// Cuts or pads the lines of this list only.
    void SetLineCount(int count);
    /// mItemHeight, or the font's height when it is -1 (0 without a font).
    int GetItemHeight();
    /// Sets the font only: mItemHeight keeps its value.
    void SetFont(Font* font);
    /// Scrolls so that pos (lines, or pixels when inPixels) is at the top.
    void ScrollTo(float position, bool inPixels);
    void ScrollBy(float delta, bool inPixels);
    /// This list only; tells the listener of a change when notify.
    void SetHilite(int index, bool notify);
    /// The line at a list-relative y, or -1.
    int GetLineAt(int y);
    /// The scrollbar's maximum follows the line count.
    void LinesChanged();
    void SetScrollLineSize(float size, bool inPixels);
    /// Lays a drag-and-flick scroller over the whole list (once); it shows
    /// while there are more lines than fit a page.
    void EnableTouchScroll();
    /// Re-runs the hover at the last mouse position.
    void RefreshHover();

    void ScrollValueChanged(int id, double value) override;
    void Resize(int x, int y, int w, int h) override;
    using Widget::Resize;
    void OrderChanged() override;
    void DetachedFromManager(WidgetManager* manager) override;
    void MouseMove(int x, int y) override;
    void MouseLeave() override;
    using Widget::MouseDown;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseWheel(int delta) override;
    void KeyDown(int keyCode) override;
    void TouchBegan(int index, int x, int y) override;
    void TouchMoved(int /*index*/, int /*x*/, int /*y*/) override {}
    void Draw(Graphics* g) override;

    int mId;
    Font* mFont;
    ScrollbarWidget* mScrollbar = nullptr;
    int mJustify = 0; ///< 0 left, 1 centred, anything else right
    SortFunc mSortFunc;
    std::vector<DualString> mLines;
    uint16_t mSubstituteChar = 0;
    std::vector<Color> mLineColors;
    std::vector<int> mLineData;
    std::vector<int> mLineBackColors; ///< packed 0xAARRGGBB, kept only while mHasBackColors
    double mPosition = 0.0;
    double mPageSize = 0.0;
    int mHiliteIdx = -1;
    int mSelectIdx = -1;
    ListListener* mListListener;
    ListWidget* mParentList = nullptr;
    ListWidget* mChildList = nullptr;
    bool mSortChildFirst = false;
    bool mDrawOutline = true;
    bool mDrawBackground = true;
    int mSortPadLength = 0;
    int mItemHeight;
    bool mHandCursorOnHover = true;
    bool mHiliteOnHover = true;
    bool mHasBackColors = false;
    bool mOwnerDraw = false;
    bool mKeyboardNav = false;
    bool mFractionalPage = false;
    Insets mItemInsets{4, 4, 4, 4};
    Insets mHiliteInsets{0, 4, 0, 4};
    double mWheelStep = -1.0;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    TouchScrollWidget* mTouchScroller = nullptr; ///< owned child, see EnableTouchScroll

private:
    /// Shows the touch scroller exactly when the lines overflow the page.
    void UpdateTouchScroller();
    ListWidget* Head();
    /// Calls fn on every list of the chain from its head, marking each dirty.
    template <typename Fn> void ForChain(Fn&& fn);
    bool IsLine(int index) const { return index >= 0 && index < static_cast<int>(mLines.size()); }
    void InsertLineAt(int index, const DualString& text, const Color& color, int backColor);
    void EraseLineAt(int index);
    /// The text's width in the font, 0 without one.
    int TextWidth(const DualString& text) const;
    /// Sets the chain's hover, each changed list telling its own listener.
    void SetChainHilite(int index);
    void DrawLine(Graphics* g, Graphics& textG, Graphics& fillG, int line, int lineHeight, int textOffset);
    Color LineTextColor(int line, bool selected, bool hovered);
};

} // namespace Kova
