// The jukebox on the real game headless, its music through a player that
// reaches a song's end when the application seeks near it: unticking and
// ticking songs, the play buttons following the music, the lists with and
// without a song order, the size without songs, what survives a restart, the
// shipped songs' titles and a screenshot.

#include "game/screens/JukeboxDialog.h"
#include "game/app/MySimpleOptionsDialog.h"
#include "game/resources/StringIds.h"
#include "KovaAppFramework/app/AudioControl.h"
#include "KovaAppFramework/audio/MusicInterface.h"
#include "KovaAppFramework/audio/SoundManager.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/controls/SimpleCheckbox.h"
#include "OruLib/TextUtil.h"
#include "tests/game/app/MenuTestSupport.h"
#include "tests/kova/graphics/GoldenPicture.h"

#include <algorithm>
#include <functional>

namespace {

using namespace Kova;
using KovaTest::MenuFixture;
using KovaTest::RunUpdates;

// Drives the jukebox dialog in the started game while a small in-memory player takes the place of
// the music interface, so a song ends exactly when a test asks for it. Begin starts the game and
// swaps the player in, Open brings the dialog up, and clicks and EndSong then move things along.
// The checks compare three views of the same state: the application's playlist and current song,
// the player's song, and the ticks on the dialog's widgets. Table cases share one body, which
// prepares the application before the dialog is opened. Music and sound objects that a test
// replaces are put back before the fixture is torn down.
const std::vector<int> kSixSongs = {10, 11, 12, 13, 14, 15};

/// One song at a time; seeking near the end of the playing song ends it.
class EndingMusic : public MusicInterface {
public:
    // Keeps a single id, so starting a song replaces the one before it without reporting that one
    // as ended.
    void PlayMusic(int song, int, bool) override
    {
        mPlaying = song;
        mPlayed.push_back(song);
    }
    // Leaves mEnded alone: a stop is not a song's end and must not make the application move on to
    // the next song.
    void StopAllMusic() override { mPlaying = -1; }
    // Ends the song on the spot, whatever distance is asked for. A request for a song that is not
    // playing changes nothing, so no false end is reported.
    void SeekFromEnd(int song, int) override
    {
        if (song != mPlaying)
            return;
        mPlaying = -1;
        mEnded = true;
    }
    // The test for song >= 0 matters because mPlaying is -1 in silence; without it, asking about
    // song -1 would answer true.
    bool IsPlaying(int song) override { return song >= 0 && song == mPlaying; }
    // Reading the flag also clears it, so one end is reported once: after a seek the first call
    // gives true and the second false.
    bool TakeMusicEndedFlag() override { return std::exchange(mEnded, false); }
    bool IsLoaded(int) override { return true; }

    // Id of the song being played, -1 for silence.
    int mPlaying = -1;
    bool mEnded = false;
    std::vector<int> mPlayed;
};

// Holds both players: mMusic, which the application uses during a test, and mSavedMusic, the
// game's own, kept so that it can be put back. The helpers are public because the table's lambdas
// are not members and reach them through a reference.
class JukeboxDialogTest : public MenuFixture {
public:
    MyApp& App() { return *mApp; }
    EndingMusic& Music() { return mMusic; }
    /// The game with a player, its intro over, and the music on the ending player.
    bool Begin()
    {
        StartGame(5);
        // Callers return at once on false, before anything touches mApp.
        if (!mApp)
            return false;
        FinishIntro();
        // The swap waits until the intro is over, so startup runs on the game's own interface. The
        // old pointer is saved first because TearDown needs it.
        mSavedMusic = mApp->mMusicInterface;
        mApp->mMusicInterface = &mMusic;
        return true;
    }
    void TearDown() override
    {
        // mMusic is a member of this fixture, so the application must not keep pointing to it. The
        // comparison also skips the restore when no swap took place, since mSavedMusic would then
        // be null.
        if (mApp && mApp->mMusicInterface == &mMusic)
            mApp->mMusicInterface = mSavedMusic;
        MenuFixture::TearDown();
    }
    /// Opens the jukebox as the options dialog's button does and lets it slide in.
    JukeboxDialog* Open()
    {
        mApp->ShowJukebox();
        // The cast gives null when no dialog has this id or it has another type; callers assert on
        // that.
        auto* dialog = dynamic_cast<JukeboxDialog*>(mApp->GetDialog(JukeboxDialog::kId));
        if (dialog) {
            EXPECT_TRUE(RunUpdates(*mApp, 60));
        }
        return dialog;
    }
    /// The song's checkbox and play button.
    static SimpleCheckbox* SongBox(JukeboxDialog& dialog, int song)
    {
        // Checkbox ids are the song number plus a base, while play buttons use the bare number.
        // With the base of 1000 that a table case expects, song 12 has checkbox 1012 and button
        // 12.
        for (auto& box : dialog.mSongCheckboxes)
            if (box->mId == JukeboxDialog::kSongCheckboxBase + song)
                return box.get();
        return nullptr;
    }
    static SimpleCheckbox* PlayButton(JukeboxDialog& dialog, int song)
    {
        for (auto& button : dialog.mPlayButtons)
            if (button->mId == song)
                return button.get();
        return nullptr;
    }
    /// Lets the current song end; the music moves on in the update that
    /// follows, the dialog sees it in the next one.
    void EndSong()
    {
        mApp->SeekNearSongEnd();
        // A failed ASSERT leaves only this helper, so the calling test goes on to its own checks.
        ASSERT_TRUE(RunUpdates(*mApp, 2));
    }
    std::vector<int> SortedPlaylist() const
    {
        // Sorts a copy, so a check on which songs are listed does not depend on their order, and
        // the application's own list stays as it was.
        std::vector<int> list = mApp->mPlaylist;
        std::sort(list.begin(), list.end());
        return list;
    }

