// The lessons that a menu choice brings at level start, with the game's real
// menu-item catalogue read through the level parser: every kind of choice
// that has a lesson exists in the catalogue, and each of its records starts
// the same lesson as the kind did over the small fake catalogue.

#include "game/board/TutorialMgr2.h"
#include "tests/game/levels/LevelLoadSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace Kova;

// Starts levels on the board harness with real catalogue records as the newest choice and checks
// which lesson the tutorial picks. The global catalogue is built once for the suite; before each
// test, SetUp copies every record's main type and upgrade into the harness's application and adds
// plain levels to start. A row of this struct names a kind of choice, the level to play and the
// lesson and text variant expected, and RecordsOf turns it into record ids. The last test uses the
// parser alone, to check the range of level indices it accepts.
struct KindCase {
    const char* mName;
    ItemType mMainType; // ITEM_TYPE_NONE: an upgrade
    int mUpgrade;
    int mPlayLevel;
    int mLesson;
    int mTextVariant;
};

class LessonChoiceCatalogueTest : public ::testing::Test {
protected:
    // The catalogue lives in the global gItemChoiceMgr, so it must be cleared afterwards or later
    // suites in the same program would find it filled. SetUp relies on it for the number of ids.
    static void SetUpTestSuite() { KovaTest::BuildGlobalChoiceCatalogue(); }
    static void TearDownTestSuite() { KovaTest::ClearGlobalChoiceCatalogue(); }

    void SetUp() override
    {
        // The harness's level source answers choices as the game's parser does.
        for (int id = 0; id < gItemChoiceMgr.GetChoiceCount(); ++id) {
            // Reset for each id, so that no record inherits the kinds of the one before. Ids the
            // parser does not know get no entry.
            ItemType mainType = ITEM_TYPE_NONE;
            int upgrade = 0;
            if (mParser.GetChoiceKinds(id, mainType, upgrade))
                mHarness.mApp.mChoices[id] = {mainType, upgrade};
        }
        // Makes levels 0 to 10, enough for the highest one played below, which is 7. Each queues a
        // single customer.
        for (int i = 0; i <= 10; ++i) {
            KovaTest::ScriptedLevel level;
            level.mSettings.mMode = LEVEL_MODE_ADVENTURE;
            level.mBuild = [](Board& board) { board.mQueue.emplace_back(new Customer); };
            mHarness.AddLevel(level);
        }
    }

    // The records of the catalogue with the kind.
    std::vector<int> RecordsOf(const KindCase& c) const
    {
        std::vector<int> ids;
        // An upgrade row matches on the upgrade number and needs a record without a main type:
        // "upgrade 2" finds only {ITEM_TYPE_NONE, 2}. An item row matches on the main type alone
        // and ignores the upgrade number.
        for (const auto& [id, kinds] : mHarness.mApp.mChoices)
            if (c.mMainType == ITEM_TYPE_NONE ? kinds.first == ITEM_TYPE_NONE && kinds.second == c.mUpgrade
                                              : kinds.first == c.mMainType)
                ids.push_back(id);
        return ids;
    }

    LevelParser mParser;
    KovaTest::BoardHarness mHarness;
};

