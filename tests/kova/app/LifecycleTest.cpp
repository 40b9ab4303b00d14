// Start-up and shutdown, the loading thread, deferred deletion across nested
// loops, dialogs by id, fatal errors and property maps.

#include <cerrno>
#include <cstring>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "KovaAppFramework/audio/MusicInterface.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/platform/SaveNotices.h"
#include "KovaAppFramework/platform/sdl/PlatformSDL.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "OruLib/Buffer.h"
#include "OruLib/FileUtil.h"
#include "OruLib/PFile.h"
#include "tests/kova/app/TestApp.h"

namespace {

using namespace Kova;

/// Counts its own deletions.
class Tracked : public Widget {
public:
    // The counter is raised from the destructor, so the integer has to outlive the widget. Where
    // the application may delete the widget at its own end, the tests declare the counter before
    // the application.
    explicit Tracked(int* deleted) : mDeleted(deleted) {}
    ~Tracked() override { ++*mDeleted; }
    int* mDeleted;
};

// Replaces the start-up and shutdown hooks with counters, so tests can check how often each one
// ran. The loader's work is reduced to noting which thread it runs on, which can then be compared
// with the main thread's id.
class CountingApp : public KovaTest::TestApp {
public:
    // The application tells its main thread from others by this id. Without it, the tests that
    // call Shutdown or report errors from a second thread would have nothing to be compared with.
    CountingApp() { mMainThreadId = mPlatform->GetCurrentThreadId(); }
    void SaveUserState() override { ++mSaves; }
    void LoadingThreadProc() override { mLoaderThreadId = mPlatform->GetCurrentThreadId(); }
    void LoadingCompleted() override { ++mCompletions; }
    int mSaves = 0;
    int mCompletions = 0;
    int mLoaderThreadId = 0;
};

TEST(LifecycleTest, ShutdownTwiceDoesTheWorkOnce)
{
    CountingApp app;
    app.Shutdown();
    // The second call finds the shutdown already done, so the user state is saved once and not
    // again.
    app.Shutdown();
    EXPECT_EQ(app.mSaves, 1);
    EXPECT_TRUE(app.mExitLoop);
}

/// The platform's last step before the shutdown's saving, noted in a log.
class OrderPlatform : public KovaTest::FakeClockPlatform {
public:
    // The log belongs to the test and is shared with OrderMusic, so the order of the words in it
    // is the order of the calls.
    OrderPlatform(KovaAppBase* app, std::string* log) : FakeClockPlatform(app), mLog(log) {}
    void BeforeShutdown() override { *mLog += "platform "; }
    std::string* mLog;
};

/// A silent music player noting StopAllMusic.
class OrderMusic : public MusicInterface {
public:
    explicit OrderMusic(std::string* log) : mLog(log) {}
    void StopAllMusic() override { *mLog += "music "; }
    std::string* mLog;
};

TEST(LifecycleTest, ShutdownStopsTheMusicBeforeThePlatformsLastStep)
{
    // Declared before the application, because the platform and the music player write to it and
    // both belong to the application, which is destroyed first.
    std::string log;
    KovaTest::TestApp app;
    app.mPlatform.reset();
    app.mClock = new OrderPlatform(&app, &log);
    app.mPlatform.reset(app.mClock);
    app.mMusicInterface = new OrderMusic(&log); // the audio control owns it from here
    EXPECT_EQ(app.InitSoundManager(), app.mSoundManager);
    // The first call makes the manager, and the second has to return the same one rather than
    // replace it while others may be using it.
    EXPECT_EQ(app.InitSoundManager(), app.mSoundManager) << "made once";
    app.Shutdown();
    EXPECT_EQ(log, "music platform ");
}

/// A pak reader that holds nothing.
class EmptyPak : public PakInterface {
public:
    // Every lookup fails, so the reader serves only as an object to be freed at the application's
    // end.
    PFILE* Open(const std::string&, const char*, bool) override { return nullptr; }
    int GetFileTime(const std::string&) override { return 0; }
    bool FindInPak(const std::string&, std::string&, int&, int&) override { return false; }
};

// The end of the application frees the pak reader and every shared image no
// handle holds; one a handle still holds stays, so the handle never points
// at a freed image.
TEST(LifecycleTest, TheEndFreesThePakReaderAndTheSharedImagesNoneHolds)
{
    ImageRegistry& registry = ImageRegistry::Get();
    bool created = false;
    SharedImageHandle held;
    {
        KovaTest::TestApp app;
        // The reader is a global, so one left behind by an earlier test would spoil the check
        // after the block that the application's end clears it.
        ASSERT_EQ(gPakInterface, nullptr);
        gPakInterface = new EmptyPak();
        held = registry.FindOrAddSharedImage("lifecycle-held.png", "", created);
        held.mShared->mImage = new MemoryImage();
        // This handle is declared after the application in the same block and so goes away before
        // the application ends. Its entry is then held by nobody, while the handle declared
        // outside the block still holds the other one.
        SharedImageHandle dropped = registry.FindOrAddSharedImage("lifecycle-dropped.png", "", created);
        dropped.mShared->mImage = new MemoryImage();
    }
    EXPECT_EQ(gPakInterface, nullptr);
    // Asking for the same name again tells whether the old entry survived: created is true only
    // when the registry had to add a new one.
    SharedImageHandle again = registry.FindOrAddSharedImage("lifecycle-dropped.png", "", created);
    EXPECT_TRUE(created) << "the unheld entry went with its image";
    EXPECT_NE(held.GetImage(), nullptr);
    // The registry is shared by the whole process and outlives the application, so the test lets
    // go of both handles and has it free what is left rather than leave entries to later tests.
    again.Release();
    held.Release();
    EXPECT_EQ(registry.FreeSharedImages(), 0);
}

TEST(LifecycleTest, StartAfterAShutdownDuringInitReturnsAtOnce)
{
    CountingApp app;
    app.Shutdown();
    // The shutdown came before the loop was started, as when start-up itself decides to quit.
    // Start must not enter the loop, or the test would hang here.
    app.Start();
    EXPECT_FALSE(app.mRunning);
    EXPECT_FALSE(app.mLoopActive);
}

TEST(LifecycleTest, LoadingThreadEndIsHandledOnTheMainThread)
{
    CountingApp app;
    EXPECT_EQ(app.GetLoadingProgress(), 0.0);
    app.StartLoadingThread();
    // Waiting for the thread to end makes its results readable without a race. The pointer is then
    // cleared, so that nothing waits for the same thread a second time.
    app.mPlatform->WaitForThread(app.mLoadingThread);
    app.mLoadingThread = nullptr;
    EXPECT_NE(app.mLoaderThreadId, app.mMainThreadId);
    EXPECT_TRUE(app.mLoadingThreadDone);
    EXPECT_FALSE(app.mLoaded) << "nothing acts on the loader's behalf until the main thread updates";
    // Progress is completed tasks over all tasks. 9 of 4 would be 2.25 and is held at 1.0, while 1
    // of 4 gives 0.25.
    app.mNumLoadingThreadTasks = 4;
    app.mCompletedLoadingThreadTasks = 9;
    EXPECT_EQ(app.GetLoadingProgress(), 1.0) << "never above 1";
    app.mCompletedLoadingThreadTasks = 1;
    EXPECT_EQ(app.GetLoadingProgress(), 0.25);
    // No real count can give -1, so a value of 0 or more afterwards shows that the figure was
    // worked out again.
    ImageRegistry::Get().mTrackedMemory = -1; // a stale figure
    // One update on the main thread turns the loader's finished flag into mLoaded and calls
    // LoadingCompleted once.
    EXPECT_TRUE(app.UpdateOnce());
    EXPECT_TRUE(app.mLoaded);
    EXPECT_GE(ImageRegistry::Get().mTrackedMemory, 0) << "the memory figures are counted afresh";
    EXPECT_FALSE(app.mYieldToLoader);
    EXPECT_EQ(app.mCompletions, 1);
    // The counters still say 1 of 4, but once loading is over the progress is 1.0 whatever they
    // hold.
    EXPECT_EQ(app.GetLoadingProgress(), 1.0);
}

TEST(LifecycleTest, ShutdownAndErrorsFromAnotherThreadActAtTheNextTimingStep)
{
    CountingApp app;
    std::vector<std::string> shown;
    // The hook takes the place of the real message box, so nothing waits for a person and the
    // texts can be compared.
    gMessageBoxHook = [&](const DualString& text, const DualString&, int) {
        shown.push_back(text.ToNarrow());
        return 1;
    };
    std::thread loader([&app] {
        // The text is stored before the shutdown is asked for, so whoever sees the request also
        // finds the reason.
        app.mPendingErrorText = DualString("Missing group Map");
        app.Shutdown();
    });
    loader.join();
    // From another thread, Shutdown leaves only a request. The box and the real shutdown wait for
    // the main thread, so at this point nothing has been shown.
    EXPECT_TRUE(app.mShutdownRequested);
    EXPECT_FALSE(app.mShutdown);
    EXPECT_TRUE(shown.empty());
    // Puts the loop straight into the state in which a single step does the timing work, where the
    // waiting request and its error text are picked up.
    app.mLoopState = 1;
    app.StepMainLoop();
    // The hook refers to a local list. It is cleared before the ASSERT below, which could leave
    // the test early and let the global point at a list that no longer exists.
    gMessageBoxHook = nullptr;
    EXPECT_TRUE(app.mShutdown);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Missing group Map");
}

class ResourceErrorApp : public CountingApp {
public:
    // A fixed text stands in for a real loading failure, so the tests can recognise it wherever it
    // ends up.
    DualString GetResourceErrorText() override { return DualString("Group LoadingThread failed"); }
};

TEST(LifecycleTest, ResourceErrorOnTheLoadingThreadNeverExitsThere)
{
    ResourceErrorApp app;
    // The error is fatal, but a loader that ended the process would do so while the main thread
    // was still working. The text and a shutdown request are therefore left for the main thread.
    std::thread loader([&app] { app.ShowResourceError(true); });
    loader.join();
    EXPECT_TRUE(app.mShutdownRequested);
    EXPECT_EQ(app.mPendingErrorText.ToNarrow(), "Group LoadingThread failed");
    EXPECT_FALSE(app.mShutdown);
}

TEST(LifecycleDeathTest, FatalErrorsEndTheProcessWithAFailureStatus)
{
    // In this style the child process starts the test program anew and runs up to the statement,
    // instead of carrying on from a fork. That matters because the application may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CountingApp app;
            app.Popup(DualString("Cannot go on"), true);
        },
        ::testing::ExitedWithCode(1), "Cannot go on");
    EXPECT_EXIT(
        {
            ResourceErrorApp app;
            app.ShowResourceError(true);
        },
        ::testing::ExitedWithCode(1), "Group LoadingThread failed");
}

