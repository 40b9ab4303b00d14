// Feeds arbitrary bytes through vorbisfile's callbacks: a whole decode as
// for a sample, and a seek into the middle then a read as for a stream.
#include "FuzzTarget.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "KovaAppFramework/audio/OggDecoder.h"

namespace {

struct Block {
  const uint8_t* mData;
  size_t mSize;
  size_t mPos;
};

const Kova::AudioFileProcs kProcs{
    [](void* user) { delete static_cast<Block*>(user); },
    [](void* user) -> uint64_t { return static_cast<Block*>(user)->mSize; },
    [](void* buffer, uint32_t length, void* user) -> uint32_t {
      auto* b = static_cast<Block*>(user);
      size_t n = std::min<size_t>(length, b->mSize - b->mPos);
      if (n > 0) std::memcpy(buffer, b->mData + b->mPos, n);
      b->mPos += n;
      return uint32_t(n);
    },
    [](uint64_t offset, void* user) {
      auto* b = static_cast<Block*>(user);
      if (offset > b->mSize) return false;
      b->mPos = size_t(offset);
      return true;
    }};

}  // namespace

KOVA_FUZZ_TARGET(ogg) {
  Kova::PcmSound pcm;
  std::string error;
  (void)Kova::DecodeOgg(data, size, pcm, error);

  Kova::OggDecoder decoder;
  if (!decoder.Open(kProcs, new Block{data, size, 0}, error)) return 0;
  std::vector<int16_t> frames(size_t(1024 * decoder.Channels()));
  if (decoder.SeekFrame(decoder.TotalFrames() / 2)) (void)decoder.Read(frames.data(), 1024);
  return 0;
}
