// Feeds arbitrary bytes to the story file reader as a file, then reads every
// element it kept as the story dialog does: its layout attributes (read
// leniently) and its picture name's check.
#include "FuzzTarget.h"
#include "FuzzXml.h"

#include "game/progress/StoryParser.h"
#include "game/screens/StoryDialog.h"
#include "game/screens/StoryItems.h"

KOVA_FUZZ_TARGET(story)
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
                const Kova::StoryTextItem item = Kova::MakeStoryText(*element);
                sum += item.mText.Length() + item.mX + item.mY + item.mWidth + item.mColor + item.mValign;
                sum += long(element->mImage.size()) + element->mIsText + Kova::IsSafeStoryPicture(element->mImage);
            }
    return sum == 42 ? 0 : 0;
}
