// Reads arbitrary bytes as "userdatamgr.dat" through UserDataMgr::Sync. Every
// name it keeps is joined to the user-data and mirror folders as a path, so
// each must pass the manager's own path rule (tested case by case in the unit
// tests); what it keeps must write and read back to the same set.
#include "FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <string>

#include "KovaAppFramework/app/UserDataMgr.h"
#include "OruLib/DataSync.h"
#include "OruLib/OruException.h"

KOVA_FUZZ_TARGET(userdatamgr)
{
    Kova::UserDataMgr mgr(nullptr);
    try {
        Kova::DataSync sync;
        sync.InitRead(data, static_cast<int32_t>(size), false);
        mgr.Sync(sync);
    } catch (const Kova::OruException&) {
        return 0;
    }
    for (const std::string& name : mgr.mTracked)
        if (!Kova::UserDataMgr::IsSafeTrackedName(name))
            __builtin_trap();
    Kova::DataSync writer;
    writer.InitWrite(1024);
    mgr.Sync(writer);
    Kova::UserDataMgr again(nullptr);
    Kova::DataSync reader;
    reader.InitRead(writer.GetWriter()->GetData(), writer.GetWriter()->GetLength(), false);
    again.Sync(reader);
    if (again.mTracked != mgr.mTracked)
        __builtin_trap();
    return 0;
}
