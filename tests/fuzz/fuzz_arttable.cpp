// Feeds arbitrary bytes to the picture generator's table reader, then reads
// every parameter of every row it accepts the way the drawings do.
#include "FuzzTarget.h"
#include "ArtTable.h"

#include <cstddef>
#include <cstdint>
#include <string>

KOVA_FUZZ_TARGET(arttable)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ArtGen::Recipe> rows;
    std::string error;
    if (!ArtGen::ReadArtTable(text, "table", rows, error))
        return 0;
    for (const ArtGen::Recipe& row : rows) {
        for (const auto& [key, value] : row.mValues) {
            (void)row.Num(key, 0);
            (void)row.Int(key, 0);
            (void)row.Color(key, "000000");
            (void)row.List(key);
        }
        (void)row.UnusedKey();
        (void)ArtGen::IsSafeImagePath(row.mPath);
    }
    return 0;
}
