/*
 * Lists the songs with a play button and a playlist checkbox each, and passes every change on to
 * the application and, where there is one, the current player's profile. The rows are built once
 * in the constructor; afterwards the two refresh methods only bring their state in line with the
 * application. Clicks of all the boxes arrive in CheckboxToggled, which tells them apart by id.
 * Update watches for a song change made elsewhere.
 */
#include "game/screens/JukeboxDialog.h"

#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/app/TozzleProfile.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/controls/SimpleCheckbox.h"

#include <algorithm>

namespace Kova {

namespace {

constexpr int kFirstSongRowY = 150;
constexpr int kPlayButtonX = 40;
constexpr int kGap = 5;
constexpr int kMinWidth = 400;
constexpr int kRightMargin = 40;
constexpr int kEmptyWidth = 440;
constexpr int kShuffleX = 60;
constexpr int kBottomMargin = 90;

bool IsListed(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

int JukeboxDialog::BodyText(const MyApp& app)
{
    return app.HasSoundOutput() ? StringId::kJukeboxText : StringId::kJukeboxNoSound;
}

std::vector<int> JukeboxDialog::ListedSongs(const MyApp& app)
{
    return app.mSongOrder.empty() ? app.mLoadedSongs : app.mSongOrder;
}

JukeboxDialog::JukeboxDialog(MyApp* app)
    : SimpleDialog(kId, true, GameStrings::Get(StringId::kJukeboxTitle), GameStrings::Get(BodyText(*app)),
                   GameStrings::Get(StringId::kOk), 3),
      mApp(app)
{
    int y = kFirstSongRowY;
    int width = kMinWidth;
    const std::vector<int> songs = ListedSongs(*app);
    // For song 7 the play button has id 7 and the checkbox 1007. Song numbers must therefore stay
    // below 1000 and differ from the shuffle id 42, or CheckboxToggled takes one control for
    // another.
    for (int song : songs) {
        auto* checkbox = mSkin->MakeCheckbox(GameStrings::Get(StringId::SongTitle(song)), kSongCheckboxBase + song, this);
        // The titles keep the skin's dark body text, like the shuffle box below
        // them: light letters in a thin dark rim read as white on the cream page.
        auto* play = new SimpleCheckbox(DualString(), song, this, IMAGE_JUKEBUTTON);
        play->Move(kPlayButtonX, y);
        checkbox->Move(play->mX + play->mWidth + kGap, y);
        AddChild(play);
        AddChild(checkbox);
        // The widest row sets the width, but never less than 400, so with the right margin the
        // dialog is at least 440 wide.
        width = std::max(width, checkbox->mX + checkbox->mWidth);
        y += play->mHeight + kGap;
        mPlayButtons.emplace_back(play);
        mSongCheckboxes.emplace_back(checkbox);
    }
    width = songs.empty() ? kEmptyWidth : width + kRightMargin;

    mShuffleCheckbox.reset(mSkin->MakeCheckbox(GameStrings::Get(StringId::kJukeboxShuffle), kShuffleId, this));
    // Without a song order the shuffle box still exists, since the destructor removes it, but it
    // is hidden and takes up no height.
    if (app->mSongOrder.empty()) {
        mShuffleCheckbox->SetVisible(false);
    } else {
        mShuffleCheckbox->SetChecked(app->mShuffle, false);
        mShuffleCheckbox->Move(kShuffleX, y + 10);
        y += mShuffleCheckbox->mHeight + 15;
    }
    AddChild(mShuffleCheckbox.get());

    Resize(mX, mY, width, y + kBottomMargin);
    RefreshPlayButtons();
    RefreshSongCheckboxes();
}

JukeboxDialog::~JukeboxDialog()
{
    // The widget tree must let go of the controls before the unique_ptr members free them.
    for (auto& play : mPlayButtons)
        RemoveChild(play.get());
    for (auto& checkbox : mSongCheckboxes)
        RemoveChild(checkbox.get());
    RemoveChild(mShuffleCheckbox.get());
}

void JukeboxDialog::RefreshPlayButtons()
{
    mPlayingSong = mApp->mCurrentSong;
    // Without a sound device nothing is heard: no button lights up as if a
    // song played, and none takes a click.
    const bool heard = mApp->HasSoundOutput();
    for (auto& play : mPlayButtons) {
        play->SetDisabled(!heard);
        play->SetChecked(heard && play->mId == mPlayingSong, false);
    }
}

void JukeboxDialog::RefreshSongCheckboxes()
{
    for (auto& checkbox : mSongCheckboxes)
        checkbox->SetChecked(IsListed(mApp->mPlaylist, checkbox->mId - kSongCheckboxBase), false);
}

void JukeboxDialog::CheckboxToggled(int id, bool on)
{
    if (id == kShuffleId) {
        mApp->SetJukeboxShuffle(on);
        if (TozzleProfile* profile = mApp->GetCurrentProfile())
            profile->SetJukeboxShuffle(on);
        return;
    }
    if (id >= kSongCheckboxBase) {
        SetSongEnabled(id - kSongCheckboxBase, on);
        return;
    }
    mApp->PlaySong(id, true);
    // The click may have changed the button's own mark, so all the buttons are set again from the
    // song the application now reports.
    RefreshPlayButtons();
}

void JukeboxDialog::SetSongEnabled(int song, bool enabled)
{
    std::vector<int> playlist = mApp->mPlaylist;
    if (TozzleProfile* profile = mApp->GetCurrentProfile())
        profile->SetSongExcluded(song, !enabled);
    if (enabled) {
        if (!IsListed(playlist, song))
            playlist.push_back(song);
    } else if (auto it = std::find(playlist.begin(), playlist.end(), song); it != playlist.end()) {
        // The last entry takes the removed song's place.
        *it = playlist.back();
        playlist.pop_back();
    }
    mApp->mPlaylist = playlist;
    mApp->OrderPlaylist();
    // A negative current song means that nothing is playing, so music starts once the playlist has
    // an entry again.
    if (mApp->mCurrentSong < 0 && !mApp->mPlaylist.empty())
        mApp->PlayNextSong();
}

void JukeboxDialog::Update()
{
    SimpleDialog::Update();
    // RefreshPlayButtons stores the new song in mPlayingSong, so each change causes a single
    // refresh.
    if (mApp->mCurrentSong != mPlayingSong)
        RefreshPlayButtons();
}

void JukeboxDialog::KeyChar(uint16_t ch)
{
    if (!IsCheatModeOn())
        return;
    if (ch == '\n')
        mApp->SeekNearSongEnd();
    else if (ch == '\r')
        mApp->PlayNextSong();
}

} // namespace Kova
