#include "game/levels/LevelParser.h"

#include "game/levels/ItemChoiceMgr.h"

#include "OruLib/TextUtil.h"

namespace Kova {

bool LevelParser::LoadFile(const std::string& path, bool /*showErrors*/)
{
    mLastPath = path;
    return true;
}

bool LevelParser::LoadGameFile(const std::string& path)
{
    mLastPath = path;
    return true;
}

bool LevelParser::LoadLevelForBoard(Board& /*board*/, int index)
{
    return Fail(DualString(FormatNarrow("Level %d not found", index).c_str()));
}

void LevelParser::CopyRoomVisualsTo(LevelParser& /*other*/) const {}

} // namespace Kova

namespace Kova {

int LevelParser::GetStageFirstLevel(int stage) const
{
    auto it = mStageFirstLevel.find(stage);
    return it == mStageFirstLevel.end() ? -1 : it->second;
}

namespace {

// The last stage (ascending) whose first level is not after the level; 1 when none.
int StageWalk(const std::map<int, int>& firstLevels, int level)
{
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
    if (first < 0)
        return false;
    stage = found;
    number = level - first + 1;
    return true;
}

int LevelParser::GetStageOfLevel(int level) const
{
    return StageWalk(mStageFirstLevel, level);
}

int LevelParser::GetFirstLevelOfMode(int mode) const
{
    for (size_t i = 0; i < mLevelModes.size(); ++i)
        if (mLevelModes[i] == mode)
            return int(i);
    return -1;
}

bool LevelParser::IsUpgradeOwned(int upgradeKind) const { return gItemChoiceMgr.IsUpgradeOwned(upgradeKind); }

} // namespace Kova
