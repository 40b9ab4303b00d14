// Prepares the returning player bench/idle.sh starts the real game with: far
// into the first game, so Play opens the map and Challenge and Relax are
// open. Written by the game's own player code into a user-data folder, which
// the game then reads through KOVA_DATA_DIR. The display kind is not saved
// here: where OpenGL works the game always draws through it, whatever the
// "Is3D" setting says, so the script chooses software drawing by hiding
// OpenGL from the game.
// It then opens the map as the game does for that player and prints where the
// level bubble's play button is ("map play button: <x> <y>", window
// coordinates), so the script clicks where this build draws it.
//   idle_player <game folder> <user-data folder>
#include "KovaAppFramework/widgets/controls/SimpleLabelButton.h"
#include "game/app/MyApp.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/TozzleProfile.h"
#include "game/screens/MapDialog.h"
#include "game/screens/MapScreen.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

/// The first game's level the player stands at: past the one that opens the modes.
constexpr int kPlayerLevel = 20;

class SetupGame : public Kova::MyApp {
public:
    SetupGame() { mCommandLineParsed = true; }
    void EndProgram(int status) override
    {
        std::fprintf(stderr, "idle_player: the game ended with status %d\n", status);
        std::exit(1);
    }
};

bool AddReturningPlayer(Kova::MyApp& app)
{
    auto* profile = static_cast<Kova::TozzleProfile*>(app.mProfileMgr->AddProfile(Kova::DualString("Bench"), false));
    if (!profile)
        return false;
    app.mProfileMgr->SetCurrentProfile(profile);
    profile->mGames[0].mMaxLevel = kPlayerLevel;
    profile->mGames[0].mCurLevel = kPlayerLevel;
    profile->mExpansionLockSeen = true;
    profile->mExpansionIntroShown = true;
    profile->mDirty = true;
    return app.mProfileMgr->SaveUsers();
}

/// Opens the map and prints the middle of its bubble's play button once the
/// bubble has settled; false when the map shows no play button.
bool PrintMapPlayButton(Kova::MyApp& app)
{
    app.ShowMap();
    // About three seconds of updates: the bubble zooms in from its marker.
    for (int update = 0; update < 300; ++update)
        app.UpdateOnce();
    auto* map = dynamic_cast<Kova::MapScreen*>(app.mMapScreen);
    Kova::Widget* button = map && map->mDialog ? map->mDialog->mPlayButton.get() : nullptr;
    if (!button || !button->mVisible)
        return false;
    const Kova::Point at = button->GetAbsolutePosition();
    std::printf("map play button: %d %d\n", at.mX + button->mWidth / 2, at.mY + button->mHeight / 2);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: idle_player <game folder> <user-data folder>\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("KOVA_DATA_DIR", argv[2], 1);
    if (chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    auto* game = new SetupGame();
    game->Init();
    while (!game->mHandedOver)
        if (!game->UpdateOnce())
            return 1;
    const bool saved = AddReturningPlayer(*game);
    const bool found = saved && PrintMapPlayButton(*game);
    game->Shutdown();
    delete game;
    if (!saved)
        std::fprintf(stderr, "idle_player: the player could not be saved in %s\n", argv[2]);
    else if (!found)
        std::fprintf(stderr, "idle_player: the map showed no play button\n");
    return found ? 0 : 1;
}
