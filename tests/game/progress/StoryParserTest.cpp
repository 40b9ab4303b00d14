// The story file reader: elements made, pictures carried and inherited, the
// error texts, the directives, and the game's own story file.

#include "game/progress/StoryParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using namespace Kova;

std::string TempPath(const std::string& name)
{
    return ::testing::TempDir() + "/" + name;
}

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// parser opens it. An existing file of that name is emptied first, which lets the cases table
// reuse one name. Binary mode keeps the text byte for byte.
void WriteText(const std::string& name, const std::string& text)
{
    std::ofstream(TempPath(name), std::ios::binary) << text;
}

// The stories read, one per line: each panel in braces, each element as its
// kind (T text, B bubble), its picture after '@' when it has one, and its text.
std::string Describe(const StoryParser& parser)
{
    std::string out;
    for (int s = 0; s < parser.GetStoryCount(); ++s) {
        for (int p = 0; p < parser.GetPanelCount(s); ++p) {
            out += "{";
            // GetPanel returns null for an index outside the file. The loop bounds come from the
            // parser's own counts, so the pointer can be followed here.
            for (const auto& e : *parser.GetPanel(s, p)) {
                out += e->mIsText ? "T" : "B";
                if (!e->mImage.empty())
                    out += "@" + e->mImage;
                out += ":" + e->mText.ToUtf8() + ";";
            }
            out += "}";
        }
        // A story without panels still leaves its line break. The "no stories" case therefore
        // expects "\n" and not an empty text: the file holds one story with nothing in it.
        out += "\n";
    }
    return out;
}

// One row of the table: the label shown on failure, the file's whole content and the expected
// outcome.
struct ParseCase {
    const char* mName;
    const char* mXml;
    const char* mWant; // Describe's text, or "!" and the start of the error
};

// The picture rules these rows pin down: a panel's picture goes to the element made from its
// leading text, or to the single empty text of an empty panel. When the panel has only child
// elements, the picture is dropped and the next panel finds none to inherit. An empty image
// attribute counts as no picture, and an inherited picture is passed on again, so "Three" still
// shows a.png two panels later. Inheritance ends with the story.
const ParseCase kParseCases[] = {
    {"leading text carries the picture", "<Story><Panel image=\"a.png\">Hello<Bubble>Hi</Bubble></Panel></Story>",
     "{T@a.png:Hello;B:Hi;}\n"},
    {"children only drop the picture, and the next panel inherits none",
     "<Story><Panel image=\"a.png\"><Text>One</Text><Bubble>Two</Bubble></Panel><Panel>Three</Panel></Story>",
     "{T:One;B:Two;}{T:Three;}\n"},
    {"an empty panel keeps its picture", "<Story><Panel image=\"a.png\"/></Story>", "{T@a.png:;}\n"},
    {"an empty panel with an end tag", "<Story><Panel image=\"a.png\"></Panel></Story>", "{T@a.png:;}\n"},
    {"a panel without picture takes the previous panel's",
     "<Story><Panel image=\"a.png\">One</Panel><Panel>Two</Panel><Panel image=\"\">Three</Panel></Story>",
     "{T@a.png:One;}{T@a.png:Two;}{T@a.png:Three;}\n"},
    {"the first panel of a story inherits nothing",
     "<Story><Panel image=\"a.png\">One</Panel></Story><Story><Panel>Two</Panel></Story>",
     "{T@a.png:One;}\n{T:Two;}\n"},
    {"type is compared without case", "<Story><Panel type=\"bubble\" image=\"a.png\">Hi</Panel></Story>",
     "{B@a.png:Hi;}\n"},
    {"an unknown type is a text", "<Story><Panel type=\"Speech\">Hi</Panel></Story>", "{T:Hi;}\n"},
    {"element names decide the kind of children", "<Story><Panel><Text type=\"Bubble\">A</Text></Panel></Story>",
     "{T:A;}\n"},
    {"runs of spaces stay", "<Story><Panel>Two  spaces<Text>and   three</Text></Panel></Story>",
     "{T:Two  spaces;T:and   three;}\n"},
    {"a blank leading text is no text", "<Story><Panel image=\"a.png\">   <Bubble>Hi</Bubble></Panel></Story>",
     "{B:Hi;}\n"},
    {"no stories", "<!-- nothing --><Story></Story>", "\n"},
    {"a bubble without text", "<Story><Panel><Bubble></Bubble></Panel></Story>", "!Expecting element text"},
    {"a panel at the top level", "<Panel>Hi</Panel>", "!Expecting story section."},
    {"text at the top level", "Hello<Story></Story>", "!Expecting story section."},
    {"another element in a story", "<Story><Page>Hi</Page></Story>", "!Expecting panel section."},
    {"another element in a panel", "<Story><Panel><Caption>Hi</Caption></Panel></Story>",
     "!Expecting text or bubble section."},
    {"names are compared with case", "<Story><Panel><bubble>Hi</bubble></Panel></Story>",
     "!Expecting text or bubble section."},
    {"an unclosed panel", "<Story><Panel>Hi", "!Unexpected End of File"},
    {"an unclosed story", "<Story><Panel>Hi</Panel>", "!Expecting end element"},
    {"text after a child", "<Story><Panel><Text>A</Text>stray</Panel></Story>", "!Expecting end element"},
    {"an IfDef picks its branch",
     "<Story><IfDef val=\"demo\"><Panel>Demo</Panel></IfDef><IfDef val=\"full\"><Panel>Full</Panel></IfDef>"
     "</Story>",
     "{T:Full;}\n"},
};

