// The kitchen layout reader: every error message with its file and line,
// the active rules, positions chained and translated, fill times copied,
// picture-station links, and a lint of the game's three kitchens.

#include "game/board/Board.h"
#include "game/board/KitchenStations.h"
#include "game/kitchen/ConveyorBelt.h"
#include "game/kitchen/FillingStation.h"
#include "game/kitchen/ImageStation.h"
#include "game/kitchen/LayoutParser.h"
#include "game/kitchen/SandwichStation.h"
#include "game/kitchen/Toaster.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/harness/BoardHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

namespace {

using namespace Kova;

#ifdef PELMORRA_TEST_DATA_DIR
// Feeds layout files to the parser and checks the stations, links and error texts that result.
// Short layouts, written in the tests or kept as fixtures, pin down single rules; the game's three
// kitchens are then loaded whole and checked for their machines and spacing. The fixture class
// moves into the game's data folder and back, and owns one board that successive parsers fill. A
// load replaces the board's stations, so pointers from one load must not be used after the next.
const std::string kDataDir = PELMORRA_TEST_DATA_DIR;
#else
const std::string kDataDir;
#endif
// Used after SetUp has changed the working folder, so a relative KOVA_TEST_DIR would no longer
// lead to the fixtures.
const std::string kFixtures = std::string(KOVA_TEST_DIR) + "/game/kitchen/layouts/";

// Runs the test inside the game's data folder, where "levels/belt.spl" lies.
class LayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping returns from SetUp before the folder is saved or changed, and the test body
        // does not run.
        if (kDataDir.empty())
            GTEST_SKIP() << "this build makes no game data";
        char buffer[4096];
        ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
        // Saved before the change of folder, so TearDown can go back even when chdir fails half
        // way through SetUp.
        mSavedDir = buffer;
        ASSERT_EQ(chdir(kDataDir.c_str()), 0);
    }
    void TearDown() override
    {
        // TearDown also runs after a skip; the saved name is then empty and the folder was never
        // changed.
        if (!mSavedDir.empty()) {
            EXPECT_EQ(chdir(mSavedDir.c_str()), 0);
        }
        // The tank's settings are globals that outlive the harness board, so they are reset by
        // hand for the next test.
        gHasIceCreamTank = false;
        gIceCreamTankX = gIceCreamTankY = 0;
    }
    // Loads the text as a layout file; true on success.
    bool LoadText(LayoutParser& parser, const std::string& text)
    {
        // The counter gives each text loaded within a test its own file name: layout_1.xml, then
        // layout_2.xml.
        const std::string path = ::testing::TempDir() + "layout_" + std::to_string(++mCount) + ".xml";
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the parser opens the file.
        std::ofstream(path) << text;
        const bool ok = parser.LoadFile(path, false);
        std::remove(path.c_str());
        return ok;
    }
    // Searches the board by station name, while the parser's GetStationById goes by the layout's
    // id. A trash can without an id is still found here as "trash".
    Station* Named(const std::string& name) { return mHarness.mBoard->FindStationByName(name); }

    KovaTest::BoardHarness mHarness;
    KovaTest::ScopedCoords mCoords{"<Item type=\"Sandwich\"/>"};
    std::string mSavedDir;
    int mCount = 0;
};

const std::string kBelt = "<ConveyorBelt x=\"0\" y=\"0\">belt.spl</ConveyorBelt>\n";

struct ErrorCase
{
    const char* mFile;
    // Only the start of the error text is compared, letter by letter, so it must follow the
    // parser's own wording and spelling.
    const char* mMessage;
    // Zero means the line is not checked, only the message and the file.
    int mLine;
};

