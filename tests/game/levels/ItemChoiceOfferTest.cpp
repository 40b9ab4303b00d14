// The offers made before a level: the fixed pairs, the upgrade rule, the
// general rule with its unlock step and availability, the fallback, and two
// walks over 120 levels kept as goldens for a person to read.

#include "tests/game/levels/ChoiceTestSupport.h"

#include "OruLib/TextUtil.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using namespace Kova;
using KovaTest::ChoiceCatalogueTest;

class ChoiceOfferTest : public ChoiceCatalogueTest {
protected:
    // The offer for level number L of a profile whose first choices are given
    // (the rest of the levels before L chose nothing).
    std::vector<int> Offer(std::vector<uint8_t> choices, int levelNumber)
    {
        if (int(choices.size()) < levelNumber - 1)
            choices.resize(size_t(levelNumber - 1), 0);
        mProfile = ProfileWith(choices);
        std::vector<ItemChoice> offer;
        Mgr().GetChoicesForLevel(*mProfile, offer, levelNumber);
        return Ids(offer);
    }
    // The general rule's candidates (before rotation) for level L.
    std::vector<int> Candidates(std::vector<uint8_t> choices, int levelNumber)
    {
        mProfile = ProfileWith(choices);
        Mgr().ApplyChoices(*mProfile, levelNumber - 1);
        std::vector<ItemChoice> out;
        (void)Mgr().CollectGeneralCandidates(out, levelNumber);
        return Ids(out);
    }
    static bool Has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

    std::unique_ptr<TozzleProfile> mProfile;
};

