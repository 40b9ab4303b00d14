// How customers look: the frame lists of each type, the cel chosen by mood,
// the DogBag's dog, AnimHelper, the room pictures, the strip report, and a
// data test that every customer strip has the cels its animations reach and
// shows the mood of the animation that uses each cel.

#include "game/app/GameGlobals.h"
#include "game/board/AnimHelper.h"
#include "game/board/Customer.h"
#include "game/board/CustomerAnim.h"
#include "game/board/CustomerSequences.h"
#include "game/board/CustomerTypeId.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/ImageAnim.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "OruLib/FileUtil.h"
#include "OruLib/RefCount.h"
#include "tests/game/kitchen/MachinePictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using namespace Kova;

// The cels in playing order, counted from 0, whereas the sequence strings count frames from 1.
std::vector<int> Cels(const ImageAnim& anim) { return anim.mFrameMap; }

// How long each entry of the frame list is held, in ticks, position by position with Cels.
std::vector<int> Ticks(const ImageAnim& anim) { return anim.mPerFrameDelay; }

RefHandle<Customer> MakeCustomer(int type)
{
    // The type must be set before the rebuild, which picks the sequences by it. No order or timer
    // is set, so a test adds only the state its phase needs.
    RefHandle<Customer> c(new Customer);
    c->mType = type;
    c->RebuildAnimations();
    return c;
}

TEST(CustomerLooksTest, BizChickImpatienceEndsWithARestAndItsReactionFollowsIt)
{
    RefHandle<Customer> c = MakeCustomer(1);
    // The last entry is the added rest: cel 0 again, held for 100 ticks.
    EXPECT_EQ(Cels(*c->mImpatientAnim), (std::vector<int>{0, 1, 2, 1, 0, 0}));
    EXPECT_EQ(Ticks(*c->mImpatientAnim), (std::vector<int>{50, 8, 100, 8, 8, 100}));
    // Impatience uses cels 0 to 2, so the reaction's own pictures start at 3. Cel 0 is shared by
    // both as the resting pose.
    EXPECT_EQ(Cels(*c->mReactAnim), (std::vector<int>{0, 3, 4, 3, 5, 3, 5}));
    EXPECT_EQ(c->mReactAnim->mType, ImageAnim::Anim_Once);
    EXPECT_EQ(c->mComplainAnim->mFrameDelay, 4);
}

struct OffsetCase
{
    int mType;
    // How far the type's reaction cels are moved along the strip, past the ones impatience uses; 0
    // where nothing is moved.
    int mReactOffset;
    // Whether the impatient animation closes with cel 0 held for 100 ticks.
    bool mRest;
};

TEST(CustomerLooksTest, ReactionOffsetsAndImpatientRests)
{
    const OffsetCase cases[] = {{0, 0, true}, {8, 5, true}, {2, 3, true}, {14, 4, true}, {15, 0, true},
                                {16, 0, false}, {20, 0, false}, {7, 2, true}};
    for (const OffsetCase& k : cases) {
        RefHandle<Customer> c = MakeCustomer(k.mType);
        EXPECT_EQ(GetReactionCelOffset(k.mType, *c->mImpatientAnim), k.mReactOffset) << "type " << k.mType;
        // Both the last cel and its length are checked, because some sequences may end on cel 0
        // without the long rest.
        EXPECT_EQ(c->mImpatientAnim->mFrameMap.back() == 0 && c->mImpatientAnim->mPerFrameDelay.back() == 100,
                  k.mRest)
            << "type " << k.mType;
    }
}

TEST(CustomerLooksTest, UnknownTypesStandStill)
{
    // Types outside the table, above or below it, get the sequence "1", which is the first cel and
    // nothing else. Callers therefore need no range check of their own.
    EXPECT_STREQ(GetCustomerSequenceStrings(40).mIdle, "1");
    EXPECT_STREQ(GetCustomerSequenceStrings(-1).mReact, "1");
    EXPECT_EQ(GetUnhappyPaidCel(40), 0);
    // Each entry is a frame and the ticks it is held: here the customer moves up from frame 17,
    // holds frame 21 for 200 ticks and goes back the same way.
    EXPECT_STREQ(GetCustomerMenuString(15), "17:4,18:4,19:4,20:4,21:200,20:4,19:4,18:4,17:85");
    // A known type can have a single-frame menu sequence too, so "1" alone doesn't mark an unknown
    // type.
    EXPECT_STREQ(GetCustomerMenuString(3), "1");
}

