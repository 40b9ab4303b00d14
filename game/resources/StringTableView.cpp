#include "game/resources/StringTableView.h"

namespace Kova {

// A negative index reads as out of range, as the game's lookups do.
DualString LocalizerView::Get(int index) const
{
    return index < 0 ? DualString() : mTable.GetString(static_cast<uint32_t>(index));
}

std::string LocalizerView::GetId(int index) const
{
    return index < 0 ? std::string() : mTable.GetId(static_cast<uint32_t>(index));
}

std::string LocalizerView::GetParam(int index, const char* name) const
{
    return index < 0 ? std::string() : mTable.GetStringParam(static_cast<uint32_t>(index), name);
}

} // namespace Kova
