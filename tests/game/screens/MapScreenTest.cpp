// The level map on the real game headless: what a profile opens, selecting
// markers by click (also inside a building), the dialog's buttons starting a
// level, buildings opening their story, the reveal of a new building, the
// second game's billboard, the selection steps and developer keys, the dust,
// the choices report, and screenshots against goldens.

#include "game/screens/MapScreen.h"
#include "KovaAppFramework/graphics/GraphicsUtil.h"
#include "KovaAppFramework/widgets/controls/SimpleLabelButton.h"
#include "OruLib/FileUtil.h"
#include "game/levels/LevelSettings.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/BuildingButton.h"
#include "game/screens/CreditsScreen.h"
#include "game/screens/MapDialog.h"
#include "game/screens/MapLayout.h"
#include "game/screens/StoryScreen.h"
#include "tests/game/app/MenuTestSupport.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/kova/graphics/GoldenPicture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace Kova;
using KovaTest::MenuFixture;
using KovaTest::RunUpdates;

using KovaTest::kTransition;

/// Every stage open, every animation of the map running.
constexpr int kFinishedLevelForTest = MapScreen::kFinishedLevel;

class MapScreenTest : public MenuFixture {
protected:
    /// The game started with a player at the level, the map shown without a
    /// reveal; null when the build made no game data.
    MapScreen* Begin(int level, int game = 0)
    {
        StartGame(level);
        if (!mApp)
            return nullptr;
        FinishIntro();
        if (game == 1) {
            mProfile->mCurGame = 1;
            mProfile->mGames[1].mMaxLevel = level;
            mProfile->mGames[1].mCurLevel = level;
        }
        return ShowMapAfresh();
    }
    MapScreen* Map() const { return dynamic_cast<MapScreen*>(mApp->mMapScreen); }
    void Click(int x, int y)
    {
        mApp->mWidgetManager->MouseMove(x, y);
        mApp->mWidgetManager->MouseDown(x, y, 1);
        mApp->mWidgetManager->MouseUp(x, y, 1);
    }
    std::vector<int> OpenMarkers() const
    {
        std::vector<int> open;
        for (size_t i = 0; i < Map()->mMarkers.size(); ++i)
            if (Map()->mMarkers[i].mOpen)
                open.push_back(int(i));
        return open;
    }
    std::vector<int> VisibleBuildings() const
    {
        std::vector<int> visible;
        for (int i = 0; i < MapScreen::kBuildingButtons; ++i)
            if (Map()->GetBuildingButton(i)->mVisible)
                visible.push_back(i);
        return visible;
    }
    /// The first level's start was reached (or the level's load was tried).
    bool AtLevelStart() const
    {
        return mApp->mBoard || mApp->mBeginLevelScreen ||
               (!mApp->mBoxes.empty() && mApp->mBoxes.back().mTitle == "Game.xml error");
    }
    void RunTransition()
    {
        try {
            EXPECT_TRUE(RunUpdates(*mApp, kTransition));
        } catch (const KovaTest::ProgramEnded&) {
            ASSERT_FALSE(mApp->mBoxes.empty());
        }
    }
    void ExpectScreen(const std::string& name)
    {
        auto shot = KovaTest::Screenshot(*mApp);
        KovaTest::ExpectMatchesGoldenPng(shot->GetBits(), shot->mWidth, shot->mHeight,
                                         std::string(KOVA_TEST_DIR) + "/game/screens/golden/" + name + ".png");
    }
};

