// levelcheck [--coords COORDS.xml] [--strings STRINGS.xml] [GAME.xml ...] [--customers FILE.xml ...]
// Reads each game file as the game does and prints its stage table, its mode
// lists and one line of settings per level; then reads every customer file
// its levels name (a path below the game file's folder) once per meal
// symbol, and every file given after --customers, and prints the definition
// counts. The mode menus' items are looked up in the menu-item catalogue,
// built from the strings file when one is given (none is found otherwise).
// On an error prints the reader's text with file and line and exits 1.

#include "game/app/GameGlobals.h"
#include "game/items/CoordParser.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemTypeUtils.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelParser.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "tools/checks/LevelReport.h"
#include "OruLib/FileUtil.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Kova;

// The symbols the level loader defines while it reads a customer file.
const char* const kMealSymbols[] = {"All", "Breakfast", "Lunch", "Dinner"};

bool Report(const char* what, const LevelParser& parser)
{
    std::fprintf(stderr, "levelcheck: %s: %s\n", what, parser.GetErrorText().ToUtf8().c_str());
    return false;
}

// Reads a customer file once per meal symbol (or once, as the item-choice
// database does, with the lists kept) and prints the counts.
bool CheckCustomerFile(const std::string& path, const std::string& shown, bool asComplexItems)
{
    if (asComplexItems)
    {
        LevelParser parser;
        parser.mKeepDefinitionLists = true;
        if (!parser.LoadFile(path, false))
            return Report(shown.c_str(), parser);
        std::printf("customers %s: %s\n", shown.c_str(), DescribeDefinitionCounts(parser).c_str());
        return true;
    }
    for (const char* symbol : kMealSymbols)
    {
        LevelParser parser;
        parser.AddDefine(symbol);
        if (!parser.LoadFile(path, false))
            return Report(shown.c_str(), parser);
        std::printf("customers %s (%s): %s\n", shown.c_str(), symbol, DescribeDefinitionCounts(parser).c_str());
    }
    return true;
}

bool CheckGameFile(const std::string& path)
{
    LevelParser parser;
    parser.mChoiceLookup = [](const std::string& name) { return gItemChoiceMgr.FindChoiceIndex(name); };
    if (!parser.LoadGameFile(path))
        return Report(path.c_str(), parser);
    std::printf("game %s: %d levels\n", path.c_str(), parser.GetLevelCount());
    std::fputs(DescribeStages(parser).c_str(), stdout);
    std::fputs(DescribeModes(parser).c_str(), stdout);
    std::set<std::string> customerFiles;
    for (const LevelSettings& level : parser.mLevels)
    {
        std::printf("level %s\n", DescribeLevel(level).c_str());
        customerFiles.insert(level.mCustomerFile);
    }
    const std::string folder = PathFolder(path, true);
    bool ok = true;
    for (const std::string& name : customerFiles)
        ok = CheckCustomerFile(folder + name, name, false) && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    InitItemDatabase();
    CoordParser coords;
    std::vector<std::string> games, customers;
    bool customerList = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--coords" && i + 1 < argc)
        {
            if (!coords.LoadFile(argv[++i], false))
            {
                std::fprintf(stderr, "levelcheck: %s\n", coords.GetErrorText().ToNarrow().c_str());
                return 1;
            }
            gItemCoords = coords.GetItems().data();
        }
        else if (arg == "--strings" && i + 1 < argc)
        {
            GameStrings::SetDefine("");
            if (!GameStrings::TryLoad(argv[++i]))
            {
                std::fprintf(stderr, "levelcheck: %s\n", GameStrings::Instance().GetErrorText().ToUtf8().c_str());
                return 1;
            }
            gItemChoiceMgr.BuildItemChoices(nullptr);
        }
        else if (arg == "--customers")
            customerList = true;
        else
            (customerList ? customers : games).push_back(arg);
    }
    if (games.empty() && customers.empty())
    {
        std::fprintf(stderr, "usage: levelcheck [--coords COORDS.xml] [--strings STRINGS.xml] [GAME.xml ...] [--customers FILE.xml ...]\n");
        return 2;
    }
    // The part lists of dishes are checked against the combiner's prototypes.
    gItemCombiner.CreatePrototypes();
    bool ok = true;
    for (const std::string& game : games)
        ok = CheckGameFile(game) && ok;
    for (const std::string& file : customers)
        ok = CheckCustomerFile(file, file, true) && ok;
    gItemChoiceMgr.Clear();
    gItemCombiner.Clear();
    gItemCoords = nullptr;
    std::printf("%s\n", ok ? "levelcheck: all files read clean" : "levelcheck: FAILED");
    return ok ? 0 : 1;
}
