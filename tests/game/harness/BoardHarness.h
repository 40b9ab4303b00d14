#pragma once
// The board harness: a real board attached to the widget manager of a test
// application (SDL's dummy drivers, a fake clock), a profile with every
// lesson seen, and a level source whose levels are built in code. Input goes
// through the widget manager as the game's would; frames are drawn in
// software into an 800 x 600 picture. Each level gives one JSON line of
// results with a hash of the board's state, so that two runs with one seed
// can be compared.

#include "game/app/MyDialogSkin.h"
#include "game/app/TozzleProfile.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/Customer.h"
#include "game/board/FloatingText.h"
#include "game/board/KitchenStations.h"
#include "game/board/ParticleMgr.h"
#include "game/board/SoundMgr.h"
#include "game/board/Station.h"
#include "game/levels/LevelSettings.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "OruLib/MersenneTwister.h"
#include "OruLib/TextUtil.h"
#include "tests/game/app/GameUiSupport.h"
#include "tests/game/board/RecordingSounds.h"
#include "tests/game/harness/InputLog.h"
#include "tests/kova/app/TestApp.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace KovaTest {

/// Plain item types the board tests order and serve.
constexpr Kova::ItemType kCola = 92;
constexpr Kova::ItemType kFries = 100;

/// One level of the scripted source: its settings and what it puts on the board.
struct ScriptedLevel
{
    Kova::LevelSettings mSettings;
    /// Adds the level's stations and queued customers; may be empty.
    std::function<void(Kova::Board&)> mBuild;
    /// Loads fail this many times before the level loads.
    int mFailures = 0;
    /// Extra customers a Challenge or Relax batch adds (0: none, so the top-up stops).
    int mBatchSize = 0;
};

/// The application of the harness: the board's host and level source.
class HarnessApp : public TestApp, public Kova::BoardHost, public Kova::BoardLevelSource
{
public:
    HarnessApp()
    {
        mHasFocus = true;
        mMainThreadId = mPlatform->GetCurrentThreadId(); // message boxes answer on this thread
        mProfile = new Kova::TozzleProfile();
        mProfile->AddRef();
        // Every lesson and reminder seen: no tutorial interrupts the play.
        mProfile->mSeenFlags = 0x7FFFFFFF;
    }
    ~HarnessApp() override { mProfile->Release(); }

    // BoardHost
    Kova::TozzleProfile* GetBoardProfile() override { return mProfile; }
    Kova::BoardLevelSource* GetBoardLevelSource() override { return this; }
    void EndBoardLevel(bool passed, int badge) override { mEnds.emplace_back(passed, badge); }
    void ShowBoardOptions(bool slideIn) override { mOptions.push_back(slideIn); }
    void SelectBoardSong(int n) override { mSong = n; }
    void ResetBoardCursor() override {}
    void ClearTrophyQueue() override { ++mTrophyClears; }
    bool AddChallengeScore(Kova::TozzleProfile& profile, int level, int score, int round, int served) override
    {
        mChallengeScores.emplace_back(level, score);
        return !mScoreSink || mScoreSink(profile, level, score, round, served);
    }
    int AskRetry(const Kova::DualString& text, const Kova::DualString& title) override
    {
        return MsgBox(text, title, Kova::MsgBoxButtons_RetryCancel);
    }
    void EndProgram(int status) override { mExitStatus = status; }
    void LeaveBoardForModeScreen(bool challenge) override { mLeaves.push_back(challenge ? "challenge" : "relax"); }
    void LeaveBoardForMap() override { mLeaves.push_back("map"); }
    Kova::Dialog* MakeModeIntroDialog(const Kova::LevelSettings&) override
    {
        if (!mModeIntroSize.mWidth)
            return nullptr;
        ++mModeIntros;
        auto* dialog = new Kova::Dialog(nullptr, nullptr, 13, true, Kova::DualString(""), Kova::DualString(""),
                                        Kova::DualString(""), 0);
        dialog->Resize(0, 0, mModeIntroSize.mWidth, mModeIntroSize.mHeight);
        return dialog;
    }
    void SlideInDialog(Kova::Dialog*) override { ++mSlideIns; }
    void SlideDialogInFromTop(Kova::Dialog*) override { ++mTopSlideIns; }
    Kova::Dialog* MakeItemChooseDialog(bool, bool, int) override
    {
        if (!mItemChoiceWidth)
            return nullptr;
        auto* dialog = new Kova::Dialog(nullptr, nullptr, 6, true, Kova::DualString(""), Kova::DualString(""),
                                        Kova::DualString(""), 0);
        dialog->Resize(0, 0, mItemChoiceWidth, 100);
        return dialog;
    }
    int GetChosenItemChoice(Kova::Dialog*) const override { return mChosenChoice; }

