// The music playlist over a recording music player, the "SongOrder" reader,
// the partner-picture reader of the loading screen and the language font ids.

#include "game/app/LoadingScreen.h"
#include "game/app/TozzleProfile.h"
#include "KovaAppFramework/widgets/profiles/ProfileMgr.h"
#include "game/app/MyProfileMgr.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceIds.h"
#include "tests/game/app/RecordingMusic.h"
#include "tests/game/app/StartAppSupport.h"

#include <algorithm>
#include <set>

namespace {

using namespace Kova;
using KovaTest::RecordingMusic;
using KovaTest::StartApp;

/// An application with the recording player and the playlist statics reset.
class PlaylistTest : public ::testing::Test {
protected:
    // Both flags are globals that outlive a test, so a value left by an earlier test would change
    // which song the next one opens with. Each parameter case runs this too, so every
    // FirstSongTest case begins with no opening song chosen.
    void SetUp() override
    {
        gFirstSongChosen = false;
        gSkippingSong = false;
        mApp.mMusicInterface = &mMusic;
    }
    // Members are destroyed in reverse order, so mMusic goes before mApp. Without this reset the
    // app would be torn down holding a pointer to a dead player.
    void TearDown() override { mApp.mMusicInterface = nullptr; }
    /// Lets the playing song end and runs one music update.
    void EndSong()
    {
        // The recorder hands this flag out once and clears it as it does, so one call here stands
        // for one song end.
        mMusic.mEnded = true;
        mApp.UpdateMusic();
    }

