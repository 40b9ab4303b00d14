// The story screen on the real game headless: reading a story with the
// arrows and where its end leads (first level, map with or without a new
// building, credits), the skip link, the layout of bubbles and texts, the
// ship scene's porthole, refused picture names, and screenshots of a panel
// with narration and bubbles, the office with its clock and the ship.

#include "game/screens/StoryScreen.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/widgets/controls/HyperlinkWidget.h"
#include "OruLib/TextUtil.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/StoryDialog.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "game/screens/CreditsScreen.h"
#include "tools/artgen/StorySubjects.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using namespace Kova;
using KovaTest::MenuFixture;
using KovaTest::kTransition;
using KovaTest::RunUpdates;
using KovaTest::ScreenGolden;

class StoryScreenTest : public MenuFixture {
protected:
    /// The game started with a player at the level and the menu's intro
    /// over; false when the build made no game data.
    bool Begin(int level)
    {
        StartGame(level);
        if (!mApp)
            return false;
        FinishIntro();
        return true;
    }
    /// Opens a story through the application and runs the transition.
    StoryDialog* OpenStory(int story, bool replay)
    {
        EXPECT_TRUE(mApp->GoToStory(story, replay));
        EXPECT_TRUE(RunUpdates(*mApp, kTransition));
        return Dialog();
    }
    StoryScreen* Screen() const { return dynamic_cast<StoryScreen*>(mApp->mStoryScreen); }
    StoryDialog* Dialog() const { return Screen() ? Screen()->GetDialog() : nullptr; }
    /// Presses the right arrow until the story is left; the panels seen.
    int ReadToTheEnd()
    {
        int panels = 0;
        while (StoryDialog* dialog = Dialog()) {
            if (mApp->mTransition)
                break;
            EXPECT_FALSE(dialog->mPrevButton->mVisible == (dialog->mPanel == 0)) << dialog->mPanel;
            ++panels;
            KovaTest::ClickWidget(*mApp, dialog->mNextButton.get());
        }
        RunTransition();
        return panels;
    }
    /// Runs a transition to its end. Where it starts a level, the level's
    /// load may end the program while the levels are still being made; the
    /// retry box it showed tells that the level start was reached.
    void RunTransition()
    {
        try {
            EXPECT_TRUE(RunUpdates(*mApp, kTransition));
        } catch (const KovaTest::ProgramEnded&) {
            ASSERT_FALSE(mApp->mBoxes.empty());
            EXPECT_EQ(mApp->mBoxes.back().mTitle, "Game.xml error");
        }
    }
    /// The first level's start was reached: its begin screen or board, or the
    /// board's attempt to load the level.
    bool AtLevelStart() const
    {
        return mApp->mBoard || mApp->mBeginLevelScreen ||
               (!mApp->mBoxes.empty() && mApp->mBoxes.back().mTitle == "Game.xml error");
    }
    /// Replaces the story file with the text for the rest of the test.
    void UseStoryText(const std::string& text)
    {
        const std::string path = ::testing::TempDir() + "/story_screen.xml";
        std::ofstream(path) << text;
        ASSERT_TRUE(mApp->mStoryParser->LoadFile(path, false)) << mApp->mStoryParser->GetErrorText().ToUtf8();
    }
    /// The screen against its golden, inside the panel (picture, clock,
    /// bubbles, texts, ship). The edges of the frame drawn around it as a
    /// tiled box come out a pixel apart from run to run, and a few pixels of
    /// the picture one level apart, so a channel may differ by 2 there.
    void ExpectScreen(const std::string& name)
    {
        auto shot = KovaTest::Screenshot(*mApp);
        const Point dialog = Dialog()->GetAbsolutePosition();
        const int left = dialog.mX + (StoryDialog::kWidth - kStoryPanelWidth) / 2;
        const int top = dialog.mY + kStoryPanelTop;
        KovaTest::ExpectRegionMatchesGoldenPng(shot->GetBits(), shot->mWidth, shot->mHeight, ScreenGolden(name), left, top,
                                               kStoryPanelWidth, kStoryPanelHeight, 2);
    }
    /// The dialog drawn alone.
    std::unique_ptr<MemoryImage> DrawDialog(StoryDialog& dialog)
    {
        auto image = std::make_unique<MemoryImage>();
        image->Create(dialog.mWidth, dialog.mHeight);
        Graphics g(image.get());
        dialog.Draw(&g);
        return image;
    }
};

