#pragma once
// One narration text or speech bubble of a story panel, as the story file
// gives it: the element it was made from (its layout attributes), its text,
// and, on the element made from a Panel itself, the panel's picture.

#include "OruLib/DualString.h"
#include "OruLib/RefCount.h"
#include "OruLib/xml/XMLNode.h"

#include <string>

namespace Kova {

class StoryElement : public RefCount {
public:
    /// Copies the element; the kind follows its "type" ("Bubble", any case, is a bubble).
    explicit StoryElement(const XMLNode& node);

    XMLNode mNode;      ///< the element with its layout attributes
    std::string mImage; ///< the panel picture's name; only on a Panel's own element
    DualString mText;   ///< the text shown
    int mIsText;        ///< 1 a narration text, 0 a speech bubble
};

} // namespace Kova
