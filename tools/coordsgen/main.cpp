// coordsgen TABLE.tsv COORDS.in.xml OUT.xml
// Writes the item coordinates file and checks it with the game's reader.

#include "CoordsGen.h"

#include "tools/datatable/ResourceTable.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    // Wrong usage exits with 2 and a failed step with 1, so a calling script can tell them apart.
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: coordsgen TABLE.tsv COORDS.in.xml OUT.xml\n");
        return 2;
    }
    DataTable::ResourceTable table;
    std::string error;
    if (!table.Load(argv[1], error))
    {
        std::fprintf(stderr, "coordsgen: %s\n", error.c_str());
        return 1;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "coordsgen: cannot read %s\n", argv[2]);
        return 1;
    }
    std::ostringstream hand;
    hand << in.rdbuf();
    std::string coords;
    if (!CoordsGen::BuildCoords(table, hand.str(), coords, error))
    {
        std::fprintf(stderr, "coordsgen: %s\n", error.c_str());
        return 1;
    }
    // The text goes to a neighbour of OUT.xml first, so the old file stays untouched until the new
    // one has passed the game's reader.
    const std::string tmp = std::string(argv[3]) + ".tmp";
    // The unnamed stream closes at the end of this statement, so the text is flushed before
    // CheckCoordsFile opens it.
    std::ofstream(tmp, std::ios::binary | std::ios::trunc) << coords;
    if (!CoordsGen::CheckCoordsFile(tmp, error))
    {
        std::fprintf(stderr, "coordsgen: the made file does not load: %s\n", error.c_str());
        std::remove(tmp.c_str());
        return 1;
    }
    // This runs last, as the file under its final name must already be checked.
    if (std::rename(tmp.c_str(), argv[3]) != 0)
    {
        std::fprintf(stderr, "coordsgen: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
