// Reads arbitrary bytes as the Challenge difficulty text of a level, for
// every round from 0 to 9. Whatever the text, the values that come out must
// stay in their ranges (seat delay 1..3000 once set, 1..4 slots, a finite
// patience factor above 0), a refused text must name a part of itself, and a
// round must never read further than the next one.
#include "FuzzTarget.h"
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/board/ChallengeSettings.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        abort();
}

} // namespace

KOVA_FUZZ_TARGET(challenge_settings)
{
    if (size > (1u << 14))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool validBefore = true;
    for (int round = 0; round < 10; ++round) {
        Kova::ChallengeValues values;
        values.mSeatDelay = 300;
        std::string bad;
        const bool valid = Kova::ApplyChallengeText(text, round, values, &bad);
        Check(values.mSeatDelay >= 1 && values.mSeatDelay <= 3000);
        Check(values.mSlots >= 1 && values.mSlots <= 4);
        Check(std::isfinite(values.mSpeedFactor) && values.mSpeedFactor > 0.0f);
        Check(valid || text.find(bad) != std::string::npos);
        // A later round reads every token an earlier one read.
        Check(validBefore || !valid);
        validBefore = valid;
    }
    return 0;
}