TEST_F(MapScreenTest, ANewProfileOpensTheDinerAndTheFirstLevel)
{
    MapScreen* map = Begin(0);
    if (!map)
        return;
    ASSERT_EQ(map->mMarkers.size(), 120u) << "one marker per adventure level";
    for (const MapMarker& m : map->mMarkers) {
        EXPECT_TRUE(m.mX >= 0 && m.mX < 800 && m.mY >= 0 && m.mY < 600) << m.mX << "," << m.mY;
        EXPECT_EQ(m.mLevel->mMode, LEVEL_MODE_ADVENTURE);
    }
    EXPECT_EQ(map->mOpenStages, 1);
    EXPECT_EQ(OpenMarkers(), std::vector<int>{0});
    EXPECT_EQ(map->mSelected, &map->mMarkers[0]);
    EXPECT_EQ(VisibleBuildings(), std::vector<int>{0});
    EXPECT_TRUE(map->mDialog->mPlayButton->mVisible);
    EXPECT_FALSE(map->mDialog->mReplayButton->mVisible);
    EXPECT_EQ(mApp->GetDialog(MapDialog::kId), map->mDialog.get());
}

TEST_F(MapScreenTest, WhatAProfileOpens)
{
    struct Case {
        int mLevel, mGame, mPlayLevel;
        int mOpenStages, mOpenMarkers, mSelected; // open stages at least
        std::vector<int> mBuildings;
    };
    const Case cases[] = {
        {44, 0, -1, 3, 45, 44, {0, 1, 2}},
        {44, 0, 60, 3, 45, 44, {0, 1, 2}}, // a play level above the current one is pulled down
        {44, 0, 10, 3, 45, 10, {0, 1, 2}}, // an earlier level stays picked
        {119, 0, -1, 8, 120, 119, {0, 1, 2, 3, 4, 5, 6, 7}},
        {120, 0, -1, 8, 120, 119, {0, 1, 2, 3, 4, 5, 6, 7, 8}}, // finished: the last marker is picked
        {30, 1, -1, 9, 31, 30, {}},                             // the second game hides the buildings
        {120, 1, -1, 9, 120, 119, {8}},                         // but shows the billboard once finished
    };
    for (const Case& c : cases) {
        MapScreen* map = Begin(c.mLevel, c.mGame);
        if (!map)
            return;
        mProfile->mPlayLevel = c.mPlayLevel;
        map->Refresh(-1);
        EXPECT_GE(map->mOpenStages, c.mOpenStages) << c.mLevel;
        EXPECT_EQ(int(OpenMarkers().size()), c.mOpenMarkers) << c.mLevel;
        ASSERT_NE(map->mSelected, nullptr);
        EXPECT_EQ(map->mSelected - map->mMarkers.data(), c.mSelected) << c.mLevel << " play " << c.mPlayLevel;
        EXPECT_EQ(VisibleBuildings(), c.mBuildings) << c.mLevel << " game " << c.mGame;
        TearDown();
    }
}

// The level's bubble stays inside the map's frame on every stage, the low
// circus included, so its rim and its button show whole.
TEST_F(MapScreenTest, TheLevelBubbleStaysInsideTheFrameOnEveryStage)
{
    constexpr int kFrame = 12;
    MapScreen* map = Begin(119);
    if (!map)
        return;
    for (size_t first = 0; first < map->mMarkers.size(); first += 15) {
        SCOPED_TRACE(first);
        map->SelectMarker(&map->mMarkers[first]);
        const MapDialog& dialog = *map->mDialog;
        EXPECT_GE(dialog.mX, kFrame);
        EXPECT_GE(dialog.mY, kFrame);
        EXPECT_LE(dialog.mX + dialog.mWidth, 800 - kFrame);
        EXPECT_LE(dialog.mY + dialog.mHeight, 600 - kFrame);
    }
}

