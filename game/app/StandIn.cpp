#include "game/app/StandIn.h"

namespace Kova {

const std::vector<std::string>& RemainingStandIns()
{
    static const std::vector<std::string> names = {
        "AvailableItems", "ConveyorBelt", "CustomerAnim", "HighScoreMgr", "LevelParser",
        "StoryParser",    "TipMeter",     "TozzleTron",   "TrophyMgr",    "TutorialMgr2"};
    return names;
}

} // namespace Kova
