#include "game/app/StandIn.h"

namespace Kova {

const std::vector<std::string>& RemainingStandIns()
{
    static const std::vector<std::string> names = {
        "BeginLevelScreen", "CreditsScreen", "CustomerIntroDialog", "EndLevelScreen", "FameScreen",
        "HelpDialog", "ItemChooseDialog", "JukeboxDialog", "MapScreen", "ModeScreen",
        "TutorialDialog"};
    return names;
}

} // namespace Kova
