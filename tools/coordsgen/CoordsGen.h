#pragma once
// Builds the item coordinates file. The picture table gives each type's
// picture offsets (the anchor is the pixel at the item's position) and the
// offset of its container pictures; the hand-written file gives everything
// that is game design. An attribute written by hand wins over the table.

#include <string>

namespace DataTable {
class ResourceTable;
}

namespace CoordsGen {

// The coordinates text: generated Item elements for pictured types that the
// hand-written text never names, then the hand-written text with the table's
// attributes added to the first Item element of each type. False with the
// reason in error when a picture row lacks a usable size or anchor.
[[nodiscard]] bool BuildCoords(const DataTable::ResourceTable& table, const std::string& handWritten,
                               std::string& out, std::string& error);

// Reads the text at path with the game's coordinates reader; false with its
// message when it fails.
[[nodiscard]] bool CheckCoordsFile(const std::string& path, std::string& error);

} // namespace CoordsGen
