// The options dialog: its controls and layout, volumes following the
// sliders with one preview after the release, the screen mode applied only
// on Ok and then written to the settings, the refusals, every button id
// passed on, string loading, and a picture of it.

#include <vector>

#include "KovaAppFramework/app/SimpleOptionsDialog.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "tests/kova/skin/SkinTestSupport.h"

namespace KovaTest {
namespace {

using namespace Kova;

/// Records screen-mode requests and button reports instead of touching a display.
class OptionsApp : public ControlApp {
public:
    // Treats the request as if the display had obeyed: the call is kept in mModes and mIsWindowed
    // changes with it, so whatever reads the application's mode after Ok sees the new one.
    void SetScreenMode(bool windowed, bool is3D, bool force) override
    {
        mModes.push_back({windowed, is3D, force});
        mIsWindowed = windowed;
    }
    void ButtonActivated(int id) override { mActivated.push_back(id); }
    struct Mode {
        bool windowed, is3D, force;
    };
    std::vector<Mode> mModes;
    std::vector<int> mActivated;
};

class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override { InstallTestSkin(); }
    // Dialogs hold the skin and plain pointers to its images, so they leave the manager and the
    // queued deletions run before the skin is released.
    void TearDown() override
    {
        mApp.Manager().RemoveAllChildren(false, true);
        mApp.ProcessDeferredDeletes();
        DialogSkin::ReleaseCurrent();
    }
    // Makes dialog 40 on the heap and hands it to the application, so tests keep a plain pointer
    // and do not delete it. Positions worked out by hand in the tests rely on the corner at (200,
    // 100).
    SimpleOptionsDialog* Open(bool back = true)
    {
        auto* dialog = new SimpleOptionsDialog(40, back);
        dialog->Move(200, 100);
        mApp.AddDialog(dialog);
        return dialog;
    }
    /// Centre of a child control in application coordinates.
    static Point Centre(SimpleDialog* dialog, Widget* w)
    {
        // The dialog's corner is added because the child's position is relative to it. This does
        // not suit mYesButton, whose position is already in application coordinates.
        return Point(dialog->mX + w->mX + w->mWidth / 2, dialog->mY + w->mY + w->mHeight / 2);
    }
    // Goes straight to the manager, past the message queue, so the effect can be checked as soon
    // as it returns.
    void Click(Point p)
    {
        mApp.Manager().MouseMove(p.mX, p.mY);
        mApp.Manager().MouseDown(p.mX, p.mY, 1);
        mApp.Manager().MouseUp(p.mX, p.mY, 1);
    }
    void Updates(int n)
    {
        for (int i = 0; i < n; ++i)
            mApp.Manager().UpdateFrame();
    }
    OptionsApp mApp;
    // Must stay below mApp: its constructor writes the registry key into mApp, and members are
    // destroyed in reverse order, so the registry is unloaded while mApp still exists.
    TestRegistry mRegistry{mApp};
};

TEST_F(OptionsDialogTest, StartsFromTheApplicationsState)
{
    // The state is set before Open because the controls take their values from it as the dialog
    // opens. The two volumes differ so that swapped sliders would show.
    mApp.mMusicVolume = 0.25;
    mApp.mSfxVolume = 0.5;
    mApp.mIsWindowed = false;
    SimpleOptionsDialog* dialog = Open();
    EXPECT_EQ(dialog->mTitle, DualString("Options"));
    EXPECT_TRUE(dialog->IsModal());
    EXPECT_EQ(dialog->mYesButton->mLabel, Dialog::DialogOkLabel);
    EXPECT_DOUBLE_EQ(dialog->mMusicSlider->mVal, 0.25);
    EXPECT_DOUBLE_EQ(dialog->mSfxSlider->mVal, 0.5);
    // The box is the inverse of mIsWindowed: false there means checked here.
    EXPECT_TRUE(dialog->IsFullScreenChecked());
    EXPECT_EQ(dialog->Is3DChecked(), mApp.Is3D());
    EXPECT_EQ(dialog->mWidth, 400);
    EXPECT_EQ(dialog->mHeight, 240);
    // An unrelated width still gives 240, so the height does not depend on the width asked for.
    EXPECT_EQ(dialog->MeasureHeight(123), 240);
    EXPECT_TRUE(dialog->mBackButton->mVisible);
    EXPECT_FALSE(dialog->mHelpButton->mVisible);
    EXPECT_FALSE(dialog->mCreditsButton->mVisible);
    // Two sliders, two labels, two checkboxes and three buttons. The hidden help and credits
    // buttons count; the Ok button is not a child of the dialog.
    EXPECT_EQ(dialog->mChildren.size(), 9u);
}

TEST_F(OptionsDialogTest, LaysOutAboveTheOkButton)
{
    SimpleOptionsDialog* dialog = Open();
    // The Ok button lies in application coordinates and the other controls relative to the dialog,
    // so the corner (200, 100) is taken off before comparing.
    const Rect ok(dialog->mYesButton->mX - 200, dialog->mYesButton->mY - 100, dialog->mYesButton->mWidth,
                  dialog->mYesButton->mHeight);
    const Rect back = dialog->mBackButton->GetRect();
    EXPECT_EQ(back, Rect(ok.mX, ok.mY - 10 - ok.mHeight, ok.mWidth, ok.mHeight));
    EXPECT_EQ(dialog->mHelpButton->GetRect(),
              Rect(back.mX, back.mY - 10 - back.mHeight, back.mWidth / 2 - 5, back.mHeight));
    // Help is half the row less 5, and credits starts 10 after it ends. In a row 100 wide, help
    // would be 45 wide and credits would start at 55.
    EXPECT_EQ(dialog->mCreditsButton->mX, back.mX + back.mWidth / 2 - 5 + 10);
    // "Music Volume" and "Sound Effects": 12 and 13 characters of 6 pixels.
    EXPECT_EQ(dialog->mMusicSlider->mX, back.mX + 13 * 6 + 10);
    EXPECT_EQ(dialog->mMusicSlider->mY, 50);
    EXPECT_EQ(dialog->mMusicSlider->mHeight, 24) << "as high as the skin's thumb";
    EXPECT_EQ(dialog->mMusicSlider->mX + dialog->mMusicSlider->mWidth, back.mX + back.mWidth);
    EXPECT_EQ(dialog->mSfxSlider->mY, 50 + 24 + 10);
    // The slider covers 50 to 74 and the label ends at 66, so their bottoms are 8 apart.
    EXPECT_EQ(dialog->mMusicLabel->mY + dialog->mMusicLabel->mHeight, 50 + 24 - 8);
    // Two slider rows of 24 with 10 between them end at 108; another 20 puts the checkboxes at
    // 128.
    EXPECT_EQ(dialog->mFullScreenCheckbox->mY, 50 + 24 + 10 + 24 + 20);
    EXPECT_EQ(dialog->m3DCheckbox->mX, back.mX + back.mWidth / 2);
}

TEST_F(OptionsDialogTest, WithoutTheBackButtonItIsShorter)
{
    SimpleOptionsDialog* dialog = Open(false);
    EXPECT_FALSE(dialog->mBackButton->mVisible);
    // A button row costs its height of 24 and a gap of 10, which leaves 206.
    EXPECT_EQ(dialog->mHeight, 240 - (24 + 10));
    EXPECT_EQ(dialog->mHelpButton->mY, dialog->mBackButton->mY) << "help takes the back button's row";
}

// Scripted input: both volumes by dragging, full screen and 3D by clicking, then Ok.
TEST_F(OptionsDialogTest, ChangesVolumesAndScreenModeAndWritesTheSettings)
{
    // Volumes of 0 put both thumbs at the left end, where the grab points below expect them.
    mApp.mMusicVolume = 0.0;
    mApp.mSfxVolume = 0.0;
    mApp.mIsWindowed = true;
    SimpleOptionsDialog* dialog = Open();
    dialog->mSfxPreviewSound = 77;
    WidgetManager& m = mApp.Manager();
    Slider* music = dialog->mMusicSlider.get();
    // The thumb is 24 wide, so it can move by the slider's width less 24; a drag of exactly this
    // length goes from 0 to 1.
    const int travel = music->mWidth - 24;
    // The middle of the resting thumb: the dialog's corner, the slider's place in it, and half of
    // 24.
    const Point grab(200 + music->mX + 12, 100 + music->mY + 12);
    m.MouseMove(grab.mX, grab.mY);
    m.MouseDown(grab.mX, grab.mY, 1);
    m.MouseMove(grab.mX + travel / 2, grab.mY);
    EXPECT_NEAR(mApp.GetMusicVolume(), 0.5, 0.01) << "the volume follows the drag at once";
    m.MouseMove(grab.mX + travel, grab.mY);
    m.MouseUp(grab.mX + travel, grab.mY, 1);
    EXPECT_NEAR(mApp.mMusicVolume, 1.0, 0.001);

    Slider* sfx = dialog->mSfxSlider.get();
    const Point sfxGrab(200 + sfx->mX + 12, 100 + sfx->mY + 12);
    m.MouseMove(sfxGrab.mX, sfxGrab.mY);
    m.MouseDown(sfxGrab.mX, sfxGrab.mY, 1);
    // Updates run between the moves so that a preview started too early would already be in
    // mSamples before the button is released.
    for (int dx = 10; dx <= travel / 4; dx += 10) {
        m.MouseMove(sfxGrab.mX + dx, sfxGrab.mY);
        Updates(1);
    }
    EXPECT_TRUE(mApp.mSamples.empty()) << "no preview while the button is held";
    m.MouseUp(sfxGrab.mX + travel / 4, sfxGrab.mY, 1);
    // A quarter of the travel gives about 0.25; the limit of 0.2 leaves room for rounding.
    EXPECT_GT(mApp.mSfxVolume, 0.2);
    // Several updates rather than one, so that a repeated preview would show up as a second entry.
    Updates(3);
    EXPECT_EQ(mApp.mSamples, std::vector<int>{77}) << "one preview after the release";

    // Three clicks in all: on, off, and on again, which leaves the box checked for Ok.
    Click(Centre(dialog, dialog->mFullScreenCheckbox.get()));
    EXPECT_TRUE(dialog->IsFullScreenChecked());
    Click(Centre(dialog, dialog->mFullScreenCheckbox.get()));
    EXPECT_FALSE(dialog->IsFullScreenChecked()) << "windowed mode is available: no refusal";
    EXPECT_EQ(mApp.GetDialog(1000), nullptr);
    Click(Centre(dialog, dialog->mFullScreenCheckbox.get()));
    EXPECT_TRUE(mApp.mModes.empty()) << "nothing applied before Ok";
    Click(Point(dialog->mYesButton->mX + 5, dialog->mYesButton->mY + 5));
    // Must be an ASSERT, because the lines below index the first entry.
    ASSERT_EQ(mApp.mModes.size(), 1u);
    EXPECT_FALSE(mApp.mModes[0].windowed);
    EXPECT_EQ(mApp.mModes[0].is3D, mApp.Is3D());
    EXPECT_FALSE(mApp.mModes[0].force);
    EXPECT_EQ(mApp.GetDialog(40), nullptr) << "Ok closes it";

    mApp.WriteSettings();
    int value = -1;
    ASSERT_TRUE(mApp.ReadRegistryInt("ScreenMode", value));
    EXPECT_EQ(value, 1) << "full screen";
    ASSERT_TRUE(mApp.ReadRegistryInt("MusicVolume", value));
    EXPECT_EQ(value, 100);
    ASSERT_TRUE(mApp.ReadRegistryInt("SfxVolume", value));
    // The cast drops the fraction, so a volume of 0.256 would be stored as 25.
    EXPECT_EQ(value, static_cast<int>(mApp.mSfxVolume * 100));
}

TEST_F(OptionsDialogTest, WindowedModeUnavailableIsRefused)
{
    mApp.mIsWindowed = false;
    mApp.mForceFullscreen = true;
    SimpleOptionsDialog* dialog = Open();
    // The click unchecks the box, which asks for a window. The dialog checks it again and explains
    // itself in message 1000.
    Click(Centre(dialog, dialog->mFullScreenCheckbox.get()));
    EXPECT_TRUE(dialog->IsFullScreenChecked()) << "checked again";
    Dialog* refusal = mApp.GetDialog(1000);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->mTitle, DualString("No Windowed Mode"));
    // The answer to the message comes back to the options dialog, not to the application.
    EXPECT_EQ(refusal->mDialogListener, dialog);
    refusal->ButtonActivated(DialogButtonYes);
    EXPECT_EQ(mApp.GetDialog(1000), nullptr) << "answering closes it";
    dialog->ButtonActivated(DialogButtonYes);
    ASSERT_EQ(mApp.mModes.size(), 1u);
    EXPECT_FALSE(mApp.mModes[0].windowed) << "Ok keeps full screen";
}

