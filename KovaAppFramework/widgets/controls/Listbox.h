#pragma once
// A list with its scrollbar side by side inside optional insets, and a frame
// image drawn over both. The scrollbar hides itself while the lines fit, and
// the list then takes the whole width.

#include "KovaAppFramework/widgets/Widget.h"
#include "KovaAppFramework/widgets/controls/ListListener.h"

namespace Kova {

class DialogSkin;
class Font;
class ListWidget;
class ScrollbarWidget;

/// The skinned kit's list box; it owns and deletes its children.
class Listbox : public Widget, public ListListener {
public:
    /// With a skin: its frame image, list and scrollbar; without: no frame, a
    /// list in the shared fallback font and a plain scrollbar 16 pixels wide.
    Listbox(int id, ListListener* listener, DialogSkin* skin);
    ~Listbox() override;

    /// Scrolls the selected line into view.
    void ScrollSelectionIntoView();
    /// When the line is outside the visible rows (or in the last one), puts it about in the middle.
    void ScrollLineIntoView(int line);
    /// The list's font (not owned by the list).
    void SetFont(Font* font);
    /// The list's rectangle for the current size, before room is made for the scrollbar.
    Rect GetListRect();
    /// The scrollbar's rectangle for the current size.
    Rect GetScrollbarRect();

    void Draw(Graphics* g) override;
    void Resize(int x, int y, int w, int h) override;
    using Widget::DrawDeferred;
    using Widget::Resize;
    /// Draws the frame when it goes on top (called by the overlay child).
    void DrawDeferred(Graphics* g) override;
    void MouseWheel(int delta) override;

    Image* mFrameImage = nullptr; ///< not owned; null: no frame
    bool mFrameOnTop = true;
    ListWidget* mList = nullptr;
    Rect mListInsets; ///< left, top, right, bottom
    int mScrollbarWidth = 0;
    ScrollbarWidget* mScrollbar = nullptr;
    Rect mScrollbarInsets;      ///< left, top, (unused), bottom
    Widget* mOverlay = nullptr; ///< draws the frame over the other children

private:
    /// Places the list and the scrollbar; answers the width the list was given.
    int LayoutChildren();
    void DrawFrame(Graphics* g);
};

/// The skin's list box; a list box built with the skin when the skin makes none.
Listbox* MakeSkinListbox(DialogSkin* skin, int id, ListListener* listener);

} // namespace Kova
