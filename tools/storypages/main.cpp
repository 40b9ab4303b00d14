// storypages DATA_DIR OUT_FOLDER
// Draws every panel of every story of DATA_DIR/properties/story.xml as the
// story screen shows it (800 x 600, software drawing) into OUT_FOLDER as
// story<s>_<pp>.png, for a person to review the pictures, the texts and
// where the bubbles point. The game starts headless on its data with SDL's
// dummy drivers and a scratch user-data folder. A folder naming ".." is refused.

#include "HeadlessGame.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "game/progress/StoryParser.h"
#include "game/screens/StoryDialog.h"
#include "game/screens/StoryScreen.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace Kova;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: storypages DATA_DIR OUT_FOLDER\n");
        return 2;
    }
    const std::string out = MakeOutputFolder("storypages", argv[2]);
    std::string scratch;
    if (out.empty() || !PrepareHeadless("storypages", argv[1], scratch))
        return 1;
    int written = 0;
    {
        HeadlessGame app("storypages");
        if (!app.RunToMenu())
            return 1;
        auto* screen = new StoryScreen(&app, 0, false);
        screen->Resize(0, 0, app.mWidth, app.mHeight);
        app.mWidgetManager->AddChild(screen);
        StoryDialog* dialog = screen->GetDialog();
        const StoryParser& parser = *app.mStoryParser;
        for (int s = 0; dialog && s < parser.GetStoryCount(); ++s) {
            for (int p = 0; p < parser.GetPanelCount(s); ++p) {
                dialog->ShowPanel(s, p);
                char name[32];
                std::snprintf(name, sizeof name, "story%d_%02d.png", s, p);
                if (!WriteScreenPng(app, 0, 0, app.mWidth, app.mHeight, out + "/" + name)) {
                    std::fprintf(stderr, "storypages: cannot write %s\n", name);
                    return 1;
                }
                ++written;
            }
        }
        app.mWidgetManager->RemoveChild(screen);
        delete screen;
        app.Shutdown();
    }
    std::error_code error;
    std::filesystem::remove_all(scratch, error);
    std::printf("storypages: %d panels in %s\n", written, out.c_str());
    return written > 0 ? 0 : 1;
}
