#include "KovaAppFramework/graphics/imagelib/DecodedImageStore.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <tuple>

namespace Kova::ImageLib {

namespace {

struct Kept {
    DiskFileStamp mStamp;
    std::unique_ptr<Image> mImage;
};

// Format and file identity; the stamp's other fields tell whether it changed.
using KeptKey = std::tuple<uintptr_t, uint64_t, uint64_t>;

std::atomic<bool> gEnabled{false};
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

} // namespace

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

void DecodedImageStore::SetEnabled(bool enabled)
{
    std::lock_guard lock(gMutex);
    gEnabled = enabled;
    if (!enabled)
        gKept.clear();
}

bool DecodedImageStore::IsEnabled()
{
    return gEnabled;
}

std::unique_ptr<Image> DecodedImageStore::FindCopy(uintptr_t format, const DiskFileStamp& stamp)
{
    std::lock_guard lock(gMutex);
    auto found = gKept.find(KeyOf(format, stamp));
    if (found == gKept.end() || !(found->second.mStamp == stamp))
        return nullptr;
    return Copy(*found->second.mImage);
}

void DecodedImageStore::Keep(uintptr_t format, const DiskFileStamp& stamp, const Image& image)
{
    std::unique_ptr<Image> copy = Copy(image);
    std::lock_guard lock(gMutex);
    if (gEnabled)
        gKept[KeyOf(format, stamp)] = Kept{stamp, std::move(copy)};
}

std::unique_ptr<Image> DecodedImageStore::Copy(const Image& image)
{
    auto copy = std::make_unique<Image>();
    const size_t count = size_t(std::max(image.mWidth, 0)) * size_t(std::max(image.mHeight, 0));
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
    copy->mLogicalWidth = image.mLogicalWidth;
    copy->mLogicalHeight = image.mLogicalHeight;
    copy->mAlphaFileName = image.mAlphaFileName;
    copy->mFileName = image.mFileName;
    copy->mFormatFlags = image.mFormatFlags;
    return copy;
}

} // namespace Kova::ImageLib
