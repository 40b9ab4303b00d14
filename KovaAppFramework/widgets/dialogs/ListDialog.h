#pragma once
// A skinned dialog whose body is a list box: a click selects a line, a
// double click or Return acts as OK, other keys and the wheel go to the list.

#include "KovaAppFramework/widgets/controls/ListListener.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"

namespace Kova {

class ListWidget;
class Listbox;
class ScrollbarWidget;

/// The list dialog; it deletes its children.
class ListDialog : public SimpleDialog, public ListListener {
public:
    ListDialog(int id, bool isModal, const DualString& title, const DualString& body, const DualString& footer,
               int buttonMode);
    ~ListDialog() override;

    /// Text of the selected line; empty when none is selected.
    DualString GetSelectedText();
    /// The selected line, -1 for none.
    int GetSelectedIndex();
    /// Selects the first line equal to the text (letter case ignored) and centres it; false when none.
    bool SelectText(const DualString& text);
    /// Selects and centres a line; false outside the lines.
    bool SelectIndex(int line);
    /// Puts the selected line in the middle of the list.
    void ScrollToSelection();
    void SetScrollValue(double value);
    /// Lays the dialog out again at its own position and size.
    void Relayout();
    /// The list's rectangle in dialog coordinates.
    Rect GetListRect();

    /// For this dialog's list: selects; a double click acts as OK.
    void LineClicked(int id, int line, int clickCount) override;
    /// Return acts as OK; other keys go to the list.
    void KeyDown(int keyCode) override;
    void MouseWheel(int delta) override;
    void Resize(int x, int y, int w, int h) override;
    using SimpleDialog::Resize;

    Listbox* mListbox = nullptr;
    ListWidget* mList = nullptr;
    ScrollbarWidget* mScrollbar = nullptr;
    Rect mListAdjust; ///< x, y, width, height corrections of the list rectangle
    int mButtonAreaHeight = 100;
    int mListTop = 0;    ///< above 0: the list's top in dialog coordinates
    int mListBottom = 0; ///< above 0: the list's bottom in dialog coordinates
};

} // namespace Kova
