#pragma once
// The pak writer's compressor: one standard zlib stream that any inflater
// reads, shaped to inflate fast.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kova {

// Compresses size bytes at data into one zlib stream with the effort of
// zlib's best level (lazy matching over chains of up to 4096 places). Among
// equally long matches of 32 bytes or more it takes a distance that is a
// multiple of 8 where the chain offers one: an inflater copies a match 8 bytes at a time, and a
// copy from a distance that is no multiple of 8 reads across two of its own
// recent writes, which stalls the processor (repeated text inflates about
// twice as fast this way, for a few bits more per match).
std::vector<uint8_t> DeflateForFastInflate(const uint8_t* data, size_t size);

} // namespace Kova