// Every option the framework knows refuses a value it cannot use, and an
// item without a name is refused too: each is told and the run ends with
// status 1 before anything starts.
TEST(LifecycleDeathTest, ACommandLineItemThatCannotBeUsedEndsTheRunWithItsReason)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Named alike in the death tests' own runs of this test.
    const std::string plain = std::string(::testing::TempDir()) + "kova_plain_changedir";
    // 20 is the length of the text without its closing zero. The file gives -changedir a path that
    // exists but is not a folder, which fails for a different reason than a missing one.
    ASSERT_TRUE(WriteFileBytes(plain, "a file, not a folder", 20));
    const std::string bad = "Invalid command line parameter: ";
    // A number has to be used up whole and fit: "2x" has a rest, and 99999999999 is beyond a
    // 32-bit int, whose largest value is 2147483647. In "-play =" the first item is accepted and
    // the lone "=" is refused. In "=3 -play" the nameless item takes in what follows, without the
    // space. The system's reasons come from strerror, so the texts match the platform's own.
    const struct {
        std::string line;
        std::string told;
    } cases[] = {
        {"-nosuchoption=1", bad + "-nosuchoption"},
        {"-recnum=abc", bad + "-recnum=abc (not a number)"},
        {"-playnum=2x", bad + "-playnum=2x (not a number)"},
        {"-recnum=99999999999", bad + "-recnum=99999999999 (not a number)"},
        {"-changedir=/nonexistent", bad + "-changedir=/nonexistent (" + std::strerror(ENOENT) + ")"},
        {"-changedir=" + plain, bad + "-changedir=" + plain + " (" + std::strerror(ENOTDIR) + ")"},
        {"-changedir", bad + "-changedir= (no folder named)"},
        {"-play =", bad + "="},
        {"=3 -play", bad + "=3-play"},
        {"-play=2", bad + "-play=2 (it takes no value)"},
        {"-screensaver=yes", bad + "-screensaver=yes (it takes no value)"},
    };
    for (const auto& c : cases) {
        // If a line were accepted, the child would reach exit(0) and fail the check for status 1.
        // HasSubstr compares plain text, as the parentheses in these messages would have a meaning
        // of their own in a regular expression.
        EXPECT_EXIT(
            {
                CountingApp app;
                app.SplitCommandLine(c.line);
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), ::testing::HasSubstr(c.told))
            << c.line;
    }
    (void)RemoveFile(plain);
}

