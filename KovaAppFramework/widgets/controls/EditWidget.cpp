/*
 * Edits one line of text held in mString, with mCursorPos as the moving end of the selection and
 * mHilitePos as its fixed end. Keys and characters pass the listener's filters and reach
 * ProcessKey, which saves the old state, lets ApplyEdit change text or cursor, and hands the
 * resulting EditEffect to FinishEdit. FinishEdit applies the limits, scrolls, asks FilterText and
 * stores the undo state. Mouse input sets the same two indexes directly, without that tail.
 * Measuring and drawing use the display string, so it has to match mString index for index.
 */
#include "KovaAppFramework/widgets/controls/EditWidget.h"

#include <algorithm>
#include <cctype>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/fonts/SysFont.h"
#include "KovaAppFramework/platform/CursorNumber.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/widgets/ConcatString.h"
#include "KovaAppFramework/widgets/WidgetHost.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

namespace Kova {

namespace {
// Control with a letter arrives as the letter's place in the alphabet: A is 1, C 3, V 22, X 24 and
// Z 26.
constexpr uint16_t kSelectAll = 1;
constexpr uint16_t kCopy = 3;
constexpr uint16_t kPaste = 22;
constexpr uint16_t kCut = 24;
constexpr uint16_t kUndo = 26;
} // namespace

EditWidget::EditWidget(int id, EditListener* listener) : mId(id), mEditListener(listener)
{
    // In order: background, outline, text, the cursor or selection bar, and the text inside that
    // bar.
    static const int kColors[] = {255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255};
    SetColors(kColors, 5);
}

EditWidget::~EditWidget() = default;

// Earlier width-check fonts are dropped, so AddWidthCheckFont has to be called after this. The -1
// makes mMaxPixels the limit for the new one.
void EditWidget::SetFont(Font* font, Font* widthCheckFont)
{
    mFont = font ? font->Duplicate() : nullptr;
    mWidthCheckFonts.clear();
    if (widthCheckFont)
        mWidthCheckFonts.push_back({widthCheckFont->Duplicate(), -1});
}

void EditWidget::AddWidthCheckFont(Font* font, int maxPixels)
{
    if (font)
        mWidthCheckFonts.push_back({font->Duplicate(), maxPixels});
}

// Called from Draw, so a field given no font measures every width as 0 until it is first drawn.
void EditWidget::EnsureFont()
{
    if (!mFont)
        mFont = SysFont::Create("Arial Unicode MS", 10, false, false, false);
}

// The character and pixel limits are not applied here; they take effect at the next ProcessKey.
// With selectAll the anchor is 0 and the cursor is at the end, which for an empty text counts as
// no selection.
void EditWidget::SetText(const DualString& text, bool resetScroll, bool selectAll)
{
    mString = text;
    mCursorPos = mString.Length();
    mHilitePos = selectAll ? 0 : -1;
    if (resetScroll)
        mLeftPos = 0;
    else
        FocusCursor(true);
    MarkDirty();
}

void EditWidget::SelectAll()
{
    // The cursor goes to the front and the anchor to the end, so the scrolling in FinishEdit shows
    // the start of the text.
    mCursorPos = 0;
    mHilitePos = mString.Length();
    MarkDirty();
}

// The result refers to a member, so a later edit or another call can change it; copy it to keep
// it. A password character takes precedence over substitution.
const DualString& EditWidget::GetDisplayString()
{
    if (mPasswordChar != 0) {
        const int length = mString.Length();
        // Equal length and an equal first character mean the cached run of password characters
        // still fits, as all its characters are the same.
        if (mDisplayString.Length() != length || (length > 0 && mDisplayString.CharAt(0) != mPasswordChar))
            mDisplayString = DualString(length, mPasswordChar);
        return mDisplayString;
    }
    if (mSubstituteChar != 0 && mFont && !mFont->HasAllChars(mString)) {
        mDisplayString = mFont->WithMissingCharsReplaced(mString, mSubstituteChar);
        return mDisplayString;
    }
    return mString;
}

bool EditWidget::IsPartOfWord(uint16_t ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_' ||
           (ch >= 192 && ch <= 255);
}

int EditWidget::DisplayWidth(int count)
{
    if (!mFont || count <= 0)
        return 0;
    return mFont->StringWidth(GetDisplayString().Substr(0, count));
}

// The nearest gap between characters wins. With characters 10 wide, a left inset of 4 and no
// scrolling, the midpoints lie at 10, 20 and 30, so x 8 gives index 0 and x 12 gives index 1.
int EditWidget::GetCharAt(int x, int /*y*/)
{
    if (!mFont)
        return 0;
    const DualString& d = GetDisplayString();
    const int length = d.Length();
    int result = 0;
    int w0 = 0;
    for (int i = mLeftPos; i < length; ++i) {
        const int w1 = mFont->StringWidth(d.Substr(mLeftPos, i - mLeftPos + 1));
        // Widths only grow: once a midpoint lies right of x, no later one can be left of it.
        if ((w0 + w1) / 2 + mTextInsets.mLeft + 1 > x)
            break;
        result = i + 1;
        w0 = w1;
    }
    return result;
}

// Big jumps scroll ten characters at a time, so typing at the edge does not shift the view on
// every key. With an area of 100, characters 10 wide and the cursor at 15, a big jump from 0 stops
// at 10 and single steps stop at 6.
void EditWidget::FocusCursor(bool bigJump)
{
    const int step = bigJump ? 10 : 1;
    while (mCursorPos < mLeftPos) {
        mLeftPos = std::max(0, mLeftPos - step);
        MarkDirty();
    }
    if (!mFont)
        return;
    const int area = mWidth - mTextInsets.mLeft - mTextInsets.mRight;
    const int last = mString.Length() - 1;
    const int cursorWidth = DisplayWidth(mCursorPos);
    // A field without a usable width is left unscrolled, since no position could bring the cursor
    // into view.
    while (area > 0 && cursorWidth - DisplayWidth(mLeftPos) >= area) {
        const int next = std::min(mLeftPos + step, last);
        if (next <= mLeftPos)
            break; // cannot scroll further: the cursor stays partly hidden
        mLeftPos = next;
        MarkDirty();
    }
}

void EditWidget::TrimToWidth(DualString& text, const Font& font, int maxPixels)
{
    while (text.Length() > 0 && font.StringWidth(text) > maxPixels)
        text.Erase(text.Length() - 1, 1);
}

// Once there are width-check fonts, mFont itself is no longer measured. Each entry trims the same
// text in turn, so the strictest one decides.
void EditWidget::EnforceMaxPixels()
{
    if (mWidthCheckFonts.empty()) {
        if (mMaxPixels > 0 && mFont)
            TrimToWidth(mString, *mFont, mMaxPixels);
        return;
    }
    for (const WidthCheckFont& entry : mWidthCheckFonts) {
        const int limit = entry.mMaxPixels > 0 ? entry.mMaxPixels : mMaxPixels;
        if (limit > 0)
            TrimToWidth(mString, *entry.mFont, limit);
    }
}

// In "one two" with the cursor at 5, the anchor moves back to 4 and the end forward to 7,
// selecting "two". A cursor at the very end is first moved onto the last character.
void EditWidget::HiliteWord()
{
    const DualString& d = GetDisplayString();
    const int length = d.Length();
    const int s = mCursorPos >= length ? length - 1 : mCursorPos;
    if (s <= 0)
        return;
    int anchor = s;
    while (anchor > 0 && IsPartOfWord(static_cast<uint16_t>(d.CharAt(anchor - 1))))
        --anchor;
    int end = s + 1;
    while (end < length && IsPartOfWord(static_cast<uint16_t>(d.CharAt(end))))
        ++end;
    mHilitePos = anchor;
    mCursorPos = std::min(end, length);
}

bool EditWidget::IsKeyDown(int keyCode) const
{
    return mManager && keyCode >= 0 && keyCode < WidgetManager::kKeyCount && mManager->mKeyDown[keyCode];
}

// The listener is asked only about characters that can be shown, or that may be shown as the
// substitute.
bool EditWidget::CanInsert(uint16_t ch)
{
    const bool drawable = (mFont && mFont->CharWidth(ch) != 0) || (mAllowMissingChars && mSubstituteChar != 0);
    return drawable && mEditListener->FilterInsertChar(mId, ch);
}

void EditWidget::CopySelection()
{
    if (!HasSelection())
        return;
    // What is shown is what is copied: a password field copies its password characters.
    const uint16_t substitute = mSubstituteChar;
    mSubstituteChar = 0;
    const int start = std::min(mCursorPos, mHilitePos);
    DualString part = GetDisplayString().Substr(start, std::abs(mCursorPos - mHilitePos));
    mSubstituteChar = substitute;
    GetWidgetHost().SetClipboardText(part);
}

// Call only when HasSelection is true: an anchor of -1 would give a start before the text.
void EditWidget::DeleteSelection()
{
    const int start = std::min(mCursorPos, mHilitePos);
    mString.Erase(start, std::abs(mCursorPos - mHilitePos));
    mCursorPos = start;
    mHilitePos = -1;
}

// Only the first line of the clipboard is used: "ab", a line break and "cd" paste as "ab". A
// selection is removed even when no pasted character is accepted.
EditWidget::EditEffect EditWidget::Paste()
{
    const DualString clip = GetWidgetHost().GetClipboardText();
    DualString kept;
    for (int32_t i = 0; i < clip.Length(); ++i) {
        const uint32_t code = clip.CharAt(i);
        if (code == '\r' || code == '\n')
            break;
        if (code <= 0xFFFF && CanInsert(static_cast<uint16_t>(code)))
            kept.AppendChar(code);
    }
    if (HasSelection())
        DeleteSelection();
    mCursorPos = std::clamp(mCursorPos, 0, mString.Length());
    mString = ConcatString(ConcatString(mString.Substr(0, mCursorPos), kept), mString.Substr(mCursorPos));
    mCursorPos += kept.Length();
    return {true, !clip.IsEmpty()};
}

EditWidget::EditEffect EditWidget::InsertChar(uint16_t ch)
{
    if (!CanInsert(ch))
        return {};
    bool undoPoint = true;
    if (HasSelection())
        DeleteSelection();
    else
        undoPoint = mCursorPos != mLastModifyIdx + 1;
    mCursorPos = std::clamp(mCursorPos, 0, mString.Length());
    mLastModifyIdx = mCursorPos;
    mString = ConcatString(ConcatString(mString.Substr(0, mCursorPos), DualString(1, ch)), mString.Substr(mCursorPos));
    mHilitePos = -1;
    ++mCursorPos;
    FocusCursor(false);
    return {true, undoPoint};
}

EditWidget::EditEffect EditWidget::Backspace()
{
    if (mString.IsEmpty())
        return {true, false};
    if (HasSelection()) {
        DeleteSelection();
        return {true, true};
    }
    if (mCursorPos <= 0)
        return {true, false};
    mString.Erase(mCursorPos - 1, 1);
    --mCursorPos;
    // A run of Backspaces is one undo step.
    const bool undoPoint = mCursorPos != mLastModifyIdx;
    // Stores where the next Backspace will land: after going from 5 to 4 it holds 3, which the
    // following one matches.
    mLastModifyIdx = mCursorPos - 1;
    return {true, undoPoint};
}

EditWidget::EditEffect EditWidget::Delete()
{
    if (mString.IsEmpty())
        return {true, false};
    if (HasSelection()) {
        DeleteSelection();
        return {true, true};
    }
    if (mCursorPos >= mString.Length())
        return {true, false};
    mString.Erase(mCursorPos, 1);
    const bool undoPoint = mCursorPos != mLastModifyIdx;
    // Delete leaves the cursor in place, so a run of them is recognised by the unchanged position.
    mLastModifyIdx = mCursorPos;
    return {true, undoPoint};
}

// A plain Left may take the cursor to -1, which FinishEdit clamps. With a selection and no Shift
// it goes to the left end instead. With Control it skips non-word characters, then the word: in
// "one two" it goes from 7 to 4, then to 0.
void EditWidget::MoveLeft(bool shift, bool control)
{
    if (!control) {
        if (shift || !HasSelection())
            --mCursorPos;
        else
            mCursorPos = std::min(mCursorPos, mHilitePos);
        return;
    }
    auto wordBefore = [&] { return IsPartOfWord(static_cast<uint16_t>(mString.CharAt(mCursorPos - 1))); };
    while (mCursorPos > 0 && !wordBefore())
        --mCursorPos;
    while (mCursorPos > 0 && wordBefore())
        --mCursorPos;
}

void EditWidget::MoveRight(bool shift, bool control)
{
    if (control) {
        const int last = mString.Length() - 1;
        auto wordAfter = [&] { return IsPartOfWord(static_cast<uint16_t>(mString.CharAt(mCursorPos))); };
        while (mCursorPos < last && wordAfter())
            ++mCursorPos;
        while (mCursorPos < last && !wordAfter())
            ++mCursorPos;
    }
    // Without Shift, an existing selection collapses to its right end. A step past the end of the
    // text is clamped in FinishEdit.
    if (shift || !HasSelection())
        ++mCursorPos;
    else
        mCursorPos = std::max(mCursorPos, mHilitePos);
}

// Swapping rather than copying makes a second undo bring the undone state back.
void EditWidget::Undo()
{
    mLastModifyIdx = -1;
    std::swap(mString, mUndoString);
    std::swap(mCursorPos, mUndoCursor);
    std::swap(mHilitePos, mUndoHilitePos);
}

EditWidget::EditEffect EditWidget::ApplyKey(int keyCode, bool shift, bool control)
{
    switch (keyCode) {
    case KEY_BACK:
        return Backspace();
    case KEY_RETURN:
        // The listener gets the text itself and may change it, for instance empty it; FinishEdit
        // then pulls the cursor back inside.
        mEditListener->EditTextEntered(mId, mString);
        return {true, false};
    case KEY_END:
        mCursorPos = mString.Length();
        return {true, false};
    case KEY_HOME:
        mCursorPos = 0;
        return {true, false};
    case KEY_LEFT:
        MoveLeft(shift, control);
        return {true, false};
    case KEY_RIGHT:
        MoveRight(shift, control);
        return {true, false};
    case KEY_DELETE:
        return Delete();
    default:
        return {};
    }
}

// Returning an empty effect keeps the selection, as select all, copy and undo need. Codes from 32
// up are text, unhandled ones below are ignored, and 0 marks a key press.
EditWidget::EditEffect EditWidget::ApplyEdit(int keyCode, uint16_t ch, bool shift, bool control)
{
    switch (ch) {
    case kSelectAll:
        SelectAll();
        return {};
    case kCopy:
        CopySelection();
        return {};
    case kCut: {
        CopySelection();
        const bool cut = HasSelection();
        if (cut)
            DeleteSelection();
        return {true, cut};
    }
    case kPaste:
        return Paste();
    case kUndo:
        Undo();
        return {};
    default:
        break;
    }
    if (ch >= 32)
        return InsertChar(ch);
    if (ch != 0)
        return {};
    return ApplyKey(keyCode, shift, control);
}

void EditWidget::ProcessKey(int keyCode, uint16_t ch)
{
    if (keyCode == KEY_SHIFT || keyCode == KEY_CONTROL)
        return;
    const bool shift = IsKeyDown(KEY_SHIFT);
    const bool control = IsKeyDown(KEY_CONTROL);
    if (IsKeyDown(KEY_LWIN) && ch < 128) {
        ch = static_cast<uint16_t>(std::toupper(ch));
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<uint16_t>(ch - 'A' + 1); // Command+C acts as code 3
    }
    // The anchor has to be set before the move, so that Shift with an arrow selects from the old
    // cursor position.
    if (shift && mHilitePos == -1)
        mHilitePos = mCursorPos;
    const DualString oldText = mString;
    const int oldCursor = mCursorPos;
    const int oldHilite = mHilitePos;
    const EditEffect effect = ApplyEdit(keyCode, ch, shift, control);
    FinishEdit(effect, shift, oldText, oldCursor, oldHilite);
}

// The order matters: limits first, then the clamps, so that scrolling and FilterText work on the
// final text. A refused edit goes back to the old text, cursor and anchor and leaves the stored
// undo state alone.
void EditWidget::FinishEdit(const EditEffect& effect, bool shift, const DualString& oldText, int oldCursor,
                            int oldHilite)
{
    // The cut is made at the end, wherever the edit was: with a limit of 3, typing X after the a
    // of "abc" gives "aXb".
    if (mMaxChars != -1 && mString.Length() > mMaxChars)
        mString.Resize(std::max(mMaxChars, 0));
    EnforceMaxPixels();
    const int length = mString.Length();
    mCursorPos = std::clamp(mCursorPos, 0, length);
    // The anchor is kept inside the (possibly shortened) text as well.
    if (mHilitePos != -1)
        mHilitePos = std::clamp(mHilitePos, 0, length);
    // A cursor that moved starts a fresh visible phase, so it does not vanish while moving.
    if (mCursorPos != oldCursor) {
        mBlinkAcc = 0;
        mShowingCursor = true;
    }
    FocusCursor(true);
    if ((effect.mClearsSelection && !shift) || mHilitePos == mCursorPos)
        mHilitePos = -1;
    if (!mEditListener->FilterText(mId, mString)) {
        mString = oldText;
        mCursorPos = oldCursor;
        mHilitePos = oldHilite;
    } else if (effect.mUndoPoint) {
        // Stored only at an undo point, so later keys of the same run keep the state from before
        // the run.
        mUndoString = oldText;
        mUndoCursor = oldCursor;
        mUndoHilitePos = oldHilite;
    }
    MarkDirty();
}

void EditWidget::Update()
{
    Widget::Update();
    // The count rises only while the field has focus; with a delay of 40 the cursor flips on every
    // 41st update.
    if (!mHasFocus || ++mBlinkAcc <= mBlinkDelay)
        return;
    MarkDirty();
    mBlinkAcc = 0;
    mShowingCursor = !mShowingCursor;
}

void EditWidget::MarkDirty()
{
    // An opaque field covers what lies beneath it.
    if (GetColor(0).mAlpha == 255)
        Widget::MarkDirty();
    else
        MarkDirtyWithOverlaps();
}

void EditWidget::Resize(int x, int y, int w, int h)
{
    Widget::Resize(x, y, w, h);
    FocusCursor(false);
}

void EditWidget::GotFocus()
{
    Widget::GotFocus();
    if (mShowKeyboardOnFocus)
        GetWidgetHost().ShowKeyboard(true, mString, &mKeyboardData);
    mShowingCursor = true;
    mBlinkAcc = 0;
    MarkDirty();
}

void EditWidget::LostFocus()
{
    Widget::LostFocus();
    // Done whatever mShowKeyboardOnFocus says, because MouseDown asks for the keyboard without
    // looking at that flag.
    GetWidgetHost().ShowKeyboard(false, mString, &mKeyboardData);
    mShowingCursor = false;
    MarkDirty();
}

void EditWidget::KeyChar(uint16_t ch)
{
    if (!mEditListener->FilterChar(mId, ch))
        return;
    ProcessKey(0, ch);
    Widget::KeyChar(ch);
}

void EditWidget::KeyDown(int keyCode)
{
    if (!mEditListener->FilterKey(mId, keyCode))
        return;
    // Letters arrive as characters.
    const bool letter = keyCode >= 'A' && keyCode <= 'Z';
    // A refusal by FilterEditKey stops just the edit; the key still reaches Widget::KeyDown,
    // unlike one refused by FilterKey.
    if (!letter && mEditListener->FilterEditKey(mId, keyCode))
        ProcessKey(keyCode, 0);
    Widget::KeyDown(keyCode);
}

void EditWidget::MouseEnter()
{
    Widget::MouseEnter();
    GetWidgetHost().SetCursor(CURSOR_TEXT);
}

void EditWidget::MouseLeave()
{
    Widget::MouseLeave();
    GetWidgetHost().SetCursor(CURSOR_POINTER);
}

void EditWidget::MouseDown(int x, int y, int /*button*/, int clickCount)
{
    GetWidgetHost().ShowKeyboard(true, mString, &mKeyboardData);
    mHilitePos = -1;
    mCursorPos = GetCharAt(x, y);
    if (clickCount > 1) {
        mHadDoubleClick = true;
        HiliteWord();
    }
    MarkDirty();
    FocusCursor(false);
}

void EditWidget::MouseUp(int x, int y, int /*button*/, int /*clickCount*/)
{
    if (mHilitePos == mCursorPos)
        mHilitePos = -1;
    // The word is selected again at the release point, so a slight drag during the double click
    // does not leave part of it selected.
    if (mHadDoubleClick) {
        mHilitePos = -1;
        mCursorPos = GetCharAt(x, y);
        mHadDoubleClick = false;
        HiliteWord();
    }
    MarkDirty();
}

void EditWidget::MouseDrag(int x, int y)
{
    // The first drag step fixes the anchor where the button went down; later steps move only the
    // cursor.
    if (mHilitePos == -1)
        mHilitePos = mCursorPos;
    mCursorPos = GetCharAt(x, y);
    MarkDirty();
    FocusCursor(false);
}

void EditWidget::Draw(Graphics* g)
{
    // Has to come before GetDisplayString, which needs the font to find missing characters.
    EnsureFont();
    // A copy, since the DisplayWidth calls below run GetDisplayString again and may rebuild the
    // member behind it.
    const DualString d = GetDisplayString();
    if (mBorderImage) {
        g->DrawImageTiledBox(Rect(0, 0, mWidth, mHeight), mBorderImage);
    } else {
        g->SetColor(GetColor(0));
        g->FillRect(0, 0, mWidth, mHeight);
    }
    const int area = mWidth - mTextInsets.mLeft - mTextInsets.mRight;
    const int fontHeight = mFont->GetHeight();
    const int textY = (mHeight - fontHeight) / 2 + mFont->GetAscent();
    // The scroll position can lie past the end after SetText or a cut shortened the text.
    const DualString shown = d.Substr(std::min(mLeftPos, d.Length()));
    Graphics text(*g);
    text.SetFont(mFont.get());
    text.IntersectClip(mTextInsets.mLeft, 0, area, mHeight);
    text.SetColor(GetColor(2));
    text.DrawString(shown, mTextInsets.mLeft, textY);
    if (mHasFocus || mDrawSelOverride) {
        // The cursor bar (2 pixels, gone in the off phase) or the selection, in inverted colours.
        const int leftWidth = DisplayWidth(mLeftPos);
        const int c = DisplayWidth(mCursorPos) - leftWidth;
        // With the cursor at pixel 30 and no selection, the bar runs from 30 to 32, and in the off
        // phase from 32 to 32, which is empty. With the anchor at 50 it runs from 30, or 32, to
        // 50.
        const int from = std::clamp(mShowingCursor ? c : c + 2, 0, std::max(area, 0));
        const int to = std::clamp(mHilitePos == -1 ? c + 2 : DisplayWidth(mHilitePos) - leftWidth, 0,
                                  std::max(area, 0));
        Graphics bar(*g);
        bar.SetFont(mFont.get());
        // The clip alone shapes the bar: the whole field is filled and the whole text drawn again
        // at the same place, so a character half inside the bar changes colour exactly at its
        // edge.
        bar.IntersectClip(mTextInsets.mLeft + std::min(from, to), (mHeight - fontHeight) / 2, std::abs(to - from),
                          fontHeight);
        bar.SetColor(GetColor(3));
        bar.FillRect(0, 0, mWidth, mHeight);
        bar.SetColor(GetColor(4));
        bar.DrawString(shown, mTextInsets.mLeft, textY);
    }
    if (!mBorderImage) {
        g->SetColor(GetColor(1));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

} // namespace Kova
