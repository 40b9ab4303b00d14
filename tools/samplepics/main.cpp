// samplepics DATA_DIR TABLE.tsv OUT_FOLDER
// Draws sample dishes of every family from the real data (pictures,
// levels/Coords.xml and the item definitions of levels/ComplexItems.xml,
// evaluated by the level records' reader) into
// OUT_FOLDER as FAMILYnnnn.png, plus a hue strip. Headless: everything is
// drawn in software. A folder naming a parent ("..") is refused.

#include "game/app/GameGlobals.h"
#include "game/items/CoordParser.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemTypeUtils.h"
#include "game/items/SamplePicsTool.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelParser.h"
#include "tools/datatable/ResourceTable.h"
#include "tools/itemsheet/ItemPictures.h"

#include <cstdio>
#include <string>

using namespace Kova;

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: samplepics DATA_DIR TABLE.tsv OUT_FOLDER\n");
        return 2;
    }
    const std::string dataDir = argv[1];
    SamplePicsTool tool(argv[3]);
    if (!tool.IsUsable())
    {
        std::fprintf(stderr, "samplepics: refusing the folder %s (empty or naming \"..\")\n", argv[3]);
        return 2;
    }
    DataTable::ResourceTable table;
    std::string error;
    if (!table.Load(argv[2], error))
    {
        std::fprintf(stderr, "samplepics: %s\n", error.c_str());
        return 1;
    }
    InitItemDatabase();
    CoordParser coords;
    if (!coords.LoadFile(dataDir + "/levels/Coords.xml", false))
    {
        std::fprintf(stderr, "samplepics: %s\n", coords.GetErrorText().ToNarrow().c_str());
        return 1;
    }
    gItemCoords = coords.GetItems().data();
    SetItemDisplayTypeSource(&coords);
    gItemCombiner.CreatePrototypes();
    const std::string definitionFile = dataDir + "/levels/ComplexItems.xml";
    LevelParser definitions;
    definitions.mKeepDefinitionLists = true;
    if (!definitions.LoadFile(definitionFile, false))
    {
        std::fprintf(stderr, "samplepics: %s\n", definitions.GetErrorText().ToNarrow().c_str());
        return 1;
    }
    for (const RefHandle<EvalItem>& definition : definitions.mItemList)
        tool.mDefinitionIds.push_back(definition->mId);
    tool.mEvaluateDefinition = [samples = DefinitionFileSamples(definitionFile)](const std::string& id) {
        return samples(id, false);
    };
    const auto pictures = LoadItemPictures(table, dataDir);
    const int written = tool.WriteAll();
    gItemCombiner.Clear();
    SetItemDisplayTypeSource(nullptr);
    gItemCoords = nullptr;
    std::printf("samplepics: %d pictures in %s\n", written, argv[3]);
    return tool.mFailures == 0 ? 0 : 1;
}
