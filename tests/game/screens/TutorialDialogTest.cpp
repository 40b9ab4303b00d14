// The recipe dialog on the real game headless: the formula of every kind of
// menu item as a sequence of pieces (items, machines, symbols, texts), the
// row layout and the sizing of the dialog, and the stepping through index
// pages and recipes.

#include "game/screens/TutorialDialog.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "OruLib/TextUtil.h"
#include "game/board/Station.h"
#include "game/items/ComplexItem.h"
#include "game/items/ItemTypeUtils.h"
#include "game/kitchen/FillingStation.h"
#include "game/kitchen/ImageInfo.h"
#include "game/kitchen/MachineType.h"
#include "game/levels/ChoiceSample.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/ElementText.h"
#include "game/screens/RecipeIndex.h"
#include "game/app/MyDialogSkin.h"
#include "game/app/TozzleProfile.h"
#include "KovaAppFramework/widgets/controls/HyperlinkWidget.h"
#include "tests/game/app/MenuTestSupport.h"
#include "tests/kova/graphics/GoldenPicture.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Kova;
using KovaTest::MenuFixture;

/// A piece of a fixed size, for the layout cases.
class Block : public Element
{
public:
    Block(int w, int h) : mW(w), mH(h) {}
    FPoint GetPosition() const override { return FPoint(float(mX), float(mY)); }
    Rect GetRect() override { return Rect(mX, mY, mW, mH); }
    void SetPosition(float x, float y) override
    {
        mX = int(x);
        mY = int(y);
    }
    int mW, mH, mX = 0, mY = 0;
};

/// Text of string n as the formula shows it.
std::string PageText(int id)
{
    return "'" + GameStrings::Get(id).ToUtf8() + "'";
}

/// An item as "i<type>", a dish as "d<type>(<part types>)".
std::string DescribeItem(Item& item)
{
    std::ostringstream out;
    if (!item.IsComplex()) {
        out << 'i' << item.mType;
        return out.str();
    }
    auto& dish = static_cast<ComplexItem&>(item);
    out << 'd' << dish.mType << '(';
    for (size_t i = 0; i < dish.mParts.size(); ++i)
        out << (i ? "," : "") << dish.mParts[i]->mType;
    out << ')';
    return out.str();
}

/// Every row's pieces, one row per line: items, "m<machine>", symbols and 'texts'.
std::string Describe(const TutorialDialog& dialog)
{
    std::string all;
    for (const FormulaRow& row : dialog.mRows) {
        std::string line;
        for (const RefHandle<Element>& piece : row.mPieces) {
            if (!line.empty())
                line += ' ';
            if (auto* text = dynamic_cast<Element_Text*>(piece.Get()))
                line += text->mOwnLine ? "'" + text->mText.ToUtf8() + "'" : text->mText.ToUtf8();
            else if (auto* station = dynamic_cast<Station*>(piece.Get()))
                line += "m" + std::to_string(station->mMachineType);
            else if (auto* item = dynamic_cast<Item*>(piece.Get()))
                line += DescribeItem(*item);
            else
                line += "?";
        }
        if (!line.empty())
            all += line + "\n";
    }
    return all;
}

/// A catalogue-like record.
ItemChoice Choice(int category, ItemType main, ChoiceSample sample, int above = -1, int below = -1)
{
    ItemChoice c;
    c.mCategory = category;
    c.mMainType = main;
    c.mSample = MakeChoiceSample(sample, nullptr);
    c.mTextBefore = above;
    c.mTextAfter = below;
    c.mHasRecipe = true;
    return c;
}

/// The catalogue's choices that have a recipe, by index.
std::vector<int> RecipeChoices()
{
    std::vector<int> ids;
    for (int i = 0; i < gItemChoiceMgr.GetChoiceCount(); ++i)
        if (const ItemChoice* choice = gItemChoiceMgr.GetChoice(i); choice && choice->mHasRecipe)
            ids.push_back(i);
    return ids;
}

class TutorialDialogTest : public MenuFixture
{
protected:
    void SetUp() override { StartGame(0); }
    /// The formula of the choice, or "no formula".
    std::string Formula(const ItemChoice& choice)
    {
        TutorialDialog dialog(true);
        if (!dialog.BuildFormula(choice))
            return "no formula";
        return Describe(dialog);
    }
};

struct FormulaCase
{
    const char* mName;
    ItemChoice mChoice;
    std::string mExpected;
};

