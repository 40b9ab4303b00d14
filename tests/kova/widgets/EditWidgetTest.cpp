// The edit field driven by keys and characters through the manager: cursor
// moves, Shift selection, word moves, clipboard, one level of undo, limits,
// password display, filters, word highlighting, mouse selection and blinking.

#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/widgets/controls/EditWidget.h"
#include "tests/kova/graphics/GraphicsTestUtil.h"
#include "tests/kova/widgets/ControlTestSupport.h"

namespace {

using namespace Kova;

/// Refuses texts with an 'x', keys or characters it is told to, and logs Enter.
class EditLog : public EditListener {
public:
    void EditTextEntered(int id, DualString& text) override
    {
        mLog += "enter(" + std::to_string(id) + "," + text.ToNarrow() + ") ";
    }
    bool FilterKey(int, int keyCode) override { return keyCode != mRefusedKey; }
    bool FilterChar(int, uint16_t ch) override { return ch != mRefusedChar; }
    bool FilterText(int, DualString& text) override { return text.Find('x') < 0; }
    std::string mLog;
    // The defaults match no key or character that the tests send, so nothing is refused until a
    // test sets them.
    int mRefusedKey = -1;
    uint16_t mRefusedChar = 0;
};

class EditWidgetTest : public KovaTest::ControlTest {
protected:
    // Focus is needed because Keys sends its input to the manager, which passes it to the focused
    // widget.
    void SetUp() override
    {
        mEdit.SetFont(&mFont);
        mEdit.Resize(100, 100, 200, 20);
        M().AddChild(&mEdit);
        M().SetFocus(&mEdit);
    }
    /// Space-separated steps: "t=abc" types characters, "k37" presses and
    /// releases a key, "+16"/"-16" hold/release a key, "^C" types a control code.
    void Keys(const std::string& script)
    {
        // The stream splits at spaces, so a "t=" step cannot type a space; texts with spaces are
        // given through SetText. A step with another first letter is ignored.
        std::istringstream in(script);
        std::string step;
        while (in >> step) {
            if (step.rfind("t=", 0) == 0) {
                for (char c : step.substr(2))
                    M().KeyChar(static_cast<uint16_t>(c));
            } else if (step[0] == 'k') {
                // In the scripts 8 deletes before the cursor and 46 after it, 37 and 39 step left
                // and right, 36 and 35 go to the start and the end. While held, 16 extends the
                // selection and 17 moves by words.
                M().KeyDown(std::stoi(step.substr(1)));
                M().KeyUp(std::stoi(step.substr(1)));
            } else if (step[0] == '+') {
                M().KeyDown(std::stoi(step.substr(1)));
            } else if (step[0] == '-') {
                M().KeyUp(std::stoi(step.substr(1)));
            } else if (step[0] == '^') {
                // Maps a letter to its control code: "^A" sends 1, "^C" sends 3 and "^Z" sends 26.
                M().KeyChar(static_cast<uint16_t>(step[1] - 'A' + 1));
            }
        }
    }
    KovaTest::CellFont mFont;
    EditLog mLog;
    EditWidget mEdit{6, &mLog};
};

struct EditCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*setup)(EditWidget&, KovaTest::ClipboardPlatform&);
    const char* initial;
    const char* script;
    const char* text;
    int cursor;
    // The fixed end of the selection, or -1 for none. It may lie on either side of the cursor: two
    // Shift-Left steps from the end of "hello" leave the cursor at 3 and the anchor at 5.
    int anchor;
    const char* clipboard; // null: not checked
};

// The test calls setup without a null check, so cases that need no preparation name this function.
void NoSetup(EditWidget&, KovaTest::ClipboardPlatform&) {}

