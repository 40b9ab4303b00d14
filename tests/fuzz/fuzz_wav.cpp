// Feeds arbitrary bytes to the WAV reader.
#include "FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <string>

#include "KovaAppFramework/audio/WavReader.h"

// Decodes the input, then reads back the last sample, if any.
KOVA_FUZZ_TARGET(wav) {
  Kova::PcmSound pcm;
  std::string error;
  if (Kova::ReadWav(data, size, pcm, error) && pcm.mChannels > 0) {
    // Volatile keeps the store; back() on an empty vector is undefined.
    volatile int16_t sink = pcm.mSamples.empty() ? 0 : pcm.mSamples.back();
    (void)sink;
  }
  return 0;
}
