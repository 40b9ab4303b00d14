#include "KovaAppFramework/platform/FileTable.h"

#include "OruLib/DataSync.h"
#include "OruLib/FileUtil.h"
#include "OruLib/OruException.h"

namespace Kova {

KovaFileTable* gFileTable = nullptr;

namespace {

constexpr int32_t kTableVersion = 2;
constexpr int32_t kHeaderSize = 8; // tag and table size

} // namespace

std::string CollapseParentRefs(const std::string& name)
{
    std::string path = name;
    for (;;) {
        const size_t up = path.find("/../");
        if (up == std::string::npos || up == 0)
            return path;
        const size_t slash = path.rfind('/', up - 1);
        if (slash == std::string::npos)
            return path;
        path = path.substr(0, slash + 1) + path.substr(up + 4);
    }
}

const KovaFileTableInfo* KovaFileTable::FindEntry(const std::string& name) const
{
    const auto found = mEntries.find(name.find("..") == std::string::npos ? name : CollapseParentRefs(name));
    return found == mEntries.end() ? nullptr : &found->second;
}

bool KovaFileTable::HasEntryWithPrefix(const std::string& text) const
{
    const auto first = mEntries.lower_bound(text);
    return first != mEntries.end() && StartsWithNoCase(first->first.c_str(), text.c_str());
}

void KovaFileTable::SetEntry(const std::string& name, const KovaFileTableInfo& info)
{
    mEntries[name] = info;
}

void KovaFileTable::Clear()
{
    mEntries.clear();
}

void SyncFileTableHeader(KovaFileTable& table, DataSync& sync)
{
    if (!sync.SyncTag("KVPK"))
        ThrowOruException("Missing KVPK Magic.");
    sync.SyncInt32(table.mTableSize);
}

void SyncFileTable(KovaFileTable& table, DataSync& sync)
{
    SyncFileTableHeader(table, sync);
    if (!sync.SyncVersion(kTableVersion, kTableVersion, kTableVersion))
        ThrowOruException("Invalid FileTable version.");
    sync.SyncFlag(table.mHasPakData);
    sync.AlignBits();
    SyncEntries(table.mEntries, sync, table.mHasPakData);
}

void SyncEntries(std::map<std::string, KovaFileTableInfo, NoCaseLess>& entries, DataSync& sync, bool hasPakData)
{
    int32_t count = static_cast<int32_t>(entries.size());
    sync.SyncInt32(count);
    if (!sync.IsReading()) {
        for (auto& [name, info] : entries) {
            std::string written = name;
            sync.SyncText(written);
            SyncFileTableEntry(info, sync, hasPakData);
        }
        return;
    }
    entries.clear();
    // Each record takes at least 3 bytes, so a damaged count runs into the
    // end of the block long before it could exhaust memory.
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        sync.SyncText(name);
        KovaFileTableInfo info;
        SyncFileTableEntry(info, sync, hasPakData);
        entries[name] = info; // a repeated name updates the entry read before
    }
}

void SyncFileTableEntry(KovaFileTableInfo& info, DataSync& sync, bool hasPakData)
{
    bool hasWidth = info.mWidth != 0;
    bool hasHeight = info.mHeight != 0;
    bool hasUnpacked = info.mUnpackedSize != 0;
    sync.SyncFlag(hasWidth);
    sync.SyncFlag(hasHeight);
    sync.SyncFlag(hasUnpacked);
    sync.SyncFlag(info.mInPak);
    sync.AlignBits();
    if (hasWidth)
        sync.SyncUInt16(info.mWidth);
    if (hasHeight)
        sync.SyncUInt16(info.mHeight);
    if (hasUnpacked)
        sync.SyncInt32(info.mUnpackedSize);
    if (hasPakData && info.mInPak) {
        sync.SyncInt32(info.mFileTime);
        sync.SyncInt32(info.mDataOffset);
        sync.SyncInt32(info.mStoredSize);
    }
}

