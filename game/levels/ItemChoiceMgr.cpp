/*
 * Builds the catalogue of menu choices and answers lookups on it. BuildItemChoices empties the old
 * records, then feeds the row tables through AddRow, which sets the current category and machines
 * and has AddChoice append the record and index its name. Samples come from a maker held only
 * during the build; the default one reads a definition file and evaluates entries through
 * gEvalState. Once the rows are in, records are copied into per-category lists, so a later change
 * must be made in both places. The lookups, the meal test and the text export read the result.
 */
#include "game/levels/ItemChoiceMgr.h"

#include "game/kitchen/MachineType.h"
#include "game/levels/EvalState.h"
#include "game/levels/ItemChoiceTable.h"
#include "game/levels/LevelParser.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "OruLib/FileUtil.h"
#include "OruLib/OruException.h"

#include <cstdio>
#include <memory>

namespace Kova {

ItemChoiceMgr gItemChoiceMgr;

namespace {

const char* const kComplexItemsFile = "levels/ComplexItems.xml";

// The first item of a definition evaluated with the sample switch on (every
// single pick takes its first entry); null when the evaluation fails.
RefHandle<Item> EvaluateSample(EvalItem& definition)
{
    ItemList items;
    // Starts with an empty category stack, zero nesting and a fresh step budget, so nothing left
    // by an earlier evaluation counts against this sample.
    gEvalState.BeginGeneration();
    gEvalState.mSampleMode = true;
    try
    {
        definition.EvaluateItems(items);
    }
    catch (const OruException&)
    {
        // Items may have been added before the throw; clearing them keeps a half-evaluated
        // definition from supplying a sample.
        items.clear();
    }
    // Reached after a caught failure as well. The switch is program-wide, and left on it would
    // make ordinary customers take first entries too.
    gEvalState.mSampleMode = false;
    return items.empty() ? RefHandle<Item>() : items.front();
}

} // namespace

DefinedSampleMaker DefinitionFileSamples(const std::string& path)
{
    auto parser = std::make_shared<LevelParser>();
    parser->mKeepDefinitionLists = true;
    if (!parser->LoadFile(path, false))
        parser = std::make_shared<LevelParser>();
    // The lambda shares ownership of the parser, so the parser and what it loaded last as long as
    // a copy of the maker exists.
    return [parser](const std::string& name, bool anyCase) -> RefHandle<Item> {
        EvalItem* definition = parser->FindItemDef(name, anyCase);
        return definition ? EvaluateSample(*definition) : RefHandle<Item>();
    };
}

ItemChoiceMgr::ItemChoiceMgr() = default;

void ItemChoiceMgr::FillBaseItemSets()
{
    for (auto& set : mBaseItemSets)
        set.clear();
    mBaseItemSets[PRUNE_Generic] = {ITEM_Menu,        ITEM_Shirt,       ITEM_DogBiscuit,          ITEM_Butter,
                                    ITEM_EnglishMuffinRaw, ITEM_Bowl,   ITEM_PlateEntreeSmall,    ITEM_Phouseroll,
                                    ITEM_Parsley,     ITEM_CornCob,     ITEM_Meatloaf,            ITEM_SteakFries};
    mBaseItemSets[PRUNE_Breakfast] = {ITEM_Bacon, ITEM_EggFried, ITEM_SausagePatty};
    mBaseItemSets[PRUNE_Donut] = {ITEM_Cheese};
}

void ItemChoiceMgr::BuildItemChoices(KovaAppBase* app)
{
    mApp = app;
    Clear();
    mBuildMachine1 = mBuildMachine2 = mBuildMachine3 = 0;
    mBuildAnyMachine = false;
    mDrinksBuilt = false;
    FillBaseItemSets();
    // Without a maker the definition file is read anew on every build, so a
    // rebuild after the strings are reloaded sees the file as it is now.
    mBuildSamples = mDefinedSamples ? mDefinedSamples : DefinitionFileSamples(kComplexItemsFile);
    mChoices.reserve(128);
    // A default record fills index 0, so real ids start at 1. Its category is kNoChoiceCategory
    // (27), which the range test below keeps out of the category lists.
    mChoices.emplace_back();
    // The order of these tables fixes the record ids, and profiles store ids, so moving or
    // inserting rows changes what a saved choice refers to.
    BuildRows(BreakfastChoiceRows());
    BuildLunch();
    BuildRows(DinnerChoiceRows());
    BuildRows(UpgradeChoiceRows());
    mBuildSamples = nullptr;
    for (const ItemChoice& choice : mChoices)
        if (choice.mCategory >= 0 && choice.mCategory < kChoiceCategoryCount)
            mCategoryLists[size_t(choice.mCategory)].push_back(choice);
}

void ItemChoiceMgr::BuildRows(const std::vector<ChoiceRow>& rows)
{
    for (const ChoiceRow& row : rows)
        AddRow(row);
}

void ItemChoiceMgr::BuildLunch()
{
    BuildRows(LunchChoiceRows());
    if (!mDrinksBuilt)
    {
        BuildRows(DrinkChoiceRows());
        mDrinksBuilt = true;
    }
    BuildRows(LunchSweetChoiceRows());
}

void ItemChoiceMgr::SetBuildCategory(int category)
{
    mBuildCategory = category;
    mBuildMachine1 = mBuildMachine2 = mBuildMachine3 = 0;
    mBuildAnyMachine = false;
}

// A row names its own category (none for the spare record: the current one)
// and its machines; the rest of its fields are copied onto the new record.
void ItemChoiceMgr::AddRow(const ChoiceRow& row)
{
    const ItemChoice& f = row.mFields;
    // A negative category leaves the category and family of the row before in force; the machines
    // are still taken from this row.
    if (f.mCategory >= 0)
    {
        SetBuildCategory(f.mCategory);
        mBuildFamily = ChoiceCategoryFamily(f.mCategory);
    }
    mBuildMachine1 = f.mMachine1;
    mBuildMachine2 = f.mMachine2;
    mBuildMachine3 = f.mMachine3;
    mBuildAnyMachine = f.mAnyMachine;
    ItemChoice& choice = AddChoice(row.mUnlockRank, row.mStringIndex);
    choice.mMainType = f.mMainType;
    choice.mSolo = f.mSolo;
    choice.mPruneCategory = f.mPruneCategory;
    choice.mAlsoMachine = f.mAlsoMachine;
    choice.mUpgrade = f.mUpgrade;
    choice.mExtraTypes = f.mExtraTypes;
    choice.mOwnExtras = f.mOwnExtras;
    choice.mKey = f.mKey;
    choice.mHasRecipe = f.mHasRecipe;
    choice.mTextBefore = f.mTextBefore;
    choice.mTextAfter = f.mTextAfter;
    choice.mClipSample = f.mClipSample;
    choice.mSampleDX = f.mSampleDX;
    choice.mSampleDY = f.mSampleDY;
    try
    {
        choice.mSample = MakeChoiceSample(row.mSample, mBuildSamples);
    }
    catch (const std::exception&)
    {
        // A definition that cannot be evaluated leaves the button without a sample.
        choice.mSample = nullptr;
    }
}

// Appends a record filled from the current build state. The returned reference holds only until
// the next append, since growing mChoices may move the records.
ItemChoice& ItemChoiceMgr::AddChoice(int unlockRank, int stringIndex)
{
    ItemChoice& choice = mChoices.emplace_back();
    choice.mId = int(mChoices.size()) - 1;
    choice.mUnlockRank = unlockRank;
    choice.mCategory = mBuildCategory;
    choice.mFamily = mBuildFamily;
    choice.mName = GameStrings::Get(stringIndex);
    choice.mDescription = GameStrings::Get(stringIndex + 1);
    choice.mStringIndex = stringIndex;
    choice.mMachine1 = mBuildMachine1;
    choice.mMachine2 = mBuildMachine2;
    choice.mMachine3 = mBuildMachine3;
    choice.mAnyMachine = mBuildAnyMachine;
    // If two records share a name id, the later one takes the index entry, whereas
    // FindChoiceByName stops at the earliest match.
    mIndexByName[GameStrings::GetId(stringIndex)] = choice.mId;
    return choice;
}

// The record joins mChoices and the name index only; the category lists are filled by
// BuildItemChoices, so CopyCategoryChoice does not reach it.
void ItemChoiceMgr::AddSpareGrillChoice()
{
    // Its sample is built in code and needs no definitions.
    AddRow(SpareGrillChoiceRow());
}

void ItemChoiceMgr::Clear()
{
    mChoices.clear();
    mIndexByName.clear();
    for (auto& list : mCategoryLists)
        list.clear();
}

const ItemChoice* ItemChoiceMgr::GetChoice(int index) const
{
    if (index < 0 || index >= int(mChoices.size()))
        return nullptr;
    return &mChoices[size_t(index)];
}

int ItemChoiceMgr::FindChoiceIndex(const std::string& nameId) const
{
    const auto found = mIndexByName.find(nameId);
    return found == mIndexByName.end() ? -1 : found->second;
}

bool ItemChoiceMgr::IsCategoryInMeal(int category, int meal)
{
    if (category == 0 || category == 1)
        return true;
    if (category == 2 || (category >= 4 && category <= 10) || category == 21)
        return meal == 1;
    if (category >= 11 && category <= 17)
        return meal == 0;
    if (category == 3 || (category >= 18 && category <= 20) || (category >= 22 && category <= 26))
        return meal == 2;
    return false;
}

bool ItemChoiceMgr::IsCategoryInCurrentMeal(int category) const
{
    // The double remainder keeps the meal in 0..2 for negative indexes: -1 % 3 is -1, plus 3 is 2,
    // dinner. Index 4 gives 1, lunch.
    return IsCategoryInMeal(category, ((mCurLevelIndex % 3) + 3) % 3);
}

const ItemChoice* ItemChoiceMgr::FindChoiceByName(const DualString& name) const
{
    for (const ItemChoice& choice : mChoices)
        if (choice.mName == name)
            return &choice;
    return nullptr;
}

// Kind 0 matches the placeholder at index 0 first, as records default to no upgrade; kinds from 1
// up find real records.
const ItemChoice* ItemChoiceMgr::FindChoiceByUpgrade(int kind) const
{
    for (const ItemChoice& choice : mChoices)
        if (choice.mUpgrade == kind)
            return &choice;
    return nullptr;
}

const std::vector<ItemChoice>& ItemChoiceMgr::GetCategoryList(int category) const
{
    static const std::vector<ItemChoice> none;
    if (category < 0 || category >= kChoiceCategoryCount)
        return none;
    return mCategoryLists[size_t(category)];
}

bool ItemChoiceMgr::CopyCategoryChoice(int category, int n, std::vector<ItemChoice>& out) const
{
    const std::vector<ItemChoice>& list = GetCategoryList(category);
    if (n < 0 || n >= int(list.size()))
        return false;
    out.push_back(list[size_t(n)]);
    return true;
}

void ItemChoiceMgr::ReduceToUpgrades()
{
    for (ItemChoice& choice : mChoices)
    {
        choice.mHidden = choice.mCategory != 0;
        choice.mUnlockRank = 0;
    }
    // Starts at 1 so that the category 0 list survives. Its copies need their own rank reset
    // below, because the loop above changed only mChoices.
    for (size_t c = 1; c < mCategoryLists.size(); ++c)
        mCategoryLists[c].clear();
    for (ItemChoice& choice : mCategoryLists[0])
        choice.mUnlockRank = 0;
}

// Records without a first machine print no machine part, even with an "And1" machine.
std::string ItemChoiceMgr::FormatChoicesFile() const
{
    std::string text;
    // Starts past the placeholder. Machines X and Z in slots 1 and 3 print as "name (And X Z ) ",
    // the empty slot leaving no gap.
    for (size_t id = 1; id < mChoices.size(); ++id)
    {
        const ItemChoice& choice = mChoices[id];
        text += choice.mName.ToUtf8();
        text += ' ';
        if (choice.mMachine1 != 0)
        {
            text += choice.mAnyMachine ? "(Or " : "(And ";
            for (int machine : {choice.mMachine1, choice.mMachine2, choice.mMachine3})
                if (machine != 0)
                    text += std::string(MachineTypeName(machine)) + ' ';
            text += ") ";
            if (choice.mAlsoMachine != 0)
                text += std::string("And1: ") + MachineTypeName(choice.mAlsoMachine) + ' ';
        }
        text += '\n';
    }
    return text;
}

bool ItemChoiceMgr::WriteChoicesFile(const std::string& path) const
{
    const std::string target = path.empty() ? GetUserDataFolder() + "choices.txt" : path;
    std::FILE* file = std::fopen(target.c_str(), "wb");
    if (!file)
        return false;
    const std::string text = FormatChoicesFile();
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The close comes first in the test so that it runs even after a short write; its own failure
    // counts because buffered data may reach the disk only then.
    return std::fclose(file) == 0 && written;
}

} // namespace Kova
