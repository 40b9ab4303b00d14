#include "game/levels/LevelParser.h"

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

void LevelParser::CopyRoomVisualsTo(LevelParser& /*other*/) const {}

} // namespace Kova
