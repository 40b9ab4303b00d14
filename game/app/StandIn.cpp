#include "game/app/StandIn.h"

namespace Kova {

const std::vector<std::string>& RemainingStandIns()
{
    static const std::vector<std::string> names = {
        "HighScoreMgr", "StoryParser", "TrophyMgr", "TutorialMgr2"};
    return names;
}

} // namespace Kova
