// Which lesson or reminder banner a level start brings, over a small fake
// menu-choice catalogue; and the developer start by lesson number.

#include "KovaAppFramework/resources/GameStrings.h"
#include "game/app/TozzleProfile.h"
#include "game/board/BubbleText.h"
#include "game/board/Customer.h"
#include "game/board/TutorialMgr2.h"
#include "game/resources/StringIds.h"
#include "tests/game/board/InputStations.h"
#include "tests/game/harness/BoardHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace Kova;

// Choice ids of the fake catalogue.
enum FakeChoice {
    kNoChoice = -1,
    kCola = 1,
    kFries,
    kToast,
    kWaffle,
    kMuffin,
    kChicken,
    kSteak,
    kUpgrade1,
    kUpgrade2,
    kUpgrade3,
};

struct StartCase {
    const char* mName;
    int mPlayLevel;
    int mChoice;
    bool mColaStation;
    int mSeen;
    int mMaxLevel;
    bool mRepeatTip;
    int mMode;
    int mCurGame;
    int mLesson;      // 0: none
    int mFirstStep;   // the step logged first; 0: none
    int mTextVariant; // right after the start
};

class TutorialStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mHarness.mApp.mChoices = {{kCola, {ITEM_LargeCola, 0}},       {kFries, {ITEM_LargeFries, 0}},
                                  {kToast, {ITEM_Toast, 0}},          {kWaffle, {ITEM_Waffle, 0}},
                                  {kMuffin, {ITEM_EnglishMuffin, 0}}, {kChicken, {ITEM_ChickenGrilled, 0}},
                                  {kSteak, {ITEM_SteakGrilled, 0}},   {kUpgrade1, {ITEM_TYPE_NONE, 1}},
                                  {kUpgrade2, {ITEM_TYPE_NONE, 2}},   {kUpgrade3, {ITEM_TYPE_NONE, 3}}};
    }

    // Levels 0..20 in the mode, each with a queued customer; "cola" stands in every kitchen when asked.
    void AddLevels(int mode, bool cola, int queuedPicture = 0)
    {
        for (int i = 0; i <= 20; ++i) {
            KovaTest::ScriptedLevel level;
            level.mSettings.mMode = mode;
            level.mBuild = [cola, queuedPicture](Board& board) {
                if (cola)
                    board.mTargets.emplace_back(new KovaTest::ScriptStation(400, 100, nullptr, "cola"));
                RefHandle<Customer> customer(new Customer);
                if (queuedPicture)
                    customer->mType = queuedPicture - 313;
                board.mQueue.push_back(customer);
            };
            mHarness.AddLevel(level);
        }
    }

    TozzleProfile& Profile() { return *mHarness.mApp.mProfile; }
    TutorialMgr2& Tutorial() { return *mHarness.mBoard->mTutorial; }
    int FirstStep() { return Tutorial().GetStepLog().empty() ? 0 : Tutorial().GetStepLog().front(); }

    KovaTest::BoardHarness mHarness;
};

