#pragma once
// The game's player manager: the framework's player list with game profiles
// and the game's name dialog. The list, "users.dat", the remembered player
// and every player operation stay with ProfileMgr.
#include "KovaAppFramework/widgets/profiles/ProfileMgr.h"

#include <memory>

namespace Kova {

class Font;

class KovaAppBase;

/// ProfileMgr making TozzleProfile players and the game's profile dialogs.
class MyProfileMgr : public ProfileMgr
{
public:
    /// Widest name, in pixels of the name font, that the name field takes.
    static constexpr int kNameMaxPixels = 250;
    static constexpr int kRenameDialogWidth = 530;
    static constexpr int kNewNameDialogWidth = 450;
    static constexpr int kNameDialogHeight = 260;
    static constexpr int kSmallScreenExtraHeight = 40;

    /// The factory the game passes: a new game profile in its Reset state.
    static Profile* MakeTozzleProfile();

    /// Players' files and settings through the application's profile host;
    /// the application also opens the dialogs. app may be null (no dialogs).
    explicit MyProfileMgr(KovaAppBase* app, Factory factory = &MyProfileMgr::MakeTozzleProfile);

    /// The player list's data version.
    int32_t GetDataVersion() const override { return 1; }
    /// The player list carries no game data.
    void SyncExtraData(DataSync&) override {}
    /// The name dialog: 530 x 260 for a rename, 450 x 260 for a new player,
    /// the name limited to 250 pixels of the label font; the first player of
    /// an installation is offered the game's proposed name, selected.
    ProfileNameDialog* MakeNameDialog(bool rename) override;
    /// The player list.
    ProfileUserDialog* MakeUserDialog() override;

private:
    /// The typed name's font: the label font with a white rim, as dark
    /// letters on the light field (its own black rim closes their holes).
    std::unique_ptr<Font> mNameFont;
    Font* mNameFontSource = nullptr;
};

} // namespace Kova
