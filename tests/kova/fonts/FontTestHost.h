#pragma once
// What the font tests share: a FontHost that loads layer images into the
// shared-image map as the application does and records every error box,
// temporary folders, and the tool-made fixture font.

#include <memory>
#include <string>
#include <vector>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/FontData.h"

namespace Kova::FontTest {

// A software image that Graphics draws into through MemoryImage's own
// blits: text drawn into it takes the general path, not the glyph painter.
class GeneralPathImage : public MemoryImage {};

// Loads images as the application does; errors are kept in mErrors.
class TestHost : public FontHost {
public:
    // Registers the application's image readers.
    TestHost();
    // Frees the shared images no font holds any more.
    ~TestHost() override;
    SharedImageHandle GetSharedImage(const std::string& path, bool& created) override;
    void ShowFontError(const DualString& text) override;

    std::vector<std::string> mErrors;
};

// A fresh empty folder below the test temp dir, ending in "/".
std::string MakeTempFolder(const std::string& name);
// Writes text to path; fails the test when it cannot.
void WriteTextFile(const std::string& path, const std::string& text);
// The committed font made by fontgen (DejaVu Sans 10 px, outline 1, shadow).
std::string FixtureFontPath();
// The folder of fonts made by fontgen at build time.
std::string BuildFontFolder();

} // namespace Kova::FontTest
