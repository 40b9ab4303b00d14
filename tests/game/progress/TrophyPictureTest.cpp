// Composed trophy pictures and relax badges: flair placement, the shared
// recolourings, the caption, the placeholder for a missing picture, a
// rebuild after release, and golden pictures of composed trophies.

#include "game/progress/TrophyMgr.h"

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/GraphicsUtil.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/app/GameUiSupport.h"
#include "tests/game/progress/TrophyTestSupport.h"
#include "tests/kova/graphics/GoldenPicture.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;
using KovaTest::TrophyStrings;

// The seven bodies share this opaque colour, so a body pixel that still has it was neither
// recoloured nor covered.
constexpr uint32_t kBodyColour = 0xFFE0B020;

// Blitting into a picture with alpha may round a channel by a step or two.
::testing::AssertionResult Near(uint32_t got, uint32_t want)
{
    // The four channels are compared one by one, so a small step in one cannot carry into the
    // next. A difference of 2 passes, as with B0 against B2, and 3 fails.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 2)
            return ::testing::AssertionFailure() << std::hex << got << " is not near " << want;
    return ::testing::AssertionSuccess();
}

// SetUp puts plain coloured blobs and test fonts in place of the real resources, and Trophy writes
// one entry and reloads the table. Sizes and colours are therefore known, and the expected
// coordinates in the tests follow from them.
class TrophyPictureTest : public ::testing::Test
{
protected:
    // The badge labels are money texts of the string table.
    static void SetUpTestSuite() { ASSERT_TRUE(GameStrings::TryLoad(KOVA_TEST_DIR "/../data/properties/strings.xml")); }
    void SetUp() override
    {
        InitItemDatabase();
        // The drawn sizes of the pictures: bodies, badges, then the flairs in id order.
        const int sizes[28][2] = {{104, 81}, {84, 86}, {90, 99}, {50, 84}, {74, 99}, {112, 88}, {66, 87},
                                  {64, 64},  {64, 64}, {64, 64}, {64, 64}, {64, 64}, {64, 64}, {64, 64},
                                  {64, 64},  {64, 64}, {64, 64}, {140, 54}, {64, 60}, {108, 50}, {120, 50},
                                  {110, 40}, {30, 24}, {90, 64}, {118, 68}, {116, 60}, {82, 64}, {82, 30}};
        // The loop relies on consecutive picture ids: 7 bodies, 10 badges and 11 flairs make the
        // 28 entries. A new picture id in between would shift each size after it.
        for (int i = 0; i < 28; ++i) {
            // From index 7 on, each picture gets its own colour, so a pixel tells which picture
            // was drawn. No channel overflows: at index 27 they are 32 + 135 = 167, 48 + 81 = 129
            // and 64 + 27 = 91.
            const uint32_t colour = i < 7 ? kBodyColour : 0xFF000000u | uint32_t(0x203040 + i * 0x050301);
            mPictures.Set(IMAGE_TROPHY_TROPHY1_ID + i, KovaTest::MakeBlobImage(sizes[i][0], sizes[i][1], colour));
        }
        mFonts.Set(mFontHost, FONT_MEDIUM_OUTLINE_ID);
        mFonts.Set(mFontHost, FONT_MEDIUM_OUTLINE2_ID);
        mStrings = TrophyStrings::Complete();
    }
    // A table whose trophy at position 1 (string 780) has the keys.
    TrophyInfo& Trophy(const char* flair, const char* color, const char* body, const char* title = "Crowned")
    {
        // The title and all three keys are written on every call, so nothing remains from an
        // earlier call in the same test. The table is loaded again each time, so tests finish with
        // one result before asking for the next.
        mStrings.SetTrophy(780, title, "About");
        mStrings.Set(780, "flair", flair);
        mStrings.Set(780, "color", color);
        mStrings.Set(780, "trophy", body);
        Kova::TrophyMgrTestAccess::SetStringTable(mMgr, &mStrings);
        EXPECT_TRUE(mMgr.LoadTrophies()) << mMgr.GetErrorText().ToNarrow();
        return *mMgr.GetTrophy(1, false);
    }
    static uint32_t Pixel(MemoryImage& image, int x, int y) { return GetImagePixel(&image, x, y); }

    // The manager is declared last and so is destroyed first, while the pictures, fonts and
    // strings it uses still exist.
    KovaTest::ResourcePictures mPictures;
    KovaTest::TestFontHost mFontHost;
    KovaTest::ResourceFonts mFonts;
    TrophyStrings mStrings;
    TrophyMgr mMgr{nullptr, nullptr};
};

