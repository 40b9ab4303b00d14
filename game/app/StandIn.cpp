#include "game/app/StandIn.h"

namespace Kova {

const std::vector<std::string>& RemainingStandIns()
{
    static const std::vector<std::string> names = {
        "BeginLevelScreen", "CreditsScreen", "CustomerIntroDialog", "EndLevelScreen", "FameScreen",
        "HelpDialog", "HighScoreMgr", "ItemChooseDialog", "JukeboxDialog", "MapScreen", "ModeScreen",
        "TrophyDialog", "TutorialDialog"};
    return names;
}

} // namespace Kova
