#pragma once
// The pak reader that PFileOpen consults: entries of the loaded table are
// served from the pak file, every other name from the disk.

#include "KovaAppFramework/platform/FileTable.h"
#include "OruLib/PFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kova {

// Serves the entries of a table from the pak file at mPakPath.
class KovaFileTablePak : public PakInterface {
public:
    // table is not owned; dataBase is the absolute offset of the data area.
    KovaFileTablePak(const KovaFileTable* table, int64_t dataBase, const std::string& pakPath);
    ~KovaFileTablePak() override;
    KovaFileTablePak(const KovaFileTablePak&) = delete;
    KovaFileTablePak& operator=(const KovaFileTablePak&) = delete;

    // Read modes look in the pak first; a pak entry that cannot be opened or
    // inflated gives null without trying the disk. Names the pak does not
    // hold (and write modes) go to the disk unless noFallback.
    PFILE* Open(const std::string& path, const char* mode, bool noFallback) override;
    int GetFileTime(const std::string& path) override;
    bool FindInPak(const std::string& path, std::string& pakPath, int& offset, int& size) override;

    // The largest entry this reader inflates.
    static constexpr int32_t kMaxUnpackedSize = 512 * 1024 * 1024;

private:
    // The entry for path when its bytes are in the pak and lie inside the pak
    // file; null otherwise. bad is set for an in-pak entry that fails the checks.
    const KovaFileTableInfo* FindPakEntry(const std::string& path, bool& bad) const;
    PFILE* OpenCompressed(const KovaFileTableInfo& info, const char* mode) const;
    // Reads the entry's stored bytes into the front of stored (grown to fit).
    bool ReadStored(const KovaFileTableInfo& info, std::vector<uint8_t>& stored) const;

    const KovaFileTable* mTable;
    int64_t mDataBase; // absolute offset of the data area
    std::string mPakPath;
    // The pak, opened once: a compressed entry's stored bytes are read with
    // one pread, which threads may do at once. -1 when it would not open.
    // A raw entry's file has a stream of its own, as it outlives the open.
    int mPakDescriptor;
};

// Whether a pak must end with the check block that PakWriter writes.
enum class PakCheckBlock {
    IfPresent, // a pak of table and data alone (another packer's) opens too
    Required,  // a pak without one is refused: its packer always writes one
};

// What is wrong with the pak at path whose table (loaded, with data) is at
// tableOffset. With a check block at the file's end every byte is checked
// against it: "its entry <name> is damaged", "its file table is damaged",
// "its check block is damaged", "<one of those> or its check block is
// damaged" when a sum cannot tell which, "it is damaged or cut short (<n>
// bytes)" for a wrong length. Without one, only that the entries lie inside
// the file (or, when required, that the block is missing). Empty when whole.
std::string FindPakDamage(const KovaFileTable& table, const std::string& path, int64_t tableOffset,
                          PakCheckBlock need = PakCheckBlock::IfPresent);

// Opens the pak at path with its table at offset: loads gFileTable and, when
// the table says the pak holds data and the pak passes FindPakDamage,
// installs a KovaFileTablePak as gPakInterface. A table without data stays
// loaded for lookups but the result is false; a missing or damaged pak gives
// false and no table.
[[nodiscard]] bool OpenPak(const std::string& path, int32_t offset, PakCheckBlock need = PakCheckBlock::IfPresent);
// Why the last OpenPak found no pak to read from, for the player: the pak's
// full path and the reason ("No such file or directory", damaged, ...);
// empty when it opened.
const std::string& GetPakProblem();
// The full path of the pak OpenPak installed when its table lists path as
// held in it (whether or not the entry reads); empty otherwise.
std::string PakHolding(const std::string& path);

} // namespace Kova
