#include "KovaAppFramework/platform/FileTablePak.h"

#include "OruLib/FileUtil.h"
#include "OruLib/MemFile.h"
#include "OruLib/StdioFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <libdeflate.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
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

} // namespace

KovaFileTablePak::KovaFileTablePak(const KovaFileTable* table, int64_t dataBase, const std::string& pakPath)
    : mTable(table), mDataBase(dataBase), mPakPath(pakPath), mPakDescriptor(open(pakPath.c_str(), O_RDONLY | O_CLOEXEC))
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
    if (!Inflate(stored.data(), size_t(info.mStoredSize), unpacked.get(), size_t(info.mUnpackedSize)))
        return nullptr;
    return MemFile::Create(unpacked.release(), info.mUnpackedSize, mode, true);
}

bool KovaFileTablePak::ReadStored(const KovaFileTableInfo& info, std::vector<uint8_t>& stored) const
{
    stored.resize(size_t(std::max(info.mStoredSize, 1)));
    return ReadAtOffset(mPakDescriptor, stored.data(), info.mStoredSize, mDataBase + info.mDataOffset) ==
           info.mStoredSize;
}

// libdeflate inflates a whole zlib stream into a buffer of known size several
// times faster than zlib's streaming inflate, checksum included; the entry's
// size must come out exactly, or the entry is damaged.
bool KovaFileTablePak::Inflate(const uint8_t* stored, size_t storedSize, uint8_t* unpacked, size_t unpackedSize)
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
    if (access(path.c_str(), R_OK) != 0)
        return std::strerror(errno);
    return "it is damaged or cut short (" + std::to_string(int64_t(info.st_size)) + " bytes)";
}

} // namespace

bool OpenPak(const std::string& path, int32_t offset)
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
