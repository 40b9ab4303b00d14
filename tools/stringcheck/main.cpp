// stringcheck [STRINGS.xml]
// Loads the game's strings file the way the game does and checks every read
// the game makes of it; prints one status line per read and exits 1 on any
// failure. The file defaults to data/properties/strings.xml.

#include "KovaAppFramework/resources/GameStrings.h"
#include "game/items/ItemDatabase.h"
#include "game/resources/StringCheck.h"

#include <cstdio>
#include <string>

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
    const bool ok = check.Run();
    std::fputs(check.Report().c_str(), stdout);
    std::printf("%s: %s\n", path.c_str(), ok ? "all reads check out" : "FAILED");
    return ok ? 0 : 1;
}
