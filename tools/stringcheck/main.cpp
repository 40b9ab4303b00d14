// stringcheck [STRINGS.xml]
// Loads the game's strings file the way the game does and checks every read
// the game makes of it; prints one status line per read and exits 1 on any
// failure. The file defaults to data/properties/strings.xml.

#include "KovaAppFramework/resources/GameStrings.h"
#include "game/resources/StringCheck.h"

#include <cstdio>
#include <string>

namespace {

// The game's global string table as the checker reads it.
class GameStringsView : public Kova::StringTableView
{
public:
    int GetCount() const override { return Kova::GameStrings::Instance().GetCount(); }
    Kova::DualString Get(int index) const override { return Kova::GameStrings::Get(index); }
    std::string GetId(int index) const override { return Kova::GameStrings::GetId(index); }
    std::string GetParam(int index, const char* name) const override
    {
        return Kova::GameStrings::GetParam(index, name);
    }
};

} // namespace

int main(int argc, char** argv)
{
    const std::string path = argc > 1 ? argv[1] : "data/properties/strings.xml";
    Kova::GameStrings::SetDefine("");
    if (!Kova::GameStrings::TryLoad(path)) {
        std::fprintf(stderr, "stringcheck: %s\n", Kova::GameStrings::Instance().GetErrorText().ToUtf8().c_str());
        return 1;
    }
    GameStringsView view;
    Kova::StringCheck check(view);
    const bool ok = check.Run();
    std::fputs(check.Report().c_str(), stdout);
    std::printf("%s: %s\n", path.c_str(), ok ? "all reads check out" : "FAILED");
    return ok ? 0 : 1;
}