TEST(StoryParserTest, CasesTable)
{
    for (const ParseCase& c : kParseCases) {
        WriteText("story_case.xml", c.mXml);
        // A new parser for each case, so no story, error text or define carries over from the row
        // before.
        StoryParser parser;
        // The define has to be set before loading, because the IfDef row is decided while the file
        // is read: "full" keeps its panel and "demo" loses it.
        parser.AddDefine("full");
        const bool loaded = parser.LoadFile(TempPath("story_case.xml"), false);
        const std::string want = c.mWant;
        if (want[0] == '!') {
            EXPECT_FALSE(loaded) << c.mName;
            // Searching backwards from position 0 can only match at the very start, so this is a
            // "starts with" test. Whatever the parser adds after the expected words is accepted.
            // The substr drops the '!' mark.
            EXPECT_EQ(parser.GetErrorText().ToUtf8().rfind(want.substr(1), 0), 0u)
                << c.mName << ": " << parser.GetErrorText().ToUtf8();
            EXPECT_EQ(parser.GetStoryCount(), 0) << c.mName << ": nothing of a failed file stays";
        } else {
            EXPECT_TRUE(loaded) << c.mName << ": " << parser.GetErrorText().ToUtf8();
            EXPECT_EQ(Describe(parser), want) << c.mName;
        }
    }
}

// The included story must land between the two of the main file, in reading order. Double spaces
// are checked in the part and again after it, so the include must not change how spaces are
// handled once the main file goes on. "Last  one" has no picture, because b.png belongs to another
// story.
TEST(StoryParserTest, IncludedFileKeepsSpacesAndAddsStories)
{
    WriteText("story_part.xml", "<Story><Panel image=\"b.png\">In  the part</Panel></Story>");
    WriteText("story_main.xml", "<Story><Panel>First</Panel></Story><IncludeFile path=\"story_part.xml\"/>"
                                "<Story><Panel>Last  one</Panel></Story>");
    StoryParser parser;
    ASSERT_TRUE(parser.LoadFile(TempPath("story_main.xml"), false)) << parser.GetErrorText().ToUtf8();
    EXPECT_EQ(Describe(parser), "{T:First;}\n{T@b.png:In  the part;}\n{T:Last  one;}\n");
}

