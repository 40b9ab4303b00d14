// The game's entry: builds the application, runs it and takes it down.

#include "game/app/MyApp.h"

int main()
{
    Kova::gIsMacBuild = true;
    Kova::MyApp app;
    app.Init();
    app.Start();
    app.Shutdown();
    return 0;
}
