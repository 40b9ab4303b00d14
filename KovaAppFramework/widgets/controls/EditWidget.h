#pragma once
// The single-line text field: a text with a cursor and a selection, scrolled
// horizontally to keep the cursor visible, edited through a fixed table of
// keys (moves, Shift selection, word moves, Backspace, Delete, select all,
// clipboard, one level of undo), limited by characters and pixel widths,
// optionally shown as password characters, drawn with a blinking cursor.

#include <memory>
#include <vector>

#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/widgets/Widget.h"
#include "KovaAppFramework/widgets/controls/EditListener.h"

namespace Kova {

/// A single-line text field reporting to an EditListener.
class EditWidget : public Widget {
public:
    /// The listener must not be null: every key and character goes through it.
    EditWidget(int id, EditListener* listener);
    ~EditWidget() override;

    /// The edit engine: key presses come as (keyCode, 0), characters as (0, ch).
    virtual void ProcessKey(int keyCode, uint16_t ch);
    /// Selects the word around the cursor.
    virtual void HiliteWord();
    /// Keeps a duplicate of the font (and of the width-check font, when given).
    virtual void SetFont(Font* font, Font* widthCheckFont = nullptr);
    /// Replaces the text; the cursor goes to its end.
    virtual void SetText(const DualString& text, bool resetScroll = true, bool selectAll = false);
    /// Letters, digits, '_' and the codes 192-255.
    virtual bool IsPartOfWord(uint16_t ch);
    /// The character index for a field-relative x.
    virtual int GetCharAt(int x, int y);
    /// Scrolls mLeftPos until the cursor is visible.
    virtual void FocusCursor(bool bigJump);

    /// Adds a further font the text must fit in (maxPixels <= 0: mMaxPixels applies).
    void AddWidthCheckFont(Font* font, int maxPixels);
    void SelectAll();
    /// The text as drawn: password characters or substituted characters, else the text.
    const DualString& GetDisplayString();
    /// Drops last characters until the text fits the pixel limits.
    void EnforceMaxPixels();

    void Update() override;
    void Draw(Graphics* g) override;
    void MarkDirty() override;
    void Resize(int x, int y, int w, int h) override;
    using Widget::Resize;
    bool AcceptsFocus() override { return true; }
    void GotFocus() override;
    void LostFocus() override;
    void KeyChar(uint16_t ch) override;
    void KeyDown(int keyCode) override;
    void MouseEnter() override;
    void MouseLeave() override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;
    void TouchBegan(int /*index*/, int /*x*/, int /*y*/) override {}
    void TouchMoved(int /*index*/, int /*x*/, int /*y*/) override {}
    void TouchEnded(int /*index*/, int /*x*/, int /*y*/) override {}

    /// One further font the text must fit in.
    struct WidthCheckFont {
        std::unique_ptr<Font> mFont;
        int mMaxPixels;
    };

    int mId;
    DualString mString;
    DualString mDisplayString;
    std::unique_ptr<Font> mFont;
    std::vector<WidthCheckFont> mWidthCheckFonts;
    EditListener* mEditListener;
    bool mShowingCursor = false;
    bool mDrawSelOverride = false;
    bool mHadDoubleClick = false;
    int mCursorPos = 0;
    int mHilitePos = -1; ///< selection anchor; -1 none
    int mBlinkAcc = 0;
    int mBlinkDelay = 40;
    int mLeftPos = 0;
    int mMaxChars = -1;
    int mMaxPixels = -1;
    uint16_t mPasswordChar = 0;
    DualString mUndoString;
    int mUndoCursor = 0;
    int mUndoHilitePos = 0;
    int mLastModifyIdx = 0;
    Image* mBorderImage = nullptr;
    Insets mTextInsets{4, 0, 4, 0};
    uint16_t mSubstituteChar = 0;
    bool mAllowMissingChars = false;
    bool mShowKeyboardOnFocus = true;
    int mKeyboardData = 0; ///< passed by address with every keyboard request

private:
    /// What an edit asks of the common tail.
    struct EditEffect {
        bool mClearsSelection = false;
        bool mUndoPoint = false;
    };

    bool HasSelection() const { return mHilitePos != -1 && mHilitePos != mCursorPos; }
    bool IsKeyDown(int keyCode) const;
    EditEffect ApplyEdit(int keyCode, uint16_t ch, bool shift, bool control);
    EditEffect ApplyKey(int keyCode, bool shift, bool control);
    void FinishEdit(const EditEffect& effect, bool shift, const DualString& oldText, int oldCursor, int oldHilite);
    void CopySelection();
    void DeleteSelection();
    EditEffect Paste();
    EditEffect InsertChar(uint16_t ch);
    EditEffect Backspace();
    EditEffect Delete();
    void MoveLeft(bool shift, bool control);
    void MoveRight(bool shift, bool control);
    void Undo();
    /// The character may go into the text (the font has it, or missing ones are allowed).
    bool CanInsert(uint16_t ch);
    /// Width of the display text's first count characters.
    int DisplayWidth(int count);
    void EnsureFont();
    static void TrimToWidth(DualString& text, const Font& font, int maxPixels);
};

} // namespace Kova
