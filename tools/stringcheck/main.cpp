// stringcheck [STRINGS.xml [LEVELS.txt]]
// Loads the game's strings file the way the game does and checks every read
// the game makes of it, then builds the trophy table from it and checks the
// trophy thresholds against one play-through (the level summary's sums when
// given and present, else estimates from the level plan); prints one status
// line per read and per counted trophy and exits 1 on any failure. The file
// defaults to data/properties/strings.xml.

#include "KovaAppFramework/resources/GameStrings.h"
#include "game/items/ItemDatabase.h"
#include "tools/checks/TrophyDataCheck.h"
#include "game/progress/TrophyMgr.h"
#include "tools/checks/StringCheck.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The trophy rules over the loaded table; true when they hold.
bool CheckTrophies(const char* summaryPath)
{
    Kova::PlayThroughTotals totals = Kova::EstimatePlayThroughTotals();
    if (summaryPath) {
        std::ifstream file(summaryPath);
        const std::string summary((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!Kova::ReadPlayThroughTotals(summary, totals))
            std::printf("stringcheck: %s has no play-through sums; using estimates\n", summaryPath);
    }
    Kova::TrophyMgr trophies(nullptr, nullptr);
    if (!trophies.LoadTrophies())
        std::printf("stringcheck: %s\n", trophies.GetErrorText().ToNarrow().c_str());
    Kova::TrophyDataCheck check(trophies, totals);
    const bool ok = check.Run();
    std::fputs(check.Report().c_str(), stdout);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string path = argc > 1 ? argv[1] : "data/properties/strings.xml";
    Kova::GameStrings::SetDefine("");
    if (!Kova::GameStrings::TryLoad(path)) {
        std::fprintf(stderr, "stringcheck: %s\n", Kova::GameStrings::Instance().GetErrorText().ToUtf8().c_str());
        return 1;
    }
    Kova::LocalizerView view(Kova::GameStrings::Instance());
    Kova::StringCheck check(view);
    Kova::InitItemDatabase();
    check.SetItemNameCheck(
        [](const std::string& name) { return Kova::GetItemIdByName(name) != Kova::ITEM_TYPE_NONE; });
    bool ok = check.Run();
    std::fputs(check.Report().c_str(), stdout);
    ok = CheckTrophies(argc > 2 ? argv[2] : nullptr) && ok;
    std::printf("%s: %s\n", path.c_str(), ok ? "all reads check out" : "FAILED");
    return ok ? 0 : 1;
}
