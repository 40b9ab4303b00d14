/*
 * Runs the game's start-up without a display or a user and turns parts of its screen into PNG
 * files. PrepareHeadless has to come before the game starts, since it sets the environment and the
 * working folder the game runs with. HeadlessGame then updates until the hand-over, sending
 * messages to stderr and answering prompts itself. WriteScreenPng redraws the widgets in software
 * and passes the cut-out to WriteImagePng.
 */
#include "HeadlessGame.h"

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "KovaAppFramework/platform/sdl/PlatformSDL.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace Kova {

HeadlessGame::HeadlessGame(const char* tool) : mTool(tool)
{
    mCommandLineParsed = true;
    mDefaultIs3D = false;
    // The build prints the tool's output: a screen line there would tell a script
    // following the run command that the game is up long before it is.
    mAnnouncesScreens = false;
    // The hook's lambda captures nothing, so the tool name reaches it through a static; the latest
    // HeadlessGame built sets it for the process.
    static const char* sTool = nullptr;
    sTool = tool;
    gMessageBoxHook = [](const DualString& text, const DualString&, int) {
        std::fprintf(stderr, "%s: %s\n", sTool, text.ToUtf8().c_str());
        return 1;
    };
}

// The hook is global and would otherwise stay installed after the game is gone.
HeadlessGame::~HeadlessGame()
{
    gMessageBoxHook = nullptr;
}

bool HeadlessGame::RunToMenu()
{
    Init();
    while (!mHandedOver)
        if (!UpdateOnce())
            return false;
    return true;
}

// _Exit skips destructors and exit handlers. Status 0 becomes 1, because a game that ends itself
// has not let the tool finish.
void HeadlessGame::EndProgram(int status)
{
    std::fprintf(stderr, "%s: the game stopped (%d)\n", mTool, status);
    std::_Exit(status == 0 ? 1 : status);
}

// Nobody is there to mend the cause, so a retry could repeat without end.
int HeadlessGame::AskRetry(const DualString& text, const DualString& title)
{
    std::fprintf(stderr, "%s: %s: %s\n", mTool, title.ToUtf8().c_str(), text.ToUtf8().c_str());
    return MsgBoxResult_Cancel;
}

bool PrepareHeadless(const char* tool, const std::string& dataDir, std::string& scratch)
{
    // A writable array, because mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/kova-headless-XXXXXX";
    if (!mkdtemp(folder)) {
        std::fprintf(stderr, "%s: cannot make a scratch folder\n", tool);
        return false;
    }
    scratch = folder;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("KOVA_DATA_DIR", folder, 1);
    if (chdir(dataDir.c_str()) != 0) {
        std::fprintf(stderr, "%s: no data folder %s\n", tool, dataDir.c_str());
        return false;
    }
    return true;
}

// A relative folder is resolved against the current working folder, so the result differs before
// and after PrepareHeadless changes it. Any ".." is refused, even inside a name such as "a..b"; a
// folder that exists already is fine.
std::string MakeOutputFolder(const char* tool, const std::string& folder)
{
    if (folder.find("..") != std::string::npos) {
        std::fprintf(stderr, "%s: refusing the folder %s\n", tool, folder.c_str());
        return "";
    }
    const std::filesystem::path out = std::filesystem::absolute(folder);
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "%s: cannot make %s\n", tool, out.string().c_str());
        return "";
    }
    return out.string();
}

bool WriteImagePng(Image& image, const std::string& path)
{
    // Pixels can be read directly from a MemoryImage; another kind of image gives false.
    auto* memory = dynamic_cast<MemoryImage*>(&image);
    if (!memory)
        return false;
    const size_t count = size_t(memory->mWidth) * size_t(memory->mHeight);
    ImageLib::Image out(new uint32_t[count + 1], memory->mWidth, memory->mHeight, true);
    std::copy_n(memory->GetBits(), count, out.mBits);
    return WritePngImage(path, out);
}

bool WriteScreenPng(MyApp& app, int x, int y, int w, int h, const std::string& path)
{
    MemoryImage screen;
    screen.Create(app.mWidth, app.mHeight);
    Graphics g(&screen);
    app.mWidgetManager->DrawAllTo(&g);
    MemoryImage part;
    part.Create(w, h);
    Graphics pg(&part);
    // Shifting the screen by (-x, -y) brings its pixel (x, y) to (0, 0) of the part, whose size
    // does the cropping.
    pg.DrawImage(&screen, -x, -y);
    return WriteImagePng(part, path);
}

} // namespace Kova
