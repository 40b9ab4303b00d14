#pragma once
// One record of the menu-item catalogue: what the player gets by choosing it
// (orderable item types, a definition key, an upgrade), what the choice
// button shows, when it becomes eligible and which machines it needs.
// Records are copied by value into category and offer lists; the copies
// share the sample dish.

#include "game/items/Item.h"
#include "game/items/ItemTypes.h"
#include "OruLib/DualString.h"
#include "OruLib/RefCount.h"

#include <string>
#include <vector>

namespace Kova {

// Number of categories; category kNoChoiceCategory means none.
inline constexpr int kChoiceCategoryCount = 27;
inline constexpr int kNoChoiceCategory = 27;
// Family value of records that take no part in the rotation.
inline constexpr int kNoChoiceFamily = 4;

// The owned item sets, one per prune category of the customer files.
enum PruneCategory : int32_t {
    PRUNE_Generic = 0,
    PRUNE_Breakfast = 1,
    PRUNE_BreakSan = 2,
    PRUNE_Cereal = 3,
    PRUNE_Dessert = 4,
    PRUNE_Donut = 5,
    PRUNE_Drink = 6,
    PRUNE_Pasta = 7,
    PRUNE_Pizza = 8,
    PRUNE_Potato = 9,
    PRUNE_Salad = 10,
    PRUNE_Soup = 11,
    PRUNE_Sundae = 12,
    PRUNE_Toast = 13,
    PRUNE_Waffle = 14,
    PRUNE_Clown = 15,
    PRUNE_Count = 16,
};

struct ItemChoice
{
    // The type is the main type or one of the extras.
    bool HasItemType(ItemType type) const;
    // The sample dish holds the type (a dish counting it, or a plain item of
    // it); false without a sample.
    bool SampleContains(ItemType type) const;

    bool mOwnExtras = false;             // owning the choice owns its extras too
    int32_t mCategory = kNoChoiceCategory;
    bool mSolo = false;                  // the fallback takes nothing after it in its category
    std::string mKey;                    // item definition owned when chosen
    DualString mDescription;             // text of string mStringIndex + 1
    RefHandle<Item> mSample;             // drawn on the choice button
    int32_t mTextBefore = -1;            // recipe page text above the formula
    int32_t mTextAfter = -1;             // recipe page text below it
    int32_t mId = 0;                     // index in the catalogue, stored in profiles
    ItemType mMainType = ITEM_TYPE_NONE; // orderable once chosen
    std::vector<ItemType> mExtraTypes;
    bool mClipSample = false;            // the button clips the sample to its face
    int32_t mSampleDX = 0;
    int32_t mSampleDY = 0;
    int32_t mUnlockRank = 0;             // eligible from level number / 3 >= this
    DualString mName;                    // text of string mStringIndex
    int32_t mSortKey = 0;                // scratch key of the offer selection
    int32_t mPruneCategory = PRUNE_Generic;
    int32_t mMachine1 = 0;
    int32_t mMachine2 = 0;
    int32_t mMachine3 = 0;
    int32_t mAlsoMachine = 0;            // needed in any case
    bool mAnyMachine = false;            // the three machines are alternatives
    bool mHasRecipe = false;
    int32_t mUpgrade = 0;                // upgrade kind 1..18 granted, 0 none
    int32_t mFamily = kNoChoiceFamily;   // rotation family 0..3, 4 none
    bool mHidden = false;                // left out of the developer list
    int32_t mStringIndex = 0;            // string of the display name
};

} // namespace Kova