TEST_F(TutorialDialogTest, FormulaOfEachKindOfMenuItem)
{
    if (!mApp)
        return;
    auto with = [](ItemChoice c, auto change) {
        change(c);
        return c;
    };
    const ItemType before141 = GetPreviousItemType(ITEM_PeasBoiled, ITEM_PeasBoiled);
    const std::string pizza = "d" + std::to_string(ITEM_Pizza);
    const FormulaCase cases[] = {
        {"a repeated patty shown as often as the sandwich holds it",
         Choice(2, ITEM_TYPE_NONE, SandwichCodeSample("bb", ITEM_TYPE_NONE)), "i0 + i1 + i1 + i7 = d257(0,1,1,7)\n"},
        {"the plate and both slices in the row, as on the dish",
         Choice(16, ITEM_TYPE_NONE, DishSample(ITEM_BreakfastSide, {58, ITEM_Toast, ITEM_Toast}), 180, 184),
         PageText(180) + "\ni58 + i137 + i137 = d248(58,137,137)\n" + PageText(184) + "\n"},
        {"fudge from its machine",
         Choice(9, ITEM_TYPE_NONE, DishSample(ITEM_BreakfastSide, {58, ITEM_Donut, ITEM_HotFudge})),
         "i58 + i" + std::to_string(ITEM_Donut) + " + m3 = d248(58," + std::to_string(ITEM_Donut) + ",31)\n"},
        {"salad shortcut", Choice(21, ITEM_TYPE_NONE, DishSample(ITEM_Salad, {ITEM_Bowl, ITEM_Lettuce, ITEM_Tomato})),
         "d258(57,4) + i" + std::to_string(ITEM_Tomato) + " = d258(57,4," + std::to_string(ITEM_Tomato) + ")\n"},
        {"two-part salad", Choice(21, ITEM_TYPE_NONE, DishSample(ITEM_Salad, {ITEM_Bowl, ITEM_Lettuce})),
         "i57 + i4 = d258(57,4)\n"},
        {"machine item served on a plate: plate and every part, repeats too",
         Choice(17, ITEM_Waffle, DishSample(ITEM_Breakfast, {58, ITEM_Waffle, ITEM_Waffle}), 179, 184),
         PageText(179) + "\ni" + std::to_string(GetPreviousItemType(ITEM_Waffle, ITEM_Waffle)) + " + m4 = i138\n" + PageText(184) +
             "\ni58 + i138 + i138 = d" + std::to_string(ITEM_Breakfast) + "(58,138,138)\n"},
        {"peas and carrots on a plate",
         with(Choice(24, ITEM_TYPE_NONE, DishSample(ITEM_Dinner, {58, ITEM_PeasBoiled, ITEM_CarrotsBoiled})),
              [](ItemChoice& c) { c.mKey = "Veg_PeasCarrots"; }),
         PageText(172) + "\ni66 + i65 + m6 = d252(141,140)\n" + PageText(173) + "\ni58 + i141 + i140 = d252(58,141,140)\n"},
        {"machine item with text above only", Choice(3, ITEM_PeasBoiled, NoSample(), 200, -1),
         PageText(200) + "\ni" + std::to_string(before141) + " + m6 = i141\n"},
        {"vegetable of another key: its dish",
         with(Choice(24, ITEM_Jam, DishSample(ITEM_Dinner, {58, ITEM_PotatoMashed})), [](ItemChoice& c) { c.mKey = "Veg_Other"; }),
         "i58 + i143 = d252(58,143)\n"},
        {"cola", Choice(5, ITEM_LargeCola, NoSample(), 150, 151),
         PageText(150) + "\ni" + std::to_string(GetPreviousItemType(93, 93)) + " + m7 = i93\n" + PageText(151) + "\n"},
        {"ketchup", Choice(1, ITEM_Ketchup, NoSample()),
         PageText(160) + "\nd257(0,1,7) + m25 = d257(0,1,7,32)\n" + PageText(161) + "\n"},
        {"ranch", Choice(1, ITEM_Ranch, NoSample()), PageText(160) + "\nd257(0,1,7) + m27 = d257(0,1,7,34)\n" + PageText(161) + "\n"},
        {"float", Choice(5, ITEM_LargeVanillaColaFloat, NoSample()), PageText(158) + "\ni20 + m22 + m7 = i99\n" + PageText(159) + "\n"},
        {"oatmeal", Choice(15, ITEM_OatmealMilkBowl, NoSample()), PageText(144) + "\ni57 + m18 + m12 = i130\n" + PageText(145) + "\n"},
        {"flakes", Choice(15, ITEM_FlakesMilkBowl, NoSample()), PageText(144) + "\ni57 + m16 + m12 = i128\n" + PageText(145) + "\n"},
        {"hot chocolate", Choice(14, ITEM_HotChocolate, NoSample()), PageText(146) + "\ni37 + m12 + m3 = i132\n" + PageText(147) + "\n"},
        {"shake", with(Choice(9, ITEM_TYPE_NONE, NoSample()), [](ItemChoice& c) { c.mUpgrade = 18; }),
         PageText(156) + "\ni20 + m22 + m2 = i113\n" + PageText(157) + "\n"},
        {"peas and carrots", with(Choice(24, ITEM_TYPE_NONE, NoSample()), [](ItemChoice& c) { c.mKey = "Veg_PeasCarrots"; }),
         PageText(172) + "\ni66 + i65 + m6 = d252(141,140)\n" + PageText(173) + "\n"},
        {"tomato pasta", Choice(25, ITEM_TYPE_NONE, DishSample(ITEM_Dinner, {58, 144, 63})),
         PageText(166) + "\ni68 + m6 = i144\n" + PageText(167) + "\ni58 + i144 + i63 = d252(58,144,63)\n" + PageText(168) + "\n"},
        {"cheese pasta", Choice(25, ITEM_TYPE_NONE, DishSample(ITEM_Dinner, {58, 144, 64})),
         PageText(169) + "\ni68 + m6 = i144\n" + PageText(170) + "\ni58 + i144 + i64 = d252(58,144,64)\n" + PageText(171) + "\n"},
        {"cheese pizza", Choice(26, ITEM_PizzaDough, BakedPizzaSample(ITEM_TYPE_NONE)),
         PageText(164) + "\ni81 + i63 + i64 = " + pizza + "(81,63,64)\n" + PageText(165) + "\n" + pizza + "(81,63,64) + m5 = " + pizza +
             "(81,63,64)\n"},
        {"topping pizza", Choice(26, ITEM_Olives, BakedPizzaSample(ITEM_Olives)),
         PageText(162) + "\n" + pizza + "(81,63,64) + i" + std::to_string(ITEM_Olives) + " + m5 = " + pizza + "(81,63,64," +
             std::to_string(ITEM_Olives) + ")\n" + PageText(163) + "\n"},
        {"jam", with(Choice(16, ITEM_Jam, DishSample(ITEM_BreakfastSide, {58, ITEM_Jam, ITEM_Toast}), 182, -1),
                     [](ItemChoice& c) { c.mStringIndex = 378; }),
         PageText(182) + "\ni58 + i137 + i53 = d248(58,137,53)\n" + PageText(183) + "\ni139 + i53 = d248(139,53)\n"},
        {"group of salads",
         with(Choice(21, ITEM_TYPE_NONE,
                     GroupSample({{CombinedSample({ITEM_Bowl, ITEM_Lettuce, ITEM_BaconBits}), 0, 0},
                                  {CombinedSample({ITEM_Bowl, ITEM_Lettuce, ITEM_Mushrooms}), 0, 0}}),
                     195, -1),
              [](ItemChoice& c) { c.mStringIndex = 250; }),
         PageText(195) + "\nd258(57,4) + i" + std::to_string(ITEM_BaconBits) + " = d258(57,4," + std::to_string(ITEM_BaconBits) +
             ")\nd258(57,4) + i" + std::to_string(ITEM_Mushrooms) + " = d258(57,4," + std::to_string(ITEM_Mushrooms) + ")\n"},
        {"group of plain items: no formulas, no crash",
         with(Choice(18, ITEM_TYPE_NONE, GroupSample({{PlainSample(ITEM_Cornbread), 0, 0}}), 195, -1),
              [](ItemChoice& c) { c.mStringIndex = 250; }),
         PageText(195) + "\n"},
        {"simple sample and no machine: none", Choice(5, ITEM_Donut, PlainSample(ITEM_Donut)), "no formula"},
        {"no sample and no machine: none", Choice(5, ITEM_Donut, NoSample()), "no formula"},
    };
    for (const FormulaCase& c : cases)
        EXPECT_EQ(Formula(c.mChoice), c.mExpected) << c.mName;
}

