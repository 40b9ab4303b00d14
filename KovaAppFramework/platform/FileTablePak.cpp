#include "KovaAppFramework/platform/FileTablePak.h"

#include "OruLib/FileUtil.h"
#include "OruLib/MemFile.h"
#include "OruLib/StdioFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <libdeflate.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Kova {

namespace {

bool IsReadMode(const char* mode)
{
    return mode != nullptr && (std::strchr(mode, 'r') != nullptr || std::strchr(mode, 'R') != nullptr);
}

// Deflate cannot shrink data by more than about 1032 to 1: a larger claimed
// size is damage, and must not make us allocate it.
bool PlausibleUnpackedSize(const KovaFileTableInfo& info)
{
    return info.mUnpackedSize > 0 && info.mUnpackedSize <= KovaFileTablePak::kMaxUnpackedSize &&
           int64_t(info.mUnpackedSize) <= int64_t(info.mStoredSize) * 1032 + 64;
}

// libdeflate inflates a whole zlib stream into a buffer of known size several
// times faster than zlib's streaming inflate, checksum included; the entry's
// size must come out exactly, or the entry is damaged.
bool InflateExactly(const uint8_t* stored, size_t storedSize, uint8_t* unpacked, size_t unpackedSize)
{
    thread_local std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!decompressor)
        return false;
    size_t produced = 0;
    return libdeflate_zlib_decompress(decompressor.get(), stored, storedSize, unpacked, unpackedSize, &produced) ==
               LIBDEFLATE_SUCCESS &&
           produced == unpackedSize;
}

} // namespace

KovaFileTablePak::KovaFileTablePak(const KovaFileTable* table, int64_t dataBase, const std::string& pakPath)
    : mTable(table), mDataBase(dataBase), mPakPath(pakPath), mPakDescriptor(OpenRegularFile(pakPath))
{
}

KovaFileTablePak::~KovaFileTablePak()
{
    if (mPakDescriptor >= 0)
        close(mPakDescriptor);
}

const KovaFileTableInfo* KovaFileTablePak::FindPakEntry(const std::string& path, bool& bad) const
{
    bad = false;
    const KovaFileTableInfo* info = mTable->FindEntry(path);
    if (info == nullptr || !info->mInPak)
        return nullptr;
    const int64_t start = mDataBase + info->mDataOffset;
    // A table that claims no size of its own leaves no sure place for the data.
    bad = info->mDataOffset < 0 || info->mStoredSize < 0 || info->mUnpackedSize < 0 || start < 0 ||
          start + info->mStoredSize > mTable->mFileSize || start > INT_MAX;
    return bad ? nullptr : info;
}

PFILE* KovaFileTablePak::Open(const std::string& path, const char* mode, bool noFallback)
{
    if (IsReadMode(mode)) {
        bool bad = false;
        const KovaFileTableInfo* info = FindPakEntry(path, bad);
        if (bad)
            return nullptr;
        if (info != nullptr && info->mUnpackedSize == 0)
            return StdioFilePiece::Open(mPakPath, int(mDataBase + info->mDataOffset), info->mStoredSize, mode);
        if (info != nullptr)
            return OpenCompressed(*info, mode);
    }
    return noFallback ? nullptr : StdioFile::Open(path, mode);
}

PFILE* KovaFileTablePak::OpenCompressed(const KovaFileTableInfo& info, const char* mode) const
{
    if (!PlausibleUnpackedSize(info))
        return nullptr;
    // The stored bytes only live until they are inflated: one buffer per
    // thread serves every open instead of a new one each time.
    thread_local std::vector<uint8_t> stored;
    if (!ReadStored(info, stored))
        return nullptr;
    std::unique_ptr<uint8_t[]> unpacked(new uint8_t[info.mUnpackedSize]);
    if (!InflateExactly(stored.data(), size_t(info.mStoredSize), unpacked.get(), size_t(info.mUnpackedSize)))
        return nullptr;
    return MemFile::Create(unpacked.release(), info.mUnpackedSize, mode, true);
}

bool KovaFileTablePak::ReadStored(const KovaFileTableInfo& info, std::vector<uint8_t>& stored) const
{
    stored.resize(size_t(std::max(info.mStoredSize, 1)));
    return ReadAtOffset(mPakDescriptor, stored.data(), info.mStoredSize, mDataBase + info.mDataOffset) ==
           info.mStoredSize;
}

int KovaFileTablePak::GetFileTime(const std::string& path)
{
    bool bad = false;
    if (const KovaFileTableInfo* info = FindPakEntry(path, bad))
        return info->mFileTime == 0 ? 1 : info->mFileTime;
    return bad ? 0 : Kova::GetFileTime(path); // a damaged entry does not open, so it does not exist
}

bool KovaFileTablePak::FindInPak(const std::string& path, std::string& pakPath, int& offset, int& size)
{
    bool bad = false;
    const KovaFileTableInfo* info = FindPakEntry(path, bad);
    if (info == nullptr)
        return false;
    pakPath = mPakPath;
    offset = int(mDataBase + info->mDataOffset);
    size = info->mStoredSize;
    return true;
}