TEST_F(TutorialStartTest, LessonChosenAtLevelStart)
{
    constexpr int A = LEVEL_MODE_ADVENTURE;
    const StartCase cases[] = {
        {"first level", 0, kNoChoice, false, 0, 0, false, A, 0, LESSON_FIRST_LEVEL, 2, 0},
        {"first level seen", 0, kNoChoice, false, LESSON_FIRST_LEVEL, 0, false, A, 0, 0, 0, 0},
        {"first level of any kitchen", 0, kCola, true, 0, 0, false, A, 0, LESSON_FIRST_LEVEL, 2, 0},
        {"cola", 2, kCola, true, 0, 2, false, A, 0, LESSON_MACHINE, 16, 0},
        {"fries", 2, kFries, false, 0, 2, false, A, 0, LESSON_MACHINE, 16, 0},
        {"machine seen", 2, kCola, true, LESSON_MACHINE, 2, false, A, 0, 0, 0, 0},
        {"upgrade 1", 3, kUpgrade1, false, 0, 3, false, A, 0, LESSON_TIP_METER, 57, 0},
        {"upgrade 2", 3, kUpgrade2, false, 0, 3, false, A, 0, LESSON_SAMPLES, 72, 0},
        {"upgrade 3", 3, kUpgrade3, false, 0, 3, false, A, 0, LESSON_ROBOT_UPGRADE, 62, 0},
        {"toast", 6, kToast, false, 0, 6, false, A, 0, LESSON_TOASTER, 38, 1},
        {"waffle", 6, kWaffle, false, 0, 6, false, A, 0, LESSON_TOASTER, 38, 0},
        {"muffin", 6, kMuffin, false, 0, 6, false, A, 0, LESSON_TOASTER, 38, 0},
        {"chicken", 7, kChicken, false, 0, 7, false, A, 0, LESSON_OVEN, 28, 1},
        {"steak", 7, kSteak, false, 0, 7, false, A, 0, LESSON_OVEN, 28, 0},
        {"repeat tip on level 4", 4, kNoChoice, false, 0, 4, true, A, 0, LESSON_REPEAT, 52, 0},
        {"repeat tip on level 19", 19, kNoChoice, false, 0, 19, true, A, 0, LESSON_REPEAT, 52, 0},
        {"repeat tip on level 3", 3, kNoChoice, false, 0, 3, true, A, 0, 0, 0, 0},
        {"repeat tip on level 20", 20, kNoChoice, false, 0, 19, true, A, 0, 0, 0, 0},
        {"repeat tip past level 20", 5, kNoChoice, false, 0, 20, true, A, 0, 0, 0, 0},
        {"repeat tip seen", 5, kNoChoice, false, LESSON_REPEAT, 5, true, A, 0, 0, 0, 0},
        {"choice first, repeat after", 5, kSteak, false, 0, 5, true, A, 0, LESSON_OVEN, 28, 0},
        {"choice seen, repeat instead", 5, kSteak, false, LESSON_OVEN, 5, true, A, 0, LESSON_REPEAT, 52, 0},
        {"challenge", 0, kNoChoice, false, 0, 0, false, LEVEL_MODE_CHALLENGE, 0, 0, 0, 0},
        {"relax", 0, kNoChoice, false, 0, 0, false, LEVEL_MODE_RELAX, 0, 0, 0, 0},
        {"second game", 0, kNoChoice, false, 0, 0, false, A, 1, 0, 0, 0},
        {"unknown choice", 2, 99, false, 0, 2, false, A, 0, 0, 0, 0},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.mName);
        mHarness.mApp.mLevels.clear();
        AddLevels(c.mMode, c.mColaStation);
        Profile().ClearLevelChoices();
        Profile().mSeenFlags = c.mSeen;
        Profile().mCurGame = c.mCurGame;
        Profile().mGames[size_t(c.mCurGame)].mMaxLevel = c.mMaxLevel;
        Profile().mRepeatTipPending = c.mRepeatTip;
        if (c.mChoice != kNoChoice)
            Profile().SetLevelChoice(c.mChoice, c.mPlayLevel);
        mHarness.Start(c.mPlayLevel);
        EXPECT_EQ(Tutorial().mLesson, c.mLesson);
        EXPECT_EQ(FirstStep(), c.mFirstStep);
        EXPECT_EQ(Tutorial().mTextVariant, c.mTextVariant);
    }
}