    EndingMusic mMusic;
    MusicInterface* mSavedMusic = nullptr;
};

// One row of the table. mPrepare may be null when the application needs no change; mRun gets the
// fixture for its helpers and the open dialog.
struct JukeboxCase {
    const char* mName;
    /// Changes the application before the dialog opens.
    std::function<void(MyApp&)> mPrepare;
    /// Acts on the dialog and checks the outcome.
    std::function<void(JukeboxDialogTest&, JukeboxDialog&)> mRun;
};

class JukeboxCaseTest : public JukeboxDialogTest, public ::testing::WithParamInterface<JukeboxCase> {};

// Clicks every box once, which toggles it. All boxes must be ticked beforehand, or an unticked one
// would be switched on.
void UntickAll(JukeboxDialogTest& t, JukeboxDialog& dialog)
{
    for (auto& box : dialog.mSongCheckboxes)
        KovaTest::ClickWidget(t.App(), box.get());
}

// The first string of a row becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
const JukeboxCase kJukeboxCases[] = {
    {"AllUntickedStopsAtTheSongsEnd", nullptr,
     [](JukeboxDialogTest& t, JukeboxDialog& dialog) {
         // A song has to be playing before the boxes are cleared, to show that an emptied playlist
         // does not cut it off.
         t.App().PlaySong(12, false);
         UntickAll(t, dialog);
         EXPECT_TRUE(t.App().mPlaylist.empty());
         EXPECT_EQ(t.Music().mPlaying, 12) << "nothing stops at once";
         for (auto& box : dialog.mSongCheckboxes)
             EXPECT_FALSE(box->mChecked);
         // With no song listed there is nothing to move on to, so this end leads to silence and a
         // current song of -1.
         t.EndSong();
         EXPECT_EQ(t.App().mCurrentSong, -1);
         EXPECT_EQ(t.Music().mPlaying, -1);
         EXPECT_FALSE(t.PlayButton(dialog, 12)->mChecked);
     }},
    {"OneTickedAgainStarts", nullptr,
     [](JukeboxDialogTest& t, JukeboxDialog& dialog) {
         t.App().PlaySong(12, false);
         UntickAll(t, dialog);
         // Reaches silence first; only then does the next tick have to start the music by itself.
         t.EndSong();
         ASSERT_EQ(t.App().mCurrentSong, -1);
         KovaTest::ClickWidget(t.App(), t.SongBox(dialog, 14));
         EXPECT_EQ(t.App().mPlaylist, std::vector<int>{14});
         EXPECT_EQ(t.App().mCurrentSong, 14);
         EXPECT_EQ(t.Music().mPlaying, 14);
         // The music starts with the click, but the play button's tick is checked only after an
         // update has let the dialog notice the song.
         ASSERT_TRUE(RunUpdates(t.App(), 1));
         EXPECT_TRUE(t.PlayButton(dialog, 14)->mChecked);
     }},
    {"TickedTwiceIsListedOnce", nullptr,
     [](JukeboxDialogTest& t, JukeboxDialog& dialog) {
         // Calls the method directly, as a second click would untick the box instead of repeating
         // the request. Song 11 is listed from the start, so even the first call is a repeat.
         dialog.SetSongEnabled(11, true);
         dialog.SetSongEnabled(11, true);
         EXPECT_EQ(t.SortedPlaylist(), kSixSongs);
         dialog.SetSongEnabled(11, false);
         dialog.SetSongEnabled(11, false);
         // Six songs less one: the second removal finds nothing more to take out.
         EXPECT_EQ(t.App().mPlaylist.size(), 5u);
         dialog.SetSongEnabled(11, true);
         EXPECT_EQ(t.SortedPlaylist(), kSixSongs);
     }},
    {"WithoutSongOrderAllSongsAndNoShuffle", [](MyApp& app) { app.mSongOrder.clear(); },
     [](JukeboxDialogTest& t, JukeboxDialog& dialog) {
         EXPECT_FALSE(dialog.mShuffleCheckbox->mVisible);
         ASSERT_EQ(dialog.mSongCheckboxes.size(), t.App().mLoadedSongs.size());
         for (size_t i = 0; i < dialog.mSongCheckboxes.size(); ++i)
             EXPECT_EQ(dialog.mSongCheckboxes[i]->mId, 1000 + t.App().mLoadedSongs[i]);
     }},
    {"SongOrderGivesTheOrderAndShuffle", [](MyApp& app) { app.mSongOrder = {13, 10, 15}; },
     [](JukeboxDialogTest& t, JukeboxDialog& dialog) {
         EXPECT_TRUE(dialog.mShuffleCheckbox->mVisible);
         ASSERT_EQ(dialog.mPlayButtons.size(), 3u);
         EXPECT_EQ(dialog.mPlayButtons[0]->mId, 13);
         EXPECT_EQ(dialog.mPlayButtons[2]->mId, 15);
         // Row 1 is song 10, the second in the order {13, 10, 15}. Its title is string 639, so
         // titles go by song and not by row.
         EXPECT_EQ(dialog.mSongCheckboxes[1]->mLabel.ToNarrow(), GameStrings::Get(639).ToNarrow());
         KovaTest::ClickWidget(t.App(), dialog.mShuffleCheckbox.get());
         EXPECT_TRUE(t.App().mShuffle);
         // The profile's copy is checked too, because that is what carries the choice over a
         // restart.
         EXPECT_TRUE(t.App().GetCurrentProfile()->mJukeboxShuffle);
     }},
    {"PressedButtonFollowsTheNextSong", nullptr,
     [](JukeboxDialogTest& t, JukeboxDialog& dialog) {
         KovaTest::ClickWidget(t.App(), t.PlayButton(dialog, 11));
         EXPECT_EQ(t.Music().mPlaying, 11) << "the play button plays at once";
         EXPECT_TRUE(t.PlayButton(dialog, 11)->mChecked);
         t.EndSong();
         // The application picks the next song, so the case asks only that it is a different one
         // and not silence.
         const int next = t.App().mCurrentSong;
         ASSERT_NE(next, 11);
         ASSERT_NE(next, -1);
         EXPECT_TRUE(t.PlayButton(dialog, next)->mChecked);
         EXPECT_FALSE(t.PlayButton(dialog, 11)->mChecked);
     }},
    {"NoSongs",
     [](MyApp& app) {
         // Both lists are emptied because the dialog falls back to the loaded songs when there is
         // no order.
         app.mSongOrder.clear();
         app.mLoadedSongs.clear();
     },
     [](JukeboxDialogTest&, JukeboxDialog& dialog) {
         // The least content width of 400 plus 40. The height below is the first row's y of 150
         // plus 90 for the bottom part, with no rows between.
         EXPECT_EQ(dialog.mWidth, 440);
         EXPECT_TRUE(dialog.mSongCheckboxes.empty());
         EXPECT_EQ(dialog.mHeight, 150 + 90);
         EXPECT_FALSE(dialog.mShuffleCheckbox->mVisible);
     }},
};

TEST_P(JukeboxCaseTest, Case)
{
    if (!Begin())
        return;
    // The cases name songs by number, so the loaded set is pinned before mPrepare may change it.
    ASSERT_EQ(mApp->mLoadedSongs, kSixSongs);
    // Calling an empty std::function throws, so rows without preparation are skipped here.
    if (GetParam().mPrepare)
        GetParam().mPrepare(*mApp);
    JukeboxDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    GetParam().mRun(*this, *dialog);
}

INSTANTIATE_TEST_SUITE_P(Table, JukeboxCaseTest, ::testing::ValuesIn(kJukeboxCases),
                         [](const auto& info) { return std::string(info.param.mName); });

TEST_F(JukeboxDialogTest, LayoutPlacesRowsAndSizesTheDialog)
{
    if (!Begin())
        return;
    JukeboxDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mX, 400 - dialog->mWidth / 2);
    EXPECT_EQ(dialog->mY, 20);
    ASSERT_EQ(dialog->mPlayButtons.size(), 6u);
    // Follows the expected y of each row, starting at 150 and growing by the button's height plus
    // a gap of 5.
    int y = 150;
    int right = 0;
    for (size_t i = 0; i < 6; ++i) {
        const auto& play = dialog->mPlayButtons[i];
        const auto& box = dialog->mSongCheckboxes[i];
        EXPECT_EQ(play->mX, 40);
        EXPECT_EQ(play->mY, y);
        EXPECT_EQ(play->mWidth, 32 + 5) << "a 32 px picture and the empty label's gap";
        EXPECT_EQ(box->mX, play->mX + play->mWidth + 5);
        EXPECT_EQ(box->mLabel.ToNarrow(), GameStrings::Get(639 + int(i)).ToNarrow());
        right = std::max(right, box->mX + box->mWidth);
        y += play->mHeight + 5;
    }
    // After the loop y already includes the last row's gap of 5, so the checkbox sits 15 px below
    // the last play button.
    EXPECT_EQ(dialog->mShuffleCheckbox->mY, y + 10);
    EXPECT_EQ(dialog->mWidth, std::max(400, right) + 40);
    EXPECT_EQ(dialog->mHeight, y + dialog->mShuffleCheckbox->mHeight + 15 + 90);
    // Its button closes it.
    KovaTest::ClickWidget(*mApp, dialog->mYesButton.get());
    ASSERT_TRUE(RunUpdates(*mApp, 60));
    EXPECT_EQ(mApp->GetDialog(JukeboxDialog::kId), nullptr);
}