// On every stage the level's bubble leaves every building and the billboard
// in sight: no solid pixel of its oval lies on a solid pixel of theirs.
TEST_F(MapScreenTest, TheLevelBubbleHidesNoBuilding)
{
    MapScreen* map = Begin(119);
    if (!map)
        return;
    auto* oval = dynamic_cast<MemoryImage*>(IMAGE_MAP_DIALOG);
    ASSERT_NE(oval, nullptr);
    struct Picture {
        Image* mImage;
        int mX, mY;
    };
    const std::vector<Picture> pictures = {
        {IMAGE_MAP_DINER_SHINY, 373, 68},     {IMAGE_MAP_BOARDWALK_SHINY, 640, 234},
        {IMAGE_MAP_SALOON_SHINY, 378, 146},   {IMAGE_MAP_CITY_SHINY, 243, 171},
        {IMAGE_MAP_CIRCUS_SHINY, 309, 288},   {IMAGE_MAP_SPORTSBAR_SHINY, 187, 339},
        {IMAGE_MAP_BEACHHUT_SHINY, 673, 400}, {IMAGE_MAP_PAGODA_SHINY, 240, 451},
        {IMAGE_MAP_BILLBOARD, 11, 26},
    };
    for (size_t first = 0; first < map->mMarkers.size(); first += 15) {
        map->SelectMarker(&map->mMarkers[first]);
        const MapDialog& dialog = *map->mDialog;
        for (size_t k = 0; k < pictures.size(); ++k) {
            auto* picture = dynamic_cast<MemoryImage*>(pictures[k].mImage);
            ASSERT_NE(picture, nullptr) << k;
            int hidden = 0;
            for (int y = 0; y < picture->GetHeight(); ++y)
                for (int x = 0; x < picture->GetWidth(); ++x) {
                    const int ox = pictures[k].mX + x - dialog.mX, oy = pictures[k].mY + y - dialog.mY;
                    if (ox >= 0 && oy >= 0 && ox < oval->GetWidth() && oy < oval->GetHeight() &&
                        (GetImagePixel(picture, x, y) >> 24) > 0x80 && (GetImagePixel(oval, ox, oy) >> 24) > 0xC0)
                        ++hidden;
                }
            EXPECT_EQ(hidden, 0) << "stage " << first / 15 + 1 << " hides picture " << k;
        }
    }
}

TEST_F(MapScreenTest, AClickNearAMarkerInsideABuildingSelectsTheMarker)
{
    MapScreen* map = Begin(44);
    if (!map)
        return;
    // The first marker of stage 2 lies inside the boardwalk's button.
    const MapMarker& marker = map->mMarkers[15];
    const int* r = MapLayout::kBuildingRects[1];
    ASSERT_TRUE(marker.mX > r[0] && marker.mX < r[0] + r[2] && marker.mY > r[1] && marker.mY < r[1] + r[3]);
    RecordSounds();
    Click(marker.mX + 12, marker.mY + 12); // within 20 px
    EXPECT_EQ(map->mSelected, &marker);
    EXPECT_EQ(mProfile->mPlayLevel, 15);
    EXPECT_EQ(mApp->mTransition, nullptr) << "the building was not activated";
    EXPECT_TRUE(map->mDialog->mReplayButton->mVisible) << "an earlier level is replayed";
    EXPECT_FALSE(map->mDialog->mPlayButton->mVisible);
    const std::vector<int> played = mSounds->mSounds->PlayedIds();
    EXPECT_NE(std::find(played.begin(), played.end(), SOUND_BUTTON_CLICK), played.end());
    EXPECT_FALSE(map->GetBuildingButton(1)->IsHitAt(marker.mX - r[0], marker.mY - r[1]));
    EXPECT_TRUE(map->GetBuildingButton(1)->IsHitAt(r[2] - 4, r[3] - 4));
}

TEST_F(MapScreenTest, ABuildingAwayFromTheMarkersOpensItsStory)
{
    MapScreen* map = Begin(44);
    if (!map)
        return;
    const int* r = MapLayout::kBuildingRects[2]; // the saloon
    Click(r[0] + r[2] - 6, r[1] + r[3] - 6);
    ASSERT_TRUE(RunUpdates(*mApp, kTransition));
    auto* story = dynamic_cast<StoryScreen*>(mApp->mStoryScreen);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->mStory, 2);
}

