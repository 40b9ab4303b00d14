// Feeds arbitrary bytes to the resource table reader and, when they read as
// a table, to the manifest writer and the sound recipe renderer.
#include "FuzzTarget.h"
#include "tools/audiogen/Sounds.h"
#include "tools/datatable/ResourceTable.h"
#include "tools/manifestgen/Manifest.h"

#include <cstddef>
#include <cstdint>
#include <string>

KOVA_FUZZ_TARGET(table)
{
    DataTable::ResourceTable table;
    std::string error;
    if (!table.Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.tsv", error))
        return 0;
    std::string xml;
    int pending = 0;
    (void)ManifestGen::BuildManifest(table, xml, pending, error);
    for (const DataTable::Row& row : table.Rows()) {
        AudioGen::Samples samples;
        // Long sounds only make the run slow, not deeper.
        if (row.mKind == "sound" && row.Word("len", "0").size() < 4)
            (void)AudioGen::RenderSound(row.mWords, samples, error);
    }
    return 0;
}