TEST_F(TutorialStartTest, MachineLessonPicksSodaOrFries)
{
    struct Case {
        bool mCola;
        int mForced; // developer lesson 2 (soda) or 3 (fries); 0: by the level's choice
        bool mDrink;
        const char* mMachine;
    };
    const Case cases[] = {
        {true, 0, true, "cola"}, {false, 0, false, "fries"}, {false, 2, true, "cola"}, {true, 3, false, "fries"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mForced) + (c.mCola ? " cola" : " no cola"));
        mHarness.mApp.mLevels.clear();
        AddLevels(LEVEL_MODE_ADVENTURE, c.mCola);
        Profile().mSeenFlags = 0;
        Profile().ClearLevelChoices();
        Profile().SetLevelChoice(kCola, 2);
        gPendingLesson = c.mForced;
        mHarness.Start(2);
        EXPECT_EQ(Tutorial().mDrinkLesson, c.mDrink);
        EXPECT_EQ(Tutorial().mMachineName, c.mMachine);
        EXPECT_EQ(Tutorial().GetPendingStep(), 17); // after the lesson start delay
        mHarness.Tick(3);
        EXPECT_EQ(Tutorial().GetStep(), 17);
        EXPECT_NE(mHarness.mApp.GetDialog(15), nullptr); // the lesson's tip
        mHarness.mApp.KillDialog(15);
    }
    EXPECT_EQ(gLastLesson, 3);
    gLastLesson = 1;
}

TEST_F(TutorialStartTest, ReminderBannerWhenNoLessonRuns)
{
    struct Case {
        const char* mName;
        bool mAnnoyingTip, mDogBagTip;
        int mHints;
        int mQueuedPicture;
        int mBanner; // -1: none
    };
    const Case cases[] = {
        {"annoying customer queued", true, true, 5, 331, StringId::kBannerAnnoying},
        {"annoying tip, none queued", true, false, 0, 333, -1},
        {"dog bag customer queued", false, true, 5, 333, StringId::kBannerDogBag},
        {"hints", false, false, 2, 0, StringId::kBannerHints},
        {"one hint", false, false, 1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        mHarness.mApp.mLevels.clear();
        AddLevels(LEVEL_MODE_ADVENTURE, false, c.mQueuedPicture);
        Profile().mSeenFlags = 0x7FFFFFFF;
        Profile().mAnnoyingTip = c.mAnnoyingTip;
        Profile().mDogBagTip = c.mDogBagTip;
        Profile().mHintCounter = c.mHints;
        mHarness.Start(5);
        EXPECT_EQ(Tutorial().mBannerText, c.mBanner);
        EXPECT_EQ(FirstStep(), c.mBanner < 0 ? 0 : TutorialMgr2::kBannerStep);
        EXPECT_EQ(Tutorial().mLesson, 0);
    }
}

TEST_F(TutorialStartTest, DeveloperStartByNumber)
{
    struct Case {
        int mN, mLesson, mFirstStep, mTextVariant, mForcedDrink;
    };
    const Case cases[] = {{1, LESSON_FIRST_LEVEL, 2, 0, 0},
                          {2, LESSON_MACHINE, 16, 0, 1},
                          {3, LESSON_MACHINE, 16, 0, 2},
                          {4, LESSON_OVEN, 28, 0, 0},
                          {5, LESSON_OVEN, 28, 1, 0},
                          {6, LESSON_TOASTER, 38, 0, 0},
                          {7, LESSON_TOASTER, 38, 1, 0},
                          {8, LESSON_TIP_METER, 57, 0, 0},
                          {9, LESSON_ROBOT_UPGRADE, 62, 0, 0},
                          {10, LESSON_SAMPLES, 72, 0, 0},
                          {11, LESSON_REPEAT, 52, 0, 0},
                          {12, 0, TutorialMgr2::kBannerStep, 0, 0},
                          {13, 0, 0, 0, 0},
                          {17, 0, 0, 0, 0}};
    mHarness.mApp.mLevels.clear();
    AddLevels(LEVEL_MODE_ADVENTURE, true);
    Profile().mSeenFlags = 0x7FFFFFFF; // seen lessons start all the same
    mHarness.Start(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mN);
        Tutorial().StartLessonByIndex(c.mN);
        EXPECT_EQ(Tutorial().mLesson, c.mLesson);
        EXPECT_EQ(FirstStep(), c.mFirstStep);
        EXPECT_EQ(Tutorial().mTextVariant, c.mTextVariant);
        EXPECT_EQ(gForcedDrinkLesson, c.mForcedDrink);
        EXPECT_EQ(Tutorial().mBannerText, c.mN == 12 ? StringId::kBannerHints : -1);
    }
    Tutorial().Reset();
}

} // namespace

