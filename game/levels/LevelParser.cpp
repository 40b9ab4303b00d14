/*
 * Holds the parser's level and definition tables and answers lookups on them, while the reading
 * itself is done by the methods ParseDocument hands over to. LoadGameFile empties the level, stage
 * and mode tables before it reads, so pointers got from GetLevel or GetModeItems do not survive a
 * reload. The stage queries share one map of first levels and one list of level counts, both
 * indexed by stage number. Questions about the owned menu go on to the global item-choice manager.
 */
#include "game/levels/LevelParser.h"

#include "game/levels/ItemChoiceMgr.h"
#include "OruLib/OruException.h"
#include "OruLib/TextUtil.h"

#include <algorithm>

namespace Kova {

LevelParser::LevelParser() = default;

LevelParser::~LevelParser()
{
    // Customers made from the definitions may outlive the parser; only the
    // references held here go.
    mCurCustomer = nullptr;
    mCurLevel = nullptr;
    mCustomerImages.clear();
    mCustomers.clear();
    mCustomerTimes.clear();
    mFlairList.clear();
    mFlairs.clear();
    mItemList.clear();
    mItems.clear();
    mPickNums.clear();
    mLevels.clear();
    mModes.clear();
    mStageFirstLevel.clear();
    mStageLevelCounts.clear();
}

bool LevelParser::LoadGameFile(const std::string& path)
{
    mFileName = path;
    mCurLevel = nullptr; // the records it pointed into are rebuilt
    mLevels.clear();
    mStageFirstLevel.clear();
    mStageLevelCounts.clear();
    mModes.clear();
    mDefaults = LevelSettings();
    // ParseDocument picks the file language by this flag, so it is set before the load and cleared
    // after it; left on, the next customer file would be read as a game file.
    mReadingGameFile = true;
    const bool loaded = LoadFile(path, false);
    mReadingGameFile = false;
    return loaded;
}

void LevelParser::ParseDocument()
{
    if (mReadingGameFile)
        ReadGameDocument();
    else
        ReadCustomerDocument();
}

void LevelParser::CopyRoomVisualsTo(LevelParser& other) const
{
    // Levels are paired by index; those past the shorter list keep their own visuals.
    const size_t count = std::min(mLevels.size(), other.mLevels.size());
    for (size_t i = 0; i < count; ++i)
        other.mLevels[i].CopyRoomVisualsFrom(mLevels[i]);
}

LevelSettings* LevelParser::GetLevel(int index)
{
    if (mLevels.empty())
        return nullptr;
    // The clamp needs a non-empty list, since its upper bound would otherwise be -1, below the
    // lower one. With 40 levels, index 99 gives level 39.
    return &mLevels[size_t(std::clamp(index, 0, GetLevelCount() - 1))];
}

const LevelSettings* LevelParser::GetLevel(int index) const
{
    return const_cast<LevelParser*>(this)->GetLevel(index);
}

int LevelParser::GetStageFirstLevel(int stage) const
{
    auto it = mStageFirstLevel.find(stage);
    return it == mStageFirstLevel.end() ? -1 : it->second;
}

namespace {

// The last stage (ascending) whose first level is not after the level; 1 when none.
int StageWalk(const std::map<int, int>& firstLevels, int level)
{
    // The map runs in ascending stage order and a later match overwrites an earlier one. With
    // first levels 1:0, 2:10 and 3:20, level 14 ends at stage 2.
    int stage = 1;
    for (const auto& [s, first] : firstLevels)
        if (first <= level)
            stage = s;
    return stage;
}

} // namespace

bool LevelParser::GetStageAndLevel(int level, int& stage, int& number) const
{
    const int found = StageWalk(mStageFirstLevel, level);
    const int first = GetStageFirstLevel(found);
    // The walk answers 1 even when nothing matched, so stage 1 may be absent here. The outputs are
    // then left untouched.
    if (first < 0)
        return false;
    stage = found;
    // Numbers within a stage count from 1: level 14 in a stage starting at 10 is number 5.
    number = level - first + 1;
    return true;
}

int LevelParser::GetStageOfLevel(int level) const
{
    return StageWalk(mStageFirstLevel, level);
}

int LevelParser::GetStageLevelCount(int stage) const
{
    // The sign is tested before the cast, which would turn a negative stage into a huge index.
    if (stage < 0 || size_t(stage) >= mStageLevelCounts.size())
        return 0;
    return mStageLevelCounts[size_t(stage)];
}

int LevelParser::GetStageLastLevel(int stage) const
{
    const int first = GetStageFirstLevel(stage);
    if (first < 0)
        return 0;
    // A stage with a first level but no count is treated as one level long.
    if (stage < 0 || size_t(stage) >= mStageLevelCounts.size())
        return first;
    // First level 10 with a count of 10 gives 19.
    return first + mStageLevelCounts[size_t(stage)] - 1;
}

int LevelParser::GetFirstLevelOfMode(int mode) const
{
    for (size_t i = 0; i < mLevels.size(); ++i)
        if (mLevels[i].mMode == mode)
            return int(i);
    return -1;
}

const std::vector<uint8_t>* LevelParser::GetModeItems(const std::string& id) const
{
    auto it = mModes.find(id);
    return it == mModes.end() ? nullptr : &it->second;
}

namespace {

template <class Node>
Node* FindDefinition(const std::list<RefHandle<Node>>& list, const std::map<std::string, RefHandle<Node>>& map,
                     const std::string& id, bool ignoreCase)
{
    if (ignoreCase)
    {
        // The map's keys are case-sensitive, so this scans the list, and the earliest match in
        // list order wins. Entries that are only in the map are not found this way.
        for (const RefHandle<Node>& node : list)
            if (CompareNoCase(node->mId.c_str(), id.c_str()) == 0)
                return node.Get();
        return nullptr;
    }
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second.Get();
}

} // namespace

EvalItem* LevelParser::FindItemDef(const std::string& id, bool ignoreCase) const
{
    return FindDefinition(mItemList, mItems, id, ignoreCase);
}

EvalFlair* LevelParser::FindFlairDef(const std::string& id, bool ignoreCase) const
{
    return FindDefinition(mFlairList, mFlairs, id, ignoreCase);
}

const LevelSettings& LevelParser::GetCurrentSettings() const
{
    return mCurLevel ? *mCurLevel : mNoLevel;
}

bool LevelParser::IsUpgradeOwned(int upgradeKind) const
{
    return gItemChoiceMgr.IsUpgradeOwned(upgradeKind);
}

bool LevelParser::GetChoiceKinds(int choice, ItemType& mainType, int& upgradeKind) const
{
    const ItemChoice* record = gItemChoiceMgr.GetChoice(choice);
    if (!record)
        return false;
    mainType = record->mMainType;
    upgradeKind = record->mUpgrade;
    return true;
}

bool LevelParser::GetLevelSettingsAt(int index, LevelSettings& out) const
{
    // Tested first because GetLevel clamps: index 40 of 40 levels would otherwise copy level 39.
    if (!HasLevel(index))
        return false;
    out = *GetLevel(index);
    return true;
}

void LevelParser::AutoPickChoices(TozzleProfile& profile, int lastLevel)
{
    gItemChoiceMgr.AutoPickChoices(profile, lastLevel);
}

void LevelParser::LinkDepth(EvalChance& node, const EvalChance* linked) const
{
    // The link is noted before the test so that the depth compared already includes it; a depth
    // equal to the limit still passes.
    node.NoteLink(linked);
    if (node.mDepth > kMaxEvalDepth)
        ThrowOruException("Definitions nested deeper than %d: %s", kMaxEvalDepth, node.mId.c_str());
}

} // namespace Kova
