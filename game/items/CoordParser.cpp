/*
 * Reads item coordinates and display type mappings from an XML document into new tables, and swaps
 * them with the live ones once the whole document has been read. An error throws before the swap,
 * so a bad document leaves the live data as it was. Elements take effect in document order: a
 * later Item changes just the attributes it names, and a copy sees its source as read so far.
 * Anchors need the final offsets, so they are worked out in a pass after the last element.
 */
#include "game/items/CoordParser.h"

#include "game/items/ItemDatabase.h"
#include "OruLib/OruException.h"

namespace Kova {

namespace {

// Splits a list at spaces and commas; runs of them count as one separator.
// Every other character, tabs and line breaks included, belongs to a word.
std::vector<std::string> SplitItemList(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text)
    {
        if (c != ' ' && c != ',')
        {
            word += c;
            continue;
        }
        if (!word.empty())
            words.push_back(std::move(word));
        // The moved-from string has no specified content, so it is cleared before the next word is
        // collected.
        word.clear();
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

// A missing attribute leaves the field alone, which lets a repeated or copied Item keep the values
// it does not name.
void ReadIntAttr(const XMLNode& node, const char* name, int32_t& field)
{
    int value = 0;
    if (node.FindAttrInt(name, value))
        field = value;
}

void ReadBoolAttr(const XMLNode& node, const char* name, bool& field)
{
    bool value = false;
    if (node.FindAttrBool(name, value))
        field = value;
}

// The size badge painted in the type's picture: its letter and its circle.
void ReadBadge(const XMLNode& node, ItemCoords& coords)
{
    std::string mark;
    if (node.FindAttr("badge", mark))
    {
        // With no badge attribute this check is skipped and an earlier or copied badge stays.
        if (mark != "S" && mark != "L")
            ThrowOruException("A size badge is S or L, not: %s", mark.c_str());
        coords.mBadge = mark[0];
    }
    ReadIntAttr(node, "badgex", coords.mBadgeX);
    ReadIntAttr(node, "badgey", coords.mBadgeY);
    ReadIntAttr(node, "badgesize", coords.mBadgeSize);
}

// Turns an unknown name into an exception, so callers can use the result as a table index without
// testing for ITEM_TYPE_NONE.
ItemType LookUpType(const std::string& name)
{
    const ItemType type = GetItemIdByName(name);
    if (type == ITEM_TYPE_NONE)
        ThrowOruException("Unknown type: %s", name.c_str());
    return type;
}

} // namespace

CoordParser::CoordParser() = default;

CoordParser::~CoordParser() = default;

ItemType CoordParser::FindDisplayType(const std::string& displayName, ItemType type) const
{
    const auto it = mDisplayTypes.find({displayName, type});
    // A pair without a mapping is shown as the type itself.
    return it == mDisplayTypes.end() ? type : it->second;
}

void CoordParser::ParseDocument()
{
    Reset();
    while (ExpectElement(XML_START))
    {
        if (mElement.mValue == "IncludeFile")
            DoIncludeFile();
        else if (mElement.mValue == "IfDef")
            DoIfDef();
        else
            ReadTopElement();
    }
    // This must follow the last element, since any later Item may still change an offset, and must
    // precede the swap, so that the live table never holds raw anchors.
    ApplyAnchorPass();
    mDisplayTypes.swap(*mNewDisplayTypes);
    // Records are swapped one by one, so references to the live records stay valid and show the
    // new values. References to their sub-items must not be kept across a parse, as the old lists
    // go away with the new table below.
    for (size_t i = 0; i < mItems.size(); ++i)
        std::swap(mItems[i], (*mNewItems)[i]);
    mNewDisplayTypes.reset();
    mNewItems.reset();
}

void CoordParser::Reset()
{
    // Making fresh tables also drops whatever an earlier parse left behind when it threw.
    mNewDisplayTypes = std::make_unique<DisplayTypeMap>();
    mNewItems = std::make_unique<ItemCoordsTable>(); // each record constructed at its defaults
}

void CoordParser::ReadTopElement()
{
    if (mElement.mValue == "Item")
        ReadItem();
    else if (mElement.mValue == "SubItem")
        ReadSubItem();
    else if (mElement.mValue == "DisplayType")
        ReadDisplayType();
    else
        ThrowUnexpectedElement();
    // The readers above leave the closing tag unread, so it is taken here for all three kinds.
    ExpectEnd(true);
}

void CoordParser::ThrowUnexpectedElement()
{
    DualString message("Unexpected element: ");
    message += mElement.mValue;
    throw OruException(message);
}

ItemType CoordParser::RequireType(const char* attribute)
{
    return LookUpType(mElement.RequireAttr(attribute));
}

void CoordParser::ReadItem()
{
    ItemCoordsTable& items = *mNewItems;
    const ItemType type = RequireType("type");
    ItemCoords& coords = items[size_t(type)];
    const std::string& copyName = mElement.GetAttr("copy");
    if (!copyName.empty())
    {
        // The source is looked up in the new table, so it has to stand earlier in the document;
        // otherwise the copy takes mere defaults.
        const ItemType from = GetItemIdByName(copyName);
        if (from == ITEM_TYPE_NONE)
            ThrowOruException("Unknown copy type: %s", copyName.c_str());
        if (from != type)
            coords = items[size_t(from)];
        // Sub-items are dropped unless subcopy is set. This also holds when a type names itself as
        // the source: its coordinates stay, but its list is emptied.
        if (!mElement.GetAttrBool("subcopy", false))
            coords.mSubItems.clear();
    }
    ReadItemCoords(coords);
    ReadItemBody(coords);
}

// Sub-items, then an optional ingredient list; the Item end is left for
// the document loop.
void CoordParser::ReadItemBody(ItemCoords& coords)
{
    for (;;)
    {
        if (!NextElement(true))
            return;
        if (mElement.mType == XML_START)
        {
            // Inside an Item the only child element allowed is SubItem; each one is appended, even
            // if its id is already in the list.
            if (mElement.mValue != "SubItem")
                ThrowUnexpectedElement();
            coords.mSubItems.emplace_back();
            ReadSubItemCoords(coords.mSubItems.back());
            ExpectEnd(true);
            continue;
        }
        if (mElement.mType == XML_TEXT)
        {
            // The ingredient list ends the body: the caller expects the closing tag next, so
            // sub-items have to come before the text.
            ReadRecipe();
            return;
        }
        // The closing tag goes back to the parser because ReadTopElement still expects to read it.
        PutBackElement();
        return;
    }
}

void CoordParser::ReadItemCoords(ItemCoords& coords)
{
    // An item's record carries the sub-item fields as well, so both kinds share one reader for
    // them.
    ReadSubItemCoords(coords);
    const XMLNode& e = mElement;
    ReadIntAttr(e, "ox", coords.mOX);
    ReadIntAttr(e, "oy", coords.mOY);
    ReadIntAttr(e, "pux", coords.mPUX);
    ReadIntAttr(e, "puy", coords.mPUY);
    ReadIntAttr(e, "maskdx", coords.mMaskDX);
    ReadIntAttr(e, "maskdy", coords.mMaskDY);
    ReadIntAttr(e, "dupextraheight", coords.mDupExtraHeight);
    ReadIntAttr(e, "condimentx", coords.mCondimentX);
    ReadIntAttr(e, "condimenty", coords.mCondimentY);
    ReadIntAttr(e, "condimenticonx", coords.mCondimentIconX);
    ReadIntAttr(e, "idx", coords.mIdX);
    ReadIntAttr(e, "idy", coords.mIdY);
    ReadIntAttr(e, "condimenticony", coords.mCondimentIconY);
    ReadIntAttr(e, "brightness", coords.mBrightness);
    ReadIntAttr(e, "price", coords.mPrice);
    ReadIntAttr(e, "availpri", coords.mAvailPri);
    ReadBadge(e, coords);
    float mult = 0;
    if (e.FindAttrFloat("angerdecmult", mult))
        coords.mAngerDecMult = mult;
    ReadBoolAttr(e, "conveyor", coords.mConveyor);
    ReadBoolAttr(e, "icon", coords.mIcon);
    ReadBoolAttr(e, "allowpowerup", coords.mAllowPowerup);
    ReadBoolAttr(e, "allowrightclick", coords.mAllowRightClick);
    // The anchor keeps the offsets of the first definition; the anchor pass
    // turns them into offsets from the final ones.
    if (coords.mAnchorX == COORD_UNSET)
        coords.mAnchorX = coords.mOX;
    if (coords.mAnchorY == COORD_UNSET)
        coords.mAnchorY = coords.mOY;
}

void CoordParser::ReadSubItemCoords(SubItemCoords& coords)
{
    const XMLNode& e = mElement;
    e.FindAttr("id", coords.mId);
    ReadIntAttr(e, "absx", coords.mAbsX);
    ReadIntAttr(e, "absy", coords.mAbsY);
    ReadIntAttr(e, "adjustx", coords.mAdjustX);
    ReadIntAttr(e, "adjusty", coords.mAdjustY);
    ReadIntAttr(e, "layer", coords.mLayer);
    ReadIntAttr(e, "height", coords.mHeight);
}

// Adds a sub-item to a type from outside its Item. A later Item for that type with a copy
// attribute but no subcopy removes it again.
void CoordParser::ReadSubItem()
{
    const ItemType type = RequireType("type");
    std::vector<SubItemCoords>& subItems = (*mNewItems)[size_t(type)].mSubItems;
    subItems.emplace_back();
    ReadSubItemCoords(subItems.back());
}

void CoordParser::ReadDisplayType()
{
    const std::string typeName = mElement.RequireAttr("type");
    const std::string displayName = mElement.RequireAttr("display");
    const ItemType type = LookUpType(typeName);
    const ItemType display = LookUpType(displayName);
    // The element must contain text: the list of display names for which the type takes this look.
    RequireElement(XML_TEXT, true);
    for (std::string& name : SplitItemList(mElement.mValue.ToNarrow()))
        mNewDisplayTypes->try_emplace({std::move(name), type}, display);
}

// The ingredient list of an Item: every name must be an item type. Nothing
// in the game reads recipes from this file, so the list is not kept.
void CoordParser::ReadRecipe()
{
    for (const std::string& name : SplitItemList(mElement.mValue.ToNarrow()))
        if (GetItemIdByName(name) == ITEM_TYPE_NONE)
            ThrowOruException("Unknown item type: %s", name.c_str());
}

void CoordParser::ApplyAnchorPass()
{
    for (ItemCoords& coords : *mNewItems)
    {
        // Turns the stored first offset into a distance from the final one: first 10 and final 14
        // give -4. A record that no Item defined gets 0. Running this twice would subtract the
        // offset twice, so it runs once per parse.
        coords.mAnchorX = coords.mAnchorX == COORD_UNSET ? 0 : coords.mAnchorX - coords.mOX;
        coords.mAnchorY = coords.mAnchorY == COORD_UNSET ? 0 : coords.mAnchorY - coords.mOY;
    }
}

} // namespace Kova