// Values the options can use are taken without a word.
TEST(LifecycleTest, CommandLineValuesThatCanBeUsedAreTaken)
{
    CountingApp app;
    // Options are taken from left to right, so the second -recnum replaces the first, and its -2
    // is raised to 0. Recording is on although no -record is given. An empty -playnum is accepted,
    // unlike an empty -changedir.
    app.SplitCommandLine("-recnum=3 -changedir=/ -playnum= -recnum=-2 -screensaver");
    EXPECT_EQ(app.mChangeDirTo, "/");
    EXPECT_TRUE(app.mRecordingDemo);
    EXPECT_EQ(app.mRecordDemoNumber, 0);
    EXPECT_TRUE(app.mIsScreenSaver);
}

// A recording is written only at exit, when nothing can be shown any more: a
// place it cannot be written to is told at the start, as the demo that is
// not saved (no save notice says the player's progress is lost), and its
// failed write at exit goes to standard error.
TEST(LifecycleTest, ARecordingThatCannotBeWrittenIsToldAtTheStart)
{
    class RecordingApp : public CountingApp {
    public:
        using KovaAppBase::SetupDemo;
    };
    // The process id keeps the names of two test programs running at the same time apart.
    const std::string plain = std::string(::testing::TempDir()) + "kova_plain_" + std::to_string(getpid());
    ASSERT_TRUE(WriteFileBytes(plain, "a file, not a folder", 20));
    struct Case {
        std::string file;
        bool told;
    };
    // The first path goes through a plain file as if it were a folder, so the system refuses it
    // with ENOTDIR. The second names an ordinary place in the temporary folder and must cause no
    // message.
    const Case cases[] = {
        {plain + "/x.dem", true},
        {std::string(::testing::TempDir()) + "kova_rec_" + std::to_string(getpid()) + "/x.dem", false},
    };
    for (const Case& c : cases) {
        // The notices are shared by the whole process. They are cleared so that the later check
        // sees only what this case added.
        GetSaveNotices().Clear();
        std::vector<std::string> boxes;
        gMessageBoxHook = [&](const DualString& text, const DualString& title, int) {
            boxes.push_back(title.ToUtf8() + ": " + text.ToUtf8());
            return 1;
        };
        RecordingApp app;
        app.mRecordingDemo = true;
        app.mDemoFileName = c.file;
        app.SetupDemo();
        gMessageBoxHook = nullptr;
        // Checked for both cases: even the failing one is told in its own box, since a pending
        // save notice would speak of lost progress.
        EXPECT_FALSE(GetSaveNotices().HasPending()) << c.file;
        ASSERT_EQ(boxes.size(), c.told ? 1u : 0u) << c.file;
        if (c.told) {
            EXPECT_EQ(boxes[0], "Demo Not Saved: The demo file " + c.file + " cannot be written (" +
                                    std::strerror(ENOTDIR) +
                                    "). The demo is not saved; your progress is saved as usual.");
        }
        // Recordings are written when the application ends, so the flag is taken back before that
        // and the test leaves no file behind.
        app.mRecordingDemo = false;
    }
    (void)RemoveFile(plain);
}

