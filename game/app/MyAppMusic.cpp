// The start-up hook and the game's music playlist.

#include "game/app/LoadingScreen.h"
#include "game/app/MyApp.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/TozzleProfile.h"
#include "game/progress/HighScoreMgr.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "KovaAppFramework/audio/MusicInterface.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "KovaAppFramework/widgets/profiles/Profile.h"
#include "KovaAppFramework/widgets/profiles/ProfileNameDialog.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "OruLib/FileTemps.h"
#include "OruLib/FileUtil.h"
#include "OruLib/MersenneTwister.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Kova {

// Set by the first PlayNextSong call and never cleared, so the special choice of an opening song
// happens at most once per run.
bool gFirstSongChosen = false;
// True only during PlayNextSong's call to itself. It makes that inner call play whatever song is
// due, so the recursion goes one level deep and no further.
bool gSkippingSong = false;

namespace {

constexpr int kLoadingSong = 0;
// Playlist ids run from 10 to 20, and the file number is the id less 9: id 10 is music1.ogg and id
// 20 is music11.ogg.
constexpr int kFirstPlaylistSong = 10;
constexpr int kLastPlaylistSong = 20;

/// Shuffles in place with the C library's rand.
void ShuffleWithRand(std::vector<int>& list)
{
    // Each element swaps with one at or before it, itself included, as j runs from 0 to i. Lists
    // of no or one song are left as they are.
    for (size_t i = 1; i < list.size(); ++i) {
        size_t j = static_cast<size_t>(std::rand()) % (i + 1);
        std::swap(list[i], list[j]);
    }
}

// A save killed mid-write leaves its temporary beside the good file; a start
// clears those of the game's own save files, and nothing else.
void RemoveStaleSaveTemps()
{
    const std::string top = GetUserDataFolder();
    RemoveStaleTempsIn(top, [](const std::string& base) { return base == "registry.bin" || base == "userdatamgr.dat"; });
    RemoveStaleTempsIn(top + gProfileFolder, [](const std::string& base) {
        if (base == "users.dat" || base == "highscores.dat")
            return true;
        // The digits are what stands between "user" and ".dat": "user12.dat" has 10 characters, so
        // substr(4, 2) gives "12". The size test keeps the unsigned subtraction from wrapping on
        // short names, and "user.dat" yields no digits and is refused.
        const std::string digits = base.size() > 8 ? base.substr(4, base.size() - 8) : std::string();
        return base.rfind("user", 0) == 0 && base.ends_with(".dat") && !digits.empty() && digits.size() <= 10 &&
               digits.find_first_not_of("0123456789") == std::string::npos;
    });
}

} // namespace

void MyApp::LoadGroupOrExit(const char* group, bool (*extract)(ResourceManager&))
{
    // The extraction runs only after a successful load, as || stops at the first failure; either
    // failure shows the error and ends the program.
    if (!mResourceManager->LoadResources(group) || !extract(*mResourceManager)) {
        ShowResourceError(false);
        EndProgram(1);
    }
}

void MyApp::InitHook()
{
    mStartSteps.push_back("loadingmusic");
    if (mMusicInterface)
        [[maybe_unused]] bool loaded = mMusicInterface->LoadMusic(kLoadingSong, "music/loading.ogg");
    Profile::SetProfileFolder("users/", mPlayingDemo);
    if (!mPlayingDemo)
        RemoveStaleSaveTemps();
    gProfileNameMaxLength = 30;
    mStartSteps.push_back("playlistmusic");
    // A song that fails to load is left out of both lists. mLoadedSongs stays the full set from
    // which LoadPlaylist rebuilds mPlaylist for a profile.
    for (int id = kFirstPlaylistSong; id <= kLastPlaylistSong; ++id) {
        char path[32];
        std::snprintf(path, sizeof(path), "music/music%d.ogg", id - 9);
        if (mMusicInterface && mMusicInterface->LoadMusic(id, path)) {
            mPlaylist.push_back(id);
            mLoadedSongs.push_back(id);
        }
    }
    mStartSteps.push_back("manifest");
    LoadResourceManifest();
    mStartSteps.push_back("Init");
    LoadGroupOrExit("Init", &ResourceIds::ExtractInit);
    mStartSteps.push_back("LoadingScreen");
    LoadGroupOrExit("LoadingScreen", &ResourceIds::ExtractLoadingScreen);
    mStartSteps.push_back("cursors");
    SetCursorImage(0, IMAGE_CURSOR_POINTER);
    SetCursorImage(1, IMAGE_CURSOR_HAND);
    SetCursorImage(3, IMAGE_CURSOR_TEXT);
    SetCursorImage(2, IMAGE_CURSOR_DRAGGING);
    mStartSteps.push_back("users");
    // Users come before the playlist, since LoadPlaylist reads the current profile's shuffle
    // setting and excluded songs.
    [[maybe_unused]] bool usersLoaded = mProfileMgr->LoadUsers(GameStrings::Get(StringId::kDefaultPlayerName));
    // While a demo is played or recorded, the player files are neither repaired nor tidied up.
    if (!mPlayingDemo && !mRecordingDemo) {
        (void)mProfileMgr->RecreateLostPlayer();
        mProfileMgr->RemoveLeftoverDeletedFiles();
    }
    mStartSteps.push_back("playlist");
    LoadPlaylist();
    // LoadPlaylist returns early when there is no profile; this call then still puts the loaded
    // songs in order.
    OrderPlaylist();
    CheckCheatProfile();
    mStartSteps.push_back("highscores");
    [[maybe_unused]] bool scoresLoaded = mHighScoreMgr->LoadWithDefaults(); // a damaged file is kept aside
    mStartSteps.push_back("loadingscreen");
    ShowLoadingScreen();
}