// What each kind of step lets the player do: takes and drops by station
// name, plain and right clicks, and the belt's item types.
TEST_F(TutorialStartTest, StepPermissions)
{
    struct Case {
        int mStep;
        const char* mSources; // the station names taken from, of "belt workstation trash oven2 oven1 toaster"
        const char* mTargets; // the trash in every step of an exercise: it starts the exercise again
        bool mClick, mRightClick;
        bool mBeltTakesDrops;
        bool mRawOnly; // only the raw type from the belt
    };
    const Case cases[] = {
        {2, "belt", "belt trash", true, false, false, false},
        {5, "", "customer trash", true, true, false, false},
        {8, "", "trash", true, true, false, false},
        {10, "", "workstation trash", true, false, false, false},
        {12, "", "belt trash", true, false, true, false},
        {14, "", "trash", true, false, false, false},
        {29, "belt", "trash", true, true, false, true},
        {34, "belt", "oven2 trash", false, true, false, false},
        {35, "oven2 oven1", "trash", true, false, false, false},
        // The belt takes back a plate picked up before the golden item it is for.
        {41, "toaster belt", "customer belt toaster trash", true, true, true, false},
        // The toaster takes the first of two raw items at once, as the lesson teaches.
        {43, "belt", "belt toaster trash", true, false, true, true},
        // A plate picked up before the other raw item went in goes back on the belt or the work table;
        // the toasted item may be taken before the plate, as step 41 taught.
        {45, "belt workstation toaster", "belt toaster workstation trash", true, false, true, false},
        // The work table keeps the plate while the other raw item goes in.
        {46, "belt workstation toaster", "toaster workstation belt trash", true, false, true, false},
        // The second two-slice customer: the same ways out for a plate that took its first slice early.
        {48, "toaster belt workstation", "customer toaster belt workstation trash", true, true, true, false},
        {49, "belt", "belt trash", false, true, false, true},
        {65, "", "trash", true, false, false, false},
        // "Hand out the last sample too": the customer takes it by a click, as at step 74.
        {77, "", "customer trash", true, true, false, false},
    };
    const char* names[] = {"belt", "workstation", "trash", "oven2", "oven1", "toaster", "customer"};
    mHarness.mApp.mLevels.clear();
    AddLevels(LEVEL_MODE_ADVENTURE, false);
    mHarness.Start(5);
    Board& board = *mHarness.mBoard;
    for (const char* name : names)
        board.mTargets.emplace_back(new KovaTest::ScriptStation(100, 100, nullptr, name));
    Tutorial().mRawType = ITEM_SteakRaw;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mStep);
        Tutorial().SetStep(c.mStep, false);
        for (const char* name : names) {
            Station* station = board.FindStationByName(name);
            const std::string padded = std::string(" ") + name + " ";
            EXPECT_EQ(Tutorial().IsExpectedSource(station),
                      (std::string(" ") + c.mSources + " ").find(padded) != std::string::npos)
                << name;
            EXPECT_EQ(Tutorial().IsExpectedTarget(station),
                      (std::string(" ") + c.mTargets + " ").find(padded) != std::string::npos)
                << name;
        }
        EXPECT_EQ(Tutorial().AllowsClick(), c.mClick);
        EXPECT_EQ(Tutorial().AllowsRightClick(), c.mRightClick);
        EXPECT_EQ(Tutorial().AllowsItem(ITEM_TYPE_NONE), c.mBeltTakesDrops);
        EXPECT_TRUE(Tutorial().AllowsItem(ITEM_SteakRaw));
        EXPECT_EQ(Tutorial().AllowsItem(ITEM_PlateEntreeSmall), !c.mRawOnly);
        // A step waiting for its successor refuses everything.
        Tutorial().DelayedStep(c.mStep + 1, 50);
        for (const char* name : names) {
            EXPECT_FALSE(Tutorial().IsExpectedSource(board.FindStationByName(name)));
            EXPECT_FALSE(Tutorial().IsExpectedTarget(board.FindStationByName(name)));
        }
        EXPECT_FALSE(Tutorial().AllowsClick());
        EXPECT_FALSE(Tutorial().AllowsRightClick());
    }
    // Names compare exactly.
    board.mTargets.emplace_back(new KovaTest::ScriptStation(100, 100, nullptr, "Belt"));
    Tutorial().SetStep(2, false);
    EXPECT_FALSE(Tutorial().IsExpectedSource(board.mTargets.back().Get()));
    Tutorial().Reset();
    EXPECT_TRUE(Tutorial().AllowsItem(ITEM_PlateEntreeSmall));
    EXPECT_TRUE(Tutorial().AllowsRobotHelper());
}