// Plain -record (and -play) name the demo without a folder: it is in the save
// folder, not wherever the game was started from.
TEST(LifecycleTest, ADemoNamedWithoutAFolderIsInTheSaveFolder)
{
    class DemoApp : public CountingApp {
    public:
        using KovaAppBase::SetupDemo;
    };
    const std::string absolute = std::string(::testing::TempDir()) + "kova_rec_" + std::to_string(getpid()) + "/x.dmo";
    // A relative name gets the save folder in front of it, while a name that already starts with
    // that folder must not get it twice. An absolute path elsewhere stays as it was given.
    const struct {
        std::string given;
        std::string used;
    } cases[] = {
        {"demos/Pelmorra2-.dmo", GetUserDataFolder() + "demos/Pelmorra2-.dmo"},
        {GetUserDataFolder() + "y.dmo", GetUserDataFolder() + "y.dmo"}, // -demofile=y.dmo
        {absolute, absolute},
    };
    for (const auto& c : cases) {
        GetSaveNotices().Clear();
        DemoApp app;
        app.mRecordingDemo = true;
        app.mDemoFileName = c.given;
        app.SetupDemo();
        EXPECT_EQ(app.mDemoFileName, c.used) << c.given;
        app.mRecordingDemo = false;
    }
    GetSaveNotices().Clear();
}

