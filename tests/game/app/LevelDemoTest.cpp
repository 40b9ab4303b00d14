// A recorded demo of a new player's first levels, kept as a fixture: the
// first player is named, the main menu's Play leads through the first story
// into the first level, where the player follows its lesson and serves the
// level's customers to its end (about forty seconds); from the end-level page
// the player goes back to the main menu, whose Play now leads over the map
// and the begin-level page (a menu item chosen) into the second level; there
// the lesson's first tip is read, and the pause menu takes the player back to
// the main menu, where the window is closed.
//
// The test plays the committed demo back through the real main loop, fast
// forwarded as the playback key '0' does, and checks it against what the
// recording saw: the screens with the update each appeared at, a digest of
// the whole drawn screen every 250 updates, and the bytes of every file the
// session saved (playback writes nothing to the disk: the test watches the
// writes the game asks for). Under the address sanitizer the screens and the
// saved files are checked, not the drawn frames: the software drawing at -O0
// takes most of the time there, and the memory checks are what that build is for.
//
// When the game changes so that the demo no longer fits (other screens,
// pictures, levels or timings), record it again:
//     KOVA_UPDATE_GOLDEN=1 build/tests/game_tests --gtest_filter='LevelDemoTest.*'
// runs the scripted player below through the main loop in real time, with
// mouse and keyboard messages posted as the platform posts them, records the
// demo and rewrites tests/game/app/fixtures/level_demo/ (the demo, the
// expected trace and the saved files); then it plays the new demo back as
// every run does. Read the new trace before committing it.

#include "KovaAppFramework/platform/AppMessage.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "KovaAppFramework/widgets/profiles/ProfileMgr.h"
#include "game/app/MySimpleOptionsDialog.h"
#include "game/board/TutorialMgr2.h"
#include "game/items/ItemTypes.h"
#include "tests/game/AddressSanitizer.h"
#include "tests/game/app/MenuTestSupport.h"
#include "tests/game/harness/AutoPlayer.h"
#include "tests/game/harness/ItemClickPoint.h"
#include "tests/game/harness/ScreenPlayer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace Kova;
using Clock = std::chrono::steady_clock;

/// A digest of the drawn screen is taken every this many updates.
constexpr int kDigestEvery = 250;
#ifdef KOVA_TEST_ASAN
constexpr bool kDigests = false;
#else
constexpr bool kDigests = true;
#endif
/// Updates the player stays in the second level (its lesson's first tip read and closed).
constexpr int kGlance = 300;
/// Updates a screen or dialog is left to settle before the player clicks on it.
constexpr int kSettle = 25;
/// Updates the sliding options dialog is given.
constexpr int kSlideIn = 60;
/// Updates between two decisions of the autoplayer.
constexpr int kPace = 12;
/// Updates any one wait of the player may take.
constexpr int kWaitLimit = 6000;
/// Wall-clock limit of a recording or a playback.
constexpr auto kSessionLimit = std::chrono::minutes(5);

const std::string kFixture = std::string(KOVA_TEST_DIR) + "/game/app/fixtures/level_demo/";

/// The game was not as the script expected.
struct ScriptStuck {
    std::string mWhat;
};

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

/// Every file below a folder, by path relative to it.
std::map<std::string, std::string> FilesBelow(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    if (!std::filesystem::exists(folder))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).generic_string()] = ReadAll(entry.path());
    return files;
}

/// The trace without its frame digests when this build takes none.
std::string Checked(const std::string& trace)
{
    if (kDigests)
        return trace;
    std::string kept;
    size_t start = 0;
    while (start < trace.size()) {
        const size_t end = std::min(trace.find('\n', start), trace.size() - 1) + 1;
        const std::string line = trace.substr(start, end - start);
        if (line.find(": frame ") == std::string::npos)
            kept += line;
        start = end;
    }
    return kept;
}

std::vector<std::string> Names(const std::map<std::string, std::string>& files)
{
    std::vector<std::string> names;
    for (const auto& entry : files)
        names.push_back(entry.first);
    return names;
}

/// FNV-1a over the screen's pixels, in hex.
std::string FrameDigest(MemoryImage& frame)
{
    const uint32_t* bits = frame.GetBits();
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size_t(frame.mWidth) * size_t(frame.mHeight); ++i)
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (bits[i] >> shift) & 0xFF;
            hash *= 1099511628211ull;
        }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

