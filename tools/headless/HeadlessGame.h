#pragma once
// The game started on a data folder with nobody at the screen, for the tools
// that draw the game's own screens and dialogs into PNG files: SDL's dummy
// drivers, a scratch user-data folder, software drawing, and every failure
// reported on stderr and ending the run.

#include "game/app/MyApp.h"

#include <string>

namespace Kova {

class Image;
class Widget;

class HeadlessGame : public MyApp
{
public:
    /// tool names the messages.
    explicit HeadlessGame(const char* tool);
    ~HeadlessGame() override;

    /// Runs the start-up to the main menu's hand-over; false when it fails.
    [[nodiscard]] bool RunToMenu();
    void EndProgram(int status) override;
    int AskRetry(const DualString& text, const DualString& title) override;

    const char* mTool;
};

/// Prepares the process: dummy drivers, a scratch user-data folder and the
/// data folder as working folder; false (with a message) when it cannot.
[[nodiscard]] bool PrepareHeadless(const char* tool, const std::string& dataDir, std::string& scratch);
/// Makes the output folder; a name holding ".." is refused. The absolute folder, or "" with a message.
std::string MakeOutputFolder(const char* tool, const std::string& folder);
/// Writes a software image as PNG; false on an I/O error.
[[nodiscard]] bool WriteImagePng(Image& image, const std::string& path);
/// Draws the part of the screen under the rectangle into a PNG.
[[nodiscard]] bool WriteScreenPng(MyApp& app, int x, int y, int w, int h, const std::string& path);

} // namespace Kova
