// Screenshots of the game's first screens and of its dialog skin, drawn in
// software from the real data the build makes and compared pixel for pixel
// with the pictures in tests/game/app/golden (KOVA_UPDATE_GOLDEN=1 rewrites
// them; look at them before committing): the loading screen before the
// thread starts and half-way, the maker's logo splash, a skinned dialog with
// its sparkles and robots, every skinned control, a list box with its scroll
// bar, and the four cursors.

#include "game/app/GameButtons.h"
#include "game/app/LoadingScreen.h"
#include "game/app/MyDialogSkin.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/widgets/controls/Checkbox.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "KovaAppFramework/widgets/controls/EditWidget.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"
#include "KovaAppFramework/widgets/controls/Listbox.h"
#include "KovaAppFramework/widgets/controls/SimpleCheckbox.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"
#include "KovaAppFramework/widgets/controls/Slider.h"
#include "OruLib/TextUtil.h"
#include "tests/game/app/StartAppSupport.h"
#include "tests/kova/graphics/GoldenPicture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace Kova;
using KovaTest::StartApp;
using KovaTest::WorkingFolder;
namespace fs = std::filesystem;

/// The start-up application with the loading progress set by the test.
class GoldenApp : public StartApp {
public:
    // A negative mProgress passes the question on to the real application. A test can thus pin the
    // progress at a fraction from 0.0 up and release it again by storing -1.0.
    double GetLoadingProgress() override { return mProgress >= 0.0 ? mProgress : StartApp::GetLoadingProgress(); }
    double mProgress = -1.0;
};

// One object serves as the listener for the buttons, checkboxes, slider, list and text field
// alike. Since the fixture holds it by value, the listener methods not overridden here must
// already have bodies in the base classes.
class NoListener : public ButtonListener, public CheckboxListener, public SliderListener, public ListListener,
                   public EditListener {
public:
    void CheckboxToggled(int, bool) override {}
    void SliderMoved(int, double) override {}
};

// The name is the picture's file name without folder or extension, so each call needs a name of
// its own; two calls with the same name would be compared with, or would rewrite, the same file.
void ExpectGolden(MemoryImage& image, const std::string& name)
{
    KovaTest::ExpectMatchesGoldenPng(image.GetBits(), image.GetWidth(), image.GetHeight(),
                                     std::string(KOVA_TEST_DIR) + "/game/app/golden/" + name + ".png");
}

std::unique_ptr<MemoryImage> Canvas(int w, int h, uint32_t argb)
{
    auto image = std::make_unique<MemoryImage>();
    image->Create(w, h);
    // Both factors are widened before the multiplication, so the pixel count is worked out as
    // size_t and not as int.
    std::fill_n(image->GetBits(), size_t(w) * size_t(h), argb);
    return image;
}

// Calls the screen's own Draw and nothing else: no flag state is built here and no update is run,
// so the picture shows the state the caller has brought the screen to.
void ExpectScreenGolden(Widget& screen, const std::string& name)
{
    auto image = Canvas(800, 600, 0xFF000000);
    Graphics g(image.get());
    screen.Draw(&g);
    ExpectGolden(*image, name);
}

/// Draws a widget with its children, as the widget manager would, at (0, 0).
void ExpectTreeGolden(Widget& widget, const std::string& name, uint32_t background)
{
    // The canvas takes its size from the widget, so the widget must have been resized before the
    // call, and a change of its size also changes the size of the golden picture.
    auto image = Canvas(widget.mWidth, widget.mHeight, background);
    Graphics g(image.get());
    // No widget manager is at work here to supply the flag state, so it is filled by hand. Both
    // flag sets get the same value, so it makes no difference to the picture which of them a
    // widget is drawn with.
    ModalFlagState state;
    state.mFlags = state.mBelowModalFlags = WidgetFlagDraw | WidgetFlagClip;
    state.mReachedModal = true;
    widget.DrawTree(state, &g);
    ExpectGolden(*image, name);
}

/// Runs the loading thread to its end (at most three minutes: a sanitizer
/// build on a busy machine loads slowly).
bool RunLoadingThread(StartApp& app)
{
    // The loading thread is started from inside the application's updates, so they are run until
    // the flag shows it. An update that returns false ends the wait as a failure.
    while (!app.mLoadingThreadStarted)
        if (!app.UpdateOnce())
            return false;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    // The acquire load matters because the flag is set on another thread: what that thread wrote
    // before a release store of the flag is then visible here, including the resources the tests
    // go on to draw.
    while (!app.mLoadingThreadDone.load(std::memory_order_acquire)) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        // No updates run during this wait. Sleeping between the looks at the flag leaves the
        // processor to the loading thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One more update after the flag is set lets the application act on the finished load on this
    // thread, and its result becomes the result of the whole wait.
    return app.UpdateOnce();
}

class StartGoldenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef PELMORRA_TEST_DATA_DIR
        GTEST_SKIP() << "this build makes no game data";
#else
        mData = PELMORRA_TEST_DATA_DIR;
#endif
    }
    fs::path mData;
};

TEST_F(StartGoldenTest, LoadingScreenBeforeTheThreadAndHalfWay)
{
    // The folder object comes before the application, so it is destroyed after it, and the
    // application starts and shuts down while the data folder is in force.
    WorkingFolder folder(mData);
    GoldenApp app;
    app.Init();
    // The streamed text is evaluated only when the assertion fails, so front() is never called on
    // an empty list.
    ASSERT_TRUE(app.mMessages.empty()) << app.mMessages.front();
    auto* screen = dynamic_cast<LoadingScreen*>(app.mLoadingScreen);
    ASSERT_NE(screen, nullptr);
    // The counts must rise, because the second shot goes on from where the first one stopped: 20
    // more counts lead from 10 to 30. In falling order the inner loop would not run and the second
    // picture would show the later state.
    for (int shot : {10, 30}) {
        while (screen->mLoadCount < shot)
            ASSERT_TRUE(app.UpdateOnce());
        ExpectScreenGolden(*screen, "loading_" + std::to_string(shot));
    }
    // No update runs between loading_30 and this picture, so the screen stands at the same count
    // and only the answer about the progress has changed.
    app.mProgress = 0.5;
    ExpectScreenGolden(*screen, "loading_half");
    app.mProgress = -1.0;
    app.Shutdown();
}

TEST_F(StartGoldenTest, LogoSplash)
{
    // The real data with parameters that ask for the maker's logo first.
    const fs::path fixture = fs::path(::testing::TempDir()) / "start_golden_logo";
    // Leftovers of an earlier run would make the creation of the links throw. remove_all deletes
    // the links themselves and does not follow them, so the build's data stays untouched.
    fs::remove_all(fixture);
    fs::create_directories(fixture / "properties");
    for (const char* dir : {"fonts", "images", "levels", "music", "sounds"})
        fs::create_directory_symlink(mData / dir, fixture / dir);
    // These files are copied into a real folder instead of linking the whole properties folder,
    // because params.xml is written beside them and would otherwise replace the one in the build's
    // data.
    for (const char* name : {"resources.xml", "strings.xml", "story.xml"})
        fs::copy_file(mData / "properties" / name, fixture / "properties" / name);
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before Init runs.
    std::ofstream(fixture / "properties/params.xml")
        << "<Properties>\n<Boolean id=\"LoadingMusic\">true</Boolean>\n"
           "<String id=\"SongOrder\">1,2,3,4,5,6</String>\n"
           "<String id=\"PartnerImage1\">_kelvo</String>\n</Properties>\n";
    WorkingFolder folder(fixture);
    StartApp app;
    app.Init();
    ASSERT_TRUE(app.mMessages.empty()) << app.mMessages.front();
    auto* screen = dynamic_cast<LoadingScreen*>(app.mLoadingScreen);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->mIsLogo);
    for (int shot : {20, 50, 65}) {
        while (screen->mSplashCount < shot)
            ASSERT_TRUE(app.UpdateOnce());
        // The updates that lead up to a shot could also have ended the splash. Checking again
        // makes that fail here and not as a puzzling difference between pictures.
        ASSERT_TRUE(screen->mIsLogo);
        ExpectScreenGolden(*screen, "logo_" + std::to_string(shot));
    }
    app.Shutdown();
}

/// The application after its loading thread: the skin and every picture of it are there.
class SkinGoldenTest : public StartGoldenTest {
protected:
    void SetUp() override
    {
        StartGoldenTest::SetUp();
        // A skip in the base class only returns from the base SetUp, so it has to be asked for
        // here before the application is built on an empty mData.
        if (IsSkipped())
            return;
        mFolder = std::make_unique<WorkingFolder>(mData);
        mApp = std::make_unique<StartApp>();
        mApp->Init();
        ASSERT_TRUE(mApp->mMessages.empty()) << mApp->mMessages.front();
        ASSERT_TRUE(RunLoadingThread(*mApp));
        ASSERT_NE(dynamic_cast<MyDialogSkin*>(gDialogSkin.Get()), nullptr);
        // The seed is set after the loading, so random numbers used up by the loading do not shift
        // those drawn in the tests, and the pictures come out the same on each run.
        RandomSeed(27);
    }
    void TearDown() override
    {
        // The pointer is null when SetUp was skipped. The application goes before the folder it
        // ran in.
        if (mApp)
            mApp->Shutdown();
        mApp.reset();
        mFolder.reset();
    }
    // Moves the widget without changing its size, hangs it on the parent and hands its ownership
    // to mOwned. The concrete type is returned so that the caller can go on to set a value or
    // another width.
    template <typename T> T* Add(Widget& parent, T* widget, int x, int y)
    {
        widget->Resize(x, y, widget->mWidth, widget->mHeight);
        parent.AddChild(widget);
        mOwned.emplace_back(widget);
        return widget;
    }