TEST_F(StoryScreenTest, Screenshots)
{
    if (!Begin(45))
        return;
    // After the intro: how many updates the loading takes depends on the
    // machine, and the main menu draws from the generator meanwhile.
    RandomSeed(4357);
    ASSERT_NE(OpenStory(1, false), nullptr);
    ExpectScreen("story_panel");
    Dialog()->ShowPanel(0, 2);
    ExpectScreen("story_office");
    Dialog()->ShowPanel(8, 8);
    ExpectScreen("story_ship");
}

TEST_F(StoryScreenTest, NewPlayerReadsTheFirstStoryAndReachesTheFirstLevel)
{
    if (!Begin(0))
        return;
    KovaTest::ClickWidget(*mApp, KovaTest::Menu(*mApp)->GetButton(MainMenu::kPlay));
    ASSERT_TRUE(RunUpdates(*mApp, kTransition));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Screen()->mStory, 0);
    EXPECT_FALSE(Screen()->mReplay);
    EXPECT_EQ(ReadToTheEnd(), 7);
    EXPECT_EQ(mApp->mStoryScreen, nullptr);
    EXPECT_TRUE(AtLevelStart());
}

TEST_F(StoryScreenTest, PendingStoryComesBeforeTheMapWhichRevealsTheNextBuilding)
{
    StartGame(15, false, [](TozzleProfile& p) { p.CurrentGame().mStoryPending = true; });
    if (!mApp)
        return;
    FinishIntro();
    KovaTest::ClickWidget(*mApp, KovaTest::Menu(*mApp)->GetButton(MainMenu::kPlay));
    ASSERT_TRUE(RunUpdates(*mApp, kTransition));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Screen()->mStory, 1);
    EXPECT_FALSE(mProfile->IsStoryPending()) << "opening the story clears it";
    EXPECT_EQ(ReadToTheEnd(), mApp->mStoryParser->GetPanelCount(1));
    EXPECT_EQ(KovaTest::MapReveal(*mApp), "2");
}

TEST_F(StoryScreenTest, WhereTheEndOfAStoryLeads)
{
    if (!Begin(45))
        return;
    struct Case {
        int mStory;
        bool mReplay;
        const char* mWant; // "map<reveal>", "credits<from game end>" or "start"
    };
    const Case cases[] = {{3, false, "map4"},     {3, true, "map-100"},  {0, true, "map-100"},
                          {8, false, "credits0"}, {8, true, "credits1"}, {0, false, "start"}};
    for (const Case& c : cases) {
        ASSERT_NE(OpenStory(c.mStory, c.mReplay), nullptr);
        Dialog()->FinishStory();
        RunTransition();
        std::string got = "none";
        if (mApp->mMapScreen)
            got = "map" + KovaTest::MapReveal(*mApp);
        else if (dynamic_cast<CreditsScreen*>(mApp->mCreditsScreen))
            got = "credits" + std::to_string(int(mApp->mFromGameEnd));
        else if (AtLevelStart())
            got = "start";
        EXPECT_EQ(got, c.mWant) << "story " << c.mStory << " replay " << c.mReplay;
    }
}

TEST_F(StoryScreenTest, TheLastPanelOfTheEndingOpensTheCredits)
{
    if (!Begin(120))
        return;
    ASSERT_NE(OpenStory(8, false), nullptr);
    EXPECT_EQ(ReadToTheEnd(), 12);
    EXPECT_NE(dynamic_cast<CreditsScreen*>(mApp->mCreditsScreen), nullptr);
}

TEST_F(StoryScreenTest, ArrowsSkipLinkAndClicksOnThePage)
{
    if (!Begin(45))
        return;
    StoryDialog* dialog = OpenStory(2, true);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->mPrevButton->mVisible);
    KovaTest::ClickWidget(*mApp, dialog->mNextButton.get());
    EXPECT_EQ(dialog->mPanel, 1);
    EXPECT_TRUE(dialog->mPrevButton->mVisible);
    // The page itself takes no clicks.
    const Point at = dialog->GetAbsolutePosition();
    mApp->mWidgetManager->MouseDown(at.mX + 300, at.mY + 250, 1);
    mApp->mWidgetManager->MouseUp(at.mX + 300, at.mY + 250, 1);
    EXPECT_EQ(dialog->mPanel, 1);
    KovaTest::ClickWidget(*mApp, dialog->mPrevButton.get());
    EXPECT_EQ(dialog->mPanel, 0);
    EXPECT_FALSE(dialog->mPrevButton->mVisible);
    KovaTest::ClickWidget(*mApp, Screen()->mSkipLink.get());
    ASSERT_TRUE(RunUpdates(*mApp, kTransition));
    EXPECT_EQ(KovaTest::MapReveal(*mApp), "-100") << "a replay reveals nothing";
}

