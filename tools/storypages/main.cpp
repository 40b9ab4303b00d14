// storypages DATA_DIR OUT_FOLDER
// Draws every panel of every story of DATA_DIR/properties/story.xml as the
// story screen shows it (800 x 600, software drawing) into OUT_FOLDER as
// story<s>_<pp>.png, for a person to review the pictures, the texts and
// where the bubbles point. The game starts headless on its data with SDL's
// dummy drivers and a scratch user-data folder. A folder naming ".." is refused.

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "KovaAppFramework/platform/sdl/PlatformSDL.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "game/app/MyApp.h"
#include "game/progress/StoryParser.h"
#include "game/screens/StoryDialog.h"
#include "game/screens/StoryScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace Kova;

namespace {

// The game without anyone at the screen: failures end the run with a message.
class PagesApp : public MyApp {
public:
    PagesApp()
    {
        mCommandLineParsed = true;
        mDefaultIs3D = false;
        PlatformSDL::SetMessageBoxHook([](const DualString& text, const DualString&, int) {
            std::fprintf(stderr, "storypages: %s\n", text.ToUtf8().c_str());
            return 1;
        });
    }
    ~PagesApp() override { PlatformSDL::SetMessageBoxHook(nullptr); }
    void EndProgram(int status) override
    {
        std::fprintf(stderr, "storypages: the game stopped (%d)\n", status);
        std::_Exit(status == 0 ? 1 : status);
    }
    int AskRetry(const DualString& text, const DualString& title) override
    {
        std::fprintf(stderr, "storypages: %s: %s\n", title.ToUtf8().c_str(), text.ToUtf8().c_str());
        return MsgBoxResult_Cancel;
    }
};

bool WriteScreen(MyApp& app, const std::string& path)
{
    MemoryImage image;
    image.Create(app.mWidth, app.mHeight);
    Graphics g(&image);
    app.mWidgetManager->DrawAllTo(&g);
    const size_t count = size_t(app.mWidth) * size_t(app.mHeight);
    ImageLib::Image out(new uint32_t[count + 1], app.mWidth, app.mHeight, true);
    std::copy_n(image.GetBits(), count, out.mBits);
    return WritePngImage(path, out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: storypages DATA_DIR OUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path out = std::filesystem::absolute(argv[2]);
    if (std::string(argv[2]).find("..") != std::string::npos) {
        std::fprintf(stderr, "storypages: refusing the folder %s\n", argv[2]);
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(out, error);
    char scratch[] = "/tmp/storypages-XXXXXX";
    if (error || !mkdtemp(scratch)) {
        std::fprintf(stderr, "storypages: cannot make the folders\n");
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("KOVA_DATA_DIR", scratch, 1);
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "storypages: no data folder %s\n", argv[1]);
        return 1;
    }
    int written = 0;
    {
        PagesApp app;
        app.Init();
        while (!app.mHandedOver)
            if (!app.UpdateOnce())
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
                if (!WriteScreen(app, (out / name).string())) {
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
    std::filesystem::remove_all(scratch, error);
    std::printf("storypages: %d panels in %s\n", written, out.string().c_str());
    return written > 0 ? 0 : 1;
}
