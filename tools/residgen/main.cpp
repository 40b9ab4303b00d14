// residgen TABLE.tsv OUTDIR
// Writes the game's resource-id code (ResourceIdTable.h and .cpp) from the id
// table: one row per id in id order, tab-separated, '#' lines are comments.
// Only the first three columns (id string, group, kind) are read; columns
// after them belong to the data pipeline. The table is checked before anything
// is written, so a bad row stops the build with its file and line.

#include "ResourceTable.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: residgen TABLE.tsv OUTDIR\n");
    return 2;
}

// Writes only when the text differs, so an unchanged table rebuilds nothing.
bool WriteIfChanged(const std::string& path, const std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (in)
    {
        std::ostringstream old;
        old << in.rdbuf();
        if (old.str() == text)
            return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out)
    {
        std::fprintf(stderr, "residgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    ResidGen::ResourceTable table;
    std::string error;
    if (!table.Load(argv[1], error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::string dir = argv[2];
    if (!WriteIfChanged(dir + "/ResourceIdTable.h", table.WriteHeader()) ||
        !WriteIfChanged(dir + "/ResourceIdTable.cpp", table.WriteSource()))
        return 1;
    return 0;
}