TEST_F(TrophyPictureTest, PlainBodyWithCaptionBelow)
{
    // The colour and body keys count from 1: colour 1 is colour 0 in code and leaves the picture
    // as it is, and body 3 is the third size in SetUp, 90 by 99.
    TrophyInfo& t = Trophy("", "1", "3", "Hi");
    mMgr.EnsurePicture(t);
    ASSERT_NE(t.mPicture, nullptr);
    // mPictureHeight is the height without the caption, so it stays at the body's 99 while the
    // whole picture is taller.
    EXPECT_EQ(t.mPictureHeight, 99);
    EXPECT_EQ(t.mPicture->GetWidth(), 90) << "a short caption stays inside the body's width";
    EXPECT_GT(t.mPicture->GetHeight(), 99);
    EXPECT_TRUE(Near(Pixel(*t.mPicture, 45, 50), kBodyColour)) << "colour 0 leaves the body alone";
    EXPECT_EQ(Kova::TrophyMgrTestAccess::CountTintedImages(mMgr), 0);
}

TEST_F(TrophyPictureTest, CrownInFrontAndLaurelBehind)
{
    Image* crown = nullptr;
    int x = 0, y = 0;
    TrophyInfo& t = Trophy("Crown,Laurel", "1", "1");
    ASSERT_TRUE(mMgr.GetFlairPlacement(t, TrophyFlair_Crown, 1, crown, x, y));
    // The crown is 30 wide and centred on the 104 wide body: (104 - 30) / 2 = 37.
    EXPECT_EQ(x, 37);
    EXPECT_EQ(y, 4);
    EXPECT_FALSE(mMgr.GetFlairPlacement(t, TrophyFlair_Crown, -1, crown, x, y)) << "not behind";
    Image* laurel = nullptr;
    ASSERT_TRUE(mMgr.GetFlairPlacement(t, TrophyFlair_Laurel, -1, laurel, x, y));
    // The laurel is 118 by 68, wider than the body, so centring gives (104 - 118) / 2 = -7. Its
    // lower edge meets the body's, which puts the top at 81 - 68 = 13.
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, 13);
    EXPECT_FALSE(mMgr.GetFlairPlacement(t, TrophyFlair_Laurel, 1, laurel, x, y)) << "not in front";
    EXPECT_FALSE(mMgr.GetFlairPlacement(t, TrophyFlair_Ring, 0, laurel, x, y)) << "a flair it lacks";

    mMgr.EnsurePicture(*mMgr.GetTrophy(1, true));
    MemoryImage& picture = *t.mPicture;
    // The laurel widens the picture by 7 to the left: the body starts at x 7.
    EXPECT_EQ(picture.GetWidth(), 118);
    // The body's middle column is 52, moved right by the 7 the laurel adds. The laurel covers rows
    // 13 to 80, so row 40 shows the body's colour only if the body is drawn after it.
    EXPECT_TRUE(Near(Pixel(picture, 7 + 52, 40), kBodyColour)) << "the body covers the laurel";
    EXPECT_TRUE(Near(Pixel(picture, 7 + 37 + 15, 4 + 12), Pixel(*static_cast<MemoryImage*>(crown), 15, 12)))
        << "the crown covers the body";
}

TEST_F(TrophyPictureTest, TrophiesOfOneColourShareTheRecolouredBody)
{
    Trophy("", "2", "5");
    // Positions 4 and 5 have body 3 and colour 1 by the table.
    TrophyInfo* a = mMgr.GetTrophy(4, true);
    TrophyInfo* b = mMgr.GetTrophy(5, true);
    // Only the pictures of positions 4 and 5 have been built, so one recoloured body serves both.
    // Position 1 has been loaded but not drawn and adds none.
    EXPECT_EQ(Kova::TrophyMgrTestAccess::CountTintedImages(mMgr), 1);
    EXPECT_EQ(mMgr.GetTintedImage(IMAGE_TROPHY_TROPHY3_ID, 1), mMgr.GetTintedImage(IMAGE_TROPHY_TROPHY3_ID, 1));
    EXPECT_EQ(Pixel(*a->mPicture, 45, 50), Pixel(*b->mPicture, 45, 50));
    EXPECT_FALSE(Near(Pixel(*a->mPicture, 45, 50), kBodyColour)) << "silver is not gold";
}