/// Deletes widgets queued at loop depths, like the main loop does.
TEST(DeferredDeleteTest, NestedLoopsKeepWidgetsTheirCallerHolds)
{
    // One widget is queued at depth 1 and one at depth 2. At depth 3 neither may go, and at depth
    // 2 the second still waits, since code further out may hold it. Back at depth 1 both go. A
    // widget queued and processed at depth 1 goes at once, as that is the outermost loop.
    int deleted = 0;
    CountingApp app;
    app.mLoopDepth = 1;
    app.SafeDeleteWidget(new Tracked(&deleted));
    app.mLoopDepth = 2;
    app.SafeDeleteWidget(new Tracked(&deleted));
    app.mLoopDepth = 3;
    app.ProcessDeferredDeletes();
    EXPECT_EQ(deleted, 0) << "nothing queued by a running outer level goes at depth 3";
    app.mLoopDepth = 2;
    app.ProcessDeferredDeletes();
    EXPECT_EQ(deleted, 0) << "the nested level's own deletions wait for the caller to return";
    app.mLoopDepth = 1;
    app.ProcessDeferredDeletes();
    EXPECT_EQ(deleted, 2);
    app.SafeDeleteWidget(new Tracked(&deleted));
    app.ProcessDeferredDeletes();
    EXPECT_EQ(deleted, 3) << "the outer level deletes its own at its own depth";
}

TEST(DeferredDeleteTest, ApplicationFreesWhatIsStillQueuedAtItsEnd)
{
    // The counter lives outside the block, so it can be read after the application is gone.
    int deleted = 0;
    {
        CountingApp app;
        // One widget is queued inside a nested loop and one outside any loop. The application's
        // end has to free both, whatever depth they were queued at.
        app.mLoopDepth = 2;
        app.SafeDeleteWidget(new Tracked(&deleted));
        app.mLoopDepth = 0;
        app.SafeDeleteWidget(new Tracked(&deleted));
    }
    EXPECT_EQ(deleted, 2);
}

/// Kills dialog 7 when its yes button is activated, as a game's handler does.
class SelfKillingApp : public CountingApp {
public:
    // A dialog's yes button reaches the application as 2000 plus the dialog's id, so 2007 is the
    // yes button of dialog 7. The handler kills the dialog while the dialog's own code is still on
    // the call stack.
    void ButtonActivated(int id) override
    {
        if (id == 2000 + 7)
            KillDialog(7);
    }
};