TEST_F(StoryScreenTest, StoryOutsideTheFileIsOneEmptyPanel)
{
    if (!Begin(45))
        return;
    StoryDialog* dialog = OpenStory(0, false);
    ASSERT_NE(dialog, nullptr);
    dialog->ShowPanel(20, 0);
    EXPECT_EQ(dialog->mPanelCount, 1);
    EXPECT_EQ(dialog->mPanelImage, nullptr);
    EXPECT_TRUE(dialog->mTexts.empty());
    EXPECT_TRUE(dialog->mBubbles.empty());
    (void)DrawDialog(*dialog);
    KovaTest::ClickWidget(*mApp, dialog->mNextButton.get());
    EXPECT_NE(mApp->mTransition, nullptr) << "the right arrow finishes it";
}

TEST_F(StoryScreenTest, OfficeClockAndPictureNames)
{
    if (!Begin(45))
        return;
    StoryDialog* dialog = OpenStory(0, false);
    ASSERT_NE(dialog, nullptr);
    dialog->ShowPanel(0, 2);
    EXPECT_TRUE(dialog->mShowClock);
    EXPECT_FLOAT_EQ(dialog->mClockTime, 1310.0f);
    EXPECT_NE(dialog->mPanelImage, nullptr);

    UseStoryText("<Story><Panel image=\"../images/story/city.png\">A</Panel>"
                 "<Panel image=\"/images/story/city.png\">B</Panel><Panel image=\"sub\\city.png\">C</Panel>"
                 "<Panel image=\"TozzleBot_Office.PNG\">D</Panel><Panel image=\"city.png\">E</Panel></Story>");
    for (int panel = 0; panel < 3; ++panel) {
        dialog->ShowPanel(0, panel);
        EXPECT_EQ(dialog->mPanelImage, nullptr) << "refused name, panel " << panel;
        EXPECT_EQ(dialog->mTexts.size(), 1u) << "the text still shows";
    }
    dialog->ShowPanel(0, 3);
    EXPECT_TRUE(dialog->mShowClock) << "the clock picture's name is compared without case";
    dialog->ShowPanel(0, 4);
    EXPECT_FALSE(dialog->mShowClock);
    EXPECT_NE(dialog->mPanelImage, nullptr);
    EXPECT_EQ(dialog->mImageCache.size(), 4u) << "the first panel, the office, its other spelling, the city";
}

TEST_F(StoryScreenTest, BubbleLayout)
{
    StartGame(45);
    if (!mApp)
        return;
    Font* font = FONT_MEDIUM;
    const int line = MeasureStoryText(font, 280, DualString("Hi"));
    const int twoLines = MeasureStoryText(font, 180, DualString("A bubble with a text long enough to wrap"));
    ASSERT_GT(twoLines, font->GetHeight());
    struct Case {
        const char* mAttrs;
        const char* mText;
        int mY, mHeight, mPx1, mPx2, mPy;
    };
    const Case cases[] = {
        // One line, no pointer: 21 taller, the text 5 lower, the side pointer's y in the middle.
        {"x=\"10\" y=\"40\"", "Hi", 40, line + 21, -10, -5, 40 + (line + 21) / 2},
        // A bottom pointer: 11 taller, the text not moved.
        {"x=\"10\" y=\"40\" px1=\"40\"", "Hi", 40, line + 11, 40, 0, 0},
        // Two lines without pointer.
        {"width=\"200\"", "A bubble with a text long enough to wrap", 0, twoLines + 11, -10, 0, (twoLines + 11) / 2},
        // Centred on pymid, which is also the side pointer's y.
        {"pymid=\"150\" height=\"60\"", "Hi", 120, 60, -1, 0, 150},
        // A py alone makes a left pointer.
        {"py=\"70\" height=\"40\"", "Hi", 0, 40, -1, 0, 70},
        // valign 1 counts y up from the bottom of a 300-pixel area.
        {"y=\"10\" height=\"50\" px1=\"30\" valign=\"1\"", "Hi", 240, 50, 30, 0, 0},
        // Malformed numbers read as the defaults.
        {"width=\"wide\" height=\"0x1E\" px1=\"?\"", "Hi", 0, 30, -10, 0, 15},
    };
    for (const Case& c : cases) {
        const std::string xml = std::string("<Bubble ") + c.mAttrs + ">" + c.mText + "</Bubble>";
        UseStoryText("<Story><Panel>" + xml + "</Panel></Story>");
        const StoryPanel* panel = mApp->mStoryParser->GetPanel(0, 0);
        ASSERT_NE(panel, nullptr) << xml;
        const StoryBubbleItem bubble = MakeStoryBubble(*(*panel)[0], font);
        EXPECT_EQ(bubble.mY, c.mY) << xml;
        EXPECT_EQ(bubble.mHeight, c.mHeight) << xml;
        EXPECT_EQ(bubble.mPx1, c.mPx1) << xml;
        EXPECT_EQ(bubble.mPx2, c.mPx2) << xml;
        EXPECT_EQ(bubble.mPy, c.mPy) << xml;
    }
}

