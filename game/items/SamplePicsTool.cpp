/*
 * Builds sample dishes, draws each into a memory picture and writes it as a numbered PNG file
 * below one folder. Most dishes are lists of item types that Combine joins one after another;
 * sandwiches and snack packs come from definition ids through a callback, and a few are made
 * directly. Every dish passes through SaveSample, which checks the folder, draws and writes.
 * WriteAll runs the families in turn, adds the colour gradient and returns how many pictures were
 * written.
 */
#include "game/items/SamplePicsTool.h"

#include "game/items/BreakfastDishes.h"
#include "game/items/ComplexItem.h"
#include "game/items/DishHelpers.h"
#include "game/items/ItemCombiner.h"
#include "game/items/SmallDishes.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/ImageFilters.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "OruLib/FileUtil.h"

#include <cmath>
#include <cstdio>

namespace Kova {

void RunSamplePicsTool() {}

namespace {

using Types = std::vector<ItemType>;

// The item of the first type with each further type combined into it.
RefHandle<Item> Combine(const Types& types)
{
    // The list must not be empty, since its first type is the item that the others are added to.
    RefHandle<Item> result(new Item(types.front()));
    for (size_t i = 1; i < types.size(); ++i)
    {
        RefHandle<Item> part(new Item(types[i]));
        RefHandle<Item> combined;
        // A refused combination leaves the result as it was and the part is dropped, so a sample
        // can hold fewer parts than its list. List order matters, because each part meets the dish
        // built so far.
        if (gItemCombiner.CombineItems(*part, *result, false, combined))
            result = combined;
    }
    return result;
}

// The base with the toppings whose bits are set in mask: cheese 1, bacon bits
// 2, green onions 4.
Types WithToppings(Types base, int mask)
{
    // The order here fixes the bits: mask 5 is 1 + 4 and adds cheese and green onions. Since base
    // is a copy, the caller's list stays as it was.
    const ItemType toppings[] = {ITEM_DinnerCheese, ITEM_BaconBits, ITEM_GreenOnions};
    for (int bit = 0; bit < 3; ++bit)
        if (mask & (1 << bit))
            base.push_back(toppings[bit]);
    return base;
}

} // namespace

SamplePicsTool::SamplePicsTool(std::string folder) : mFolder(std::move(folder))
{
    // PathOf simply joins the folder and the name, so the slash has to be there. An empty folder
    // stays empty instead of becoming the root, and IsUsable refuses it.
    if (!mFolder.empty() && mFolder.back() != '/')
        mFolder += '/';
}

bool SamplePicsTool::IsUsable() const
{
    if (mFolder.empty())
        return false;
    size_t start = 0;
    while (start < mFolder.size())
    {
        // The path is checked one piece at a time, so out/../x/ is refused while a folder named
        // a..b passes.
        const size_t end = mFolder.find('/', start);
        const std::string piece = mFolder.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (piece == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

std::string SamplePicsTool::PathOf(const std::string& name) const
{
    return mFolder + name;
}

bool SamplePicsTool::SaveSample(const std::string& family, Item& item, int number)
{
    if (!IsUsable())
        return false;
    // The picture is only as large as the item's rectangle, so the item has to sit at the origin
    // to be drawn inside it. The item stays there afterwards.
    item.SetRectPosition(0, 0);
    const Rect r = item.GetRect();
    // An item without an area cannot make a picture. This and an unusable folder return false
    // without raising mFailures, which counts failed writes only.
    if (r.mWidth <= 0 || r.mHeight <= 0)
        return false;
    MemoryImage picture;
    picture.Create(r.mWidth, r.mHeight);
    picture.SetTransparencyFlags(true, true);
    {
        // The block ends the drawing before the bits are read below.
        Graphics g(&picture);
        item.Draw(g);
    }
    char name[64];
    // Padding to four digits keeps the files in order by name: family Soup and number 7 give
    // Soup0007.png.
    std::snprintf(name, sizeof name, "%04d.png", number);
    (void)CreateFolders(mFolder);
    ImageLib::Image out(picture.GetBits(), picture.GetWidth(), picture.GetHeight(), false);
    if (WritePngImage(PathOf(family + name), out))
        return true;
    ++mFailures;
    return false;
}

bool SamplePicsTool::SaveCombined(int number, const std::string& family, std::initializer_list<ItemType> types)
{
    RefHandle<Item> item = Combine(Types(types));
    return SaveSample(family, *item, number);
}

int SamplePicsTool::SaveEvaluated(const std::string& family, ItemType dishType)
{
    int number = 0;
    if (!mEvaluateDefinition)
        return number;
    // The number moves on only after a successful save, so the files are numbered without gaps.
    // Ids that give no dish, or one of another type, are passed over.
    for (const std::string& id : mDefinitionIds)
    {
        RefHandle<Item> dish = mEvaluateDefinition(id);
        if (dish && dish->mType == dishType)
            number += SaveSample(family, *dish, number + 1) ? 1 : 0;
    }
    return number;
}

bool SamplePicsTool::WriteGradient()
{
    if (!IsUsable())
        return false;
    MemoryImage picture;
    picture.Create(800, 100);
    {
        Graphics g(&picture);
        for (int x = 0; x < 800; x += 10)
        {
            // The hue falls from 28 at the left edge to 0 in the middle and rises again, the same
            // on both sides: x 200 and x 600 both give 14. The remainder changes nothing in this
            // range.
            const int hue = int(std::abs(400 - x) * 0.07) % 255;
            g.SetColor(Color(HSLToRGB(hue, 255, 128)));
            g.FillRect(x, 0, std::min(10, 800 - x), 100);
        }
    }
    (void)CreateFolders(mFolder);
    ImageLib::Image out(picture.GetBits(), picture.GetWidth(), picture.GetHeight(), false);
    // A failed write shows only in the return value; mFailures is left alone.
    return WritePngImage(PathOf("gradient.png"), out);
}

int SamplePicsTool::WriteAll()
{
    int written = 0;
    // Numbers start at 1 for each call and move on even when a save fails, so a file's number is
    // its place in the list. Calling this twice with one name would write over the first files.
    auto family = [&](const std::string& name, const std::vector<Types>& dishes) {
        int number = 1;
        for (const Types& types : dishes)
        {
            RefHandle<Item> item = Combine(types);
            written += SaveSample(name, *item, number++) ? 1 : 0;
        }
    };
    // Dinner plates: roll, side and main taken in turn from three lists.
    const Types rolls = {ITEM_Phouseroll, ITEM_SplitTopRoll, ITEM_Cornbread, ITEM_Kaiserroll};
    const std::vector<Types> sides = {
        {ITEM_PeasBoiled}, {ITEM_CarrotsBoiled}, {ITEM_PeasBoiled, ITEM_CarrotsBoiled}, {ITEM_SteakFries},
        {ITEM_Parsley}, {ITEM_CornCob}, {ITEM_PotatoBaked}, {ITEM_PotatoMashed},
        {ITEM_PotatoBaked, ITEM_DinnerCheese, ITEM_BaconBits, ITEM_GreenOnions}, {ITEM_PotatoMashed, ITEM_Gravy}};
    const std::vector<Types> mains = {
        {ITEM_Lasagna}, {ITEM_Meatloaf}, {ITEM_ChickenGrilled}, {ITEM_HamGrilled}, {ITEM_RibSteakGrilled},
        {ITEM_SalmonGrilled}, {ITEM_SteakGrilled}, {ITEM_ChickenStrip, ITEM_ChickenStrip, ITEM_ChickenStrip},
        {ITEM_Shrimp, ITEM_Shrimp, ITEM_Shrimp, ITEM_Shrimp, ITEM_Shrimp}, {ITEM_ChickenGrilled, ITEM_Gravy},
        {ITEM_HamGrilled, ITEM_Gravy}, {ITEM_RibSteakGrilled, ITEM_Gravy}, {ITEM_SteakGrilled, ITEM_Gravy}};
    std::vector<Types> dinners;
    // Thirteen plates use each main once, while rolls and sides repeat by remainder. Plate 7 takes
    // roll 7 % 4 = 3, the Kaiserroll, with three chicken strips and side 7, the mashed potato.
    // Mains 9 to 12 end in gravy, so those plates carry no side.
    for (size_t i = 0; i < 13; ++i)
    {
        Types plate = {ITEM_PlateEntreeSmall, rolls[i % rolls.size()]};
        const Types& main = mains[i % mains.size()];
        plate.insert(plate.end(), main.begin(), main.end());
        // A side only where the main leaves room for one.
        if (main.size() == 1 || main.back() != ITEM_Gravy)
        {
            const Types& side = sides[i % sides.size()];
            plate.insert(plate.end(), side.begin(), side.end());
        }
        dinners.push_back(plate);
    }
    // Four plates with a double portion and neither roll nor side bring the family to 17 pictures.
    for (ItemType meat : {ITEM_SteakGrilled, ITEM_RibSteakGrilled, ITEM_HamGrilled, ITEM_ChickenGrilled})
        dinners.push_back({ITEM_PlateEntreeSmall, meat, meat});
    family("Dinner", dinners);
    std::vector<Types> pasta;
    // ITEM_TYPE_NONE stands for a plate without a roll and must not reach Combine as a part. Four
    // rolls by two toppings give eight plates; the third is the Phouseroll with tomato sauce.
    for (ItemType roll : Types{ITEM_TYPE_NONE, ITEM_Phouseroll, ITEM_SplitTopRoll, ITEM_Kaiserroll})
        for (ItemType topping : {ITEM_TomatoSauce, ITEM_DinnerCheese})
        {
            Types plate = {ITEM_PlateEntreeSmall, ITEM_PastaBoiled, topping};
            if (roll != ITEM_TYPE_NONE)
                plate.push_back(roll);
            pasta.push_back(plate);
        }
    family("Pasta", pasta);
    std::vector<Types> potatoes;
    // All eight topping sets, from the plain potato at mask 0, so the file number is the mask plus
    // 1.
    for (int mask = 0; mask < 8; ++mask)
        potatoes.push_back(WithToppings({ITEM_PlateEntreeSmall, ITEM_PotatoBaked}, mask));
    family("Potato", potatoes);
    std::vector<Types> soups = {{ITEM_ChickenSoup, ITEM_BaconBits}, {ITEM_TomatoSoup, ITEM_GreenOnions}};
    // Mask 0 is left out, so there is no plain potato soup. Two soups come first, so a mask is
    // saved under its value plus 2: mask 5 becomes Soup0007.png.
    for (int mask = 1; mask < 8; ++mask)
        soups.push_back(WithToppings({ITEM_PotatoSoup}, mask));
    family("Soup", soups);
    // Each list also meets the rule of SaladItem::IsValidCombination. In the last one, one topping
    // and a base of three (bowl, lettuce, ranch) make up the total of four.
    family("Salad", {{ITEM_Bowl, ITEM_Lettuce}, {ITEM_Bowl, ITEM_Lettuce, ITEM_Onions},
                     {ITEM_Bowl, ITEM_Lettuce, ITEM_Olives, ITEM_Croutons}, {ITEM_Bowl, ITEM_Lettuce, ITEM_Tomato},
                     {ITEM_Bowl, ITEM_Lettuce, ITEM_Tomato, ITEM_Olives, ITEM_Croutons},
                     {ITEM_Bowl, ITEM_Lettuce, ITEM_DinnerCheese}, {ITEM_Bowl, ITEM_Lettuce, ITEM_GreenPeppers},
                     {ITEM_Bowl, ITEM_Lettuce, ITEM_Mushrooms, ITEM_DinnerCheese},
                     {ITEM_Bowl, ITEM_Lettuce, ITEM_GreenOnions}, {ITEM_Bowl, ITEM_Lettuce, ITEM_BaconBits, ITEM_Ranch}});
    std::vector<Types> cakes;
    for (ItemType cake : {ITEM_ApplePie, ITEM_CarrotCake, ITEM_CheeseCake, ITEM_CherryPie, ITEM_ChocolateCake,
                          ITEM_StrawberryCake})
    {
        // Each cake is saved plain and then topped, so plain ones have odd numbers and topped ones
        // even: carrot cake is 3 and 4.
        cakes.push_back({ITEM_PlateEntreeSmall, cake});
        cakes.push_back({ITEM_PlateEntreeSmall, cake, ITEM_WhipCream, ITEM_Strawberries});
    }
    family("Cake", cakes);
    // Pizzas share one running number instead of using family, because they are made in two ways
    // and a restart at 1 would overwrite the first three.
    int number = 1;
    for (const Types& base : {Types{ITEM_PizzaDough, ITEM_DinnerCheese}, Types{ITEM_PizzaDough, ITEM_TomatoSauce},
                              Types{ITEM_TomatoSauce, ITEM_DinnerCheese}})
    {
        RefHandle<Item> item = Combine(base);
        written += SaveSample("Pizza", *item, number++) ? 1 : 0;
    }
    // Each topping is saved unbaked and then baked, following the three partial pizzas. Mushrooms,
    // third in the list, get 4 + 2 * 2 = 8 unbaked and 9 baked.
    for (ItemType topping : Types{ITEM_TYPE_NONE, ITEM_GreenPeppers, ITEM_Mushrooms, ITEM_Olives, ITEM_Pepperoni})
        for (bool baked : {false, true})
        {
            RefHandle<PizzaItem> pizza = MakePizzaItem(topping, baked);
            written += SaveSample("Pizza", *pizza, number++) ? 1 : 0;
        }
    family("Donut", {{ITEM_PlateEntreeSmall, ITEM_Donut}, {ITEM_PlateEntreeSmall, ITEM_Donut, ITEM_Sugar},
                     {ITEM_PlateEntreeSmall, ITEM_Donut, ITEM_Jam},
                     {ITEM_PlateEntreeSmall, ITEM_Donut, ITEM_Sugar, ITEM_Jam},
                     {ITEM_PlateEntreeSmall, ITEM_Donut, ITEM_Sprinkles},
                     {ITEM_PlateEntreeSmall, ITEM_Donut, ITEM_HotFudge, ITEM_Sprinkles},
                     {ITEM_PlateEntreeSmall, ITEM_Donut, ITEM_Cheese}});
    family("BreakSan", {{ITEM_EnglishMuffinRaw, ITEM_EggFried}, {ITEM_EnglishMuffinRaw, ITEM_EggFried, ITEM_Cheese},
                        {ITEM_EnglishMuffinRaw, ITEM_EggFried, ITEM_Bacon},
                        {ITEM_EnglishMuffinRaw, ITEM_EggFried, ITEM_Bacon, ITEM_Cheese},
                        {ITEM_EnglishMuffinRaw, ITEM_EggFried, ITEM_SausagePatty},
                        {ITEM_EnglishMuffinRaw, ITEM_EggFried, ITEM_SausagePatty, ITEM_Cheese},
                        {ITEM_EnglishMuffinRaw, ITEM_SausagePatty},
                        {ITEM_EnglishMuffinRaw, ITEM_SausagePatty, ITEM_Cheese}});
    // These two add nothing when no evaluation callback is set.
    written += SaveEvaluated("Sandwich", ITEM_Sandwich);
    written += SaveEvaluated("SnackPack", ITEM_Snack);
    // Starts again for the cereals: the milk bowls take 1 to 3 as single items and the fruit bowls
    // 4 to 6.
    number = 1;
    for (ItemType bowl : {ITEM_FlakesMilkBowl, ITEM_FruityOsMilkBowl, ITEM_OatmealMilkBowl})
    {
        RefHandle<Item> item(new Item(bowl));
        written += SaveSample("Cereal", *item, number++) ? 1 : 0;
    }
    for (ItemType fruit : {ITEM_Apples, ITEM_Blueberries, ITEM_Strawberries})
    {
        RefHandle<ComplexItem> bowl(MakeCerealItem(fruit));
        written += SaveSample("Cereal", *bowl, number++) ? 1 : 0;
    }
    std::vector<Types> drinks;
    // The loops step through the type numbers and so need each family to be consecutive. The gap
    // between the second and third leaves out the sides, which are numbered between the floats and
    // the shake bases.
    for (ItemType t = ITEM_SmallDrinkCont; t <= ITEM_LargeDrinkCont; ++t)
        drinks.push_back({t});
    for (ItemType t = ITEM_SmallCola; t <= ITEM_LargeVanillaColaFloat; ++t)
        drinks.push_back({t});
    for (ItemType t = ITEM_SmallVanillaShakePre; t <= ITEM_LargeStrawberryShake; ++t)
        drinks.push_back({t});
    for (ItemType t : {ITEM_Glass, ITEM_OJ, ITEM_MilkGlass, ITEM_CoffeeMug, ITEM_Coffee, ITEM_HotChocolate,
                       ITEM_MilkMug, ITEM_FudgeMug})
        drinks.push_back({t});
    // The only drink made by combining; the lists before it hold one type, which Combine returns
    // as a plain item.
    drinks.push_back({ITEM_HotChocolate, ITEM_WhipCream});
    family("Drink", drinks);
    family("Breakfast", {{ITEM_PlateEntreeSmall, ITEM_Bacon, ITEM_EggFried},
                         {ITEM_PlateEntreeSmall, ITEM_SausageLink, ITEM_SausageLink, ITEM_Hashbrown},
                         {ITEM_PlateEntreeSmall, ITEM_SausagePatty, ITEM_HomeFries},
                         {ITEM_PlateEntreeSmall, ITEM_EggFried, ITEM_EggFried, ITEM_Hashbrown, ITEM_Hashbrown},
                         {ITEM_PlateEntreeSmall, ITEM_Bacon, ITEM_HomeFries}});
    // Butter and syrup are added in one order on the single pancake and in the other on the stack
    // of three.
    family("Pancake", {{ITEM_PlateEntreeSmall, ITEM_Pancake}, {ITEM_PlateEntreeSmall, ITEM_Pancake, ITEM_Butter},
                       {ITEM_PlateEntreeSmall, ITEM_Pancake, ITEM_Syrup},
                       {ITEM_PlateEntreeSmall, ITEM_Pancake, ITEM_Butter, ITEM_Syrup},
                       {ITEM_PlateEntreeSmall, ITEM_Pancake, ITEM_Pancake, ITEM_Pancake, ITEM_Syrup, ITEM_Butter},
                       {ITEM_PlateEntreeSmall, ITEM_Pancake, ITEM_Pancake, ITEM_Pancake, ITEM_Bacon}});
    family("Waffle", {{ITEM_PlateEntreeSmall, ITEM_Waffle}, {ITEM_PlateEntreeSmall, ITEM_Waffle, ITEM_Butter},
                      {ITEM_PlateEntreeSmall, ITEM_Waffle, ITEM_Sugar},
                      {ITEM_PlateEntreeSmall, ITEM_Waffle, ITEM_Butter, ITEM_Sugar},
                      {ITEM_PlateEntreeSmall, ITEM_Waffle, ITEM_Syrup, ITEM_Butter},
                      {ITEM_PlateEntreeSmall, ITEM_Waffle, ITEM_WhipCream, ITEM_Sugar},
                      {ITEM_PlateEntreeSmall, ITEM_Waffle, ITEM_WhipCream, ITEM_Syrup}});
    std::vector<Types> toast;
    // Three breads by four spreads give twelve plates, where an empty spread list means dry toast.
    // Two slices with jam is number 4 + 3 = 7.
    for (const Types& bread : {Types{ITEM_Toast}, Types{ITEM_Toast, ITEM_Toast}, Types{ITEM_EnglishMuffin}})
        for (const Types& spread : {Types{}, Types{ITEM_Butter}, Types{ITEM_Jam}, Types{ITEM_Butter, ITEM_Jam}})
        {
            Types plate = {ITEM_PlateEntreeSmall};
            plate.insert(plate.end(), bread.begin(), bread.end());
            plate.insert(plate.end(), spread.begin(), spread.end());
            toast.push_back(plate);
        }
    family("Toast", toast);
    // The gradient counts as one more picture in the returned total.
    written += WriteGradient() ? 1 : 0;
    return written;
}

} // namespace Kova
