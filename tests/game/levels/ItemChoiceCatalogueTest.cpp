// The menu-item catalogue as built: every field of every record against a
// transcription typed from the catalogue's description, the category lists,
// the name index, the meal of each category, the samples and the developer
// list of choices.

#include "tests/game/levels/ChoiceTestSupport.h"

#include "game/items/ComplexItem.h"
#include "game/kitchen/MachineType.h"
#include "OruLib/FileUtil.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using namespace Kova;
using KovaTest::ChoiceCatalogueTest;

// Checks the catalogue that ItemChoiceMgr builds, both as whole text lines and through its
// lookups. Describe, with the help of Join, turns a record into one line, and ReadLines loads the
// lines it is compared with, where the position of a line is the record's id. Tests that only look
// use the fixture's manager through Mgr(). Those that rebuild, clear, reduce or extend the
// catalogue make a manager of their own, so their changes don't reach the others. Samples, names
// and descriptions are not part of the line and have separate tests.
std::string Join(const std::vector<ItemType>& types)
{
    // An empty list prints as a dash, so its column in the line stays visible.
    if (types.empty())
        return "-";
    std::string text;
    for (ItemType type : types)
        text += (text.empty() ? "" : ",") + std::to_string(type);
    return text;
}

// One record in the transcription's line format.
std::string Describe(const ItemChoice& c)
{
    // The order of the fields and the separators are the format of catalogue.txt, so a change here
    // needs the same change in each line of that file. Flags print as 0 or 1.
    std::ostringstream line;
    line << c.mId << " | " << c.mCategory << " | " << c.mFamily << " | " << c.mStringIndex << " | " << c.mUnlockRank
         << " | " << c.mMainType << " | " << Join(c.mExtraTypes) << " | " << c.mOwnExtras << " | "
         << c.mPruneCategory << " | " << c.mSolo << " | " << c.mMachine1 << ' ' << c.mMachine2 << ' ' << c.mMachine3
         << " | " << c.mAnyMachine << " | " << c.mAlsoMachine << " | " << c.mUpgrade << " | "
         << (c.mKey.empty() ? "-" : c.mKey) << " | " << c.mHasRecipe << " | " << c.mTextBefore << ' ' << c.mTextAfter
         << " | " << c.mClipSample << " | " << c.mSampleDX << ' ' << c.mSampleDY;
    return line.str();
}

std::vector<std::string> ReadLines(const std::string& path)
{
    // A missing file gives an empty list and no error; the caller notices by the number of lines.
    std::ifstream in(path);
    std::vector<std::string> lines;
    // Blank lines and lines starting with # are notes for the reader and don't count towards the
    // ids. The empty test comes first, because line[0] has nothing to look at in an empty line.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    return lines;
}

const std::string kGoldenDir = std::string(KOVA_TEST_DIR) + "/game/levels/golden/";

TEST_F(ChoiceCatalogueTest, EveryRecordMatchesTheTranscription)
{
    const std::vector<std::string> expected = ReadLines(kGoldenDir + "catalogue.txt");
    // Both sizes are asserted before the loop, since a short file would make expected[id] read
    // past the end.
    ASSERT_EQ(expected.size(), 117u);
    ASSERT_EQ(Mgr().GetChoiceCount(), 117);
    for (int id = 0; id < Mgr().GetChoiceCount(); ++id)
        EXPECT_EQ(Describe(*Mgr().GetChoice(id)), expected[size_t(id)]);
}

TEST_F(ChoiceCatalogueTest, CategoryListsHoldTheRecordsInBuildOrder)
{
    // Valid ids are 0 to 116, so -1 and 117 are the nearest ones outside.
    EXPECT_EQ(Mgr().GetChoice(-1), nullptr);
    EXPECT_EQ(Mgr().GetChoice(117), nullptr);
    size_t listed = 0;
    for (int c = 0; c < kChoiceCategoryCount; ++c)
    {
        // Starting at 0 with a strict comparison also keeps record 0 out of the lists.
        int lastId = 0;
        for (const ItemChoice& choice : Mgr().GetCategoryList(c))
        {
            EXPECT_EQ(choice.mCategory, c);
            EXPECT_GT(choice.mId, lastId);
            // For c above 1 this holds for any record; only in lists 0 and 1 does it demand an
            // upgrade.
            EXPECT_EQ(choice.mUpgrade != 0 || c > 1, true) << "categories 0 and 1 hold only upgrades";
            lastId = choice.mId;
        }
        listed += Mgr().GetCategoryList(c).size();
    }
    // Ids rise within a list and a record's category names its list, so no record is counted
    // twice. A sum of 116 then means that records 1 to 116 are all listed.
    EXPECT_EQ(listed, 116u) << "record 0 is in no list";
    EXPECT_TRUE(Mgr().GetCategoryList(19).empty());
    EXPECT_TRUE(Mgr().GetCategoryList(27).empty());
    std::vector<int> waffles;
    for (const ItemChoice& choice : Mgr().GetCategoryList(17))
        waffles.push_back(choice.mMainType);
    EXPECT_EQ(waffles, (std::vector<int>{ITEM_Waffle, ITEM_Strawberries, ITEM_Blueberries, ITEM_Apples, ITEM_Sugar,
                                         ITEM_Syrup, ITEM_WhipCream}));
}

