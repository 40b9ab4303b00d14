// The game-file reader: levels from their defaults, stage tables, modes,
// and every error with the place it was found.

#include "game/levels/LevelParser.h"
#include "tools/checks/LevelReport.h"

#include "tests/game/levels/LevelTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;
using KovaTest::LevelFileTest;

class GameFileTest : public LevelFileTest
{
protected:
    // A level line with the attributes a level needs to be accepted.
    static std::string Level(const std::string& attributes)
    {
        // The newline puts each level on a line of its own, so the line numbers in error messages
        // can be counted from the calls. The three attributes given here must not be passed again,
        // because XML forbids repeating an attribute in an element.
        return "<Level LayoutFile=\"k.xml\" CustomerFile=\"c.xml\" CustomerId=\"C\" " + attributes + "/>\n";
    }
    void LoadText(const std::string& text)
    {
        mPath = Write("game.xml", text);
        ASSERT_TRUE(mParser.LoadGameFile(mPath)) << mParser.GetErrorText().ToNarrow();
    }
    std::string mPath;
};

TEST_F(GameFileTest, FullFixture)
{
    // Symbols have to be added before the load, because the reader picks the IfDef branches while
    // it reads.
    mParser.AddDefine("Lunch");
    ASSERT_TRUE(mParser.LoadGameFile(KovaTest::LevelFixture("game_full.xml"))) << mParser.GetErrorText().ToNarrow();
    // The loop below needs exactly six levels. GetLevel clamps its index, so with fewer levels it
    // would compare the last one again instead of failing clearly.
    ASSERT_EQ(mParser.GetLevelCount(), 6);
    struct Expect
    {
        const char* mId;
        int mStage, mStageLevel, mMode;
        const char* mLayout;
    };
    // The stage level restarts at 1 with each stage, while mLevelIndex runs on through the whole
    // file.
    const Expect expected[] = {{"Level 1", 1, 1, 0, "k_breakfast.xml"},  {"Two", 1, 2, 2, "k_lunch.xml"},
                               {"Included", 2, 1, 3, "k_special.xml"},   {"Plain", 2, 2, 0, "k_breakfast.xml"},
                               {"Challenge", 3, 1, 1, "k_lunch.xml"},    {"Relax", 3, 2, 2, "k_dinner.xml"}};
    for (int i = 0; i < 6; ++i)
    {
        const LevelSettings& level = *mParser.GetLevel(i);
        EXPECT_EQ(level.mId, expected[i].mId) << i;
        EXPECT_EQ(level.mLevelIndex, i);
        EXPECT_EQ(level.mStage, expected[i].mStage) << i;
        EXPECT_EQ(level.mStageLevel, expected[i].mStageLevel) << i;
        EXPECT_EQ(level.mMode, expected[i].mMode) << i;
        EXPECT_EQ(level.mLayoutFile, expected[i].mLayout) << i;
    }
    // First and last are zero-based level indexes, stages are numbered from 1: stage 2 holds the
    // levels with indexes 2 and 3.
    EXPECT_EQ(DescribeStages(mParser), "stage 1: first 0, 2 levels, last 1\n"
                                       "stage 2: first 2, 2 levels, last 3\n"
                                       "stage 3: first 4, 2 levels, last 5\n");
    EXPECT_EQ(DescribeModes(mParser), "mode More: 5,7,9\nmode Snacks: 5,7\n");
}