TEST(CustomerLooksTest, NamesOfTypes)
{
    EXPECT_EQ(GetCustomerTypeId("dogbag"), 20);
    EXPECT_EQ(GetCustomerTypeId("Red"), -1);
}

// A paid customer reacting: an unhappy payment shows the glum cel instead.
TEST(CustomerLooksTest, UnhappyPaymentShowsTheGlumCel)
{
    RefHandle<Customer> c = MakeCustomer(0);
    // With nothing left in the order the customer counts as paid, which is what allows the glum
    // cel to replace the reaction.
    c->mOrder.clear();
    c->mReactTimer = 9;
    // One tick past this threshold is already mood 2, low enough for an unhappy payment.
    c->mWaitCounter = c->mThresholds[2] + 1; // mood 2
    EXPECT_EQ(c->GetDrawPhase(), CustomerDrawPhase::Reaction);
    EXPECT_EQ(c->GetBodyCel(), 4);
    c->mWaitCounter = 0; // mood 5
    // A frame without a length lasts 8 ticks, so a reaction timer of 9 is in the second frame,
    // number 9, which is cel 8.
    EXPECT_EQ(c->GetBodyCel(), 8); // "8,9,...": frame 9 from tick 8
}

TEST(CustomerLooksTest, CelByPhase)
{
    RefHandle<Customer> c = MakeCustomer(9);
    OrderLine line;
    line.mItem = RefHandle<Item>(new Item(ItemType(92)));
    // An open order keeps this customer from counting as paid. The test then adds one state after
    // another without clearing the earlier ones, so it also shows which phase wins.
    c->mOrder.push_back(line);
    c->mAge = 200; // idle "1:200,4:100,...": cel 3 from tick 200
    EXPECT_EQ(c->GetBodyCel(), 3);
    c->mWarnTimer = 10; // complaining, loud part: complain "1"
    EXPECT_EQ(c->GetDrawPhase(), CustomerDrawPhase::Complaint);
    EXPECT_EQ(c->GetBodyCel(), 0);
    c->mWarnTimer = 250 + 100 + 8; // impatient part at tick 8: cel 1
    EXPECT_EQ(c->GetBodyCel(), 1);
    // The complaint timer is still running, yet the reaction takes over the phase. While it is
    // delayed the body goes back to the idle cel for age 200, which is 3.
    c->mReactTimer = 5;
    c->mReactDelay = 3; // delayed reaction: idle
    EXPECT_EQ(c->GetDrawPhase(), CustomerDrawPhase::ReactionDelayed);
    EXPECT_EQ(c->GetBodyCel(), 3);
    c->mSecondOrder.push_back(line);
    // The second order's menu outranks both the reaction and the complaint, whose timers are still
    // set.
    c->mSecondOrderTimer = 100;
    EXPECT_EQ(c->GetDrawPhase(), CustomerDrawPhase::Menu);
}