/// The game run by its real main loop, stepped from outside; it writes down
/// the screens it shows, a digest of the drawn screen now and then, and the
/// files it saves.
class LoopApp : public KovaTest::StartApp {
public:
    explicit LoopApp(std::string userData) : mUserData(std::move(userData)) {}

    void UpdateFrames() override
    {
        MyApp::UpdateFrames();
        TraceScreens();
        // The loading screen draws the loading thread's progress, which no demo
        // repeats. The first frames of a new screen or panel can differ with
        // whether the loop drew between the input and the update (playback at
        // full speed draws once a second), which no demo records either.
        if (kDigests && mLoaded && mUpdateCount % kDigestEvery == 0 && mUpdateCount - mScreensSince >= kSettle)
            mTrace += std::to_string(mUpdateCount) + ": frame " + FrameDigest(*KovaTest::Screenshot(*this)) + "\n";
    }

    bool WriteFileBytes(const std::string& path, const void* data, int length, bool throughDemo) override
    {
        if (throughDemo && length >= 0) {
            const std::string name = path.rfind(mUserData, 0) == 0 ? path.substr(mUserData.size()) : path;
            mSaved[std::filesystem::path(name).relative_path().generic_string()] =
                std::string(static_cast<const char*>(data), size_t(length));
        }
        return MyApp::WriteFileBytes(path, data, length, throughDemo);
    }

    /// Init, and the loop ready to be stepped.
    void Begin()
    {
        Init();
        mRunning = true;
        mLoopActive = true;
        mDeadline = Clock::now() + kSessionLimit;
    }

    /// One step of the main loop.
    void Step()
    {
        if (mShutdown)
            throw ScriptStuck{"the game shut down"};
        if (Clock::now() > mDeadline)
            throw ScriptStuck{"the session took too long"};
        StepMainLoop();
    }

    /// Steps the loop until the game has shut down, then ends the loop.
    void RunToTheEnd()
    {
        while (!mShutdown)
            Step();
        FinishMainLoop();
        mTrace += std::to_string(mUpdateCount) + ": end\n";
    }

    Board* GetBoard() const { return dynamic_cast<Board*>(mBoard); }

    /// One line per change of the screens, and the frame digests.
    std::string mTrace;
    /// The last bytes written to each file, by path below the user-data folder.
    std::map<std::string, std::string> mSaved;

private:
    void TraceScreens()
    {
        std::string now;
        for (Widget* w : mWidgetManager->mChildren)
            now += std::string(typeid(*w).name()) + " ";
        for (Dialog* d : mDialogList)
            now += "dialog" + std::to_string(d->mId) + " ";
        if (auto* story = dynamic_cast<StoryDialog*>(GetDialog(StoryDialog::kId)))
            now += "panel" + std::to_string(story->mPanel) + " ";
        if (Board* board = GetBoard())
            now += "step" + std::to_string(board->mTutorial->GetStep()) + " served" + std::to_string(board->mServed);
        if (now != mLastScreens) {
            mTrace += std::to_string(mUpdateCount) + ": " + now + "\n";
            mScreensSince = mUpdateCount;
        }
        mLastScreens = now;
    }

    std::string mUserData;
    std::string mLastScreens;
    int mScreensSince = 0;
    Clock::time_point mDeadline;
};

/// A new player's first visit to a level, played with posted mouse and
/// keyboard messages on the game's real screens as a person plays it.
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(LoopApp& app) : mApp(app) {}

    void Play()
    {
        NameFirstPlayer();
        WalkToTheBoard();
        FollowTheLesson();
        ServeCustomers();
        WalkToTheBoard();
        Glance(kGlance);
        BackToTheMainMenu();
        mApp.PostAppMessage(AppMsg_Close, 0, 0, 0);
    }

    /// Customers served in the first level.
    int mServed = 0;
    /// Whether the first level was passed.
    bool mPassed = false;