TEST_F(TutorialDialogTest, MachinesThatCannotBeMadeLeaveThePlus)
{
    if (!mApp)
        return;
    TutorialDialog dialog(true);
    dialog.AddCombinedItem(ITEM_Bowl);
    dialog.AddSymbol("+", 0);
    dialog.AddMachine(31);
    dialog.AddMachine(1);
    EXPECT_EQ(Describe(dialog), "i57 +\n");
}

// The kitchen's mixer is its arm and sign on the counter unit behind it: the
// recipe shows the mixer in that unit, not the bare pour spout.
TEST_F(TutorialDialogTest, TheShakeMixerStandsInItsCounterUnit)
{
    if (!mApp)
        return;
    ItemChoice shake = Choice(9, ITEM_TYPE_NONE, NoSample());
    shake.mUpgrade = 18;
    TutorialDialog dialog(true);
    ASSERT_TRUE(dialog.BuildFormula(shake));
    const FillingStation* mixer = nullptr;
    for (const FormulaRow& row : dialog.mRows)
        for (const RefHandle<Element>& piece : row.mPieces)
            if (auto* station = dynamic_cast<FillingStation*>(piece.Get()); station && station->mMachineType == 2)
                mixer = station;
    ASSERT_NE(mixer, nullptr);
    ASSERT_FALSE(mixer->mBackParts.empty());
    EXPECT_EQ(mixer->mBackParts.front()->mImage, IMAGE_SHAKEANDHOTFUDGEBASE);
}

TEST_F(TutorialDialogTest, EveryRecipeOfTheCatalogueBuildsWithTexts)
{
    if (!mApp)
        return;
    const std::vector<int> recipes = RecipeChoices();
    for (int i : recipes) {
        const ItemChoice* choice = gItemChoiceMgr.GetChoice(i);
        TutorialDialog dialog(true);
        EXPECT_TRUE(dialog.BuildFormula(*choice)) << choice->mName.ToUtf8();
        EXPECT_FALSE(RecipeIndexName(*choice).ToUtf8().empty()) << i;
        for (int id : {choice->mTextBefore, choice->mTextAfter})
            if (id >= 0) {
                EXPECT_FALSE(GameStrings::Get(id).ToUtf8().empty()) << i << " text " << id;
            }
        for (const FormulaRow& row : dialog.mRows)
            for (const RefHandle<Element>& piece : row.mPieces)
                if (auto* text = dynamic_cast<Element_Text*>(piece.Get())) {
                    EXPECT_FALSE(text->mText.ToUtf8().empty()) << i;
                }
    }
    EXPECT_GT(recipes.size(), 20u);
    // The choices the builders single out exist.
    auto hasChoice = [](auto test) {
        for (int i = 0; i < gItemChoiceMgr.GetChoiceCount(); ++i)
            if (test(*gItemChoiceMgr.GetChoice(i)))
                return true;
        return false;
    };
    for (int nameId : {250, 356, 378})
        EXPECT_TRUE(hasChoice([nameId](const ItemChoice& c) { return c.mStringIndex == nameId; })) << nameId;
    EXPECT_TRUE(hasChoice([](const ItemChoice& c) { return c.mUpgrade == 18 && c.mHasRecipe; }));
    for (int category : {24, 25, 26})
        EXPECT_TRUE(hasChoice([category](const ItemChoice& c) { return c.mCategory == category && c.mHasRecipe; }))
            << category;
}

// The parts a row shows left of its "=": items and the parts of shown dishes,
// and the part each machine pours on. A row with an oven, a pot or a toaster
// also stands for what they make of its items.
struct Ingredients
{
    std::multiset<ItemType> mParts;
    bool mCooks = false;
};

// The muffin's top half comes with the muffin: no row shows it apart.
bool IsMuffinTop(ItemType type)
{
    return type == ITEM_EnglishMuffinTopRaw || type == ITEM_EnglishMuffinTop;
}

void AddShownParts(Item& item, std::multiset<ItemType>& parts)
{
    if (!item.IsComplex()) {
        parts.insert(item.mType);
        return;
    }
    for (const RefHandle<Item>& part : static_cast<ComplexItem&>(item).mParts)
        if (!IsMuffinTop(part->mType))
            parts.insert(part->mType);
}