/// A modal dialog answered by any typed character; counts its deletion.
struct CountedDialog : Dialog {
    // The id is 7, the one SelfKillingApp answers to, and the dialog is modal. No size is given,
    // so AddDialog has to lay it out, asking MeasureHeight for the height.
    explicit CountedDialog(int* deleted) : Dialog(nullptr, nullptr, 7, true, {}, {}, {}, 0), mDeleted(deleted) {}
    ~CountedDialog() override { ++*mDeleted; }
    int MeasureHeight(int) override { return 150; }
    void KeyChar(uint16_t) override { ButtonActivated(DialogButtonYes); }
    int* mDeleted;
};

TEST(DeferredDeleteTest, DialogKilledInsideRunUntilClosedOutlivesTheWait)
{
    int deleted = 0;
    SelfKillingApp app;
    app.mWidth = 800;
    app.mHeight = 600;
    auto* dialog = new CountedDialog(&deleted);
    app.AddDialog(dialog);
    // From 800 x 600: the width is 800 / 2 = 400, the left edge (800 - 400) / 2 = 200 and the top
    // 600 / 5 = 120. The height of 150 comes from MeasureHeight.
    EXPECT_EQ(dialog->GetRect(), Rect(200, 120, 400, 150)) << "unsized: half the width, centred, a fifth down";
    EXPECT_EQ(app.mWidgetManager->mBaseModalWidget, dialog);
    app.mWidgetManager->SetFocus(dialog);
    // The key is queued before the wait begins, so the nested loop finds it and ends. It reaches
    // KeyChar, which activates the yes button; that arrives as id 2007 and kills the dialog during
    // the wait.
    app.PostAppMessage(AppMsg_Char, 'y', 0, 0);
    app.mLoopDepth = 1; // the wait runs inside a handler of the outer loop
    int result = dialog->RunUntilClosed(false);
    EXPECT_EQ(result, DialogButtonYes);
    EXPECT_EQ(app.GetDialogCount(), 0);
    EXPECT_EQ(app.mWidgetManager->mBaseModalWidget, nullptr);
    // One step handles one state of the loop, so several are run to give the deferred deletion its
    // turn. At this depth it must still leave the dialog alone.
    for (int i = 0; i < 6; ++i)
        app.StepMainLoop();
    EXPECT_EQ(deleted, 0) << "steps of the nested level never free what the caller holds";
    // The caller reads the answer after the dialog was killed, which is why the object has to stay
    // alive this long.
    EXPECT_EQ(dialog->mResult, DialogButtonYes);
    // Back outside every loop, the deletion queued in the nested one becomes due. The loop below
    // stops as soon as it has happened.
    app.mLoopDepth = 0;
    for (int i = 0; i < 6 && deleted == 0; ++i)
        app.StepMainLoop();
    EXPECT_EQ(deleted, 1) << "the outer level frees it";
}

/// How a dialog killed but kept on the screen for its closing animation
/// (removed from the table, not from the screen, not deleted) is freed.
enum class ClosingEnd { AppEndsFirst, AnimationEndsFirst, OpenedAgain };

class ClosingDialogTest : public ::testing::TestWithParam<ClosingEnd> {};

TEST_P(ClosingDialogTest, IsDeletedExactlyOnce)
{
    int deleted = 0;
    {
        CountingApp app;
        auto* dialog = new CountedDialog(&deleted);
        app.AddDialog(dialog);
        // The two false arguments leave the dialog on the screen and undeleted, so only the table
        // forgets it. From here on, one of the three endings has to free it.
        ASSERT_TRUE(app.KillDialog(7, false, false));
        EXPECT_TRUE(app.mWidgetManager->HasChild(dialog)) << "kept for its animation";
        app.ProcessDeferredDeletes();
        EXPECT_EQ(deleted, 0) << "the animation still runs";
        if (GetParam() == ClosingEnd::AnimationEndsFirst) {
            // This is what the end of the animation does: it takes the dialog off the screen first
            // and then queues it for deletion like any other widget.
            app.mWidgetManager->RemoveChild(dialog);
            app.SafeDeleteWidget(dialog);
            app.ProcessDeferredDeletes();
            EXPECT_EQ(deleted, 1);
        } else if (GetParam() == ClosingEnd::OpenedAgain) {
            // Adding the same object again puts it back in the table, and the plain kill then
            // removes and queues it. The earlier half-finished kill must not lead to a second
            // deletion.
            app.AddDialog(dialog);
            app.KillDialog(7);
            app.ProcessDeferredDeletes();
            EXPECT_EQ(deleted, 1);
        }
    }
    // When the application ends first, this is where the single deletion shows. For the other two
    // endings it checks that the application's end did not delete the dialog again.
    EXPECT_EQ(deleted, 1);
}

