#pragma once
// A list box shown as a pop-up: placed near a point, kept inside the screen
// and away from a given rectangle, closed by a click outside, Escape, losing
// the focus or choosing a line. It is only lent to the widget manager while
// shown; its owner keeps and deletes it.

#include "KovaAppFramework/widgets/Widget.h"
#include "KovaAppFramework/widgets/controls/ListListener.h"

namespace Kova {

class DialogSkin;
class Font;
class ListWidget;
class Listbox;

/// The pop-up list of the skinned kit.
class PopupList : public Widget, public ListListener {
public:
    static constexpr int kScreenMargin = 4;
    static constexpr int kEscapeKey = 27;

    /// The listbox from the skin; without one, a plain listbox in the classic colours.
    PopupList(int id, ListListener* listener, DialogSkin* skin);
    /// Closes the pop-up first when it is shown.
    ~PopupList() override;

    /// Opens at (x, y) in the manager's coordinates, at most maxHeight high, off avoid when given.
    void Show(WidgetManager* manager, int x, int y, int width, int maxHeight, const Rect* avoid);
    /// Removes the pop-up from the manager when it is the manager's pop-up.
    void Close();
    bool IsShown() const { return mShown; }

    void RemoveAll();
    int AddLine(const DualString& text, bool sorted);
    /// Only for an existing line.
    void SetLineText(int index, const DualString& text);
    void SetLineData(int index, int value);
    int GetLineData(int index);
    DualString GetStringAt(int index);
    int GetLineCount();
    void SetLineCount(int count);
    void SetSelect(int index);
    void SetFont(Font* font);
    void SetTitle(const DualString& title);

    /// From the list: closes, then tells the owner.
    void LineClicked(int id, int line, int clickCount) override;
    void DrawCustomLine(Graphics* g, int id, int line, int y, DualString& text, int x, int textY) override;

    void DetachedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int w, int h) override;
    using Widget::Resize;
    void LostFocus() override;
    void KeyDown(int keyCode) override;
    void MouseWheel(int delta) override;

    ListWidget* mList = nullptr;
    Listbox* mListbox = nullptr;
    int mId;
    ListListener* mListener;
    Widget* mRefocusWidget = nullptr;
    bool mShown = false;
    DualString mTitle;
    int mTitleHeight = 20;

private:
    int TitleHeight() const { return mTitle.IsEmpty() ? 0 : mTitleHeight; }
    /// Moves the pop-up's rectangle off the avoided one.
    static void AvoidRect(Rect& popup, const Rect& avoid);
};

} // namespace Kova