Ingredients LeftOfTheEquals(const FormulaRow& row, size_t equals)
{
    const std::pair<int, ItemType> pouredBy[] = {
        {MACHINE_HotFudge, ITEM_HotFudge}, {MACHINE_Gravy, ITEM_Gravy},     {MACHINE_Syrup, ITEM_Syrup},
        {MACHINE_WhipCream, ITEM_WhipCream}, {MACHINE_Ketchup, ITEM_Ketchup}, {MACHINE_Mustard, ITEM_Mustard},
        {MACHINE_Ranch, ITEM_Ranch},
    };
    Ingredients shown;
    for (size_t i = 0; i < equals; ++i) {
        Element* piece = row.mPieces[i].Get();
        if (auto* station = dynamic_cast<Station*>(piece)) {
            const int machine = station->mMachineType;
            shown.mCooks = shown.mCooks || machine == MACHINE_Oven || machine == MACHINE_Pot || machine == MACHINE_Toaster;
            for (const auto& [pourer, part] : pouredBy)
                if (pourer == machine)
                    shown.mParts.insert(part);
        } else if (auto* item = dynamic_cast<Item*>(piece)) {
            AddShownParts(*item, shown.mParts);
        }
    }
    return shown;
}

// What a row that ends in a dish leaves unexplained: the dish's parts the row does
// not show (as such or as what they are cooked from), and the shown parts the dish
// lacks; nothing for a row that makes no dish.
std::optional<std::string> Unexplained(const FormulaRow& row)
{
    size_t equals = row.mPieces.size();
    for (size_t i = 0; i < row.mPieces.size(); ++i)
        if (auto* text = dynamic_cast<Element_Text*>(row.mPieces[i].Get()); text && text->mText.ToUtf8() == "=")
            equals = i;
    auto* dish = equals + 1 < row.mPieces.size() ? dynamic_cast<ComplexItem*>(row.mPieces[equals + 1].Get()) : nullptr;
    if (!dish)
        return std::nullopt;
    Ingredients shown = LeftOfTheEquals(row, equals);
    std::string missing;
    for (const RefHandle<Item>& part : dish->mParts) {
        const ItemType type = part->mType;
        auto found = shown.mParts.find(type);
        if (found == shown.mParts.end() && shown.mCooks)
            found = shown.mParts.find(GetPreviousItemType(type, type));
        if (found != shown.mParts.end())
            shown.mParts.erase(found);
        else if (!IsMuffinTop(type))
            missing += " " + std::to_string(type);
    }
    std::string extra;
    for (ItemType type : shown.mParts)
        extra += " " + std::to_string(type);
    return missing.empty() && extra.empty() ? "" : "not shown:" + missing + "; not in the dish:" + extra;
}

// Every recipe adds up: a dish holds each part as often as its row shows it, the
// plate and a second waffle or patty too, and nothing the row does not show.
TEST_F(TutorialDialogTest, EveryRecipesRowsShowWhatTheirDishesHold)
{
    if (!mApp)
        return;
    int dishes = 0;
    for (int i : RecipeChoices()) {
        const ItemChoice* choice = gItemChoiceMgr.GetChoice(i);
        TutorialDialog dialog(true);
        if (!dialog.BuildFormula(*choice))
            continue;
        for (const FormulaRow& row : dialog.mRows)
            if (const std::optional<std::string> wrong = Unexplained(row)) {
                EXPECT_EQ(*wrong, "") << choice->mName.ToUtf8() << ": " << Describe(dialog);
                ++dishes;
            }
    }
    EXPECT_GT(dishes, 20);
}

// What a recipe's words name, as the pieces of a row show it: an item type, or a
// machine as kMachineToken + its type. A name may need several pieces ("muffin
// halves" are two); each need is met by any of its tokens.
constexpr int kMachineToken = 1000;

struct Wording
{
    const char* mWords;
    std::vector<std::set<int>> mNeeds;
};

int Machine(int type)
{
    return kMachineToken + type;
}