// While mLoadingScreen is set, CanShowSaveNotice holds the save notices back; RemoveLoadingScreen
// clears it.
void MyApp::ShowLoadingScreen()
{
    RemoveScreens();
    auto* screen = new LoadingScreen(this);
    mLoadingScreen = screen;
    screen->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddChild(screen);
    mWidgetManager->SetFocus(screen);
}

// Rebuilds mPlaylist from the loaded songs less those the profile excludes. Without a profile the
// playlist and the shuffle setting stay as they were.
void MyApp::LoadPlaylist()
{
    TozzleProfile* profile = GetCurrentProfile();
    if (!profile)
        return;
    mShuffle = profile->mJukeboxShuffle;
    std::vector<int> list = mLoadedSongs;
    // An excluded song is overwritten by the last one and the end dropped, which is quick but
    // disturbs the order; OrderPlaylist sets the order afterwards. Ids that are not in the list
    // are passed over.
    for (int excluded : profile->mJukeboxExcluded) {
        auto it = std::find(list.begin(), list.end(), excluded);
        if (it == list.end())
            continue;
        *it = list.back();
        list.pop_back();
    }
    mPlaylist = list;
    OrderPlaylist();
    // Moves on at once if the song now playing has just been excluded. The loading song (0) and no
    // song (-1) do not count as playlist songs here.
    if (mCurrentSong > 0 && std::find(list.begin(), list.end(), mCurrentSong) == list.end())
        PlayNextSong();
}

// Shuffles, or follows mSongOrder when there is one and shuffle is off. In the fixed order,
// mPlaylist keeps only songs that mSongOrder names; LoadPlaylist brings the others back.
void MyApp::OrderPlaylist()
{
    if (mSongOrder.empty() || mShuffle) {
        ShuffleWithRand(mPlaylist);
        return;
    }
    std::vector<int> ordered;
    for (int id : mSongOrder) {
        if (std::find(mPlaylist.begin(), mPlaylist.end(), id) != mPlaylist.end())
            ordered.push_back(id);
    }
    // If mSongOrder names none of the playlist's songs, shuffling keeps the playlist from becoming
    // empty.
    if (ordered.empty()) {
        ShuffleWithRand(mPlaylist);
        return;
    }
    mPlaylist = ordered;
    // Playback goes on after the current song: with the order 12, 10, 15 and song 10 playing, the
    // position becomes 2 and 15 is next. If the current song is not in the list, the position is
    // kept.
    auto it = std::find(mPlaylist.begin(), mPlaylist.end(), mCurrentSong);
    if (it != mPlaylist.end())
        mPlaylistPos = static_cast<int>(it - mPlaylist.begin()) + 1;
}

// Makes song the only one playing. mCurrentSong is set even without a music interface, so the
// playlist logic still moves on. With advance, the position steps past the song only if it was the
// one due next.
void MyApp::PlaySong(int song, bool advance)
{
    if (mMusicInterface) {
        mMusicInterface->SetSongVolume(song, 1.0);
        mMusicInterface->StopAllMusic();
        mMusicInterface->PlayMusic(song, 0, false);
    }
    mCurrentSong = song;
    if (advance && mPlaylistPos >= 0 && mPlaylistPos < static_cast<int>(mPlaylist.size()) &&
        mPlaylist[static_cast<size_t>(mPlaylistPos)] == song)
        ++mPlaylistPos;
}