TEST_F(ChoiceOfferTest, TheFirstLevelsHaveFixedOffers)
{
    struct Case
    {
        std::vector<uint8_t> mChoices;
        int mLevel;
        std::vector<int> mOffer;
    };
    const Case cases[] = {
        {{}, 1, {}},
        {{}, 0, {}},
        {{}, -3, {}},
        {{}, 2, {52, 56}},
        {{52}, 3, {94, 95}},
        {{52, 94}, 4, {26, 23}},
        // A replayed game is offered the same pairs, chosen or not.
        {{52, 56, 94, 95, 26, 23}, 2, {52, 56}},
        {{52, 56, 94, 95, 26, 23}, 3, {94, 95}},
        {{52, 56, 94, 95, 26, 23}, 4, {26, 23}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Offer(c.mChoices, c.mLevel), c.mOffer) << "level " << c.mLevel;
}

TEST_F(ChoiceOfferTest, UpgradeLevels)
{
    EXPECT_EQ(Offer({}, 9), (std::vector<int>{108, 109, 112}));
    EXPECT_EQ(Offer({108, 109}, 14), (std::vector<int>{110, 111, 112}));
    EXPECT_EQ(Offer({108, 109, 110, 111, 112, 113, 114, 115}, 19).size(), 3u) << "one upgrade left: general rule too";
    EXPECT_TRUE(Has(Offer({108, 109, 110, 111, 112, 113, 114, 115}, 19), 116));
    // Level 49 drops a choice of two or more upgrades; one left is offered with the others.
    const std::vector<int> many = Offer({108}, 49);
    EXPECT_EQ(many.size(), 3u);
    EXPECT_TRUE(std::none_of(many.begin(), many.end(), [](int id) { return id >= 108; }));
    EXPECT_TRUE(Has(Offer({108, 109, 110, 111, 112, 113, 114, 115}, 49), 116));
    // The first level of a stage keeps them.
    EXPECT_EQ(Offer({108}, 46), (std::vector<int>{109, 110, 112}));
    // Other levels have no upgrade step.
    for (int level : {10, 47, 48, 50})
    {
        const std::vector<int> ids = Offer({}, level);
        EXPECT_TRUE(std::none_of(ids.begin(), ids.end(), [](int id) { return id >= 108; })) << level;
    }
}

TEST_F(ChoiceOfferTest, TheUnlockStepOpensRanks)
{
    // Cereals (rank 5, breakfast) need the milk glass.
    EXPECT_FALSE(Has(Candidates({19}, 13), 14)) << "u = 4";
    EXPECT_TRUE(Has(Candidates({19}, 16), 14)) << "u = 5";
    EXPECT_FALSE(Has(Candidates({}, 16), 14)) << "no milk glass: the category offers nothing";
    EXPECT_FALSE(Has(Candidates({}, 16), 15));
    // Category 21 reaches id 44 (rank 1) only behind ids 42 and 43 (rank 10).
    EXPECT_TRUE(Candidates({75}, 26).size() >= 1);
    EXPECT_FALSE(Has(Candidates({75}, 26), 42)) << "u = 8";
    EXPECT_TRUE(Has(Candidates({75}, 32), 42));
    EXPECT_FALSE(Has(Candidates({75, 42, 43}, 29), 44)) << "rank 10 above u = 9 ends the walk";
    EXPECT_TRUE(Has(Candidates({75, 42, 43}, 32), 44));
    EXPECT_FALSE(Has(Candidates({42, 43}, 32), 44)) << "no lettuce under Salad";
}

TEST_F(ChoiceOfferTest, AvailabilityOfTheGuardedCategories)
{
    struct Case
    {
        std::vector<uint8_t> mChoices;
        int mId;
        bool mAvailable;
    };
    const Case cases[] = {
        {{}, 63, false},          {{60}, 63, true},       {{62}, 66, true},
        {{}, 48, true},           {{}, 50, false},        {{59}, 50, true},
        {{}, 14, false},          {{19}, 14, true},       {{19, 16}, 17, false},
        {{19, 16, 27, 28, 29}, 17, true},                 {{19, 27, 28, 29}, 17, false},
        {{}, 42, false},          {{75}, 42, true},
        {{}, 106, false},         {{102}, 106, false},    {{102, 103}, 106, true},
        {{105}, 107, false},      {{105, 86, 87, 88}, 107, true},
        {{}, 105, true},          {{}, 33, true},
    };
    for (const Case& c : cases)
    {
        mProfile = ProfileWith(c.mChoices);
        Mgr().ApplyChoices(*mProfile, 100);
        EXPECT_EQ(Mgr().IsChoiceAvailable(*Mgr().GetChoice(c.mId)), c.mAvailable) << c.mId;
    }
}

TEST_F(ChoiceOfferTest, TheFallbackNeverPassesASoloRecord)
{
    // Lunch level 5 with almost everything chosen: the general rule finds few.
    std::vector<uint8_t> chosen = {52, 56, 94, 95};
    const std::vector<int> offer = Offer(chosen, 5);
    EXPECT_LE(offer.size(), 3u);
    // Fallback straight from an empty offer on a lunch level: sandwiches are
    // solo, so one per category.
    mProfile = ProfileWith(std::vector<uint8_t>(4, 0));
    Mgr().ApplyChoices(*mProfile, 4);
    Mgr().mCurLevelIndex = 4;
    std::vector<ItemChoice> out;
    Mgr().GetFallbackChoices(out, 10);
    const std::vector<int> ids = Ids(out);
    EXPECT_TRUE(Has(ids, 33));
    EXPECT_FALSE(Has(ids, 34)) << "33 is solo";
    EXPECT_TRUE(Has(ids, 52));
    EXPECT_TRUE(Has(ids, 53)) << "two from a category";
    EXPECT_FALSE(Has(ids, 54));
    // A chosen solo record ends its category's walk.
    mProfile = ProfileWith({33, 0, 0, 0});
    Mgr().ApplyChoices(*mProfile, 4);
    out.clear();
    Mgr().GetFallbackChoices(out, 10);
    EXPECT_FALSE(Has(Ids(out), 34));
    // The starting records stay in front and are marked chosen.
    out.clear();
    Mgr().CopyCategoryChoice(7, 0, out);
    Mgr().GetFallbackChoices(out, 3);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].mId, 60);
    EXPECT_EQ(Mgr().mChosenIds.count(60), 1u);
}

TEST_F(ChoiceOfferTest, TheSameProfileGetsTheSameOffer)
{
    const std::vector<uint8_t> choices = {52, 94, 26, 0, 33, 10, 75, 108};
    EXPECT_EQ(Offer(choices, 25), Offer(choices, 25));
    EXPECT_EQ(Mgr().mCurLevelIndex, 24);
}

