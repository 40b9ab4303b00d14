/*
 * Builds the item coordinates file by merging numbers worked out from the picture table into a
 * hand-written XML text. BuildCoords first computes the attributes of each named item type, then
 * copies the hand-written text through, adding to the first Item element of a type what that
 * element lacks. Types with attributes but no element of their own get a generated one ahead of
 * that text. Hand-written values therefore win over computed ones. CheckCoordsFile loads a
 * finished file with the game's own parser to see whether it is accepted.
 */
#include "CoordsGen.h"

#include "game/items/CoordParser.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemTypeUtils.h"
#include "game/items/SizeBadge.h"
#include "game/resources/ResourceIds.h"
#include "tools/datatable/ResourceTable.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace CoordsGen {

using Kova::ItemType;

namespace {

// In picture pixels, with y counted down from the top edge, so an anchor at the bottom has y equal
// to the height.
struct PictureGeometry
{
    int mWidth = 0;
    int mHeight = 0;
    int mAnchorX = 0;
    int mAnchorY = 0;
};

bool ParsePair(const std::string& text, char separator, int& a, int& b)
{
    char sep = 0;
    char tail = 0;
    // The fourth field is there to catch trailing text: "64x48" fills three fields and passes,
    // "64x48px" fills four and "64" one, and both are refused. a and b may have been written even
    // then.
    return std::sscanf(text.c_str(), "%d%c%d%c", &a, &sep, &b, &tail) == 3 && sep == separator;
}

// Size and anchor of a picture row; the anchor defaults to the bottom centre.
bool ReadGeometry(const DataTable::ResourceTable& table, Kova::ResourceId id, PictureGeometry& out,
                  std::string& error)
{
    const DataTable::Row* row = table.Find(Kova::ResourceIds::NameFromId(id));
    if (!row)
    {
        error = std::string("no picture row for ") + Kova::ResourceIds::NameFromId(id);
        return false;
    }
    const std::string where = "data/resource_table.tsv:" + std::to_string(row->mLine) + ": ";
    if (!ParsePair(row->Word("size"), 'x', out.mWidth, out.mHeight) || out.mWidth <= 0 || out.mHeight <= 0)
    {
        error = where + "picture without a size=WxH";
        return false;
    }
    // Set before the anchor word is read, so a row without one keeps them: 64x48 gives 32,48.
    out.mAnchorX = out.mWidth / 2;
    out.mAnchorY = out.mHeight;
    const std::string anchor = row->Word("anchor");
    if (!anchor.empty() && !ParsePair(anchor, ',', out.mAnchorX, out.mAnchorY))
    {
        error = where + "anchor is not x,y: " + anchor;
        return false;
    }
    return true;
}

// The container picture whose frame the type's back and front pictures share.
Kova::ResourceId ContainerFrame(ItemType type)
{
    // The front picture decides when there is one. RESOURCE_ID_NONE as the result tells
    // TableAttributes that the type has no container.
    const Kova::ResourceId front = Kova::GetContainerFrontImageId(type);
    return front != Kova::RESOURCE_ID_NONE ? front : Kova::GetContainerBackImageId(type);
}

// The number of the row's word, or the fallback when the row has none.
bool ReadNumber(const DataTable::Row& row, const std::string& key, double fallback, double& out, std::string& error)
{
    const std::string text = row.Word(key);
    char* end = nullptr;
    out = text.empty() ? fallback : std::strtod(text.c_str(), &end);
    // An empty text passes before end, still null, is looked at. Otherwise strtod must have used
    // at least one character and reached the end of the text: "1.5" passes, "1.5px" does not.
    if (text.empty() || (end != text.c_str() && *end == 0))
        return true;
    error = "data/resource_table.tsv:" + std::to_string(row.mLine) + ": " + key + " is not a number: " + text;
    return false;
}

// The size badge the art tool paints into a picture whose row has mark=S|L:
// its centre in picture pixels, its width and its letter.
bool AddBadgeAttributes(const DataTable::Row& row, const PictureGeometry& picture,
                        std::map<std::string, std::string>& attributes, std::string& error)
{
    const std::string mark = row.Word("mark");
    // A row without a mark is a success that adds no badge attributes.
    if (mark.empty())
        return true;
    double pad = 0, at = 0;
    if (!ReadNumber(row, "pad", Kova::kFoodPicturePad, pad, error) ||
        !ReadNumber(row, "markat", Kova::kSizeBadgeAt, at, error))
        return false;
    const Kova::SizeBadgeCircle badge = Kova::SizeBadgeIn(picture.mWidth, picture.mHeight, pad, at);
    attributes["badge"] = mark;
    attributes["badgex"] = std::to_string(std::lround(badge.mX));
    attributes["badgey"] = std::to_string(std::lround(badge.mY));
    // Doubled before rounding: a radius of 7.3 gives 15, where rounding first would give 14.
    attributes["badgesize"] = std::to_string(std::lround(2 * badge.mRadius));
    return true;
}

// The attributes the table gives a type: picture offsets, the container
// offset (centred, bottoms aligned), the icon row just above the picture and
// its size badge.
bool TableAttributes(const DataTable::ResourceTable& table, ItemType type,
                     std::map<std::string, std::string>& attributes, std::string& error)
{
    const Kova::ResourceId id = Kova::GetItemImageId(type);
    // A type with the blank picture keeps an empty set, which BuildCoords later leaves out.
    if (id == Kova::IMAGE_BLANKIMAGE_ID)
        return true;
    PictureGeometry picture;
    if (!ReadGeometry(table, id, picture, error))
        return false;
    attributes["ox"] = std::to_string(picture.mAnchorX);
    attributes["oy"] = std::to_string(picture.mAnchorY);
    // Counted from the anchor, where the picture's top edge is at -mAnchorY; the row lies 14 above
    // that. An anchor y of 48 gives -62.
    attributes["puy"] = std::to_string(-picture.mAnchorY - 14);
    // The row is certain to exist here, because ReadGeometry has already found it under the same
    // name.
    if (!AddBadgeAttributes(*table.Find(Kova::ResourceIds::NameFromId(id)), picture, attributes, error))
        return false;
    const Kova::ResourceId frame = ContainerFrame(type);
    if (frame == Kova::RESOURCE_ID_NONE)
        return true;
    PictureGeometry container;
    if (!ReadGeometry(table, frame, container, error))
        return false;
    // Negative when the container is larger: a 64x48 picture in an 80x60 container gives -8 and
    // -12.
    attributes["maskdx"] = std::to_string((picture.mWidth - container.mWidth) / 2);
    attributes["maskdy"] = std::to_string(picture.mHeight - container.mHeight);
    return true;
}

// Each attribute brings its own leading blank, so the result can be put straight after a tag's
// text. The map's order sorts them by name, which keeps the output the same from run to run.
std::string AttributeText(const std::map<std::string, std::string>& attributes, const std::set<std::string>& written)
{
    std::string text;
    for (const auto& [name, value] : attributes)
        if (!written.count(name))
            text += " " + name + "=\"" + value + "\"";
    return text;
}

// The names of the attributes of one start tag, lower-cased.
std::set<std::string> AttributeNames(const std::string& tag)
{
    static const std::regex attribute(R"(([A-Za-z_]+)\s*=)");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(tag.begin(), tag.end(), attribute); it != std::sregex_iterator(); ++it)
    {
        std::string name = (*it)[1].str();
        // The computed names are lower-case, so a hand-written "OX=" must also count as "ox", or
        // the attribute would be added a second time.
        for (char& c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        names.insert(name);
    }
    return names;
}

} // namespace

