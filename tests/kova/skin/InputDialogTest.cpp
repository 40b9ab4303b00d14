// The input dialog: its field above the buttons, Return confirming, text
// remembered in the settings (wide characters kept), a given text winning
// over the remembered one, and ShowInputDialog run from inside a button
// handler (a nested modal loop) with scripted typing.

#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/dialogs/SimpleInputDialog.h"
#include "tests/kova/skin/SkinTestSupport.h"

namespace KovaTest {
namespace {

using namespace Kova;

// Checks the input dialog: where its field sits, how it remembers text in the registry, and how
// ShowInputDialog behaves as a blocking call. Type and PressReturn only queue messages, which a
// running main loop handles later. Tests that call ShowInputDialog therefore queue their input
// beforehand, because the call returns only when the dialog is answered. A closed dialog is not
// deleted at once, so tests end by stepping the outer loop or by calling ProcessDeferredDeletes.
class InputDialogTest : public SkinTest {
protected:
    void Type(const std::string& text)
    {
        for (char c : text)
            mApp.PostAppMessage(AppMsg_Char, static_cast<unsigned char>(c), 0, 0);
    }
    void PressReturn()
    {
        mApp.PostAppMessage(AppMsg_KeyDown, 13, 0, 0);
        mApp.PostAppMessage(AppMsg_KeyUp, 13, 0, 0);
    }
};

TEST_F(InputDialogTest, FieldSitsAboveTheButtons)
{
    SimpleInputDialog dialog(3, true, "Name?", "", "", OkCancelButtons);
    ASSERT_NE(dialog.mEdit, nullptr);
    EXPECT_EQ(dialog.mEdit->mHeight, 12 + 4) << "the control font plus 4";
    EXPECT_TRUE(dialog.HasChild(dialog.mEdit.get()));
    // A dialog without a field, measured at the same width, gives the base height; the field and
    // its spacing add 40 to it.
    const int plain = SimpleDialog(4, true, "Name?", "", "", OkCancelButtons).MeasureHeight(300);
    EXPECT_EQ(dialog.MeasureHeight(300), plain + 40);
    dialog.Resize(10, 20, 300, dialog.MeasureHeight(300));
    // The dialog is at 10 but the field is at 24, so its position counts from the dialog's edge.
    // The same margin on the right leaves 300 - 48 = 252 for the width.
    EXPECT_EQ(dialog.mEdit->mX, 24);
    EXPECT_EQ(dialog.mEdit->mY + dialog.mEdit->mHeight, dialog.mYesButton->mY - 20 - 24);
    EXPECT_EQ(dialog.mEdit->mWidth, 300 - 48);
}

TEST_F(InputDialogTest, ReturnConfirmsAndRemembersTheTextWide)
{
    auto* dialog = new SimpleInputDialog(3, true, "Name?", "", "", OkCancelButtons);
    dialog->SetRegistryName("Player");
    EXPECT_EQ(dialog->mRegistryKey, DualString("SimpleInputDialog_Player"));
    dialog->Resize(100, 50, 300, dialog->MeasureHeight(300));
    mApp.AddDialog(dialog);
    // Adding the dialog gives the field the focus, and so the Return below reaches it.
    EXPECT_EQ(M().mFocusWidget, dialog->mEdit.get());
    DualString wide("Zo");
    wide.AppendChar(0x263A); // a character above 255
    dialog->mEdit->SetText(wide, true, false);
    M().KeyDown(13);
    // The dialog can still be read after it was confirmed, because its deletion is deferred.
    EXPECT_EQ(dialog->mResult, DialogButtonYes);
    DualString stored;
    ASSERT_TRUE(mApp.ReadRegistryText("SimpleInputDialog_Player", stored));
    EXPECT_EQ(stored, wide) << "kept wide, not turned into '?'";

    SimpleInputDialog again(5, true, "Name?", "", "", OkCancelButtons);
    // Setting the name is enough to load the remembered text. All three characters are selected,
    // from 0 to 3, so typing replaces them.
    again.SetRegistryName("Player");
    EXPECT_EQ(again.GetText(), wide);
    EXPECT_EQ(again.mEdit->mCursorPos, 0) << "everything selected";
    EXPECT_EQ(again.mEdit->mHilitePos, 3);
}

TEST_F(InputDialogTest, CancelLeavesTheSettingAlone)
{
    SimpleInputDialog dialog(3, true, "", "", "", OkCancelButtons);
    dialog.SetRegistryName("Unused");
    dialog.mEdit->SetText("abc", true, false);
    // Cancelling must not store the text, so not even an empty value may appear under this name.
    dialog.ButtonActivated(DialogButtonNo);
    DualString stored;
    EXPECT_FALSE(mApp.ReadRegistryText("SimpleInputDialog_Unused", stored));
}

/// Opens an input dialog from its button handler, as a screen would.
class AskingScreen : public Widget, public ButtonListener {
public:
    void ButtonActivated(int /*id*/) override
    {
        // Blocks until the dialog is answered, while the click that led here is still being
        // handled.
        mAnswered = ShowInputDialog(mText, "Your name", "Type it", 0, mRegistryName, 320);
        // Checked right after the nested loop, while the button's own handler is still running:
        // the button must still belong to the widget manager.
        mButtonStillHere = mButton->mParent == gKovaApp->mWidgetManager.get();
    }
    DualString mText;
    DualString mRegistryName;
    bool mAnswered = false;
    bool mButtonStillHere = false;
    ButtonWidget* mButton = nullptr;
};

TEST_F(InputDialogTest, ShowInputDialogReturnsTypedTextFromANestedLoop)
{
    AskingScreen screen;
    ButtonWidget button(1, &screen);
    screen.mButton = &button;
    button.Resize(0, 0, 50, 20);
    M().AddChild(&button);
    // Given the focus so that the test can see it return here once the dialog has closed.
    M().SetFocus(&button);
    PostClick(10, 10); // the handler runs inside the application's loop and nests another
    Type("Ann");
    PressReturn();
    // The limit lets the test fail instead of hanging when the answer never comes.
    for (int i = 0; i < 50 && !screen.mAnswered; ++i)
        mApp.StepMainLoop();
    EXPECT_TRUE(screen.mAnswered);
    EXPECT_EQ(screen.mText, DualString("Ann"));
    EXPECT_TRUE(screen.mButtonStillHere) << "the caller's widgets survive the nested loop";
    EXPECT_EQ(mApp.GetDialog(0), nullptr);
    EXPECT_EQ(M().mFocusWidget, &button) << "the focus comes back";
    for (int i = 0; i < 20; ++i)
        mApp.StepMainLoop(); // the dialog is deleted at the outer level
    EXPECT_TRUE(mApp.mDeferredDeletes.empty());
    // The button is a local variable and has to leave the widget manager before it is destroyed.
    M().RemoveChild(&button);
}

TEST_F(InputDialogTest, CancelledInputKeepsTheText)
{
    DualString text("keep");
    // A throwaway dialog of the same size shows where Cancel will be. It is placed as the real one
    // is: centred on a screen 800 wide, (800 - 300) / 2 = 250, and 50 from the top.
    auto* probe = new SimpleInputDialog(0, true, "Q", "", "", OkCancelButtons);
    probe->Resize((800 - 300) / 2, 50, 300, probe->MeasureHeight(300));
    const Rect cancel = probe->mNoButton->GetRect();
    delete probe;
    // Queued before the call, since nothing after ShowInputDialog runs until the dialog is closed.
    PostClick(cancel.mX + 5, cancel.mY + 5);
    EXPECT_FALSE(ShowInputDialog(text, "Q", "", 0, "", 300));
    EXPECT_EQ(text, DualString("keep"));
    mApp.ProcessDeferredDeletes();
}

TEST_F(InputDialogTest, GivenTextWinsOverTheRememberedOne)
{
    ASSERT_TRUE(mApp.WriteRegistryText("SimpleInputDialog_Last", DualString("old")));
    DualString text("new");
    // Confirms without typing, so the answer is whatever the field held at the start: the caller's
    // "new", not the remembered "old". Confirming then stores it over the old text.
    PressReturn();
    EXPECT_TRUE(ShowInputDialog(text, "Q", "", 0, "Last", 300));
    EXPECT_EQ(text, DualString("new"));
    DualString stored;
    ASSERT_TRUE(mApp.ReadRegistryText("SimpleInputDialog_Last", stored));
    EXPECT_EQ(stored, DualString("new"));
    mApp.ProcessDeferredDeletes();
}

} // namespace
} // namespace KovaTest
