// The dialog: buttons as siblings, modal opening through the application,
// the ids it reports, its measured height, dragging, ordering, hiding and
// the wait for an answer.

#include <gtest/gtest.h>

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "tests/kova/graphics/GraphicsTestUtil.h"
#include "tests/kova/widgets/ControlTestSupport.h"

namespace {

using namespace Kova;
using KovaTest::ButtonLog;
using KovaTest::CellFont;

/// Logs "down(dialog,button)" and "act(dialog,button)".
class DialogLog : public DialogListener {
public:
    void DialogButtonDown(int dialogId, int buttonId) override { Note("down", dialogId, buttonId); }
    void DialogButtonActivated(int dialogId, int buttonId) override { Note("act", dialogId, buttonId); }
    // Each entry ends in a space, so one full click reads "down(7,1000) act(7,1000) " and expected
    // strings must carry the trailing space too.
    void Note(const char* what, int d, int b)
    {
        mLog += std::string(what) + "(" + std::to_string(d) + "," + std::to_string(b) + ") ";
    }
    std::string mLog;
};

class DialogWidgetTest : public KovaTest::ControlTest {
protected:
    // The swap setting is static and outlives the fixture, so it is reset here, where a failed
    // assertion in a test cannot skip it. The dialogs go first, while the application and mLog
    // still exist.
    void TearDown() override
    {
        mApp.KillAllDialogs();
        Dialog::DialogSwapButtons = false;
        ControlTest::TearDown();
    }
    /// A modal dialog added through the application, reporting to mLog.
    Dialog* Open(int mode, const char* footer = "")
    {
        Dialog* dialog = mApp.NewDialog(7, true, "Title", "Body text", footer, mode);
        // Set before the dialog is added, so that its button events land in mLog.
        dialog->mDialogListener = &mLog;
        mApp.AddDialog(dialog);
        return dialog;
    }
    // Presses the middle of a widget through the manager. mX and mY serve as screen coordinates,
    // which holds for direct children of the manager, as the dialog's buttons are. A button at x
    // 224, 172 wide, is clicked at 224 + 86 = 310. The move comes first so that the pointer is
    // already over the widget when the press arrives.
    void ClickOn(Widget* w)
    {
        const int x = w->mX + w->mWidth / 2;
        const int y = w->mY + w->mHeight / 2;
        Run("m " + std::to_string(x) + " " + std::to_string(y) + ";d " + std::to_string(x) + " " + std::to_string(y) +
            " 1;u " + std::to_string(x) + " " + std::to_string(y) + " 1");
    }
    DialogLog mLog;
};

struct ReportCase {
    const char* name;
    int mode;
    bool swap;
    // A value of 2 clicks the button added through extraId.
    int whichButton; // 0 the first (left) button, 1 the second
    int extraId;     // a third button added by the test, 0 none
    bool passAll;
    const char* log;
    int result;
};

// With the swap on, the left button reports 1001 instead of 1000. Of the added ids, 1002 is
// reported without being asked for, while 1005 leaves the log empty and the result at kNoResult
// unless passAll is set.
const ReportCase kReportCases[] = {
    {"YesLeft", YesNoButtons, false, 0, 0, false, "down(7,1000) act(7,1000) ", 1000},
    {"NoRight", YesNoButtons, false, 1, 0, false, "down(7,1001) act(7,1001) ", 1001},
    {"SwappedNoLeft", OkCancelButtons, true, 0, 0, false, "down(7,1001) act(7,1001) ", 1001},
    {"FooterButton", FooterButton, false, 0, 0, false, "down(7,1000) act(7,1000) ", 1000},
    {"ThirdButton", YesNoButtons, false, 2, 1002, false, "down(7,1002) act(7,1002) ", 1002},
    {"OtherIdIgnored", YesNoButtons, false, 2, 1005, false, "", Dialog::kNoResult},
    {"OtherIdPassedWhenAsked", YesNoButtons, false, 2, 1005, true, "down(7,1005) act(7,1005) ", 1005},
};

class DialogReportTest : public DialogWidgetTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(DialogReportTest, ButtonReachesTheListenerAndSetsTheResult)
{
    const ReportCase& c = GetParam();
    // Set before Open, so that the dialog is both created and laid out under the case's setting.
    Dialog::DialogSwapButtons = c.swap;
    Dialog* dialog = Open(c.mode, "Footer");
    // Built in every case but given to the manager only when the case has an extra id. It lives on
    // the stack, so it has to leave the manager before the test returns.
    DialogButton third(nullptr, c.extraId, dialog);
    // The button is a sibling of the dialog, not its child, so the dialog's position is added to
    // place it over the dialog.
    third.Resize(dialog->mX + 30, dialog->mY + 30, 60, 20);
    if (c.extraId) {
        dialog->mPassAllButtons = c.passAll;
        M().AddChild(&third);
    }
    Widget* target = c.whichButton == 2 ? &third : nullptr;
    if (!target) {
        Widget* yes = dialog->mYesButton.get();
        Widget* no = dialog->mNoButton.get();
        // Left and right are read from the layout, since the swap changes them. SwappedNoLeft: No
        // lies left, so yesLeft is false; whichButton 0 makes the comparison true == false, which
        // picks No. A dialog with one button has a null No button, and Yes then counts as the left
        // one.
        const bool yesLeft = !no || yes->mX < no->mX;
        target = (c.whichButton == 0) == yesLeft ? yes : no;
    }
    ClickOn(target);
    EXPECT_EQ(mLog.mLog, c.log);
    EXPECT_EQ(dialog->mResult, c.result);
    M().RemoveChild(&third);
}

INSTANTIATE_TEST_SUITE_P(Buttons, DialogReportTest, ::testing::ValuesIn(kReportCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogWidgetTest, ModalDialogKeepsItsButtonsAsSiblingsInFront)
{
    std::string log;
    // Covers the whole screen, so a press beside the dialog would reach it if the modal dialog did
    // not hold it back.
    KovaTest::LogWidget behind(&log, "b", 0, 0, 800, 600);
    M().AddChild(&behind);
    Dialog* dialog = Open(YesNoButtons);
    EXPECT_EQ(dialog->GetRect(), Rect(200, 120, 400, dialog->MeasureHeight(400)));
    // Fatal on failure, because the iterator below would otherwise step past the end of a shorter
    // list. The first child is the widget behind, which the first ++ skips.
    ASSERT_EQ(M().mChildren.size(), 4u);
    auto it = M().mChildren.begin();
    EXPECT_EQ(*++it, dialog);
    EXPECT_EQ(*++it, dialog->mYesButton.get());
    EXPECT_EQ(*++it, dialog->mNoButton.get());
    EXPECT_TRUE(dialog->mChildren.empty()) << "the buttons are not the dialog's children";
    EXPECT_EQ(M().mBaseModalWidget, dialog);
    // Two buttons: (400 - 48 - 8) / 2 = 172 wide, 24 high, on the row above the bottom inset.
    EXPECT_EQ(dialog->mYesButton->GetRect(), Rect(224, 120 + dialog->mHeight - 48, 172, 24));
    EXPECT_EQ(dialog->mNoButton->GetRect(), Rect(404, 120 + dialog->mHeight - 48, 172, 24));
    Run("m 10 10;d 10 10 1;u 10 10 1");
    EXPECT_EQ(log.find("b:down"), std::string::npos) << "nothing behind a modal dialog is pressed";
    mApp.KillDialog(7);
    EXPECT_EQ(M().mChildren.size(), 1u) << "killing the dialog takes its buttons out";
    EXPECT_EQ(M().mBaseModalWidget, nullptr);
    M().RemoveChild(&behind);
}

TEST_F(DialogWidgetTest, RunUntilClosedReturnsTheActivatedButton)
{
    Dialog* dialog = Open(YesNoButtons);
    Widget* no = dialog->mNoButton.get();
    const int x = no->mX + 5;
    const int y = no->mY + 5;
    // The click is queued beforehand because RunUntilClosed does not return until a button is
    // activated; it handles these messages while it waits.
    mApp.PostAppMessage(AppMsg_MouseMove, 0, x, y);
    mApp.PostAppMessage(AppMsg_LeftDown, 0, x, y);
    mApp.PostAppMessage(AppMsg_LeftUp, 0, x, y);
    EXPECT_EQ(dialog->RunUntilClosed(true), DialogButtonNo);
    EXPECT_EQ(mLog.mLog, "down(7,1001) act(7,1001) ");
    EXPECT_EQ(mApp.GetDialog(7), nullptr);
}

TEST_F(DialogWidgetTest, OkAndCancelFollowTheSwapSetting)
{
    // Neither dialog is added to the application, so the test deletes them itself.
    Dialog* two = mApp.NewDialog(1, false, "", "", "", OkCancelButtons);
    Dialog* one = mApp.NewDialog(2, false, "", "", "Go", FooterButton);
    EXPECT_EQ(two->mYesButton->mLabel, DualString("Ok"));
    EXPECT_EQ(two->mNoButton->mLabel, DualString("Cancel"));
    EXPECT_EQ(one->mYesButton->mLabel, DualString("Go"));
    EXPECT_EQ(two->GetOkButton(), two->mYesButton.get());
    EXPECT_EQ(two->GetCancelButton(), two->mNoButton.get());
    EXPECT_EQ(one->GetCancelButton(), one->mYesButton.get());
    // Changed after both dialogs exist: the getters read the setting when called, so Ok and Cancel
    // trade places at once. A single button answers for both roles.
    Dialog::DialogSwapButtons = true;
    EXPECT_EQ(two->GetOkButton(), two->mNoButton.get());
    EXPECT_EQ(two->GetCancelButton(), two->mYesButton.get());
    EXPECT_EQ(one->GetOkButton(), one->mYesButton.get());
    delete two;
    delete one;
}

TEST_F(DialogWidgetTest, MeasuredHeightAddsEachPart)
{
    CellFont font; // height 12, line spacing 12
    // Builds a new dialog for each measurement, so no part carries over from the one before.
    auto measure = [&](const char* title, const char* body, const char* footer, int mode) {
        Dialog d(nullptr, nullptr, 1, false, title, body, footer, mode);
        d.SetTitleFont(&font);
        d.SetBodyFont(&font);
        return d.MeasureHeight(400);
    };
    Graphics g;
    g.SetFont(&font);
    // The body wraps within 348 pixels: 400 less 48 for the two side insets and 4 more.
    const int body = g.MeasureWrappedHeight(400 - 4 - 48, "Body", 12);
    EXPECT_EQ(measure("", "", "", NoButtons), 48);
    EXPECT_EQ(measure("T", "", "", NoButtons), 48 + 12);
    EXPECT_EQ(measure("T", "Body", "", YesNoButtons), 48 + 12 + 10 + body + 8 + 24 + 8);
    EXPECT_EQ(measure("", "", "", YesNoButtons), 48 + 24 + 8) << "no gap before the first part";
    EXPECT_EQ(measure("", "", "Foot", NoButtons), 48 + 12);
    EXPECT_EQ(measure("", "", "Foot", FooterButton), 48 + 24 + 8) << "the footer is the button, not a line";
}

TEST_F(DialogWidgetTest, DraggingStopsBeyondTheEdgeAndKeepsTheGrabInside)
{
    Dialog* dialog = Open(YesNoButtons);
    // A fixed height of 200 keeps the limits below independent of the measured text.
    dialog->Resize(200, 120, 400, 200);
    // The press hits the dialog itself, left of the buttons' 24 pixel inset, and grabs it 5 pixels
    // in. A move to x 100 therefore puts the dialog at 95.
    Run("m 205 125;d 205 125 1");
    EXPECT_TRUE(dialog->mDragging);
    EXPECT_EQ(mApp.GetCursor(), CURSOR_DRAGGING);
    Run("m 100 125");
    EXPECT_EQ(dialog->mX, 95);
    Run("m -100 125");
    EXPECT_EQ(dialog->mX, -8) << "8 pixels beyond the left edge at most";
    EXPECT_EQ(dialog->mDragGrabX, 8) << "the grab point stays 8 pixels inside";
    EXPECT_EQ(dialog->mYesButton->mX, -8 + 24) << "the buttons follow";
    // With the grab now 8 pixels in, the pointer asks for x 892, which is cut to 408; y asks for
    // 695 and is cut to 408 as well.
    Run("m 900 700");
    EXPECT_EQ(dialog->mX, 800 - 400 + 8);
    EXPECT_EQ(dialog->mY, 600 - 200 + 8);
    Run("u 900 700 1");
    EXPECT_FALSE(dialog->mDragging);
    EXPECT_EQ(mApp.GetCursor(), CURSOR_POINTER);
}

TEST_F(DialogWidgetTest, OrderingAndHidingCarryTheButtons)
{
    Dialog* a = Open(YesNoButtons);
    Dialog* b = mApp.NewDialog(8, false, "", "", "", YesNoButtons);
    mApp.AddDialog(b);
    // The order goes from a, its two buttons, b, its two buttons to b's three first and a's three
    // last, so a is third from the end.
    M().BringToFront(a);
    ASSERT_EQ(M().mChildren.size(), 6u);
    EXPECT_EQ(M().mChildren.back(), a->mNoButton.get());
    EXPECT_EQ(*std::prev(M().mChildren.end(), 3), a);
    a->SetVisible(false);
    EXPECT_FALSE(a->mYesButton->mVisible);
    EXPECT_FALSE(a->mNoButton->mVisible);
}

TEST_F(DialogWidgetTest, ButtonLabelsAreBlackOnBevelsAndWhiteOnImages)
{
    // Declared before the dialogs, so it outlives the one that draws with it.
    auto image = KovaTest::MakeImage(9, 9, 0xFF808080u);
    Dialog plain(nullptr, nullptr, 1, false, "", "", "", YesNoButtons);
    Dialog skinned(nullptr, image.get(), 1, false, "", "", "", YesNoButtons);
    EXPECT_EQ(plain.mYesButton->GetColor(0), Color(0, 0, 0));
    EXPECT_EQ(plain.mNoButton->GetColor(1), Color(0, 0, 0));
    EXPECT_EQ(skinned.mYesButton->GetColor(0), Color(255, 255, 255));
    EXPECT_EQ(skinned.mButtonHeight, 9);
    // Colour 4 of the dialog is handed on to colour 1 of its buttons, also after they were
    // created.
    plain.SetColor(4, Color(1, 2, 3));
    EXPECT_EQ(plain.mNoButton->GetColor(1), Color(1, 2, 3));
}

TEST_F(DialogWidgetTest, KeysGoToTheKeyTarget)
{
    std::string log;
    // Not added to the manager, so keys can reach it only through mKeyTarget.
    KovaTest::LogWidget target(&log, "k", 0, 0, 1, 1);
    Dialog* dialog = Open(NoButtons);
    M().SetFocus(dialog);
    M().KeyChar('x');
    M().KeyDown(KEY_TAB);
    EXPECT_EQ(log, "") << "no target: ignored, Tab does not move the focus";
    dialog->mKeyTarget = &target;
    M().KeyChar('x');
    M().KeyDown(65);
    EXPECT_EQ(log, "k:char120 k:key65 ");
}

} // namespace
