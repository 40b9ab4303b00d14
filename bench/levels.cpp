// The level reader: a 140-level game file (aim at most 2 ms; read at
// start-up) and a 400-definition customer file spread over includes (aim at
// most 1 ms; read at every level load), each from its text and from its
// binary twin. The files are made by the benchmark in a scratch folder.
#include <benchmark/benchmark.h>

#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/levels/LevelParser.h"
#include "tools/xmltwin/XmlTwin.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Kova;
namespace fs = std::filesystem;

// A folder holding each file as text ("text/") and as its twin only ("twin/").
class ScratchFiles {
public:
    // The process id in the folder name keeps simultaneous runs from overwriting or deleting each
    // other's files.
    ScratchFiles() : mRoot(fs::temp_directory_path() / ("levels_bench_" + std::to_string(::getpid())))
    {
        fs::create_directories(mRoot / "text");
        fs::create_directories(mRoot / "twin");
    }
    ~ScratchFiles() { fs::remove_all(mRoot); }
    // Writes the text form, then converts that file into its twin. A failed conversion aborts the
    // process, since no valid comparison could follow.
    void Add(const std::string& name, const std::string& text)
    {
        const fs::path path = mRoot / "text" / name;
        // The unnamed stream closes here, so BuildXmlTwin reads a complete file.
        std::ofstream(path) << text;
        std::vector<uint8_t> twin;
        DualString error;
        if (!BuildXmlTwin(path.string(), false, twin, error))
            std::abort();
        std::ofstream(mRoot / "twin" / (name + ".bin"), std::ios::binary)
            .write(reinterpret_cast<const char*>(twin.data()), std::streamsize(twin.size()));
    }
    // For the twin this gives "twin/Game.xml", although the folder holds only "twin/Game.xml.bin".
    // The reader has to find the twin from the plain name, and no text file is there for it to
    // fall back on.
    std::string Path(bool twin, const std::string& name) const
    {
        return (mRoot / (twin ? "twin" : "text") / name).string();
    }

private:
    fs::path mRoot;
};

// Writes levels first to first + count - 1, counted from zero, with ten to a stage. Index 69 gives
// id "Level 70", stage 7, customer "Level9", seed 483 and goals 2225 and 2870. The customer files
// named here are not created, so these levels can be read but not loaded into a board.
std::string GameLevels(int first, int count)
{
    std::string text;
    for (int i = first; i < first + count; ++i) {
        const int stage = 1 + i / 10;
        text += "<Level id=\"Level " + std::to_string(i + 1) + "\" Stage=\"" + std::to_string(stage) +
                "\" CustomerFile=\"cust/stage" + std::to_string(stage) + ".xml\" CustomerId=\"Level" +
                std::to_string(i % 10) + "\" Seed=\"" + std::to_string(i * 7) + "\" EarningGoal=\"" +
                std::to_string(500 + i * 25) + "\" ExpertGoal=\"" + std::to_string(800 + i * 30) +
                "\" Medal_Bronze=\"200\" Medal_Silver=\"500\" Medal_Gold=\"900\" PowerupFreq_Cookie=\"3\" "
                "PowerupLevel_Money=\"2\" RoomImage=\"rooms/room" +
                std::to_string(stage) +
                ".jpg\" CloudImage1=\"clouds/a.png\" ShadowColor=\"0x60000000\">The level's hint text.</Level>\n";
    }
    return text;
}

// Holds levels 0 to 69 and includes the file with the other 70, so a correct read gives 140. The
// second mode starts from a copy of the first, and its letters are separated by spaces instead of
// commas.
std::string GameFile()
{
    return "<DefVals LayoutFileBreakfast=\"kitchen_breakfast.xml\" LayoutFileLunch=\"kitchen_lunch.xml\" "
           "LayoutFileDinner=\"kitchen_dinner.xml\" CustomerSlots=\"3\" TipMeterFull=\"1000\"/>\n"
           "<Mode id=\"Lunch\">A, B, C, D, E, F</Mode>\n<Mode id=\"All\" copy=\"Lunch\">G H I</Mode>\n" +
           GameLevels(0, 70) + "<IncludeFile path=\"game_more.xml\"/>\n";
}

