#include "game/levels/LevelParser.h"

#include "OruLib/TextUtil.h"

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

bool LevelParser::LoadLevelForBoard(Board& /*board*/, int index)
{
    return Fail(DualString(FormatNarrow("Level %d not found", index).c_str()));
}

void LevelParser::CopyRoomVisualsTo(LevelParser& /*other*/) const {}

} // namespace Kova