TEST_F(StoryScreenTest, TextPlacement)
{
    StartGame(45);
    if (!mApp)
        return;
    Font* font = FONT_MEDIUM;
    const int w = 475, h = 318, px = 62;
    StoryTextItem text;
    text.mText = DualString("Below");
    text.mValign = 1;
    const int bottom = kStoryPanelTop + h;
    for (bool tint : {false, true}) {
        text.mTint = tint;
        const StoryTextPlace place = PlaceStoryText(text, px, w, h, font);
        EXPECT_EQ(bottom - (place.mTop + place.mHeight), tint ? 16 : 11) << "tint " << tint;
        EXPECT_EQ(place.mLeft, px + (tint ? 20 : 10));
        EXPECT_EQ(place.mBoxWidth, w - (tint ? 40 : 20));
    }
    // A negative width with tint fits the text plus the amount.
    text = StoryTextItem();
    text.mText = DualString("Fit");
    text.mTint = true;
    text.mWidth = -12;
    EXPECT_EQ(PlaceStoryText(text, px, w, h, font).mBoxWidth, font->StringWidth(text.mText) + 12);
    text.mTint = false;
    EXPECT_EQ(PlaceStoryText(text, px, w, h, font).mBoxWidth, -12) << "without tint the width stands";
    text.mX = 30;
    text.mY = 40;
    text.mWidth = 100;
    const StoryTextPlace place = PlaceStoryText(text, px, w, h, font);
    EXPECT_EQ(place.mLeft, px + 30);
    EXPECT_EQ(place.mTop, kStoryPanelTop + 40);
}

TEST_F(StoryScreenTest, ShadowAndPorthole)
{
    if (!Begin(45))
        return;
    StoryDialog* dialog = OpenStory(0, false);
    ASSERT_NE(dialog, nullptr);
    // A white text: its shadow is a dark copy 2 pixels right and down.
    const auto shadowPixels = [&](const char* outline) {
        UseStoryText(std::string("<Story><Panel><Text x=\"100\" y=\"100\" outlinecolor=\"") + outline +
                     "\">IIIIIIII</Text></Panel></Story>");
        dialog->ShowPanel(0, 0);
        auto with = DrawDialog(*dialog);
        dialog->mTexts.clear();
        auto without = DrawDialog(*dialog);
        int changed = 0;
        for (int i = 0; i < with->GetWidth() * with->GetHeight(); ++i)
            changed += with->GetBits()[i] != without->GetBits()[i];
        return changed;
    };
    const int plain = shadowPixels("-1");
    const int shadowed = shadowPixels("0");
    EXPECT_GT(plain, 0);
    EXPECT_GT(shadowed, plain) << "outlinecolor 0 adds a shadow, -1 none";

    ASSERT_TRUE(mApp->mStoryParser->LoadFile("properties/story.xml", false));
    const auto porthole = [&](bool secondGame, int panel) {
        dialog->mSecondGame = secondGame;
        dialog->ShowPanel(8, panel);
        EXPECT_TRUE(dialog->mAliensEnding);
        auto image = DrawDialog(*dialog);
        const int bx = (StoryDialog::kWidth - IMAGE_STORYEND_BACKGROUND->mWidth) / 2;
        return image->GetBits()[(kStoryPanelTop + 21 + 35) * image->GetWidth() + bx + 331 + 50];
    };
    const uint32_t shown = porthole(false, 8);
    EXPECT_NE(shown, porthole(true, 8)) << "no porthole in the second game";
    EXPECT_NE(shown, porthole(false, 7)) << "nor before panel 8";
    EXPECT_EQ(shown, porthole(false, 11));
}

