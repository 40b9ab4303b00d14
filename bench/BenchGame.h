#pragma once
// The game started headless (SDL's dummy video and audio, software drawing)
// on the data set the build makes and run to its main menu, for the
// benchmarks of its screens.

#include "game/app/MyApp.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace KovaBench {

class HeadlessGame : public Kova::MyApp {
public:
    HeadlessGame()
    {
        mCommandLineParsed = true;
        mDefaultIs3D = false;
    }
    void EndProgram(int status) override
    {
        std::fprintf(stderr, "the game ended with status %d\n", status);
        std::exit(1);
    }
};

/// Starts the game in dataDir with its user data in a scratch folder named
/// after the benchmark; the program ends when it cannot start.
inline HeadlessGame* StartHeadlessGame(const std::string& dataDir, const std::string& name)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("KOVA_DATA_DIR", (std::filesystem::temp_directory_path() / ("pelmorra_bench_" + name)).c_str(), 1);
    if (chdir(dataDir.c_str()) != 0)
        std::exit(1);
    static HeadlessGame* game = nullptr;
    game = new HeadlessGame();
    game->Init();
    while (!game->mHandedOver)
        if (!game->UpdateOnce())
            std::exit(1);
    // Taken down before the framework's own statics go, as the game's main
    // does: the audio engine's feeder thread must be stopped first.
    std::atexit([] {
        game->Shutdown();
        delete game;
    });
    return game;
}

} // namespace KovaBench
