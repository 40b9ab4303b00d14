/*
 * Gives the font tests a host that routes image requests to the shared-image map and keeps error
 * texts, plus helpers for files and folders on disk.
 */
#include "FontTestHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"

namespace Kova::FontTest {

TestHost::TestHost()
{
    RegisterImageReaders();
}

SharedImageHandle TestHost::GetSharedImage(const std::string& path, bool& created)
{
    return LoadSharedImage(path, created);
}

TestHost::~TestHost()
{
    // Declare the host before its fonts: locals are destroyed in reverse order, so the fonts are
    // gone before this purge.
    ImageRegistry::Get().PurgeUnreferencedSharedImages();
}

void TestHost::ShowFontError(const DualString& text)
{
    mErrors.push_back(text.ToNarrow());
}

std::string MakeTempFolder(const std::string& name)
{
    // The process id keeps tests that ctest runs side by side apart.
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) /
                                         ("kova_fonts_" + std::to_string(getpid()) + "_" + name);
    // Clears files left under the same name and process id; a missing folder is no error.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string() + "/";
}

void WriteTextFile(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    // A failed ASSERT returns from this void function only; the calling test runs on.
    ASSERT_NE(file, nullptr) << path;
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    std::fclose(file);
}

std::string FixtureFontPath()
{
    return std::string(KOVA_TEST_DIR) + "/kova/fonts/fixtures/dejavu10.txt";
}

std::string BuildFontFolder()
{
    return KOVA_TEST_FONT_DIR;
}

} // namespace Kova::FontTest
