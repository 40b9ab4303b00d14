// Reads arbitrary bytes as "highscores.dat" through the reader the game's
// load uses. Whatever it takes must write, read back and write again to the
// same bytes; malformed input may only be refused.
#include "FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/progress/HighScoreMgr.h"

KOVA_FUZZ_TARGET(highscores)
{
    if (size > (1u << 20))
        return 0;
    Kova::HighScoreMgr mgr(nullptr);
    if (!mgr.ReadFromBytes(data, static_cast<int32_t>(size)))
        return 0;
    const std::vector<uint8_t> first = mgr.WriteToBytes();
    Kova::HighScoreMgr again(nullptr);
    if (!again.ReadFromBytes(first.data(), static_cast<int32_t>(first.size())) || again.WriteToBytes() != first)
        __builtin_trap();
    return 0;
}