bool ReadFileRange(FILE* file, std::vector<uint8_t>& bytes, int64_t length, int64_t offset, int64_t& fileSize)
{
    if (fileSize <= 0) {
        if (fseeko(file, 0, SEEK_END) != 0)
            return false;
        fileSize = ftello(file);
    }
    if (length <= 0)
        length = fileSize - offset;
    if (offset < 0 || length < 0 || offset + length > fileSize)
        return false;
    bytes.resize(static_cast<size_t>(length));
    if (length == 0)
        return true;
    return fseeko(file, offset, SEEK_SET) == 0 && fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool ReadFileRange(const std::string& path, std::vector<uint8_t>& bytes, int64_t length, int64_t offset,
                   int64_t& fileSize)
{
    // A folder opens like a file, but its end lies at the largest offset, and a
    // FIFO would block: only regular files are read.
    FILE* file = OpenRegularStream(path, "rb");
    if (file == nullptr)
        return false;
    const bool read = ReadFileRange(file, bytes, length, offset, fileSize);
    fclose(file);
    return read;
}

namespace {

// The table block at offset: the header first, to learn the block's length.
[[nodiscard]] bool ReadTableBlock(FILE* file, KovaFileTable& table, int32_t offset, std::vector<uint8_t>& block,
                                  int64_t& fileSize)
{
    std::vector<uint8_t> header;
    if (!ReadFileRange(file, header, kHeaderSize, offset, fileSize))
        return false;
    DataSync sync;
    sync.InitRead(header);
    SyncFileTableHeader(table, sync);
    return ReadFileRange(file, block, table.mTableSize, offset, fileSize);
}

} // namespace

bool LoadFileTable(KovaFileTable& table, const std::string& path, int32_t offset)
{
    // A table that does not load is left empty, never holding the entries of
    // an earlier pak that the file no longer matches.
    table.Clear();
    table.mHasPakData = false;
    table.mTableSize = 0;
    table.mFileSize = 0;
    FILE* file = OpenRegularStream(path, "rb");
    if (file == nullptr)
        return false;
    // Read into a table of its own: only a whole table reaches the caller's.
    KovaFileTable read;
    bool loaded = false;
    try {
        std::vector<uint8_t> block;
        int64_t fileSize = 0;
        if (ReadTableBlock(file, read, offset, block, fileSize)) {
            DataSync sync;
            sync.InitRead(block);
            SyncFileTable(read, sync);
            read.mFileSize = fileSize;
            loaded = true;
        }
    } catch (const OruException&) {
        loaded = false;
    }
    fclose(file);
    if (!loaded)
        return false;
    table.mEntries.swap(read.mEntries);
    table.mHasPakData = read.mHasPakData;
    table.mTableSize = read.mTableSize;
    table.mFileSize = read.mFileSize;
    return true;
}

bool LoadGlobalFileTable(const std::string& path, int32_t offset)
{
    if (gFileTable != nullptr)
        return false;
    gFileTable = new KovaFileTable();
    if (LoadFileTable(*gFileTable, path, offset))
        return true;
    delete gFileTable;
    gFileTable = nullptr;
    return false;
}

namespace {

// Lays the data area out in name order without gaps.
void AssignDataOffsets(KovaFileTable& table)
{
    int64_t sum = 0;
    for (auto& [name, info] : table.mEntries) {
        info.mDataOffset = static_cast<int32_t>(sum);
        if (info.mInPak)
            sum += info.mStoredSize;
    }
}

} // namespace

std::vector<uint8_t> BuildFileTableBlock(KovaFileTable& table, bool assignOffsets)
{
    if (table.mHasPakData && assignOffsets)
        AssignDataOffsets(table);
    DataSync sync;
    sync.InitWrite(1024);
    SyncFileTable(table, sync);
    DataWriter& writer = *sync.GetWriter();
    table.mTableSize = writer.GetLength();
    // The header went out with the old size: write it again over itself.
    writer.SetLength(0);
    SyncFileTableHeader(table, sync);
    const uint8_t* data = writer.GetData();
    return std::vector<uint8_t>(data, data + table.mTableSize);
}

bool SaveFileTable(KovaFileTable& table, const std::string& path, bool assignOffsets)
{
    const std::vector<uint8_t> block = BuildFileTableBlock(table, assignOffsets);
    return WriteFileBytes(path, block.data(), static_cast<int64_t>(block.size()));
}

} // namespace Kova