void MyApp::PlayNextSong()
{
    int count = static_cast<int>(mPlaylist.size());
    if (count == 0) {
        mCurrentSong = -1;
        if (mMusicInterface)
            mMusicInterface->StopAllMusic();
        gFirstSongChosen = true;
        return;
    }
    // A single song is simply played again; the check further down for a repeated song would find
    // no other to move on to.
    if (count == 1) {
        PlaySong(mPlaylist[0], false);
        gFirstSongChosen = true;
        return;
    }
    // At the end of the list a new round begins. The count is read again because a fixed order can
    // shorten the list.
    if (mPlaylistPos < 0 || mPlaylistPos >= count) {
        OrderPlaylist();
        count = static_cast<int>(mPlaylist.size());
        // Keeps the last song of one round from opening the next. With 4 songs, the remainder of 3
        // gives 0 to 2, so the swap partner is index 1 to 3.
        if (count > 1 && mPlaylist[0] == mCurrentSong) {
            size_t other = 1 + GlobalRandom().Next() % static_cast<uint32_t>(count - 1);
            std::swap(mPlaylist[0], mPlaylist[other]);
        }
        mPlaylistPos = 0;
    }
    // An empty mSongOrder means OrderPlaylist can only have shuffled, so at least two songs remain
    // and index 1 is valid.
    if (!gFirstSongChosen && mSongOrder.empty()) {
        gFirstSongChosen = true;
        if (mPlaylist[0] == kFirstPlaylistSong)
            std::swap(mPlaylist[0], mPlaylist[1]);
        // FirstSong counts like the music files: 3 stands for id 12. Song 10, moved from the front
        // just above, returns there if the setting is 1. A negative setting or a song not in the
        // list changes nothing.
        int first = GetInteger("FirstSong", -1);
        if (first >= 0) {
            for (size_t i = 1; i < mPlaylist.size(); ++i) {
                if (mPlaylist[i] == first + 9) {
                    std::swap(mPlaylist[0], mPlaylist[i]);
                    break;
                }
            }
        }
    }
    gFirstSongChosen = true;
    if (mPlaylistPos >= static_cast<int>(mPlaylist.size()))
        mPlaylistPos = 0;
    int song = mPlaylist[static_cast<size_t>(mPlaylistPos)];
    if (song != mCurrentSong || gSkippingSong) {
        // The position is advanced on the next line, so PlaySong must not advance it as well.
        PlaySong(song, false);
        ++mPlaylistPos;
        return;
    }
    // The song due is already the current one, so it is passed over: with 10, 12, 15, position 0
    // and song 10 playing, the inner call plays 12 and leaves the position at 2.
    ++mPlaylistPos;
    gSkippingSong = true;
    PlayNextSong();
    gSkippingSong = false;
}

void MyApp::SelectLevelSong(int n)
{
    // Values 1 and 2 both give song 1, 3 gives song 2, and so on. A song that is not loaded gives
    // -1.
    int song = n > 1 ? n - 1 : n;
    mLevelSong = mMusicInterface && mMusicInterface->IsLoaded(song) ? song : -1;
}

void MyApp::PlayLoadingMusic()
{
    // With this as the current song, UpdateMusic and PlayNextSongUnlessLoading leave the playlist
    // alone.
    mCurrentSong = kLoadingSong;
    if (mMusicInterface) {
        mMusicInterface->StopAllMusic();
        mMusicInterface->PlayMusic(kLoadingSong, 0, true);
    }
}

void MyApp::StopMusic()
{
    mCurrentSong = -1;
    if (mMusicInterface)
        mMusicInterface->StopAllMusic();
}

void MyApp::SeekNearSongEnd()
{
    if (mMusicInterface)
        mMusicInterface->SeekFromEnd(mCurrentSong, 1000000);
}

void MyApp::PauseMusic()
{
    // The flag pairs each pause with one resume: repeated calls do nothing, and ResumeMusic acts
    // only after a pause made here.
    if (mMusicPausedForEndLevel)
        return;
    mMusicPausedForEndLevel = true;
    if (mMusicInterface)
        mMusicInterface->PauseAllMusic();
}

void MyApp::ResumeMusic()
{
    if (!mMusicPausedForEndLevel)
        return;
    mMusicPausedForEndLevel = false;
    if (mMusicInterface)
        mMusicInterface->ResumeAllMusic();
}

void MyApp::SetJukeboxShuffle(bool on)
{
    // The current song plays on, and the new order counts from the next change of song. The
    // profile's own setting is not written here.
    mShuffle = on;
    OrderPlaylist();
}

void MyApp::UpdateMusic()
{
    if (!mMusicInterface || !mMusicInterface->TakeMusicEndedFlag())
        return;
    // The ended flag alone is not enough: if the current song is still playing, another one ended
    // and nothing needs to start.
    if (!mMusicInterface->IsPlaying(mCurrentSong) && mCurrentSong != kLoadingSong)
        PlayNextSong();
}

void MyApp::PlayNextSongUnlessLoading()
{
    if (mCurrentSong != kLoadingSong)
        PlayNextSong();
}

} // namespace Kova