// OneLevelOfUndo step by step: "abcd" loses its d, the cursor moves from 3 to 2, and the next
// deletion removes b and leaves "ac". Because the cursor moved, that deletion is a step of its
// own, and undo brings back "abc" with the cursor at 2, not "abcd". MaxPixels: at 6 pixels a
// character, three take 18 of the 20 allowed and a fourth would need 24.
const EditCase kEditCases[] = {
    {"TypingIsOneUndoStep", NoSetup, "", "t=abc ^Z", "", 0, -1, nullptr},
    {"SecondUndoRestores", NoSetup, "", "t=abc ^Z ^Z", "abc", 3, -1, nullptr},
    {"BackspaceRunIsOneUndoStep", NoSetup, "abcd", "k8 k8 k8 ^Z", "abcd", 4, -1, nullptr},
    {"BackspaceElsewhereIsANewStep", NoSetup, "abcd", "k8 k37 k8", "ac", 1, -1, nullptr},
    {"OneLevelOfUndo", NoSetup, "abcd", "k8 k37 k8 ^Z", "abc", 2, -1, nullptr},
    {"DeleteRunIsOneUndoStep", NoSetup, "abcd", "k36 k39 k46 k46 ^Z", "abcd", 1, -1, nullptr},
    {"DeleteRun", NoSetup, "abcd", "k36 k39 k46 k46", "ad", 1, -1, nullptr},
    {"PasswordCopiesItsCharacters", [](EditWidget& e, KovaTest::ClipboardPlatform&) { e.mPasswordChar = '*'; },
     "secret", "^A ^C", "secret", 0, 6, "******"},
    {"ShiftSelectionCopies", NoSetup, "hello", "+16 k37 k37 -16 ^C", "hello", 3, 5, "lo"},
    {"CommandCActsAsCopy", NoSetup, "hello", "^A +91 t=c -91", "hello", 0, 5, "hello"},
    {"CutThenUndo", NoSetup, "hello", "+16 k36 -16 ^X", "", 0, -1, "hello"},
    {"CutUndone", NoSetup, "hello", "+16 k36 -16 ^X ^Z", "hello", 0, 5, "hello"},
    {"PasteStopsAtTheLineEnd", [](EditWidget&, KovaTest::ClipboardPlatform& p) { p.mClipboard = "xy\nz"; }, "ab", "^V",
     "ab", 2, -1, nullptr}, // 'x' is refused by FilterText: the whole paste is undone
    {"PasteInserts", [](EditWidget&, KovaTest::ClipboardPlatform& p) { p.mClipboard = "pq\r\nz"; }, "ab", "k37 ^V",
     "apqb", 3, -1, nullptr},
    {"PasteReplacesTheSelection", [](EditWidget&, KovaTest::ClipboardPlatform& p) { p.mClipboard = "Z"; }, "hello",
     "+16 k37 k37 -16 ^V", "helZ", 4, -1, nullptr},
    {"PasteDropsMissingCharacters", [](EditWidget&, KovaTest::ClipboardPlatform& p) { p.mClipboard = "a~b"; }, "", "^V",
     "ab", 2, -1, nullptr},
    {"PasteKeepsMissingWhenAllowed",
     [](EditWidget& e, KovaTest::ClipboardPlatform& p) {
         p.mClipboard = "a~b";
         // Allowing missing characters keeps '~' in the stored text. The substitute does not
         // replace it there; it affects the display string only.
         e.mAllowMissingChars = true;
         e.mSubstituteChar = '?';
     },
     "", "^V", "a~b", 3, -1, nullptr},
    {"MissingCharacterNotTyped", NoSetup, "", "t=a~b", "ab", 2, -1, nullptr},
    {"ShiftRightSelectsOne", NoSetup, "abc", "k36 +16 k39 -16", "abc", 1, 0, nullptr},
    {"LeftCollapsesToTheLeftEnd", NoSetup, "abc", "k36 +16 k39 k39 -16 k37", "abc", 0, -1, nullptr},
    {"RightCollapsesToTheRightEnd", NoSetup, "abc", "+16 k37 k37 -16 k39", "abc", 3, -1, nullptr},
    {"ModifiersUpDownChangeNothing", NoSetup, "abc", "+16 k37 -16 k16 k17 k38 k40", "abc", 2, 3, nullptr},
    {"HomeAndEndDropTheSelection", NoSetup, "abc", "^A k35", "abc", 3, -1, nullptr},
    {"ShiftEndExtends", NoSetup, "abc", "k36 +16 k35 -16", "abc", 3, 0, nullptr},
    {"CtrlLeftByWords", NoSetup, "ab cd ef", "+17 k37 k37 -17", "ab cd ef", 3, -1, nullptr},
    {"CtrlRightByWords", NoSetup, "ab cd ef", "k36 +17 k39 -17", "ab cd ef", 4, -1, nullptr},
    {"TypingReplacesTheSelection", NoSetup, "hello", "^A t=J", "J", 1, -1, nullptr},
    {"MaxChars", [](EditWidget& e, KovaTest::ClipboardPlatform&) { e.mMaxChars = 3; }, "", "t=abcdef", "abc", 3, -1,
     nullptr},
    {"MaxPixels", [](EditWidget& e, KovaTest::ClipboardPlatform&) { e.mMaxPixels = 20; }, "", "t=abcdef", "abc", 3, -1,
     nullptr},
    {"FilterTextRefusesAndKeepsTheUndo", NoSetup, "", "t=ab t=x ^Z", "", 0, -1, nullptr},
    {"BackspaceAtTheStartKeepsTheUndo", NoSetup, "", "t=ab k36 k8 ^Z", "", 0, -1, nullptr},
};

