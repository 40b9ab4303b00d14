/*
 * Checks three image helpers: writing a PNG dump, interpolating colours and reading one pixel. The
 * dump test redirects the user-data folder to a temporary one, writes through the helper and reads
 * the file back with the PNG reader. The other two tests need no files and compare results with
 * fixed values, including positions outside the image and a null image.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "GraphicsTestUtil.h"
#include "KovaAppFramework/graphics/GraphicsUtil.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "OruLib/FileUtil.h"
#include "tests/oru/files/TempFolder.h"

using namespace Kova;
using KovaTest::MakeImage;

namespace {

// Points the user-data folder at a fresh folder for one test.
class UserDataScope {
public:
    // The old folder is saved before the body replaces it. The destructor puts it back while
    // mFolder still exists, since members are destroyed after the destructor body.
    UserDataScope() : mOld(GetUserDataFolder()) { SetUserDataFolder(mFolder.Path()); }
    ~UserDataScope() { SetUserDataFolder(mOld); }
    std::string Dump(const std::string& name) const { return mFolder / ("_ImageUtil/" + name + ".png"); }

private:
    Kova::Test::TempFolder mFolder;
    std::string mOld;
};

TEST(GraphicsUtilTest, DumpImagePngWritesOncePerNameUnlessForced)
{
    UserDataScope scope;
    auto image = MakeImage(2, 1, std::vector<uint32_t>{0xFF102030, 0x80FFFFFF});
    const std::string name = "dump-once";
    const std::string path = scope.Dump(name);

    // Asking about a name does not count as dumping it.
    EXPECT_FALSE(DumpImagePng(nullptr, name, false));
    EXPECT_TRUE(DumpImagePng(image.get(), name, false));
    ASSERT_TRUE(std::filesystem::exists(path));
    // A null image is accepted here because the name is already recorded as dumped; the same call
    // returned false before the first dump.
    EXPECT_TRUE(DumpImagePng(nullptr, name, false));

    ImageRequest request(path, false);
    auto read = ReadPngImage(path, request);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->mWidth, 2);
    // A translucent pixel next to an opaque one shows that alpha survives the round trip and that
    // colours are not scaled by it.
    EXPECT_EQ(read->GetBits()[0], 0xFF102030u);
    EXPECT_EQ(read->GetBits()[1], 0x80FFFFFFu);

    // A second dump of the same name leaves the file alone; force writes it again.
    std::filesystem::remove(path);
    // Returns true although the file is gone: the check goes by the remembered name, not by what
    // is on disk.
    EXPECT_TRUE(DumpImagePng(image.get(), name, false));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(DumpImagePng(image.get(), name, true));
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(GraphicsUtilTest, LerpColorEndsAndAlpha)
{
    struct Case {
        Color a, b;
        float t;
        Color want;
    };
    // A t below 0 gives the first colour. Fractions are cut off, not rounded: 0 to 255 at 0.5 is
    // 127.5 and gives 127, and alpha 0 to 255 at 0.25 is 63.75 and gives 63.
    const Case cases[] = {
        {Color(0, 0, 0), Color(255, 255, 255), -0.5f, Color(0, 0, 0)},
        {Color(0, 0, 0), Color(255, 255, 255), 1.0f, Color(255, 255, 255)},
        {Color(0, 100, 200), Color(255, 0, 100), 0.5f, Color(127, 50, 150)},
        // Opaque ends keep alpha 255; a translucent end makes the alpha interpolate too.
        {Color(0, 0, 0, 255), Color(0, 0, 0, 55), 0.5f, Color(0, 0, 0, 155)},
        {Color(10, 10, 10, 0), Color(10, 10, 10, 255), 0.25f, Color(10, 10, 10, 63)},
    };
    for (const auto& c : cases) {
        const Color got = LerpColor(c.a, c.b, c.t);
        EXPECT_EQ(got, c.want) << c.t << " got " << std::hex << got.ToInt();
    }
}

TEST(GraphicsUtilTest, GetImagePixelOfBitsAndPalette)
{
    auto image = MakeImage(2, 2, std::vector<uint32_t>{1, 2, 3, 4});
    EXPECT_EQ(GetImagePixel(image.get(), 1, 1), 4u);
    // x = 2 is one past the row. Without a check on x, entry 2 would be read and give 3 instead of
    // 0.
    EXPECT_EQ(GetImagePixel(image.get(), 2, 0), 0u);
    EXPECT_EQ(GetImagePixel(image.get(), 0, -1), 0u);
    EXPECT_EQ(GetImagePixel(nullptr, 0, 0), 0u);
    // After the conversion the pixel has to be looked up through the colour table, yet the same
    // colour must come back.
    ASSERT_TRUE(image->ConvertToPalette());
    EXPECT_EQ(GetImagePixel(image.get(), 0, 1), 3u);
}

} // namespace