private:
    // --- Hands ---

    void Updates(int n)
    {
        const int until = mApp.mUpdateCount + n;
        while (mApp.mUpdateCount < until)
            mApp.Step();
    }

    /// Steps the loop until the posted messages have been dispatched.
    void Flush()
    {
        while (!mApp.mMessageQueue.empty())
            mApp.Step();
    }

    void Move(int x, int y)
    {
        mApp.PostAppMessage(AppMsg_MouseMove, 0, x, y);
        Flush();
    }

    /// The mouse moves, one update passes, then a press and a release (negative click: right button).
    void Press(int x, int y, int click)
    {
        Move(x, y);
        Updates(1);
        mApp.PostAppMessage(click < 0 ? AppMsg_RightDown : AppMsg_LeftDown, 0, x, y);
        mApp.PostAppMessage(click < 0 ? AppMsg_RightUp : AppMsg_LeftUp, 0, x, y);
        Flush();
    }

    void Click(Widget* widget, const char* what)
    {
        if (!widget)
            throw ScriptStuck{std::string("no ") + what + " to click"};
        const Point at = widget->GetAbsolutePosition();
        Press(at.mX + widget->mWidth / 2, at.mY + widget->mHeight / 2, 1);
    }

    void Type(const std::string& text)
    {
        for (char c : text)
            mApp.PostAppMessage(AppMsg_Char, static_cast<unsigned char>(c), 0, 0);
        Flush();
    }

    /// Lets updates pass until `ready` has held for `settle` updates in a
    /// row; on the board, dialogs that opened meanwhile are closed first.
    void WaitFor(const std::string& what, const std::function<bool()>& ready, int settle = 1)
    {
        int held = 0;
        for (int i = 0; i < kWaitLimit; ++i) {
            if (mOnBoard && CloseBoardDialog())
                held = 0;
            held = ready() ? held + 1 : 0;
            if (held >= settle)
                return;
            Updates(1);
        }
        throw ScriptStuck{"waited in vain for " + what};
    }

    // --- The menus ---

    void NameFirstPlayer()
    {
        WaitFor("the name dialog", [this] { return mApp.GetDialog(ProfileDialogNewName) != nullptr; }, 20);
        Type("Mia");
        Click(mApp.GetDialog(ProfileDialogNewName)->mYesButton.get(), "name dialog's OK");
        WaitFor("the named player", [this] { return mApp.GetCurrentProfile() != nullptr; });
    }

    /// What is on the screen, for the player to see that it has settled.
    std::string ScreenKey() const
    {
        std::string key = mApp.mTransition ? "T" : "";
        for (Widget* w : mApp.mWidgetManager->mChildren)
            key += std::string(typeid(*w).name()) + ",";
        for (Dialog* d : mApp.mDialogList)
            key += std::to_string(d->mId) + ",";
        if (auto* story = dynamic_cast<StoryDialog*>(mApp.GetDialog(StoryDialog::kId)))
            key += "p" + std::to_string(story->mPanel);
        if (auto* begin = dynamic_cast<BeginLevelScreen*>(mApp.mBeginLevelScreen))
            key += "b" + std::to_string(begin->IsSliding()) + std::to_string(begin->mRightButton->mVisible);
        if (auto* map = dynamic_cast<MapScreen*>(mApp.mMapScreen))
            key += "m" + std::to_string(map->mDialog && map->mDialog->mPlayButton->mVisible);
        if (auto* menu = KovaTest::Menu(mApp))
            key += "i" + std::to_string(menu->GetIntroCount());
        if (auto* end = dynamic_cast<EndLevelScreen*>(mApp.mEndLevelScreen))
            key += "e" + std::to_string(end->mStep);
        return key;
    }

    /// Waits until nothing has changed on the screen for the settle time.
    void Settle()
    {
        std::string last;
        WaitFor(
            "the screen to settle",
            [this, &last] {
                const std::string now = ScreenKey();
                const bool same = now == last && !mApp.mTransition;
                last = now;
                return same;
            },
            kSettle);
    }

    /// From the main menu through the story to the first level, or from the
    /// end-level page back to the main menu and over the map and the
    /// begin-level page (the first offered menu item taken) to the next
    /// level: until a board runs.
    void WalkToTheBoard()
    {
        mOnBoard = false;
        for (int moves = 0; moves < 60; ++moves) {
            Settle();
            Kova::Board* board = mApp.GetBoard();
            if (board && board->mRunning)
                break;
            if (!mApp.mDialogList.empty())
                AnswerDialog(*mApp.mDialogList.back());
            else if (MainMenu* menu = KovaTest::Menu(mApp))
                Click(menu->GetButton(MainMenu::kPlay), "Play");
            else if (auto* begin = dynamic_cast<BeginLevelScreen*>(mApp.mBeginLevelScreen))
                Click(begin->mRightButton, "begin-level Play");
            else if (auto* end = dynamic_cast<EndLevelScreen*>(mApp.mEndLevelScreen))
                GoOnFromEnd(*end);
            else if (!board)
                throw ScriptStuck{"a screen the walk does not know: " + ScreenKey()};
        }
        if (!mApp.GetBoard() || !Board().mRunning)
            throw ScriptStuck{"no level began"};
        mOnBoard = true;
        WaitFor("the board's first tick", [this] { return Board().mTick > 0; });
    }

    /// Once the tally is done: the new trophies first, then back to the main
    /// menu (whose Play leads over the map now).
    void GoOnFromEnd(EndLevelScreen& end)
    {
        if (end.mStep != EndLevelScreen::kStepDone)
            return;
        if (end.mNewTrophies && !end.mTrophyDialogShown)
            Click(end.mTrophyButton.get(), "trophy button");
        else
            Click(end.mLeftButton, "end-level's Main Menu");
    }

    void AnswerDialog(Dialog& dialog)
    {
        if (auto* choice = dynamic_cast<ItemChooseDialog*>(&dialog)) {
            for (auto& button : choice->mButtons)
                if (button && button->mVisible && button->mChoice) {
                    Click(button.get(), "menu item");
                    return;
                }
            throw ScriptStuck{"no menu item offered"};
        }
        if (auto* story = dynamic_cast<StoryDialog*>(&dialog))
            Click(story->mNextButton.get(), "story's Next");
        else if (auto* map = dynamic_cast<MapDialog*>(&dialog))
            Click(map->mPlayButton.get(), "map's Play");
        else
            Click(dialog.GetOkButton(), "dialog's OK");
    }

    // --- The board ---

    Kova::Board& Board() const { return *mApp.GetBoard(); }
    TutorialMgr2& Lesson() const { return *Board().mTutorial; }

    /// A dialog on the board (a lesson's tip, a new customer) is read, then closed.
    bool CloseBoardDialog()
    {
        Dialog* dialog = mApp.mDialogList.empty() ? nullptr : mApp.mDialogList.back();
        if (dialog != mDialog) {
            mDialog = dialog;
            mDialogSince = mApp.mUpdateCount;
        }
        if (!dialog || mApp.mUpdateCount - mDialogSince < kSettle)
            return false;
        mDialog = nullptr;
        Click(dialog->GetOkButton(), "board dialog's OK");
        return true;
    }

    Station* Named(const std::string& name) const { return Board().FindStationByName(name); }

    /// The first item of the type on the named station (any type for ITEM_TYPE_NONE).
    Item* ItemOn(const std::string& name, ItemType type) const
    {
        Station* station = Named(name);
        std::vector<Item*> items;
        if (station)
            station->GetItems(items);
        for (Item* item : items)
            if (item && (type == ITEM_TYPE_NONE || item->mType == type))
                return item;
        return nullptr;
    }

    /// Waits for the item on the station, points at it and, once the board
    /// finds it under the mouse (and, for a right click, would serve or
    /// place it), presses.
    void PressItem(const std::string& name, ItemType type, int click)
    {
        for (int i = 0; i < kWaitLimit; ++i) {
            CloseBoardDialog();
            Item* item = ItemOn(name, type);
            const std::optional<Point> at = item ? KovaTest::ClickPoint(*item) : std::nullopt;
            if (!at) {
                Updates(1);
                continue;
            }
            Move(at->mX, at->mY);
            Updates(1);
            if (Board().mHoveredItem.Get() != item || (click < 0 && !Board().AutoServeItem(item, true)))
                continue;
            mApp.PostAppMessage(click < 0 ? AppMsg_RightDown : AppMsg_LeftDown, 0, at->mX, at->mY);
            mApp.PostAppMessage(click < 0 ? AppMsg_RightUp : AppMsg_LeftUp, 0, at->mX, at->mY);
            Flush();
            return;
        }
        throw ScriptStuck{"no item " + std::to_string(type) + " to press on " + name};
    }
    void Take(const std::string& name, ItemType type) { PressItem(name, type, 1); }

    /// Drops the held item so that it lands on the point.
    void DropAt(const FPoint& p) { Press(int(p.mX) - Board().mGrabOffsetX, int(p.mY) - Board().mGrabOffsetY, 1); }

    /// Drops the held item on the station: on the belt from its middle
    /// upstream, where the belt first takes it.
    void DropOn(const std::string& name)
    {
        Station* station = Named(name);
        if (!station)
            throw ScriptStuck{"no station " + name};
        auto* belt = dynamic_cast<ConveyorBelt*>(station);
        if (!belt) {
            DropAt(station->GetDropPoint());
            return;
        }
        for (int index = belt->PointCount() / 2; index >= 0; index -= 20) {
            const FPoint p = belt->PositionAt(float(index));
            Move(int(p.mX) - Board().mGrabOffsetX, int(p.mY) - Board().mGrabOffsetY);
            if (Board().mHeld && belt->DropItem(Board().mHeld.Get(), true, nullptr)) {
                DropAt(p);
                return;
            }
        }
        throw ScriptStuck{"the belt takes the held item nowhere"};
    }

    void DropOnItem(const std::string& name, ItemType type)
    {
        WaitFor("item " + std::to_string(type) + " on " + name, [&] { return ItemOn(name, type) != nullptr; });
        DropAt(ItemOn(name, type)->GetPosition());
    }

    Customer* SeatedCustomer() const
    {
        for (const CustomerSlot& slot : Board().mSlots)
            if (slot.mCustomer && !slot.mCustomer->IsWalkingIn() && !slot.mCustomer->IsLeaving())
                return slot.mCustomer.Get();
        return nullptr;
    }

    void DropOnCustomer()
    {
        WaitFor("a seated customer", [this] { return SeatedCustomer() != nullptr; });
        DropAt(SeatedCustomer()->GetDropPoint());
    }

    void WaitForStep(int step)
    {
        WaitFor("lesson step " + std::to_string(step),
                [this, step] { return Lesson().GetStep() == step && !Lesson().IsPending(); });
    }

    /// The first level's lesson: a plate built on the belt and served, a
    /// plate served by right click, then the work station, the belt and the trash.
    void FollowTheLesson()
    {
        WaitForStep(2);
        Take("belt", ITEM_PlateEntreeSmall);
        WaitForStep(3);
        DropOnItem("belt", ITEM_EggFried);
        WaitForStep(4);
        DropOnItem("belt", ITEM_Bacon);
        DropOnItem("belt", ITEM_EggFried);
        WaitForStep(5);
        DropOnCustomer();
        WaitForStep(7);
        WaitFor("a seated customer", [this] { return SeatedCustomer() != nullptr; });
        PressItem("belt", ITEM_Breakfast, -1);
        WaitForStep(9);
        Take("belt", ITEM_Breakfast);
        WaitForStep(10);
        DropOn("workstation");
        WaitForStep(11);
        Take("workstation", ITEM_TYPE_NONE);
        WaitForStep(12);
        DropOn("belt");
        WaitForStep(13);
        Take("belt", ITEM_Breakfast);
        WaitForStep(14);
        DropOn("trash");
        WaitFor("the lesson's end", [this] { return !Lesson().IsActive(); });
    }

    /// The level's own customers, served by the autoplayer until the level ends.
    void ServeCustomers()
    {
        KovaTest::AutoPlayer player(KovaTest::PlayerHands{[this]() -> Kova::Board& { return Board(); },
                                                          [this](int x, int y, int click) { Press(x, y, click); },
                                                          [this](int n) { Updates(n); }});
        while (Board().mRunning) {
            if (CloseBoardDialog())
                continue;
            if (mApp.mDialogList.empty())
                (void)player.Step();
            Updates(kPace);
        }
        mServed = Board().mServed;
        mPassed = Board().mPassed;
    }

    /// Lets updates pass on the board, its dialogs read and closed.
    void Glance(int updates)
    {
        for (int i = 0; i < updates; ++i) {
            CloseBoardDialog();
            Updates(1);
        }
    }

    /// The board's menu button opens the pause menu, whose Main Menu button leaves the level.
    void BackToTheMainMenu()
    {
        WaitFor("no dialog on the board", [this] { return mApp.mDialogList.empty(); });
        mOnBoard = false;
        Click(Board().mMenuButton, "board's menu button");
        WaitFor("the pause menu", [this] { return mApp.GetDialog(MySimpleOptionsDialog::kId) != nullptr; }, kSlideIn);
        auto* options = static_cast<MySimpleOptionsDialog*>(mApp.GetDialog(MySimpleOptionsDialog::kId));
        Click(options->mBackButton.get(), "pause menu's Main Menu");
        WaitFor(
            "the main menu",
            [this] {
                MainMenu* menu = KovaTest::Menu(mApp);
                return menu && !mApp.mTransition && mApp.mDialogList.empty() && menu->GetIntroCount() == 0;
            },
            kSettle);
    }

    LoopApp& mApp;
    bool mOnBoard = false;
    Dialog* mDialog = nullptr;
    int mDialogSince = 0;
};