// The bubble's text variant and its place: anchors, the screen clamp and the
// right-mouse icon, from a small string table written for the test.
class TutorialBubbleTest : public TutorialStartTest {
protected:
    void SetUp() override
    {
        TutorialStartTest::SetUp();
        const std::string path = std::string(std::getenv("TEST_TMPDIR") ? std::getenv("TEST_TMPDIR") : "/tmp") +
                                 "/tutorial_strings.xml";
        std::FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(kStrings, file);
        std::fclose(file);
        ASSERT_TRUE(GameStrings::TryLoad(path));
        AddLevels(LEVEL_MODE_ADVENTURE, false);
        Profile().mSeenFlags = 0x7FFFFFFF;
        mHarness.Start(5);
    }
    void TearDown() override { GameStrings::Instance().Clear(); }

    static constexpr const char* kStrings =
        "<String id=\"!\">OK</String>\n"                                                                     // 0
        "<String id=\"Bub\" x=\"100\" y=\"200\" width=\"200\">base</String>\n"                               // 1
        "<String id=\"Bub_alt2\" x=\"100\" y=\"200\" width=\"200\">two</String>\n"                           // 2
        "<String id=\"BUB_ALT1\" x=\"100\" y=\"200\" width=\"200\">one</String>\n"                           // 3
        "<String id=\"Other_alt1\" x=\"100\" y=\"200\" width=\"200\">other</String>\n"                       // 4
        "<String id=\"Bub_alt1\" x=\"100\" y=\"200\" width=\"200\">late</String>\n"                          // 5
        "<String id=\"!\" x=\"10\" y=\"20\" width=\"200\">no id</String>\n"                                  // 6
        "<String id=\"Anchored\" x=\"400\" y=\"300\" width=\"200\" xanchor=\"1\" yanchor=\"1\">a</String>\n" // 7
        "<String id=\"Low\" x=\"50\" y=\"580\" width=\"200\">low</String>\n"                                 // 8
        "<String id=\"High\" x=\"50\" y=\"100\" width=\"200\" yanchor=\"1\">high</String>\n"                 // 9
        "<String id=\"Icon\" x=\"50\" y=\"100\" width=\"200\" rx=\"12\" ry=\"8\">icon</String>\n"            // 10
        "<String id=\"IconLow\" x=\"50\" y=\"100\" width=\"200\" rx=\"12\" ry=\"-6\">icon</String>\n"        // 11
        "<String id=\"Empty\" x=\"50\" y=\"100\" width=\"200\"></String>\n";                                 // 12
};

TEST_F(TutorialBubbleTest, VariantFoundAmongTheFollowingStrings)
{
    struct Case {
        int mVariant, mIndex, mExpected;
    };
    // Variant 1 of "Bub" is entry 3 (case ignored); the search stops at "Other_alt1", so entry 5 is never found.
    const Case cases[] = {{0, 1, 1}, {1, 1, 3}, {2, 1, 2}, {3, 1, 1}, {1, 6, 6}, {1, 4, 4}, {1, 10, 10}};
    for (const Case& c : cases) {
        Tutorial().mTextVariant = c.mVariant;
        EXPECT_EQ(Tutorial().VariantText(c.mIndex), c.mExpected) << c.mVariant << " " << c.mIndex;
    }
    Tutorial().mTextVariant = 0;
}

