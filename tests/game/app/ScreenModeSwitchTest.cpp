// Full screen and back (Alt+Enter), the options' Full Screen checkbox and a
// resized window leave every screen's picture as it was: the game runs its
// real display in an X window (an own virtual X server, no window manager),
// on the board of each kitchen and on the other screens, through OpenGL and
// then through software drawing. Each frame is compared with the frame
// before the switch, scaled down from the window where the window is not
// 800x600. The display is made again at each switch, OpenGL context and all:
// the board's cached room, drawn into a render target once per level, came
// back black, and the picture in a larger window was stretched or showed
// only its corner.

#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/render/SDLDisplay.h"
#include "KovaAppFramework/render/X3DInterface.h"
#include "game/board/Board.h"
#include "game/levels/LevelParser.h"
#include "game/screens/ModeScreen.h"
#include "tests/game/app/MenuTestSupport.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/kova/render/GLDeviceWindow.h"
#include "tests/kova/render/GLWindowFixture.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Kova;
using KovaTest::RunUpdates;

constexpr int kAppWidth = 800;
constexpr int kAppHeight = 600;

/// What the window shows: its pixels (0xAARRGGBB, top row first) and size.
struct Frame {
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mPixels;
};

/// The range of each colour channel over a pixel of the 800x600 frame and
/// its eight neighbours (clamped at the edges).
struct NeighbourRange {
    uint8_t mLow[3] = {255, 255, 255};
    uint8_t mHigh[3] = {0, 0, 0};

    void Take(const NeighbourRange& other)
    {
        for (int c = 0; c < 3; ++c) {
            mLow[c] = std::min(mLow[c], other.mLow[c]);
            mHigh[c] = std::max(mHigh[c], other.mHigh[c]);
        }
    }
    /// Whether each channel of `shown` lies within the range, give or take 12:
    /// a picture scaled with filtering mixes neighbouring pixels, and a mix
    /// never leaves their range.
    bool Holds(uint32_t shown) const
    {
        for (int c = 0; c < 3; ++c) {
            const int value = int((shown >> (8 * c)) & 0xFF);
            if (value < mLow[c] - 12 || value > mHigh[c] + 12)
                return false;
        }
        return true;
    }
};

/// Each pixel's NeighbourRange, taken across the rows and then down the
/// columns: the 3 x 3 block's range once per frame, not once per comparison.
std::vector<NeighbourRange> NeighbourRanges(const Frame& before)
{
    const auto at = [](int x, int y) { return size_t(y) * kAppWidth + size_t(x); };
    std::vector<NeighbourRange> across(size_t(kAppWidth) * kAppHeight), block(across.size());
    for (int y = 0; y < kAppHeight; ++y)
        for (int x = 0; x < kAppWidth; ++x)
            for (int dx = -1; dx <= 1; ++dx) {
                const uint32_t pixel = before.mPixels[at(std::clamp(x + dx, 0, kAppWidth - 1), y)];
                NeighbourRange one;
                for (int c = 0; c < 3; ++c)
                    one.mLow[c] = one.mHigh[c] = uint8_t(pixel >> (8 * c));
                across[at(x, y)].Take(one);
            }
    for (int y = 0; y < kAppHeight; ++y)
        for (int x = 0; x < kAppWidth; ++x)
            for (int dy = -1; dy <= 1; ++dy)
                block[at(x, y)].Take(across[at(x, std::clamp(y + dy, 0, kAppHeight - 1))]);
    return block;
}

/// Expects `after` to show the 800x600 picture `before` (given by its
/// NeighbourRanges), scaled as large as the window allows with its aspect
/// kept and centred: each pixel of the picture is sampled where it lands in
/// the window, and in every 50 x 50 tile at most a tenth of them may differ.
/// A missing layer, a stretched or magnified picture fails the tiles it spoils.
void ExpectSamePicture(const std::vector<NeighbourRange>& before, const Frame& after, const std::string& what)
{
    ASSERT_EQ(before.size(), size_t(kAppWidth) * kAppHeight) << what;
    ASSERT_GT(after.mWidth, 0) << what;
    const double scale = std::min(double(after.mWidth) / kAppWidth, double(after.mHeight) / kAppHeight);
    const double left = (after.mWidth - kAppWidth * scale) / 2, top = (after.mHeight - kAppHeight * scale) / 2;
    constexpr int kTile = 50;
    int failedTiles = 0;
    for (int ty = 0; ty < kAppHeight; ty += kTile)
        for (int tx = 0; tx < kAppWidth; tx += kTile) {
            int differing = 0;
            for (int y = ty; y < ty + kTile; ++y) {
                const int wy = std::min(int(top + (y + 0.5) * scale), after.mHeight - 1);
                const uint32_t* row = &after.mPixels[size_t(wy) * size_t(after.mWidth)];
                const NeighbourRange* ranges = &before[size_t(y) * kAppWidth];
                for (int x = tx; x < tx + kTile; ++x) {
                    const int wx = std::min(int(left + (x + 0.5) * scale), after.mWidth - 1);
                    differing += !ranges[x].Holds(row[wx]);
                }
            }
            failedTiles += differing * 10 > kTile * kTile;
        }
    EXPECT_EQ(failedTiles, 0) << what << ": tiles of 50 x 50 that differ from the picture before, in a window of "
                              << after.mWidth << " x " << after.mHeight;
}