// The names the recipe texts use, longest first where one holds another.
const std::vector<Wording>& RecipeWordings()
{
    static const std::vector<Wording> wordings = {
        {"muffin halves", {{ITEM_EnglishMuffinBottomRaw, ITEM_EnglishMuffinBottom}, {ITEM_EnglishMuffinTopRaw, ITEM_EnglishMuffinTop}}},
        {"english muffin", {{ITEM_EnglishMuffinRaw, ITEM_EnglishMuffin}}},
        {"muffin", {{ITEM_EnglishMuffinRaw, ITEM_EnglishMuffin}}},
        {"bacon bits", {{ITEM_BaconBits}}},
        {"bacon", {{ITEM_Bacon}}},
        {"green onions", {{ITEM_GreenOnions}}},
        {"onions", {{ITEM_Onions}}},
        {"green peppers", {{ITEM_GreenPeppers}}},
        {"tomato sauce", {{ITEM_TomatoSauce}}},
        {"tomato", {{ITEM_Tomato}}},
        {"cheese pizza", {{ITEM_Pizza}}},
        {"pizza", {{ITEM_Pizza}}},
        {"dough", {{ITEM_PizzaDough}}},
        {"pepperoni", {{ITEM_Pepperoni}}},
        {"cheese", {{ITEM_Cheese, ITEM_DinnerCheese}}},
        {"olives", {{ITEM_Olives}}},
        {"croutons", {{ITEM_Croutons}}},
        {"mushrooms", {{ITEM_Mushrooms}}},
        {"lettuce", {{ITEM_Lettuce}}},
        {"salad", {{ITEM_Salad}}},
        {"sandwich", {{ITEM_Sandwich}}},
        {"condiment machine", {{Machine(MACHINE_Ketchup), Machine(MACHINE_Mustard), Machine(MACHINE_Ranch)}}},
        {"sausage", {{ITEM_SausagePatty, ITEM_SausageLink}}},
        {"egg", {{ITEM_EggFried}}},
        {"donut", {{ITEM_Donut}}},
        {"sugar", {{ITEM_Sugar}}},
        {"jam", {{ITEM_Jam}}},
        {"hot fudge", {{ITEM_HotFudge, Machine(MACHINE_HotFudge)}}},
        {"hot chocolate", {{ITEM_HotChocolate}}},
        {"chocolate cake", {{ITEM_ChocolateCake}}},
        {"whipped cream", {{ITEM_WhipCream, Machine(MACHINE_WhipCream)}}},
        {"syrup", {{ITEM_Syrup, Machine(MACHINE_Syrup)}}},
        {"gravy", {{ITEM_Gravy, Machine(MACHINE_Gravy)}}},
        {"milk", {{Machine(MACHINE_Milk)}}},
        {"cereal", {{Machine(MACHINE_Flakes), Machine(MACHINE_FruityOs), Machine(MACHINE_Oatmeal)}}},
        {"bowl", {{ITEM_Bowl}}},
        {"mug", {{ITEM_CoffeeMug}}},
        {"cup", {{ITEM_SmallDrinkCont, ITEM_LargeDrinkCont}}},
        {"ice cream", {{Machine(MACHINE_Vanilla), Machine(MACHINE_Chocolate), Machine(MACHINE_Strawberry)}}},
        {"shake mixer", {{Machine(MACHINE_Milkshake)}}},
        {"cola", {{ITEM_LargeCola, Machine(MACHINE_Cola)}}},
        {"sundae", {{ITEM_LargeVanillaSundae, ITEM_LargeChocolateSundae, ITEM_LargeStrawberrySundae, ITEM_SundaeDish}}},
        {"toaster", {{Machine(MACHINE_Toaster)}}},
        {"oven", {{Machine(MACHINE_Oven)}}},
        {"pot", {{Machine(MACHINE_Pot)}}},
        {"plate", {{ITEM_PlateEntreeSmall}}},
        {"bread", {{ITEM_Bread}}},
        {"toast", {{ITEM_Toast}}},
        {"waffle", {{ITEM_WaffleRaw, ITEM_Waffle}}},
        {"chicken", {{ITEM_ChickenRaw, ITEM_ChickenGrilled}}},
        {"steak", {{ITEM_SteakRaw, ITEM_SteakGrilled}}},
        {"ribs", {{ITEM_RibSteakRaw, ITEM_RibSteakGrilled}}},
        {"salmon", {{ITEM_SalmonRaw, ITEM_SalmonGrilled}}},
        {"ham", {{ITEM_HamRaw, ITEM_HamGrilled}}},
        {"peas", {{ITEM_PeasRaw, ITEM_PeasBoiled}}},
        {"carrots", {{ITEM_CarrotsRaw, ITEM_CarrotsBoiled}}},
        {"potato soup", {{ITEM_PotatoSoup}}},
        {"baked potato", {{ITEM_PotatoBaked}}},
        {"potato", {{ITEM_PotatoRaw, ItemType(ITEM_PotatoBaked), ITEM_PotatoMashed}}},
        {"pasta", {{ITEM_PastaRaw, ITEM_PastaBoiled}}},
    };
    return wordings;
}

// One thing a text names: what it needs, in which step ("then" starts the next
// one) of which sentence, and whether it is one of a choice ("A, B or C").
struct Mention
{
    std::string mWords;
    const Wording* mWording;
    int mSentence;
    int mStep;
    bool mChoice;
};

bool IsLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The words at `at`, whole, or followed by a plural "s" or "es".
bool WordsAt(const std::string& text, size_t at, const std::string& words, size_t& end)
{
    if (text.compare(at, words.size(), words) != 0 || (at > 0 && IsLetter(text[at - 1])))
        return false;
    for (const char* plural : {"", "s", "es"}) {
        end = at + words.size() + std::strlen(plural);
        if (text.compare(at + words.size(), std::strlen(plural), plural) == 0 && (end >= text.size() || !IsLetter(text[end])))
            return true;
    }
    return false;
}

// The first wording whose words stand at `at`, and where they end; null for none.
const Wording* WordingAt(const std::string& text, size_t at, size_t& end)
{
    for (const Wording& wording : RecipeWordings())
        if (WordsAt(text, at, wording.mWords, end))
            return &wording;
    return nullptr;
}

// The things a text names, in the order it names them.
std::vector<Mention> MentionsOf(const std::string& original)
{
    std::string text = original;
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    std::vector<Mention> mentions;
    int sentence = 0, step = 0;
    size_t clauseStart = 0;
    auto endClause = [&](size_t at) {
        const bool choice = text.substr(clauseStart, at - clauseStart).find(" or ") != std::string::npos;
        for (Mention& m : mentions)
            if (m.mSentence == sentence && m.mStep == step)
                m.mChoice = choice;
        clauseStart = at;
    };
    for (size_t at = 0; at < text.size();) {
        size_t end = 0;
        if (text[at] == '.' || text[at] == ':' || text[at] == ';' || text[at] == '!') {
            endClause(at);
            ++sentence;
            step = 0;
        } else if (WordsAt(text, at, "then", end)) {
            endClause(at);
            ++step;
        } else if (const Wording* wording = WordingAt(text, at, end)) {
            mentions.push_back({wording->mWords, wording, sentence, step, false});
            at = end;
            continue;
        }
        ++at;
    }
    endClause(text.size());
    return mentions;
}

// The tokens of a row left of its "=", piece by piece: an item, a shown dish
// and its parts, a machine.
std::vector<std::set<int>> RowTokens(const FormulaRow& row)
{
    std::vector<std::set<int>> tokens;
    for (const RefHandle<Element>& piece : row.mPieces) {
        if (auto* text = dynamic_cast<Element_Text*>(piece.Get()); text && text->mText.ToUtf8() == "=")
            break;
        std::set<int> shown;
        if (auto* station = dynamic_cast<Station*>(piece.Get()))
            shown.insert(Machine(station->mMachineType));
        else if (auto* item = dynamic_cast<Item*>(piece.Get())) {
            shown.insert(item->mType);
            if (item->IsComplex())
                for (const RefHandle<Item>& part : static_cast<ComplexItem*>(item)->mParts)
                    shown.insert(part->mType);
        }
        if (!shown.empty())
            tokens.push_back(shown);
    }
    return tokens;
}