TEST_F(GameFileTest, FixtureFieldsByLevel)
{
    ASSERT_TRUE(mParser.LoadGameFile(KovaTest::LevelFixture("game_full.xml"))) << mParser.GetErrorText().ToNarrow();
    const LevelSettings& first = *mParser.GetLevel(0);
    EXPECT_EQ(first.mDescription, "The first day.");
    EXPECT_EQ(first.mShadowColor, 0x40102030u);
    EXPECT_EQ(first.mMedalGold, 900) << "from the defaults";
    EXPECT_EQ(first.mPowerupDuration[POWERUP_MONEY], 7) << "from the defaults";
    const LevelSettings& two = *mParser.GetLevel(1);
    EXPECT_EQ(two.mSeed, 42);
    EXPECT_FLOAT_EQ(two.mPatienceMult, 1.5f);
    EXPECT_TRUE(two.mSlideCustomersRight);
    EXPECT_EQ(two.mRoomImage, "room1.png") << "stage 2 is not known yet: the first level's room";
    const LevelSettings& plain = *mParser.GetLevel(3);
    EXPECT_EQ(plain.mCustomerSlots, 4);
    EXPECT_EQ(plain.mTipMeterFull, 500);
    EXPECT_EQ(plain.mTipMeterDec, 3);
    EXPECT_EQ(plain.mMinPatience, 200);
    EXPECT_EQ(plain.mSlotWaitMin, 250);
    EXPECT_EQ(plain.mInitCustomerDelay, 50);
    EXPECT_EQ(plain.mMaxLookAhead, 5);
    EXPECT_EQ(plain.mTestLevelNum, 2);
    EXPECT_TRUE(plain.mPruneByLayout);
    EXPECT_EQ(plain.mLevelBalance, "s1 c3");
    EXPECT_EQ(plain.mActiveLayout, "Fries");
    const LevelSettings& challenge = *mParser.GetLevel(4);
    EXPECT_EQ(challenge.mCustomerIntro, 20);
    // A negative goal is one that was written with a percent sign, so this is 150 percent and not
    // a debt.
    EXPECT_EQ(challenge.mEarningGoal, -150);
    EXPECT_EQ(challenge.mExpertGoal, 32) << "hexadecimal after 0x";
    EXPECT_EQ(challenge.mCloudImage2, "cloud2.png") << "first level of stage 1";
    const LevelSettings& relax = *mParser.GetLevel(5);
    EXPECT_EQ(relax.mSampleTrayLevel, 50);
    EXPECT_TRUE(relax.mSampleTraySinglePickup);
    // Each array has one slot per powerup, indexed by the POWERUP constants. The general attribute
    // fills all six slots with the same number, while the level of 3 was given for one powerup and
    // changes only its own slot.
    const std::array<int32_t, 6> freq{2, 2, 2, 2, 2, 2}, level{0, 0, 0, 3, 0, 0}, duration{12, 12, 12, 12, 12, 12};
    EXPECT_EQ(relax.mPowerupFreq, freq);
    EXPECT_EQ(relax.mPowerupLevel, level);
    EXPECT_EQ(relax.mPowerupDuration, duration) << "the defaults' Money duration is reset";
    EXPECT_EQ(relax.mMedalBronze, 10);
    EXPECT_EQ(relax.mMedalSilver, 20);
    EXPECT_EQ(relax.mMedalGold, 30);
    EXPECT_EQ(relax.mRoomImage, "") << "looks like the first level of stage 2";
    EXPECT_EQ(relax.mShadowColor, 0x80000000u);
}

TEST_F(GameFileTest, IfDefTakesTheDefinedBranch)
{
    // Both branches yield one level at the same index: without the symbol, index 3 is "Plain". The
    // levels after it keep their places either way.
    mParser.AddDefine("extra");
    ASSERT_TRUE(mParser.LoadGameFile(KovaTest::LevelFixture("game_full.xml")));
    EXPECT_EQ(mParser.GetLevel(3)->mId, "Extra");
    EXPECT_EQ(mParser.GetLevel(3)->mCustomerId, "Extra");
}

TEST_F(GameFileTest, MissingIdsCountTheLevelsSoFar)
{
    // The number in a made-up id is the level's position in the file, not a count of the levels
    // without ids, so the fourth level is "Level 4" and not "Level 2".
    LoadText(Level("") + Level("id=\"B\"") + Level("id=\"C\"") + Level(""));
    EXPECT_EQ(mParser.GetLevel(0)->mId, "Level 1");
    EXPECT_EQ(mParser.GetLevel(3)->mId, "Level 4");
}

TEST_F(GameFileTest, DefValsChangesOnlyTheLevelsAfterIt)
{
    // A level takes over the defaults at the moment it is read. Later DefVals leave it alone, so
    // the first level keeps seed 0.
    LoadText(Level("") + "<DefVals Seed=\"9\" CustomerSlots=\"2\"/>\n" + Level(""));
    EXPECT_EQ(mParser.GetLevel(0)->mSeed, 0);
    EXPECT_EQ(mParser.GetLevel(1)->mSeed, 9);
    EXPECT_EQ(mParser.GetLevel(1)->mCustomerSlots, 2);
}