TEST_F(ChoiceCatalogueTest, UnlockRanksRiseInEveryListButTheLunchSalads)
{
    for (int c = 0; c < kChoiceCategoryCount; ++c)
    {
        std::vector<int> ranks;
        for (const ItemChoice& choice : Mgr().GetCategoryList(c))
            ranks.push_back(choice.mUnlockRank);
        // The last record of category 21 has rank 1 behind two of rank 10. A walk that ends at the
        // first rank still closed reaches it only once rank 10 is open.
        if (c == 21)
            EXPECT_EQ(ranks, (std::vector<int>{10, 10, 1}));
        else
            EXPECT_TRUE(std::is_sorted(ranks.begin(), ranks.end())) << "category " << c;
    }
}

TEST_F(ChoiceCatalogueTest, BuildingAgainGivesTheSameRecordsOnce)
{
    ItemChoiceMgr again;
    again.SetDefinedSampleMaker(DefinitionFileSamples(KovaTest::ChoiceDataPath("levels/ComplexItems.xml")));
    again.BuildItemChoices(nullptr);
    // The second build must replace the first. If it added to it, there would be 234 records and
    // the lists checked below would hold 8 entries, not 4.
    again.BuildItemChoices(nullptr);
    ASSERT_EQ(again.GetChoiceCount(), 117);
    for (int id = 0; id < 117; ++id)
        EXPECT_EQ(Describe(*again.GetChoice(id)), Describe(*Mgr().GetChoice(id)));
    EXPECT_EQ(again.GetCategoryList(5).size(), 4u);
    EXPECT_EQ(again.GetCategoryList(6).size(), 4u);
    again.Clear();
    EXPECT_EQ(again.GetChoiceCount(), 0);
    // Clear has to empty the name index together with the records, or a lookup would return an id
    // that no longer exists.
    EXPECT_EQ(again.FindChoiceIndex(GameStrings::GetId(208)), -1);
}