uint32_t PakChecksum(uint32_t crc, const uint8_t* bytes, size_t size)
{
    return libdeflate_crc32(crc, bytes, size);
}

namespace {

void AppendLittle32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

uint32_t Little32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

constexpr int64_t kCheckTailSize = 8; // the block's length and its tag

int64_t CheckBlockSize(size_t entries)
{
    return 4 + 4 * int64_t(entries) + kCheckTailSize;
}

using PakEntry = std::pair<const std::string*, const KovaFileTableInfo*>;

// The in-pak entries in table order, which is the order of their checksums.
std::vector<PakEntry> InPakEntries(const KovaFileTable& table)
{
    std::vector<PakEntry> entries;
    for (const auto& [name, info] : table.mEntries)
        if (info.mInPak)
            entries.emplace_back(&name, &info);
    return entries;
}

// The pak's descriptor and size, for reads checked against its end.
struct PakFile {
    int mDescriptor;
    int64_t mSize;
};

// Reads size bytes at offset; false when the file does not hold them all. A
// range outside the file is refused before anything is allocated for it.
bool ReadPakBytes(const PakFile& pak, std::vector<uint8_t>& bytes, int64_t size, int64_t offset)
{
    if (size < 0 || offset < 0 || offset > pak.mSize || size > pak.mSize - offset)
        return false;
    bytes.resize(size_t(std::max<int64_t>(size, 1)));
    return ReadAtOffset(pak.mDescriptor, bytes.data(), size, offset) == size;
}

std::string CutShort(int64_t fileSize)
{
    return "it is damaged or cut short (" + std::to_string(fileSize) + " bytes)";
}

const char* const kCheckBlockDamaged = "its check block is damaged";

std::string NoCheckBlock(int64_t fileSize)
{
    return "it does not end with the check block that pakpack writes (" + std::to_string(fileSize) +
           " bytes): it is damaged, cut short or packed by another tool";
}

// The end of the last in-pak entry's bytes, by the table; false when an
// entry has no sure place.
bool FindDataEnd(const KovaFileTable& table, const std::vector<PakEntry>& entries, int64_t tableEnd, int64_t& dataEnd)
{
    dataEnd = tableEnd;
    for (const auto& [name, entry] : entries) {
        if (entry->mDataOffset < 0 || entry->mStoredSize < 0)
            return false;
        dataEnd = std::max(dataEnd, tableEnd + entry->mDataOffset + entry->mStoredSize);
    }
    return table.mTableSize > 0 || entries.empty();
}

int DifferingBytes(uint32_t a, uint32_t b)
{
    int count = 0;
    for (uint32_t diff = a ^ b; diff != 0; diff >>= 8)
        count += (diff & 0xFF) != 0;
    return count;
}

// What a checksum that does not hold says is damaged. Any change to the bytes
// a sum covers changes the whole sum, so a sum off in one byte was itself
// changed; otherwise either may be.
std::string SumMismatch(const std::string& covered, uint32_t computed, uint32_t stored)
{
    if (DifferingBytes(computed, stored) == 1)
        return kCheckBlockDamaged;
    return covered + " or its check block is damaged";
}

// Why an entry's bytes do not match their sum in the check block. A
// compressed entry carries a checksum of its own: when it inflates whole, the
// fault is the block's.
std::string EntryMismatch(const std::string& name, const KovaFileTableInfo& entry, const std::vector<uint8_t>& bytes,
                          uint32_t stored)
{
    if (entry.mUnpackedSize == 0)
        return SumMismatch("its entry " + name, PakChecksum(0, bytes.data(), size_t(entry.mStoredSize)), stored);
    std::vector<uint8_t> unpacked(size_t(PlausibleUnpackedSize(entry) ? entry.mUnpackedSize : 0));
    if (!unpacked.empty() && InflateExactly(bytes.data(), size_t(entry.mStoredSize), unpacked.data(), unpacked.size()))
        return kCheckBlockDamaged;
    return "its entry " + name + " is damaged";
}

// A pak without a check block: its entries must lie inside the file.
std::string LayoutDamage(bool dataPlaced, int64_t dataEnd, int64_t fileSize)
{
    return dataPlaced && dataEnd <= fileSize ? std::string() : CutShort(fileSize);
}

// What is wrong with the pak open as descriptor, whose table block is at
// tableOffset; empty when it is whole.
std::string PakDamage(const KovaFileTable& table, int descriptor, int64_t tableOffset, PakCheckBlock need)
{
    struct stat info;
    if (fstat(descriptor, &info) != 0)
        return std::strerror(errno);
    const int64_t fileSize = info.st_size;
    const PakFile pak{descriptor, fileSize};
    const auto entries = InPakEntries(table);
    const int64_t tableEnd = tableOffset + table.mTableSize;
    const int64_t expectedSize = CheckBlockSize(entries.size());
    int64_t dataEnd = 0;
    const bool dataPlaced = FindDataEnd(table, entries, tableEnd, dataEnd);
    // Where the table says the pak ends: its length is right, so a block that
    // does not fit there was damaged rather than cut.
    const bool rightLength = dataPlaced && dataEnd + expectedSize == fileSize;
    std::vector<uint8_t> bytes;
    if (!ReadPakBytes(pak, bytes, kCheckTailSize, fileSize - kCheckTailSize) ||
        std::memcmp(bytes.data() + 4, kPakCheckTag, 4) != 0) {
        if (need == PakCheckBlock::IfPresent)
            return LayoutDamage(dataPlaced, dataEnd, fileSize);
        return rightLength ? kCheckBlockDamaged : NoCheckBlock(fileSize);
    }
    const int64_t blockSize = Little32(bytes.data());
    if (blockSize != expectedSize && rightLength)
        return kCheckBlockDamaged;
    const int64_t blockStart = fileSize - blockSize;
    if (blockSize < CheckBlockSize(0) || blockStart < tableEnd || !ReadPakBytes(pak, bytes, blockSize, blockStart))
        return CutShort(fileSize);
    const std::vector<uint8_t> checks = bytes;
    if (table.mTableSize <= 0 || !ReadPakBytes(pak, bytes, table.mTableSize, tableOffset))
        return "its file table is damaged";
    if (const uint32_t sum = PakChecksum(0, bytes.data(), bytes.size()); sum != Little32(checks.data()))
        return SumMismatch("its file table", sum, Little32(checks.data()));
    if (blockSize != expectedSize || blockStart != dataEnd || !dataPlaced)
        return CutShort(fileSize);
    for (size_t i = 0; i < entries.size(); ++i) {
        const KovaFileTableInfo& entry = *entries[i].second;
        const uint32_t stored = Little32(checks.data() + 4 + 4 * i);
        if (!ReadPakBytes(pak, bytes, entry.mStoredSize, tableEnd + entry.mDataOffset))
            return "its entry " + *entries[i].first + " is damaged";
        if (PakChecksum(0, bytes.data(), size_t(entry.mStoredSize)) != stored)
            return EntryMismatch(*entries[i].first, entry, bytes, stored);
    }
    return std::string();
}

} // namespace

