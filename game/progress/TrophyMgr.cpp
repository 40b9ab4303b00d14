#include "game/progress/TrophyMgr.h"

namespace Kova {

bool TrophyMgr::LoadTrophies()
{
    ++mLoads;
    return true;
}

} // namespace Kova
