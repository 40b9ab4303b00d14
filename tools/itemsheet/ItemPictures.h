#pragma once
// Shared by the developer tools that draw items from the real data: every
// picture row of the resource table loaded from the data folder into its
// resource global.

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "tools/datatable/ResourceTable.h"

#include <memory>
#include <string>
#include <vector>

namespace Kova {

// The loaded pictures; they stay in their globals while the list lives.
std::vector<std::unique_ptr<MemoryImage>> LoadItemPictures(const DataTable::ResourceTable& table,
                                                           const std::string& dataDir);

} // namespace Kova
