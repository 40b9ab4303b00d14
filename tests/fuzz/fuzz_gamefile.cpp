// Feeds arbitrary bytes to the game-file reader, as a text file when the
// first byte is even and as the file's binary twin when it is odd, then asks
// the level and stage queries about every level read.
#include "FuzzTarget.h"
#include "FuzzXml.h"

#include "game/items/ItemDatabase.h"
#include "game/levels/LevelParser.h"
#include "tools/checks/LevelReport.h"

KOVA_FUZZ_TARGET(gamefile)
{
    static Kova::Fuzz::NamedInput text("Game.xml");
    static Kova::Fuzz::NamedInput twin("Game.xml.bin");
    static const bool ready = (Kova::InitItemDatabase(), true);
    (void)ready;
    if (size == 0)
        return 0;
    const bool asTwin = data[0] & 1;
    Kova::Fuzz::NamedInput& input = asTwin ? twin : text;
    input.Set(data + 1, size - 1);
    Kova::LevelParser parser;
    parser.AddDefine("A");
    parser.mChoiceLookup = [](const std::string& name) { return name.size() < 4 ? int(name.size()) * 60 : -1; };
    (void)parser.LoadGameFile(input.Folder() + "Game.xml"); // the twin's text file is missing, so the twin is read
    size_t sum = Kova::DescribeStages(parser).size() + Kova::DescribeModes(parser).size();
    for (int i = -1; i <= parser.GetLevelCount(); ++i) {
        if (const Kova::LevelSettings* level = parser.GetLevel(i))
            sum += Kova::DescribeLevel(*level).size() + size_t(level->GetMedal(i * 100));
        int stage = 0, number = 0;
        sum += size_t(parser.GetStageAndLevel(i, stage, number)) + size_t(parser.GetStageOfLevel(i));
    }
    for (int stage = -2; stage <= Kova::LevelParser::kMaxStage + 1; ++stage)
        sum += size_t(parser.GetStageLevelCount(stage) + parser.GetStageLastLevel(stage) + parser.GetStageFirstLevel(stage));
    Kova::LevelParser other;
    parser.CopyRoomVisualsTo(other);
    return sum == 42 ? 0 : 0;
}
