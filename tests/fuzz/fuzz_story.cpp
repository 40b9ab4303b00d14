// Feeds arbitrary bytes to the story file reader as a file, then walks every
// panel it kept, as the story dialog would.
#include "FuzzXml.h"

#include "game/progress/StoryParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Kova::Fuzz::NamedInput input("story.xml");
    input.Set(data, size);
    Kova::StoryParser parser;
    if (size > 0 && data[0] % 2 == 0)
        parser.AddDefine("full");
    if (!parser.LoadFile(input.Folder() + "story.xml", false) && parser.GetStoryCount() != 0)
        __builtin_trap();
    long sum = 0;
    for (int s = 0; s < parser.GetStoryCount(); ++s)
        for (int p = 0; p < parser.GetPanelCount(s); ++p)
            for (const auto& element : *parser.GetPanel(s, p)) {
                sum += element->mText.Length() + long(element->mImage.size()) + element->mIsText;
                sum += element->mNode.GetAttrInt("px1", -10) + element->mNode.GetAttrInt("y", 0);
            }
    return sum == 42 ? 0 : 0;
}