class EditScriptTest : public EditWidgetTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditScriptTest, KeysEditAsTheTableSays)
{
    const EditCase& c = GetParam();
    // Runs before the text is set, so limits and clipboard are in place for everything that
    // follows. SetText leaves the cursor at the end, which the scripts rely on: "k8" on "abcd"
    // removes the d.
    c.setup(mEdit, *mApp.mPlatformHere);
    mEdit.SetText(c.initial);
    Keys(c.script);
    EXPECT_EQ(mEdit.mString.ToNarrow(), c.text);
    EXPECT_EQ(mEdit.mCursorPos, c.cursor);
    EXPECT_EQ(mEdit.mHilitePos, c.anchor);
    if (c.clipboard) {
        EXPECT_EQ(mApp.mPlatformHere->mClipboard, c.clipboard);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, EditScriptTest, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditWidgetTest, WidthCheckFontCutsAPasteUntilItFits)
{
    KovaTest::CellFont wide(10);
    mEdit.SetFont(&mFont, &wide);
    // The wide font takes 10 pixels a character, so 25 of the 60 fit into 250. The field's own
    // font, at 6, would let 41 through.
    mEdit.mMaxPixels = 250;
    mApp.mPlatformHere->mClipboard = std::string(60, 'w');
    Keys("^V");
    EXPECT_EQ(mEdit.mString.Length(), 25) << "measured in the width-check font, not the field's";
    mEdit.AddWidthCheckFont(&wide, 100);
    // Emptied first, so that the second paste is measured alone: 100 / 10 = 10 characters.
    mEdit.SetText("");
    Keys("^V");
    EXPECT_EQ(mEdit.mString.Length(), 10) << "each entry with its own limit";
}

TEST_F(EditWidgetTest, WordHighlightFollowsTheWordCharacters)
{
    // On the space at 2 the selection takes in both words; at 0 nothing is selected. In the last
    // text the underscore, the digit and the accented letter belong to the word and '!' ends it.
    const struct {
        const char* text;
        int cursor, anchor, end;
    } cases[] = {
        {"ab cd", 2, 0, 5}, {"ab cd", 3, 3, 5}, {"ab cd", 0, -1, 0}, {"ab cd", 5, 3, 5}, {"x_1\xC9z!", 2, 0, 5}};
    for (const auto& c : cases) {
        mEdit.SetText(c.text);
        // Set after SetText, which moves the cursor itself.
        mEdit.mCursorPos = c.cursor;
        mEdit.HiliteWord();
        EXPECT_EQ(mEdit.mHilitePos, c.anchor) << c.text << " at " << c.cursor;
        EXPECT_EQ(mEdit.mCursorPos, c.end) << c.text << " at " << c.cursor;
    }
}

TEST_F(EditWidgetTest, MouseSetsTheCursorAndSelects)
{
    mEdit.SetText("ab cd ef");
    // Text starts at x = 104 inside the field; characters are 6 wide.
    Run("m 118 110;d 118 110 1;u 118 110 1");
    EXPECT_EQ(mEdit.mCursorPos, 2) << "(6 + 12) / 2 + 5 <= 18, (12 + 18) / 2 + 5 > 18";
    EXPECT_EQ(mEdit.mHilitePos, -1);
    // The press lies 5 pixels into the field, before the middle of the first character at 3 + 5 =
    // 8, so the anchor is 0. The drag ends at 31, past the fourth middle, 21 + 5 = 26, but short
    // of the fifth, 27 + 5 = 32, so the cursor is 4.
    Run("d 105 110 1;m 131 110;u 131 110 1");
    EXPECT_EQ(mEdit.mHilitePos, 0);
    EXPECT_EQ(mEdit.mCursorPos, 4);
    Run("d 123 110 1;u 123 110 1;d 123 110 2;u 123 110 2");
    EXPECT_EQ(mEdit.mHilitePos, 3) << "a double click selects the word";
    EXPECT_EQ(mEdit.mCursorPos, 5);
    EXPECT_EQ(mApp.mPlatformHere->mKeyboardRequests.back(), '+') << "a press asks for the keyboard";
    EXPECT_EQ(mApp.GetCursor(), CURSOR_TEXT);
}

TEST_F(EditWidgetTest, FiltersEnterAndTabs)
{
    mLog.mRefusedChar = 'q';
    mLog.mRefusedKey = KEY_BACK;
    // The q is dropped as a character and Backspace as a key, so Enter still reports "ab".
    Keys("t=aqb k8 k13");
    EXPECT_EQ(mEdit.mString.ToNarrow(), "ab");
    EXPECT_EQ(mLog.mLog, "enter(6,ab) ");
    EditWidget next(7, &mLog);
    mEdit.mTabNext = &next;
    M().AddChild(&next);
    Keys("k9");
    EXPECT_EQ(M().mFocusWidget, &next) << "Tab still moves the focus";
    M().RemoveChild(&next);
}

TEST_F(EditWidgetTest, NarrowFieldScrollsAsFarAsItCan)
{
    // With 8 pixels taken by the margins, 2 remain for text, less than one character, so no scroll
    // position can show the cursor whole.
    mEdit.Resize(100, 100, 10, 20);
    mEdit.SetText("abcdefghijklmnopqrstuvwxyz", false);
    EXPECT_EQ(mEdit.mLeftPos, 25) << "length - 1: the cursor stays partly hidden";
    Keys("k36");
    EXPECT_EQ(mEdit.mLeftPos, 0);
    mEdit.Resize(100, 100, 50, 20); // text area 42: 7 characters
    // From 0 the view jumps to 10, where the 16 characters before the cursor need 96 pixels, and
    // then to 20, where the remaining 6 need 36 and fit into 42.
    Keys("k35");
    EXPECT_EQ(mEdit.mLeftPos, 20) << "big jumps of 10 until the cursor shows";
}

TEST_F(EditWidgetTest, CursorBlinksEvery41UpdatesWhileFocused)
{
    EXPECT_TRUE(mEdit.mShowingCursor);
    Updates(40);
    EXPECT_TRUE(mEdit.mShowingCursor);
    Updates(1);
    EXPECT_FALSE(mEdit.mShowingCursor);
    Updates(41);
    EXPECT_TRUE(mEdit.mShowingCursor);
    // Stops partway through a blink, so that the typed character has a count to reset.
    Updates(30);
    Keys("t=a");
    EXPECT_TRUE(mEdit.mShowingCursor);
    EXPECT_EQ(mEdit.mBlinkAcc, 0) << "moving the cursor restarts the blink";
    M().SetFocus(nullptr);
    EXPECT_FALSE(mEdit.mShowingCursor);
    Updates(100);
    EXPECT_FALSE(mEdit.mShowingCursor);
}

TEST_F(EditWidgetTest, DisplayStringShowsPasswordsAndSubstitutes)
{
    mEdit.SetText("a~b");
    EXPECT_EQ(mEdit.GetDisplayString().ToNarrow(), "a~b");
    mEdit.mSubstituteChar = '?';
    EXPECT_EQ(mEdit.GetDisplayString().ToNarrow(), "a?b");
    // The password character wins over the substitute: the missing '~' becomes a star like the
    // rest.
    mEdit.mPasswordChar = '*';
    EXPECT_EQ(mEdit.GetDisplayString().ToNarrow(), "***");
    // A longer text has to give four stars, not the three shown before.
    mEdit.SetText("abcd");
    EXPECT_EQ(mEdit.GetDisplayString().ToNarrow(), "****");
}

// The cursor bar and the selection are drawn in inverted colours.
TEST_F(EditWidgetTest, SelectionDrawsInverted)
{
    mEdit.SetText("abc");
    // Selects the "c". Text starts at x 4, so "a" fills 4 to 9, "b" 10 to 15 and "c" 16 to 21.
    Keys("+16 k37 -16");
    MemoryImage image;
    image.Create(200, 20);
    // Drawn straight into an image of the field's size, so the points below are in the field's own
    // coordinates.
    Graphics g(&image);
    mEdit.Draw(&g);
    auto px = [&](int x, int y) { return KovaTest::PixelAt(image, x, y) & 0xFFFFFFu; };
    EXPECT_EQ(px(0, 0), 0x000000u) << "outline";
    EXPECT_EQ(px(2, 10), 0xFFFFFFu) << "background";
    EXPECT_EQ(px(6, 10), 0x000000u) << "text 'a'";
    EXPECT_EQ(px(16, 15), 0x000000u) << "the selected 'c' is on a black bar";
    EXPECT_EQ(px(17, 10), 0xFFFFFFu) << "its glyph in white";
}

} // namespace
