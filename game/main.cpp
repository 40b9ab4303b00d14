// The game's entry: builds the application, runs it and takes it down.

#include <cstdio>
#include <string>

#include "KovaAppFramework/platform/sdl/ProcessGuards.h"
#include "game/app/MyApp.h"

int main()
{
    Kova::GuardStandardStreams();
    Kova::EndPlainlyWhenRefused();
    if (const std::string problem = Kova::OpenFileLimitProblem(); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    Kova::gIsMacBuild = true;
    Kova::MyApp app;
    app.Init();
    app.Start();
    app.Shutdown();
    return 0;
}
