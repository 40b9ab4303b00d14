#pragma once
// A box showing the chosen line of a pop-up list (or an edit field) with a
// drop arrow or drop button; a click opens the pop-up below the box.

#include <memory>

#include "KovaAppFramework/widgets/Widget.h"
#include "KovaAppFramework/widgets/controls/ButtonListener.h"
#include "KovaAppFramework/widgets/controls/EditListener.h"
#include "KovaAppFramework/widgets/controls/ListListener.h"
#include "KovaAppFramework/widgets/controls/PopupList.h"

namespace Kova {

class ButtonWidget;
class DialogSkin;
class EditWidget;
class Font;

/// The skinned kit's combo box; colours 0 background, 1 outline and arrow, 2 text.
class ComboBox : public Widget, public ListListener, public ButtonListener, public EditListener {
public:
    ComboBox(int id, ListListener* listener, DialogSkin* skin);
    /// Deletes its children and its pop-up (closing it first).
    ~ComboBox() override;

    /// Once: an edit field in place of the drawn text (reporting to editListener, else the box).
    void CreateEditField(DialogSkin* skin, EditListener* editListener);
    /// A drop button drawn in place of the arrow; it reports to the box.
    void SetDropButton(ButtonWidget* button);
    void SetDropButtonVisible(bool visible);
    /// Opens the pop-up, or closes it when open; nothing right after it closed.
    virtual void DropDown();

    void RemoveAll();
    int AddLine(const DualString& text, bool sorted);
    /// The shown line, or an empty text.
    DualString GetSelectedText();
    DualString GetEditText();
    /// Ignored outside the lines.
    void SetSelection(int index);
    /// The edit field takes the text; the list selects the line of that text when there is one.
    void SelectByText(const DualString& text);
    void SetFont(Font* font);

    void LineClicked(int id, int line, int clickCount) override;
    void PopupClosed(int id) override;
    void DrawCustomLine(Graphics* g, int id, int line, int y, DualString& text, int x, int textY) override;
    using ButtonListener::ButtonDown;
    /// The drop button's press.
    void ButtonDown(int id) override;

    void Update() override;
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int w, int h) override;
    using Widget::MouseDown;
    using Widget::Resize;
    void MouseDown(int x, int y, int button, int clickCount) override;

    std::unique_ptr<PopupList> mPopup;
    EditWidget* mEdit = nullptr;
    ListListener* mListener;
    ButtonWidget* mDropButton = nullptr;
    bool mDropButtonVisible = true;
    int mId;
    int mSelected = 0;
    int mLastPopupCloseCount = -1;
    Image* mBackImage = nullptr;
    Rect mTextInsets; ///< left, top, right, bottom
    int mDropButtonGap = 0;
    int mPopupGap = 0;
    int mClickSoundId = -1;
    int mMaxPopupHeight = 200;
    bool mCopyToEdit = true;

private:
    bool HasShownDropButton() const;
    /// The width left for the text once a shown drop button and its gap are taken off.
    int TextAreaWidth() const;
    void DrawSelectedText(Graphics* g, int width);
    void DrawArrow(Graphics* g);
};

} // namespace Kova