TEST(CustomerLooksTest, TheDogFollowsItsOwner)
{
    RefHandle<Customer> c = MakeCustomer(20);
    ASSERT_TRUE(c->mOverlayAnim);
    const CustomerAnim& dog = *c->mOverlayAnim;
    // The dog has a type number of its own, 22, and so its own strip, 313 + 22 = 335.
    EXPECT_EQ(dog.mType, 22);
    EXPECT_EQ(dog.mOffsetX, -5);
    EXPECT_EQ(dog.mOffsetY, 62);
    ASSERT_TRUE(dog.mIntroAnim);
    c->mAge = 10; // the intro: "2:50,1:25,2"
    // Frame 2 fills ages 0 to 49 and frame 1 ages 50 to 74, so age 10 shows cel 1 and age 60 cel
    // 0.
    EXPECT_EQ(dog.GetCelForCustomer(*c), 1);
    c->mAge = 60;
    EXPECT_EQ(dog.GetCelForCustomer(*c), 0);
    c->mAge = 200; // idle afterwards
    // The idle animation is read at the customer's full age; the length of the intro is not taken
    // off.
    EXPECT_EQ(dog.GetCelForCustomer(*c), dog.mIdleAnim->GetFrame(200));
    c->mReactTimer = 50;
    // Exactly on the threshold is enough for the dog to count its owner as unhappy.
    c->mWaitCounter = c->mThresholds[2]; // unhappy: the dog sits still
    EXPECT_EQ(dog.GetCelForCustomer(*c), 0);
    c->mWaitCounter = 0; // "1:40,11,12,...": frame 12 from tick 48
    // Frame 1 lasts 40 ticks and frame 11 the next 8, so a reaction timer of 50 is in frame 12,
    // cel 11.
    EXPECT_EQ(dog.GetCelForCustomer(*c), 11);
    EXPECT_FALSE(MakeCustomer(19)->mOverlayAnim);
    // The constructor takes the strip's resource id, not the customer type. Other strips than the
    // dog's get no intro, no offset and a still first cel.
    CustomerAnim still(313 + 4);
    EXPECT_FALSE(still.mIntroAnim);
    EXPECT_EQ(still.mOffsetX, 0);
    EXPECT_EQ(still.mIdleAnim->GetFrame(0), 0);
}

TEST(CustomerLooksTest, LeavingTheBoardFreesTheAnimations)
{
    RefHandle<Customer> c = MakeCustomer(20);
    c->LeaveBoard();
    EXPECT_FALSE(c->mIdleAnim);
    EXPECT_FALSE(c->mOverlayAnim);
    // With its animations gone the customer must still answer with a cel, and falls back to 0.
    EXPECT_EQ(c->GetBodyCel(), 0);
}

struct HelperRun
{
    std::string mMode;
    // Updates the strip stays hidden before a run; with 2, "pingpong" shows -1 twice at the start
    // and twice again between runs.
    int mPauseBase;
    std::vector<int> mCels; // mCel after each Update
};

TEST(AnimHelperTest, PlaysAndPauses)
{
    MemoryImage strip;
    strip.Create(40, 10);
    // Four columns over a width of 40 make cels 0 to 3, so any frame number above 4 lies outside
    // the strip.
    strip.mNumCols = 4;
    const HelperRun runs[] = {
        {"pingpong", 2, {-1, -1, 0, 1, 1, 2, 2, 3, 3, 2, 2, 1, 1, 1, -1, -1, 0}},
        {"once", 0, {1, 2, 3, 3, 1, 2, 3, 3}},
        {"3:2,9", 0, {2, -1, -1, 2, -1, -1}}, // frame 9 lies past the strip: nothing shows
    };
    for (const HelperRun& run : runs) {
        AnimHelper helper;
        helper.SetImage(&strip, 5, 6);
        // The last argument is the ticks per cel: 2 for the ping-pong run, 1 for the others. A run
        // without a pause already shows its first cel after Play, so the first Update moves on to
        // the next one.
        helper.Play(run.mMode, run.mPauseBase, 0, run.mMode == "pingpong" ? 2 : 1);
        std::vector<int> seen;
        for (size_t i = 0; i < run.mCels.size(); ++i) {
            helper.Update();
            seen.push_back(helper.mCel);
        }
        EXPECT_EQ(seen, run.mCels) << run.mMode;
    }
}

TEST(AnimHelperTest, StartsShowingWithoutPauseAndReportsChanges)
{
    MemoryImage strip;
    strip.Create(40, 10);
    strip.mNumCols = 4;
    AnimHelper helper;
    helper.SetImage(&strip, 0, 0);
    helper.Play("pingpong", 0, 0, 8);
    EXPECT_EQ(helper.mCel, 0);
    EXPECT_FALSE(helper.Update()); // tick 1 of cel 0
    // With the call above this makes seven updates inside the 8 ticks of cel 0. Update returns
    // true only when the cel changes, on the eighth.
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(helper.Update());
    EXPECT_TRUE(helper.Update()); // cel 1 from tick 8
    EXPECT_EQ(helper.mCel, 1);
}

