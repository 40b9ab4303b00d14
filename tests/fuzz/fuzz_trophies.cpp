// Feeds random key texts (and titles) into the trophy entries of a small
// in-memory string table and builds the trophy table from it: the build
// either succeeds or fails with a "TrophyMgr: " message; a table that built
// is then checked against a profile and its pictures composed.
#include "FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "game/app/TozzleProfile.h"
#include "game/progress/TrophyMgr.h"
#include "tests/game/progress/TrophyTestSupport.h"

namespace {

const char* const kKeys[] = {"count", "comma", "color", "trophy", "flair", "type",
                             "first", "last", "first2", "last2", "spacing"};

} // namespace

KOVA_FUZZ_TARGET(trophies)
{
    static const bool itemsReady = (Kova::InitItemDatabase(), true);
    (void)itemsReady;
    FuzzedDataProvider input(data, size);
    KovaTest::TrophyStrings strings = KovaTest::TrophyStrings::Complete();
    while (input.remaining_bytes() > 0) {
        const int entry = input.ConsumeIntegralInRange(778, 1065);
        const size_t key = input.ConsumeIntegralInRange<size_t>(0, std::size(kKeys));
        const std::string value = input.ConsumeRandomLengthString(48);
        if (key == std::size(kKeys))
            strings.SetText(entry, value);
        else
            strings.Set(entry, kKeys[key], value);
    }
    Kova::TrophyMgr trophies(nullptr, nullptr);
    Kova::TrophyMgrTestAccess::SetStringTable(trophies, &strings);
    if (!trophies.LoadTrophies()) {
        if (trophies.GetErrorText().ToNarrow().rfind("TrophyMgr: ", 0) != 0)
            __builtin_trap();
        return 0;
    }
    Kova::TozzleProfile profile;
    profile.mTotalServed = 1000;
    trophies.CheckTrophies(&profile, 0);
    for (int i = 0; i < trophies.GetTrophyCount(); i += 7)
        (void)trophies.GetTrophy(i, true);
    return 0;
}
