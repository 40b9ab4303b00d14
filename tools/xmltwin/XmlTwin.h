#pragma once
// Makes the binary twin of an XML data file: the flat element stream of the
// text reader, already tokenised, as the readers of twins expect it.

#include "OruLib/DualString.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kova {

// Reads the XML file at path with the text reader and writes the twin's
// bytes into out. With preserveSpaces, runs of spaces in element text are
// kept (as readers that set XMLParser::mPreserveSpaces see them). False with
// the reader's error, its line and the file, when the file does not read.
[[nodiscard]] bool BuildXmlTwin(const std::string& path, bool preserveSpaces, std::vector<uint8_t>& out,
                                DualString& error);

} // namespace Kova