TEST_F(ChoiceOfferTest, OffersIgnoreBytesThatNameNoRecord)
{
    const std::vector<int> clean = Offer({52, 94, 26}, 7);
    EXPECT_EQ(Offer({52, 94, 26, 0, 117, 255}, 7), clean);
    for (int level = 1; level <= 120; ++level)
        EXPECT_LE(Offer(std::vector<uint8_t>(130, 255), level).size(), 3u);
}

// One line per level: meal, offered ids and names, the pick.
std::string WalkLine(int level, const std::vector<ItemChoice>& offer, int pick)
{
    static const char* const meals[] = {"breakfast", "lunch", "dinner"};
    std::ostringstream line;
    line << "L" << level << " " << meals[(level - 1) % 3] << ":";
    for (const ItemChoice& choice : offer)
        line << " " << choice.mId << " " << choice.mName.ToUtf8() << ";";
    line << " -> " << pick << "\n";
    return line.str();
}

void CompareWithGolden(const std::string& text, const std::string& name)
{
    const std::string path = std::string(KOVA_TEST_DIR) + "/game/levels/golden/" + name;
    if (std::getenv("KOVA_UPDATE_GOLDEN"))
        std::ofstream(path, std::ios::binary) << text;
    std::ifstream in(path, std::ios::binary);
    const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, golden) << name;
}

TEST_F(ChoiceOfferTest, WalkTakingTheFirstOffer)
{
    mProfile = ProfileWith({});
    std::string text;
    std::vector<ItemChoice> offer;
    for (int level = 1; level <= 120; ++level)
    {
        Mgr().GetChoicesForLevel(*mProfile, offer, level);
        ASSERT_LE(offer.size(), 3u);
        const int pick = offer.empty() ? 0 : offer[0].mId;
        mProfile->SetLevelChoice(pick, level - 1);
        text += WalkLine(level, offer, pick);
        for (const ItemChoice& choice : offer)
        {
            const bool chosenBefore = level > 4 && Mgr().IsChoiceChosen(choice.mId, *mProfile, level - 1);
            EXPECT_FALSE(chosenBefore) << "level " << level << " offers chosen id " << choice.mId;
        }
    }
    CompareWithGolden(text, "walk_first.txt");
}

TEST_F(ChoiceOfferTest, WalkPickingAutomatically)
{
    RandomSeed(4357);
    mProfile = ProfileWith({});
    Mgr().AutoPickChoices(*mProfile, 119);
    ASSERT_EQ(mProfile->mLevelChoices.size(), 120u);
    // The same walk again, printed with the offers it chose from.
    auto replay = ProfileWith({});
    std::string text;
    std::vector<ItemChoice> offer;
    for (int level = 1; level <= 120; ++level)
    {
        replay->mLevelChoices.assign(mProfile->mLevelChoices.begin(), mProfile->mLevelChoices.begin() + (level - 1));
        Mgr().GetChoicesForLevel(*replay, offer, level);
        const int pick = mProfile->mLevelChoices[size_t(level - 1)];
        const std::vector<int> ids = Ids(offer);
        EXPECT_TRUE(offer.empty() ? pick == 0 : Has(ids, pick)) << "level " << level;
        text += WalkLine(level, offer, pick);
    }
    CompareWithGolden(text, "walk_auto.txt");
    RandomSeed(4357);
}

TEST_F(ChoiceOfferTest, AutoPickingWhileReplayingFillsTheReplayCopy)
{
    mProfile = ProfileWith({52, 94});
    mProfile->BeginChoiceReplay(2);
    Mgr().AutoPickChoices(*mProfile, 5);
    EXPECT_EQ(mProfile->mLevelChoices, (std::vector<uint8_t>{52, 94}));
    EXPECT_EQ(mProfile->mReplayChoices.size(), 6u);
    EXPECT_EQ(mProfile->mReplayChoices[0], 0) << "level 1 offers nothing";
}

} // namespace
