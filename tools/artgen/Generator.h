// Draws the pictures of the table and writes them as PNG files.
#pragma once

#include "Recipe.h"

#include <string>
#include <vector>

namespace ArtGen {

// Draws one picture into PNG bytes; false with recipe.mError on a recipe
// problem (unknown kind, missing or unused parameter).
[[nodiscard]] bool RenderPng(const Recipe& recipe, std::vector<unsigned char>& png);

// Writes bytes to path unless the file already holds exactly them (so an
// unchanged picture keeps its time stamp); creates folders. False on an I/O error.
[[nodiscard]] bool WriteIfChanged(const std::string& path, const std::vector<unsigned char>& bytes);

// One contact sheet per group into sheetDir from the pictures in dataDir.
[[nodiscard]] bool WriteContactSheets(const std::vector<Recipe>& rows, const std::string& dataDir,
                                      const std::string& sheetDir, std::string& error);

} // namespace ArtGen