TEST_F(GameFileTest, MealLayoutByIndex)
{
    const std::string defaults = "<DefVals LayoutFileBreakfast=\"b.xml\" LayoutFileLunch=\"l.xml\" "
                                 "LayoutFileDinner=\"d.xml\" CustomerFile=\"c.xml\" CustomerId=\"C\"/>\n";
    // The layouts rotate by level index modulo 3: index 3 is breakfast again and index 4 lunch.
    // Index 5 would be dinner, but a level's own LayoutFile wins.
    LoadText(defaults + "<Level/><Level/><Level/><Level/><Level/><Level LayoutFile=\"own.xml\"/>");
    const char* expected[] = {"b.xml", "l.xml", "d.xml", "b.xml", "l.xml", "own.xml"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(mParser.GetLevel(i)->mLayoutFile, expected[i]) << i;
}

TEST_F(GameFileTest, ModeNamesIgnoreCase)
{
    LoadText(Level("Mode=\"relax\"") + Level("Mode=\"TEST\"") + Level("Mode=\"adventure\""));
    EXPECT_EQ(mParser.GetLevel(0)->mMode, LEVEL_MODE_RELAX);
    EXPECT_EQ(mParser.GetLevel(1)->mMode, LEVEL_MODE_TEST);
    EXPECT_EQ(mParser.GetLevel(2)->mMode, LEVEL_MODE_ADVENTURE);
    // The result is a level index, and 0 is a valid one, so a mode without levels is reported as
    // -1.
    EXPECT_EQ(mParser.GetFirstLevelOfMode(LEVEL_MODE_TEST), 1);
    EXPECT_EQ(mParser.GetFirstLevelOfMode(LEVEL_MODE_CHALLENGE), -1);
}

TEST_F(GameFileTest, StageTables)
{
    LoadText(Level("Stage=\"1\"") + Level("Stage=\"1\"") + Level("Stage=\"1\"") + Level("Stage=\"2\"") +
             Level("Stage=\"2\""));
    const int stageLevels[] = {1, 2, 3, 1, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(mParser.GetLevel(i)->mStageLevel, stageLevels[i]) << i;
    EXPECT_EQ(mParser.mStageFirstLevel, (std::map<int, int>{{1, 0}, {2, 3}}));
    // The vector is indexed by the stage number itself, so slot 0 stands for a stage 0 without
    // levels.
    EXPECT_EQ(mParser.mStageLevelCounts, (std::vector<int>{0, 3, 2}));
    int stage = 0, number = 0;
    // The number within the stage is the index minus the stage's first index plus one: 4 - 3 + 1 =
    // 2.
    ASSERT_TRUE(mParser.GetStageAndLevel(4, stage, number));
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(mParser.GetStageOfLevel(2), 1);
    // Numbers outside the table, negative ones included, give 0 instead of reading past the
    // vector.
    const std::pair<int, int> counts[] = {{-1, 0}, {0, 0}, {1, 3}, {2, 2}, {3, 0}};
    for (const auto& [s, count] : counts)
        EXPECT_EQ(mParser.GetStageLevelCount(s), count) << s;
    // The last index is first plus count minus one, so 3 + 2 - 1 = 4 for stage 2. An unknown stage
    // gives 0, which is also the index of a real level, so a caller has to know that the stage
    // exists.
    const std::pair<int, int> lasts[] = {{1, 2}, {2, 4}, {7, 0}};
    for (const auto& [s, last] : lasts)
        EXPECT_EQ(mParser.GetStageLastLevel(s), last) << s;
}

TEST_F(GameFileTest, StageOfAnEmptyMapIsOne)
{
    // Nothing has been loaded here. This is the case where clamping has no level to fall back on
    // and GetLevel returns null, so callers must check for it before a load.
    int stage = 0, number = 0;
    EXPECT_EQ(mParser.GetStageOfLevel(5), 1);
    EXPECT_FALSE(mParser.GetStageAndLevel(5, stage, number));
    EXPECT_EQ(mParser.GetLevel(0), nullptr);
}

TEST_F(GameFileTest, GetLevelClamps)
{
    LoadText(Level("id=\"A\"") + Level("id=\"B\""));
    // Indexes outside the range move to the nearest end, -5 to the first level and 9 to the last.
    // HasLevel doesn't clamp, which makes it the way to ask whether a level exists.
    const std::pair<int, const char*> cases[] = {{-5, "A"}, {0, "A"}, {1, "B"}, {9, "B"}};
    for (const auto& [index, id] : cases)
        EXPECT_EQ(mParser.GetLevel(index)->mId, id) << index;
    EXPECT_TRUE(mParser.HasLevel(1));
    EXPECT_FALSE(mParser.HasLevel(2));
    EXPECT_FALSE(mParser.HasLevel(-1));
}

TEST_F(GameFileTest, ModeLevelsLookLikeTheFirstLevelOfTheirNumbersStage)
{
    // The Relax levels have numbers 1 to 4 in stage 9, and number n takes its room from the first
    // level of stage n. That replaces even the own.png of the first. There is no stage 4, so the
    // fourth gets one.png.
    LoadText(Level("Stage=\"1\" RoomImage=\"one.png\"") + Level("Stage=\"2\" RoomImage=\"two.png\"") +
             Level("Stage=\"3\" RoomImage=\"three.png\" ShadowColor=\"5\"") +
             Level("Stage=\"9\" Mode=\"Relax\" RoomImage=\"own.png\"") + Level("Stage=\"9\" Mode=\"Relax\"") +
             Level("Stage=\"9\" Mode=\"Relax\"") + Level("Stage=\"9\" Mode=\"Relax\""));
    const char* rooms[] = {"one.png", "two.png", "three.png", "one.png"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mParser.GetLevel(3 + i)->mRoomImage, rooms[i]) << i;
    // Index 5 is the third Relax level, so the shadow color comes along from stage 3 together with
    // the room image.
    EXPECT_EQ(mParser.GetLevel(5)->mShadowColor, 5u);
}

TEST_F(GameFileTest, ModeCopyComesFirst)
{
    LoadText("<Mode id=\"Base\">Fries Cola</Mode><Mode id=\"Next\" copy=\"Base\">Pie, Cola</Mode>" +
             Level("Mode=\"Challenge\" ModeItems=\"Next\""));
    ASSERT_NE(mParser.GetModeItems("Next"), nullptr);
    // The copied items 5, 7 stand before the mode's own 9, 7. The repeated 7 is kept, so an item
    // can be in a mode twice, and both spaces and commas separate names.
    EXPECT_EQ(*mParser.GetModeItems("Next"), (std::vector<uint8_t>{5, 7, 9, 7}));
    EXPECT_EQ(mParser.GetModeItems("next"), nullptr) << "ids keep their case";
}

TEST_F(GameFileTest, CopyRoomVisualsWhileBothHaveLevels)
{
    LoadText(Level("RoomImage=\"a.png\" CloudImage1=\"c.png\" SpecialDraw=\"2\" ShadowColor=\"7\" Seed=\"3\"") +
             Level("RoomImage=\"b.png\""));
    LevelParser other;
    const std::string path = Write("other.xml", Level("Seed=\"11\""));
    ASSERT_TRUE(other.LoadGameFile(path));
    mParser.CopyRoomVisualsTo(other);
    // The source has two levels and the target one. Copying goes pairwise by index and stops at
    // the shorter list, without adding levels to the target.
    ASSERT_EQ(other.GetLevelCount(), 1);
    const LevelSettings& copied = *other.GetLevel(0);
    EXPECT_EQ(copied.mRoomImage, "a.png");
    EXPECT_EQ(copied.mCloudImage1, "c.png");
    EXPECT_EQ(copied.mSpecialDraw, 2);
    EXPECT_EQ(copied.mShadowColor, 7u);
    EXPECT_EQ(copied.mSeed, 11) << "only the room visuals";
}

TEST_F(GameFileTest, ALevelWithOnlyOnePowerupAttributeResetsEveryDuration)
{
    // For the first level the general 50 fills all slots and the Cookie value then overrides one.
    // The second level names a single powerup attribute, and that is enough to drop the durations
    // from DefVals: all return to 30, not 50.
    LoadText("<DefVals PowerupDuration=\"50\" PowerupDuration_Cookie=\"9\"/>" + Level("") +
             Level("PowerupLevel_Speed=\"2\""));
    EXPECT_EQ(mParser.GetLevel(0)->mPowerupDuration[POWERUP_COOKIE], 9);
    EXPECT_EQ(mParser.GetLevel(0)->mPowerupDuration[POWERUP_SPEED], 50);
    const std::array<int32_t, 6> reset{30, 30, 30, 30, 30, 30};
    EXPECT_EQ(mParser.GetLevel(1)->mPowerupDuration, reset);
    EXPECT_EQ(mParser.GetLevel(1)->mPowerupLevel[POWERUP_SPEED], 2);
}

TEST_F(GameFileTest, GroupPrefixLooksAtTheFirstAttributeAtOrAfterIt)
{
    // "medal_gold" sorts where "Medal" does but is not spelled with the prefix's case.
    LoadText(Level("medal_gold=\"5\"") + Level("Medal_Gold=\"6\"") + Level("PowerupFreq=\"-1\" PowerupFreq_Money=\"4\""));
    // 800 is the value a level has when no medal attribute is recognized, so the lower-case
    // attribute had no effect.
    EXPECT_EQ(mParser.GetLevel(0)->mMedalGold, 800);
    EXPECT_EQ(mParser.GetLevel(1)->mMedalGold, 6);
    // The negative general frequency is ignored, but the Money attribute next to it still applies
    // and sets its own slot to 4.
    const std::array<int32_t, 6> freq{0, 0, 4, 0, 0, 0};
    EXPECT_EQ(mParser.GetLevel(2)->mPowerupFreq, freq) << "a negative PowerupFreq sets nothing";
}

TEST_F(GameFileTest, GoalsWithAPercentSignAnywhereAreNegated)
{
    // The sign is all that tells a percentage from an amount later on: "150%" is stored as -150
    // and "150" as 150. The space in "80 %" makes no difference.
    LoadText(Level("EarningGoal=\"150%\" ExpertGoal=\"150\"") + Level("EarningGoal=\"80 %\""));
    EXPECT_EQ(mParser.GetLevel(0)->mEarningGoal, -150);
    EXPECT_EQ(mParser.GetLevel(0)->mExpertGoal, 150);
    EXPECT_EQ(mParser.GetLevel(1)->mEarningGoal, -80);
}

TEST_F(GameFileTest, ReloadingRebuildsLevelsAndKeepsDefinitions)
{
    LoadText(Level("") + Level(""));
    // The definition is put in by hand, as a game file holds none, to show that a second load
    // replaces the levels but leaves the definitions in place.
    mParser.mItems["Keep"] = new EvalItem();
    LoadText(Level(""));
    EXPECT_EQ(mParser.GetLevelCount(), 1);
    EXPECT_EQ(mParser.mItems.count("Keep"), 1u);
    EXPECT_EQ(mParser.mFileName, mPath);
}

TEST_F(GameFileTest, RecordsBeforeAFailureStay)
{
    const std::string path = Write("fail.xml", Level("id=\"A\"") + Level("id=\"B\"") + "<Level Mode=\"Nope\"/>");
    EXPECT_FALSE(mParser.LoadGameFile(path));
    EXPECT_EQ(mParser.GetErrorText().ToNarrow(), At("Unknown mode: Nope", path, 3));
    // The count is 3, not 2: the failing record is already in the list when its mode is rejected.
    // After a failed load the last level may therefore be incomplete.
    ASSERT_EQ(mParser.GetLevelCount(), 3);
    EXPECT_EQ(mParser.GetLevel(1)->mId, "B");
}

TEST_F(GameFileTest, AnErrorInAnIncludedFileNamesBothFiles)
{
    const std::string inner = Write("inner.xml", "\n<Level/>");
    const std::string outer = Write("outer.xml", "<IncludeFile path=\"levels_inner.xml\"/>");
    EXPECT_FALSE(mParser.LoadGameFile(outer));
    EXPECT_EQ(mParser.GetErrorText().ToNarrow(), "LayoutFile required (" + inner + ":2) (" + outer + ":1)");
}

// The message is held without its place; the test appends file and line through At.
struct GameError
{
    const char* mText;
    const char* mMessage;
};

const GameError kGameErrors[] = {
    {"<Foo/>", "Unexpected element: Foo"},
    {"<Level Mode=\"Nope\"/>", "Unknown mode: Nope"},
    {"<Level/>", "LayoutFile required"},
    {"<Level LayoutFile=\"k.xml\"/>", "Customer File required"},
    {"<Level LayoutFile=\"k.xml\" CustomerFile=\"c.xml\"/>", "Customer Id required"},
    {"<Level LayoutFile=\"k.xml\" CustomerFile=\"c.xml\" CustomerId=\"C\" Mode=\"Challenge\"/>",
     "Challenge level needs mode items"},
    {"<Level ModeItems=\"Nope\"/>", "Mode items not found: Nope"},
    {"<Level CustomerIntro=\"Red\"/>", "Invalid Customer Type: Red"},
    {"<Level LayoutFile=\"k.xml\" CustomerFile=\"c.xml\" CustomerId=\"C\"><Foo/></Level>",
     "Expecting either end element or description text."},
    {"<Level LayoutFile=\"k.xml\" CustomerFile=\"c.xml\" CustomerId=\"C\">text<Foo/></Level>",
     "Expecting either end element or description text."},
    {"<GameSettings>text</GameSettings>", "Expecting end element"},
    {"<Mode>Fries</Mode>", "id parameter required"},
    {"<Mode id=\"A\">Fries</Mode><Mode id=\"A\">Cola</Mode>", "Mode id already exists: A"},
    {"<Mode id=\"A\" copy=\"B\">Fries</Mode>", "Mode copy not found: B"},
    {"<Mode id=\"A\">Fries, Nope</Mode>", "Invalid mode item: Nope"},
    {"<Mode id=\"A\">Big</Mode>", "Invalid mode item: Big"},
    {"<Mode id=\"A\"></Mode>", "Expecting element text"},
    {"<Level Seed=\"abc\"/>", "Integer expected (Seed)"},
    {"<Level SlideCustomersRight=\"maybe\"/>", "Boolean expected (SlideCustomersRight)"},
    {"<Level PatienceMult=\"fast\"/>", "Float expected (PatienceMult)"},
    {"<Level EarningGoal=\"lots\"/>", "Integer expected (EarningGoal)"},
    {"<Level Stage=\"-1\"/>", "Invalid stage: -1"},
    {"<Level Stage=\"100\"/>", "Invalid stage: 100"},
    {"<DefVals Stage=\"2000000000\"/>", "Invalid stage: 2000000000"},
    {"<Level CustomerSlots=\"0\"/>", "Invalid CustomerSlots: 0"},
    {"<Level CustomerSlots=\"5\"/>", "Invalid CustomerSlots: 5"},
    {"<Level TipMeterFull=\"0\"/>", "Invalid TipMeterFull: 0"},
    {"<Level PatienceMult=\"nan\"/>", "Invalid PatienceMult: nan"},
    {"<Level PatienceMult=\"inf\"/>", "Invalid PatienceMult: inf"},
    {"<Level LayoutFile=\"../k.xml\"/>", "Invalid file name: ../k.xml"},
    {"<Level CustomerFile=\"/etc/c.xml\"/>", "Invalid file name: /etc/c.xml"},
    {"<Level RoomImage=\"a/../../r.png\"/>", "Invalid file name: a/../../r.png"},
    {"<Level CloudImage1=\"..\"/>", "Invalid file name: .."},
    {"<Level CloudImage2=\"c:\\x.png\"/>", "Invalid file name: c:\\x.png"},
    {"<DefVals LayoutFileLunch=\"../l.xml\"/>", "Invalid file name: ../l.xml"},
    {"<IncludeFile path=\"../other.xml\"/>", "Invalid file name: ../other.xml"},
};

// The parameter interface is added as a second base because LevelFileTest already brings the
// ordinary test base with it.
class GameFileErrorTest : public LevelFileTest, public ::testing::WithParamInterface<GameError>
{
};

TEST_P(GameFileErrorTest, FailsWithTheMessageAndPlace)
{
    const std::string path = Write("error.xml", GetParam().mText);
    EXPECT_FALSE(mParser.LoadGameFile(path));
    // The whole text is compared, so extra words or a wrong line fail as well as a wrong message.
    EXPECT_EQ(mParser.GetErrorText().ToNarrow(), At(GetParam().mMessage, path));
}

// The cases are named by their position in the table, so a row inserted in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(Table, GameFileErrorTest, ::testing::ValuesIn(kGameErrors));

} // namespace