    // BoardLevelSource
    bool LoadLevelForBoard(Kova::Board& board, int index) override
    {
        mLoadsAsked.push_back(index);
        if (!HasLevel(index)) {
            mError = "Level not found";
            return false;
        }
        ScriptedLevel& level = mLevels[size_t(index)];
        if (level.mFailures > 0) {
            --level.mFailures;
            mError = "Bad element (levels/Game.xml:3)";
            return false;
        }
        mCurrent = level.mSettings;
        mCurrent.mLevelIndex = index;
        Kova::gSeatDelay = mCurrent.mSlotWaitMin;
        if (level.mBuild)
            level.mBuild(board);
        board.SetupCustomerSlots(mCurrent.mCustomerSlots);
        mBatch = level.mBatchSize;
        return true;
    }
    Kova::DualString GetLoadErrorText() const override { return Kova::DualString(mError.c_str()); }
    const Kova::LevelSettings& GetCurrentSettings() const override { return mCurrent; }
    bool HasLevel(int index) const override { return index >= 0 && size_t(index) < mLevels.size(); }
    bool QueueMoreCustomers(Kova::Board& board) override
    {
        ++mBatchesAsked;
        for (int i = 0; i < mBatch; ++i)
            board.mQueue.emplace_back(new Kova::Customer);
        return true; // reports success even when the batch was empty
    }
    bool IsUpgradeOwned(int upgradeKind) const override { return mOwnedUpgrades.count(upgradeKind) > 0; }
    bool GetChoiceKinds(int choice, Kova::ItemType& mainType, int& upgradeKind) const override
    {
        const auto it = mChoices.find(choice);
        if (it == mChoices.end())
            return false;
        mainType = it->second.first;
        upgradeKind = it->second.second;
        return true;
    }
    void AutoPickChoices(Kova::TozzleProfile&, int lastLevel) override { mAutoPicks.push_back(lastLevel); }
    bool GetLevelSettingsAt(int index, Kova::LevelSettings& out) const override
    {
        if (!HasLevel(index))
            return false;
        out = mLevels[size_t(index)].mSettings;
        out.mLevelIndex = index;
        return true;
    }

    Kova::TozzleProfile* mProfile;
    std::vector<ScriptedLevel> mLevels;
    Kova::LevelSettings mCurrent;
    std::string mError;
    std::vector<int> mLoadsAsked;
    std::vector<std::pair<bool, int>> mEnds;
    std::vector<bool> mOptions;
    std::vector<std::pair<int, int>> mChallengeScores;
    /// Receives the challenge scores too when set (the game's high-score lists in a test).
    std::function<bool(Kova::TozzleProfile&, int, int, int, int)> mScoreSink;
    int mSong = -1;
    int mTrophyClears = 0;
    int mExitStatus = -1;
    int mBatch = 0;
    int mBatchesAsked = 0;
    std::set<int> mOwnedUpgrades;
    /// The fake menu-choice catalogue: choice id -> (main type, upgrade kind).
    std::map<int, std::pair<Kova::ItemType, int>> mChoices;
    /// The last levels AutoPickChoices was asked for.
    std::vector<int> mAutoPicks;
    std::vector<std::string> mLeaves;
    /// The size of the mode introductions made; none while the width is 0.
    Kova::Rect mModeIntroSize;
    int mModeIntros = 0;
    int mSlideIns = 0;
    int mTopSlideIns = 0; ///< dialogs slid in from the top whatever runs
    int mItemChoiceWidth = 0; ///< the width of the menu-item choice dialogs made; none while 0
    int mChosenChoice = -1; ///< what a menu-item choice dialog answers
};

