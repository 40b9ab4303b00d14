// Feeds arbitrary bytes to the registry loader as registry.bin. Whatever
// loads must write back to bytes that load to the same tree.
#include "FuzzTarget.h"
#include "FuzzFile.h"

#include "KovaAppFramework/platform/Registry.h"
#include "OruLib/DataSync.h"

#include <vector>

namespace {

// Loads the registry from bytes and returns the bytes it saves.
std::vector<uint8_t> LoadAndWrite(Kova::Fuzz::MemoryPath& memory, const uint8_t* data, size_t size)
{
    Kova::UnloadRegistry();
    Kova::LoadRegistryFile(memory.Set(data, size));
    Kova::DataSync sync;
    sync.InitWrite(1024);
    if (!Kova::SyncRegistry(sync))
        __builtin_trap();
    const Kova::DataWriter& writer = *sync.GetWriter();
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
}

} // namespace

KOVA_FUZZ_TARGET(registry)
{
    static Kova::Fuzz::MemoryPath memory;
    const std::vector<uint8_t> first = LoadAndWrite(memory, data, size);
    const std::vector<uint8_t> second = LoadAndWrite(memory, first.data(), first.size());
    if (first != second)
        __builtin_trap();
    Kova::UnloadRegistry();
    return 0;
}