TEST_F(MapScreenTest, PlayStartsTheSelectedLevel)
{
    MapScreen* map = Begin(44);
    if (!map)
        return;
    map->SelectMarker(&map->mMarkers[44]);
    ASSERT_TRUE(map->mDialog->mPlayButton->mVisible);
    KovaTest::ClickWidget(*mApp, map->mDialog->mPlayButton.get());
    EXPECT_EQ(mProfile->mPlayLevel, 44);
    RunTransition();
    EXPECT_TRUE(AtLevelStart());
}

TEST_F(MapScreenTest, ANewBuildingZoomsIntoViewWithItsSounds)
{
    MapScreen* map = Begin(15);
    if (!map)
        return;
    RecordSounds();
    map->StartBuildingReveal(2);
    EXPECT_FALSE(map->mDialog->mPlayButton->mVisible) << "no buttons during the reveal";
    EXPECT_FALSE(map->mDialog->mReplayButton->mVisible);
    ASSERT_TRUE(RunUpdates(*mApp, 25));
    EXPECT_EQ(map->mRevealTicks, 25);
    EXPECT_TRUE(map->IsRevealing(2));
    ASSERT_TRUE(RunUpdates(*mApp, 25));
    EXPECT_EQ(map->mRevealTicks, 0);
    EXPECT_TRUE(map->mDialog->mPlayButton->mVisible);
    EXPECT_TRUE(map->mDialog->IsZoomingIn()) << "the dialog zooms in from the marker";
    ASSERT_TRUE(RunUpdates(*mApp, 2));
    const std::vector<int> played = mSounds->mSounds->PlayedIds();
    const auto cone = std::find(played.begin(), played.end(), SOUND_CONE_DROP);
    const auto happy = std::find(played.begin(), played.end(), SOUND_HAPPY_POWERUP);
    ASSERT_NE(cone, played.end());
    ASSERT_NE(happy, played.end());
    EXPECT_LT(cone, happy);
}

TEST_F(MapScreenTest, TheSecondGamesBillboardLeadsToTheCredits)
{
    MapScreen* map = Begin(120, 1);
    if (!map)
        return;
    ASSERT_EQ(VisibleBuildings(), std::vector<int>{8});
    const int* r = MapLayout::kBuildingRects[8];
    Click(r[0] + 20, r[1] + 20);
    ASSERT_TRUE(RunUpdates(*mApp, kTransition));
    EXPECT_NE(dynamic_cast<CreditsScreen*>(mApp->mCreditsScreen), nullptr);
}

TEST_F(MapScreenTest, StepsStopAtTheCurrentLevelButDeveloperKeysRaiseIt)
{
    MapScreen* map = Begin(44);
    if (!map)
        return;
    map->ButtonActivated(MapScreen::kNextId);
    EXPECT_EQ(map->mSelected, &map->mMarkers[44]);
    map->ButtonActivated(MapScreen::kPreviousId);
    EXPECT_EQ(map->mSelected, &map->mMarkers[43]);
    map->StepSelection(-100, false);
    EXPECT_EQ(map->mSelected, &map->mMarkers[0]);
    map->SelectMarker(&map->mMarkers[44]);
    mApp->SetCheatMode(true);
    map->KeyChar('n');
    EXPECT_EQ(mProfile->GetCurrentLevel(), 45);
    EXPECT_EQ(map->mSelected, &map->mMarkers[45]);
    map->KeyChar('3');
    EXPECT_EQ(mProfile->GetLevelScore(45), 300);
    EXPECT_FLOAT_EQ(mProfile->GetLevelRating(45), 3.0f);
}

