#include "game/app/StandIn.h"

namespace Kova {

const std::vector<std::string>& RemainingStandIns()
{
    static const std::vector<std::string> names = {
        "BeginLevelScreen", "CustomerIntroDialog", "FameScreen",
        "ItemChooseDialog"};
    return names;
}

} // namespace Kova