/// An options dialog on a display with chosen 3D answers.
class Options3DDialog : public SimpleOptionsDialog {
public:
    Options3DDialog(bool supported, bool recommended)
        : SimpleOptionsDialog(41, true), mSupported(supported), mRecommended(recommended)
    {
    }
    // These two answers replace the questions to the real display, so the result does not depend
    // on the machine running the test.
    bool Is3DSupported() override { return mSupported; }
    bool Is3DRecommended() override { return mRecommended; }
    bool mSupported, mRecommended;
};

// One display and its expected outcome; checkedAfter is compared with the box and again with the
// mode requested on Ok.
struct ThreeDCase {
    bool supported, recommended;
    const char* message; ///< title of the dialog shown, or null
    bool checkedAfter;
};

class ThreeDTest : public OptionsDialogTest, public ::testing::WithParamInterface<ThreeDCase> {};

// Without 3D the box is refused and unchecked; 3D that is not recommended is warned about and kept.
TEST_P(ThreeDTest, CheckingThreeDAsksTheDisplay)
{
    const ThreeDCase& c = GetParam();
    auto* dialog = new Options3DDialog(c.supported, c.recommended);
    mApp.AddDialog(dialog);
    // The click toggles the box, so it has to start unchecked for the click to ask for 3D.
    ASSERT_FALSE(dialog->Is3DChecked());
    Click(Centre(dialog, dialog->m3DCheckbox.get()));
    EXPECT_EQ(dialog->Is3DChecked(), c.checkedAfter);
    Dialog* message = mApp.GetDialog(1000);
    if (!c.message) {
        EXPECT_EQ(message, nullptr);
    } else {
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->mTitle, DualString(c.message));
        EXPECT_TRUE(message->IsModal());
        EXPECT_EQ(message->mYesButton->mLabel, Dialog::DialogOkLabel);
        message->ButtonActivated(DialogButtonYes);
        EXPECT_EQ(mApp.GetDialog(1000), nullptr) << "answering closes it";
    }
    dialog->ButtonActivated(DialogButtonYes);
    ASSERT_EQ(mApp.mModes.size(), 1u);
    EXPECT_EQ(mApp.mModes[0].is3D, c.checkedAfter);
}