// The element made from leading text keeps the attributes of its panel, and a child keeps its own.
// Each default passed here differs from the expected value, so a lost attribute fails the check.
// The value "0x20" is read as hexadecimal and gives 32.
TEST(StoryParserTest, LayoutAttributesAreKeptOnTheElement)
{
    WriteText("story_attrs.xml",
              "<Story><Panel image=\"a.png\" x=\"12\" tint=\"true\">A<Bubble px1=\"40\" pymid=\"0x20\">B</Bubble>"
              "</Panel></Story>");
    StoryParser parser;
    ASSERT_TRUE(parser.LoadFile(TempPath("story_attrs.xml"), false));
    const StoryPanel* panel = parser.GetPanel(0, 0);
    // Both checks must stop the test, because the lines below follow the pointer and index two
    // elements.
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->size(), 2u);
    EXPECT_EQ((*panel)[0]->mNode.GetAttrInt("x", 0), 12);
    EXPECT_TRUE((*panel)[0]->mNode.GetAttrBool("tint", false));
    EXPECT_EQ((*panel)[1]->mNode.GetAttrInt("px1", -10), 40);
    EXPECT_EQ((*panel)[1]->mNode.GetAttrInt("pymid", 0), 32);
}

// The file has one story with two panels, so story 0 and panels 0 and 1 are the valid indexes.
// Story 1 and panel 2 lie just past the end. A wrong index gives a count of 0 or a null panel,
// never a neighbour's data.
TEST(StoryParserTest, IndexesOutsideTheFile)
{
    WriteText("story_small.xml", "<Story><Panel>A</Panel><Panel>B</Panel></Story>");
    StoryParser parser;
    ASSERT_TRUE(parser.LoadFile(TempPath("story_small.xml"), false));
    EXPECT_EQ(parser.GetPanelCount(0), 2);
    for (int story : {-1, 1, 1000})
        EXPECT_EQ(parser.GetPanelCount(story), 0) << story;
    EXPECT_EQ(parser.GetPanel(0, 2), nullptr);
    EXPECT_EQ(parser.GetPanel(0, -1), nullptr);
    EXPECT_EQ(parser.GetPanel(-1, 0), nullptr);
    EXPECT_NE(parser.GetPanel(0, 1), nullptr);
}

// A second load replaces the stories instead of adding to them, so the count stays 1. A load that
// fails also drops what was read before, leaving 0 and not the old story.
TEST(StoryParserTest, ReloadStartsFromScratch)
{
    WriteText("story_reload.xml", "<Story><Panel>A</Panel></Story>");
    StoryParser parser;
    ASSERT_TRUE(parser.LoadFile(TempPath("story_reload.xml"), false));
    ASSERT_TRUE(parser.LoadFile(TempPath("story_reload.xml"), false));
    EXPECT_EQ(parser.GetStoryCount(), 1);
    EXPECT_FALSE(parser.LoadFile(TempPath("no_such_story.xml"), false));
    EXPECT_EQ(parser.GetStoryCount(), 0);
}

TEST(StoryParserTest, TheGamesStoryFile)
{
    StoryParser parser;
    // The path is joined by the preprocessor from neighbouring literals, so KOVA_TEST_DIR must be
    // defined as a quoted string.
    ASSERT_TRUE(parser.LoadFile(KOVA_TEST_DIR "/../data/properties/story.xml", false))
        << parser.GetErrorText().ToUtf8();
    ASSERT_EQ(parser.GetStoryCount(), 9);
    EXPECT_EQ(parser.GetPanelCount(0), 7);
    // The loop over the ending's panels below uses the same 12. Change both together when the
    // ending grows or shrinks, since GetPanel gives null for a panel that is not there.
    EXPECT_EQ(parser.GetPanelCount(8), 12);
    // Stories 1 to 7 lie between the opening and the ending and are held to a range of 4 to 6
    // panels, so one can gain or lose a panel within it without a change here.
    for (int s = 1; s <= 7; ++s) {
        EXPECT_GE(parser.GetPanelCount(s), 4) << s;
        EXPECT_LE(parser.GetPanelCount(s), 6) << s;
    }
    // The ending's ship from its seventh panel on, and only there.
    for (int p = 0; p < 12; ++p)
        EXPECT_EQ((*parser.GetPanel(8, p))[0]->mImage == "!aliens", p >= 6) << p;
    // Every panel shows a picture.
    for (int s = 0; s < 9; ++s)
        for (int p = 0; p < parser.GetPanelCount(s); ++p)
            EXPECT_FALSE((*parser.GetPanel(s, p))[0]->mImage.empty()) << s << "/" << p;
}

} // namespace
