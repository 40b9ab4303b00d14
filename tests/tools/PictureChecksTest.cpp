#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "tools/datacheck/DataChecker.h"
#include "tools/datacheck/PictureChecks.h"
#include "tools/manifestgen/Manifest.h"

namespace {

namespace fs = std::filesystem;
using DataCheck::Pixels;

constexpr uint32_t kClear = 0x00000000u;
constexpr uint32_t kRed = 0xFFD02020u;
constexpr uint32_t kBlue = 0xFF2040D0u;

// A w x h picture of one colour with a filled rectangle of another.
Pixels Picture(int w, int h, uint32_t back, int rx, int ry, int rw, int rh, uint32_t fill)
{
    Pixels p;
    p.mWidth = w;
    p.mHeight = h;
    p.mArgb.assign(size_t(w) * size_t(h), back);
    for (int y = ry; y < ry + rh; ++y)
        for (int x = rx; x < rx + rw; ++x)
            p.mArgb[size_t(y) * size_t(w) + size_t(x)] = fill;
    return p;
}

// The checker's line for a picture whose drawing touches its cells' edges.
std::string CutOff(const std::string& path, const std::string& id, int pixels)
{
    return path + ": " + id + ": the drawing is cut off: " + std::to_string(pixels) +
           " drawn pixels on the edges of its cells";
}

TEST(PictureChecks, EdgePixelsCountPerCell)
{
    // Two cells of 8x6; a drawing inside the cells touches no edge.
    EXPECT_EQ(DataCheck::EdgePixels(Picture(16, 6, kClear, 1, 1, 6, 4, kRed), 2, 1), 0);
    // Crossing from the first cell into the second touches both cells' inner edges.
    EXPECT_EQ(DataCheck::EdgePixels(Picture(16, 6, kClear, 6, 2, 4, 1, kRed), 2, 1), 2);
    // Faint pixels (alpha at most 32) do not count.
    EXPECT_EQ(DataCheck::EdgePixels(Picture(16, 6, 0x20FFFFFFu, 1, 1, 6, 4, kRed), 2, 1), 0);
    // A hat cut flat at the top of a cell.
    EXPECT_EQ(DataCheck::EdgePixels(Picture(16, 6, kClear, 10, 0, 3, 3, kRed), 2, 1), 3);
    // A figure standing on the bottom edge passes where the bottom may be touched, its hat still fails.
    const Pixels standing = Picture(16, 6, kClear, 10, 0, 3, 6, kRed);
    EXPECT_EQ(DataCheck::EdgePixels(standing, 2, 1, DataCheck::kBottomEdge), 3);
    EXPECT_EQ(DataCheck::EdgePixels(standing, 2, 1, DataCheck::kBottomEdge | DataCheck::kTopEdge), 0);
}

// A staged data set of pictures made to break (or keep) the picture rules.
class PictureRulesTest : public testing::Test {
protected:
    void SetUp() override
    {
        mFolder = fs::path(testing::TempDir()) / ("picturerules_" + std::to_string(getpid()));
        fs::remove_all(mFolder);
        fs::create_directories(mFolder / "images");
        fs::create_directories(mFolder / "properties");
    }
    void TearDown() override { fs::remove_all(mFolder); }

    void Write(const std::string& name, const Pixels& p)
    {
        Kova::ImageLib::Image image(p.mWidth, p.mHeight, false);
        std::copy(p.mArgb.begin(), p.mArgb.end(), image.GetBits());
        ASSERT_TRUE(Kova::WritePngImage((mFolder / name).string(), image));
    }

    std::vector<std::string> Check(const std::string& text)
    {
        DataTable::ResourceTable table;
        std::string error, xml;
        int pending = 0;
        EXPECT_TRUE(table.Parse(text, "t.tsv", error)) << error;
        EXPECT_TRUE(ManifestGen::BuildManifest(table, xml, pending, error)) << error;
        std::ofstream(mFolder / "properties/resources.xml") << xml;
        DataCheck::DataChecker checker(table, mFolder.string());
        checker.CheckManifest();
        checker.CheckFiles();
        checker.CheckCopies();
        return checker.Failures();
    }