INSTANTIATE_TEST_SUITE_P(Ends, ClosingDialogTest,
                         ::testing::Values(ClosingEnd::AppEndsFirst, ClosingEnd::AnimationEndsFirst,
                                           ClosingEnd::OpenedAgain));

TEST(DialogTest, AddingAnOpenIdReplacesTheOldDialogDeletedLater)
{
    int deleted = 0; // outlives the application, which deletes the open dialog
    CountingApp app;
    struct D : Dialog {
        // The dialog sets its own size and so needs no measuring. It is not modal, and both
        // objects use the id 3, which is what makes the second one replace the first.
        D(int* d) : Dialog(nullptr, nullptr, 3, false, {}, {}, {}, 0), mDeleted(d) { Resize(0, 0, 10, 10); }
        ~D() override { ++*mDeleted; }
        int* mDeleted;
    };
    auto* first = new D(&deleted);
    app.AddDialog(first);
    app.AddDialog(new D(&deleted));
    EXPECT_EQ(app.GetDialogCount(), 1);
    EXPECT_FALSE(app.mWidgetManager->HasChild(first));
    EXPECT_EQ(deleted, 0);
    // The old dialog is off the screen and out of the table, but it is freed only by the deferred
    // deletion below. Reading its result is therefore still allowed here and would not be
    // afterwards.
    EXPECT_EQ(first->mResult, Dialog::kNoResult) << "an unanswered killed dialog keeps no answer";
    app.ProcessDeferredDeletes();
    EXPECT_EQ(deleted, 1);
    // An id that is not open is answered with false and changes nothing.
    EXPECT_FALSE(app.KillDialog(99));
}

TEST(DialogTest, DialogButtonsBecomeApplicationButtonIds)
{
    struct ButtonApp : CountingApp {
        void ButtonDown(int id) override { mIds += "d" + std::to_string(id) + " "; }
        void ButtonActivated(int id) override { mIds += "a" + std::to_string(id) + " "; }
        std::string mIds;
    } app;
    // The button decides the base and the dialog's id is added: button 1000 gives 2000 + 5 = 2005,
    // and button 1001 gives 3000 + 5 = 3005. Button 1002 belongs to neither, so it is not passed
    // on and leaves no entry.
    app.DialogButtonDown(5, 1000);
    app.DialogButtonActivated(5, 1001);
    app.DialogButtonActivated(5, 1002);
    EXPECT_EQ(app.mIds, "d2005 a3005 ");
}

TEST(PropertyMapTest, DefaultsAndReplacement)
{
    CountingApp app;
    EXPECT_FALSE(app.GetBoolean("Missing"));
    EXPECT_TRUE(app.GetBoolean("Missing", true));
    EXPECT_EQ(app.GetInteger("Missing", 7), 7);
    EXPECT_EQ(app.GetDouble("Missing"), 0.0);
    app.SetInteger("Speed", 3);
    app.SetInteger("Speed", 4);
    EXPECT_EQ(app.GetInteger("Speed"), 4);
    EXPECT_EQ(app.GetString("DIALOG_BUTTON_OK").ToNarrow(), "OK");
    EXPECT_EQ(app.GetNarrowString("Missing", "x"), "x");
    DualString wide;
    // The euro sign has no narrow form here, so reading the string as narrow text gives a question
    // mark instead of a cut-off byte.
    wide.AppendChar(0x20AC);
    app.SetString("Euro", wide);
    EXPECT_EQ(app.GetNarrowString("Euro"), "?");
}

