#pragma once
// A small drop-down selector: a white box showing the selected line of a
// list; a click opens the list below it, a click on a line selects it and
// tells the listener. No screen of the game makes one yet.

#include "KovaAppFramework/widgets/controls/ListListener.h"
#include "KovaAppFramework/widgets/Widget.h"

#include <memory>

namespace Kova {

class PopupList;

/// Told about selections.
class TozzleComboListener
{
public:
    virtual ~TozzleComboListener() = default;
    /// A line was chosen; value is what the list reported with the click.
    virtual void ComboSelected(int comboId, int line, int value) = 0;
};

class TozzleCombo : public Widget, public ListListener
{
public:
    /// The list's most height.
    static constexpr int kMaxListHeight = 200;

    TozzleCombo(int id, TozzleComboListener* listener);
    ~TozzleCombo() override;

    void AddLine(const DualString& text);
    /// All lines removed, selection 0.
    void Clear();
    /// Ignored unless the line exists.
    void SetSelected(int line);
    [[nodiscard]] int GetSelected() const { return mSelected; }
    [[nodiscard]] PopupList* GetPopup() const { return mPopup.get(); }

    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int clickCount) override;
    void LineClicked(int listId, int line, int value) override;
    void PopupClosed(int listId) override;

private:
    int mId;
    int mCloseCount = -1;
    std::unique_ptr<PopupList> mPopup;
    TozzleComboListener* mListener;
    int mSelected = 0;
};

} // namespace Kova
