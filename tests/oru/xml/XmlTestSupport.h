#pragma once
// Helpers shared by the XML tests: a readable dump of element records,
// scratch folders and whole-file reads and writes.

#include "OruLib/DualString.h"
#include "OruLib/xml/XMLNode.h"
#include "OruLib/xml/XMLParser.h"

#include <string>
#include <vector>

namespace KovaTest {

// The fixtures folder of these tests.
std::string XmlFixtureDir();
// A text with every character outside printable ASCII (and \ and ") escaped.
std::string EscapeText(const Kova::DualString& text);
// One line per record: S name a="1", E name, T "text", I "text".
std::string DumpNode(const Kova::XMLNode& node);
// Every element the parser reads, one DumpNode line each, then "END" or "ERROR: text".
std::string DumpElements(Kova::XMLParser& parser);
// The whole file, or an empty text when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Writes bytes to a file, creating its folders; fails the test on error.
void WriteWholeFile(const std::string& path, const std::string& bytes);
// Every occurrence of from in text replaced by to.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

// A scratch folder removed with its contents when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // The folder's path, ending in "/".
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

} // namespace KovaTest
