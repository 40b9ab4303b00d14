// A walk through the whole game as a player meets it: menu, options, players,
// story, the map at every stage, the level start, a board in each mode, the
// level's end, the fame tabs, trophies, help, jukebox and credits. The game
// opens its real OpenGL display in an X window (Xvfb in the test command) and
// every stop is pictured twice from the same state: through OpenGL, then,
// after the developer key Shift+F8, through the software display. The software
// picture is the golden, kept in docs/screens/ as the gallery a person looks
// through (KOVA_UPDATE_GOLDEN=1 rewrites them); the OpenGL picture must look
// like it tile by tile. KOVA_TOUR_DIR=<dir> also writes both pictures there.

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/PrecacheImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/render/SDLDisplay.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/render/X3DInterface.h"
#include "KovaAppFramework/widgets/PrecacheWidget.h"
#include "OruLib/TextUtil.h"
#include "game/board/Board.h"
#include "game/levels/LevelParser.h"
#include "game/progress/HighScoreMgr.h"
#include "game/progress/TrophyMgr.h"
#include "game/resources/StringIds.h"
#include "game/screens/CreditsScreen.h"
#include "game/screens/EndLevelScreen.h"
#include "game/screens/FameScreen.h"
#include "game/screens/HelpDialog.h"
#include "game/screens/ModeScreen.h"
#include "tests/game/app/MenuTestSupport.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/game/screens/ScreenOpenGL.h"
#include "tests/kova/graphics/GoldenPicture.h"
#include "tests/kova/render/GLWindowFixture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Kova;
using KovaTest::RunUpdates;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
using KovaTest::kTransition;
/// Updates a dialog takes to slide in from the top.
constexpr int kSlideIn = 60;

std::string Golden(const std::string& name)
{
    return std::string(KOVA_TEST_DIR) + "/../docs/screens/" + name + ".png";
}

/// The largest difference of the colour channels of two pixels.
int ChannelDifference(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

/// Whether the golden has a pixel within 24 per channel of `drawn` at (x, y)
/// or next to it: the two drawers filter and round differently, so edges may
/// land a pixel apart.
bool NearGolden(const uint32_t* golden, int x, int y, uint32_t drawn)
{
    // Most pixels match in place: the neighbours are looked at only when not.
    if (ChannelDifference(golden[y * kWidth + x], drawn) <= 24)
        return true;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int gx = std::clamp(x + dx, 0, kWidth - 1), gy = std::clamp(y + dy, 0, kHeight - 1);
            if (ChannelDifference(golden[gy * kWidth + gx], drawn) <= 24)
                return true;
        }
    return false;
}

/// Expects the OpenGL picture to look like the golden: in every 50 x 50 tile
/// at most a tenth of the pixels are far from the golden's (NearGolden).
void ExpectLooksLikeGolden(const std::vector<uint32_t>& drawn, const std::string& path)
{
    constexpr int kTile = 50;
    ImageRequest request(path, false);
    std::unique_ptr<ImageLib::Image> golden = ReadPngImage(path, request);
    ASSERT_NE(golden, nullptr) << path;
    ASSERT_EQ(golden->mWidth, kWidth);
    ASSERT_EQ(golden->mHeight, kHeight);
    const uint32_t* want = golden->GetBits();
    for (int ty = 0; ty < kHeight; ty += kTile)
        for (int tx = 0; tx < kWidth; tx += kTile) {
            int differing = 0;
            for (int y = ty; y < ty + kTile; ++y)
                for (int x = tx; x < tx + kTile; ++x)
                    differing += !NearGolden(want, x, y, drawn[size_t(y) * kWidth + x]);
            EXPECT_LE(differing * 10, kTile * kTile) << path << ": the tile at " << tx << ", " << ty;
        }
}

/// Writes pixels as a PNG into KOVA_TOUR_DIR, when set.
void WriteToTourDir(const uint32_t* bits, const std::string& name)
{
    const char* dir = std::getenv("KOVA_TOUR_DIR");
    if (!dir || !*dir)
        return;
    const size_t count = size_t(kWidth) * kHeight;
    ImageLib::Image image(new uint32_t[count + 1], kWidth, kHeight, true);
    std::copy_n(bits, count, image.mBits);
    EXPECT_TRUE(WritePngImage(std::string(dir) + "/" + name + ".png", image)) << name;
}

