// The strings file names items (statistics lines, trophy ranges) that must
// be names of the item database: the real file passes, and the same file with
// one unknown name fails.

#include "game/items/ItemDatabase.h"
#include "tools/checks/StringCheck.h"
#include "KovaAppFramework/resources/Localizer.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;

// The loaded table with one attribute replaced.
class AlteredView : public LocalizerView
{
public:
    AlteredView(const Localizer& table, int index, std::string name, std::string value)
        : LocalizerView(table), mIndex(index), mName(std::move(name)), mValue(std::move(value))
    {
    }
    std::string GetParam(int index, const char* name) const override
    {
        return index == mIndex && mName == name ? mValue : LocalizerView::GetParam(index, name);
    }

private:
    int mIndex;
    std::string mName;
    std::string mValue;
};

bool IsItemName(const std::string& name)
{
    return GetItemIdByName(name) != ITEM_TYPE_NONE;
}

class ItemNameCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitItemDatabase();
        ASSERT_TRUE(mTable.LoadFile(std::string(KOVA_TEST_DIR) + "/../data/properties/strings.xml", false))
            << mTable.GetErrorText().ToUtf8();
    }
    Localizer mTable;
};

TEST_F(ItemNameCheckTest, RealStringsNameOnlyItemsOfTheDatabase)
{
    LocalizerView view(mTable);
    StringCheck check(view);
    check.SetItemNameCheck(IsItemName);
    EXPECT_TRUE(check.Run()) << check.Report();
}

TEST_F(ItemNameCheckTest, UnknownItemNameFails)
{
    const std::string first = LocalizerView(mTable).GetParam(858, "first");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(IsItemName(first)) << first;
    AlteredView view(mTable, 858, "first", "Pickles");
    StringCheck check(view);
    check.SetItemNameCheck(IsItemName);
    EXPECT_FALSE(check.Run());
    EXPECT_NE(check.Report().find("\"first\" = \"Pickles\": not an item name"), std::string::npos);
}

} // namespace