// Where in the row each need of a mention first shows; empty when one does not show.
std::vector<size_t> WhereShown(const Mention& mention, const std::vector<std::set<int>>& tokens)
{
    std::vector<size_t> places;
    for (const std::set<int>& need : mention.mWording->mNeeds) {
        size_t at = 0;
        while (at < tokens.size() && std::none_of(need.begin(), need.end(), [&](int t) { return tokens[at].count(t) > 0; }))
            ++at;
        if (at == tokens.size())
            return {};
        places.push_back(at);
    }
    return places;
}

// What a text says that the rows under it (up to the next text) do not show: a
// thing it names that a row lacks, a step shown before the step it follows, two
// things of a choice on one row, or one of a choice on no row.
std::string Disagreement(const std::string& text, const std::vector<const FormulaRow*>& rows)
{
    const std::vector<Mention> mentions = MentionsOf(text);
    std::string wrong;
    std::map<std::string, int> choiceRows;
    for (const FormulaRow* row : rows) {
        const std::vector<std::set<int>> tokens = RowTokens(*row);
        std::map<std::pair<int, int>, std::pair<size_t, size_t>> steps; // first and last piece of each step
        int choices = 0;
        for (const Mention& m : mentions) {
            const std::vector<size_t> places = WhereShown(m, tokens);
            if (places.empty()) {
                if (!m.mChoice)
                    wrong += " '" + m.mWords + "' not shown;";
                continue;
            }
            if (m.mChoice) {
                ++choices;
                ++choiceRows[m.mWords];
            }
            const auto [low, high] = std::minmax_element(places.begin(), places.end());
            auto [it, added] = steps.try_emplace({m.mSentence, m.mStep}, *low, *high);
            it->second = {std::min(it->second.first, *low), std::max(it->second.second, *high)};
        }
        if (choices > 1)
            wrong += " a choice added together;";
        for (const auto& [key, span] : steps)
            if (auto next = steps.find({key.first, key.second + 1}); next != steps.end() && next->second.first < span.second)
                wrong += " step " + std::to_string(key.second + 2) + " shown before step " + std::to_string(key.second + 1) + ";";
    }
    for (const Mention& m : mentions)
        if (m.mChoice && choiceRows[m.mWords] == 0)
            wrong += " '" + m.mWords + "' of the choice on no row;";
    return wrong;
}

// The text of a row that is a text line; null for a row of pictures.
const Element_Text* OwnLineText(const FormulaRow& row)
{
    auto* text = row.mPieces.empty() ? nullptr : dynamic_cast<Element_Text*>(row.mPieces[0].Get());
    return text && text->mOwnLine ? text : nullptr;
}

// Every recipe text that stands over rows says what they show: each thing it
// names is on each row (muffin halves as two pieces), in the order its "then"
// gives, and the things it offers with "or" each on a row of their own, as the
// customers order them.
TEST_F(TutorialDialogTest, EveryRecipesTextAgreesWithTheRowsUnderIt)
{
    if (!mApp)
        return;
    int checked = 0;
    for (int i : RecipeChoices()) {
        const ItemChoice* choice = gItemChoiceMgr.GetChoice(i);
        TutorialDialog dialog(true);
        if (!dialog.BuildFormula(*choice))
            continue;
        const std::vector<FormulaRow>& rows = dialog.mRows;
        for (size_t r = 0; r < rows.size(); ++r) {
            const Element_Text* text = OwnLineText(rows[r]);
            if (!text)
                continue;
            std::vector<const FormulaRow*> under;
            for (size_t n = r + 1; n < rows.size() && !OwnLineText(rows[n]); ++n)
                if (!rows[n].mPieces.empty())
                    under.push_back(&rows[n]);
            if (under.empty())
                continue;
            EXPECT_EQ(Disagreement(text->mText.ToUtf8(), under), "")
                << choice->mName.ToUtf8() << ": '" << text->mText.ToUtf8() << "'\n" << Describe(dialog);
            ++checked;
        }
    }
    EXPECT_GT(checked, 40);
}

// The reading of a text: the things named, the steps and the choices.
TEST(RecipeWordingTest, MentionsStepsAndChoices)
{
    struct Case
    {
        const char* mText;
        std::string mExpected; // words@sentence.step, "?" for one of a choice
    };
    const Case cases[] = {
        {"Start with a baked potato, then add cheese, bacon bits or green onions.",
         "baked potato@0.0 cheese@0.1? bacon bits@0.1? green onions@0.1?"},
        {"Put the muffin halves together with the filling.", "muffin halves@0.0"},
        {"Boil potatoes in the pot until they are soft.", "potato@0.0 pot@0.0"},
        {"Spread tomato sauce and cheese on the dough.", "tomato sauce@0.0 cheese@0.0 dough@0.0"},
        {"Tomato pasta: then ham. Potatoes", "tomato@0.0 pasta@0.0 ham@1.1 potato@2.0"},
        {"Potted plants, thenceforth!", ""},
    };
    for (const Case& c : cases) {
        std::string got;
        for (const Mention& m : MentionsOf(c.mText))
            got += (got.empty() ? "" : " ") + m.mWords + "@" + std::to_string(m.mSentence) + "." + std::to_string(m.mStep) +
                   (m.mChoice ? "?" : "");
        EXPECT_EQ(got, c.mExpected) << c.mText;
    }
}