TEST_F(TrophyPictureTest, TallCaptionMovesUpOverTheBody)
{
    TrophyInfo& bare = Trophy("", "1", "3", "");
    // BuildPicture hands over a picture that the test owns, so it outlasts the second Trophy call,
    // which changes the same entry.
    const std::unique_ptr<MemoryImage> without = mMgr.BuildPicture(bare);
    TrophyInfo& t = Trophy("", "1", "3", "One\nTwo\nThree\nFour");
    mMgr.EnsurePicture(t);
    Graphics measure;
    measure.SetFont(FONT_MEDIUM_OUTLINE);
    // The width of 2000 leaves room for each line, so only the line breaks in the title count
    // towards the height.
    const int height = measure.MeasureWrappedHeight(2000, t.mTitle, 17);
    ASSERT_GT(height, 50);
    ASSERT_EQ(t.mPicture->GetWidth(), without->GetWidth());
    EXPECT_EQ(t.mPicture->GetHeight(), height + 99 + 8);
    // The first row the caption changes lies inside the body, where the
    // raised box starts.
    int firstRow = -1;
    for (int y = 0; y < without->GetHeight() && firstRow < 0; ++y)
        for (int x = 0; x < without->GetWidth(); ++x)
            if (Pixel(*t.mPicture, x, y) != Pixel(*without, x, y)) {
                firstRow = y;
                break;
            }
    // For a caption 60 high the first changed row must be at least 99 - 60 + 44 = 83 and still
    // above 99, the body's lower edge. The two pictures can be compared pixel by pixel because
    // their widths were asserted equal.
    EXPECT_GE(firstRow, 99 - height + 44);
    EXPECT_LT(firstRow, 99);
}

TEST_F(TrophyPictureTest, MissingPictureIsOnePlaceholderNeverRecoloured)
{
    mPictures.Set(IMAGE_TROPHY_RING_ID, nullptr);
    Image* first = mMgr.GetTintedImage(IMAGE_TROPHY_RING_ID, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), 10);
    EXPECT_EQ(first->GetHeight(), 10);
    // The same pointer comes back for each colour, so one placeholder stands in for all variants
    // and no recoloured copy is made.
    EXPECT_EQ(mMgr.GetTintedImage(IMAGE_TROPHY_RING_ID, 2), first);
    EXPECT_EQ(mMgr.GetTintedImage(IMAGE_TROPHY_RING_ID, 0), first);
    EXPECT_EQ(Kova::TrophyMgrTestAccess::CountTintedImages(mMgr), 0);
}

TEST_F(TrophyPictureTest, ReleaseThenDrawBuildsAgain)
{
    Trophy("Ring", "2", "2");
    TrophyInfo* t = mMgr.GetTrophy(1, true);
    ASSERT_NE(t->mPicture, nullptr);
    RelaxBadgeInfo* badge = mMgr.GetBadgeForScore(600);
    ASSERT_NE(badge, nullptr);
    // The trophy uses colour 1 for its body and its ring. Score 600 falls to the badge at 500,
    // whose variant is 1 as well, which makes the third copy.
    EXPECT_EQ(Kova::TrophyMgrTestAccess::CountTintedImages(mMgr), 3) << "body, ring and badge in colour 1";
    mMgr.ReleasePictures();
    EXPECT_EQ(t->mPicture, nullptr);
    EXPECT_EQ(badge->mPicture, nullptr);
    // Releasing also puts the variant back to 3. The badge object itself stays, and the next
    // GetBadgeForScore fills it again.
    EXPECT_EQ(badge->mVariant, 3);
    EXPECT_EQ(Kova::TrophyMgrTestAccess::CountTintedImages(mMgr), 0);
    EXPECT_NE(mMgr.GetTrophy(1, true)->mPicture, nullptr);
    EXPECT_EQ(mMgr.GetBadgeForScore(600), badge);
    EXPECT_NE(badge->mPicture, nullptr);
}