class LevelDemoTest : public ::testing::Test {
protected:
    void SetUp() override { mUserData = KovaTest::UseEmptyUserData(); }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(mUserData, ignored);
    }

    std::unique_ptr<LoopApp> MakeApp(const char* mode, const std::string& demo)
    {
        std::error_code ignored;
        std::filesystem::remove_all(mUserData, ignored);
        auto app = std::make_unique<LoopApp>(mUserData);
        app->HandleCommandLineParam(mode, "");
        app->HandleCommandLineParam("-demofile", demo);
        return app;
    }

    /// Records the session anew into the fixture folder.
    void Record()
    {
        auto recorder = MakeApp("-record", mUserData + "/session.dmo");
        recorder->Begin();
        ScriptedPlayer player(*recorder);
        try {
            player.Play();
            recorder->RunToTheEnd();
        } catch (const ScriptStuck& stuck) {
            FAIL() << "the recording stopped: " << stuck.mWhat << " at update " << recorder->mUpdateCount
                   << "; trace:\n"
                   << recorder->mTrace;
        }
        EXPECT_GE(player.mServed, 5) << "the level was played without serving";
        EXPECT_TRUE(player.mPassed) << "the first level was not passed";
        const std::string trace = recorder->mTrace;
        const auto saved = recorder->mSaved;
        recorder.reset(); // writes the demo
        for (const auto& [name, bytes] : saved)
            EXPECT_EQ(ReadAll(mUserData + "/" + name), bytes) << name << ": the disk holds other bytes";
        std::filesystem::remove_all(kFixture);
        WriteAll(kFixture + "session.dmo", ReadAll(mUserData + "/session.dmo"));
        WriteAll(kFixture + "trace.txt", trace);
        for (const auto& [name, bytes] : saved)
            WriteAll(kFixture + "saved/" + name, bytes);
    }

    std::string mUserData;
};

