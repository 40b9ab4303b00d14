/*
 * Turns ChoiceSample recipes into items, and supplies small constructors that fill in a recipe.
 * MakeChoiceSample picks a maker by the recipe's kind; a group calls it again for each member, so
 * groups can nest. Named definitions are left to the callback that the caller passes in, which is
 * handed down through groups. A recipe that can't be made gives a null handle, and a group leaves
 * such members out.
 */
#include "game/levels/ChoiceSample.h"

#include "game/items/BreakfastDishes.h"
#include "game/items/DinnerItem.h"
#include "game/items/DishHelpers.h"
#include "game/items/LunchDishes.h"
#include "game/items/SmallDishes.h"

namespace Kova {

namespace {

// An empty dish of a dish type that a sample may name; null for any other type.
ComplexItem* NewSampleDish(ItemType dishType)
{
    // Each call allocates a new dish, which the caller must put in a handle to own it.
    switch (dishType)
    {
    case ITEM_Breakfast: return new BreakfastItem();
    case ITEM_BreakfastSandwich: return new BreakfastSandwichItem();
    case ITEM_BreakfastSide: return new BreakfastSideItem();
    case ITEM_Cereal: return new CerealItem();
    case ITEM_MugDish: return new MugItem();
    case ITEM_Salad: return new SaladItem();
    case ITEM_SundaeDish: return new SundaeItem();
    case ITEM_Dinner: return new DinnerItem();
    case ITEM_Dessert: return new DessertItem();
    case ITEM_Soup: return new SoupItem();
    case ITEM_FryPack: return new FryItem();
    default: return nullptr;
    }
}

// Mugs steam and soups bubble on the button as they do in play.
bool PartsWithEffects(ItemType dishType)
{
    return dishType == ITEM_MugDish || dishType == ITEM_Soup;
}

RefHandle<Item> MakeDish(const ChoiceSample& sample)
{
    RefHandle<ComplexItem> dish(NewSampleDish(sample.mType));
    if (!dish)
        return {};
    dish->BeginUpdate();
    // Effects depend on the dish type, not on the part. AddNewPart's result is ignored, so one
    // part that isn't added doesn't stop the rest.
    for (ItemType part : sample.mParts)
        (void)dish->AddNewPart(part, PartsWithEffects(sample.mType));
    dish->EndUpdate(false);
    return RefHandle<Item>(dish.Get());
}

RefHandle<Item> MakeCombined(const std::vector<ItemType>& types)
{
    if (types.empty())
        return {};
    // Unused places stay ITEM_TYPE_NONE. Three types A, B, C give A as the base and B, C, none,
    // none as the additions. At most five types count; later ones are ignored.
    ItemType more[4] = {ITEM_TYPE_NONE, ITEM_TYPE_NONE, ITEM_TYPE_NONE, ITEM_TYPE_NONE};
    for (size_t i = 1; i < types.size() && i <= 4; ++i)
        more[i - 1] = types[i];
    return MakeCombinedItem(types[0], more[0], more[1], more[2], more[3]);
}

// Shared by sandwiches and salads, whose makers return different handle types. A null dish is
// passed on as null, before anything is added to it.
template <class Dish>
RefHandle<Item> WithCondiment(RefHandle<Dish> dish, ItemType condiment)
{
    if (!dish)
        return {};
    (void)dish->AddNewPart(condiment, false);
    return RefHandle<Item>(dish.Get());
}

RefHandle<Item> MakeGroup(const ChoiceSample& sample, const DefinedSampleMaker& defined)
{
    RefHandle<GroupItem> group(new GroupItem());
    for (const ChoiceSampleMember& member : sample.mMembers)
    {
        // Recursion makes the member, with the same callback for any definitions inside it.
        RefHandle<Item> item = MakeChoiceSample(member.mSample, defined);
        // A member that can't be made is skipped, so the group itself is never null, though it may
        // end up empty.
        if (!item)
            continue;
        // The offset is set before the item joins, so the group receives it already in place.
        item->SetXY(float(member.mX), float(member.mY));
        group->AddMember(*item);
    }
    return RefHandle<Item>(group.Get());
}

} // namespace

RefHandle<Item> MakeChoiceSample(const ChoiceSample& sample, const DefinedSampleMaker& defined)
{
    switch (sample.mKind)
    {
    case ChoiceSample::None: return {};
    case ChoiceSample::Plain: return RefHandle<Item>(new Item(sample.mType));
    case ChoiceSample::Dish: return MakeDish(sample);
    case ChoiceSample::BakedPizza: return RefHandle<Item>(MakePizzaItem(sample.mType, true).Get());
    case ChoiceSample::Combined: return MakeCombined(sample.mParts);
    case ChoiceSample::Dessert: return RefHandle<Item>(MakeDessertItem(sample.mType));
    case ChoiceSample::SandwichCode: return WithCondiment(MakeSandwichFromCode(sample.mCode), sample.mType);
    case ChoiceSample::SaladCode: return WithCondiment(MakeSaladFromCode(sample.mCode), sample.mType);
    case ChoiceSample::Group: return MakeGroup(sample, defined);
    // Calling an empty std::function throws, so a missing callback gives a null sample instead.
    // The flag is true for a name that ignores case.
    case ChoiceSample::Defined: return defined ? defined(sample.mCode, false) : RefHandle<Item>();
    case ChoiceSample::DefinedAnyCase: return defined ? defined(sample.mCode, true) : RefHandle<Item>();
    }
    // Reached only when mKind holds a value outside the enum.
    return {};
}

ChoiceSample NoSample()
{
    return {};
}

ChoiceSample PlainSample(ItemType type)
{
    ChoiceSample s;
    s.mKind = ChoiceSample::Plain;
    s.mType = type;
    return s;
}

ChoiceSample DishSample(ItemType dishType, std::vector<ItemType> parts)
{
    ChoiceSample s;
    s.mKind = ChoiceSample::Dish;
    s.mType = dishType;
    // The parts were taken by value, so moving them avoids a second copy of the list.
    s.mParts = std::move(parts);
    return s;
}

ChoiceSample BakedPizzaSample(ItemType topping)
{
    ChoiceSample s;
    s.mKind = ChoiceSample::BakedPizza;
    s.mType = topping;
    return s;
}

ChoiceSample CombinedSample(std::vector<ItemType> types)
{
    ChoiceSample s;
    s.mKind = ChoiceSample::Combined;
    // The first type is the base of the combination, so order matters; an empty list makes a null
    // item later.
    s.mParts = std::move(types);
    return s;
}

ChoiceSample DessertSample(ItemType dessert)
{
    ChoiceSample s;
    s.mKind = ChoiceSample::Dessert;
    s.mType = dessert;
    return s;
}

ChoiceSample SandwichCodeSample(const char* code, ItemType condiment)
{
    ChoiceSample s;
    s.mKind = ChoiceSample::SandwichCode;
    // The text is copied into a std::string, so the code must not be null but needn't outlive the
    // call.
    s.mCode = code;
    s.mType = condiment;
    return s;
}

ChoiceSample SaladCodeSample(const char* code, ItemType condiment)
{
    // Both code kinds use the same fields, so only the kind is changed afterwards.
    ChoiceSample s = SandwichCodeSample(code, condiment);
    s.mKind = ChoiceSample::SaladCode;
    return s;
}

ChoiceSample GroupSample(std::vector<ChoiceSampleMember> members)
{
    ChoiceSample s;
    s.mKind = ChoiceSample::Group;
    // Members hold whole recipes by value, so a group recipe owns everything nested in it.
    s.mMembers = std::move(members);
    return s;
}

ChoiceSample DefinedSample(const char* name)
{
    ChoiceSample s;
    s.mKind = ChoiceSample::Defined;
    s.mCode = name;
    return s;
}

ChoiceSample DefinedAnyCaseSample(const char* name)
{
    // The name is stored as given; case is ignored only when the callback looks it up.
    ChoiceSample s = DefinedSample(name);
    s.mKind = ChoiceSample::DefinedAnyCase;
    return s;
}

} // namespace Kova
