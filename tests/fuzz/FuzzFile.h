#pragma once
// An in-memory file with a path, so fuzz targets can drive readers that open
// files by name without touching the disk.

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace Kova::Fuzz {

class MemoryPath {
public:
    MemoryPath() : mFd(memfd_create("fuzz", 0)), mPath("/proc/self/fd/" + std::to_string(mFd)) {}
    ~MemoryPath() { close(mFd); }

    // Replaces the file's bytes and returns its path.
    const std::string& Set(const uint8_t* data, size_t size)
    {
        if (ftruncate(mFd, 0) != 0 || (size > 0 && pwrite(mFd, data, size, 0) != ssize_t(size)))
            __builtin_trap();
        return mPath;
    }

private:
    int mFd;
    std::string mPath;
};

} // namespace Kova::Fuzz