std::vector<uint8_t> BuildPakCheckBlock(const std::vector<uint8_t>& tableBlock,
                                        const std::vector<const std::vector<uint8_t>*>& stored)
{
    std::vector<uint8_t> block;
    AppendLittle32(block, PakChecksum(0, tableBlock.data(), tableBlock.size()));
    for (const std::vector<uint8_t>* bytes : stored)
        AppendLittle32(block, PakChecksum(0, bytes->data(), bytes->size()));
    AppendLittle32(block, uint32_t(CheckBlockSize(stored.size())));
    block.insert(block.end(), kPakCheckTag, kPakCheckTag + 4);
    return block;
}

std::string FindPakDamage(const KovaFileTable& table, const std::string& path, int64_t tableOffset, PakCheckBlock need)
{
    const int descriptor = OpenRegularFile(path);
    if (descriptor < 0)
        return std::strerror(errno);
    std::string damage = PakDamage(table, descriptor, tableOffset, need);
    close(descriptor);
    return damage;
}

namespace {

std::string& PakProblem()
{
    static std::string problem;
    return problem;
}

// The full path of the pak OpenPak installed; empty when none.
std::string& OpenedPak()
{
    static std::string opened;
    return opened;
}

std::string FullPath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char folder[4096];
    return getcwd(folder, sizeof(folder)) ? PathWithSlash(folder, false) + path : path;
}

// The reason a pak that did not load could not be read.
std::string PakReason(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return "it is a folder";
    if (!S_ISREG(info.st_mode)) // a FIFO or a device (also through a link): never opened
        return "it is not a regular file";
    if (access(path.c_str(), R_OK) != 0)
        return std::strerror(errno);
    return "it is damaged or cut short (" + std::to_string(int64_t(info.st_size)) + " bytes)";
}

} // namespace

bool OpenPak(const std::string& path, int32_t offset, PakCheckBlock need)
{
    PakProblem().clear();
    OpenedPak().clear();
    if (!LoadGlobalFileTable(path, offset)) {
        if (!gFileTable)
            PakProblem() = FullPath(path) + ": " + PakReason(path);
        return false;
    }
    if (!gFileTable->mHasPakData) {
        PakProblem() = FullPath(path) + ": it holds no data";
        return false;
    }
    // Every byte is checked once here: a damaged pak is not read from at all,
    // so no picture or text comes out of it silently wrong.
    if (std::string damage = FindPakDamage(*gFileTable, path, offset, need); !damage.empty()) {
        PakProblem() = FullPath(path) + ": " + damage;
        delete gFileTable;
        gFileTable = nullptr;
        return false;
    }
    delete gPakInterface;
    gPakInterface = new KovaFileTablePak(gFileTable, int64_t(offset) + gFileTable->mTableSize, path);
    OpenedPak() = FullPath(path);
    return true;
}

const std::string& GetPakProblem()
{
    return PakProblem();
}

std::string PakHolding(const std::string& path)
{
    if (!gPakInterface || !gFileTable || OpenedPak().empty())
        return std::string();
    const KovaFileTableInfo* info = gFileTable->FindEntry(path);
    return info && info->mInPak ? OpenedPak() : std::string();
}

} // namespace Kova