    StartApp mApp;
    RecordingMusic mMusic;
};

TEST_F(PlaylistTest, NoSongLoadedStopsTheMusic)
{
    // Starts from a song id other than -1, so that the change to -1 can be seen. No playlist is
    // given.
    mApp.mCurrentSong = 0;
    mApp.PlayNextSong();
    EXPECT_EQ(mApp.mCurrentSong, -1);
    EXPECT_EQ(mMusic.mStops, 1);
    EXPECT_TRUE(mMusic.mPlayed.empty());
}

TEST_F(PlaylistTest, OneSongReplaysAndThePositionStays)
{
    mApp.mPlaylist = {13};
    for (int round = 0; round < 3; ++round) {
        // The first round starts the song directly; the later ones must get there through the
        // ended flag, which is how a list of one repeats without the player's own loop.
        if (round == 0)
            mApp.PlayNextSong();
        else
            EndSong();
        // Exactly one play per round. This must be an ASSERT, since back() on an empty vector is
        // undefined.
        ASSERT_EQ(mMusic.mPlayed.size(), size_t(round + 1));
        EXPECT_EQ(mMusic.mPlayed.back().mSong, 13);
        EXPECT_FALSE(mMusic.mPlayed.back().mLoop);
        EXPECT_EQ(mApp.mPlaylistPos, 0);
    }
}

TEST_F(PlaylistTest, ANewPassNeverStartsWithTheSongThatEnded)
{
    // With two songs a pass ends at every second song, so 200 ends cross about 100 pass
    // boundaries. The rule leaves just one possible sequence here, strict alternation of 11 and
    // 12.
    mApp.mPlaylist = {11, 12};
    mApp.PlayNextSong();
    for (int song = 0; song < 200; ++song) {
        // Taken before EndSong, which replaces mCurrentSong.
        int before = mApp.mCurrentSong;
        EndSong();
        EXPECT_NE(mApp.mCurrentSong, before) << "song " << song;
    }
}

TEST_F(PlaylistTest, LoadingMusicLoopsAndNeverLeadsToThePlaylist)
{
    // The playlist is filled so that a wrong step into it would show up as a second play.
    mApp.mPlaylist = {11, 12};
    mApp.PlayLoadingMusic();
    EndSong();
    ASSERT_EQ(mMusic.mPlayed.size(), 1u);
    EXPECT_EQ(mMusic.mPlayed[0].mSong, 0);
    EXPECT_TRUE(mMusic.mPlayed[0].mLoop);
    EXPECT_EQ(mApp.mCurrentSong, 0);
}

// A song's id is its number plus 9: FirstSong 1 means id 10 and FirstSong 4 means id 13. The
// playlist and the expected song hold ids, mFirstSong holds the number.
struct FirstSongCase {
    std::vector<int> mPlaylist;
    int mFirstSong;
    int mExpectedFirst;
};

class FirstSongTest : public PlaylistTest, public ::testing::WithParamInterface<FirstSongCase> {};

TEST_P(FirstSongTest, TheFirstSongRuleChoosesTheOpeningSong)
{
    const FirstSongCase& c = GetParam();
    mApp.mPlaylist = c.mPlaylist;
    mApp.mPlaylistPos = 0;
    // A negative number leaves the property unset, which is a different case from a number that
    // matches no song.
    if (c.mFirstSong >= 0)
        mApp.mIntProperties["FirstSong"] = c.mFirstSong;
    mApp.PlayNextSong();
    ASSERT_FALSE(mMusic.mPlayed.empty());
    EXPECT_EQ(mMusic.mPlayed[0].mSong, c.mExpectedFirst);
}

// In the last row 9 gives id 18, which the list lacks, so 11 keeps its place at the front.
INSTANTIATE_TEST_SUITE_P(Cases, FirstSongTest,
                         ::testing::ValuesIn(std::vector<FirstSongCase>{
                             {{10, 11, 12}, -1, 11},  // music1 never opens by itself
                             {{10, 11, 12}, 1, 10},   // swapped away, then moved back by FirstSong 1
                             {{12, 10, 11}, 3, 12},   // already first: stays
                             {{11, 12, 13}, 4, 13},   // a later entry comes to the front
                             {{11, 12, 13}, 9, 11},   // a song not in the list changes nothing
                         }));

TEST_F(PlaylistTest, ExcludingThePlayingSongStartsTheNextAtOnce)
{
    mApp.mProfileMgr->mCurrentProfile = MyProfileMgr::MakeTozzleProfile();
    TozzleProfile* profile = mApp.GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    mApp.mLoadedSongs = {10, 11, 12};
    mApp.mPlaylist = mApp.mLoadedSongs;
    // Set by hand, so the recorder has noted no play yet: whatever it holds after LoadPlaylist was
    // started by that call.
    mApp.mCurrentSong = 11;
    profile->mJukeboxExcluded = {11};
    mApp.LoadPlaylist();
    EXPECT_EQ(std::count(mApp.mPlaylist.begin(), mApp.mPlaylist.end(), 11), 0);
    ASSERT_FALSE(mMusic.mPlayed.empty());
    EXPECT_NE(mApp.mCurrentSong, 11);
    // -1 is what PlayNextSong leaves when it has nothing to play; 10 and 12 are still allowed, so
    // one of them must be playing.
    EXPECT_NE(mApp.mCurrentSong, -1);
}

TEST_F(PlaylistTest, SongOrderListedTwiceIsPlayedTwiceAndContinuesAfterThePlayingSong)
{
    // 15 is not in the playlist and is dropped, 11 is not in the order and falls out, and 12 stays
    // twice. The playing song 10 lands at index 1, so the next position is 2, the second 12.
    mApp.mSongOrder = {12, 10, 12, 15};
    mApp.mPlaylist = {10, 11, 12};
    mApp.mCurrentSong = 10;
    mApp.OrderPlaylist();
    EXPECT_EQ(mApp.mPlaylist, (std::vector<int>{12, 10, 12}));
    EXPECT_EQ(mApp.mPlaylistPos, 2);
}

struct SongOrderCase {
    const char* mText;
    std::vector<int> mExpected;
};

class SongOrderTest : public ::testing::TestWithParam<SongOrderCase> {};

TEST_P(SongOrderTest, NumbersBecomeSongIds)
{
    EXPECT_EQ(ParseSongOrder(GetParam().mText), GetParam().mExpected) << GetParam().mText;
}

// Numbers map to ids by adding 9, so "3, 1,2" gives 12, 10, 11. Entries of zero or below are
// dropped, text after a number is ignored, and "0x2" is read as hexadecimal 2. Adding 9 to
// 2147483647 would overflow an int, so that entry is dropped while the 1 after it still counts.
INSTANTIATE_TEST_SUITE_P(Cases, SongOrderTest,
                         ::testing::ValuesIn(std::vector<SongOrderCase>{
                             {"3, 1,2", {12, 10, 11}},
                             {"0,4", {13}},
                             {"2 x", {11}},
                             {"5,", {14}},
                             {"", {}},
                             {"-3,2", {11}},
                             {"0x2", {11}},
                             {"2147483647,1", {10}},  // no overflow past the largest int
                             {"1,,2", {10, 11}},      // an empty entry reads 0 and is dropped
                         }));

struct PartnerImageCase {
    // A std::string, not a C string, because some cases carry a zero byte inside the text.
    std::string mText;
    const char* mName;
    int mFrames;
};

class PartnerImageTest : public ::testing::TestWithParam<PartnerImageCase> {};

TEST_P(PartnerImageTest, NameAndLength)
{
    std::string name;
    // No case expects -1, so a length the parser fails to set is caught.
    int frames = -1;
    LoadingScreen::ParsePartnerImage(GetParam().mText, name, frames);
    EXPECT_EQ(name, GetParam().mName) << GetParam().mText;
    EXPECT_EQ(frames, GetParam().mFrames) << GetParam().mText;
}

// Name and length are judged apart: a refused name still yields its 50 updates, and a missing,
// zero or negative length falls back to 200. Backslashes separate parts just as slashes do. The
// explicit lengths 12 and 2 keep the bytes from the zero onward, which the plain constructor would
// cut off.
INSTANTIATE_TEST_SUITE_P(Cases, PartnerImageTest,
                         ::testing::ValuesIn(std::vector<PartnerImageCase>{
                             {"logo.png", "logo.png", 200},          // no comma
                             {"logo.png,0", "logo.png", 200},        // 0 updates
                             {"logo.png,-5", "logo.png", 200},
                             {"logo.png,120", "logo.png", 120},
                             {"_KELVO,90", "_KELVO", 90},
                             {"sub/logo.png,50", "sub/logo.png", 50},
                             {"/etc/passwd,50", "", 50},             // absolute names are refused
                             {"../../secret.png", "", 200},          // so is leaving the folder
                             {"sub/../../x.png", "", 200},
                             {"sub\\..\\x.png", "", 200},
                             {"C:x.png", "", 200},
                             {"..png", "..png", 200},                // a name merely starting with dots is fine
                             {"...\\n./x.png", "...\\n./x.png", 200},  // so is a part of three dots
                             {std::string("_kelvo\0/../x", 12), "", 200},  // a zero byte never passes
                             {std::string("a\0", 2), "", 200},
                         }));

TEST(LanguageFontTest, OnlyLanguagesWithTheirOwnFontHaveAnId)
{
    // The language's own medium font (its large one follows it).
    const std::pair<const char*, int> cases[] = {
        {"", -1},
        {"en", -1},
        {"ru", FONT_RU_ARIAL_MEDIUM_ID},
        {"ja", FONT_JA_ARIAL_MEDIUM_ID},
        {"ko", FONT_KO_ARIAL_MEDIUM_ID},
        {"zh", FONT_ZH_ARIAL_MEDIUM_ID},
        {"pt-br", -1},
        {"RU", -1},
    };
    // The match is exact and case-sensitive: "ru" has a font, "RU" gives -1.
    for (const auto& [language, id] : cases)
        EXPECT_EQ(MyApp::GetLanguageFontId(language), id) << language;
}

TEST(LoadingScreenStartTest, WithoutPartnerPicturesTheMusicStartsAtOnce)
{
    StartApp app;
    RecordingMusic music;
    app.mMusicInterface = &music;
    // Must be set before the screen is built, since the constructor itself starts the music.
    app.mLoadingMusic = true;
    {
        // The inner scope destroys the screen while the app and its music player are still usable.
        LoadingScreen screen(&app);
        EXPECT_EQ(screen.mStartDelay, 0) << "windowed: no black delay";
        EXPECT_EQ(screen.mSplashFrames, 0);
        ASSERT_EQ(music.mPlayed.size(), 1u);
        EXPECT_EQ(music.mPlayed[0].mSong, 0);
        EXPECT_FALSE(app.mAutoStartLoadingThread);
        // Stops one update short of kThreadStartUpdate, so the check below covers the last moment
        // at which the loading thread must not have started.
        for (int update = 1; update < LoadingScreen::kThreadStartUpdate; ++update)
            screen.Update();
        EXPECT_FALSE(app.mLoadingThreadStarted);
    }
    // The player was declared after the app and is destroyed first, so the app must let go of it
    // here.
    app.mMusicInterface = nullptr;
}

} // namespace