const ErrorCase kErrorCases[] = {
    {"no_belt", "Need <ConveyorBelt>", 0},
    {"two_belts", "Only one conveyor belt allowed", 2},
    {"short_spline", "Need at least two points in spline.", 1},
    {"unexpected_element", "Unexpected element: Sink", 2},
    {"top_level_text", "Expecting start element", 3},
    {"bad_icecream", "Invalid ice cream type: mint", 2},
    {"bad_soda", "Invalid soda type: beer", 2},
    {"bad_sides", "Invalid sides type: salad", 2},
    {"bad_topping", "Invalid topping type: caramel", 2},
    {"bad_condiment", "Invalid condiment type: mayo", 2},
    {"missing_type", "type parameter required", 2},
    {"two_tip_meters", "Only one tip meter allowed.", 3},
    {"unknown_time_type", "Unknown type: Nothing", 2},
    {"inappropriate_time_type", "Innapropriate type for this machine: Bread", 2},
    {"time_below_one", "Time must be above 0: 0", 2},
    {"machine_child", "Unexpected element: Tap", 2},
    {"machine_text", "Expecting end element", 2},
    {"station_child", "Expecting end element", 2},
    {"auto_first", "Automatic position needs a previous station", 2},
    {"trans_missing_y", "y parameter required", 2},
    {"active_list_without_id", "id parameter required", 2},
    {"unclosed_machine", "Expecting end element", 0},
};

// The expected form is message, then file and line in brackets: two_belts must give "Only one
// conveyor belt allowed" and end its place with "two_belts.xml:2)". Each case gets a new parser,
// so an error text cannot carry over from the case before.
TEST_F(LayoutTest, EveryErrorNamesItsFileAndLine)
{
    for (const ErrorCase& c : kErrorCases) {
        LayoutParser parser(mHarness.mBoard);
        const std::string file = std::string(c.mFile) + ".xml";
        EXPECT_FALSE(parser.LoadFile(kFixtures + file, false)) << c.mFile;
        const std::string error = parser.GetErrorText().ToNarrow();
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(error.rfind(c.mMessage, 0), 0u) << c.mFile << ": " << error;
        EXPECT_NE(error.find(" (" + kFixtures + file + ":"), std::string::npos) << c.mFile << ": " << error;
        if (c.mLine > 0) {
            EXPECT_NE(error.find(file + ":" + std::to_string(c.mLine) + ")"), std::string::npos)
                << c.mFile << ": " << error;
        }
    }
}

