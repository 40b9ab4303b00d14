/*
 * Reads nested Story, Panel and Text or Bubble elements into mStories, which the getters then
 * serve by index. ParseDocument, ParseStory, ParsePanel and ParseChild each handle one level and
 * share mElement, which the next read overwrites, so what is needed from it must be copied first.
 * A level that meets something other than a start tag puts it back, so that ExpectEnd can check it
 * as the closing tag. When the base class reports a failed load, LoadFile drops the stories read
 * so far.
 */
#include "game/progress/StoryParser.h"

#include "OruLib/OruException.h"

namespace Kova {

namespace {

// Room kept ahead, so that the usual file never reallocates while it is read.
constexpr size_t kReservedStories = 20;
constexpr size_t kReservedPanels = 20;
constexpr size_t kReservedElements = 5;

// True when the text holds anything but spaces, tabs, carriage returns and line feeds.
bool IsNonBlank(const DualString& text)
{
    for (int i = 0; i < text.Length(); ++i) {
        const uint32_t c = text.CharAt(i);
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return true;
    }
    return false;
}

} // namespace

StoryParser::StoryParser()
{
    mStories.reserve(kReservedStories);
}

bool StoryParser::LoadFile(const std::string& path, bool showErrors)
{
    if (OruParser::LoadFile(path, showErrors))
        return true;
    Reset();
    return false;
}

void StoryParser::Reset()
{
    mStories.clear();
}

int StoryParser::GetPanelCount(int story) const
{
    if (story < 0 || story >= GetStoryCount())
        return 0;
    return static_cast<int>(mStories[static_cast<size_t>(story)].size());
}

const StoryPanel* StoryParser::GetPanel(int story, int panel) const
{
    // GetPanelCount gives 0 for a bad story index, so this one test covers both indexes.
    if (panel < 0 || panel >= GetPanelCount(story))
        return nullptr;
    return &mStories[static_cast<size_t>(story)][static_cast<size_t>(panel)];
}

// The next element with every directive carried out. Each included file
// gets its own reader, which must keep runs of spaces as well.
bool StoryParser::ReadElement()
{
    for (;;) {
        if (!NextElement(true))
            return false;
        if (!DoIncludeOrIfDef())
            return true;
        mXMLParser->mPreserveSpaces = true;
    }
}

void StoryParser::ParseDocument()
{
    Reset();
    mXMLParser->mPreserveSpaces = true;
    while (ReadElement()) {
        if (mElement.mType != XML_START || mElement.mValue != "Story")
            ThrowOruException("Expecting story section.");
        ParseStory();
    }
}

void StoryParser::ParseStory()
{
    // The story is added before its panels are read, so one without panels still takes up its
    // index.
    mStories.emplace_back().reserve(kReservedPanels);
    while (ReadElement()) {
        if (mElement.mType != XML_START) {
            PutBackElement();
            break;
        }
        if (mElement.mValue != "Panel")
            ThrowOruException("Expecting panel section.");
        ParsePanel(mStories.back());
    }
    ExpectEnd(true);
}

void StoryParser::ParsePanel(Story& story)
{
    RefHandle<StoryElement> own(new StoryElement(mElement));
    own->mImage = mElement.GetAttr("image");
    // A panel that names no picture takes over the name held by the first element of the panel
    // before it. This must happen before the emplace_back below, after which story.back() would be
    // the new panel itself.
    if (own->mImage.empty() && !story.empty() && !story.back().empty())
        own->mImage = story.back().front()->mImage;

    // The reference stays valid because nothing is added to story until this method returns.
    StoryPanel& panel = story.emplace_back();
    panel.reserve(kReservedElements);
    if (ReadElement()) {
        if (mElement.mType == XML_TEXT && IsNonBlank(mElement.mValue)) {
            own->mText = mElement.mValue;
            panel.push_back(own);
        } else {
            PutBackElement();
        }
    }
    while (ReadElement()) {
        if (mElement.mType != XML_START) {
            PutBackElement();
            break;
        }
        ParseChild(panel);
    }
    // A panel with neither text nor children keeps its own element, so no finished panel is empty
    // and its picture name is not lost.
    if (panel.empty())
        panel.push_back(own);
    ExpectEnd(true);
}

void StoryParser::ParseChild(StoryPanel& panel)
{
    int isText;
    if (mElement.mValue == "Text")
        isText = 1;
    else if (mElement.mValue == "Bubble")
        isText = 0;
    else
        ThrowOruException("Expecting text or bubble section.");
    RefHandle<StoryElement> element(new StoryElement(mElement));
    // The tag name decides the kind here and overrides what the constructor took from the "type"
    // attribute.
    element->mIsText = isText;
    // This replaces the child's start tag in mElement with its text, which is why the element is
    // built first.
    RequireElement(XML_TEXT, true);
    element->mText = mElement.mValue;
    panel.push_back(element);
    ExpectEnd(true);
}

} // namespace Kova