TEST_F(MapScreenTest, TheDustNeverVisitsABuildingTwiceInARow)
{
    MapScreen* map = Begin(44);
    if (!map)
        return;
    std::vector<int> visits;
    for (int i = 0; i < 200; ++i) {
        map->mDustTicks = 0;
        map->Update();
        ASSERT_EQ(map->mDustOrder.size(), 5u);
        visits.push_back(map->mDustOrder.front());
    }
    for (size_t i = 1; i < visits.size(); ++i)
        EXPECT_NE(visits[i], visits[i - 1]) << i;
    EXPECT_EQ(std::set<int>(visits.begin(), visits.end()), (std::set<int>{4, 5, 6, 7, 8}));

    TearDown();
    MapScreen* finished = Begin(119);
    if (!finished)
        return;
    finished->mDustTicks = 0;
    finished->Update();
    EXPECT_TRUE(finished->mDustOrder.empty()) << "no closed building, no dust";
}

TEST_F(MapScreenTest, TheMapRestsWhileAnotherDialogIsOnTop)
{
    MapScreen* map = Begin(44);
    if (!map)
        return;
    const int clock = map->mClock;
    ASSERT_TRUE(RunUpdates(*mApp, 3));
    EXPECT_EQ(map->mClock, clock + 3);
    mApp->mHasFocus = false;
    ASSERT_TRUE(RunUpdates(*mApp, 3));
    EXPECT_EQ(map->mClock, clock + 3) << "inactive";
}

TEST_F(MapScreenTest, ASignIsDarkInTheMomentsItsFlickerIsSet)
{
    // The timer sets its flicker in the dark moments of a burst, as the main
    // menu's and the hall of fame's signs read it.
    MapScreen* map = Begin(kFinishedLevelForTest);
    if (!map)
        return;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        for (FlickerTimer& timer : map->mSignTimers) {
            timer.mWaitLeft = 0;
            timer.mFlickerLeft = 20;
        }
        map->Update();
        for (size_t i = 0; i < map->mSignTimers.size(); ++i)
            EXPECT_EQ((map->DarkSigns() >> i) & 1u, map->mSignTimers[i].mOn ? 1u : 0u) << "sign " << i;
    }
}

