/*
 * Turns the resource table into manifest text in one pass over its rows. A change of group closes
 * one section and opens the next, and each row that is more than a path adds one element with
 * escaped attributes. The text is built in a local string and handed over at the end, so a row
 * that fails leaves the caller's xml as it was.
 */
#include "Manifest.h"

#include <cstdlib>

namespace ManifestGen {

namespace {

std::string Escaped(const std::string& text)
{
    // Works character by character, so the "&" of a replacement is not escaped a second time: a<b
    // becomes a&lt;b.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Attr(const std::string& name, const std::string& value)
{
    return " " + name + "=\"" + Escaped(value) + "\"";
}

// The grid attributes of a picture; a count of 1 is the manifest's default.
std::string GridAttrs(const DataTable::Row& row)
{
    std::string attrs;
    for (const char* key : {"rows", "cols"}) {
        // Text that is not a number reads as 0 and is left out like a 1.
        const int count = std::atoi(row.Word(key, "1").c_str());
        if (count > 1)
            attrs += Attr(key, std::to_string(count));
    }
    return attrs;
}

// Adds to pending without resetting it; BuildManifest sets it to zero before the first row.
bool Element(const DataTable::Row& row, std::string& line, int& pending, std::string& error)
{
    const std::string where = "resource_table.tsv:" + std::to_string(row.mLine) + ": " + row.mName + ": ";
    if (row.mKind == "image") {
        // Until the picture generator has a recipe for it, a picture is a
        // placeholder, so the game still starts. Temporary: every picture row
        // gets its file from the picture generator.
        if (row.mPath.empty())
            ++pending;
        line = "<Image" + Attr("id", row.mName) + Attr("path", row.mPath.empty() ? "!empty" : row.mPath) +
               GridAttrs(row) + "/>";
        return true;
    }
    if (row.mPath.empty()) {
        error = where + "a " + row.mKind + " needs a file" + (row.mKind == "font" ? " or a !ref: to a font" : "");
        return false;
    }
    line = std::string(row.mKind == "font" ? "<Font" : "<Sound") + Attr("id", row.mName) + Attr("path", row.mPath) + "/>";
    return true;
}

} // namespace

bool BuildManifest(const DataTable::ResourceTable& table, std::string& xml, int& pending, std::string& error)
{
    std::string out = "<?xml version=\"1.0\"?>\n"
                      "<!-- Made from data/resource_table.tsv by manifestgen; edit the table, not this file. -->\n"
                      "<ResourceManifest>\n";
    std::string group;
    pending = 0;
    for (const DataTable::Row& row : table.Rows()) {
        if (row.IsPathOnly())
            continue;
        // Compares with the previous row only, so a group's rows have to stand together in the
        // table; a group that came back later would open a second section with the same id.
        if (row.mGroup != group) {
            out += group.empty() ? "" : "  </Resources>\n";
            group = row.mGroup;
            out += "  <Resources" + Attr("id", group) + ">\n";
        }
        std::string line;
        if (!Element(row, line, pending, error))
            return false;
        out += "    " + line + "\n";
    }
    out += group.empty() ? "" : "  </Resources>\n";
    xml = out + "</ResourceManifest>\n";
    return true;
}

} // namespace ManifestGen