/// A platform sound manager that did not start: no sound device.
class NoDeviceSounds : public SoundManager {
public:
    bool Initialized() override { return false; }
};

// Without a sound device the game plays silently, and the jukebox is where
// the player is told so, once; with one, it explains itself as usual. No play
// button lights up for a song nobody hears, nor takes a click.
TEST_F(JukeboxDialogTest, SaysSoWhenNoSoundDeviceWasFound)
{
    if (!Begin())
        return;
    std::unique_ptr<AudioControl> saved = std::move(mApp->mAudio);
    for (const bool device : {true, false}) {
        SCOPED_TRACE(device ? "a sound device" : "no sound device");
        // Each pass gets a fresh AudioControl; the game's own waits in saved until the loop is
        // done.
        mApp->mAudio = std::make_unique<AudioControl>();
        mApp->mAudio->Init(device ? new SoundManager : new NoDeviceSounds, nullptr);
        EXPECT_EQ(mApp->HasSoundOutput(), device);
        JukeboxDialog* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        const int text = device ? StringId::kJukeboxText : StringId::kJukeboxNoSound;
        EXPECT_EQ(dialog->mBody.ToNarrow(), GameStrings::Get(text).ToNarrow());
        mApp->PlaySong(12, false);
        ASSERT_TRUE(RunUpdates(*mApp, 1));
        EXPECT_EQ(PlayButton(*dialog, 12)->mChecked, device) << "the music moved on";
        KovaTest::ClickWidget(*mApp, PlayButton(*dialog, 11));
        ASSERT_TRUE(RunUpdates(*mApp, 1));
        EXPECT_EQ(PlayButton(*dialog, 11)->mChecked, device) << "the play button pressed";
        EXPECT_EQ(mApp->mCurrentSong, device ? 11 : 12) << "a button that shows nothing playing starts nothing";
        for (auto& play : dialog->mPlayButtons)
            EXPECT_EQ(play->mDisabled, !device);
        // The dialog must be gone before the next pass, so that Open builds a new one with the
        // text for the other device state.
        mApp->KillDialog(JukeboxDialog::kId);
        ASSERT_TRUE(RunUpdates(*mApp, 2));
    }
    mApp->mAudio = std::move(saved);
}