TEST_F(MapScreenTest, AtRestOnlyTheMovingSceneryIsDrawnAgain)
{
    MapScreen* map = Begin(kFinishedLevelForTest);
    if (!map)
        return;
    // The screen drawn part by part must be the whole frame, the clouds that
    // move a fraction of a pixel an update too.
    WidgetManager& manager = *mApp->mWidgetManager;
    KovaTest::OwnScreen screen(manager);
    manager.MarkTreeDirty();
    (void)manager.DrawScreen();
    constexpr int kUpdates = 600;
    int64_t area = 0;
    int slept = 0;
    int drawn = 0;
    for (int i = 0; i < kUpdates; ++i) {
        // The updates the loop would sleep through draw nothing.
        const int idle = std::min(map->GetIdleUpdates(), kUpdates - i);
        for (int k = 0; k < idle; ++k, ++i) {
            ASSERT_TRUE(RunUpdates(*mApp, 1));
            ASSERT_TRUE(manager.GetDirtyRects().empty())
                << "update " << i << " was to be idle; " << manager.GetDirtyRects()[0].mX << ","
                << manager.GetDirtyRects()[0].mY << " " << manager.GetDirtyRects()[0].mWidth << "x"
                << manager.GetDirtyRects()[0].mHeight;
        }
        slept += idle;
        ASSERT_TRUE(RunUpdates(*mApp, 1));
        for (Widget* widget : manager.mChildren)
            ASSERT_FALSE(widget->mVisible && widget->mDirty) << "drawn whole at update " << i;
        // The first update marks all it watches.
        if (i > 0 && !manager.GetDirtyRects().empty())
            ++drawn;
        for (const Rect& r : manager.GetDirtyRects())
            area += int64_t(r.mWidth) * r.mHeight;
        (void)manager.DrawScreen();
    }
    EXPECT_EQ(slept + drawn, kUpdates - 1) << "an update that draws nothing may be slept through";
    const auto whole = KovaTest::Screenshot(*mApp);
    // A picture blended in a narrower clip may take another row kernel,
    // which can round a channel one apart; nothing else may differ.
    const auto apart = [](uint32_t a, uint32_t b) {
        int most = 0;
        for (int shift = 0; shift < 24; shift += 8)
            most = std::max(most, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
        return most > 1;
    };
    int differing = 0;
    int left = 800, top = 600, right = 0, bottom = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (apart(GetImagePixel(&screen.Picture(), x, y), GetImagePixel(whole.get(), x, y))) {
                ++differing;
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    EXPECT_EQ(differing, 0) << "from " << left << "," << top << " to " << right << "," << bottom;
    EXPECT_LT(area / kUpdates, 800 * 600 / 4) << "an update draws the moving clouds and a few small parts";
}

TEST_F(MapScreenTest, TheSceneryMovesOnEveryUpdate)
{
    // The clouds move on at every update, the selected marker blinks on the
    // update its counter reaches the next 30 and a sign goes dark or lights
    // on the update its burst turns it: each is drawn again then.
    MapScreen* map = Begin(20);
    if (!map)
        return;
    WidgetManager& manager = *mApp->mWidgetManager;
    const KovaTest::OwnScreen screen(manager);
    manager.MarkTreeDirty();
    (void)manager.DrawScreen();
    ASSERT_TRUE(RunUpdates(*mApp, 1));
    (void)manager.DrawScreen();
    ASSERT_NE(map->mSelected, nullptr);
    // The blink counts from the selection, whatever the map's clock.
    map->mClock += 2;
    const Rect marker(map->mSelected->mX - 24, map->mSelected->mY - 24, 48, 48);
    // A burst on every sign soon.
    for (FlickerTimer& timer : map->mSignTimers)
        timer.mWaitLeft = 3;
    // The signs' top-left points, one per sign timer.
    const Point signs[] = {{25, 37}, {125, 35}, {184, 38}, {441, 80}, {473, 80}, {494, 76}};
    const auto darkSigns = [&] { return map->DarkSigns(); };
    int blinks = 0;
    int flickers = 0;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(map->GetIdleUpdates(), 0) << "the clouds move on at " << map->mClock;
        const bool wasOn = map->mBlinkOn;
        const unsigned wasDark = darkSigns();
        ASSERT_TRUE(RunUpdates(*mApp, 1));
        const std::vector<Rect>& dirty = manager.GetDirtyRects();
        const unsigned turned = darkSigns() ^ wasDark;
        for (size_t t = 0; t < std::size(signs); ++t) {
            if ((turned & (1u << t)) == 0)
                continue;
            ++flickers;
            const Rect corner(signs[t].mX + 2, signs[t].mY + 2, 1, 1);
            EXPECT_TRUE(std::any_of(dirty.begin(), dirty.end(), [&](const Rect& r) { return r.Intersection(corner) == corner; }))
                << "sign " << t << " is drawn at once, clock " << map->mClock;
        }
        EXPECT_TRUE(std::any_of(dirty.begin(), dirty.end(), [](const Rect& r) { return r.mY < 100; }))
            << "the clouds move on at " << map->mClock;
        EXPECT_EQ(map->mBlinkOn, map->mBlinkCounter / 30 % 2 == 1) << map->mBlinkCounter;
        if (map->mBlinkOn != wasOn) {
            ++blinks;
            EXPECT_TRUE(std::any_of(dirty.begin(), dirty.end(), [&](const Rect& r) { return r.Intersection(marker) == marker; }))
                << "the blink is drawn at once, counter " << map->mBlinkCounter;
        }
        (void)manager.DrawScreen();
    }
    EXPECT_GE(blinks, 6);
    EXPECT_GT(flickers, 6);
}

TEST_F(MapScreenTest, TheDialogTakesClicksOnlyOnItsSolidOval)
{
    MapScreen* map = Begin(44);
    if (!map)
        return;
    MapDialog& dialog = *map->mDialog;
    auto* picture = dynamic_cast<MemoryImage*>(IMAGE_MAP_DIALOG);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(dialog.IsHitAt(1, 1)) << "the clear corner";
    EXPECT_TRUE(dialog.IsHitAt(dialog.mWidth / 2, dialog.mHeight / 2));
    for (int y = 0; y < picture->GetHeight(); y += 7)
        for (int x = 0; x < picture->GetWidth(); x += 7)
            EXPECT_EQ(dialog.IsHitAt(x, y), (GetImagePixel(picture, x, y) >> 24) > 0xC0) << x << "," << y;
}

TEST_F(MapScreenTest, TheDialogDrawsOnlyWhereItOrItsTailMayShow)
{
    MapScreen* map = Begin(44);
    if (!map)
        return;
    const MapDialog& dialog = *map->mDialog;
    ASSERT_TRUE(dialog.mPointerValid);
    MemoryImage screen;
    screen.Create(800, 600);
    const auto showsIn = [&](const Rect& clip) {
        Graphics g(&screen);
        g.SetClip(clip);
        g.Translate(float(dialog.mX), float(dialog.mY));
        return dialog.ShowsIn(g);
    };
    const Point tip = dialog.mPointer[0];
    const bool dialogLeft = dialog.mX + dialog.mWidth / 2 < 400;
    const bool dialogHigh = dialog.mY + dialog.mHeight / 2 < 300;
    const Rect farCorner(dialogLeft ? 790 : 0, dialogHigh ? 590 : 0, 10, 10);
    ASSERT_TRUE(farCorner.Intersection(Rect(tip.mX - 5, tip.mY - 5, 10, 10)).IsEmpty());
    EXPECT_TRUE(showsIn(Rect(dialog.mX + dialog.mWidth / 2, dialog.mY + dialog.mHeight / 2, 4, 4))) << "its oval";
    EXPECT_TRUE(showsIn(Rect(tip.mX - 1, tip.mY - 1, 2, 2))) << "its tail's tip at the marker";
    EXPECT_FALSE(showsIn(farCorner)) << "a part of the screen far from both";
}

TEST_F(MapScreenTest, TheChoicesReportGoesToTheUserFolder)
{
    MapScreen* map = Begin(44);
    if (!map)
        return;
    mProfile->mLevelChoices.assign(3, 0);
    ASSERT_TRUE(map->WriteChoicesFile());
    EXPECT_TRUE(std::filesystem::exists(GetUserDataFolder() + "_choices.txt"));
    EXPECT_FALSE(std::filesystem::exists("_choices.txt"));
}

// Each board of `boardOf` (stages 2 to 8) stands on its building (the
// picture at its point) and shows letters at least 8 px tall that are
// `lighter` levels of luma lighter than the board.
void ExpectNameBoardsRead(MemoryImage& shot, Rect (*boardOf)(int), const Image* const (&pictures)[7],
                          const Point (&at)[7], int lighter)
{
    const uint32_t* bits = shot.GetBits();
    auto luma = [](uint32_t c) { return (int((c >> 16) & 255) * 3 + int((c >> 8) & 255) * 6 + int(c & 255)) / 10; };
    for (int stage = 2; stage <= kMapStages; ++stage) {
        SCOPED_TRACE(stage);
        const Rect board = boardOf(stage);
        ASSERT_GT(board.mWidth, 0);
        const Image* picture = pictures[stage - 2];
        ASSERT_NE(picture, nullptr);
        const Rect building(at[stage - 2].mX, at[stage - 2].mY, picture->GetWidth(), picture->GetHeight());
        EXPECT_EQ(board.Intersection(building), board) << "the board stands on its building";
        std::vector<int> lumas;
        for (int y = board.mY; y < board.mY + board.mHeight; ++y)
            for (int x = board.mX; x < board.mX + board.mWidth; ++x)
                lumas.push_back(luma(bits[y * shot.mWidth + x]));
        std::nth_element(lumas.begin(), lumas.begin() + lumas.size() / 2, lumas.end());
        const int boardLuma = lumas[lumas.size() / 2];
        int top = board.mY + board.mHeight, bottom = -1;
        for (int y = board.mY; y < board.mY + board.mHeight; ++y)
            for (int x = board.mX; x < board.mX + board.mWidth; ++x)
                if (luma(bits[y * shot.mWidth + x]) >= boardLuma + lighter) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_GE(bottom - top + 1, 8) << "letters clearly lighter than the board (" << boardLuma << ")";
    }
}

// A closed building's name reads at 1:1: its letters stand at least 8 pixels
// tall and well lighter than their board, and the board stays on its
// building's picture.
TEST_F(MapScreenTest, ClosedBuildingsNamesReadAtOneToOne)
{
    MapScreen* map = Begin(0);
    if (!map)
        return;
    map->mDustTicks = 500; // no dust over a board
    auto shot = KovaTest::Screenshot(*mApp);
    const Image* const pictures[] = {IMAGE_MAP_BOARDWALK_DINGY, IMAGE_MAP_SALOON_DINGY,    IMAGE_MAP_CITY_DINGY,
                                     IMAGE_MAP_CIRCUS_DINGY,    IMAGE_MAP_SPORTSBAR_DINGY, IMAGE_MAP_BEACHHUT_DINGY,
                                     IMAGE_MAP_PAGODA_DINGY};
    const Point closedAt[] = {{640, 245}, {378, 156}, {243, 181}, {309, 288}, {183, 366}, {674, 405}, {240, 451}};
    ExpectNameBoardsRead(*shot, &MapScreen::ClosedSignRect, pictures, closedAt, 100);
}

// An opened building's name reads too: the map paints it on a board of
// the painted sign's colour, letters at least 8 px tall and clearly lighter
// (also where the selected level's light beam brightens the board).
TEST_F(MapScreenTest, OpenedBuildingsNamesReadAtOneToOne)
{
    MapScreen* map = Begin(120);
    if (!map)
        return;
    auto shot = KovaTest::Screenshot(*mApp);
    const Image* const pictures[] = {IMAGE_MAP_BOARDWALK_SHINY, IMAGE_MAP_SALOON_SHINY,    IMAGE_MAP_CITY_SHINY,
                                     IMAGE_MAP_CIRCUS_SHINY,    IMAGE_MAP_SPORTSBAR_SHINY, IMAGE_MAP_BEACHHUT_SHINY,
                                     IMAGE_MAP_PAGODA_SHINY};
    const Point openAt[] = {{640, 234}, {378, 146}, {243, 171}, {309, 288}, {187, 339}, {673, 400}, {240, 451}};
    ExpectNameBoardsRead(*shot, &MapScreen::OpenSignRect, pictures, openAt, 70);
}

TEST_F(MapScreenTest, Screenshots)
{
    struct Case {
        int mLevel, mGame, mClock;
        const char* mName;
    };
    const Case cases[] = {
        {0, 0, 0, "map_level0"},        {44, 0, 0, "map_level44"},      {44, 0, 1234, "map_level44_1234"},
        {120, 0, 1234, "map_level120"}, {120, 1, 0, "map_second_game"}, {105, 0, 0, "map_level105"},
    };
    for (const Case& c : cases) {
        MapScreen* map = Begin(c.mLevel, c.mGame);
        if (!map)
            return;
        map->mClock = c.mClock;
        ExpectScreen(c.mName);
        TearDown();
    }
    MapScreen* map = Begin(15);
    if (!map)
        return;
    map->StartBuildingReveal(2);
    ASSERT_TRUE(RunUpdates(*mApp, 25));
    map->mClock = 0;
    for (FlickerTimer& timer : map->mSignTimers)
        timer.mFlickerLeft = 0;
    map->mDustTicks = 500;
    // The dust's building is a random pick during the updates, and other
    // threads may draw from the same generator: the picture fixes its order.
    map->mDustOrder.assign({3, 4, 5, 6, 7, 8});
    ExpectScreen("map_reveal_stage2");
}

} // namespace