    fs::path mFolder;
};

TEST_F(PictureRulesTest, CutOffDrawingsFailWhereTheyMustStayInside)
{
    const Pixels inside = Picture(16, 8, kClear, 2, 2, 4, 4, kRed);
    const Pixels cut = Picture(16, 8, kClear, 10, 0, 4, 4, kBlue); // a hat cut flat in the second cell
    Write("images/inside.png", inside);
    Write("images/cut.png", cut);
    Write("images/food_cut.png", Picture(8, 8, kClear, 0, 3, 3, 2, kRed));
    Write("images/sky.png", Picture(8, 8, kRed, 0, 0, 1, 1, kBlue));
    Write("images/seated.png", Picture(8, 8, kClear, 2, 2, 4, 6, kRed)); // cut by the counter below
    EXPECT_EQ(Check("IMAGE_IN\tInit\timage\timages/inside.png\tart=customer size=8x8 cols=2\n"
                    "IMAGE_SEATED\tInit\timage\timages/seated.png\tart=customer size=8x8\n"
                    "IMAGE_CUT\tInit\timage\timages/cut.png\tart=customer size=8x8 cols=2\n"
                    "IMAGE_BADGE\tInit\timage\timages/food_cut.png\tart=building size=8x8\n"
                    "IMAGE_SKY\tInit\timage\timages/sky.png\tart=backdrop size=8x8\n"),
              (std::vector<std::string>{
                  CutOff("images/cut.png", "IMAGE_CUT", 4),
                  CutOff("images/food_cut.png", "IMAGE_BADGE", 2),
              }));
}

TEST_F(PictureRulesTest, SignsTokensAndPortraitsStayInside)
{
    // A drop shadow clipped flat at the right, a neon letter cut at the left,
    // a portrait's top-knot cut at the top: each fails; a portrait that the
    // counter cuts at the bottom does not.
    Write("images/sign.png", Picture(8, 8, kClear, 2, 2, 6, 4, kRed));
    Write("images/neon.png", Picture(8, 8, kClear, 0, 2, 3, 3, kBlue));
    Write("images/topknot.png", Picture(8, 8, kClear, 3, 0, 2, 8, kRed));
    Write("images/portrait.png", Picture(8, 8, kClear, 2, 2, 4, 6, kRed));
    Write("images/token.png", Picture(8, 8, kClear, 1, 1, 6, 6, kRed));
    EXPECT_EQ(Check("IMAGE_SIGN\tInit\timage\timages/sign.png\tart=titlesign size=8x8\n"
                    "IMAGE_NEON\tInit\timage\timages/neon.png\tart=neon size=8x8\n"
                    "IMAGE_TOPKNOT\tInit\timage\timages/topknot.png\tart=portraits size=8x8\n"
                    "IMAGE_PORTRAIT\tInit\timage\timages/portrait.png\tart=portraits size=8x8\n"
                    "IMAGE_TOKEN\tInit\timage\timages/token.png\tart=powerup size=8x8\n"),
              (std::vector<std::string>{
                  CutOff("images/sign.png", "IMAGE_SIGN", 4),
                  CutOff("images/neon.png", "IMAGE_NEON", 3),
                  CutOff("images/topknot.png", "IMAGE_TOPKNOT", 2),
              }));
}

TEST_F(PictureRulesTest, RoomsFillTheBoardAndTheirCloudsStayInside)
{
    // A room reaches every edge; a cloud strip cut at its right end fails.
    Write("images/room.png", Picture(8, 8, kRed, 0, 0, 1, 1, kBlue));
    Write("images/sky.png", Picture(8, 8, kClear, 4, 2, 4, 3, kBlue));
    Write("images/sky_whole.png", Picture(8, 8, kClear, 2, 2, 4, 3, kBlue));
    EXPECT_EQ(Check("-\t-\timage\timages/room.png\tart=room place=diner size=8x8\n"
                    "-\t-\timage\timages/sky.png\tart=room place=diner part=sky size=8x8\n"
                    "-\t-\timage\timages/sky_whole.png\tart=room place=diner part=sky size=8x8\n"),
              (std::vector<std::string>{
                  CutOff("images/sky.png", "-", 3),
              }));
}

TEST_F(PictureRulesTest, MachinePartsShadowsAndFillsStayInside)
{
    // A machine's drop shadow clipped at the right, a shadow blob cut at the
    // top and a fill cut at the bottom fail; a stream may leave its spout at
    // the top but not end flat at the bottom; a flame rises from its burner;
    // the belt band runs on out of the assembly machine's pictures.
    fs::create_directories(mFolder / "images/machines");
    Write("images/machines/body.png", Picture(8, 8, kClear, 2, 2, 6, 4, kRed));
    Write("images/machines/shadow.png", Picture(8, 8, kClear, 2, 0, 4, 3, kBlue));
    Write("images/machines/fill.png", Picture(16, 8, kClear, 10, 4, 4, 4, kRed));
    Write("images/machines/pour.png", Picture(8, 8, kClear, 3, 0, 2, 6, kBlue));
    Write("images/machines/pour_cut.png", Picture(8, 8, kClear, 3, 0, 2, 8, kBlue));
    Write("images/machines/flame.png", Picture(8, 8, kClear, 2, 3, 4, 5, kRed));
    Write("images/machines/band.png", Picture(8, 8, kClear, 0, 3, 8, 5, kBlue));
    Write("images/machines/band_mask.png", Picture(8, 8, kClear, 0, 3, 8, 3, kBlue));
    Write("images/elsewhere.png", Picture(8, 8, kClear, 3, 0, 2, 6, kRed));
    EXPECT_EQ(Check("IMAGE_BODY\tInit\timage\timages/machines/body.png\tart=dispenser size=8x8\n"
                    "IMAGE_SHADOW\tInit\timage\timages/machines/shadow.png\tart=shadow size=8x8\n"
                    "IMAGE_FILL\tInit\timage\timages/machines/fill.png\tart=fill size=8x8 cols=2\n"
                    "IMAGE_POUR\tInit\timage\timages/machines/pour.png\tart=stream size=8x8\n"
                    "IMAGE_POUR_CUT\tInit\timage\timages/machines/pour_cut.png\tart=stream size=8x8\n"
                    "IMAGE_FLAME\tInit\timage\timages/machines/flame.png\tart=flame size=8x8\n"
                    "IMAGE_BAND\tInit\timage\timages/machines/band.png\tart=tron part=left size=8x8\n"
                    "IMAGE_BAND_MASK\tInit\timage\timages/machines/band_mask.png\tart=tron part=mask size=8x8\n"
                    "IMAGE_ELSEWHERE\tInit\timage\timages/elsewhere.png\tart=stream size=8x8\n"),
              (std::vector<std::string>{
                  CutOff("images/machines/body.png", "IMAGE_BODY", 4),
                  CutOff("images/machines/shadow.png", "IMAGE_SHADOW", 4),
                  CutOff("images/machines/fill.png", "IMAGE_FILL", 4),
                  CutOff("images/machines/pour_cut.png", "IMAGE_POUR_CUT", 2),
                  CutOff("images/machines/band_mask.png", "IMAGE_BAND_MASK", 6),
                  // Out of the machines' folder a stream has no spout to leave.
                  CutOff("images/elsewhere.png", "IMAGE_ELSEWHERE", 2),
              }));
}

TEST_F(PictureRulesTest, InterfacePiecesKeepTheirShadowsInside)
{
    // A cursor, an icon, a button, a banner sign and a speech bubble with
    // their shadows clipped flat at the bottom or right fail; a nine-part
    // box's frame runs along every edge; the plaques hang from the screen's
    // top corner but their shadow may not be cut below.
    Write("images/cursor.png", Picture(8, 8, kClear, 2, 2, 4, 6, kRed));
    Write("images/icon.png", Picture(8, 8, kClear, 2, 2, 6, 4, kBlue));
    Write("images/button.png", Picture(8, 16, kClear, 1, 1, 6, 15, kRed));
    Write("images/banner.png", Picture(8, 8, kClear, 1, 1, 6, 7, kBlue));
    Write("images/bubble.png", Picture(8, 8, kClear, 0, 1, 7, 6, kRed));
    Write("images/box.png", Picture(8, 8, kRed, 2, 2, 4, 4, kBlue));
    Write("images/plaque.png", Picture(8, 8, kClear, 0, 0, 7, 6, kRed));
    Write("images/plaque_cut.png", Picture(8, 8, kClear, 1, 0, 6, 8, kRed));
    EXPECT_EQ(Check("IMAGE_CURSOR\tInit\timage\timages/cursor.png\tart=cursor size=8x8\n"
                    "IMAGE_ICON\tInit\timage\timages/icon.png\tart=icon size=8x8\n"
                    "IMAGE_BUTTON\tInit\timage\timages/button.png\tart=button size=8x8 rows=2\n"
                    "IMAGE_BANNER\tInit\timage\timages/banner.png\tart=sign size=8x8\n"
                    "IMAGE_BUBBLE\tInit\timage\timages/bubble.png\tart=box tail=yes size=8x8\n"
                    "IMAGE_BOX\tInit\timage\timages/box.png\tart=box size=8x8\n"
                    "IMAGE_PLAQUE\tInit\timage\timages/plaque.png\tart=hud part=left size=8x8\n"
                    "IMAGE_PLAQUE_CUT\tInit\timage\timages/plaque_cut.png\tart=hud part=right size=8x8\n"),
              (std::vector<std::string>{
                  CutOff("images/cursor.png", "IMAGE_CURSOR", 4),
                  CutOff("images/icon.png", "IMAGE_ICON", 4),
                  CutOff("images/button.png", "IMAGE_BUTTON", 18),
                  CutOff("images/banner.png", "IMAGE_BANNER", 6),
                  CutOff("images/bubble.png", "IMAGE_BUBBLE", 6),
                  CutOff("images/plaque_cut.png", "IMAGE_PLAQUE_CUT", 6),
              }));
}

TEST_F(PictureRulesTest, MapPipsSeparatorsLanternsAndBalloonsStayInside)
{
    // A pip and a separator dot that fill their cells, a lantern cut at the
    // bottom and a balloon cut at the top fail; a lantern's cord runs up to
    // what it hangs from, and a flag's pole stands on the roof below.
    Write("images/pip.png", Picture(8, 16, kClear, 0, 0, 8, 8, kRed));
    Write("images/separator.png", Picture(16, 8, kClear, 0, 1, 8, 6, kBlue));
    Write("images/lantern.png", Picture(8, 8, kClear, 3, 0, 2, 8, kRed));
    Write("images/lantern_whole.png", Picture(8, 8, kClear, 3, 0, 2, 6, kRed));
    Write("images/balloon.png", Picture(8, 8, kClear, 2, 0, 4, 6, kBlue));
    Write("images/flag.png", Picture(8, 8, kClear, 1, 1, 2, 7, kBlue));
    EXPECT_EQ(Check("IMAGE_PIP\tInit\timage\timages/pip.png\tart=scenery item=pip size=8x8 rows=2\n"
                    "IMAGE_SEPARATOR\tInit\timage\timages/separator.png\tart=scenery item=separator size=8x8 cols=2\n"
                    "IMAGE_LANTERN\tInit\timage\timages/lantern.png\tart=scenery item=lantern size=8x8\n"
                    "IMAGE_LANTERN_WHOLE\tInit\timage\timages/lantern_whole.png\tart=scenery item=lantern size=8x8\n"
                    "IMAGE_BALLOON\tInit\timage\timages/balloon.png\tart=scenery item=balloon size=8x8\n"
                    "IMAGE_FLAG\tInit\timage\timages/flag.png\tart=scenery item=flag size=8x8\n"),
              (std::vector<std::string>{
                  CutOff("images/pip.png", "IMAGE_PIP", 28),
                  CutOff("images/separator.png", "IMAGE_SEPARATOR", 12),
                  CutOff("images/lantern.png", "IMAGE_LANTERN", 2),
                  CutOff("images/balloon.png", "IMAGE_BALLOON", 4),
              }));
}

TEST_F(PictureRulesTest, StoryPartsTheBannerAndWholeScreens)
{
    // A bubble's pointer joins the bubble at its base but its tip is whole;
    // a clock hand cut at the top fails; the banner's cloth runs on at both
    // sides but not off its top; its trailing end is whole at the right;
    // help pages, backdrops and the
    // story's nine-part bubble fill their pictures.
    Write("images/pointer.png", Picture(8, 8, kClear, 2, 0, 4, 6, kRed));
    Write("images/pointer_cut.png", Picture(8, 8, kClear, 2, 0, 4, 8, kRed));
    Write("images/hand.png", Picture(8, 8, kClear, 3, 0, 2, 7, kBlue));
    Write("images/cloth.png", Picture(8, 8, kClear, 0, 2, 8, 4, kRed));
    Write("images/cloth_cut.png", Picture(8, 8, kClear, 0, 0, 8, 4, kRed));
    Write("images/end.png", Picture(8, 8, kClear, 0, 2, 8, 4, kBlue));
    for (int i = 0; i < 3; ++i)
        Write("images/full" + std::to_string(i) + ".png", Picture(8, 8, kRed, i, i, 1, 1, kBlue));
    EXPECT_EQ(Check("IMAGE_POINTER\tInit\timage\timages/pointer.png\tart=storypart part=pointer dir=down size=8x8\n"
                    "IMAGE_POINTER_CUT\tInit\timage\timages/pointer_cut.png\tart=storypart part=pointer dir=down "
                    "size=8x8\n"
                    "IMAGE_HAND\tInit\timage\timages/hand.png\tart=storypart part=hand size=8x8\n"
                    "IMAGE_CLOTH\tInit\timage\timages/cloth.png\tart=towplane part=cloth size=8x8\n"
                    "IMAGE_CLOTH_CUT\tInit\timage\timages/cloth_cut.png\tart=towplane part=cloth size=8x8\n"
                    "IMAGE_END\tInit\timage\timages/end.png\tart=towplane part=end size=8x8\n"
                    "IMAGE_HELP\tInit\timage\timages/full0.png\tmade=helppages size=8x8\n"
                    "-\t-\timage\timages/full1.png\tart=backdrop size=8x8\n"
                    "-\t-\timage\timages/full2.png\tart=storypart part=bubble size=8x8\n"),
              (std::vector<std::string>{
                  CutOff("images/pointer_cut.png", "IMAGE_POINTER_CUT", 4),
                  CutOff("images/hand.png", "IMAGE_HAND", 2),
                  CutOff("images/cloth_cut.png", "IMAGE_CLOTH_CUT", 8),
                  CutOff("images/end.png", "IMAGE_END", 4),
              }));
}

TEST_F(PictureRulesTest, CopiesFailUnlessSharedOnPurpose)
{
    const Pixels p = Picture(8, 8, kClear, 2, 2, 4, 4, kRed);
    for (const char* name : {"images/a.png", "images/b.png", "images/c.png", "images/d.png"})
        Write(name, p);
    Write("images/e.png", Picture(8, 8, kClear, 2, 2, 4, 4, kBlue));
    EXPECT_EQ(Check("IMAGE_A\tInit\timage\timages/a.png\tart=x size=8x8\n"
                    "IMAGE_B\tInit\timage\timages/b.png\tart=x size=8x8\n"
                    "IMAGE_E\tInit\timage\timages/e.png\tart=x size=8x8\n"),
              (std::vector<std::string>{"images/a.png: -: the same picture as images/b.png (mark rows meant to share "
                                        "one with shared=NAME)"}));
    EXPECT_EQ(Check("IMAGE_C\tInit\timage\timages/c.png\tart=x size=8x8 shared=box\n"
                    "IMAGE_D\tInit\timage\timages/d.png\tart=x size=8x8 shared=box\n"),
              std::vector<std::string>());
    // Two different shared names do not make a copy meant.
    EXPECT_EQ(Check("IMAGE_C\tInit\timage\timages/c.png\tart=x size=8x8 shared=box\n"
                    "IMAGE_D\tInit\timage\timages/d.png\tart=x size=8x8 shared=crate\n")
                  .size(),
              1u);
}

TEST(PictureChecks, LookAlikeItemsFail)
{
    DataTable::ResourceTable table;
    std::string error;
    ASSERT_TRUE(table.Parse("", "t.tsv", error)) << error;
    DataCheck::DataChecker checker(table, testing::TempDir());
    const Pixels cola = Picture(20, 20, kClear, 5, 5, 10, 10, kRed);
    std::vector<DataCheck::ItemPicture> items = {
        {92, "SmallCola", cola},
        {94, "SmallOrangeSoda", Picture(20, 20, kClear, 8, 6, 10, 10, kRed)},
        {96, "SmallLemonLimeSoda", Picture(20, 20, kClear, 5, 5, 10, 10, kBlue)},
        {98, "Ketchup", cola},
    };
    // The ketchup is never ordered in a level with the cola, so it may look like it.
    checker.CheckItemPairs(items, {{92, 94, 96}, {98, 96}});
    EXPECT_EQ(checker.Failures(), (std::vector<std::string>{
                                      "item 92: SmallCola: looks like item 94 SmallOrangeSoda: mean colours 0.0 apart "
                                      "(Delta E), 0.0% of the pixels clearly differ"}));
}

} // namespace
