/*
 * Turns Item elements into lists of recipes, from a file or from text in memory. Both entry points
 * only prepare an XMLParser and hand it to ReadAll, which collects one definition per Item and
 * passes the element's text to ParseRecipes. The first error message ends the reading, and the
 * caller's list is replaced only after a full success.
 */
#include "game/items/DishDefinitions.h"

#include "game/items/ItemDatabase.h"
#include "OruLib/xml/XMLParser.h"

#include <sstream>

namespace Kova {

namespace {

// Parses one Item element's text; false with the message on an unknown name.
bool ParseRecipes(const std::string& text, std::vector<DishRecipe>& recipes, std::string& error)
{
    std::stringstream entries(text);
    std::string entry;
    while (std::getline(entries, entry, ','))
    {
        std::stringstream tokens(entry);
        std::string name;
        DishRecipe recipe;
        while (tokens >> name)
        {
            const ItemType type = GetItemIdByName(name);
            if (type == ITEM_TYPE_NONE)
            {
                error = "Unknown item type: " + name;
                return false;
            }
            // ITEM_TYPE_NONE marks that no name has been read yet, which works because that value
            // was refused above. An entry "A B C" gives dish type A with parts B and C.
            if (recipe.mDishType == ITEM_TYPE_NONE)
                recipe.mDishType = type;
            else
                recipe.mParts.push_back(type);
        }
        // Blank entries, such as one after a trailing comma, add no recipe.
        if (recipe.mDishType != ITEM_TYPE_NONE)
            recipes.push_back(std::move(recipe));
    }
    return true;
}

bool ReadAll(XMLParser& parser, const std::string& name, std::vector<DishDefinition>& out, std::string& error)
{
    std::vector<DishDefinition> read;
    XMLNode node;
    DishDefinition* open = nullptr;
    std::string message;
    while (message.empty() && parser.NextElement(node))
    {
        if (node.mType == XML_START && node.mValue.ToNarrow() == "Item")
        {
            read.push_back(DishDefinition{node.GetAttr("id"), {}});
            // Taken anew after each push_back, which may move the elements and leave an older
            // pointer dangling.
            open = &read.back();
            if (open->mId.empty())
                message = "id parameter required";
        }
        else if (node.mType == XML_END && node.mValue.ToNarrow() == "Item")
            open = nullptr;
        else if (node.mType == XML_TEXT && open)
            (void)ParseRecipes(node.mValue.ToNarrow(), open->mRecipes, message);
    }
    // The loop also ends when the parser fails, so this tells an error from the end of the
    // document.
    if (parser.HasFailed())
        message = parser.GetErrorText().ToNarrow();
    if (!message.empty())
    {
        error = name + "(" + std::to_string(parser.mLineNum) + "): " + message;
        return false;
    }
    out.swap(read);
    return true;
}

} // namespace

bool ReadDishDefinitions(const std::string& path, std::vector<DishDefinition>& out, std::string& error)
{
    XMLParser parser;
    if (!parser.OpenXmlFile(path, false))
    {
        error = path + ": " + parser.GetErrorText().ToNarrow();
        return false;
    }
    return ReadAll(parser, path, out, error);
}

bool ReadDishDefinitionsText(const std::string& text, const std::string& name, std::vector<DishDefinition>& out,
                             std::string& error)
{
    XMLParser parser;
    parser.SetText(DualString(text));
    return ReadAll(parser, name, out, error);
}

} // namespace Kova