TEST_F(LevelDemoTest, NewPlayersFirstLevelReplaysAsRecorded)
{
#ifndef PELMORRA_TEST_DATA_DIR
    GTEST_SKIP() << "this build makes no game data";
#else
    KovaTest::WorkingFolder folder(PELMORRA_TEST_DATA_DIR);
    // Recorded in a build that draws the frames, so that the trace keeps their digests.
    if (std::getenv("KOVA_UPDATE_GOLDEN") && kDigests) {
        Record();
        ASSERT_FALSE(HasFailure());
    }
    const std::string expected = Checked(ReadAll(kFixture + "trace.txt"));
    ASSERT_FALSE(expected.empty()) << "no recorded demo in " << kFixture;

    auto player = MakeApp("-play", kFixture + "session.dmo");
    player->Begin();
    ASSERT_TRUE(player->mPlayingDemo);
    // Run to the end at full speed, as the playback key does.
    player->PostAppMessage(AppMsg_Char, '0', 0, 0);
    try {
        player->RunToTheEnd();
    } catch (const ScriptStuck& stuck) {
        FAIL() << "the playback stopped: " << stuck.mWhat << " at update " << player->mUpdateCount;
    }
    EXPECT_FALSE(player->mDemoAborted) << "the game asked the demo for something it had not recorded";
    EXPECT_EQ(player->mTrace, expected) << "the playback showed other screens; if the game changed on purpose, "
                                           "record the demo again (see the top of this file)";
    const auto saved = FilesBelow(kFixture + "saved");
    ASSERT_FALSE(saved.empty()) << "the recording saved nothing";
    EXPECT_EQ(Names(player->mSaved), Names(saved));
    for (const auto& [name, bytes] : saved)
        EXPECT_TRUE(player->mSaved[name] == bytes) << name << ": the playback saved other bytes";
#endif
}

} // namespace