class ScreenTourTest : public KovaTest::MenuFixture {
protected:
    /// The game started in an X window with OpenGL, a player at `level`
    /// added, run to the main menu.
    void StartOnX(int level)
    {
        ASSERT_NO_FATAL_FAILURE(StartGameOnX(level, true));
        if (!mApp)
            return;
        ASSERT_NE(KovaTest::Menu(*mApp), nullptr);
        mApp->mDebugKeysEnabled = true;
        mApp->mHasFocus = true;
        ASSERT_TRUE(mApp->Is3D()) << "no OpenGL display";
    }
    SDLDisplay& Display() const
    {
        return *static_cast<SDLDisplay*>(mApp->mDisplay);
    }


    /// The whole screen drawn into the display's screen image.
    void DrawScreen()
    {
        mApp->mWidgetManager->MarkTreeDirty();
        ASSERT_TRUE(mApp->mWidgetManager->DrawScreen());
    }

    /// The OpenGL back buffer as 0xAARRGGBB pixels, top row first.
    std::vector<uint32_t> DrawThroughOpenGL()
    {
        DrawScreen();
        Display().mX3DInterface->EndScene();
        Display().mX3DInterface->FinishFrame();
        std::vector<uint32_t> out = Kova::Test::ReadBackBuffer(kWidth, kHeight);
        EXPECT_TRUE(Display().Present());
        return out;
    }

    /// The software screen image's pixels, rows packed.
    std::vector<uint32_t> DrawInSoftware()
    {
        DrawScreen();
        auto* image = dynamic_cast<MemoryImage*>(Display().GetScreenImage());
        EXPECT_NE(image, nullptr);
        std::vector<uint32_t> out(size_t(kWidth) * kHeight);
        if (!image)
            return out;
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(image->GetBits() + size_t(y) * image->GetBitsWidth(), kWidth, &out[size_t(y) * kWidth]);
        return out;
    }

    /// Pictures the screen as it stands through both displays.
    void Picture(const std::string& name)
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(mApp->Is3D());
        ASSERT_EQ(Display().mDrawableWidth, kWidth);
        ASSERT_EQ(Display().mDrawableHeight, kHeight);
        const std::vector<uint32_t> gl = DrawThroughOpenGL();
        ASSERT_NO_FATAL_FAILURE(PressShiftF8());
        const std::vector<uint32_t> software = DrawInSoftware();
        ASSERT_NO_FATAL_FAILURE(PressShiftF8());
        WriteToTourDir(gl.data(), name + "_gl");
        WriteToTourDir(software.data(), name);
        KovaTest::ExpectRegionMatchesGoldenPng(software.data(), kWidth, kHeight, Golden(name), 0, 0, kWidth, kHeight,
                                               2);
        ExpectLooksLikeGolden(gl, Golden(name));
        ++mPictures;
    }

    void CloseDialogs()
    {
        while (!mApp->mDialogMap.empty())
            mApp->KillDialog(mApp->mDialogMap.begin()->first);
    }
    /// Seeds both random generators the game draws from (the start-up seeds
    /// the C library's with the time), so each screen comes out the same.
    static void Seed()
    {
        RandomSeed(4357);
        std::srand(4357);
    }
    /// Runs a screen switch to its end.
    void Settle()
    {
        ASSERT_TRUE(RunUpdates(*mApp, kTransition));
    }
    LevelParser& Parser() const
    {
        return *mApp->mGameParser;
    }
    Board* GetBoard() const
    {
        return dynamic_cast<Board*>(mApp->mBoard);
    }

    void MainMenuStops();
    void MapStops();
    void BoardStops();
    void FameStops();
    void DialogStops();

    int mPictures = 0;
};

