// The application's language support that no start runs yet: the font group
// and the outline retry of a language, the localised picture folder, the
// outline fallbacks of the game fonts, and the copy of the rooms into the
// second game's levels.

#include "game/levels/LevelParser.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/ImageFont.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "tests/game/app/StartAppSupport.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

using namespace Kova;
using KovaTest::StartApp;

/// Sets gLanguage for one test and puts it back.
class LanguageScope {
public:
    // The initialiser copies the old language before the body overwrites it.
    explicit LanguageScope(const std::string& language) : mSaved(gLanguage) { gLanguage = language; }
    ~LanguageScope() { gLanguage = mSaved; }
    // A copy would restore the global a second time, perhaps after another scope had set it.
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    std::string mSaved;
};

class LanguageSupportTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so parser levels and fonts set up
    // through one application object do not reach the next test's object.
    StartApp mApp;
};

struct LanguageCase {
    const char* language;
    // Empty when the language has no font group of its own, as for "de" and "pt-br", which still
    // get a picture folder.
    const char* fontGroup;
    bool outlineRetry;
    const char* localizedPrefix;
};

TEST_F(LanguageSupportTest, FontGroupOutlineRetryAndPictureFolderFollowTheLanguage)
{
    const LanguageCase cases[] = {
        {"", "", false, ""},
        {"en", "", false, ""},
        {"de", "", false, "localization/lang/de/"},
        {"pt-br", "", false, "localization/lang/pt-br/"},
        {"ru", "Fonts_ru", false, "localization/lang/ru/"},
        {"ja", "Fonts_ja", true, "localization/lang/ja/"},
        {"ko", "Fonts_ko", true, "localization/lang/ko/"},
        {"zh", "Fonts_zh", true, "localization/lang/zh/"},
    };
    // The prefix is global state that outlives this test. The checks in the loop are non-fatal, so
    // the restore after it is reached even when a row fails.
    const std::string savedPrefix = GetLocalizedImagePrefix();
    for (const auto& c : cases) {
        LanguageScope language(c.language);
        EXPECT_EQ(mApp.GetLanguageFontGroup(), c.fontGroup) << c.language;
        EXPECT_EQ(mApp.NeedsOutlineRetry(), c.outlineRetry) << c.language;
        // A value no row expects shows that the call really writes the prefix: for "" and "en" it
        // must clear it, not just leave it alone.
        SetLocalizedImagePrefix("stale");
        mApp.SetLocalizedFolder();
        EXPECT_EQ(GetLocalizedImagePrefix(), c.localizedPrefix) << c.language;
    }
    SetLocalizedImagePrefix(savedPrefix);
}

/// An in-memory image font of one layer: the given height and characters.
struct TestFont {
    // Declared before the font that is built on its address, so it is destroyed after the font.
    MemoryImage mImage;
    std::unique_ptr<ImageFont> mFont;

    TestFont(int height, std::initializer_list<uint16_t> chars)
    {
        mImage.Create(8, 8);
        mFont = std::make_unique<ImageFont>(&mImage, false);
        // The tests need no font file: the layer that comes with the picture constructor is filled
        // in by hand.
        FontLayer& layer = mFont->mFontData->mFontLayerList.front();
        layer.mAscent = height;
        layer.mHeight = height;
        layer.mDefaultHeight = height; // 0 leaves the font without a height
        for (uint16_t c : chars) {
            CharData& glyph = layer.GetOrCreateCharData(c);
            // The glyphs share the same 8 by 8 picture area; the tests look at widths, not at what
            // is drawn.
            glyph.mWidth = 8;
            glyph.mImageRect = Rect(0, 0, 8, 8);
        }
    }
};

/// The four game fonts and the language's pair put in their globals for one test.
class FontSlots {
public:
    // Build this after the fonts it is given, so that the globals get their old pointers back
    // before those fonts are destroyed.
    FontSlots(const std::array<Font*, 4>& game, ResourceId languageFont, Font* medium, Font* large)
    {
        for (size_t i = 0; i < kGame.size(); ++i)
            Put(kGame[i], game[i]);
        Put(languageFont, medium);
        // Relies on the id of a language's large font directly following that of its medium font.
        Put(languageFont + 1, large);
    }
    ~FontSlots()
    {
        // Restoring in the order of saving works because the slots differ. A slot put twice would
        // end up with the first test font instead of its original.
        for (auto& [slot, old] : mSaved)
            *slot = old;
    }
    FontSlots(const FontSlots&) = delete;
    FontSlots& operator=(const FontSlots&) = delete;

    // The order is shared with the font arrays the tests pass in and with the expected scales,
    // which are matched by index.
    static constexpr std::array<ResourceId, 4> kGame = {FONT_SMALL_ID, FONT_SMALL_PLUS_ID, FONT_MEDIUM_ID,
                                                        FONT_MEDIUM_PLUS_ID};

private:
    // A separate void function because fatal assertions return from the function they stand in,
    // which a constructor does not allow. A failure here leaves only this slot unset.
    void Put(ResourceId id, Font* font)
    {
        Font** slot = ResourceIds::GetFontSlotById(id);
        ASSERT_NE(slot, nullptr) << id;
        mSaved.emplace_back(slot, *slot);
        *slot = font;
    }
    std::vector<std::pair<Font**, Font*>> mSaved;
};

// The letter U+042F, given to the language fonts below but not to the game fonts, so a width for
// it in a game font must come from a fallback.
constexpr uint16_t kCyrillicYa = 0x42F;

