/*
 * Turns parser output into text that tests can compare, and gives them scratch folders and files.
 * DumpElements calls NextElement until it returns false and prints each record with DumpNode,
 * which passes names and values through EscapeText so that unprintable characters stay visible.
 * TempDir creates its folder on construction and deletes it on destruction, so it has to live as
 * long as the files in it are needed.
 */
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace KovaTest {

std::string XmlFixtureDir()
{
    return std::string(KOVA_TEST_DIR) + "/oru/xml/";
}

std::string EscapeText(const Kova::DualString& text)
{
    std::string out;
    for (int32_t i = 0; i < text.Length(); ++i) {
        const uint32_t c = text.CharAt(i);
        char buf[16];
        if (c == '\\' || c == '"')
            std::snprintf(buf, sizeof buf, "\\%c", static_cast<char>(c));
        else if (c >= 0x20 && c < 0x7F)
            std::snprintf(buf, sizeof buf, "%c", static_cast<char>(c));
        else if (c <= 0xFF)
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
        else
            std::snprintf(buf, sizeof buf, "\\u%04X", c);
        out += buf;
    }
    return out;
}

std::string DumpNode(const Kova::XMLNode& node)
{
    static const char kKinds[] = "?SETIC";
    // The type number is an index into kKinds: 1 prints S, 2 prints E, and a number outside 0 to 5
    // prints a question mark instead of reading past the array.
    std::string line(1, node.mType >= 0 && node.mType <= 5 ? kKinds[node.mType] : '?');
    const bool quoted = node.mType == Kova::XML_TEXT || node.mType == Kova::XML_INSTRUCTION;
    line += quoted ? " \"" + EscapeText(node.mValue) + "\"" : " " + EscapeText(node.mValue);
    for (const auto& [name, value] : node.mAttributes)
        line += " " + EscapeText(name) + "=\"" + EscapeText(value) + "\"";
    return line;
}

std::string DumpElements(Kova::XMLParser& parser)
{
    std::string out;
    Kova::XMLNode node;
    while (parser.NextElement(node))
        out += DumpNode(node) + "\n";
    return parser.HasFailed() ? out + "ERROR: " + EscapeText(parser.GetErrorText()) : out + "END";
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that contains from is not
    // replaced again. from must not be empty.
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kovaxml.XXXXXX").string();
    // mkdtemp writes the real name over the X characters in pattern. On failure mPath stays empty,
    // and the destructor then deletes nothing.
    if (mkdtemp(pattern.data()))
        mPath = pattern + "/";
}

TempDir::~TempDir()
{
    if (!mPath.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
}

} // namespace KovaTest
