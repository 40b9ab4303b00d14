/*
 * Keeps one process-wide pointer to the installed host and falls back to a plain WidgetHost, so
 * callers of GetWidgetHost never test for null.
 */
#include "KovaAppFramework/widgets/WidgetHost.h"

namespace Kova {

namespace {

WidgetHost* gWidgetHost = nullptr;

} // namespace

const std::list<Dialog*>& WidgetHost::GetDialogList()
{
    // Static because the caller receives a reference that must outlive the call.
    static const std::list<Dialog*> kNone;
    return kNone;
}

Dialog* WidgetHost::NewDialog(int, bool, const DualString&, const DualString&, const DualString&, int)
{
    return nullptr;
}

Dialog* WidgetHost::DoDialog(int, bool, const DualString&, const DualString&, const DualString&, int)
{
    return nullptr;
}

void SetWidgetHost(WidgetHost* host)
{
    gWidgetHost = host;
}

WidgetHost& GetWidgetHost()
{
    static WidgetHost inert;
    return gWidgetHost ? *gWidgetHost : inert;
}

} // namespace Kova