TEST_F(JukeboxDialogTest, DeveloperKeysSeekAndSkipOnlyInCheatMode)
{
    if (!Begin())
        return;
    JukeboxDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    mApp->PlaySong(12, false);
    gCheatSwitch = false;
    // Both keys are sent with the switch off, and the song must stay the same.
    KovaTest::TypeText(*mApp, "\n\r");
    ASSERT_TRUE(RunUpdates(*mApp, 1));
    EXPECT_EQ(mApp->mCurrentSong, 12);
    mApp->SetCheatMode(true);
    gCheatSwitch = true;
    KovaTest::TypeText(*mApp, "\n");
    // Enter's newline only ends the song; the application moves on in an update. The carriage
    // return further down is checked without one, as it skips at once.
    ASSERT_TRUE(RunUpdates(*mApp, 1));
    EXPECT_NE(mApp->mCurrentSong, 12) << "the song ended and the next one plays";
    const int before = mApp->mCurrentSong;
    KovaTest::TypeText(*mApp, "\r");
    EXPECT_NE(mApp->mCurrentSong, before);
}

TEST_F(JukeboxDialogTest, ExclusionsAndShuffleSurviveARestart)
{
    if (!Begin())
        return;
    JukeboxDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    KovaTest::ClickWidget(*mApp, SongBox(*dialog, 13));
    KovaTest::ClickWidget(*mApp, dialog->mShuffleCheckbox.get());
    KovaTest::ClickWidget(*mApp, dialog->mYesButton.get());
    ASSERT_TRUE(RunUpdates(*mApp, 60));
    // The game's own interface goes back before Shutdown, so the application closes down on the
    // one it started with.
    mApp->mMusicInterface = mSavedMusic;
    mApp->Shutdown();
    mApp.reset();

    mApp = std::make_unique<KovaTest::StartApp>();
    mApp->Init();
    ASSERT_TRUE(KovaTest::RunToHandOver(*mApp));
    ASSERT_NE(mApp->GetCurrentProfile(), nullptr);
    EXPECT_EQ(mApp->GetCurrentProfile()->mJukeboxExcluded, std::vector<int32_t>{13});
    EXPECT_TRUE(mApp->mShuffle);
    EXPECT_EQ(std::count(mApp->mPlaylist.begin(), mApp->mPlaylist.end(), 13), 0);
    EXPECT_EQ(mApp->mPlaylist.size(), 5u);
    EXPECT_NE(mApp->mCurrentSong, 13);
    // The earlier pointer came from the application that was just destroyed. It is taken anew
    // here, or TearDown would give the new application a stale one.
    mSavedMusic = mApp->mMusicInterface;
    mApp->mMusicInterface = &mMusic;
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(SongBox(*dialog, 13)->mChecked);
    EXPECT_TRUE(SongBox(*dialog, 12)->mChecked);
    EXPECT_TRUE(dialog->mShuffleCheckbox->mChecked);
    // Under shuffle a few songs would prove little; twenty ends are four times the five songs
    // left.
    for (int song = 0; song < 20; ++song) {
        EndSong();
        EXPECT_NE(mApp->mCurrentSong, 13);
    }
}

TEST_F(JukeboxDialogTest, ShippedSongsHaveTheirOwnTitles)
{
    if (!Begin())
        return;
    for (int song : mApp->mLoadedSongs) {
        const int title = StringId::SongTitle(song);
        EXPECT_GE(title, 639) << song;
        EXPECT_LE(title, 644) << song;
        EXPECT_FALSE(GameStrings::Get(title).IsEmpty()) << song;
    }
}

TEST_F(JukeboxDialogTest, Screenshot)
{
    if (!Begin())
        return;
    // Seeded before the dialog opens, so its random sparkles fall in the same places as in the
    // stored picture.
    RandomSeed(4357); // the dialog's sparkles
    mApp->PlaySong(11, false);
    JukeboxDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    KovaTest::ClickWidget(*mApp, SongBox(*dialog, 14));
    auto shot = KovaTest::Screenshot(*mApp);
    KovaTest::ExpectMatchesGoldenPng(shot->GetBits(), shot->mWidth, shot->mHeight,
                                     std::string(KOVA_TEST_DIR) + "/game/screens/golden/jukebox.png");
}

} // namespace
