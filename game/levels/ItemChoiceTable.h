#pragma once
// The menu-item catalogue as rows written in code: one row per record, in
// build order, grouped by the builder that adds them. Each row gives the
// record's id, category, name string, unlock rank and sample dish, then the
// fields that differ from a record's defaults.

#include "game/levels/ChoiceSample.h"
#include "game/levels/ItemChoice.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Kova {

class ChoiceRow
{
public:
    ChoiceRow(int id, int category, int stringIndex, int unlockRank, ChoiceSample sample);

    ChoiceRow& Main(ItemType type);
    ChoiceRow& Solo();
    ChoiceRow& Prune(int pruneCategory);
    // Machines that are all needed, in order (0 for none).
    ChoiceRow& Needs(int machine1, int machine2 = 0, int machine3 = 0);
    // Machines of which one is enough.
    ChoiceRow& AnyOf(int machine1, int machine2, int machine3);
    // A machine needed in any case.
    ChoiceRow& Also(int machine);
    ChoiceRow& Upgrade(int kind);
    ChoiceRow& Extras(std::initializer_list<ItemType> types);
    ChoiceRow& OwnsExtras();
    ChoiceRow& Key(const char* key);
    ChoiceRow& Recipe();
    // Recipe-page texts above and below the formula (-1 none).
    ChoiceRow& Texts(int before, int after);
    ChoiceRow& Clipped();
    ChoiceRow& Offset(int dx, int dy);

    int mId;
    int mStringIndex;
    int mUnlockRank;
    ChoiceSample mSample;
    ItemChoice mFields; // category, machines and the fields set above
};

// A member of a group sample at an offset from the group's centre.
ChoiceSampleMember At(ChoiceSample sample, int x, int y);

// The rows of each builder, in build order.
const std::vector<ChoiceRow>& BreakfastChoiceRows();
const std::vector<ChoiceRow>& LunchChoiceRows();
// The sodas and fried sides: built once per build, inside the lunch builder.
const std::vector<ChoiceRow>& DrinkChoiceRows();
// Sundaes, toppings, shakes and condiments, after the drinks.
const std::vector<ChoiceRow>& LunchSweetChoiceRows();
const std::vector<ChoiceRow>& DinnerChoiceRows();
const std::vector<ChoiceRow>& UpgradeChoiceRows();
// The spare grilled-platter record, outside the build order.
const ChoiceRow& SpareGrillChoiceRow();

// The family of a category (categories 0 and 1 keep the dinner build's 2).
int ChoiceCategoryFamily(int category);

} // namespace Kova