TEST_F(LanguageSupportTest, OutlineFallbacksBackTheGameFontsWithWhatTheyLack)
{
    // The last height is 0 on purpose: it reaches the case in which no ratio can be formed and the
    // scale must be 1.
    TestFont small(12, {'a'}), smallPlus(13, {'a'}), medium(16, {'a'}), mediumPlus(0, {'a'});
    TestFont languageMedium(24, {'a', kCyrillicYa}), languageLarge(32, {'a', kCyrillicYa});
    const std::array<ImageFont*, 4> game = {small.mFont.get(), smallPlus.mFont.get(), medium.mFont.get(),
                                            mediumPlus.mFont.get()};
    FontSlots slots({game[0], game[1], game[2], game[3]}, FONT_RU_ARIAL_MEDIUM_ID, languageMedium.mFont.get(),
                    languageLarge.mFont.get());

    {
        // The inner block puts the language back before Russian is set, and the empty lists
        // checked here make the later count of one fallback meaningful.
        LanguageScope english("en");
        mApp.SetupOutlineFonts();
        for (ImageFont* font : game)
            EXPECT_TRUE(font->mFallbackFonts.empty()) << "a language without its own font adds nothing";
    }
    LanguageScope russian("ru");
    mApp.SetupOutlineFonts();
    // The scale is the ratio of the heights, 1 when the game font has none.
    const float scales[] = {12.0f / 24.0f, 13.0f / 24.0f, 16.0f / 32.0f, 1.0f};
    // The two small fonts are measured against the language's medium font and the two medium fonts
    // against its large one: 12 / 24 gives 0.5, and so does 16 / 32.
    for (size_t i = 0; i < game.size(); ++i) {
        // Fatal, because taking the front of an empty list below would be undefined.
        ASSERT_EQ(game[i]->mFallbackFonts.size(), 1u) << i;
        ImageFont& fallback = *game[i]->mFallbackFonts.front();
        EXPECT_TRUE(fallback.HasTag("OUTLINE")) << i;
        EXPECT_FLOAT_EQ(fallback.mScale, scales[i]) << i;
        EXPECT_EQ(fallback.CharWidth('a'), 0) << "blanked where the game font has the character, " << i;
        EXPECT_GT(fallback.CharWidth(kCyrillicYa), 0) << i;
        EXPECT_GT(game[i]->CharWidth(kCyrillicYa), 0) << "the game font now draws it, " << i;
    }
    // Blanking must happen on a copy: the same medium font backs both small fonts, at different
    // scales, and is still a global of its own.
    EXPECT_EQ(languageMedium.mFont->CharWidth('a'), 8) << "the language's own font keeps its characters";
    EXPECT_FALSE(languageMedium.mFont->HasTag("OUTLINE"));
}

// The system fonts of the second pass draw nothing on this platform and are
// no image fonts: only the language's own fonts back the game fonts.
TEST_F(LanguageSupportTest, TheSystemFontsOfTheRetryAddNothing)
{
    TestFont small(12, {'a'}), smallPlus(13, {'a'}), medium(16, {'a'}), mediumPlus(18, {'a'});
    // These fonts hold just U+3042, which the game fonts lack.
    TestFont languageMedium(24, {0x3042}), languageLarge(32, {0x3042});
    const std::array<ImageFont*, 4> game = {small.mFont.get(), smallPlus.mFont.get(), medium.mFont.get(),
                                            mediumPlus.mFont.get()};
    FontSlots slots({game[0], game[1], game[2], game[3]}, FONT_JA_ARIAL_MEDIUM_ID, languageMedium.mFont.get(),
                    languageLarge.mFont.get());
    LanguageScope japanese("ja");
    // Makes sure the second pass is really asked for; otherwise a count of one fallback would
    // prove nothing about it.
    ASSERT_TRUE(mApp.NeedsOutlineRetry());
    mApp.SetupOutlineFonts();
    for (ImageFont* font : game) {
        EXPECT_EQ(font->mFallbackFonts.size(), 1u);
        EXPECT_GT(font->CharWidth(0x3042), 0);
    }
}

TEST_F(LanguageSupportTest, OnlyTheSecondGameTakesTheFirstGamesRooms)
{
    // The first game gets more levels than the second, so the copy has to cope with lists of
    // different length.
    mApp.mGameParser->mLevels.resize(2);
    mApp.mGameParser->mLevels[0].mRoomImage = "a.png";
    mApp.mGameParser->mLevels[1].mRoomImage = "b.png";
    mApp.mGameExpParser->mLevels.resize(1);
    LevelParser other;
    other.mLevels.resize(1);

    // None of these three targets is the second game's parser, so each call must leave all rooms
    // as they are, the null one included.
    mApp.CopyExpansionVisuals(nullptr);
    mApp.CopyExpansionVisuals(&other);
    mApp.CopyExpansionVisuals(mApp.mGameParser.get());
    EXPECT_EQ(other.mLevels[0].mRoomImage, "");
    EXPECT_EQ(mApp.mGameExpParser->mLevels[0].mRoomImage, "");
    EXPECT_EQ(mApp.mGameParser->mLevels[0].mRoomImage, "a.png");

    mApp.CopyExpansionVisuals(mApp.mGameExpParser.get());
    // The second level's "b.png" has no counterpart and must not make the list grow. The check is
    // fatal because the next line indexes the list.
    ASSERT_EQ(mApp.mGameExpParser->mLevels.size(), 1u);
    EXPECT_EQ(mApp.mGameExpParser->mLevels[0].mRoomImage, "a.png");
}

} // namespace