// The report goes to the user's folder, never into the working folder.
TEST(CustomerLooksTest, StripReportIsWrittenToTheUserFolder)
{
    const std::string saved = GetUserDataFolder();
    const std::string folder = ::testing::TempDir() + "customers_report/";
    std::filesystem::create_directories(folder);
    SetUserDataFolder(folder);
    const auto cwd = std::filesystem::current_path();
    // Working in a temporary folder means a report written to the wrong place would land there,
    // where the test looks for it.
    std::filesystem::current_path(::testing::TempDir());
    // A report left by an earlier run would otherwise be taken for one written now.
    std::filesystem::remove("_customers.txt");
    MemoryImage alien;
    alien.Create(152 * 11, 110);
    alien.mNumCols = 11;
    Image* savedAlien = IMAGE_CUSTOMER_ALIEN;
    // The report measures whatever the global picture pointer holds, so a blank strip of known
    // size stands in for the real one.
    IMAGE_CUSTOMER_ALIEN = &alien;
    const bool written = WriteCustomerImageStats();
    // The pointer, the working folder and the user folder are all put back before the first check,
    // and the strip is a local that the global must not outlast.
    IMAGE_CUSTOMER_ALIEN = savedAlien;
    const bool inWorkingFolder = std::filesystem::exists("_customers.txt");
    std::filesystem::current_path(cwd);
    SetUserDataFolder(saved);
    EXPECT_TRUE(written);
    EXPECT_FALSE(inWorkingFolder);
    std::ifstream in(folder + "_customers.txt");
    std::string first;
    std::getline(in, first);
    // 135 - 31 rows needed, 110 - 104 spare, over a strip 1672 wide with one row.
    EXPECT_EQ(first, "IMAGE_CUSTOMER_ALIEN\tNeeded=104\tUnused=6\tSavings=10032");
    // Starts at 1 because the first line was already read above.
    int lines = 1;
    for (std::string line; std::getline(in, line);)
        ++lines;
    EXPECT_EQ(lines, 21);
}

TEST(CustomerLooksTest, StripReportFailsCleanlyWithoutAFolder)
{
    const std::string saved = GetUserDataFolder();
    // The report doesn't create missing folders: it can't open its file there and says so through
    // its result.
    SetUserDataFolder(::testing::TempDir() + "no_such_folder/deeper/");
    EXPECT_FALSE(WriteCustomerImageStats());
    SetUserDataFolder(saved);
}

TEST(RoomImageTest, EmptyNameFreesAndNoAppLoadsNothing)
{
    Image* slot = new MemoryImage();
    // The slot is passed by reference, so the loader can free the old picture and leave null
    // behind, never a pointer to a deleted image.
    LoadRoomImage(slot, "");
    EXPECT_EQ(slot, nullptr);
    LoadRoomImage(slot, "room1"); // no application in this test: nothing to load with
    EXPECT_EQ(slot, nullptr);
}

// --- Data: the strips of the id table against the animations ---

std::string SourceFile(const std::string& relative) { return std::string(KOVA_TEST_DIR) + "/../" + relative; }

