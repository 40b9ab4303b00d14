#pragma once
// Decoded files kept in memory for later loads of the same unchanged disk
// file, so a process that starts the application many times over (a test
// program) decodes each picture once. Off by default: the game itself reads
// each file once and would only pay the memory.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"

namespace Kova::ImageLib {

/// The identity and state of a disk file when it was read; a file written
/// since (new bytes, new time, replaced) no longer matches.
struct DiskFileStamp {
    uint64_t mDevice = 0;
    uint64_t mInode = 0;
    int64_t mSize = -1;
    int64_t mModifiedNs = 0;
    int64_t mChangedNs = 0;
    /// The stamp of the file at path now; false when it is no plain file.
    [[nodiscard]] bool Read(const std::string& path);
    bool operator==(const DiskFileStamp&) const = default;
};

/// Whether the store keeps and hands out decodes; a program that starts the
/// application many times sets it before its first start.
extern std::atomic<bool> gKeepDecodedImages;

/// The process-wide store of decoded files, keyed by the reading format and
/// the file's identity; thread-safe. Kept 32-bit pixels lie in one memory
/// file and are handed out as private mappings of it: a load reads the kept
/// pages without copying them, and only the pages it writes become its own.
class DecodedImageStore {
public:
    static bool IsEnabled();
    /// A copy of what `format` decoded from the file with this stamp (its
    /// bits mapped copy-on-write), or null when nothing matching was kept.
    static std::unique_ptr<Image> FindCopy(uintptr_t format, const DiskFileStamp& stamp);
    /// Keeps a copy of image, decoded by `format` from the file with this stamp.
    static void Keep(uintptr_t format, const DiskFileStamp& stamp, const Image& image);
    /// A deep copy of image: pixels, palette, sizes, flags and names.
    static std::unique_ptr<Image> Copy(const Image& image);
};

} // namespace Kova::ImageLib