// Returns false at the first bad picture row, with error set and out untouched.
bool BuildCoords(const DataTable::ResourceTable& table, const std::string& handWritten, std::string& out,
                 std::string& error)
{
    // Comes first because the loop below and the lookup of type names both need the item database.
    Kova::InitItemDatabase();
    std::map<ItemType, std::map<std::string, std::string>> fromTable;
    for (ItemType type = 0; type < Kova::ITEM_TYPE_COUNT; ++type)
        if (Kova::GetItemName(type) && !TableAttributes(table, type, fromTable[type], error))
            return false;

    // The first Item element of each type takes the table's attributes it lacks.
    static const std::regex itemTag(R"(<Item\b([^>]*?)(/?)>)");
    // The word boundary keeps a name such as "subtype" from matching. The raw string needs its own
    // delimiter because the pattern itself contains a bracket followed by a quote.
    static const std::regex typeAttribute(R"re(\btype\s*=\s*"([^"]*)")re");
    std::string merged;
    std::set<ItemType> named;
    // Start of the text not yet copied; whatever lies between two Item tags goes over unchanged.
    auto last = handWritten.cbegin();
    for (auto it = std::sregex_iterator(handWritten.begin(), handWritten.end(), itemTag);
         it != std::sregex_iterator(); ++it)
    {
        const std::smatch& m = *it;
        merged.append(last, m[0].first);
        last = m[0].second;
        std::string attrs = m[1].str();
        std::smatch typeMatch;
        // typeMatch points into attrs, so the name has to be taken out before attrs is extended
        // below.
        const ItemType type = std::regex_search(attrs, typeMatch, typeAttribute)
                                  ? Kova::GetItemIdByName(typeMatch[1].str())
                                  : Kova::ITEM_TYPE_NONE;
        // insert succeeds only once per type, so later elements of the same type stay as written.
        // Elements with an unknown type or none are not recorded in named.
        if (Kova::IsValidItemType(type) && named.insert(type).second)
            attrs += AttributeText(fromTable[type], AttributeNames(attrs));
        // The optional slash was matched apart from the attributes, so the additions land before
        // it and the tag stays self-closing.
        merged += "<Item" + attrs + m[2].str() + ">";
    }
    merged.append(last, handWritten.cend());

    std::ostringstream text;
    text << "<!-- Made by tools/coordsgen from data/resource_table.tsv and data/levels/Coords.in.xml. -->\n";
    // Only types that passed the name test above can reach this output, so GetItemName gives a
    // text here.
    for (const auto& [type, attributes] : fromTable)
        if (!named.count(type) && !attributes.empty())
            text << "<Item type=\"" << Kova::GetItemName(type) << "\"" << AttributeText(attributes, {}) << "/>\n";
    text << merged;
    out = text.str();
    return true;
}

bool CheckCoordsFile(const std::string& path, std::string& error)
{
    // The item database is set up before the parser loads the file, as in BuildCoords.
    Kova::InitItemDatabase();
    Kova::CoordParser parser;
    if (parser.LoadFile(path, false))
        return true;
    error = parser.GetErrorText().ToNarrow();
    return false;
}

} // namespace CoordsGen