TEST_F(StoryScreenTest, DeveloperKeys)
{
    if (!Begin(45))
        return;
    StoryDialog* dialog = OpenStory(1, false);
    ASSERT_NE(dialog, nullptr);
    mApp->SetCheatMode(false);
    dialog->KeyChar('3');
    EXPECT_EQ(dialog->mStory, 1) << "no keys without cheat mode";
    mApp->SetCheatMode(true);
    dialog->KeyChar('3');
    EXPECT_EQ(dialog->mStory, 2);
    dialog->KeyChar('n');
    dialog->KeyChar('n');
    EXPECT_EQ(dialog->mPanel, 2);
    dialog->KeyChar('m');
    EXPECT_EQ(dialog->mPanel, 1);
    for (int i = 0; i < 20; ++i)
        dialog->KeyChar('n');
    EXPECT_EQ(dialog->mPanel, dialog->mPanelCount - 1) << "'n' stays within the story";
    EXPECT_EQ(mApp->mTransition, nullptr);
    const bool second = dialog->mSecondGame;
    dialog->KeyChar('e');
    EXPECT_NE(dialog->mSecondGame, second);
    EXPECT_EQ(dialog->mPanel, 0);
    Screen()->RestartPanel();
    EXPECT_EQ(dialog->mStory, 2);
}

/// Where the dialog draws a narration text with its band, on the screen.
Rect NarrationBox(const StoryElement& element, Font* font)
{
    const int w = kStoryPanelWidth, h = kStoryPanelHeight, px = (StoryDialog::kWidth - w) / 2;
    const StoryTextItem item = MakeStoryText(element);
    const StoryTextPlace place = PlaceStoryText(item, px, w, h, font);
    const int margin = item.mTint ? 10 : 0;
    return Rect(place.mLeft - margin, place.mTop - 2, place.mBoxWidth + 2 * margin, place.mHeight + 10);
}

/// Where the dialog draws a speech bubble with its pointer, on the screen;
/// bubbleTop is the bubble area's top below the panel's.
Rect BubbleBox(const StoryBubbleItem& item, int bubbleTop)
{
    const int px = (StoryDialog::kWidth - kStoryPanelWidth) / 2;
    return Rect(px + item.mX, kStoryPanelTop + bubbleTop + item.mY, item.mWidth,
                item.mHeight + (item.mPx1 > 0 ? 13 : 0));
}

