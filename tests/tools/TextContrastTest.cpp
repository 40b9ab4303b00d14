// Text contrast: the web's formula, the measure of text on a screen against
// what lies right behind its letters, and that measure over the gallery of
// the game's screens where the game draws text a player reads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "tools/datacheck/PictureChecks.h"

namespace {

using DataCheck::Pixels;
using DataCheck::TextSpot;

// A panel with a letter stroke drawn in fill, ringed by a rim of the given
// width in the rim colour (none for 0).
Pixels Letter(uint32_t panel, uint32_t rim, int rimWidth, uint32_t fill)
{
    Pixels p;
    p.mWidth = 20;
    p.mHeight = 20;
    p.mArgb.assign(400, 0xFF000000u | panel);
    auto box = [&](int x0, int y0, int x1, int y1, uint32_t c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                p.mArgb[size_t(y) * 20 + size_t(x)] = 0xFF000000u | c;
    };
    box(8 - rimWidth, 4 - rimWidth, 11 + rimWidth, 16 + rimWidth, rim);
    box(8, 4, 11, 16, fill);
    return p;
}

TEST(TextContrast, RatioFollowsTheWebFormula)
{
    EXPECT_NEAR(DataCheck::ContrastRatio(0xFFFFFF, 0x000000), 21.0, 1e-9);
    EXPECT_NEAR(DataCheck::ContrastRatio(0x777777, 0x777777), 1.0, 1e-9);
    EXPECT_NEAR(DataCheck::ContrastRatio(0x777777, 0xFFFFFF), 4.48, 0.01);
    EXPECT_NEAR(DataCheck::ContrastRatio(0xFFFFFF, 0x777777), 4.48, 0.01) << "the order does not matter";
}

TEST(TextContrast, MeasuresAgainstTheRimOrThePanel)
{
    struct Case {
        const char* what;
        Pixels picture;
        uint32_t fill;
        bool reads;
    };
    const Case cases[] = {
        {"dark red in a black rim on white (the old statistics)", Letter(0xFFFFFF, 0x000000, 1, 0xA00000), 0xA00000,
         false},
        {"dark red in a white rim on white", Letter(0xFFFFFF, 0xFFFFFF, 1, 0xA00000), 0xA00000, true},
        {"dark grey on the red plaque, no rim (the old top bar)", Letter(0xC04A3A, 0xC04A3A, 0, 0x454442), 0x454442,
         false},
        {"white in a black rim on the red plaque", Letter(0xC04A3A, 0x000000, 1, 0xFFFFFF), 0xFFFFFF, true},
        {"white on cream, no rim", Letter(0xF4EEDC, 0xF4EEDC, 0, 0xFFFFFF), 0xFFFFFF, false},
    };
    for (const Case& c : cases) {
        const double ratio = DataCheck::TextContrast(c.picture, {0, 0, 20, 20, c.fill, 8});
        EXPECT_EQ(ratio >= DataCheck::kMinTextContrast, c.reads) << c.what << ": " << ratio;
    }
    EXPECT_EQ(DataCheck::TextContrast(Letter(0xFFFFFF, 0xFFFFFF, 0, 0xFFFFFF), {0, 0, 20, 20, 0x00FF00, 8}), 0)
        << "no letter in the box";
    EXPECT_EQ(DataCheck::TextContrast(Letter(0xFFFFFF, 0xFFFFFF, 0, 0xFFFFFF), {30, 30, 5, 5, 0xFFFFFF, 8}), 0)
        << "a box outside the picture";
}

Pixels LoadScreen(const std::string& name)
{
    Kova::RegisterImageReaders();
    Kova::ImageRequest request(std::string(KOVA_TEST_DIR) + "/../docs/screens/" + name, false);
    const std::unique_ptr<Kova::ImageLib::Image> image = Kova::LoadImageFile(request);
    Pixels p;
    if (!image)
        return p;
    p.mWidth = image->mWidth;
    p.mHeight = image->mHeight;
    p.mArgb.resize(size_t(p.mWidth) * size_t(p.mHeight));
    for (int y = 0; y < p.mHeight; ++y)
        image->CopyRowArgb(y, p.mArgb.data() + size_t(y) * size_t(p.mWidth));
    return p;
}

// The gallery's screens where the game writes text in a colour it chose:
// the play screen's plaques, the statistics, the jukebox, the greeting, the
// credits' titles and texts on their page.
TEST(TextContrast, GalleryTextReads)
{
    struct Spot {
        const char* screen;
        const char* text;
        TextSpot spot;
    };
    const Spot spots[] = {
        {"tour_board_adventure.png", "Goal", {0, 28, 30, 14, 0xFFFFFF, 40}},
        {"tour_board_adventure.png", "Guests", {130, 5, 60, 16, 0xFFFFFF, 40}},
        {"tour_board_adventure.png", "Level", {650, 8, 45, 16, 0xFFFFFF, 40}},
        {"tour_board_adventure.png", "Menu", {745, 4, 50, 16, 0xFFFFFF, 60}},
        {"tour_board_challenge.png", "Round", {655, 8, 50, 18, 0xFFFFFF, 40}},
        {"tour_board_relax.png", "Round", {623, 8, 54, 18, 0xFFFFFF, 40}},
        {"tour_fame_statistics.png", "statistics labels", {280, 250, 140, 190, 0xA00000, 40}},
        {"tour_jukebox.png", "song titles", {290, 170, 160, 210, 0x494744, 30}},
        {"tour_main_menu.png", "player name", {370, 226, 70, 16, 0xA00000, 40}},
        {"tour_credits.png", "scene title", {220, 110, 190, 32, 0xFFFFFF, 30}},
        {"tour_credits.png", "red description on the page", {220, 152, 540, 34, 0xC00000, 40}},
    };
    for (const Spot& s : spots) {
        const Pixels screen = LoadScreen(s.screen);
        ASSERT_GT(screen.mWidth, 0) << s.screen;
        const double ratio = DataCheck::TextContrast(screen, s.spot);
        EXPECT_GE(ratio, DataCheck::kMinTextContrast) << s.screen << ": " << s.text;
    }
}

} // namespace