TEST_F(LessonChoiceCatalogueTest, EveryLessonKindStartsItsLessonWithTheRealRecords)
{
    const KindCase cases[] = {
        {"cola", ITEM_LargeCola, 0, 2, LESSON_MACHINE, 0},
        {"fries", ITEM_LargeFries, 0, 2, LESSON_MACHINE, 0},
        {"upgrade 1", ITEM_TYPE_NONE, 1, 3, LESSON_TIP_METER, 0},
        {"upgrade 2", ITEM_TYPE_NONE, 2, 3, LESSON_SAMPLES, 0},
        {"upgrade 3", ITEM_TYPE_NONE, 3, 3, LESSON_ROBOT_UPGRADE, 0},
        {"toast", ITEM_Toast, 0, 6, LESSON_TOASTER, 1},
        {"waffle", ITEM_Waffle, 0, 6, LESSON_TOASTER, 0},
        {"muffin", ITEM_EnglishMuffin, 0, 6, LESSON_TOASTER, 0},
        {"chicken", ITEM_ChickenGrilled, 0, 7, LESSON_OVEN, 1},
        {"steak", ITEM_SteakGrilled, 0, 7, LESSON_OVEN, 0},
    };
    TozzleProfile& profile = *mHarness.mApp.mProfile;
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.mName);
        const std::vector<int> ids = RecordsOf(c);
        // Without this check a kind that has no records would pass unnoticed, as the loop below
        // would run zero times.
        EXPECT_FALSE(ids.empty()) << "no record of this kind in the catalogue";
        for (int id : ids) {
            SCOPED_TRACE(id);
            // All records share one profile, so the choices and seen flags of the previous start
            // must go first. Waffle and muffin, for example, expect the same lesson one after the
            // other.
            profile.ClearLevelChoices();
            profile.mSeenFlags = 0;
            profile.CurrentGame().mMaxLevel = c.mPlayLevel;
            // The choice is stored at the index of the level being played, which is also the
            // highest one reached, so it is the choice just made for that level.
            profile.SetLevelChoice(id, c.mPlayLevel);
            mHarness.Start(c.mPlayLevel);
            EXPECT_EQ(mHarness.mBoard->mTutorial->mLesson, c.mLesson);
            EXPECT_EQ(mHarness.mBoard->mTutorial->mTextVariant, c.mTextVariant);
        }
    }
}

TEST_F(LessonChoiceCatalogueTest, NoChoiceAndOtherRecordsStartNoLesson)
{
    // The first record that is neither a lesson's item nor an upgrade: a plain dish.
    const ItemType lessonTypes[] = {ITEM_LargeCola,     ITEM_LargeFries,     ITEM_Toast,       ITEM_Waffle,
                                    ITEM_EnglishMuffin, ITEM_ChickenGrilled, ITEM_SteakGrilled};
    // Stays -1 until a record fits, and the test for a negative value keeps the first match. Id 0
    // is passed over because it stands for no choice and is tried separately below.
    int plain = -1;
    for (const auto& [id, kinds] : mHarness.mApp.mChoices)
        if (plain < 0 && id > 0 && kinds.first != ITEM_TYPE_NONE && kinds.second == 0 &&
            std::find(std::begin(lessonTypes), std::end(lessonTypes), kinds.first) == std::end(lessonTypes))
            plain = id;
    ASSERT_GT(plain, 0);
    TozzleProfile& profile = *mHarness.mApp.mProfile;
    for (int id : {0, plain}) {
        SCOPED_TRACE(id);
        profile.ClearLevelChoices();
        profile.mSeenFlags = 0;
        profile.CurrentGame().mMaxLevel = 5;
        profile.SetLevelChoice(id, 5);
        mHarness.Start(5);
        EXPECT_EQ(mHarness.mBoard->mTutorial->mLesson, 0);
    }
}

TEST_F(LessonChoiceCatalogueTest, ParserGivesLevelCopiesOnlyInsideItsList)
{
    // The world is built before the skip, so it needs some path even in a build without game data.
    KovaTest::LevelLoadWorld world(KovaTest::kLevelDataDir.empty() ? "." : KovaTest::kLevelDataDir);
    if (KovaTest::kLevelDataDir.empty())
        GTEST_SKIP() << "this build makes no game data";
    // Gives the parser the catalogue index for a choice's name, and is in place before the game
    // file is read.
    mParser.mChoiceLookup = [](const std::string& name) { return gItemChoiceMgr.FindChoiceIndex(name); };
    ASSERT_TRUE(mParser.LoadGameFile("levels/Game.xml")) << mParser.GetErrorText().ToNarrow();
    LevelSettings level;
    ASSERT_TRUE(mParser.GetLevelSettingsAt(0, level));
    EXPECT_EQ(level.mLevelIndex, 0);
    ASSERT_TRUE(mParser.GetLevelSettingsAt(mParser.GetLevelCount() - 1, level));
    EXPECT_EQ(level.mLevelIndex, mParser.GetLevelCount() - 1);
    // Valid indices run from 0 to the count less one, so both neighbours of that range must be
    // refused.
    EXPECT_FALSE(mParser.GetLevelSettingsAt(-1, level));
    EXPECT_FALSE(mParser.GetLevelSettingsAt(mParser.GetLevelCount(), level));
}

} // namespace
