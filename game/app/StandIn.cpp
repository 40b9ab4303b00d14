/*
 * Hands out one shared list of names, which is empty.
 */
#include "game/app/StandIn.h"

namespace Kova {

const std::vector<std::string>& RemainingStandIns()
{
    static const std::vector<std::string> names;
    return names;
}

} // namespace Kova
