// The skinned dialog: what the skin gives it, the third button, slides,
// fades and zooms step by step, the hand-back to the application at the
// start of a closing animation, pictures of the open animation, and the
// modal message.

#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"
#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "tests/kova/skin/SkinTestSupport.h"

namespace KovaTest {
namespace {

using namespace Kova;

class SimpleDialogTest : public SkinTest {
protected:
    /// A dialog added to the application at (x, y, 300, 150).
    SimpleDialog* Open(int id, int buttonMode, int x = 100, int y = 100)
    {
        // The application takes the dialog over. The plain pointer stays usable after a closing
        // animation too, because deletion is queued until ProcessDeferredDeletes runs.
        auto* dialog = new SimpleDialog(id, false, "Title", "Body text", "Go", buttonMode);
        dialog->Resize(x, y, 300, 150);
        mApp.AddDialog(dialog);
        return dialog;
    }
};

TEST_F(SimpleDialogTest, TakesItsLookFromTheSkin)
{
    // This dialog and the two below are never added to the application, so the test owns and
    // deletes them itself.
    std::unique_ptr<SimpleDialog> dialog(new SimpleDialog(1, true, "T", "B", "F", FooterButton));
    EXPECT_EQ(dialog->mSkin.Get(), mSkin);
    EXPECT_EQ(dialog->mComponentImage, mSkin->mDialogBackImage.Get());
    ASSERT_NE(dialog->mYesButton, nullptr);
    EXPECT_EQ(dialog->mNoButton, nullptr);
    EXPECT_EQ(dialog->mYesButton->mLabel, DualString("F"));
    EXPECT_EQ(dialog->mYesButton->mComponentImage, mSkin->mButtonImage.Get());
    EXPECT_EQ(dialog->mButtonHeight, 24) << "a third of the one-row strip";
    EXPECT_EQ(dialog->mButtonMode, FooterButton);
    EXPECT_EQ(dialog->mContentInsets.mTop, 10);
    EXPECT_EQ(dialog->mSpaceAfterTitle, 20);
    ASSERT_NE(dialog->mTitleFont, nullptr);
    EXPECT_EQ(dialog->mTitleFont->GetHeight(), 12);

    std::unique_ptr<SimpleDialog> yesNo(new SimpleDialog(2, true, "", "", "", YesNoButtons));
    EXPECT_EQ(yesNo->mYesButton->mLabel, Dialog::DialogYesLabel);
    EXPECT_EQ(yesNo->mNoButton->mLabel, Dialog::DialogNoLabel);
    // 7 is none of the known button modes, and such a dialog simply gets no buttons.
    std::unique_ptr<SimpleDialog> none(new SimpleDialog(3, true, "", "", "", 7));
    EXPECT_EQ(none->mYesButton, nullptr);
}

TEST_F(SimpleDialogTest, ThirdButtonSitsAboveThePairOrBelowIt)
{
    SimpleDialog* dialog = Open(1, YesNoButtons);
    // Measured before the third button exists, so that the growth it causes can be checked below.
    const int baseHeight = dialog->MeasureHeight(300);
    DialogButton* yes = dialog->mYesButton.get();
    DialogButton* no = dialog->mNoButton.get();
    const int pairY = yes->mY;
    dialog->AddThirdButton("More", false);
    DialogButton* third = dialog->mThirdButton.get();
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(M().HasChild(third)) << "added to the manager of an attached dialog";
    EXPECT_EQ(third->mY, pairY - 10 - yes->mHeight);
    EXPECT_EQ(third->mX, yes->mX);
    EXPECT_EQ(third->mX + third->mWidth, no->mX + no->mWidth);
    // The height grows by a button of 24 and 16 more, although the two rows are placed only 10
    // apart.
    EXPECT_EQ(dialog->MeasureHeight(300), baseHeight + 24 + 16);
    dialog->AddThirdButton("Again", false);
    EXPECT_EQ(dialog->mThirdButton.get(), third) << "only one third button";

    dialog->mThirdButtonSwapRows = true;
    // The flag takes effect at the next layout, so the dialog is resized to the size it already
    // has.
    dialog->Resize(100, 100, 300, 150);
    EXPECT_EQ(third->mY, pairY);
    EXPECT_EQ(yes->mY, pairY - 10 - yes->mHeight);
    EXPECT_EQ(no->mY, yes->mY);

    // A third button needs a pair to go with; on a dialog with one button the call does nothing.
    SimpleDialog* single = Open(2, FooterButton);
    single->AddThirdButton("More", false);
    EXPECT_EQ(single->mThirdButton, nullptr);
}

TEST_F(SimpleDialogTest, FittedThirdButtonIsCentred)
{
    SimpleDialog* dialog = Open(1, OkCancelButtons);
    // Both settings come before AddThirdButton, which lays the button out. The minimum of 40 is
    // below the fitted width of 74 and so does not come into play.
    dialog->mThirdButtonFitLabel = true;
    dialog->mButtonMinWidth = 40;
    dialog->AddThirdButton("abcd", false); // 24 pixels of label + 50 padding
    EXPECT_EQ(dialog->mThirdButton->mWidth, 74);
    // The inner width is 300 - 48 = 252. The 74-pixel button leaves 178, half of which is 89, so
    // it starts at 100 + 24 + 89 = 213.
    EXPECT_EQ(dialog->mThirdButton->mX, 100 + 24 + (300 - 48 - 74) / 2);
}

TEST_F(SimpleDialogTest, SlideInFromTopEndsClampedOnItsPlace)
{
    SimpleDialog* dialog = Open(1, FooterButton, 100, 100);
    dialog->SlideInFromTop();
    // The start is the dialog's own height above the top edge, just out of sight.
    EXPECT_EQ(dialog->mY, -150);
    EXPECT_TRUE(dialog->IsSliding());
    std::vector<int> ys;
    // The limit of 50 keeps a slide that never ends from hanging the test; the real one takes 13
    // updates.
    while (dialog->IsSliding() && ys.size() < 50) {
        Updates(1);
        ys.push_back(dialog->mY);
    }
    // 20 pixels per update from -150; 90 and 110 bracket the target, which is then taken exactly.
    EXPECT_EQ(ys.front(), -130);
    EXPECT_EQ(ys[ys.size() - 2], 90);
    EXPECT_EQ(ys.back(), 100);
    EXPECT_EQ(dialog->mYesButton->mY, 100 + 150 - 24 - 24) << "the buttons follow";
}

TEST_F(SimpleDialogTest, LandingOnTheTargetTakesOneMoreStep)
{
    SimpleDialog* dialog = Open(1, FooterButton, 0, 0);
    dialog->SlideInFromSide(true);
    EXPECT_EQ(dialog->mX, -300);
    // The speed is the distance left divided by the steps, 300 / 3, so this has to follow the call
    // that sets the target.
    dialog->SetSlideSteps(3);
    EXPECT_EQ(dialog->mSlideSpeed, 100);
    // Three steps of 100 lead from -300 to exactly 0. The slide ends only when a step would pass
    // the target, so the next update clamps the position and stops it.
    Updates(3);
    EXPECT_EQ(dialog->mX, 0);
    EXPECT_TRUE(dialog->IsSliding()) << "exactly on target keeps the direction";
    Updates(1);
    EXPECT_EQ(dialog->mX, 0);
    EXPECT_FALSE(dialog->IsSliding());
}

// While it slides or zooms each update moves it; at rest the main loop may sleep through its updates.
TEST_F(SimpleDialogTest, IdleOnlyAtRest)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*start)(SimpleDialog&);
    };
    const Case cases[] = {
        {"slide in", [](SimpleDialog& d) { d.SlideInFromTop(); }},
        {"slide from the side", [](SimpleDialog& d) { d.SlideInFromSide(true); }},
        {"zoom in", [](SimpleDialog& d) { d.ZoomIn(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimpleDialog* dialog = Open(1, OkCancelButtons, 100, 100);
        EXPECT_EQ(dialog->GetIdleUpdates(), kIdleForever) << "at rest before";
        c.start(*dialog);
        int awake = 0;
        // Zero idle updates means the dialog needs the very next one. The count stops at 100 so
        // that a dialog that never rests fails the check below instead of looping forever.
        for (; dialog->GetIdleUpdates() == 0 && awake < 100; ++awake)
            Updates(1);
        EXPECT_GT(awake, 1);
        EXPECT_LT(awake, 100) << "comes to rest";
        EXPECT_FALSE(dialog->IsSliding());
        EXPECT_FALSE(dialog->IsFadingOrZooming());
        // Frees id 1 for the next case.
        mApp.KillDialog(1);
    }
}

// Direction 0 leaves on the left, ending at minus the dialog's width of 300; direction 1 leaves on
// the right, ending at the application's width of 800.
struct SlideOutCase {
    int direction;
    int target;
};

class SlideOutTest : public SimpleDialogTest, public ::testing::WithParamInterface<SlideOutCase> {};

// Sliding out hands the dialog back at once, then removes and deletes it at the end.
TEST_P(SlideOutTest, SlidesToItsSideThenGoes)
{
    SimpleDialog* dialog = Open(4, OkCancelButtons);
    dialog->SlideOutSide(GetParam().direction);
    EXPECT_EQ(mApp.GetDialog(4), nullptr) << "the application forgot it";
    EXPECT_TRUE(M().HasChild(dialog)) << "the widget stays for the animation";
    EXPECT_FALSE(dialog->mMouseChildren);
    EXPECT_FALSE(dialog->mYesButton->mAcceptsMouse);
    EXPECT_EQ(dialog->mSlideTarget, GetParam().target);
    // The way is 400 or 700 pixels, so dividing by 1000 gives 0; at that speed the dialog would
    // never arrive, hence the minimum of one.
    dialog->SetSlideSteps(1000);
    EXPECT_EQ(dialog->mSlideSpeed, 1) << "never below one pixel";
    dialog->mSlideSpeed = 100;
    // Twenty updates at 100 pixels cover 2000, more than either way needs.
    Updates(20);
    EXPECT_FALSE(M().HasChild(dialog));
    ASSERT_EQ(mApp.mDeferredDeletes.size(), 1u);
    // Removed but not yet freed: the dialog waits in the queue, so its address can still be
    // compared.
    EXPECT_EQ(mApp.mDeferredDeletes.front().second, dialog);
}

INSTANTIATE_TEST_SUITE_P(Sides, SlideOutTest, ::testing::Values(SlideOutCase{0, -300}, SlideOutCase{1, 800}));

TEST_F(SimpleDialogTest, AppearingZoomStepsThroughFifteenths)
{
    SimpleDialog* dialog = Open(1, OkCancelButtons);
    dialog->ZoomIn();
    // The zoom starts just above zero. The first update moves it to 1/15 itself, not to 1/15 more
    // than the start.
    EXPECT_FLOAT_EQ(dialog->mAnimValue, 0.001f);
    EXPECT_TRUE(dialog->IsFadingOrZooming());
    EXPECT_FALSE(dialog->mYesButton->mVisible) << "its buttons are in the picture";
    EXPECT_FALSE(dialog->mDrawChildren);
    for (int step = 1; step < 15; ++step) {
        Updates(1);
        EXPECT_FLOAT_EQ(dialog->mAnimValue, step / 15.0f) << step;
        // With no zoom point set, the centre stays in the middle of the 300 x 150 dialog.
        EXPECT_FLOAT_EQ(dialog->mAnimCenter.mX, 150.0f);
        EXPECT_FLOAT_EQ(dialog->mAnimCenter.mY, 75.0f);
    }
    // The fifteenth update ends the zoom: the cached picture is dropped, and the buttons and
    // children are drawn live again.
    Updates(1);
    EXPECT_FALSE(dialog->IsFadingOrZooming());
    EXPECT_EQ(dialog->mCachedImage, nullptr);
    EXPECT_TRUE(dialog->mYesButton->mVisible);
    EXPECT_TRUE(dialog->mDrawChildren);
}

TEST_F(SimpleDialogTest, ZoomFromAPointMovesTheCentre)
{
    SimpleDialog* dialog = Open(1, OkCancelButtons, 100, 100);
    // The point is in application coordinates and is set before ZoomIn, so that the first step
    // already uses it.
    dialog->mZoomCenter.mX = 700.0f;
    dialog->mZoomCenter.mY = 500.0f;
    dialog->ZoomIn();
    Updates(1);
    // After one of fifteen steps the centre is at 600 - 450 / 15 = 570 across and about 378.3
    // down.
    const float v = 1.0f / 15.0f;
    // The point relative to the dialog is (600, 400); the centre moves from there to (150, 75).
    EXPECT_FLOAT_EQ(dialog->mAnimCenter.mX, (150.0f - 600.0f) * v + 600.0f);
    EXPECT_FLOAT_EQ(dialog->mAnimCenter.mY, (75.0f - 400.0f) * v + 400.0f);
}

TEST_F(SimpleDialogTest, DisappearingZoomEndsRemovedAndDeleted)
{
    SimpleDialog* dialog = Open(6, OkCancelButtons);
    dialog->ZoomOut();
    EXPECT_EQ(mApp.GetDialog(6), nullptr);
    // The value runs down from 1 in the same fifteenths. After fourteen updates it is 1/15 and the
    // dialog is still a child; the next update removes it together with its button.
    EXPECT_FLOAT_EQ(dialog->mAnimValue, 1.0f);
    for (int step = 1; step < 15; ++step) {
        Updates(1);
        EXPECT_FLOAT_EQ(dialog->mAnimValue, (15 - step) / 15.0f) << step;
    }
    EXPECT_TRUE(M().HasChild(dialog));
    Updates(1);
    EXPECT_FALSE(M().HasChild(dialog));
    EXPECT_FALSE(M().HasChild(dialog->mYesButton.get()));
    ASSERT_EQ(mApp.mDeferredDeletes.size(), 1u);
}

TEST_F(SimpleDialogTest, SlideAndFadeEndingTogetherDeleteOnce)
{
    SimpleDialog* dialog = Open(6, OkCancelButtons);
    dialog->mAnimSteps = 2;
    dialog->FadeOut();
    dialog->SlideOutSide(1);
    // From x = 100 at 400 per update the slide reaches 800 on the second update, the same one that
    // ends the two-step fade. Two queue entries would delete the dialog twice.
    dialog->mSlideSpeed = 400;
    Updates(3);
    EXPECT_EQ(mApp.mDeferredDeletes.size(), 1u);
}

TEST_F(SimpleDialogTest, FadeBelowOneStepOfAlphaDrawsNothing)
{
    SimpleDialog* dialog = Open(1, FooterButton, 0, 0);
    dialog->FadeIn();
    // Set after FadeIn, which puts in its own starting value. 0.003 x 255 is about 0.77, which as
    // a whole number is an alpha of 0.
    dialog->mAnimValue = 0.003f; // below 1/255
    MemoryImage shot;
    shot.Create(320, 170);
    Screenshot(shot);
    const uint32_t* bits = shot.GetBits();
    int drawn = 0;
    for (int i = 0; i < 320 * 170; ++i)
        drawn += bits[i] != 0;
    EXPECT_EQ(drawn, 0);
}

// Pictures of a zoom and a fade at fixed updates, and of the dialog once open.
TEST_F(SimpleDialogTest, OpenAnimationMatchesGoldenPictures)
{
    struct Shot {
        bool fade;
        int updates;
        const char* name;
    };
    // Fifteen updates complete the zoom, so the last picture shows the dialog at rest; the others
    // stop part of the way.
    const Shot shots[] = {
        {false, 5, "zoom_tick5"}, {false, 10, "zoom_tick10"}, {true, 7, "fade_tick7"}, {false, 15, "dialog_open"}};
    for (const Shot& s : shots) {
        SimpleDialog* dialog = new SimpleDialog(1, false, "Title", "Some body text", "", OkCancelButtons);
        dialog->Resize(10, 10, 200, 120);
        mApp.AddDialog(dialog);
        if (s.fade)
            dialog->FadeIn();
        else
            dialog->ZoomIn();
        Updates(s.updates);
        MemoryImage shot;
        // Leaves a border of 10 pixels around the 200 x 120 dialog placed at (10, 10).
        shot.Create(220, 140);
        Screenshot(shot);
        ExpectMatchesGolden(shot, s.name);
        mApp.KillDialog(1);
        // Without this the killed dialogs would stay in the queue until the test is torn down.
        mApp.ProcessDeferredDeletes();
    }
}

TEST_F(SimpleDialogTest, ShowMessageRunsModallyAndGivesTheFocusBack)
{
    LogWidget focus(nullptr, "f", 0, 0, 10, 10);
    std::string log;
    focus.mLog = &log;
    M().AddChild(&focus);
    M().SetFocus(&focus);
    // The Ok button of the 300-wide dialog at x = 250, y = 50.
    mApp.PostAppMessage(AppMsg_Timer, 0, 0, 0);
    // A throwaway dialog with the same text gives the height the message will have, which the
    // position of the click depends on. It is never added, so it is deleted by hand.
    auto* probe = new SimpleDialog(99, true, "H", "Line", "", FooterButton);
    const int height = probe->MeasureHeight(300);
    delete probe;
    // Up from the bottom edge by the margin of 24 and the button's height of 24, then 5 down into
    // the button.
    const int buttonY = 50 + height - 24 - 24 + 5;
    // ShowMessage does not return until it is answered, so the click has to be in the queue
    // beforehand.
    PostClick(300, buttonY);
    const int result = SimpleDialog::ShowMessage("H", "Line", FooterButton, "");
    EXPECT_EQ(result, DialogButtonYes);
    EXPECT_EQ(mApp.GetDialog(0), nullptr);
    EXPECT_EQ(M().mFocusWidget, &focus);
    mApp.ProcessDeferredDeletes();
    // The widget lives on the stack and the manager outlives it, so it is taken out before the
    // test returns.
    M().RemoveChild(&focus);
}

} // namespace
} // namespace KovaTest