TEST_F(TutorialDialogTest, OneRecipePerBuilderAsDrawn)
{
    if (!mApp)
        return;
    struct Builder
    {
        const char* mName;
        bool (*mPick)(const ItemChoice&);
    };
    // The float is left out: its cola fizzes with particles placed at random.
    const Builder builders[] = {
        {"jam", [](const ItemChoice& c) { return c.mStringIndex == 378; }},
        {"group", [](const ItemChoice& c) { return c.mStringIndex == 250; }},
        {"shake", [](const ItemChoice& c) { return c.mUpgrade == 18; }},
        {"peascarrots", [](const ItemChoice& c) { return c.mCategory == 24 && c.mKey == "Veg_PeasCarrots"; }},
        {"pasta", [](const ItemChoice& c) { return c.mCategory == 25; }},
        {"pizza", [](const ItemChoice& c) { return c.mCategory == 26 && c.mMainType == ITEM_PizzaDough; }},
        {"toppingpizza", [](const ItemChoice& c) { return c.mCategory == 26 && c.mMainType != ITEM_PizzaDough; }},
        {"condiment", [](const ItemChoice& c) { return c.mMainType >= ITEM_Ketchup && c.mMainType <= ITEM_Ranch; }},
        {"cereal", [](const ItemChoice& c) { return c.mMainType == ITEM_FlakesMilkBowl; }},
        {"hotchocolate", [](const ItemChoice& c) { return c.mMainType == ITEM_HotChocolate; }},
        {"machine", [](const ItemChoice& c) { return c.mMainType == ITEM_LargeCola; }},
        {"dish", [](const ItemChoice& c) { return c.mMainType == ITEM_HotFudge; }},
    };
    int drawn = 0;
    for (const Builder& b : builders) {
        const ItemChoice* found = nullptr;
        for (int i : RecipeChoices())
            if (!found && b.mPick(*gItemChoiceMgr.GetChoice(i)))
                found = gItemChoiceMgr.GetChoice(i);
        if (!found)
            continue;
        RandomSeed(4357); // the skin's twinkles
        TutorialDialog dialog(true);
        dialog.ShowRecipe(*found);
        MemoryImage image;
        image.Create(dialog.mWidth, dialog.mHeight);
        Graphics g(&image);
        dialog.Draw(&g);
        KovaTest::ExpectMatchesGoldenPng(image.GetBits(), image.mWidth, image.mHeight,
                                         std::string(KOVA_TEST_DIR) + "/game/screens/golden/recipe_" + b.mName +
                                             ".png");
        ++drawn;
    }
    EXPECT_GE(drawn, 10);
}

// The boxes of what a recipe page shows, in the dialog's coordinates: each
// piece of each row as drawn, and on an index page each link with its tick.
std::vector<Rect> ContentBoxes(TutorialDialog& dialog)
{
    std::vector<Rect> boxes;
    int y = dialog.mIndexMode ? 105 : 110;
    for (const FormulaRow& row : dialog.mRows) {
        const int dx = (dialog.mWidth - row.mWidth) / 2;
        for (const RefHandle<Element>& piece : row.mPieces) {
            const Rect r = piece->GetScaledRect();
            boxes.emplace_back(r.mX + dx, r.mY + y, r.mWidth, r.mHeight);
        }
        y += row.mHeight + row.mSpacing;
    }
    for (RecipeIndex* page : {dialog.mIndexPage1.get(), dialog.mIndexPage2.get()})
        if (page && page->mVisible)
            for (const HyperlinkWidget* link : page->mLinks) {
                constexpr int kTick = 18; // the tick left of the link
                boxes.emplace_back(page->mX + link->mX - kTick, page->mY + link->mY, link->mWidth + kTick, link->mHeight);
            }
    return boxes;
}

// What of the page a sparkle of the dialog's skin covers: "" when none.
std::string SparklesOnContent(TutorialDialog& dialog)
{
    return KovaTest::SparklesOn(dialog, ContentBoxes(dialog));
}

// The skin's sparkles twinkle beside the content, never on a picture of a row,
// a link of the index or its tick, wherever the random draw puts them.
TEST_F(TutorialDialogTest, SparklesStayOffTheRowsAndTheIndex)
{
    if (!mApp)
        return;
    for (uint32_t seed : {1u, 2u, 3u, 4357u}) {
        for (int i : RecipeChoices()) {
            RandomSeed(seed);
            TutorialDialog dialog(true);
            dialog.ShowRecipe(*gItemChoiceMgr.GetChoice(i));
            EXPECT_EQ(SparklesOnContent(dialog), "") << gItemChoiceMgr.GetChoice(i)->mName.ToUtf8() << " seed " << seed;
        }
        TozzleProfile profile;
        profile.mGames[0].mFinished = true;
        for (int choice : RecipeChoices())
            profile.mLevelChoices.push_back(uint8_t(choice)); // every row ticked
        RandomSeed(seed);
        TutorialDialog index(false);
        ASSERT_TRUE(index.ShowRecipeIndex(&profile));
        for (int page = 1; page <= 2; ++page) {
            EXPECT_EQ(SparklesOnContent(index), "") << "index page " << page << " seed " << seed;
            index.ShowAt(1);
        }
    }
}