// 100 definitions: toppings, dishes with parts and toppings, choices with
// weights and marks, patience sets and customers.
std::string CustomerPart(int part)
{
    // The prefix keeps ids of the four parts apart; without it "Sandwich0" would be defined four
    // times.
    const std::string p = "P" + std::to_string(part) + "_";
    std::string text = "<Flair id=\"" + p +
                       "Sauce\">Ketchup, Mustard, 2 noflair</Flair>\n"
                       "<CustomerTime id=\"" +
                       p + "Time\">time 6000 3 600, 2 time 5000 4 500</CustomerTime>\n";
    for (int i = 0; i < 40; ++i)
        text += "<Item id=\"" + p + "Sandwich" + std::to_string(i) +
                "\">Sandwich BottomBun BeefPatty Cheese Lettuce Tomato TopBun, 2 Sandwich BottomBun ChickenPatty "
                "TopBun</Item>\n";
    // Each meal names sandwiches i and i + 1, so the last one reaches Sandwich30 of the 40 defined
    // above. Raising this count past 39 would name an undefined sandwich.
    for (int i = 0; i < 30; ++i)
        text += "<Item id=\"" + p + "Meal" + std::to_string(i) + "\" type=\"PickOneOrMore\" prunecat=\"Drink\">60 " +
                p + "Sandwich" + std::to_string(i) + " " + p + "Sauce, 50 LargeCola+, 40 LargeFries, 3* " + p +
                "Sandwich" + std::to_string(i + 1) + "</Item>\n";
    // Customers likewise reach up to Meal28 of 30. The part's total is 1 + 1 + 40 + 30 + 28 = 100
    // definitions.
    for (int i = 0; i < 28; ++i)
        text += "<Customer id=\"" + p + "Customer" + std::to_string(i) + "\" image=\"Standard\" time=\"" + p +
                "Time\" wait=\"4000\">" + p + "Meal" + std::to_string(i) + ", 2 " + p + "Meal" + std::to_string(i + 1) +
                "</Customer>\n";
    return text;
}

void MakeFiles(ScratchFiles& files)
{
    // This twin is made before game_more.xml exists, so the conversion cannot draw on the included
    // file; that one gets its own twin.
    files.Add("Game.xml", GameFile());
    files.Add("game_more.xml", GameLevels(70, 70));
    std::string main;
    for (int part = 0; part < 4; ++part) {
        files.Add("cust_part" + std::to_string(part) + ".xml", CustomerPart(part));
        main += "<IncludeFile path=\"cust_part" + std::to_string(part) + ".xml\"/>\n";
    }
    files.Add("cust.xml", main);
    // The customer files name food items, so the database and the combiner's prototypes are set up
    // here, before any parser runs.
    InitItemDatabase();
    gItemCombiner.CreatePrototypes();
}

const ScratchFiles& Files()
{
    static ScratchFiles files; // removed at exit
    // A static initialiser runs once, so the comma expression writes the files on the first call
    // and later calls from either benchmark reuse them. It must stay below files, which it fills.
    static const bool made = (MakeFiles(files), true);
    (void)made;
    return files;
}

int SmallLookup(const std::string& name)
{
    return name.size() == 1 ? name[0] - 'A' + 1 : -1;
}

void BM_GameFile140Levels(benchmark::State& state)
{
    const std::string path = Files().Path(state.range(0) != 0, "Game.xml");
    // One parser serves all passes, so the count check also shows that loading again replaces the
    // levels: adding to them would give 280 on the second pass.
    LevelParser parser;
    parser.mChoiceLookup = SmallLookup;
    for (auto _ : state) {
        if (!parser.LoadGameFile(path) || parser.GetLevelCount() != 140)
            state.SkipWithError(parser.GetErrorText().ToNarrow().c_str());
        // Index 139 is the last level and comes from the included file.
        benchmark::DoNotOptimize(parser.GetLevel(139));
    }
    state.SetLabel(state.range(0) ? "twin" : "text");
}
BENCHMARK(BM_GameFile140Levels)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CustomerFile400Definitions(benchmark::State& state)
{
    const std::string path = Files().Path(state.range(0) != 0, "cust.xml");
    LevelParser parser;
    for (auto _ : state) {
        // 280 is four parts of 40 sandwiches and 30 meals; the other 120 definitions (toppings,
        // times, customers) are not counted in mItems.
        if (!parser.LoadFile(path, false) || parser.mItems.size() != 280)
            state.SkipWithError(parser.GetErrorText().ToNarrow().c_str());
        benchmark::DoNotOptimize(parser.mCustomers.size());
    }
    state.SetLabel(state.range(0) ? "twin" : "text");
}
BENCHMARK(BM_CustomerFile400Definitions)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