    std::unique_ptr<WorkingFolder> mFolder;
    std::unique_ptr<StartApp> mApp;
    std::vector<std::unique_ptr<Widget>> mOwned;
    NoListener mListener;
};

TEST_F(SkinGoldenTest, DialogWithSparklesAndRobots)
{
    SimpleDialog dialog(1, false, DualString("Kitchen closed"),
                        DualString("The day is over. Count your tips and rest your feet."), DualString(), 3);
    dialog.mDialogListener = nullptr;
    // The height is measured for the same width of 460 that the dialog then gets. The picture's
    // height follows from it, so a change in the text's wrapping also changes the size of the
    // golden picture.
    dialog.Resize(0, 0, 460, dialog.MeasureHeight(460) + 60);
    ExpectTreeGolden(dialog, "skin_dialog", 0xFF406080);
    dialog.RemoveAllChildren(false, false);
}

TEST_F(SkinGoldenTest, EverySkinnedControl)
{
    SimpleDialog dialog(7, false, DualString(), DualString(), DualString(), 0);
    dialog.mDialogListener = nullptr;
    dialog.Resize(0, 0, 560, 420);
    Add(dialog, MakeSkinButton(1, &mListener, DualString("Plain")), 40, 40);
    Image* big = ResourceIds::LoadImageById(*mApp->mResourceManager, IMAGE_DIALOG_BUTTON_BIG_ID);
    ASSERT_NE(big, nullptr);
    Add(dialog, gDialogSkin->MakeButtonWithImage(big, 2, &mListener, DualString("Big"), nullptr), 200, 40);
    Add(dialog, MakeArrowButton(3, &mListener, true), 40, 120);
    Add(dialog, MakeArrowButton(4, &mListener, false), 200, 120);
    DialogButton* small = Add(dialog, MakeSmallMenuButton(5, &mListener), 0, 0);
    small->Resize(380, 120, small->mWidth, small->mHeight);
    DialogButton* tiny = Add(dialog, MakeBoardMenuButton(6, &mListener), 0, 0);
    tiny->Resize(380, 180, tiny->mWidth, tiny->mHeight);
    Add(dialog, gDialogSkin->MakeCheckbox(DualString("Music"), 7, &mListener), 40, 200);
    // This box is ticked and the one before it is left as made, so the picture holds both states.
    SimpleCheckbox* on = Add(dialog, gDialogSkin->MakeCheckbox(DualString("Sounds"), 8, &mListener), 40, 240);
    on->SetChecked(true, false);
    Slider* slider = Add(dialog, gDialogSkin->MakeSlider(9, &mListener), 0, 0);
    // Add keeps the width a control was made with, so one that needs another width is resized
    // afterwards, with the height left as the skin made it.
    slider->Resize(40, 290, 200, slider->mHeight);
    slider->SetValue(0.3);
    EditWidget* edit = Add(dialog, gDialogSkin->MakeEditWidget(10, &mListener), 0, 0);
    edit->Resize(40, 340, 240, edit->mHeight);
    edit->SetText(DualString("Flo"));
    ExpectTreeGolden(dialog, "skin_controls", 0xFF406080);
    // The added controls belong to mOwned and outlive the dialog, which is destroyed at the end of
    // this body, so they are taken off it first.
    dialog.RemoveAllChildren(false, false);
}

TEST_F(SkinGoldenTest, ListboxAndScrollbar)
{
    std::unique_ptr<Listbox> listbox(gDialogSkin->MakeListbox(1, &mListener));
    for (int i = 1; i <= 20; ++i)
        listbox->mList->AddLine(DualString(("Player " + std::to_string(i)).c_str()), false);
    listbox->Resize(0, 0, 240, 200);
    listbox->mList->mSelectIdx = 2;
    ExpectTreeGolden(*listbox, "skin_listbox", 0xFFFFF6E0);
}

TEST_F(SkinGoldenTest, CursorSheet)
{
    // The pointers are copied from globals at this moment, so the loading must be over; the
    // fixture sees to that, and the check in the loop names the cursor that is still null.
    Image* cursors[] = {IMAGE_CURSOR_POINTER, IMAGE_CURSOR_HAND, IMAGE_CURSOR_DRAGGING, IMAGE_CURSOR_TEXT};
    auto image = Canvas(4 * 40, 40, 0xFF808080);
    Graphics g(image.get());
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(cursors[i], nullptr) << i;
        // Each cursor gets a cell 40 pixels wide with an inset of 4, so they start at x = 4, 44,
        // 84 and 124. One wider than 36 pixels would run into the next cell.
        g.DrawImage(cursors[i], i * 40 + 4, 4);
    }
    ExpectGolden(*image, "cursors");
}

} // namespace
