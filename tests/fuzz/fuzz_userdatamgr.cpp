// Reads arbitrary bytes as "userdatamgr.dat" through UserDataMgr::Sync. Every
// name it takes is joined to the user-data and mirror folders as a path, so
// none may leave them; what it takes must write and read back to the same set.
#include <cstddef>
#include <cstdint>
#include <string>

#include "KovaAppFramework/app/UserDataMgr.h"
#include "OruLib/DataSync.h"
#include "OruLib/OruException.h"

namespace {

bool LeavesFolder(const std::string& name)
{
    if (name.empty() || name.find('\0') != std::string::npos || name.find(':') != std::string::npos)
        return true;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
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
        if (LeavesFolder(name))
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