class ScreenModeSwitch : public KovaTest::MenuFixture {
protected:
    /// The game in an X window with OpenGL, a player of level 20 added, at the main menu.
    void StartOnX()
    {
        ASSERT_NO_FATAL_FAILURE(StartGameOnX(20, true));
        if (!mApp)
            return;
        ASSERT_NO_FATAL_FAILURE(FinishIntro());
        mApp->mDebugKeysEnabled = true;
        ASSERT_TRUE(mApp->Is3D()) << "no OpenGL display";
        ASSERT_TRUE(mApp->mIsWindowed);
    }
    SDLDisplay& Display() const { return *static_cast<SDLDisplay*>(mApp->mDisplay); }

    /// A frame drawn whole and presented, as the window shows it.
    Frame Capture()
    {
        mApp->mWidgetManager->MarkTreeDirty();
        EXPECT_TRUE(mApp->mWidgetManager->DrawScreen());
        Frame frame;
        if (mApp->Is3D()) {
            Display().mX3DInterface->EndScene();
            Display().mX3DInterface->FinishFrame();
            frame.mWidth = Display().mDrawableWidth;
            frame.mHeight = Display().mDrawableHeight;
            frame.mPixels = Kova::Test::ReadBackBuffer(frame.mWidth, frame.mHeight);
            EXPECT_TRUE(Display().Present());
            return frame;
        }
        EXPECT_TRUE(Display().Present());
        SDL_Surface* surface = SDL_GetWindowSurface(Display().mWindow);
        if (!surface || surface->format->BytesPerPixel != 4) {
            ADD_FAILURE() << "no 32-bit window surface";
            return frame;
        }
        frame.mWidth = surface->w;
        frame.mHeight = surface->h;
        frame.mPixels.resize(size_t(surface->w) * size_t(surface->h));
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                size_t(y) * size_t(surface->pitch));
            std::copy_n(row, surface->w, &frame.mPixels[size_t(y) * size_t(surface->w)]);
        }
        return frame;
    }

    /// Every way of making the display again, each compared with the frame before.
    void SwitchBackAndForth(const std::string& screen)
    {
        SCOPED_TRACE(screen + (mApp->Is3D() ? " (OpenGL)" : " (software)"));
        const Frame before = Capture();
        ASSERT_EQ(before.mWidth, kAppWidth);
        ASSERT_EQ(before.mHeight, kAppHeight);
        const std::vector<NeighbourRange> ranges = NeighbourRanges(before);
        const bool is3D = mApp->Is3D();
        const struct {
            const char* mName;
            std::function<void()> mSwitch;
            bool mBackToWindow;
        } kSteps[] = {
            {"Alt+Enter to full screen", [&] { mApp->SwitchScreenMode(false); }, false},
            {"Alt+Enter back", [&] { mApp->SwitchScreenMode(true); }, true},
            {"Alt+Enter to full screen again", [&] { mApp->SwitchScreenMode(false); }, false},
            {"the Full Screen checkbox cleared", [&] { mApp->SetScreenMode(true, is3D, false); }, true},
            {"the Full Screen checkbox ticked", [&] { mApp->SetScreenMode(false, is3D, false); }, false},
            {"the Full Screen checkbox cleared again", [&] { mApp->SetScreenMode(true, is3D, false); }, true},
            {"the window resized to 1000 x 700", [&] { mApp->ApplyWindowSize(1000, 700, false); }, false},
            {"the window resized to 800 x 600", [&] { mApp->ApplyWindowSize(800, 600, false); }, true},
        };
        for (const auto& step : kSteps) {
            step.mSwitch();
            ASSERT_EQ(mApp->Is3D(), is3D) << step.mName;
            const Frame after = Capture();
            if (step.mBackToWindow) {
                EXPECT_EQ(after.mWidth, kAppWidth) << step.mName;
                EXPECT_EQ(after.mHeight, kAppHeight) << step.mName;
            } else {
                EXPECT_GT(after.mWidth * after.mHeight, kAppWidth * kAppHeight) << step.mName;
            }
            ExpectSamePicture(ranges, after, step.mName);
        }
    }

    void CloseDialogs()
    {
        while (!mApp->mDialogMap.empty())
            mApp->KillDialog(mApp->mDialogMap.begin()->first);
    }
    void Settle() { ASSERT_TRUE(RunUpdates(*mApp, KovaTest::kTransition)); }

    /// The first level of each stage: the kitchens of the first game.
    void EachKitchen()
    {
        LevelParser& parser = *mApp->mGameParser;
        for (int stage = 1; stage <= 8 && parser.GetStageFirstLevel(stage) >= 0; ++stage) {
            mProfile->mPlayLevel = parser.GetStageFirstLevel(stage);
            mApp->mSkipNextTransition = true;
            mApp->GoToBoard(nullptr);
            CloseDialogs();
            ASSERT_NE(dynamic_cast<Board*>(mApp->mBoard), nullptr) << "stage " << stage;
            ASSERT_TRUE(RunUpdates(*mApp, 300));
            CloseDialogs();
            ASSERT_NO_FATAL_FAILURE(SwitchBackAndForth("the board of stage " + std::to_string(stage)));
        }
    }

    /// The screens around the boards.
    void OtherScreens()
    {
        mApp->GoToMainMenu();
        ASSERT_TRUE(RunUpdates(*mApp, KovaTest::kTransition + MainMenu::kIntroEnd));
        ASSERT_NO_FATAL_FAILURE(SwitchBackAndForth("the main menu"));
        ASSERT_TRUE(mApp->GoToStory(1, false));
        Settle();
        ASSERT_NO_FATAL_FAILURE(SwitchBackAndForth("the story"));
        mApp->mMapStage = -1;
        mApp->ShowMap();
        ASSERT_NO_FATAL_FAILURE(SwitchBackAndForth("the map"));
        mProfile->mPlayLevel = mProfile->mGames[0].mMaxLevel;
        mApp->GoToLevelStart();
        Settle();
        ASSERT_NO_FATAL_FAILURE(SwitchBackAndForth("the begin-level page"));
        CloseDialogs();
        mApp->mSkipNextTransition = true;
        mApp->GoToBoard(nullptr);
        CloseDialogs();
        ASSERT_NE(dynamic_cast<Board*>(mApp->mBoard), nullptr);
        dynamic_cast<Board*>(mApp->mBoard)->DebugWinLevel(true, 0);
        ASSERT_TRUE(RunUpdates(*mApp, 900));
        CloseDialogs();
        ASSERT_NO_FATAL_FAILURE(SwitchBackAndForth("the end-level page"));
        for (bool challenge : {true, false}) {
            mApp->GoToModeScreen(challenge);
            Settle();
            ASSERT_NE(dynamic_cast<ModeScreen*>(mApp->mModeScreen), nullptr);
            ASSERT_NO_FATAL_FAILURE(SwitchBackAndForth(challenge ? "the Challenge page" : "the Relax page"));
        }
        mApp->GoToFameScreen();
        Settle();
        ASSERT_NO_FATAL_FAILURE(SwitchBackAndForth("the hall of fame"));
    }
};

// OpenGL and software drawing are two suites, so that they run side by side.
class ScreenModeSwitchGLTest : public ScreenModeSwitch {};
class ScreenModeSwitchSoftwareTest : public ScreenModeSwitch {};

TEST_F(ScreenModeSwitchGLTest, EveryScreenLooksTheSameAfterTheDisplayIsMadeAgain)
{
    StartOnX();
    if (!mApp || IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(EachKitchen());
    ASSERT_NO_FATAL_FAILURE(OtherScreens());
}

TEST_F(ScreenModeSwitchSoftwareTest, EveryScreenLooksTheSameAfterTheDisplayIsMadeAgain)
{
    StartOnX();
    if (!mApp || IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(PressShiftF8());
    ASSERT_NO_FATAL_FAILURE(EachKitchen());
    ASSERT_NO_FATAL_FAILURE(OtherScreens());
}

} // namespace