TEST_F(TrophyPictureTest, BadgesByScore)
{
    struct Case {
        int mScore, mBadge, mThreshold, mVariant, mNext, mPrevious;
    };
    // A score takes the highest badge it reaches: 12000 gets the one at 10000, with 15000 next and
    // 7500 before it. Above the last threshold next is 0, and a negative score has no badge.
    const Case cases[] = {
        {0, 0, 0, 3, 500, 0},
        {499, 0, 0, 3, 500, 0},
        {500, 1, 500, 1, 1000, 0},
        {1000, 2, 1000, 0, 2500, 500},
        {12000, 6, 10000, 0, 15000, 7500},
        {10000000, 19, 10000000, 0, 0, 1000000},
        {2000000000, 19, 10000000, 0, 0, 1000000},
        {-1, -1, 0, 0, 0, 0},
    };
    Trophy("", "1", "1");
    for (const Case& c : cases) {
        // The starting value of -5 is not a possible answer, so a call that leaves previous
        // unwritten shows up.
        int previous = -5;
        EXPECT_EQ(mMgr.GetNextBadgeThreshold(c.mScore, &previous), c.mNext) << c.mScore;
        EXPECT_EQ(previous, c.mPrevious) << c.mScore;
        RelaxBadgeInfo* badge = mMgr.GetBadgeForScore(c.mScore);
        if (c.mBadge < 0) {
            EXPECT_EQ(badge, nullptr);
            continue;
        }
        ASSERT_NE(badge, nullptr) << c.mScore;
        EXPECT_EQ(badge->mThreshold, c.mThreshold) << c.mScore;
        EXPECT_EQ(badge->mVariant, c.mVariant) << c.mScore;
        // Only the first badge owns its picture. The others point to shared ones, which matters
        // when pictures are released.
        EXPECT_EQ(badge->mOwnsPicture, c.mBadge == 0) << c.mScore;
        EXPECT_EQ(badge->GetLabelHeight(), c.mBadge == 0 ? 0 : FONT_MEDIUM_OUTLINE2->GetHeight());
    }
    EXPECT_EQ(mMgr.GetBadgeForScore(12000)->mPicture, ResourceIds::GetImageById(IMAGE_TROPHY_BADGE3_ID))
        << "badge 6 is IMAGE_TROPHY_BADGE3 itself";
    EXPECT_EQ(mMgr.GetBadgeForScore(10000000)->mPicture, ResourceIds::GetImageById(IMAGE_TROPHY_BADGE10_ID));
}

TEST_F(TrophyPictureTest, BadgeDrawsPictureAndLabel)
{
    Trophy("", "1", "1");
    RelaxBadgeInfo* badge = mMgr.GetBadgeForScore(500);
    ASSERT_NE(badge, nullptr);
    MemoryImage canvas;
    canvas.Create(120, 100);
    Graphics g(&canvas);
    // The badge is 64 by 64 and centred on x 60 from row 0, so its middle is at row 32. It ends
    // before row 70, where the label starts, so the pixels counted from there on belong to the
    // label.
    badge->Draw(g, 60, 0, 70);
    EXPECT_NE(GetImagePixel(&canvas, 60, 32), 0u) << "the badge";
    int labelPixels = 0;
    for (int y = 70; y < 100; ++y)
        for (int x = 0; x < 120; ++x)
            labelPixels += GetImagePixel(&canvas, x, y) != 0;
    EXPECT_GT(labelPixels, 20) << "the label below";
}

TEST_F(TrophyPictureTest, GoldenComposedTrophies)
{
    struct Case {
        const char* mName;
        const char* mFlair;
        const char* mColor;
        const char* mBody;
    };
    // The cases cover a plain body, flairs behind and in front, both recolourings and all eleven
    // flairs on the narrowest body. The stored pictures depend on the sizes and colours in SetUp,
    // so changing those means new ones.
    const Case cases[] = {
        {"plain_body3", "", "1", "3"},
        {"crown_laurel_body1", "Crown,Laurel", "1", "1"},
        {"silver_wings_star_body5", "BirdWingsWide,BigStar", "2", "5"},
        {"bronze_ribbon_three_stars_body6", "BigRibbon,ThreeStars", "3", "6"},
        {"every_flair_body4", "Laurel,ButterflyWings,Ring,Horseshoe,BirdWings,BirdWingsWide,BigRibbon,Ribbon,BigStar,"
                              "Crown,ThreeStars", "1", "4"},
    };
    for (const Case& c : cases) {
        TrophyInfo& t = Trophy(c.mFlair, c.mColor, c.mBody, "Golden Cup");
        mMgr.EnsurePicture(t);
        ASSERT_NE(t.mPicture, nullptr);
        KovaTest::ExpectMatchesGoldenPng(t.mPicture->GetBits(), t.mPicture->GetWidth(), t.mPicture->GetHeight(),
                                         std::string(KOVA_TEST_DIR) + "/game/progress/golden/" + c.mName + ".png");
    }
}

} // namespace