TEST_F(ChoiceCatalogueTest, CategoryMeals)
{
    struct Case
    {
        int mCategory;
        int mMeal;
        bool mIn;
    };
    // Meals are 0 for breakfast, 1 for lunch and 2 for dinner. Category 0 belongs to all three and
    // 27 to none, and the numbers -1 and 100, which are no categories, must give false.
    const Case cases[] = {
        {3, 2, true},   {3, 1, false},  {21, 1, true},  {21, 0, false}, {0, 0, true},  {0, 1, true},
        {0, 2, true},   {1, 0, true},   {1, 2, true},   {27, 0, false}, {27, 1, false}, {27, 2, false},
        {2, 1, true},   {10, 1, true},  {11, 0, true},  {17, 0, true},  {17, 1, false}, {18, 2, true},
        {19, 2, true},  {20, 2, true},  {22, 2, true},  {26, 2, true},  {26, 0, false}, {4, 2, false},
        {-1, 0, false}, {100, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemChoiceMgr::IsCategoryInMeal(c.mCategory, c.mMeal), c.mIn) << c.mCategory << " " << c.mMeal;
}

TEST_F(ChoiceCatalogueTest, NamesAndTheirIdTextsFindTheRecords)
{
    std::set<std::string> ids;
    for (int id = 1; id < Mgr().GetChoiceCount(); ++id)
    {
        const ItemChoice& choice = *Mgr().GetChoice(id);
        const std::string& nameId = GameStrings::GetId(choice.mStringIndex);
        EXPECT_FALSE(choice.mName.IsEmpty()) << id;
        EXPECT_FALSE(choice.mDescription.IsEmpty()) << id;
        // The texts are stored in pairs, the description directly after the name, so a new string
        // placed between them would shift it.
        EXPECT_EQ(choice.mDescription, GameStrings::Get(choice.mStringIndex + 1));
        // insert reports false for an id text seen before. With a shared text, the lookup by id
        // text could find only one of the two records.
        EXPECT_TRUE(ids.insert(nameId).second) << "id text " << nameId << " of record " << id << " is used twice";
        EXPECT_EQ(Mgr().FindChoiceIndex(nameId), id) << nameId;
        // Compares addresses: the lookup returns the manager's own record and not a copy.
        EXPECT_EQ(Mgr().FindChoiceByName(choice.mName), &choice);
    }
    EXPECT_EQ(Mgr().FindChoiceIndex("NoSuchChoice"), -1);
    EXPECT_EQ(Mgr().FindChoiceByName(DualString("No such dish")), nullptr);
    EXPECT_EQ(Mgr().FindChoiceByUpgrade(12)->mId, 17);
    EXPECT_EQ(Mgr().FindChoiceByUpgrade(3)->mId, 110);
    // An upgrade number that no record carries gives null, so callers have to test the result
    // before using it.
    EXPECT_EQ(Mgr().FindChoiceByUpgrade(15), nullptr);
}

TEST_F(ChoiceCatalogueTest, RecordsWithASampleRecipeHaveTheirSample)
{
    // No sample: the cereals, drinks, sodas, sides, sundaes, float, soups and upgrades.
    const std::set<int> without = {14, 15, 16, 18, 19, 20, 21, 52, 53, 54, 56, 57, 58, 60, 61, 62, 67, 83, 84, 85};
    for (int id = 1; id < Mgr().GetChoiceCount(); ++id)
    {
        const ItemChoice& choice = *Mgr().GetChoice(id);
        // Ids from 108 on are the upgrades. Of the 107 records below, the 20 in the set have no
        // sample, which leaves 87 that must have one.
        const bool expected = id < 108 && without.count(id) == 0;
        EXPECT_EQ(bool(choice.mSample), expected) << "record " << id;
    }
    struct Case
    {
        int mId;
        ItemType mDishType; // the sample's type
        ItemType mHolds;    // one type its counts hold
    };
    // Each dish is paired with one ingredient that its counts must show. Record 66 names the same
    // type twice, because a sample also contains its own type.
    const Case cases[] = {
        {1, ITEM_BreakfastSandwich, ITEM_SausagePatty}, {33, ITEM_Sandwich, ITEM_ChickenPatty},
        {41, ITEM_Sandwich, ITEM_Bacon},                {45, ITEM_Snack, ITEM_ChickenNugget},
        {48, ITEM_Snack, ITEM_SnackToy},                {49, ITEM_Snack, ITEM_Carrot},
        {50, ITEM_Snack, ITEM_SmallFries},              {51, ITEM_Snack, ITEM_SmallFries},
        {22, ITEM_MugDish, ITEM_WhipCream},             {86, ITEM_Soup, ITEM_DinnerCheese},
        {89, ITEM_Pizza, ITEM_DinnerCheese},            {90, ITEM_Pizza, ITEM_Pepperoni},
        {17, ITEM_Cereal, ITEM_Strawberries},           {63, ITEM_SundaeDish, ITEM_Cherry},
        {69, ITEM_Sandwich, ITEM_Mustard},              {70, ITEM_Salad, ITEM_Ranch},
        {66, ITEM_LargeVanillaShake, ITEM_LargeVanillaShake},
    };
    for (const Case& c : cases)
    {
        const ItemChoice& choice = *Mgr().GetChoice(c.mId);
        ASSERT_TRUE(choice.mSample) << c.mId;
        EXPECT_EQ(choice.mSample->mType, c.mDishType) << c.mId;
        EXPECT_TRUE(choice.SampleContains(c.mHolds)) << c.mId;
    }
    EXPECT_EQ(Mgr().GetChoice(72)->mSample->mType, ITEM_GroupDish);
    // A group sample holds whole dishes as members, and SampleContains does not look inside them.
    EXPECT_FALSE(Mgr().GetChoice(55)->SampleContains(ITEM_SmallCola)) << "group members are not counted";
    EXPECT_FALSE(Mgr().GetChoice(52)->SampleContains(ITEM_LargeCola)) << "no sample holds nothing";
}

TEST_F(ChoiceCatalogueTest, KeyedRecordsWithoutADefinitionHaveNoSample)
{
    ItemChoiceMgr mgr;
    // The maker fails in both possible ways, by throwing for one name and by returning nothing for
    // the rest. Neither may stop the build or leave a sample behind.
    mgr.SetDefinedSampleMaker([](const std::string& name, bool) -> RefHandle<Item> {
        if (name == "San_BLT")
            throw std::runtime_error("bad definition");
        return {};
    });
    mgr.BuildItemChoices(nullptr);
    for (int id = 33; id <= 51; ++id)
    {
        // Samples 42 to 44 are put together in code and don't ask the maker, so they exist even
        // when it gives nothing.
        const bool codeBuilt = id >= 42 && id <= 44;
        EXPECT_EQ(bool(mgr.GetChoice(id)->mSample), codeBuilt) << id;
    }
    EXPECT_TRUE(mgr.GetChoice(44)->mSample);
}

TEST_F(ChoiceCatalogueTest, WithoutAMakerEveryBuildReadsTheDefinitionFileAnew)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / "choice_definitions";
    // Files left by an earlier run would break the first check, which needs a folder without
    // definitions.
    fs::remove_all(folder);
    fs::create_directories(folder / "levels/cust");
    const fs::path old = fs::current_path();
    // The definition file is looked up relative to the current folder, so the test moves there.
    // The checks below use EXPECT, which does not return, so a failed one still reaches the line
    // that moves back.
    fs::current_path(folder);
    ItemChoiceMgr mgr;
    mgr.BuildItemChoices(nullptr);
    EXPECT_FALSE(mgr.GetChoice(33)->mSample) << "no file yet";
    fs::copy_file(KovaTest::ChoiceDataPath("levels/cust/keyed_dishes.xml"), folder / "levels/cust/keyed_dishes.xml");
    fs::copy_file(KovaTest::ChoiceDataPath("levels/ComplexItems.xml"), folder / "levels/ComplexItems.xml");
    // The same manager is built again and now finds the samples, so the earlier failure was not
    // remembered.
    mgr.BuildItemChoices(nullptr);
    EXPECT_TRUE(mgr.GetChoice(33)->mSample);
    EXPECT_TRUE(mgr.GetChoice(51)->SampleContains(ITEM_SmallFries));
    // The closing tag doesn't match, which makes the file unreadable. The stream is a temporary,
    // so the text is written out and closed before the next build reads it.
    std::ofstream(folder / "levels/ComplexItems.xml") << "<Item id=\"San_Chicken\">Sandwich BottomBun</Broken>";
    mgr.BuildItemChoices(nullptr);
    // The sample from the previous good build must be gone too, and not kept as a stand-by.
    EXPECT_FALSE(mgr.GetChoice(33)->mSample) << "a file that cannot be read gives no samples";
    EXPECT_TRUE(mgr.GetChoice(1)->mSample) << "code-built samples stay";
    fs::current_path(old);
}