INSTANTIATE_TEST_SUITE_P(Displays, ThreeDTest,
                         ::testing::Values(ThreeDCase{false, false, "Not Supported", false},
                                           ThreeDCase{true, false, "Warning", true},
                                           ThreeDCase{true, true, nullptr, true}));

TEST_F(OptionsDialogTest, EveryOtherButtonIdIsPassedOn)
{
    SimpleOptionsDialog* dialog = Open();
    dialog->mPassAllButtons = false;
    for (int id : {0, 5, 6})
        dialog->ButtonActivated(id);
    // With both flags off, Ok neither closes the dialog nor requests a mode, so the same dialog
    // can be used again below.
    dialog->mKillOnOk = false;
    dialog->mApplyOnOk = false;
    dialog->ButtonActivated(DialogButtonYes);
    struct Log : DialogListener {
        // Packs both ids into one number: dialog 40 and button 5 give 400005, and Ok, whose id is
        // 1000, gives 401000.
        void DialogButtonActivated(int dialogId, int buttonId) override { mIds.push_back(dialogId * 10000 + buttonId); }
        std::vector<int> mIds;
    } log;
    dialog->mDialogListener = &log;
    for (int id : {0, 5, 6, int(DialogButtonYes)})
        dialog->ButtonActivated(id);
    EXPECT_EQ(log.mIds, (std::vector<int>{400000, 400005, 400006, 401000}));
    EXPECT_TRUE(mApp.mModes.empty());
    EXPECT_NE(mApp.GetDialog(40), nullptr);
}

