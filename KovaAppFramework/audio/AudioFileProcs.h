#pragma once
#include <cstdint>

namespace Kova {

// The four callbacks through which a stream reads a file it does not open
// itself (a pak entry, a memory block). `user` is the caller's file; it is
// handed to `mClose` exactly once when the stream no longer needs it.
struct AudioFileProcs {
    void (*mClose)(void* user) = nullptr;
    uint64_t (*mLength)(void* user) = nullptr;                              // whole file size in bytes
    uint32_t (*mRead)(void* buffer, uint32_t length, void* user) = nullptr; // bytes read
    bool (*mSeek)(uint64_t offset, void* user) = nullptr;                   // from the file's start
};

} // namespace Kova
