/*
 * Copies a story's XML element and marks any type but "Bubble" as text.
 */
#include "game/progress/StoryElement.h"

#include "OruLib/TextUtil.h"

namespace Kova {

StoryElement::StoryElement(const XMLNode& node)
    : mNode(node), mIsText(CompareNoCase(node.GetAttr("type").c_str(), "Bubble") == 0 ? 0 : 1)
{
}

} // namespace Kova