void ScreenTourTest::MainMenuStops()
{
    ASSERT_NO_FATAL_FAILURE(FinishIntro());
    for (int i = 0; i < 3; ++i) // the signs lit
        KovaTest::Menu(*mApp)->GetSignTimer(i).StartWait(1000);
    KovaTest::Menu(*mApp)->Refresh();
    Picture("tour_main_menu");

    Seed();
    mApp->ShowOptionsDialog(false);
    Picture("tour_options");
    CloseDialogs();

    Seed();
    mApp->mProfileMgr->ShowUserDialog(nullptr);
    ASSERT_TRUE(RunUpdates(*mApp, kSlideIn));
    Picture("tour_players");
    CloseDialogs();
}

void ScreenTourTest::MapStops()
{
    // The first story, then the map as each stage of the first game opens.
    Seed();
    ASSERT_TRUE(mApp->GoToStory(1, false));
    Settle();
    Picture("tour_story");
    for (int stage = 1; stage <= 8 && Parser().GetStageFirstLevel(stage) >= 0; ++stage) {
        const int first = Parser().GetStageFirstLevel(stage);
        mProfile->mGames[0].mMaxLevel = mProfile->mGames[0].mCurLevel = mProfile->mPlayLevel = first;
        Seed();
        mApp->mMapStage = -1;
        mApp->ShowMap();
        auto* map = dynamic_cast<MapScreen*>(mApp->mMapScreen);
        ASSERT_NE(map, nullptr);
        map->mClock = 1234;
        Picture("tour_map_stage" + std::to_string(stage));
    }
}

void ScreenTourTest::BoardStops()
{
    // Adventure: the level start, then the board after half a minute of play.
    Seed();
    mProfile->mPlayLevel = mProfile->mGames[0].mMaxLevel;
    mApp->GoToLevelStart();
    Settle();
    Picture("tour_begin_level");
    CloseDialogs();
    Seed();
    mApp->mSkipNextTransition = true;
    mApp->GoToBoard(nullptr);
    CloseDialogs();
    ASSERT_NE(GetBoard(), nullptr);
    ASSERT_TRUE(RunUpdates(*mApp, 1500));
    Picture("tour_board_adventure");
    // Won by the developer key's rule (the goal reached, moods drawn from the seed), then the
    // end-level screen's steps run out and the new trophies come up over it.
    Seed();
    GetBoard()->DebugWinLevel(true, 0);
    ASSERT_TRUE(RunUpdates(*mApp, 900));
    auto* end = dynamic_cast<EndLevelScreen*>(mApp->mEndLevelScreen);
    ASSERT_NE(end, nullptr);
    CloseDialogs();
    Picture("tour_end_level");
    mApp->mTrophyMgr->ClearNewlyEarned();
    mApp->mTrophyMgr->QueueSampleTrophies();
    Seed();
    end->ShowTrophyDialog(0, 0);
    ASSERT_TRUE(RunUpdates(*mApp, kSlideIn));
    Picture("tour_trophies");
    CloseDialogs();

    // Challenge and Relax: the mode screen, then a board of its first level.
    for (bool challenge : {true, false}) {
        const std::string mode = challenge ? "challenge" : "relax";
        Seed();
        mApp->GoToModeScreen(challenge);
        Settle();
        auto* screen = dynamic_cast<ModeScreen*>(mApp->mModeScreen);
        ASSERT_NE(screen, nullptr);
        Picture("tour_mode_" + mode);
        Seed();
        screen->StartModeLevel(0);
        Settle();
        CloseDialogs();
        ASSERT_NE(GetBoard(), nullptr) << mode;
        ASSERT_TRUE(RunUpdates(*mApp, 1500));
        Picture("tour_board_" + mode);
    }
}

