#include "KovaAppFramework/graphics/imagelib/DecodedImageStore.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <unordered_map>

namespace Kova::ImageLib {

std::atomic<bool> gKeepDecodedImages{false};

namespace {

// Where one kept image's bits lie in the memory file.
struct KeptBits {
    uint64_t mOffset = 0;
    size_t mBytes = 0; // the pixels and the guard word
};

struct Kept {
    DiskFileStamp mStamp;
    std::unique_ptr<Image> mImage; // the pixels too, unless they are in the memory file
    bool mInFile = false;
    KeptBits mBits;
};

// Format and file identity; the stamp's other fields tell whether it changed.
using KeptKey = std::tuple<uintptr_t, uint64_t, uint64_t>;

std::mutex gMutex;
std::map<KeptKey, Kept> gKept;

KeptKey KeyOf(uintptr_t format, const DiskFileStamp& stamp)
{
    return {format, stamp.mDevice, stamp.mInode};
}

int64_t Nanoseconds(const timespec& t)
{
    return int64_t(t.tv_sec) * 1000000000 + int64_t(t.tv_nsec);
}

size_t PageRounded(size_t bytes)
{
    const auto page = size_t(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// The memory file that holds the kept bits, each run starting on a page.
class BitsFile {
public:
    // Mappings made earlier stay valid: the memory file lives until the last goes.
    ~BitsFile()
    {
        if (mFd >= 0)
            close(mFd);
    }

    // Keeps count pixels; the guard word after them reads zero, as the
    // readers leave it (the file grows with zeros).
    bool Append(const uint32_t* bits, size_t count, KeptBits& where)
    {
        if (mFd < 0 && !Open())
            return false;
        const auto offset = uint64_t(mEnd);
        const size_t bytes = (count + 1) * sizeof(uint32_t);
        if (ftruncate(mFd, off_t(offset + PageRounded(bytes))) != 0 ||
            !WriteAll(bits, count * sizeof(uint32_t), offset))
            return false;
        mEnd = offset + PageRounded(bytes);
        where = {offset, bytes};
        return true;
    }

    // A private, writable mapping of kept bits; null when it cannot be made.
    [[nodiscard]] uint32_t* Map(const KeptBits& where) const
    {
        if (mFd < 0)
            return nullptr;
        void* at = mmap(nullptr, PageRounded(where.mBytes), PROT_READ | PROT_WRITE, MAP_PRIVATE, mFd,
                        off_t(where.mOffset));
        return at == MAP_FAILED ? nullptr : static_cast<uint32_t*>(at);
    }

private:
    bool Open()
    {
        mFd = memfd_create("kova-decoded-images", MFD_CLOEXEC);
        return mFd >= 0;
    }

    bool WriteAll(const uint32_t* bits, size_t bytes, uint64_t offset) const
    {
        const auto* from = reinterpret_cast<const char*>(bits);
        while (bytes > 0) {
            const ssize_t written = pwrite(mFd, from, bytes, off_t(offset));
            if (written <= 0)
                return false;
            from += written;
            bytes -= size_t(written);
            offset += uint64_t(written);
        }
        return true;
    }

    int mFd = -1;
    uint64_t mEnd = 0;
};

BitsFile gBitsFile;

// The mappings handed out and not yet freed, with their lengths.
std::mutex gMappedMutex;
std::unordered_map<const uint32_t*, size_t> gMapped;
std::atomic<size_t> gMappedCount{0};

// Registers a mapping; the bytes past the bits, to the page's end, answer
// as a buffer overflow in the sanitizer build, as past a new[] array.
void NoteMapped(const uint32_t* bits, size_t bytes)
{
    const size_t length = PageRounded(bytes);
    ASAN_POISON_MEMORY_REGION(reinterpret_cast<const char*>(bits) + bytes, length - bytes);
    std::lock_guard lock(gMappedMutex);
    gMapped[bits] = length;
    gMappedCount = gMapped.size();
}

// Unmaps bits when they are a mapping handed out; false when they are not.
bool Unmap(uint32_t* bits)
{
    size_t length = 0;
    {
        std::lock_guard lock(gMappedMutex);
        auto found = gMapped.find(bits);
        if (found == gMapped.end())
            return false;
        length = found->second;
        gMapped.erase(found);
        gMappedCount = gMapped.size();
    }
    ASAN_UNPOISON_MEMORY_REGION(bits, length);
    munmap(bits, length);
    return true;
}

void CopyDescription(const Image& from, Image& to)
{
    to.mLogicalWidth = from.mLogicalWidth;
    to.mLogicalHeight = from.mLogicalHeight;
    to.mAlphaFileName = from.mAlphaFileName;
    to.mFileName = from.mFileName;
    to.mFormatFlags = from.mFormatFlags;
}

size_t PixelCount(const Image& image)
{
    return size_t(std::max(image.mWidth, 0)) * size_t(std::max(image.mHeight, 0));
}

// The kept image with its bits mapped from the memory file; null when the
// mapping cannot be made.
std::unique_ptr<Image> MapKept(const Kept& kept)
{
    uint32_t* bits = gBitsFile.Map(kept.mBits);
    if (bits == nullptr)
        return nullptr;
    NoteMapped(bits, kept.mBits.mBytes);
    auto copy = std::make_unique<Image>(bits, kept.mImage->mWidth, kept.mImage->mHeight, true);
    CopyDescription(*kept.mImage, *copy);
    return copy;
}

// What Keep stores: the bits in the memory file when the image has 32-bit
// bits and the file takes them, else a deep copy.
Kept MakeKept(const DiskFileStamp& stamp, const Image& image)
{
    Kept kept{stamp, nullptr, false, {}};
    if (image.mBits != nullptr && !image.IsPalettised()) {
        std::lock_guard lock(gMutex);
        kept.mInFile = gKeepDecodedImages && gBitsFile.Append(image.mBits, PixelCount(image), kept.mBits);
    }
    if (kept.mInFile) {
        kept.mImage = std::make_unique<Image>(nullptr, image.mWidth, image.mHeight, false);
        CopyDescription(image, *kept.mImage);
    } else {
        kept.mImage = DecodedImageStore::Copy(image);
    }
    return kept;
}

} // namespace

void FreePixelBits(uint32_t* bits)
{
    if (bits == nullptr || (gMappedCount.load() != 0 && Unmap(bits)))
        return;
    delete[] bits;
}

bool DiskFileStamp::Read(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    mDevice = uint64_t(info.st_dev);
    mInode = uint64_t(info.st_ino);
    mSize = int64_t(info.st_size);
    mModifiedNs = Nanoseconds(info.st_mtim);
    mChangedNs = Nanoseconds(info.st_ctim);
    return true;
}

bool DecodedImageStore::IsEnabled()
{
    return gKeepDecodedImages;
}

std::unique_ptr<Image> DecodedImageStore::FindCopy(uintptr_t format, const DiskFileStamp& stamp)
{
    std::lock_guard lock(gMutex);
    auto found = gKept.find(KeyOf(format, stamp));
    if (found == gKept.end() || !(found->second.mStamp == stamp))
        return nullptr;
    const Kept& kept = found->second;
    return kept.mInFile ? MapKept(kept) : Copy(*kept.mImage);
}

void DecodedImageStore::Keep(uintptr_t format, const DiskFileStamp& stamp, const Image& image)
{
    Kept kept = MakeKept(stamp, image);
    std::lock_guard lock(gMutex);
    if (gKeepDecodedImages)
        gKept[KeyOf(format, stamp)] = std::move(kept);
}

std::unique_ptr<Image> DecodedImageStore::Copy(const Image& image)
{
    auto copy = std::make_unique<Image>();
    const size_t count = PixelCount(image);
    if (image.mBits != nullptr) {
        // The bits end with the software image's guard word, zero as the readers leave it.
        auto* bits = new uint32_t[count + 1];
        std::memcpy(bits, image.mBits, count * sizeof(uint32_t));
        bits[count] = 0;
        copy->SetBits(bits, image.mWidth, image.mHeight, true);
    } else {
        uint8_t* indices = nullptr;
        if (image.mColorIndices != nullptr) {
            indices = new uint8_t[count];
            std::memcpy(indices, image.mColorIndices, count);
        }
        copy->SetIndices(indices, image.mWidth, image.mHeight, indices != nullptr);
    }
    if (image.mColorTable != nullptr) {
        auto* table = new uint32_t[256];
        std::memcpy(table, image.mColorTable, 256 * sizeof(uint32_t));
        copy->SetColorTable(table, true);
    }
    CopyDescription(image, *copy);
    return copy;
}

} // namespace Kova::ImageLib
