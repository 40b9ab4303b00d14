#pragma once
// How the catalogue's sample dishes are made: a recipe per record, written
// in the catalogue table and turned into an item when the catalogue is built.

#include "game/items/Item.h"
#include "game/items/ItemTypes.h"
#include "OruLib/RefCount.h"

#include <functional>
#include <string>
#include <vector>

namespace Kova {

struct ChoiceSampleMember;

struct ChoiceSample
{
    enum Kind {
        None,         // no sample: the button draws the main type or the upgrade picture
        Plain,        // a plain item of mType
        Dish,         // dish mType with mParts added in order
        BakedPizza,   // a baked pizza with topping mType (153 for cheese only)
        Combined,     // mParts[0] with the other parts combined into it
        Dessert,      // a dessert plate holding mType
        SandwichCode, // MakeSandwichFromCode(mCode), then condiment mType
        SaladCode,    // MakeSaladFromCode(mCode), then condiment mType
        Group,        // a group dish of mMembers at their offsets
        Defined,      // the item definition mCode, by exact name
        DefinedAnyCase, // the item definition mCode, ignoring case
    };

    Kind mKind = None;
    ItemType mType = ITEM_TYPE_NONE;
    std::vector<ItemType> mParts;
    std::string mCode;
    std::vector<ChoiceSampleMember> mMembers;
};

struct ChoiceSampleMember
{
    ChoiceSample mSample;
    int mX = 0;
    int mY = 0;
};

// Makes the sample of an item definition (name, ignoring case or not); null
// when there is no such definition or it cannot be evaluated.
using DefinedSampleMaker = std::function<RefHandle<Item>(const std::string& name, bool anyCase)>;

// The item of a recipe; null for None, and for a definition the maker does not give.
RefHandle<Item> MakeChoiceSample(const ChoiceSample& sample, const DefinedSampleMaker& defined);

// Recipe constructors, for the catalogue table.
ChoiceSample NoSample();
ChoiceSample PlainSample(ItemType type);
ChoiceSample DishSample(ItemType dishType, std::vector<ItemType> parts);
ChoiceSample BakedPizzaSample(ItemType topping);
ChoiceSample CombinedSample(std::vector<ItemType> types);
ChoiceSample DessertSample(ItemType dessert);
ChoiceSample SandwichCodeSample(const char* code, ItemType condiment);
ChoiceSample SaladCodeSample(const char* code, ItemType condiment);
ChoiceSample GroupSample(std::vector<ChoiceSampleMember> members);
ChoiceSample DefinedSample(const char* name);
ChoiceSample DefinedAnyCaseSample(const char* name);

} // namespace Kova
