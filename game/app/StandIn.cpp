#include "game/app/StandIn.h"

namespace Kova {

const std::vector<std::string>& RemainingStandIns()
{
    static const std::vector<std::string> names = {
        "BeginLevelScreen", "CustomerIntroDialog", "FameScreen",
        "ItemChooseDialog", "MapScreen"};
    return names;
}

} // namespace Kova
