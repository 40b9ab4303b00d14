#include "FontTestHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"

namespace Kova::FontTest {

SharedImageHandle TestHost::GetSharedImage(const std::string& path, bool& created)
{
    SharedImageHandle handle = ImageRegistry::Get().FindOrAddSharedImage(path, "", created);
    if (!created && handle.GetImage())
        return handle;
    ImageRequest request(path, true);
    std::unique_ptr<ImageLib::Image> decoded = ReadPngImage(path, request);
    if (!decoded || !decoded->GetBits())
        return SharedImageHandle();
    auto* image = new MemoryImage();
    image->CopyBits(decoded->GetBits(), decoded->mWidth, decoded->mHeight, true);
    handle.mShared->mImage = image;
    created = true;
    ++mImagesLoaded;
    return handle;
}

TestHost::~TestHost()
{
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
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string() + "/";
}

void WriteTextFile(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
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
