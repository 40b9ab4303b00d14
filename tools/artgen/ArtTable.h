// The picture rows of data/resource_table.tsv.
#pragma once

#include "Recipe.h"

#include <string>
#include <vector>

namespace ArtGen {

// Reads the table text (checked as the other data tools check it); keeps the
// rows of kind "image" (id rows and the path-only rows marked "-") with their
// recipes parsed, except pictures another tool makes (recipe "made=<tool> ...").
// False with "name:N: reason" in error on the first bad row.
[[nodiscard]] bool ReadArtTable(const std::string& text, const std::string& name, std::vector<Recipe>& rows,
                                std::string& error);

// A recipe of a picture that another build step makes ("made=<tool> size=WxH").
[[nodiscard]] bool IsMadeElsewhere(const std::string& recipe);

// A data-folder path we are willing to write: relative, below images/, made
// of letters, digits, '_', '-', '.' and '/', no empty or dot segments, ".png".
[[nodiscard]] bool IsSafeImagePath(const std::string& path);

} // namespace ArtGen
