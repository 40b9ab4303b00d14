#pragma once
// The pak file's table: every packed file's name, where its bytes lie, how
// large they are stored and unpacked, its time and, for images, its pixel
// size. Also answers existence and image sizes when loaded without data.

#include "OruLib/TextUtil.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Kova {

class DataSync;

// Orders names ignoring the case of ASCII letters.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const
    {
        return CompareNoCase(a.c_str(), b.c_str()) < 0;
    }
};

// One entry of the table.
struct KovaFileTableInfo {
    int32_t mUnpackedSize = 0; // bytes after inflating; 0 = stored raw
    int32_t mFileTime = 0;     // modification time, seconds since 1970
    bool mInPak = false;       // the bytes are inside the pak
    int mHeight = 0;           // image height in pixels (16 bits), 0 when not an image
    int32_t mDataOffset = 0;   // offset from the start of the data area
    int32_t mStoredSize = 0;   // bytes occupied in the pak
    int mWidth = 0;            // image width in pixels (16 bits)
};

// The table: entries by case-insensitive name.
class KovaFileTable {
public:
    virtual ~KovaFileTable() = default;

    // The entry for a name (case ignored, "dir/../" folded); null when absent.
    const KovaFileTableInfo* FindEntry(const std::string& name) const;
    // True when some entry's name begins with text (case ignored): a folder test.
    bool HasEntryWithPrefix(const std::string& text) const;
    // Creates or replaces the entry for name.
    void SetEntry(const std::string& name, const KovaFileTableInfo& info);
    // Removes every entry.
    void Clear();

    std::map<std::string, KovaFileTableInfo, NoCaseLess> mEntries;
    bool mHasPakData = false; // the entries' bytes follow the table in this file
    int32_t mTableSize = 0;   // bytes of the whole table block, header included
    int64_t mFileSize = 0;    // size of the file the table was read from
};

// The one table of the run; never freed once loaded.
extern KovaFileTable* gFileTable;

// Folds "dir/../" in a name the way table lookups do: a "/../" at position
// 0, or without a slash before it, is left as written.
std::string CollapseParentRefs(const std::string& name);

// Tag and table size. Reading a block without the tag throws OruException.
void SyncFileTableHeader(KovaFileTable& table, DataSync& sync);
// The whole table block: header, version 2, data flag and entries. Throws
// OruException on a wrong version or a read past the end.
void SyncFileTable(KovaFileTable& table, DataSync& sync);
// The entry count and the entries in name order.
void SyncEntries(std::map<std::string, KovaFileTableInfo, NoCaseLess>& entries, DataSync& sync, bool hasPakData);
// One entry record; the three pak fields are present only with pak data.
void SyncFileTableEntry(KovaFileTableInfo& info, DataSync& sync, bool hasPakData);

// Reads the table at offset of the file at path into table. False (table
// left empty) when the file is missing, short or damaged; never throws.
[[nodiscard]] bool LoadFileTable(KovaFileTable& table, const std::string& path, int32_t offset);
// Loads gFileTable; false when one is loaded already or the load fails (the
// table is then discarded).
[[nodiscard]] bool LoadGlobalFileTable(const std::string& path, int32_t offset);
// The table block as it is written at the start of a pak. With pak data and
// assignOffsets, the entries' data offsets are first laid out in name order
// without gaps. Sets mTableSize.
std::vector<uint8_t> BuildFileTableBlock(KovaFileTable& table, bool assignOffsets);
// Writes the table block alone to path (folders created, replaced safely);
// false when it cannot be written.
[[nodiscard]] bool SaveFileTable(KovaFileTable& table, const std::string& path, bool assignOffsets);

// The check block a pak ends with, after its data area (where a reader that
// knows only the table and the data finds nothing of its own): the CRC-32 of
// the table block, the CRC-32 of each in-pak entry's stored bytes in table
// order, then the block's own byte length and the tag "KVCK", all 32 bits
// little-endian. A pak is whole when its table's checksum holds, it ends
// exactly with a block of the expected length right after its data, and
// every entry's bytes match their checksum.
constexpr char kPakCheckTag[4] = {'K', 'V', 'C', 'K'};
// CRC-32 (the zlib polynomial) of bytes, continuing from crc.
uint32_t PakChecksum(uint32_t crc, const uint8_t* bytes, size_t size);
// The check block for a table whose data offsets are laid out, with the
// stored bytes of its in-pak entries in table order.
std::vector<uint8_t> BuildPakCheckBlock(const std::vector<uint8_t>& tableBlock,
                                        const std::vector<const std::vector<uint8_t>*>& stored);

// Reads length bytes at offset of a stream. fileSize caches the stream's size
// (found on first use when 0 or less); a length of 0 or less means up to the
// end. False when the range lies outside the file or cannot be read in full.
[[nodiscard]] bool ReadFileRange(FILE* file, std::vector<uint8_t>& bytes, int64_t length, int64_t offset,
                                 int64_t& fileSize);
// The same on a path.
[[nodiscard]] bool ReadFileRange(const std::string& path, std::vector<uint8_t>& bytes, int64_t length, int64_t offset,
                                 int64_t& fileSize);

} // namespace Kova