TEST_F(TutorialBubbleTest, BubblePlacedByItsAttributes)
{
    Tutorial().mBubble = new BubbleText();
    BubbleText& bubble = *Tutorial().GetBubble();
    struct Case {
        int mIndex;
        bool mLeftOfX, mAboveY; // the anchors moved it by its width / height
        int mIconX;
    };
    const Case cases[] = {{1, false, false, 0}, {7, true, true, 0}, {10, false, false, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mIndex);
        Tutorial().mIconX = Tutorial().mIconY = 0;
        Tutorial().ShowBubble(c.mIndex);
        const int x = GameStrings::GetInt(c.mIndex, "x"), y = GameStrings::GetInt(c.mIndex, "y");
        EXPECT_EQ(bubble.mX, c.mLeftOfX ? x - bubble.mWidth : x);
        EXPECT_EQ(bubble.mY, c.mAboveY ? y - bubble.mHeight : y);
        EXPECT_EQ(bubble.mWidth, 200);
        EXPECT_EQ(Tutorial().mIconX, c.mIconX);
    }
    // The screen clamp: the bottom stays at 590 at most, the top at 0 at least.
    Tutorial().ShowBubble(8);
    EXPECT_EQ(bubble.mY + bubble.mHeight, 590);
    Tutorial().ShowBubble(9);
    EXPECT_EQ(bubble.mY, bubble.mHeight > 100 ? 0 : 100 - bubble.mHeight);
    // The icon: ry from the top, or a negative ry from the bottom less the icon's height (0 without pictures).
    Tutorial().ShowBubble(10);
    EXPECT_EQ(Tutorial().mIconY, 8);
    Tutorial().ShowBubble(11);
    EXPECT_EQ(Tutorial().mIconY, bubble.mHeight - 6);
    Tutorial().Reset();
}

// The right-mouse icon: from the bubble's right edge, from its top or (a
// negative offset) its bottom; only once the bubble has popped in and while
// it is not closing.
TEST_F(TutorialBubbleTest, RightMouseIconAtTheBubble)
{
    TutorialMgr2& t = Tutorial();
    t.mBubble = new BubbleText();
    t.ShowBubble(10); // x 50, y 100, width 200, rx 12, ry 8
    BubbleText& bubble = *t.GetBubble();
    const int h = bubble.mHeight;
    struct Case {
        int mIconY, mIconW, mIconH, mX, mY;
    };
    const Case cases[] = {{8, 20, 10, 50 + 200 - 12 - 20, 108}, {0, 30, 16, 50 + 200 - 12 - 30, 100},
                          {-4, 20, 10, 50 + 200 - 12 - 20, 100 + h - 10 - 4}};
    for (const Case& c : cases) {
        t.mIconY = c.mIconY;
        EXPECT_EQ(t.GetIconPosition(c.mIconW, c.mIconH), Point(c.mX, c.mY)) << c.mIconY;
    }
    struct Shown {
        int mIconX, mAge;
        bool mClosing, mShown;
    };
    const Shown shown[] = {{12, 14, false, false}, {12, 15, false, true}, {0, 15, false, false}, {12, 15, true, false}};
    for (const Shown& c : shown) {
        t.mIconX = c.mIconX;
        bubble.mAge = c.mAge;
        bubble.mEndTime = c.mClosing ? 40 : 0;
        EXPECT_EQ(t.IsIconShown(), c.mShown) << c.mIconX << " " << c.mAge << " " << c.mClosing;
    }
    t.Reset();
    EXPECT_FALSE(t.IsIconShown()) << "no bubble";
}

TEST_F(TutorialBubbleTest, StepWithoutTextShowsNoBubble)
{
    Tutorial().SetStep(6, false); // no bubble in the script
    EXPECT_EQ(Tutorial().GetBubble(), nullptr);
    Tutorial().Reset();
}