TEST(LifecycleTest, SaturationTable)
{
    CountingApp app;
    // The index is a sum of two colour bytes, at most 255 + 255 = 510, so 512 entries cover every
    // sum. The table holds the sum at 255: 200 + 100 = 300 reads 255 instead of wrapping round to
    // 44.
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(app.mAddTable[i], i < 256 ? i : 255) << i;
}

TEST(LifecycleTest, RunWritesTheRegistryIntoTheOverriddenDataFolder)
{
    std::string folder = std::string(::testing::TempDir()) + "kova_registry_run/";
    setenv("KOVA_DATA_DIR", folder.c_str(), 1);
    // A registry file from an earlier run is removed first, so the one found at the end must have
    // been written by this application.
    std::remove((folder + "registry.bin").c_str());
    {
        CountingApp app;
        app.Init();
        EXPECT_EQ(GetUserDataFolder(), folder);
    }
    // Opened only after the application's block has ended, so that a registry written as late as
    // its destruction counts as well.
    FILE* file = std::fopen((folder + "registry.bin").c_str(), "rb");
    EXPECT_NE(file, nullptr);
    if (file)
        std::fclose(file);
    // The environment belongs to the whole process, so the variable is pointed at the tests'
    // shared data folder again. The checks above are EXPECTs, which do not return early and so
    // cannot skip this.
    setenv("KOVA_DATA_DIR", (std::string(::testing::TempDir()) + "kova_app_data").c_str(), 1);
}

} // namespace

namespace {

using namespace Kova;

class PropertiesTest : public ::testing::Test {
protected:
    // Binary mode writes the bytes as they are. A signature is raw data and could be altered by
    // line-end translation on some platforms.
    void Write(const std::string& name, const std::string& text)
    {
        std::string path = std::string(::testing::TempDir()) + name;
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    std::string Path(const std::string& name) { return std::string(::testing::TempDir()) + name; }
};

TEST_F(PropertiesTest, MissingFilesAndSignatures)
{
    KovaTest::TestApp app;
    std::vector<std::string> shown;
    gMessageBoxHook = [&](const DualString& text, const DualString&, int) {
        shown.push_back(text.ToNarrow());
        return 1;
    };
    // Errors raised away from the main thread are held back instead of shown, so the application
    // has to know that this is its main thread for the box to appear at once.
    app.mMainThreadId = app.mPlatform->GetCurrentThreadId();
    EXPECT_TRUE(app.LoadProperties(Path("kova_no_such.xml"), false, false, true)) << "optional and missing";
    EXPECT_TRUE(shown.empty());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(app.LoadProperties(Path("kova_no_such.xml"), true, false, true));
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Unable to open properties file " + Path("kova_no_such.xml"));
    EXPECT_NE(stderrText.find(shown[0]), std::string::npos) << "an error box is on standard error too";
    // The contents are empty and the signature is a single byte, which cannot equal a whole
    // digest. The load is refused for its signature, not for a missing file.
    Write("kova_signed.xml", "");
    Write("kova_signed.xml.sig", "x");
    EXPECT_FALSE(app.LoadProperties(Path("kova_signed.xml"), true, true, true)) << "wrong signature";
    EXPECT_EQ(shown.back(), "Signature check failed on " + Path("kova_signed.xml") + "'");
    gMessageBoxHook = nullptr;
    Buffer empty;
    // A signature file holds the raw digest bytes of the contents and nothing else. It is named
    // after the signed file with .sig added, so CheckSignature is given the path without that
    // ending.
    Write("kova_empty.sig",
          std::string(reinterpret_cast<const char*>(empty.Digest().mData.data()), empty.Digest().mData.size()));
    EXPECT_TRUE(app.CheckSignature(empty, Path("kova_empty")));
    Write("kova_empty.sig",
          std::string(reinterpret_cast<const char*>(empty.Digest().mData.data()), empty.Digest().mData.size()) + "!");
    EXPECT_FALSE(app.CheckSignature(empty, Path("kova_empty"))) << "one extra byte fails";
}

} // namespace