/// A station for scripted levels: it draws a box and logs its calls when given a log.
class ScriptStation : public Kova::Station
{
public:
    ScriptStation(int x, int y, std::vector<std::string>* log = nullptr, std::string name = "station")
        : mLog(log)
    {
        mName = std::move(name);
        SetBasePosition(x, y);
    }
    void Update() override
    {
        Station::Update();
        if (mLog)
            mLog->push_back(mName + ".Update@" + std::to_string(Kova::gLevelTick));
    }
    void OnLevelStart(Kova::Board*) override
    {
        if (mLog)
            mLog->push_back(mName + ".OnLevelStart");
    }
    void Draw(Kova::Graphics& g) override
    {
        g.SetColor(Kova::Color(0x4080C0));
        g.FillRect(GetRect());
    }
    void PauseSound() override { ++mPauses; }

    std::vector<std::string>* mLog;
    int mPauses = 0;
};

/// The harness: an application, a recording sound manager and one board.
class BoardHarness
{
public:
    explicit BoardHarness(uint32_t seed = 1)
    {
        Kova::RandomSeed(seed);
        std::srand(1);
        mBoard = new Kova::Board(&mApp, &mApp);
        mApp.mWidgetManager->AddChild(mBoard);
    }
    ~BoardHarness()
    {
        mApp.mWidgetManager->RemoveChild(mBoard);
        delete mBoard;
        Kova::gLevelTick = 0;
        Kova::gNewMachine = false;
        Kova::gSeatDelay = 300;
    }
    BoardHarness(const BoardHarness&) = delete;
    BoardHarness& operator=(const BoardHarness&) = delete;

