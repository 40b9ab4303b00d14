#include "tools/datacheck/DishRender.h"
#include "tools/datacheck/ItemRender.h"

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "OruLib/OruException.h"
#include "game/app/GameGlobals.h"
#include "game/board/OrderLineLayout.h"
#include "game/items/ComplexItem.h"
#include "game/items/CoordParser.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemTypeUtils.h"
#include "game/levels/EvalState.h"
#include "game/levels/LevelParser.h"
#include "tools/itemsheet/ItemPictures.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

namespace DataCheck {

namespace {

using Kova::EvalFlair;
using Kova::EvalItem;
using Kova::Item;
using Kova::RefHandle;

// Room round a dish drawn at scale 1; the bubble only ever draws smaller.
constexpr int kCanvasWidth = 200;
constexpr int kCanvasHeight = 160;
// A part shows in its dish when leaving it out changes at least this many
// pixels of the full-size picture by at least this much in a channel.
constexpr int kPartShowsPixels = 20;
constexpr int kPartShowsDifference = 48;

std::string TypeName(Kova::ItemType type)
{
    const char* name = Kova::GetItemName(type);
    return name ? name : "type" + std::to_string(type);
}

// "Soup PotatoSoup GreenOnions": the dish type and its parts in their order;
// the key lists the parts sorted, so that one dish made two ways is one dish.
void NameDish(Item& item, std::string& name, std::string& key)
{
    name = TypeName(item.mType);
    std::vector<std::string> parts;
    if (item.IsComplex())
        for (const RefHandle<Item>& part : static_cast<Kova::ComplexItem&>(item).mParts)
            parts.push_back(TypeName(part->mType));
    for (const std::string& part : parts)
        name += " " + part;
    std::sort(parts.begin(), parts.end());
    key = TypeName(item.mType);
    for (const std::string& part : parts)
        key += " " + part;
}

// The dish the menu entry makes with single picks on their first entry (as
// the menu's sample dishes are made), with the topping put on when given.
RefHandle<Item> EvaluateDish(EvalItem& leaf, EvalFlair* topping)
{
    Kova::ItemList items;
    Kova::gEvalState.BeginGeneration();
    Kova::gEvalState.mSampleMode = true;
    try {
        leaf.EvaluateItems(items);
        if (!items.empty() && items.front() && topping) {
            topping->ApplyTo(items.front());
            if (items.front()->IsComplex())
                static_cast<Kova::ComplexItem&>(*items.front()).EndUpdate(true);
        }
    } catch (const Kova::OruException&) {
        items.clear();
    }
    Kova::gEvalState.mSampleMode = false;
    return items.empty() ? RefHandle<Item>() : items.front();
}

// The toppings a topping choice can put on: its leaves, "no topping" left out.
void CollectToppings(EvalFlair& flair, std::vector<EvalFlair*>& out)
{
    if (flair.mChildren.empty()) {
        if (flair.mItemType != Kova::ITEM_TYPE_NONE && flair.mItemType != Kova::ITEM_TYPE_NO_FLAIR)
            out.push_back(&flair);
        return;
    }
    for (const Kova::EvalEntry& entry : flair.mChildren)
        if (auto* child = dynamic_cast<EvalFlair*>(entry.mChild.Get()))
            CollectToppings(*child, out);
}

struct MenuDish {
    EvalItem* mLeaf = nullptr;
    EvalFlair* mTopping = nullptr; // null: the dish as the leaf makes it
};

// Every dish below the node: each leaf plain and with each topping that a
// node on the way to it (the leaf's own optional toppings too) may put on.
void CollectDishes(EvalItem& node, std::vector<EvalFlair*> toppings, std::vector<MenuDish>& out, int depth)
{
    if (depth > Kova::kMaxEvalDepth)
        return;
    const bool leaf = node.mChildren.empty();
    if (node.mFlair && !(leaf && node.mFlairRequired))
        CollectToppings(*node.mFlair, toppings);
    if (leaf) {
        if (node.mItemType == Kova::ITEM_TYPE_NONE)
            return;
        out.push_back({&node, nullptr});
        for (EvalFlair* topping : toppings)
            out.push_back({&node, topping});
        return;
    }
    for (const Kova::EvalEntry& entry : node.mChildren)
        if (auto* child = dynamic_cast<EvalItem*>(entry.mChild.Get()))
            CollectDishes(*child, toppings, out, depth + 1);
}

Kova::OrderLine LineOf(const RefHandle<Item>& item)
{
    Kova::OrderLine line;
    line.mItem = item;
    return line;
}

// The scale the bubble draws the lines at when they are all in one order:
// the bubble's own fitting, rows and growth, from a place that never fits as
// it stands.
float BubbleScale(std::vector<Kova::OrderLine>& lines)
{
    for (Kova::OrderLine& line : lines)
        line.mItem->SetXY(-1000, -1000);
    const int n = int(lines.size());
    Kova::FitOrderLines(lines.data(), n, Kova::OrderRowChoices(n, true), Kova::kSpeechBubbleInside,
                        {Kova::kMostBubbleGrowthUp});
    return lines.front().mScale;
}

// The dish as one line of an order at the scale, drawn as the bubble draws it.
Pixels DrawAtScale(const RefHandle<Item>& item, float scale)
{
    Kova::MemoryImage canvas;
    canvas.Create(kCanvasWidth, kCanvasHeight);
    Kova::Graphics g(&canvas);
    g.SetBilinear(true);
    Kova::OrderLine line = LineOf(item);
    line.mScale = scale;
    item->SetXY(float(kCanvasWidth / 2), float(kCanvasHeight * 3 / 4));
    Kova::DrawOrderLine(g, line, 0);
    return PixelsOf(canvas, kCanvasWidth, kCanvasHeight);
}

// The dish made again from its own parts, the one at `skip` left out (none
// when `skip` is past the end), as a player builds it part by part.
RefHandle<Item> Rebuilt(Kova::ComplexItem& dish, size_t skip)
{
    RefHandle<Item> made = Kova::gItemCombiner.MakeItemOfType(dish.mType);
    if (!made || !made->IsComplex())
        return {};
    auto& rebuilt = static_cast<Kova::ComplexItem&>(*made);
    rebuilt.BeginUpdate();
    for (size_t i = 0; i < dish.mParts.size(); ++i) {
        if (i == skip)
            continue;
        RefHandle<Item> copy(new Item(dish.mParts[i]->mType));
        (void)rebuilt.AddPart(*copy, true);
    }
    rebuilt.FinishParts();
    rebuilt.EndUpdate(false);
    return made;
}

// A dish whose one part comes twice, with that part once: what a player who
// forgot the second one holds out (one waffle for two).
RefHandle<Item> OneShort(Item& dish)
{
    if (!dish.IsComplex())
        return {};
    auto& complex = static_cast<Kova::ComplexItem&>(dish);
    std::map<Kova::ItemType, int> counts;
    for (const RefHandle<Item>& part : complex.mParts)
        ++counts[part->mType];
    for (size_t i = 0; i < complex.mParts.size(); ++i)
        if (counts[complex.mParts[i]->mType] == 2 && complex.mParts.size() == 3)
            return Rebuilt(complex, i);
    return {};
}

// Each part type the menu entry lists more often than the dish holds it:
// the dish refused it, and the customer orders a smaller dish than written.
std::vector<std::string> PartsLeftOut(const EvalItem& leaf, Item& dish)
{
    std::map<Kova::ItemType, int> missing;
    for (Kova::ItemType type : leaf.mPartTypes)
        ++missing[type];
    if (dish.IsComplex())
        for (const RefHandle<Item>& part : static_cast<Kova::ComplexItem&>(dish).mParts)
            --missing[part->mType];
    std::string listed = TypeName(leaf.mItemType);
    for (Kova::ItemType type : leaf.mPartTypes)
        listed += " " + TypeName(type);
    std::vector<std::string> faults;
    for (const auto& [type, count] : missing)
        if (count > 0)
            faults.push_back("holds " + std::to_string(count) + " " + TypeName(type) + " fewer than the menu's \"" +
                             listed + "\" asks for: the dish refuses it");
    return faults;
}

// How many pixels of two pictures of one size a player sees as different.
int PixelsApart(const Pixels& a, const Pixels& b)
{
    int apart = 0;
    for (size_t i = 0; i < a.mArgb.size(); ++i) {
        int most = 0;
        for (int shift = 0; shift < 32; shift += 8)
            most = std::max(most, std::abs(int((a.mArgb[i] >> shift) & 0xFF) - int((b.mArgb[i] >> shift) & 0xFF)));
        apart += most >= kPartShowsDifference;
    }
    return apart;
}

// Each part whose leaving out changes no more than a speck of the dish's
// picture at full size: the dish holds it, but nobody sees it.
std::vector<std::string> PartsNotShown(const RefHandle<Item>& dish)
{
    std::vector<std::string> faults;
    if (!dish->IsComplex())
        return faults;
    auto& complex = static_cast<Kova::ComplexItem&>(*dish);
    if (complex.mParts.size() < 2)
        return faults;
    // Both pictures made the same way, part by part, so that only the part tells them apart.
    RefHandle<Item> remade = Rebuilt(complex, complex.mParts.size());
    if (!remade)
        return faults;
    const Pixels whole = DrawAtScale(remade, 1.0f);
    for (size_t i = 0; i < complex.mParts.size(); ++i) {
        // A part shown by another's picture (the sauce and cheese of a
        // baked pizza, in its crust's picture) has no picture of its own.
        if (complex.mParts[i]->mDisplayType == Kova::ITEM_TYPE_NONE)
            continue;
        RefHandle<Item> without = Rebuilt(complex, i);
        // A dish that puts the part back by itself (a muffin's top, a
        // tray's front), or refuses another part without it, tells nothing.
        if (!without || static_cast<Kova::ComplexItem&>(*without).mParts.size() + 1 != complex.mParts.size())
            continue;
        if (const int apart = PixelsApart(whole, DrawAtScale(without, 1.0f)); apart < kPartShowsPixels)
            faults.push_back("does not show its " + TypeName(complex.mParts[i]->mType) + " (" + std::to_string(apart) +
                             " px change without it)");
    }
    return faults;
}

struct MealFile {
    const char* mMeal;
    const char* mFile;
};

// Marks every named definition below the node, the node itself left out.
void MarkNamedBelow(const Kova::EvalChance& node, std::set<const Kova::EvalChance*>& named, int depth)
{
    if (depth > Kova::kMaxEvalDepth)
        return;
    for (const Kova::EvalEntry& entry : node.mChildren) {
        if (!entry.mChild->mId.empty())
            named.insert(entry.mChild.Get());
        MarkNamedBelow(*entry.mChild, named, depth + 1);
    }
}

struct MenuEntryDish {
    RefHandle<Item> mDish;
    std::vector<std::string> mLeftOut; // listed parts the dish refused
};

struct Menu {
    std::vector<MenuEntryDish> mDishes;
    std::vector<RefHandle<Item>> mLargestOfGroup; // of each menu group no other group holds
};

int BoxArea(const RefHandle<Item>& item)
{
    Kova::OrderLine line = LineOf(item);
    const Kova::Rect box = Kova::MeasureOrderLine(line);
    return box.mWidth * box.mHeight;
}

bool LoadMenuFile(const std::string& path, Kova::LevelParser& parser, std::string& error)
{
    parser.mKeepDefinitionLists = true;
    if (parser.LoadFile(path, false))
        return true;
    error = path + ": " + parser.GetErrorText().ToNarrow();
    return false;
}

bool ReadMenuDishes(const std::string& path, Menu& menu, std::string& error)
{
    Kova::LevelParser parser;
    if (!LoadMenuFile(path, parser, error))
        return false;
    std::set<const Kova::EvalChance*> inner;
    for (const RefHandle<EvalItem>& node : parser.mItemList)
        MarkNamedBelow(*node, inner, 0);
    std::set<std::string> seen;
    for (const RefHandle<EvalItem>& node : parser.mItemList) {
        std::vector<MenuDish> found;
        CollectDishes(*node, {}, found, 0);
        RefHandle<Item> largest;
        for (const MenuDish& menuDish : found) {
            RefHandle<Item> dish = EvaluateDish(*menuDish.mLeaf, menuDish.mTopping);
            if (!dish)
                continue;
            if (!largest || BoxArea(dish) > BoxArea(largest))
                largest = dish;
            const std::vector<std::string> leftOut = PartsLeftOut(*menuDish.mLeaf, *dish);
            std::string name, key;
            NameDish(*dish, name, key);
            if (seen.insert(key).second || !leftOut.empty())
                menu.mDishes.push_back({dish, leftOut});
            if (RefHandle<Item> shorter = OneShort(*dish)) {
                NameDish(*shorter, name, key);
                if (seen.insert(key).second)
                    menu.mDishes.push_back({shorter, {}});
            }
        }
        if (largest && !inner.count(node.Get()))
            menu.mLargestOfGroup.push_back(largest);
    }
    return true;
}

// The meal's most crowded bubble: an order of four lines, each from another
// menu group (as orders pick them), the groups with the largest dishes.
void FindCrowdedBubble(std::vector<RefHandle<Item>> largest, MealDishes& meal)
{
    std::sort(largest.begin(), largest.end(), [](const auto& a, const auto& b) { return BoxArea(a) > BoxArea(b); });
    if (largest.size() < size_t(kMostOrderLines))
        return;
    std::vector<Kova::OrderLine> lines;
    for (size_t i = 0; i < size_t(kMostOrderLines); ++i)
        lines.push_back(LineOf(RefHandle<Item>(largest[i]->Clone())));
    meal.mCrowdedScale = BubbleScale(lines);
    for (Kova::OrderLine& line : lines) {
        const Kova::Rect box = Kova::MeasureOrderLine(line);
        std::string name, key;
        NameDish(*line.mItem, name, key);
        meal.mCrowdedLines.push_back({name, float(box.mWidth) * line.mScale, float(box.mHeight) * line.mScale});
    }
}

void DrawMeal(const Menu& menu, MealDishes& meal)
{
    FindCrowdedBubble(menu.mLargestOfGroup, meal);
    for (const MenuEntryDish& entry : menu.mDishes) {
        const RefHandle<Item>& dish = entry.mDish;
        DishPicture picture;
        NameDish(*dish, picture.mName, picture.mKey);
        picture.mPartFaults = entry.mLeftOut;
        for (std::string& fault : PartsNotShown(dish))
            picture.mPartFaults.push_back(std::move(fault));
        std::vector<Kova::OrderLine> alone{LineOf(dish)};
        picture.mAloneScale = BubbleScale(alone);
        picture.mAlone = DrawAtScale(dish, picture.mAloneScale);
        picture.mCrowded = DrawAtScale(dish, meal.mCrowdedScale);
        meal.mDishes.push_back(std::move(picture));
    }
}

const MealFile kMeals[] = {
    {"breakfast", "menu_breakfast.xml"}, {"lunch", "menu_lunch.xml"}, {"dinner", "menu_dinner.xml"}};

std::string MenuPath(const std::string& dataFolder, const MealFile& file)
{
    return dataFolder + "/levels/cust/" + file.mFile;
}

} // namespace

bool ReadEveryMenuDish(const std::string& dataFolder, std::vector<RefHandle<Item>>& dishes, std::string& error)
{
    for (const MealFile& file : kMeals) {
        Kova::LevelParser parser;
        if (!LoadMenuFile(MenuPath(dataFolder, file), parser, error))
            return false;
        for (const RefHandle<EvalItem>& node : parser.mItemList) {
            std::vector<MenuDish> found;
            CollectDishes(*node, {}, found, 0);
            for (const MenuDish& menuDish : found)
                if (RefHandle<Item> dish = EvaluateDish(*menuDish.mLeaf, menuDish.mTopping))
                    dishes.push_back(dish);
        }
    }
    return true;
}

bool DrawMealDishes(const DataTable::ResourceTable& table, const std::string& dataFolder,
                    std::vector<MealDishes>& meals, std::string& error)
{
    Kova::CoordParser coords;
    if (!PrepareDishDrawing(dataFolder, coords, error))
        return false;
    const auto pictures = Kova::LoadItemPictures(table, dataFolder);
    bool ok = true;
    for (const MealFile& file : kMeals) {
        Menu menu;
        if (!ReadMenuDishes(MenuPath(dataFolder, file), menu, error)) {
            ok = false;
            break;
        }
        MealDishes meal;
        meal.mMeal = file.mMeal;
        DrawMeal(menu, meal);
        meals.push_back(std::move(meal));
    }
    Kova::gItemCombiner.Clear();
    Kova::SetItemDisplayTypeSource(nullptr);
    Kova::gItemCoords = nullptr;
    return ok;
}

} // namespace DataCheck