// The "moods" word of each customer picture's recipe, by picture id name.
std::map<std::string, std::string> ReadMoods()
{
    std::map<std::string, std::string> moods;
    // If the table can't be opened the map stays empty, and the strip test then fails on the first
    // name it looks up.
    std::ifstream in(SourceFile("data/resource_table.tsv"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string id, group, kind, path, recipe;
        std::getline(fields, id, '\t');
        std::getline(fields, group, '\t');
        std::getline(fields, kind, '\t');
        std::getline(fields, path, '\t');
        // The recipe is the last field and takes the rest of the line.
        std::getline(fields, recipe);
        const size_t at = recipe.find("moods=");
        // The 6 skips "moods=" and the word ends at the next space. With no space after it the
        // length comes out past the end, and substr stops at the end of the recipe.
        if (id.rfind("IMAGE_CUSTOMER_", 0) == 0 && at != std::string::npos)
            moods[id] = recipe.substr(at + 6, recipe.find(' ', at) - at - 6);
    }
    return moods;
}

// The cels each kind of animation of the type reaches.
std::map<int, std::set<std::string>> CelUses(const Customer& c)
{
    // An ordered map, because the tests take the highest cel from rbegin.
    std::map<int, std::set<std::string>> uses;
    const std::pair<const char*, const ImageAnim*> anims[] = {{"idle", c.mIdleAnim.get()},
                                                              {"impatient", c.mImpatientAnim.get()},
                                                              {"complain", c.mComplainAnim.get()},
                                                              {"reaction", c.mReactAnim.get()},
                                                              {"menu", c.mMenuAnim.get()}};
    for (const auto& [name, anim] : anims)
        for (int cel : anim->mFrameMap)
            uses[cel].insert(name);
    // The glum cel isn't part of any frame list, so it is added by hand; otherwise a strip could
    // lack it unnoticed.
    uses[GetUnhappyPaidCel(c.mType)].insert("unhappy");
    return uses;
}

// The moods a cel may show when only one kind of animation reaches it.
const std::map<std::string, std::string> kMoodsOf = {
    {"idle", "nbl"}, {"impatient", "ias"}, {"complain", "ia"}, {"reaction", "hj"}, {"menu", "r"}, {"unhappy", "s"}};

TEST(CustomerStripDataTest, EveryStripHasTheCelsItsAnimationsReachInTheirMood)
{
    const std::map<std::string, std::string> moods = ReadMoods();
    // Types 0 to 21 have their strips in a row from id 313. The dog, 22, is not a customer and is
    // checked on its own below.
    for (int type = 0; type <= 21; ++type) {
        const std::string name = ResourceIds::NameFromId(static_cast<ResourceId>(313 + type));
        RefHandle<Customer> c = MakeCustomer(type);
        const auto uses = CelUses(*c);
        ASSERT_TRUE(moods.count(name)) << name;
        const std::string& word = moods.at(name);
        // The word has one letter for each cel, so it must be longer than the highest cel number:
        // reaching cel 5 takes at least six letters.
        EXPECT_GT(int(word.size()), uses.rbegin()->first) << name << " lacks cels";
        for (const auto& [cel, kinds] : uses) {
            if (cel == 0 || size_t(cel) >= word.size())
                continue; // cel 0 is every animation's rest
            if (kinds.size() != 1 && !kinds.count("unhappy"))
                continue; // shared by several animations: any mood will do
            // The glum cel is held to its own mood even when another animation shares it;
            // otherwise the single kind decides. A cel used by idle alone, for example, may be n,
            // b or l.
            const std::string& allowed = kMoodsOf.at(kinds.count("unhappy") ? "unhappy" : *kinds.begin());
            EXPECT_NE(allowed.find(word[size_t(cel)]), std::string::npos)
                << name << " cel " << cel << " shows '" << word[size_t(cel)] << "'";
        }
    }
    const std::string& dog = moods.at("IMAGE_CUSTOMER_DOGBAG_DOG");
    // The dog's moods are not compared, only that its three animations stay inside its strip.
    CustomerAnim overlay(335);
    for (const ImageAnim* anim : {overlay.mIdleAnim.get(), overlay.mReactAnim.get(), overlay.mIntroAnim.get()})
        for (int cel : anim->mFrameMap)
            EXPECT_LT(size_t(cel), dog.size());
}

// With the built pictures: the cel count and the rows down to the screen's bottom.
TEST(CustomerStripDataTest, BuiltStripsReachTheScreenBottom)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
    // Without loaded pictures the lookups below have nothing to find, so the test stops here with
    // the loader's own message.
    ASSERT_TRUE(pictures.Ready()) << pictures.Error();
    for (int type = 0; type <= 21; ++type) {
        Image* image = ResourceIds::GetImageById(static_cast<ResourceId>(313 + type));
        ASSERT_NE(image, nullptr) << type;
        RefHandle<Customer> c = MakeCustomer(type);
        EXPECT_GT(image->GetCellCount(), CelUses(*c).rbegin()->first) << type;
        // The body's offset moves the strip down, so fewer rows are needed to reach row 135: with
        // an offset of 31 the cell must be at least 104 high.
        EXPECT_GE(image->GetCellHeight(), 135 - Customer::GetBodyOffset(type).mY) << type;
    }
    Image* dog = ResourceIds::GetImageById(static_cast<ResourceId>(335));
    ASSERT_NE(dog, nullptr);
    EXPECT_GE(dog->GetCellCount(), 15);
#endif
}

} // namespace
