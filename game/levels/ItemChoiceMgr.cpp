#include "game/levels/ItemChoiceMgr.h"

namespace Kova {

ItemChoiceMgr gItemChoiceMgr;

void ItemChoiceMgr::BuildItemChoices(KovaAppBase* /*app*/)
{
    ++mBuilds;
}

} // namespace Kova
