#pragma once
// The catalogue of menu items chosen between levels, the owned menu that a
// profile's choices make, and the offers made before each level. One global
// instance; the catalogue is rebuilt whenever the string table is read.

#include "game/levels/ChoiceSample.h"
#include "game/levels/ItemChoice.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Kova {

class ChoiceRow;
class KovaAppBase;
class TozzleProfile;

class ItemChoiceMgr
{
public:
    ItemChoiceMgr();

    // ---- Catalogue ----
    // Builds the 117 records from the catalogue table and the string table.
    void BuildItemChoices(KovaAppBase* app);
    // Empties the catalogue, the name index and the category lists.
    void Clear();
    // Makes the samples of keyed records; without one they have none.
    void SetDefinedSampleMaker(DefinedSampleMaker maker) { mDefinedSamples = std::move(maker); }
    // The record of an index; null outside the catalogue.
    const ItemChoice* GetChoice(int index) const;
    int GetChoiceCount() const { return int(mChoices.size()); }
    // The id of the record whose name string has this string-table id; -1 when none.
    int FindChoiceIndex(const std::string& nameId) const;
    // Meal 0 breakfast, 1 lunch, 2 dinner; categories 0 and 1 belong to every meal.
    static bool IsCategoryInMeal(int category, int meal);
    // Whether the category belongs to the meal of the last offer's level.
    bool IsCategoryInCurrentMeal(int category) const;
    // The first record with this display name; null when none.
    const ItemChoice* FindChoiceByName(const DualString& name) const;
    // The first record granting the upgrade kind; null when none.
    const ItemChoice* FindChoiceByUpgrade(int kind) const;
    // Appends the n-th record of a category; false when n is out of range.
    bool CopyCategoryChoice(int category, int n, std::vector<ItemChoice>& out) const;
    const std::vector<ItemChoice>& GetCategoryList(int category) const;
    // Developer reduction: only category 0 stays listed and every rank is 0.
    void ReduceToUpgrades();
    // Appends the spare grilled-platter record (not part of the build).
    void AddSpareGrillChoice();
    // The developer list of every record's name and machines.
    std::string FormatChoicesFile() const;
    // Writes FormatChoicesFile to "choices.txt" in the application-data folder
    // (or to the path given); false when it cannot be written.
    bool WriteChoicesFile(const std::string& path = std::string()) const;

    // ---- Owned menu ----
    // Rebuilds the owned state from the first count entries of the profile's active choices.
    void ApplyChoices(const TozzleProfile& profile, int count);
    // Adds an upgrade kind and what it brings.
    void ApplyUpgrade(int kind);
    // Whether an item may appear in an order under a prune category.
    bool IsItemOwned(ItemType type, int pruneCategory) const;
    bool IsKeyOwned(const std::string& key) const { return mOwnedKeys.count(key) != 0; }
    bool IsUpgradeOwned(int kind) const { return mOwnedUpgrades.count(kind) != 0; }
    // Erases the type from one owned set until the next rebuild.
    void RemoveOwnedItem(ItemType type, int pruneCategory);
    // Adds the type to one owned set until the next rebuild.
    void AddOwnedItem(ItemType type, int pruneCategory);
    // The owned sets := the base sets alone.
    void ResetOwnedItems();
    bool IsSundaeOwned() const { return mSundaeOwned; }
    // The machine rule of a record over the machine types present.
    static bool IsChoiceUsable(const ItemChoice& choice, const std::set<int>& machines);
    // Keeps only the choices usable with the machines (in the replay copy) and rebuilds.
    void FilterChoicesByMachines(TozzleProfile& profile, const std::set<int>& machines);
    // The replay copy becomes every catalogue id; the caller applies it.
    void OwnAllChoices(TozzleProfile& profile) const;

    // ---- Offers ----
    // The offer (0 to 3 records) for level number L; rebuilds the owned state for the levels before.
    void GetChoicesForLevel(const TozzleProfile& profile, std::vector<ItemChoice>& out, int levelNumber);
    // Stores a random record of each offer as the choice of levels 0..last.
    void AutoPickChoices(TozzleProfile& profile, int lastLevelIndex);
    // One of the first n active choices is the id.
    bool IsChoiceChosen(int id, const TozzleProfile& profile, int n) const;
    bool IsChoiceAvailable(const ItemChoice& choice) const;
    // The steps of GetChoicesForLevel, over the owned state as it stands.
    // Fixed offers of levels 1..4; true when they make the offer.
    bool GetFixedChoices(std::vector<ItemChoice>& out, int levelNumber) const;
    // Upgrades and power-ups on their levels; true when they make the offer.
    bool GetUpgradeChoices(std::vector<ItemChoice>& out, int levelNumber);
    // One candidate per category of the level's meal; returns the count per family.
    std::array<int, 5> CollectGeneralCandidates(std::vector<ItemChoice>& out, int levelNumber);
    // Completes a short offer from the meal's categories, up to limit records.
    void GetFallbackChoices(std::vector<ItemChoice>& out, size_t limit);

    // Owned state (read by the board and the order generator).
    std::set<std::string> mOwnedKeys;
    std::set<int> mOwnedUpgrades;
    std::set<int> mChosenIds;
    std::array<std::set<ItemType>, PRUNE_Count> mOwnedItems;
    std::array<std::set<ItemType>, PRUNE_Count> mBaseItemSets;
    bool mQuadCarrotAdded = false;
    bool mSundaeOwned = false;
    bool mPastaAdded = false;
    bool mQuadToyAdded = false;
    int mCurLevelIndex = 0;

private:
    void FillBaseItemSets();
    void BuildRows(const std::vector<ChoiceRow>& rows);
    void BuildLunch();
    ItemChoice& AddChoice(int unlockRank, int stringIndex);
    void SetBuildCategory(int category);
    void AddRow(const ChoiceRow& row);
    void ApplyChoice(const ItemChoice& choice);
    void GetGeneralChoices(std::vector<ItemChoice>& out, int levelNumber);
    void RotateFamilies(std::vector<ItemChoice>& out, int unlockStep, const std::array<int, 5>& familyCounts);

    KovaAppBase* mApp = nullptr;
    std::array<std::vector<ItemChoice>, kChoiceCategoryCount> mCategoryLists;
    int mBuildCategory = 2;
    int mBuildFamily = kNoChoiceFamily;
    std::vector<ItemChoice> mChoices;
    std::map<std::string, int> mIndexByName;
    int mBuildMachine1 = 0;
    int mBuildMachine2 = 0;
    int mBuildMachine3 = 0;
    bool mBuildAnyMachine = false;
    bool mDrinksBuilt = false;
    DefinedSampleMaker mDefinedSamples; // set by the caller; none: read the definition file
    DefinedSampleMaker mBuildSamples;   // the maker of the build under way
};

// The one item-choice database of the game.
extern ItemChoiceMgr gItemChoiceMgr;

// Samples from the item definitions of a file read by the level reader: a
// definition is evaluated with the sample switch on and its first item is
// the sample. A file that cannot be read gives no samples.
DefinedSampleMaker DefinitionFileSamples(const std::string& path);

// The active choice list of a profile: the replay copy while replaying.
const std::vector<uint8_t>& ActiveChoices(const TozzleProfile& profile);

} // namespace Kova