void ScreenTourTest::FameStops()
{
    // The high-score lists a new installation starts with, drawn from the seed.
    mApp->mHighScoreMgr = std::make_unique<HighScoreMgr>(mApp->GetProfileHost());
    Seed();
    (void)mApp->mHighScoreMgr->LoadWithDefaults();
    mApp->GoToFameScreen();
    Settle();
    auto* fame = dynamic_cast<FameScreen*>(mApp->mFameScreen);
    ASSERT_NE(fame, nullptr);
    const char* names[FameScreen::kTabCount] = {"trophies", "adventure", "challenge", "relax", "statistics"};
    for (int tab = 0; tab < FameScreen::kTabCount; ++tab) {
        // Only the tabs a player can open: the relax list has no button.
        if (!fame->mTabButtons[size_t(tab)])
            continue;
        fame->SetTab(tab, true);
        Picture(std::string("tour_fame_") + names[tab]);
    }
}

void ScreenTourTest::DialogStops()
{
    // Help, jukebox and credits as the options dialog opens them over the main menu.
    mApp->GoToMainMenu();
    ASSERT_TRUE(RunUpdates(*mApp, kTransition + MainMenu::kIntroEnd));
    ASSERT_NE(KovaTest::Menu(*mApp), nullptr);
    Seed();
    mApp->ShowHelpDialog(false);
    auto* help = dynamic_cast<HelpDialog*>(mApp->GetDialog(HelpDialog::kId));
    ASSERT_NE(help, nullptr);
    for (int page = 1; page <= help->GetPageCount(); ++page) {
        Picture("tour_help" + std::to_string(page));
        help->TurnPage(1);
    }
    CloseDialogs();

    Seed();
    mApp->ShowJukebox();
    ASSERT_TRUE(RunUpdates(*mApp, kSlideIn));
    Picture("tour_jukebox");
    CloseDialogs();

    Seed();
    mApp->mCreditsTitle = false;
    mApp->mFromGameEnd = false;
    mApp->ShowCredits();
    ASSERT_NE(mApp->mCreditsScreen, nullptr);
    ASSERT_TRUE(RunUpdates(*mApp, 1500));
    // The moment the roll passes from the cast to the story panels, with
    // customers above and the first panel below.
    auto* roll = dynamic_cast<CreditsScreen*>(mApp->mCreditsScreen);
    ASSERT_NE(roll, nullptr);
    CreditsScreen& credits = *roll;
    const auto firstPanel = std::find_if(credits.mEntries.begin(), credits.mEntries.end(), [](const auto& entry) {
        return entry->mText == GameStrings::Get(StringId::kStoryCreditFirst);
    });
    ASSERT_NE(firstPanel, credits.mEntries.end());
    credits.mScroll = float((*firstPanel)->mY - 330);
    ASSERT_TRUE(RunUpdates(*mApp, 2));
    Picture("tour_credits");
}

TEST_F(ScreenTourTest, EveryScreenThroughOpenGLAndSoftware)
{
    Seed();
    StartOnX(20);
    if (!mApp)
        return;
    ASSERT_NO_FATAL_FAILURE(MainMenuStops());
    ASSERT_NO_FATAL_FAILURE(MapStops());
    ASSERT_NO_FATAL_FAILURE(BoardStops());
    ASSERT_NO_FATAL_FAILURE(FameStops());
    ASSERT_NO_FATAL_FAILURE(DialogStops());
    EXPECT_GE(mPictures, 30);
}

} // namespace

namespace {

/// Counts the software images drawn onto it that have no texture yet.
class MissingTextureCount : public PrecacheImage {
public:
    void PrecacheSource(Image* image) override
    {
        auto* memoryImage = dynamic_cast<MemoryImage*>(image);
        if (memoryImage && memoryImage->mTexture == nullptr)
            ++mMissing;
    }
    int mMissing = 0;
};

} // namespace

// In OpenGL a board builds the textures of what it shows while its level
// loads, so its first frame of play uploads nothing and does not stall.
TEST_F(ScreenTourTest, ABoardStartsWithTheTexturesItShows)
{
    ASSERT_NO_FATAL_FAILURE(StartOnX(3));
    mProfile->mPlayLevel = mProfile->mGames[0].mMaxLevel;
    mApp->mSkipNextTransition = true;
    mApp->GoToBoard(nullptr);
    ASSERT_NE(GetBoard(), nullptr);
    MissingTextureCount count;
    PrecacheWidget(GetBoard(), count);
    EXPECT_EQ(count.mMissing, 0);
}