TEST_F(TutorialDialogTest, RowsAndSizes)
{
    if (!mApp)
        return;
    {
        // A 250 px row: the content is at least 400 wide, the dialog 500 and centred.
        TutorialDialog dialog(false);
        dialog.AddPiece(new Block(250, 40));
        dialog.Layout();
        EXPECT_EQ(dialog.mWidth, 500);
        EXPECT_EQ(dialog.mX, 150);
        EXPECT_EQ(dialog.mHeight, 40 + 210);
        EXPECT_EQ(dialog.mY, (600 - 250) / 2);
        // Laid out again unchanged: it stays where it was put.
        dialog.Move(10, 20);
        dialog.Layout();
        EXPECT_EQ(dialog.mX, 10);
        EXPECT_EQ(dialog.mY, 20);
    }
    {
        TutorialDialog dialog(false);
        dialog.AddTextLine("Only a text");
        dialog.Layout();
        ASSERT_EQ(dialog.mRows.size(), 1u);
        EXPECT_EQ(dialog.mRows[0].mSpacing, 0);
        auto* text = static_cast<Element_Text*>(dialog.mRows[0].mPieces[0].Get());
        EXPECT_EQ(text->mWrapWidth, 400);
        EXPECT_GT(dialog.mRows[0].mHeight, 0);
    }
    {
        // Texts and pictures in turns: every text alone on its row.
        TutorialDialog dialog(false);
        dialog.AddTextLine("Above");
        dialog.AddPiece(new Block(60, 30));
        dialog.AddSymbol("+", 0);
        dialog.AddPiece(new Block(60, 50));
        dialog.AddSymbol("+", 0);
        dialog.AddPiece(new Block(60, 30));
        dialog.AddTextLine("Between");
        dialog.AddPiece(new Block(700, 30));
        dialog.Layout();
        ASSERT_EQ(dialog.mRows.size(), 4u);
        EXPECT_EQ(dialog.mRows[1].mPieces.size(), 5u);
        EXPECT_EQ(dialog.mRows[0].mSpacing, 10);
        EXPECT_EQ(dialog.mRows[1].mSpacing, 20);
        EXPECT_EQ(dialog.mRows[2].mSpacing, 20);
        EXPECT_EQ(dialog.mRows[3].mSpacing, 20);
        // The picture row: pieces 20 apart, centred on one line.
        const FormulaRow& row = dialog.mRows[1];
        EXPECT_EQ(row.mHeight, 50);
        auto* first = static_cast<Block*>(row.mPieces[0].Get());
        auto* middle = static_cast<Block*>(row.mPieces[2].Get());
        EXPECT_EQ(first->mY, 10);
        EXPECT_EQ(middle->mY, 0);
        EXPECT_EQ(middle->mX, first->mW + 20 + row.mPieces[1]->GetRect().mWidth + 20);
        EXPECT_EQ(dialog.mWidth, 800);
        auto* text = static_cast<Element_Text*>(dialog.mRows[2].mPieces[0].Get());
        EXPECT_EQ(text->mWrapWidth, 700);
        int total = 0;
        for (const FormulaRow& r : dialog.mRows)
            total += r.mHeight + r.mSpacing;
        EXPECT_EQ(dialog.mContentHeight, total);
    }
    for (const bool index : {false, true}) {
        // A row of many parts too wide for the screen, or for the index page's frame: its
        // items shrink alike until it fits, the machine and the signs keep their size.
        TutorialDialog dialog(false);
        dialog.mIndexMode = index;
        for (int i = 0; i < 6; ++i) {
            dialog.AddCombinedItem(ITEM_PlateEntreeSmall);
            dialog.AddSymbol("+", 0);
        }
        dialog.AddMachine(MACHINE_Syrup);
        const FormulaRow& row = dialog.mRows[0];
        ASSERT_EQ(row.mPieces.size(), 13u);
        const int plate = row.mPieces[0]->GetScaledRect().mWidth;
        const int plus = row.mPieces[1]->GetScaledRect().mWidth;
        const int machine = row.mPieces[12]->GetScaledRect().mWidth;
        dialog.Layout();
        const int fit = index ? 600 : 700;
        EXPECT_LE(row.mWidth, fit) << index;
        EXPECT_GT(row.mWidth, fit - 6) << index;
        EXPECT_LE(dialog.mWidth, index ? 650 : 800) << index;
        EXPECT_LT(row.mPieces[0]->GetScaledRect().mWidth, plate) << index;
        EXPECT_EQ(row.mPieces[0]->GetScaledRect().mWidth, row.mPieces[10]->GetScaledRect().mWidth) << index;
        EXPECT_EQ(row.mPieces[1]->GetScaledRect().mWidth, plus) << index;
        EXPECT_EQ(row.mPieces[12]->GetScaledRect().mWidth, machine) << index;
    }
    {
        // The recipe book names the recipe over its text, 10 px above it like any heading.
        TutorialDialog dialog(false);
        dialog.mIndexMode = true;
        dialog.AddSymbol("Name", 0);
        dialog.NewRow();
        dialog.AddTextLine("Its text");
        dialog.AddPiece(new Block(60, 30));
        dialog.Layout();
        ASSERT_EQ(dialog.mRows.size(), 3u);
        EXPECT_EQ(dialog.mRows[0].mSpacing, 10);
        EXPECT_EQ(dialog.mRows[1].mSpacing, 20);
    }
}

TEST_F(TutorialDialogTest, SteppingThroughPagesAndRecipes)
{
    if (!mApp)
        return;
    std::vector<int> ids = RecipeChoices();
    ASSERT_GE(ids.size(), 3u);
    ids.resize(3);
    TutorialDialog dialog(false);
    dialog.mIndexMode = true;
    for (int id : ids)
        dialog.mRecipes.push_back({gItemChoiceMgr.GetChoice(id)->mName, id});
    struct Step
    {
        int mStart;
        int mDelta;
        int mEnd;
        bool mShown;
    };
    const Step steps[] = {
        {2, 1, -2, false},  // past the last recipe: index page 1
        {-2, -1, 2, true},  // back from index page 1: the last recipe
        {0, -1, -1, false}, // back from recipe 0: index page 2
        {-1, 1, 0, true},   {-2, 1, -1, false}, {1, 0, 1, true},
    };
    for (const Step& s : steps) {
        dialog.mPosition = s.mStart;
        EXPECT_EQ(dialog.ShowAt(s.mDelta), s.mShown) << s.mStart << " " << s.mDelta;
        EXPECT_EQ(dialog.mPosition, s.mEnd) << s.mStart << " " << s.mDelta;
        EXPECT_EQ(dialog.mIndexPage1->mVisible, s.mEnd == -2);
        EXPECT_EQ(dialog.mIndexPage2->mVisible, s.mEnd == -1);
        EXPECT_EQ(dialog.mRows.empty(), !s.mShown);
        if (s.mShown) {
            EXPECT_EQ(dialog.mDevChoice, ids[size_t(s.mEnd)]);
        }
    }
    // Positions outside the list are ignored.
    dialog.mPosition = 1;
    dialog.ShowRecipeAtPosition(-1);
    dialog.ShowRecipeAtPosition(4);
    EXPECT_EQ(dialog.mPosition, 1);
}

} // namespace
