#pragma once
// The jukebox: the game's songs, each with a play button and a checkbox that
// keeps it in or takes it out of the playlist, and a shuffle checkbox when
// the songs have an order of their own. What it changes goes at once into the
// application's playlist and the current player's profile.

#include "KovaAppFramework/widgets/controls/Checkbox.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"

#include <memory>
#include <vector>

namespace Kova {

class MyApp;
class SimpleCheckbox;

class JukeboxDialog : public SimpleDialog, public CheckboxListener {
public:
    static constexpr int kId = 19;
    /// The shuffle checkbox's id; a song's checkbox has kSongCheckboxBase + song, its play button the song.
    static constexpr int kShuffleId = 42;
    static constexpr int kSongCheckboxBase = 1000;

    /// A modal dialog listing the application's songs, sized to them.
    explicit JukeboxDialog(MyApp* app);
    ~JukeboxDialog() override;

    void CheckboxToggled(int id, bool on) override;
    /// Follows the music when it moves on to another song.
    void Update() override;
    /// Its own update steps what it shows: the loop wakes for each one.
    int GetIdleUpdates() override { return 0; }
    /// Developer keys: line feed seeks near the song's end, carriage return plays the next song.
    void KeyChar(uint16_t ch) override;

    /// Shows the current song's play button pressed, the others raised; without
    /// a sound device every button stays raised and takes no click.
    void RefreshPlayButtons();
    /// Ticks the songs that are in the playlist.
    void RefreshSongCheckboxes();
    /// Puts the song into the playlist or takes it out, for the application and the profile.
    void SetSongEnabled(int song, bool enabled);

    /// The songs the dialog lists: the "SongOrder" songs in order when there are any, else all.
    [[nodiscard]] static std::vector<int> ListedSongs(const MyApp& app);
    /// The string of the dialog's text: how to use it, or that no sound
    /// device was found and nothing will be heard.
    [[nodiscard]] static int BodyText(const MyApp& app);

    MyApp* mApp;
    int mPlayingSong = -1;
    std::vector<std::unique_ptr<SimpleCheckbox>> mSongCheckboxes;
    std::vector<std::unique_ptr<SimpleCheckbox>> mPlayButtons;
    std::unique_ptr<SimpleCheckbox> mShuffleCheckbox;
};

} // namespace Kova
