// Feeds arbitrary bytes to the board harness's demo reader as a file's text.
#include "FuzzTarget.h"
#include "tests/game/harness/InputLog.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

KOVA_FUZZ_TARGET(inputlog)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<KovaTest::InputEvent> events;
    std::string error;
    if (KovaTest::ParseInputLog(text, events, error)) {
        // What reads whole writes back to text that reads the same.
        std::vector<KovaTest::InputEvent> again;
        if (!KovaTest::ParseInputLog(KovaTest::FormatInputLog(events), again, error) || again.size() != events.size())
            __builtin_trap();
    }
    return 0;
}
