#include "game/app/StandIn.h"

namespace Kova {

const std::vector<std::string>& RemainingStandIns()
{
    static const std::vector<std::string> names = {"Board",       "HighScoreMgr", "ItemChoiceMgr",
                                                   "LevelParser", "StoryParser",  "TrophyMgr"};
    return names;
}

} // namespace Kova
