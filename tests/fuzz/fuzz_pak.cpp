// Feeds arbitrary bytes to the pak table reader as a pak file, checks the
// pak with and without insisting on its check block, then opens and reads
// every entry it lists in binary and text mode.
#include "FuzzTarget.h"
#include "FuzzFile.h"

#include "KovaAppFramework/platform/FileTable.h"
#include "KovaAppFramework/platform/FileTablePak.h"
#include "OruLib/PFile.h"

#include <memory>
#include <vector>

namespace {

void ReadEntry(Kova::KovaFileTablePak& pak, const std::string& name, const char* mode)
{
    std::unique_ptr<PFILE> file(pak.Open(name, mode, true));
    if (!file)
        return;
    std::vector<uint8_t> bytes(size_t(std::max(file->GetSize(), 0)) + 1);
    (void)file->Read(bytes.data(), 1, int(bytes.size()));
    file->Seek(0, SEEK_SET);
    char line[64];
    while (file->GetLine(line, sizeof line) != nullptr) {
    }
    file->Seek(-3, SEEK_END);
    while (file->GetChar() >= 0) {
    }
}

} // namespace

KOVA_FUZZ_TARGET(pak)
{
    static Kova::Fuzz::MemoryPath memory;
    const std::string& path = memory.Set(data, size);
    Kova::KovaFileTable table;
    if (!Kova::LoadFileTable(table, path, 0))
        return 0;
    if (table.mHasPakData) {
        (void)Kova::FindPakDamage(table, path, 0, Kova::PakCheckBlock::Required);
        (void)Kova::FindPakDamage(table, path, 0, Kova::PakCheckBlock::IfPresent);
    }
    Kova::KovaFileTablePak pak(&table, table.mTableSize, path);
    for (const auto& [name, info] : table.mEntries) {
        ReadEntry(pak, name, "rb");
        ReadEntry(pak, name, "r");
        (void)pak.GetFileTime(name);
        (void)table.HasEntryWithPrefix(name);
    }
    return 0;
}