TEST_F(ChoiceCatalogueTest, ItemTypesOfARecord)
{
    const ItemChoice& salads = *Mgr().GetChoice(44);
    EXPECT_TRUE(salads.HasItemType(ITEM_Mushrooms));
    EXPECT_FALSE(salads.HasItemType(ITEM_Lettuce));
    EXPECT_TRUE(Mgr().GetChoice(1)->HasItemType(ITEM_SausagePatty));
    // Record 0 is a real record and not null, but it holds no item types to find.
    EXPECT_FALSE(Mgr().GetChoice(0)->HasItemType(ITEM_SausagePatty));
}

TEST_F(ChoiceCatalogueTest, TheDeveloperListMatchesItsGolden)
{
    const std::string path = ::testing::TempDir() + "choices_list.txt";
    ASSERT_TRUE(Mgr().WriteChoicesFile(path));
    // Binary mode keeps line ends as they are, so the comparison with FormatChoicesFile is byte
    // for byte on each platform.
    std::ifstream in(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, Mgr().FormatChoicesFile());
    const std::string goldenPath = kGoldenDir + "choices.txt";
    // With the variable set, the golden is overwritten before it is read, so the comparison below
    // passes whatever was written. The changed file then has to be read by a person.
    if (std::getenv("KOVA_UPDATE_GOLDEN"))
        std::ofstream(goldenPath, std::ios::binary) << written;
    std::ifstream goldenIn(goldenPath, std::ios::binary);
    const std::string golden((std::istreambuf_iterator<char>(goldenIn)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, golden);
    // A folder that doesn't exist makes the call return false; it is not created on the way.
    EXPECT_FALSE(Mgr().WriteChoicesFile(::testing::TempDir() + "no_such_folder/choices.txt"));
}

TEST_F(ChoiceCatalogueTest, TheDeveloperListGoesToTheApplicationDataFolder)
{
    // The old folder is saved when the object is made, before the new one is set. The destructor
    // puts it back even when an ASSERT below leaves the test early.
    struct RestoreFolder
    {
        std::string mSaved = GetUserDataFolder();
        ~RestoreFolder() { SetUserDataFolder(mSaved); }
    } restore;
    SetUserDataFolder(::testing::TempDir() + "choices_data");
    (void)CreateFolders(GetUserDataFolder()); // false when a run before made it
    // Called without a path, the list goes into the user data folder, which must exist by then.
    ASSERT_TRUE(Mgr().WriteChoicesFile());
    std::ifstream in(GetUserDataFolder() + "choices.txt", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, Mgr().FormatChoicesFile());
}

TEST_F(ChoiceCatalogueTest, MachineNames)
{
    EXPECT_STREQ(MachineTypeName(MACHINE_Milkshake), "milkshake");
    EXPECT_STREQ(MachineTypeName(MACHINE_OnionRings), "onionrings");
    EXPECT_STREQ(MachineTypeName(MACHINE_Gravy), "gravy");
    // Numbers without a name give an empty text and not null, and EXPECT_STREQ tells the two
    // apart.
    EXPECT_STREQ(MachineTypeName(1), "");
    EXPECT_STREQ(MachineTypeName(31), "");
}

TEST_F(ChoiceCatalogueTest, DeveloperReductionLeavesTheUpgradesOnly)
{
    ItemChoiceMgr mgr;
    mgr.BuildItemChoices(nullptr);
    mgr.ReduceToUpgrades();
    for (int id = 0; id < mgr.GetChoiceCount(); ++id)
    {
        // Records stay in place and keep their ids; those outside category 0 are only marked
        // hidden. Their removal shows in the category lists, which are empty from 1 on.
        EXPECT_EQ(mgr.GetChoice(id)->mHidden, mgr.GetChoice(id)->mCategory != 0) << id;
        EXPECT_EQ(mgr.GetChoice(id)->mUnlockRank, 0);
    }
    EXPECT_EQ(mgr.GetCategoryList(0).size(), 3u);
    for (int c = 1; c < kChoiceCategoryCount; ++c)
        EXPECT_TRUE(mgr.GetCategoryList(c).empty());
    std::vector<ItemChoice> out;
    // List 0 now has three entries, so index 2 is the last valid one and 3 lies just past it.
    EXPECT_TRUE(mgr.CopyCategoryChoice(0, 2, out));
    EXPECT_FALSE(mgr.CopyCategoryChoice(0, 3, out));
    EXPECT_FALSE(mgr.CopyCategoryChoice(30, 0, out));
    // Only the successful copy added a record; the two that failed left the output alone.
    EXPECT_EQ(out.size(), 1u);
}

TEST_F(ChoiceCatalogueTest, TheSpareRecordTakesTheCurrentCategory)
{
    ItemChoiceMgr mgr;
    mgr.BuildItemChoices(nullptr);
    mgr.AddSpareGrillChoice();
    // The spare is appended behind records 0 to 116, so it gets id 117 and no existing id moves.
    ASSERT_EQ(mgr.GetChoiceCount(), 118);
    // The reference points into the manager's own records, so it is taken after the addition,
    // which could have moved them.
    const ItemChoice& spare = *mgr.GetChoice(117);
    EXPECT_EQ(spare.mCategory, 1);
    EXPECT_EQ(spare.mFamily, 2);
    EXPECT_EQ(spare.mStringIndex, 280);
    EXPECT_EQ(spare.mUnlockRank, 1);
    EXPECT_TRUE(spare.mOwnExtras);
    EXPECT_EQ(spare.mExtraTypes, (std::vector<ItemType>{ITEM_RibSteakGrilled, ITEM_SalmonGrilled, ITEM_HamGrilled}));
    EXPECT_EQ(spare.mSample->mType, ITEM_GroupDish);
}

} // namespace