// The data checks of the story file: every panel shows a picture that exists
// (or the ship), and every text and bubble stays inside its panel with at
// most three lines of narration or five of speech (a bubble in the narrow
// sky beside a building), and no bubble covers the panel's narration.
TEST_F(StoryScreenTest, EveryPanelOfTheGamesStoryFits)
{
    StartGame(45);
    if (!mApp)
        return;
    const StoryParser& parser = *mApp->mStoryParser;
    ASSERT_EQ(parser.GetStoryCount(), 9);
    Font* font = FONT_MEDIUM;
    const int wide = font->StringWidth(DualString("W")) + 1;
    const int threeLines = MeasureStoryText(font, wide, DualString("W W W"));
    const int fiveLines = MeasureStoryText(font, wide, DualString("W W W W W"));
    for (int s = 0; s < parser.GetStoryCount(); ++s) {
        for (int p = 0; p < parser.GetPanelCount(s); ++p) {
            const StoryPanel& panel = *parser.GetPanel(s, p);
            const std::string where = "story " + std::to_string(s) + " panel " + std::to_string(p);
            const std::string& image = panel[0]->mImage;
            ASSERT_FALSE(image.empty()) << where;
            const bool ship = image == "!aliens";
            EXPECT_TRUE(ship || std::filesystem::exists("images/story/" + image)) << where << ": " << image;
            const int w = kStoryPanelWidth, h = kStoryPanelHeight;
            const int px = (StoryDialog::kWidth - w) / 2;
            // Bubbles are placed from the bubble area's top (10 below the
            // panel's) except in the ship, where the scene's top is their origin.
            const int bubbleTop = ship ? 0 : 10;
            std::vector<Rect> narration;
            for (const auto& element : panel)
                if (element->mIsText)
                    narration.push_back(NarrationBox(*element, font));
            for (const auto& element : panel) {
                if (element->mIsText) {
                    EXPECT_FALSE(ship) << where << ": texts are not drawn in the ship";
                    const StoryTextItem item = MakeStoryText(*element);
                    const StoryTextPlace place = PlaceStoryText(item, px, w, h, font);
                    const int margin = item.mTint ? 10 : 0;
                    EXPECT_GE(place.mLeft - margin, px) << where;
                    EXPECT_LE(place.mLeft + place.mBoxWidth + margin, px + w) << where;
                    EXPECT_GE(place.mTop - (item.mTint ? 2 : 0), kStoryPanelTop) << where;
                    EXPECT_LE(place.mTop + place.mHeight + (item.mTint ? 8 : 0), kStoryPanelTop + h) << where;
                    EXPECT_LE(place.mHeight, threeLines) << where << ": " << element->mText.ToUtf8();
                } else {
                    const StoryBubbleItem item = MakeStoryBubble(*element, font);
                    const int top = bubbleTop + item.mY;
                    EXPECT_GE(item.mX, 0) << where;
                    EXPECT_LE(item.mX + item.mWidth, w) << where;
                    EXPECT_GE(top, 0) << where;
                    EXPECT_LE(top + item.mHeight + (item.mPx1 > 0 ? 13 : 0), h) << where;
                    if (item.mPx1 > 0) {
                        EXPECT_TRUE(item.mPx1 > item.mX && item.mPx1 < item.mX + item.mWidth) << where;
                    }
                    EXPECT_LE(MeasureStoryText(font, item.mWidth - 20, item.mText), fiveLines)
                        << where << ": " << element->mText.ToUtf8();
                    const Rect bubble = BubbleBox(item, bubbleTop);
                    for (const Rect& text : narration)
                        EXPECT_TRUE(bubble.Intersection(text).IsEmpty()) << where << ": the bubble covers the narration";
                }
            }
        }
    }
}

// What a caption speaks of stays in sight: the thing a panel's caption names,
// where its picture shows it, lies under neither a caption band nor a speech
// bubble of the panel; and a caption that takes the leads somewhere else shows
// another picture than the panel before it.
TEST_F(StoryScreenTest, EveryCaptionsSubjectShows)
{
    StartGame(45);
    if (!mApp)
        return;
    const StoryParser& parser = *mApp->mStoryParser;
    Font* font = FONT_MEDIUM;
    const int px = (StoryDialog::kWidth - kStoryPanelWidth) / 2;
    int checked = 0;
    for (int s = 0; s < parser.GetStoryCount(); ++s) {
        for (int p = 0; p < parser.GetPanelCount(s); ++p) {
            const StoryPanel& panel = *parser.GetPanel(s, p);
            const std::string where = "story " + std::to_string(s) + " panel " + std::to_string(p);
            const std::string& image = panel[0]->mImage;
            std::string caption;
            std::vector<Rect> covers;
            for (const auto& element : panel) {
                if (element->mIsText) {
                    caption += ToLowerText(element->mText.ToUtf8()) + " ";
                    covers.push_back(NarrationBox(*element, font));
                } else if (image != "!aliens") {
                    covers.push_back(BubbleBox(MakeStoryBubble(*element, font), 10));
                }
            }
            if (p > 0 && caption.find("somewhere else") != std::string::npos) {
                EXPECT_NE(image, parser.GetPanel(s, p - 1)->front()->mImage) << where << ": " << caption;
            }
            for (const ArtGen::StorySubject& subject : ArtGen::kStorySubjects) {
                if (image != subject.mPicture || caption.find(subject.mWords) == std::string::npos)
                    continue;
                const Rect box(px + int(subject.mX), kStoryPanelTop + int(subject.mY), int(subject.mW), int(subject.mH));
                for (const Rect& cover : covers)
                    EXPECT_TRUE(box.Intersection(cover).IsEmpty()) << where << ": the " << subject.mWords << " is covered";
                ++checked;
            }
        }
    }
    EXPECT_GE(checked, 6);
}

} // namespace