TEST_F(OptionsDialogTest, LoadStringsCopiesAtMostFourteen)
{
    // The strings are static and shared by every options dialog, so they are saved here and put
    // back at the end for the other tests.
    DualString saved[SimpleOptionsDialog::kStringCount];
    std::copy_n(SimpleOptionsDialog::sStrings, SimpleOptionsDialog::kStringCount, saved);
    int asked = 0;
    SimpleOptionsDialog::LoadStrings(
        [&](int id) {
            ++asked;
            return DualString(std::to_string(id).c_str());
        },
        100, 119);
    // The range 100 to 119 holds 20 ids, but only 100 to 113 are asked for, one for each string.
    EXPECT_EQ(asked, 14);
    EXPECT_EQ(SimpleOptionsDialog::sStrings[0], DualString("100"));
    EXPECT_EQ(SimpleOptionsDialog::sStrings[13], DualString("113"));
    SimpleOptionsDialog::LoadStrings([&](int) { return DualString("x"); }, 5, 4);
    EXPECT_EQ(SimpleOptionsDialog::sStrings[0], DualString("100")) << "nothing when last < first";
    // Reached even when a check above fails, because EXPECT does not leave the function.
    std::copy_n(saved, SimpleOptionsDialog::kStringCount, SimpleOptionsDialog::sStrings);
}

TEST_F(OptionsDialogTest, MatchesGoldenPicture)
{
    mApp.mMusicVolume = 0.75;
    mApp.mSfxVolume = 0.25;
    mApp.mIsWindowed = false;
    SimpleOptionsDialog* dialog = Open();
    // At the origin the 400 x 240 dialog fills the image exactly.
    dialog->Move(0, 0);
    MemoryImage shot;
    shot.Create(400, 240);
    mApp.Manager().mScreenImage = &shot;
    mApp.Manager().MarkTreeDirty();
    mApp.Manager().DrawScreen();
    // The image is local and the manager outlives it, so the pointer is cleared before the test
    // returns.
    mApp.Manager().mScreenImage = nullptr;
    ExpectMatchesGolden(shot, "options_dialog");
}

} // namespace
} // namespace KovaTest