// The small-screen build's shift of a station: its kind's values plus its
// flavour family's spacing, left flavours one way and right ones the other.
TEST_F(LayoutTest, SmallScreenShiftByKindAndFlavourSide)
{
    LayoutParser parser(mHarness.mBoard);
    struct Case {
        int mKind;
        const char* mId;
        Point mShift;
    };
    // Runs before the values are set: a missing attribute must count as 0 and not as an error.
    const Case empty[] = {{LAYOUT_SODA, "cola", Point()}, {LAYOUT_OVEN, "", Point()}};
    for (const Case& c : empty)
        EXPECT_EQ(parser.GetSmallScreenShift(c.mKind, c.mId), c.mShift) << "nothing set: no shift";
    const std::pair<const char*, const char*> values[] = {{"DrinkDX", "4"}, {"DrinkDY", "4"},      {"FudgeDX", "9"},
                                                         {"OvenDY", "9"},  {"DrinkSpacing", "3"}, {"SideSpacing", "5"}};
    // The values go straight into the parser's attributes, so no layout file is needed.
    for (const auto& [name, value] : values)
        parser.mSmallScreenAdjust.SetAttribute(std::string(name), std::string(value));
    // With DrinkDX 4 and DrinkSpacing 3, cola stays at 4, orange goes left to 4 - 3 = 1 and coffee
    // right to 4 + 3 = 7. Sides have a spacing of 5 but no base value, which gives -5 and 5. The
    // milkshake machine shares the fudge base's values, so the two move together, and the work
    // station has none.
    const Case cases[] = {
        {LAYOUT_SODA, "cola", Point(4, 4)},         {LAYOUT_SODA, "orange", Point(1, 4)},
        {LAYOUT_SODA, "coffee", Point(7, 4)},       {LAYOUT_MILKSHAKE, "", Point(9, 0)},
        {LAYOUT_FUDGEBG, "", Point(9, 0)},          {LAYOUT_OVEN, "", Point(0, 9)},
        {LAYOUT_SIDES, "flakes", Point(-5, 0)},     {LAYOUT_SIDES, "oatmeal", Point(5, 0)},
        {LAYOUT_WORKSTATION, "", Point()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parser.GetSmallScreenShift(c.mKind, c.mId), c.mShift) << c.mKind << " " << c.mId;
}

// The capital letter in type "Cola" is accepted and still gives machine type 7, while the
// lower-case element name is refused as unexpected.
TEST_F(LayoutTest, ElementNamesCountCaseButTypesDoNot)
{
    LayoutParser parser(mHarness.mBoard);
    ASSERT_TRUE(LoadText(parser, kBelt + "<SodaMachine id=\"cola\" type=\"Cola\" x=\"530\" y=\"104\"/>"))
        << parser.GetErrorText().ToNarrow();
    ASSERT_NE(parser.GetStationById("cola"), nullptr);
    EXPECT_EQ(parser.GetStationById("cola")->mMachineType, 7);
    LayoutParser lower(mHarness.mBoard);
    EXPECT_FALSE(LoadText(lower, kBelt + "<sodamachine type=\"cola\" x=\"530\" y=\"104\"/>"));
    EXPECT_EQ(lower.GetErrorText().ToNarrow().rfind("Unexpected element: sodamachine", 0), 0u);
}

// With no active layout set, every station is kept. Once one is chosen, a station stays if its id
// is in the matching list, if it has no id, or, like "_always", if it is exempt though no list
// names it.
TEST_F(LayoutTest, ActiveRules)
{
    // The list separates its ids with a tab, and its own id has a capital L while the parser is
    // asked for "lunch". Both must work.
    const std::string text = kBelt +
                             "<ActiveList id=\"Lunch\">cola\tfries</ActiveList>\n"
                             "<ActiveList id=\"other\">lemonlime</ActiveList>\n"
                             "<SodaMachine id=\"cola\" type=\"cola\" x=\"530\" y=\"104\"/>\n"
                             "<SodaMachine id=\"orange\" type=\"orange\" x=\"472\" y=\"101\"/>\n"
                             "<SodaMachine id=\"lemonlime\" type=\"lemonlime\" x=\"585\" y=\"99\"/>\n"
                             "<SodaMachine id=\"_always\" type=\"milk\" x=\"300\" y=\"300\"/>\n"
                             "<TrashCan x=\"410\" y=\"69\"/>\n"
                             "<TipMeter id=\"tipmeter\" x=\"20\" y=\"270\"/>\n"
                             "<TreatTray id=\"samples\" x=\"553\" y=\"272\"/>\n";
    {
        LayoutParser parser(mHarness.mBoard);
        ASSERT_TRUE(LoadText(parser, text)) << parser.GetErrorText().ToNarrow();
        // Two targets come with the belt, and the seven stations in the text make up the rest.
        EXPECT_EQ(mHarness.mBoard->mTargets.size(), 2u + 7u) << "no active list: every station";
    }
    LayoutParser parser(mHarness.mBoard);
    parser.mActiveLayout = "lunch";
    // The first definition of a name succeeds and a repeated one is reported as false.
    EXPECT_TRUE(parser.AddDefine("nothing"));
    EXPECT_FALSE(parser.AddDefine("nothing"));
    ASSERT_TRUE(LoadText(parser, text)) << parser.GetErrorText().ToNarrow();
    EXPECT_NE(parser.GetStationById("cola"), nullptr) << "the list's id matches ignoring case";
    EXPECT_EQ(parser.GetStationById("orange"), nullptr);
    EXPECT_EQ(parser.GetStationById("lemonlime"), nullptr) << "another list";
    EXPECT_NE(parser.GetStationById("_always"), nullptr);
    EXPECT_NE(Named("trash"), nullptr) << "no id: active";
    // The board keeps separate pointers to the meter and the tray. They must be empty too, or the
    // board would go on using a station that is not among its targets.
    EXPECT_FALSE(mHarness.mBoard->mTipMeter) << "an inactive tip meter leaves the board";
    EXPECT_FALSE(mHarness.mBoard->mTreatTray);
    // The three left are cola, _always and the trash can. The same board held nine targets before,
    // so this also shows that a load replaces the old stations instead of adding to them.
    EXPECT_EQ(mHarness.mBoard->mTargets.size(), 2u + 3u);
}

// Stations without x and y take their place from the one before. Trans is added afterwards and
// affects only what follows it, so the oven and its pot stay untranslated.
TEST_F(LayoutTest, PotAfterAnOvenAndTranslatedPositions)
{
    LayoutParser parser(mHarness.mBoard);
    ASSERT_TRUE(LoadText(parser, kBelt +
                                     "<Oven id=\"oven1\" x=\"300\" y=\"300\"/>\n"
                                     "<BoilingPot id=\"pot1\"/>\n"
                                     "<Trans x=\"10\" y=\"20\"/>\n"
                                     "<SodaMachine id=\"cola\" type=\"cola\" x=\"530\" y=\"104\"/>\n"
                                     "<SodaMachine id=\"orange\" type=\"orange\"/>\n"))
        << parser.GetErrorText().ToNarrow();
    auto* pot = dynamic_cast<FillingStation*>(parser.GetStationById("pot1"));
    ASSERT_NE(pot, nullptr);
    // An offset of 1 and -140 from the oven at (300, 300).
    EXPECT_EQ(pot->mX, 301);
    EXPECT_EQ(pot->mY, 160);
    auto* oven = dynamic_cast<FillingStation*>(parser.GetStationById("oven1"));
    EXPECT_EQ(pot->mFrontPartners[0], nullptr) << "a pot placed after an oven does not link to it";
    // With no link made, the oven still draws its own front.
    EXPECT_TRUE(oven->mDrawsOwnFront);
    auto* cola = dynamic_cast<FillingStation*>(parser.GetStationById("cola"));
    auto* orange = dynamic_cast<FillingStation*>(parser.GetStationById("orange"));
    EXPECT_EQ(cola->mX, 540);
    EXPECT_EQ(cola->mY, 124);
    // The step from cola is 25, 7 and the translation 10, 20, which gives (565, 131). Chaining on
    // cola's translated place would count the translation twice and give (575, 151).
    EXPECT_EQ(orange->mX, 530 + 25 + 10) << "chained on the untranslated position";
    EXPECT_EQ(orange->mY, 104 + 7 + 20);
    EXPECT_EQ(orange->mFrontPartners[0], cola) << "an automatic machine links to the one before";
    // Once linked, the earlier machine gives up drawing its own front, and the later one holds it
    // as a front partner.
    EXPECT_FALSE(cola->mDrawsOwnFront);
}

// Orange gives no times and takes over both cola's default of 77 and its single changed recipe of
// 33. Milk is of the same kind but names its own time, which replaces the copied default.
TEST_F(LayoutTest, SecondMachineOfAKindCopiesFillTimes)
{
    LayoutParser parser(mHarness.mBoard);
    ASSERT_TRUE(LoadText(parser, kBelt +
                                     "<SodaMachine id=\"cola\" type=\"cola\" x=\"530\" y=\"104\" time=\"77\">"
                                     "<Time type=\"SmallDrinkCont\" val=\"33\"/></SodaMachine>\n"
                                     "<SodaMachine id=\"orange\" type=\"orange\" x=\"472\" y=\"101\"/>\n"
                                     "<SodaMachine id=\"milk\" type=\"milk\" x=\"300\" y=\"300\" time=\"55\"/>\n"))
        << parser.GetErrorText().ToNarrow();
    auto* cola = dynamic_cast<FillingStation*>(parser.GetStationById("cola"));
    auto* orange = dynamic_cast<FillingStation*>(parser.GetStationById("orange"));
    auto* milk = dynamic_cast<FillingStation*>(parser.GetStationById("milk"));
    EXPECT_EQ(cola->mDefaultDuration, 77);
    EXPECT_EQ(cola->FindRecipe(19)->mDuration, 33);
    EXPECT_EQ(orange->mDefaultDuration, 77);
    EXPECT_EQ(orange->FindRecipe(19)->mDuration, 33);
    EXPECT_EQ(milk->mDefaultDuration, 55) << "its own time wins";
}

TEST_F(LayoutTest, FudgeBaseLinksEarlierMachinesAndClampsItsRedrawRectangle)
{
    struct Case
    {
        // The numbers read as left, right, top and bottom, separated by commas or spaces. A
        // positive right or bottom is a margin from the picture's far edge, a negative one gives
        // the edge's place itself.
        const char* mRect;
        // For "-5, 10, -3, 20" left and top are clamped to 0, the width is 170 - 10 = 160 and the
        // height 140 - 20 = 120. "10 -30 10 -20" runs from 10 to 30 across and 10 to 20 down. "50,
        // 150, 0, 0" would run from 50 back to 20, so it becomes empty.
        Rect mExpected;
    };
    // The picture is 170 x 140 where the game's pictures are loaded, else 0 x 0.
    const Case cases[] = {{"-5, 10, -3, 20", Rect(0, 0, 160, 120)}, {"0,0,0,0", Rect(0, 0, 170, 140)},
                          {"10 -30 10 -20", Rect(10, 10, 20, 10)}, {"50, 150, 0, 0", Rect(0, 0, 0, 0)}};
    for (const Case& c : cases) {
        LayoutParser parser(mHarness.mBoard);
        ASSERT_TRUE(LoadText(parser, kBelt +
                                         "<ToppingMachine id=\"hotfudge\" type=\"HotFudge\" x=\"685\" y=\"325\"/>\n"
                                         "<FudgeBG id=\"fudgebg\" dirty=\"hotfudge,later\" dirtyrect=\"" +
                                         c.mRect +
                                         "\"/>\n"
                                         "<MilkShakeMachine id=\"later\" x=\"739\" y=\"339\"/>\n"))
            << parser.GetErrorText().ToNarrow();
        auto* base = dynamic_cast<ImageStation*>(parser.GetStationById("fudgebg"));
        ASSERT_NE(base, nullptr);
        // Names in the dirty list are looked up while the base is being read, so a station that
        // follows it in the file is not linked.
        EXPECT_EQ(parser.GetStationById("hotfudge")->mDirtyPicture, base);
        EXPECT_EQ(parser.GetStationById("later")->mDirtyPicture, nullptr) << "only earlier stations";
        Image* picture = base->mPicture->mImage;
        // The expected rectangles hold for a 170 x 140 picture only, so other sizes skip this
        // check while the links are still tested.
        if (picture && picture->GetWidth() == 170 && picture->GetHeight() == 140) {
            EXPECT_EQ(base->mDirtyRect, c.mExpected) << c.mRect;
        }
    }
}

// --- The game's kitchens ---

struct KitchenCase
{
    const char* mFile;
    std::set<int> mMachineTypes;
    // Names this kitchen needs in addition to the five that the test asks of every kitchen.
    std::set<std::string> mLessonNames;
};

// The type sets are compared for equality, so adding a kind of machine to a kitchen file, or
// taking one out, needs the same change here.
const KitchenCase kKitchens[] = {
    {"kitchen_breakfast", {4, 3, 10, 11, 12, 16, 17, 18, 28, 29}, {"toaster"}},
    {"kitchen_lunch", {2, 3, 7, 8, 9, 13, 14, 15, 22, 23, 24, 25, 26, 27}, {"cola", "fries"}},
    {"kitchen_dinner", {5, 6, 19, 20, 21, 29, 30}, {"oven1", "oven2"}},
};

TEST_F(LayoutTest, KitchensHoldTheirMealsMachinesApartFromEachOther)
{
    for (const KitchenCase& k : kKitchens) {
        LayoutParser parser(mHarness.mBoard);
        ASSERT_TRUE(parser.LoadFile("levels/" + std::string(k.mFile) + ".xml", false))
            << k.mFile << ": " << parser.GetErrorText().ToNarrow();
        Board& b = *mHarness.mBoard;
        EXPECT_TRUE(b.mBelt && b.mRobot && b.mTipMeter && b.mTreatTray && b.mTrashCan) << k.mFile;
        // Types below 2 are left out here and do not appear in the table. As this is a set, two
        // machines of one type count once.
        std::set<int> types;
        for (const auto& s : b.mTargets)
            if (s->mMachineType >= 2)
                types.insert(s->mMachineType);
        EXPECT_EQ(types, k.mMachineTypes) << k.mFile;
        // A copy, because the table is constant and the common names are added to it.
        std::set<std::string> names = k.mLessonNames;
        names.insert({"belt", "workstation", "trash", "tipmeter", "samples"});
        for (const std::string& name : names)
            EXPECT_NE(Named(name), nullptr) << k.mFile << " lacks " << name;
        // Every drop anchor lies on the play area and apart from the others.
        for (size_t i = 0; i < b.mTargets.size(); ++i) {
            // Only machines of type 2 and up and the work station are measured; the others, on
            // either side of a pair, are passed over.
            const Station& a = *b.mTargets[i];
            if (a.mMachineType < 2 && !dynamic_cast<const SandwichStation*>(&a))
                continue;
            EXPECT_TRUE(a.mX >= 0 && a.mX < 800 && a.mY >= 0 && a.mY < 600) << k.mFile << " " << a.mName;
            for (size_t j = i + 1; j < b.mTargets.size(); ++j) {
                const Station& o = *b.mTargets[j];
                if (o.mMachineType < 2 && !dynamic_cast<const SandwichStation*>(&o))
                    continue;
                // Measured between anchors, not pictures: a pair 24 px apart across and 32 px down
                // is exactly 40 px apart and still passes.
                const double d = std::hypot(a.mX - o.mX, a.mY - o.mY);
                EXPECT_GE(d, 40.0) << k.mFile << ": " << a.mName << " and " << o.mName;
            }
        }
    }
}

// The belt's items ride clear of every station but the tray and the work
// station, by which the belt ends.
TEST_F(LayoutTest, KitchensBeltKeepsClearOfTheStations)
{
    // The belt and its robot are left out along with the two stations that stand beside the belt's
    // end. The match is by name, so a renamed station would be measured again.
    const std::set<std::string> besideTheBelt = {"belt", "tozzletron", "samples", "workstation"};
    for (const KitchenCase& k : kKitchens) {
        LayoutParser parser(mHarness.mBoard);
        ASSERT_TRUE(parser.LoadFile("levels/" + std::string(k.mFile) + ".xml", false)) << k.mFile;
        Board& b = *mHarness.mBoard;
        ASSERT_TRUE(b.mBelt);
        for (const auto& s : b.mTargets) {
            if (besideTheBelt.count(s->mName))
                continue;
            // Starts far above the size of the play area, so the first path point replaces it.
            double nearest = 1e9;
            for (const SplinePoint& p : b.mBelt->mPath->mPoints)
                nearest = std::min(nearest, std::hypot(double(p.mX) - s->mX, double(p.mY) - s->mY));
            // Taken from the station's anchor to the nearest of the path's points: one that lies
            // 36 px across and 48 px down is exactly 60 px away and passes.
            EXPECT_GE(nearest, 60.0) << k.mFile << ": " << s->mName;
        }
    }
}

} // namespace
