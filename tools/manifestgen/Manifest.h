#pragma once
// The resource manifest made from the resource table: one Resources section
// per group, in the table's order, each id in its group's run.

#include <string>

#include "tools/datatable/ResourceTable.h"

namespace ManifestGen {

// The manifest text. Picture rows whose file is not made yet (no path in the
// table) are declared "!empty" and counted in pending; fonts and sounds must
// have a file or (fonts) a "!ref:", otherwise false with the row's line.
[[nodiscard]] bool BuildManifest(const DataTable::ResourceTable& table, std::string& xml, int& pending,
                                 std::string& error);

} // namespace ManifestGen