    /// Adds a level to the source; returns its index.
    int AddLevel(ScriptedLevel level)
    {
        mApp.mLevels.push_back(std::move(level));
        return int(mApp.mLevels.size()) - 1;
    }
    /// Starts the level through the profile's play level.
    void Start(int index)
    {
        mApp.mProfile->mPlayLevel = index;
        mBoard->StartLevel();
    }
    /// n application updates.
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            ++mApp.mUpdateCount;
            mApp.mWidgetManager->UpdateFrame();
            if (mOnTick)
                mOnTick();
        }
    }
    /// Moves the mouse, lets one update pass, presses and releases.
    void Click(int x, int y) { Press(x, y, 1); }
    /// Moves the mouse, lets one update pass, then a press with the click code (negative: right button).
    void Press(int x, int y, int click)
    {
        Send({0, InputEvent::Move, x, y, 0});
        Tick();
        Send({0, InputEvent::Down, x, y, click});
        Send({0, InputEvent::Up, x, y, click});
    }
    /// Hands one mouse event to the widget manager, noting it in mRecord when set.
    void Send(InputEvent event)
    {
        event.mUpdate = mApp.mUpdateCount;
        if (mRecord)
            mRecord->push_back(event);
        Kova::WidgetManager& wm = *mApp.mWidgetManager;
        switch (event.mKind) {
        case InputEvent::Move: wm.MouseMove(event.mX, event.mY); break;
        case InputEvent::Down: wm.MouseDown(event.mX, event.mY, event.mClick); break;
        case InputEvent::Up: wm.MouseUp(event.mX, event.mY, event.mClick); break;
        }
    }
    /// Plays recorded events back at their updates while the level runs,
    /// up to the tick limit; then runs on without input to the limit.
    void Replay(const std::vector<InputEvent>& events, int tickLimit)
    {
        size_t next = 0;
        while (mBoard->mRunning && mBoard->mTick < tickLimit) {
            while (next < events.size() && events[next].mUpdate <= mApp.mUpdateCount)
                Send(events[next++]);
            Tick();
        }
    }
    void RightClick(int x, int y) { Press(x, y, -1); }
    void Key(int code)
    {
        mApp.mWidgetManager->KeyDown(code);
        mApp.mWidgetManager->KeyUp(code);
    }
    /// The board drawn in software.
    std::unique_ptr<Kova::MemoryImage> RenderFrame()
    {
        auto image = std::make_unique<Kova::MemoryImage>();
        image->Create(800, 600);
        Kova::Graphics g(image.get());
        mBoard->Draw(&g);
        return image;
    }
    /// Writes a rendered frame as PNG.
    static bool SavePng(Kova::MemoryImage& image, const std::string& path)
    {
        const int w = image.GetWidth(), h = image.GetHeight();
        Kova::ImageLib::Image out(new uint32_t[size_t(w) * size_t(h) + 1], w, h, true);
        std::copy_n(image.GetBits(), size_t(w) * size_t(h), out.mBits);
        return Kova::WritePngImage(path, out);
    }

    /// A hash of the board's play state and of the game's generator.
    uint64_t StateHash() const
    {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&h](int64_t v) {
            for (int i = 0; i < 8; ++i) {
                h ^= uint64_t(v >> (8 * i)) & 0xFF;
                h *= 1099511628211ull;
            }
        };
        const Kova::Board& b = *mBoard;
        for (int64_t v : {int64_t(b.mTick), int64_t(b.mEarnings), int64_t(b.mShownMoney), int64_t(b.mServed),
                          int64_t(b.mLost), int64_t(b.mSeatTimer), int64_t(b.mGoalMoney), int64_t(b.mExpertMoney),
                          int64_t(b.mCustomerCount), int64_t(b.mRunning), int64_t(b.mPassed), int64_t(b.mGoalZoomTimer),
                          int64_t(b.mQueue.size()), int64_t(b.mTargets.size()), int64_t(b.mSlots.size()),
                          int64_t(b.mRoundTimer), int64_t(b.mSounds->GetQueue().size())})
            mix(v);
        for (const auto& t : b.mTargets) {
            mix(t->mX);
            mix(t->mY);
        }
        for (const auto& p : b.mParticles->mParticles) {
            mix(p->mAge);
            mix(int64_t(p->mX * 1000));
            mix(int64_t(p->mY * 1000));
        }
        for (const auto& t : b.mFloatingTexts->mTexts) {
            mix(t->mAge);
            mix(int64_t(t->mY * 1000));
        }
        Kova::MersenneTwister generator = Kova::GlobalRandom();
        mix(generator.Next());
        return h;
    }

    /// The level's results as one JSON line.
    std::string ResultJson() const
    {
        const Kova::Board& b = *mBoard;
        char line[320];
        std::snprintf(line, sizeof line,
                      "{\"level\":\"%s\",\"served\":%d,\"lost\":%d,\"earnings\":%d,\"passed\":%s,\"rating\":%d,"
                      "\"end_tick\":%d,\"hash\":\"%016llx\"}",
                      b.mLevelName.c_str(), b.mServed, b.mLost, b.mEarnings, b.mPassed ? "true" : "false",
                      b.GetLevelRating(), b.mTick, static_cast<unsigned long long>(StateHash()));
        return line;
    }

    /// Called after every update while set (to draw frames, for instance).
    std::function<void()> mOnTick;
    /// Receives every event sent while set (not owned).
    std::vector<InputEvent>* mRecord = nullptr;
    HarnessApp mApp;
    // The board's menu button comes from the skin: the game's own once the
    // game's pictures and fonts are loaded, so pictures show the game as it is.
    ScopedSkin mSkin{Kova::IMAGE_DIALOG_BUTTON_TINY ? static_cast<Kova::DialogSkin*>(new Kova::MyDialogSkin())
                                                    : new Kova::DialogSkinDef()};
    ScopedRecordingSounds mSoundScope{mApp};
    RecordingSoundManager& mSounds = mSoundScope.mSounds;
    Kova::Board* mBoard;
};

} // namespace KovaTest
