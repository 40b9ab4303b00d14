// The credits roll on the real game headless: its layout from the string
// table (spacing of the credit lines, picture widths, the second game, story
// scenes and their picture names and rectangles), scrolling by itself and by
// dragging, the jump past the cast, where it opens from and leads to, the
// shipped texts, and screenshots at three places of the roll.

#include "game/screens/CreditsScreen.h"
#include "game/app/MySimpleOptionsDialog.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/StoryDialog.h"
#include "game/screens/StoryScreen.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "KovaAppFramework/graphics/SharedImage.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "OruLib/FileUtil.h"
#include "tests/game/app/MenuTestSupport.h"
#include "tests/game/app/RecordingMusic.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/kova/graphics/GoldenPicture.h"

#include <fstream>
#include <map>
#include <sstream>

namespace {

using namespace Kova;
using KovaTest::MenuFixture;
using KovaTest::RunUpdates;

using KovaTest::kTransition;

// Each test calls Begin, then UseStrings if it needs texts of its own, then Show; an entry holds
// the text it was laid out with, so strings have to be replaced before the roll opens.
class CreditsScreenTest : public MenuFixture {
protected:
    /// The game with a player, its intro over; false when the build made no data.
    bool Begin(int level = 20)
    {
        // StartGame leaves mApp null when there is no data; the tests then return at once and pass
        // without checking anything.
        StartGame(level);
        if (!mApp)
            return false;
        FinishIntro();
        // The roll stands still without the focus, so a headless game has to be told that it has
        // it.
        mApp->mHasFocus = true;
        return true;
    }
    void TearDown() override
    {
        // GameStrings is shared by the whole process, so replaced strings would leak into the next
        // test. The reload goes through mApp and so comes before the base class tears the game
        // down.
        if (mStringsChanged && mApp)
            mApp->LoadStringTable();
        MenuFixture::TearDown();
    }
    /// Loads the game's string table with the entries replaced by whole
    /// elements (an empty element text ends a list).
    void UseStrings(const std::map<int, std::string>& entries)
    {
        // The path is relative: the tests have to run from the folder that holds properties.
        std::ifstream in("properties/strings.xml");
        std::stringstream buffer;
        buffer << in.rdbuf();
        std::string xml = buffer.str();
        for (const auto& [index, element] : entries) {
            size_t at = 0;
            // Entries are found by their place in the file, counted from 0: index 2 takes three
            // finds, each starting one character after the last match so that it doesn't find the
            // same element again.
            for (int n = 0; n <= index; ++n) {
                at = xml.find("<String", n == 0 ? 0 : at + 1);
                // ASSERT macros return from the function they stand in without a value, so this
                // helper has to be void.
                ASSERT_NE(at, std::string::npos) << index;
            }
            const size_t close = xml.find("</String>", at);
            ASSERT_NE(close, std::string::npos);
            // The 9 is the length of the closing tag, so the whole element goes. Each replacement
            // must be exactly one element again, or the places of the entries after it would shift
            // and the next index would hit the wrong one.
            xml.replace(at, close + 9 - at, element);
        }
        const std::string path = ::testing::TempDir() + "/credits_strings.xml";
        std::ofstream(path) << xml;
        // Set before loading, so that TearDown restores the table even when the load fails.
        mStringsChanged = true;
        ASSERT_TRUE(GameStrings::TryLoad(path));
    }
    /// A new roll over the current screens, as the application shows it.
    CreditsScreen* Show(bool title = false)
    {
        // Both flags live in the application and outlast a roll, so they are set each time;
        // otherwise a roll would take over the mode of the one before.
        mApp->mCreditsTitle = title;
        mApp->mFromGameEnd = false;
        mApp->ShowCredits();
        return Credits();
    }
    // Null when no roll is open, which the tests also use to see that it has closed.
    CreditsScreen* Credits() const { return dynamic_cast<CreditsScreen*>(mApp->mCreditsScreen); }
    /// The first entry whose text is the string's.
    static const CreditEntry* Find(const CreditsScreen& credits, int id)
    {
        // The match is by text, not by id, so two strings with the same text can't be told apart.
        // The roll owns the entry: look it up again after anything that drops or rebuilds entries,
        // such as JumpToEnd or the developer key for the other game.
        for (const auto& entry : credits.mEntries)
            if (entry->mText == GameStrings::Get(id))
                return entry.get();
        return nullptr;
    }
    static const CreditEntry* FindText(const CreditsScreen& credits, const char* text)
    {
        for (const auto& entry : credits.mEntries)
            if (entry->mText.ToNarrow() == text)
                return entry.get();
        return nullptr;
    }
    /// Presses at the middle of the roll, drags by dy and lets go.
    void Drag(int dy)
    {
        mApp->mWidgetManager->MouseMove(400, 300);
        mApp->mWidgetManager->MouseDown(400, 300, 1);
        // Twenty even steps, multiplied before dividing so that the last one lands exactly on dy:
        // 200 gives 310, 320 and so on to 500. Dragging up (a negative dy) moves the roll on,
        // dragging down moves it back.
        for (int step = 1; step <= 20; ++step)
            mApp->mWidgetManager->MouseDrag(400, 300 + dy * step / 20);
        mApp->mWidgetManager->MouseUp(400, 300 + dy, 1);
    }
    void ExpectScreen(const char* name)
    {
        // The expected pictures lie in the source tree under KOVA_TEST_DIR, one PNG per name.
        auto shot = KovaTest::Screenshot(*mApp);
        KovaTest::ExpectMatchesGoldenPng(shot->GetBits(), shot->mWidth, shot->mHeight,
                                         std::string(KOVA_TEST_DIR) + "/game/screens/golden/" + name + ".png");
    }

    // Set by UseStrings and read by TearDown, so that tests with the shipped strings don't reload
    // them.
    bool mStringsChanged = false;
};

TEST_F(CreditsScreenTest, AYaddAloneAddsOnlySpace)
{
    if (!Begin())
        return;
    // 1077 is the first credit line. The empty element at 1081 ends the list there, so none of the
    // shipped lines after it gets into the measured distances.
    UseStrings({{1077, R"(<String id="!" type="1">First</String>)"},
                {1078, R"(<String id="!" yadd="40">Not shown</String>)"},
                {1079, R"(<String id="!" type="7" yadd="3">Not shown either</String>)"},
                {1080, R"(<String id="!" type="1">Second</String>)"},
                {1081, R"(<String id="!"></String>)"}});
    CreditsScreen* credits = Show();
    ASSERT_NE(credits, nullptr);
    const CreditEntry* first = FindText(*credits, "First");
    const CreditEntry* second = FindText(*credits, "Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(FindText(*credits, "Not shown"), nullptr);
    EXPECT_EQ(FindText(*credits, "Not shown either"), nullptr);
    // The two hidden lines still add their yadd: 40 + 3 = 43. The unknown type 7 hides its text
    // just as a missing type does, and type 1 adds no gap of its own.
    EXPECT_EQ(second->mY, first->mY + first->mHeight + 43);
    EXPECT_EQ(first->mFont, FONT_LABEL);
    EXPECT_EQ(first->mColor, Color(0xC00000u));
    EXPECT_EQ(first->mJustification, 0);
}

TEST_F(CreditsScreenTest, LineTypesSpaceAndStyleTheirLines)
{
    if (!Begin())
        return;
    // The gap below a line comes from that line's own type, not from the next one's: A and B (type
    // 2) leave 1 px, C (type 3) and D (type 4) leave 16.
    UseStrings({{1077, R"(<String id="!" type="2">A</String>)"},
                {1078, R"(<String id="!" type="2">B</String>)"},
                {1079, R"(<String id="!" type="3">C</String>)"},
                {1080, R"(<String id="!" type="4">D</String>)"},
                {1081, R"(<String id="!" type="1">E</String>)"},
                {1082, R"(<String id="!"></String>)"}});
    CreditsScreen* credits = Show();
    ASSERT_NE(credits, nullptr);
    const CreditEntry* a = FindText(*credits, "A");
    const CreditEntry* b = FindText(*credits, "B");
    const CreditEntry* c = FindText(*credits, "C");
    const CreditEntry* d = FindText(*credits, "D");
    const CreditEntry* e = FindText(*credits, "E");
    ASSERT_TRUE(a && b && c && d && e);
    EXPECT_EQ(b->mY, a->mY + a->mHeight + 1) << "5 px after a name, less the medium font's 4";
    EXPECT_EQ(c->mY, b->mY + b->mHeight + 1);
    EXPECT_EQ(d->mY, c->mY + c->mHeight + 16) << "20 px after a group's end, less 4";
    EXPECT_EQ(e->mY, d->mY + d->mHeight + 16);
    EXPECT_EQ(a->mFont, FONT_MEDIUM);
    EXPECT_EQ(a->mColor, Color(0, 0, 0));
    EXPECT_EQ(a->mJustification, 0);
    // Only the type 4 line is justified to the left; it runs from x 40 to 760, which leaves 40 px
    // free on both sides of the 800 px screen.
    EXPECT_EQ(d->mJustification, -1);
    EXPECT_EQ(d->mX, 40);
    EXPECT_EQ(d->mWidth, 720);
    // The closing title 200 px below, and the roll's range.
    const CreditEntry& closing = *credits->mEntries.back();
    EXPECT_EQ(closing.mText, GameStrings::Get(StringId::kCreditsClosing));
    EXPECT_EQ(closing.mY, e->mY + e->mHeight + 200);
    EXPECT_EQ(credits->mTotalHeight, closing.mY + closing.mHeight + 20);
    // An entry is drawn at its mY less mScroll. With 20 px below the closing title and 320 taken
    // off, the title's bottom comes to rest at 300.
    EXPECT_EQ(credits->mMaxScroll, credits->mTotalHeight - 320);
    // At -540 the roll's y 0 falls on screen y 540, the top edge of the lower black band, so the
    // first line comes up from behind it.
    EXPECT_EQ(credits->mMinScroll, -540);
    EXPECT_EQ(credits->mScroll, -540.0f);
}

// A story scene's picture, name and rectangle as the string gives them, drawn
// at its own size; the title's x follows its width: max(200, 20 + width + 20).
struct SceneCase {
    // Becomes part of the test's name, where googletest takes only letters, digits and
    // underscores, and no name twice.
    const char* mName;
    const char* mAttributes;
    bool mHasPicture;
    // The rectangle expected after clipping to the picture, not the one in the attributes. An
    // empty one stands for the whole picture.
    Rect mSource;
    // Width 150 gives 190 and so the minimum of 200, width 300 gives 340, and the whole 475 px
    // panel gives 515. Without a picture the title stays at 200.
    int mTitleX;
};

// A class of its own, so that the parameter is added only for the scene table and the plain tests
// keep the fixture without one.
class CreditsSceneTest : public CreditsScreenTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(CreditsSceneTest, PictureAndTitlePlace)
{
    const SceneCase& c = GetParam();
    if (!Begin())
        return;
    // Only the title at 1203 is replaced; its description at 1204 stays the shipped one and is
    // looked up further down.
    UseStrings({{1203, std::string("<String id=\"!\" ") + c.mAttributes + ">Scene</String>"}});
    CreditsScreen* credits = Show();
    ASSERT_NE(credits, nullptr);
    const CreditEntry* title = FindText(*credits, "Scene");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->mX, c.mTitleX);
    // The title ends at x 780 wherever it starts, 20 px before the right edge.
    EXPECT_EQ(title->mWidth, 780 - c.mTitleX);
    // A missing file and a refused name end alike: no picture, but the title is still laid out.
    EXPECT_EQ(title->mPicture != nullptr, c.mHasPicture);
    if (title->mPicture) {
        // For example x 400 with width 300 is cut to 75, as the panel ends at 475, and y -5 with
        // height 900 becomes 0 and 318. A start of 900, 900 is pulled back to 475, 318 and leaves
        // nothing, which shows the whole picture.
        EXPECT_EQ(title->mSourceRect.mX, c.mSource.mX);
        EXPECT_EQ(title->mSourceRect.mY, c.mSource.mY);
        EXPECT_EQ(title->mSourceRect.mWidth, c.mSource.mWidth);
        EXPECT_EQ(title->mSourceRect.mHeight, c.mSource.mHeight);
        EXPECT_EQ(title->mPictureX, 20);
        EXPECT_EQ(title->mPictureY, title->mY + 20);
    }
    // The text below the title, 20 px narrower.
    const CreditEntry* text = Find(*credits, 1204);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->mY, title->mY + title->mHeight + 10);
    EXPECT_EQ(text->mWidth, title->mWidth - 20);
    // Drawing it whatever it holds.
    credits->mScroll = float(title->mY - 100);
    (void)KovaTest::Screenshot(*mApp);
}

// The story panels are 475 x 318.
const SceneCase kScenes[] = {
    {"Width150", R"(image="diner_open" x="10" y="20" width="150" height="100")", true, {10, 20, 150, 100}, 200},
    {"Width300PutsTheTitleAt340", R"(image="diner_open" x="0" y="0" width="300" height="200")", true,
     {0, 0, 300, 200}, 340},
    {"TallIsCutToThePicture", R"(image="diner_open" x="400" y="-5" width="300" height="900")", true,
     {400, 0, 75, 318}, 200},
    {"RectangleOutsideThePictureShowsItAll", R"(image="diner_open" x="900" y="900" width="10" height="10")", true,
     {475, 318, 0, 0}, 515},
    {"NoRectangleShowsItAll", R"(image="diner_open")", true, {0, 0, 0, 0}, 515},
    {"NoImage", R"(x="0")", false, {}, 200},
    {"MissingPicture", R"(image="no_such_scene")", false, {}, 200},
    {"ParentFolderRefused", R"(image="../story/diner_open" width="100" height="100")", false, {}, 200},
    {"RootRefused", R"(image="/etc/passwd")", false, {}, 200},
    {"BackslashRefused", R"(image="x\diner_open")", false, {}, 200},
};

// Names the cases by mName instead of by number, so that a failure tells which row it was.
INSTANTIATE_TEST_SUITE_P(Table, CreditsSceneTest, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.mName); });

TEST_F(CreditsScreenTest, CustomerPicturesPlaceTheirTitlesByTheirWidth)
{
    if (!Begin())
        return;
    CreditsScreen* credits = Show();
    ASSERT_NE(credits, nullptr);
    // Each cast member: title beside its picture's first cel, text below.
    const CreditEntry* roy = Find(*credits, 1140);
    ASSERT_NE(roy, nullptr);
    ASSERT_EQ(roy->mPicture, IMAGE_CUSTOMER_RED);
    // The customer's image holds several cels, and only one of them is shown, so the width of a
    // cel counts here and not that of the image.
    const int cel = IMAGE_CUSTOMER_RED->GetCellWidth();
    EXPECT_EQ(roy->mX, std::max(200, 20 + cel + 20));
    const CreditEntry* aliens = Find(*credits, 1182);
    ASSERT_NE(aliens, nullptr);
    EXPECT_EQ(aliens->mPicture, IMAGE_STORYEND_CREDIT_ALIENS);
    // This picture counts with its full width; 40 is the same 20 px before and 20 px after it as
    // above.
    EXPECT_EQ(aliens->mX, std::max(200, 40 + IMAGE_STORYEND_CREDIT_ALIENS->GetWidth()));
    // The dog rides along on its owner's picture.
    const CreditEntry* walter = Find(*credits, 1191);
    ASSERT_NE(walter, nullptr);
    EXPECT_NE(walter->mAnim, nullptr);
    EXPECT_EQ(roy->mAnim, nullptr);
    // The next entry starts 50 px below the taller of picture and text.
    const CreditEntry* royText = Find(*credits, 1141);
    // Cast strings come in threes: name, text, and the text for the second game. 1140 to 1142
    // belong to the first member, so 1143 is the next one's name.
    const CreditEntry* marla = Find(*credits, 1143);
    ASSERT_TRUE(royText && marla);
    EXPECT_EQ(marla->mY, std::max(royText->mY + royText->mHeight, roy->mPictureY + IMAGE_CUSTOMER_RED->GetCellHeight()) + 50);
}

TEST_F(CreditsScreenTest, TheSecondGameHasItsOwnTextsAndNoScenes)
{
    if (!Begin())
        return;
    // Empties the first member's second-game text, to see the roll fall back to 1141.
    UseStrings({{1142, R"(<String id="!"></String>)"}});
    // The game number counts from 0. It has to be set before Show, because the roll picks its
    // texts while it is laid out.
    mProfile->mCurGame = 1;
    CreditsScreen* credits = Show();
    ASSERT_NE(credits, nullptr);
    EXPECT_TRUE(credits->mSecondGame);
    EXPECT_NE(Find(*credits, StringId::kCastIntroSecond), nullptr);
    EXPECT_EQ(Find(*credits, StringId::kCastIntroFirst), nullptr);
    EXPECT_NE(Find(*credits, 1141), nullptr) << "an empty second-game text shows the first";
    // Where a second-game text exists (1184) it takes the place of the first game's (1183) and
    // isn't added to it.
    EXPECT_NE(Find(*credits, 1184), nullptr);
    EXPECT_EQ(Find(*credits, 1183), nullptr);
    for (int id = StringId::kStoryCreditFirst; id <= StringId::kStoryCreditLast; id += 2)
        EXPECT_EQ(Find(*credits, id), nullptr) << id;
    // The developer key switches between the games in place.
    mApp->SetCheatMode(true);
    KovaTest::TypeText(*mApp, "e");
    // The switch lays out new entries in the same roll, so everything below is looked up afresh.
    EXPECT_FALSE(credits->mSecondGame);
    EXPECT_NE(Find(*credits, StringId::kStoryCreditFirst), nullptr);
    EXPECT_NE(Find(*credits, 1183), nullptr);
}

TEST_F(CreditsScreenTest, ScrollsByItselfToTheEndButNotWhileHeld)
{
    if (!Begin())
        return;
    CreditsScreen* credits = Show();
    ASSERT_NE(credits, nullptr);
    ASSERT_TRUE(RunUpdates(*mApp, 100));
    // An update is a hundredth of a second here: 100 of them at 0.2 px make 20 px. The tolerance
    // is below one step, so a single update too many or too few would show.
    EXPECT_NEAR(credits->mScroll, -540 + 20, 0.05) << "20 px a second";
    mApp->mWidgetManager->MouseMove(400, 300);
    mApp->mWidgetManager->MouseDown(400, 300, 1);
    ASSERT_TRUE(RunUpdates(*mApp, 100));
    EXPECT_NEAR(credits->mScroll, -520, 0.05) << "held";
    mApp->mWidgetManager->MouseUp(400, 300, 1);
    // The button is up again before this, so that only the lost focus can be what stops the roll.
    mApp->mHasFocus = false;
    ASSERT_TRUE(RunUpdates(*mApp, 10));
    EXPECT_NEAR(credits->mScroll, -520, 0.05) << "without the focus";
    mApp->mHasFocus = true;
    mApp->SetCheatMode(true);
    KovaTest::TypeText(*mApp, "p");
    ASSERT_TRUE(RunUpdates(*mApp, 10));
    EXPECT_NEAR(credits->mScroll, -520, 0.05) << "paused";
    KovaTest::TypeText(*mApp, "P");
    // From 1 px before the end about five updates reach it and the rest must not move it further.
    // The last step may overshoot, but by less than its own 0.2 px.
    credits->mScroll = float(credits->mMaxScroll) - 1;
    ASSERT_TRUE(RunUpdates(*mApp, 100));
    EXPECT_GE(credits->mScroll, float(credits->mMaxScroll));
    EXPECT_LT(credits->mScroll, float(credits->mMaxScroll) + 0.2f);
    // Then the closing title's bottom sits at y 300.
    const CreditEntry& closing = *credits->mEntries.back();
    EXPECT_EQ(closing.mY + closing.mHeight + 20 - credits->mMaxScroll, 320);
}

TEST_F(CreditsScreenTest, DraggingStopsAtBothEnds)
{
    if (!Begin())
        return;
    CreditsScreen* credits = Show();
    ASSERT_NE(credits, nullptr);
    Drag(200); // down: towards the start
    // The roll already stands at its start, so dragging back must not move it at all.
    EXPECT_EQ(credits->mScroll, -540.0f);
    Drag(-300);
    // The drag covers 300 px; asking for only 250 leaves some slack in how much of it reaches the
    // roll.
    EXPECT_GT(credits->mScroll, -540.0f + 250);
    credits->mScroll = float(credits->mMaxScroll) - 50;
    Drag(-400);
    ASSERT_TRUE(RunUpdates(*mApp, 200)); // the flick glides on
    // Exactly the end, unlike scrolling by itself, which may pass it by part of a step: dragging
    // and gliding are clamped.
    EXPECT_EQ(credits->mScroll, float(credits->mMaxScroll));
    // TouchScroll moves towards the end for positive values and returns false when it runs into
    // either end; the position is then clamped, as the huge step back shows.
    EXPECT_FALSE(credits->TouchScroll(10));
    EXPECT_EQ(credits->mScroll, float(credits->mMaxScroll));
    EXPECT_TRUE(credits->TouchScroll(-10));
    EXPECT_FALSE(credits->TouchScroll(-1e6f));
    EXPECT_EQ(credits->mScroll, -540.0f);
    // The developer keys step by 200 within the same range.
    mApp->SetCheatMode(true);
    KovaTest::TypeText(*mApp, "m");
    // m steps back and is stopped at the start; n steps forward, from -540 to -340.
    EXPECT_EQ(credits->mScroll, -540.0f);
    KovaTest::TypeText(*mApp, "n");
    EXPECT_EQ(credits->mScroll, -340.0f);
}

TEST_F(CreditsScreenTest, JumpToEndSkipsTheCast)
{
    if (!Begin())
        return;
    CreditsScreen* credits = Show();
    ASSERT_NE(credits, nullptr);
    const size_t all = credits->mEntries.size();
    const CreditEntry* jumpLine = Find(*credits, StringId::kCreditsJumpLine);
    ASSERT_NE(jumpLine, nullptr);
    // Taken before the jump, together with the number of entries, because the jump changes the
    // roll.
    const int mark = credits->mJumpMark;
    EXPECT_EQ(jumpLine->mY, mark + 20);
    credits->JumpToEnd();
    // Puts the mark at screen y 500 and the jump line at 520, just inside the page, which ends at
    // 540.
    EXPECT_EQ(credits->mScroll, float(mark - 500));
    EXPECT_LT(credits->mEntries.size(), all);
    // What lay above the mark is dropped, not just scrolled past, so the cast can't be reached by
    // dragging back.
    for (const auto& entry : credits->mEntries)
        EXPECT_GE(entry->mY, mark);
    EXPECT_EQ(Find(*credits, 1140), nullptr);
    EXPECT_NE(Find(*credits, StringId::kCreditsJumpLine), nullptr);
    EXPECT_NE(Find(*credits, StringId::kCreditLineFirst), nullptr);
    (void)KovaTest::Screenshot(*mApp);
}

TEST_F(CreditsScreenTest, TitleModeStartsWithTheTitleAndAJumpKeepsEverything)
{
    if (!Begin())
        return;
    CreditsScreen* credits = Show(true);
    ASSERT_NE(credits, nullptr);
    ASSERT_FALSE(credits->mEntries.empty());
    EXPECT_EQ(credits->mEntries.front()->mText.ToNarrow(), "Pelmorra 2");
    EXPECT_EQ(credits->mEntries.front()->mFont, FONT_TITLE);
    // Title mode has no cast, so a jump finds nothing to drop.
    EXPECT_EQ(Find(*credits, 1140), nullptr);
    const size_t all = credits->mEntries.size();
    credits->JumpToEnd();
    EXPECT_EQ(credits->mEntries.size(), all);
    // The same sum as in the full roll, with the mark at 0.
    EXPECT_EQ(credits->mScroll, -500.0f);
}

TEST_F(CreditsScreenTest, OpensFromTheOptionsInTitleModeAndTheWordJumps)
{
    if (!Begin())
        return;
    mApp->ShowOptionsDialog(false);
    auto* options = dynamic_cast<MySimpleOptionsDialog*>(mApp->GetDialog(MySimpleOptionsDialog::kId));
    ASSERT_NE(options, nullptr);
    KovaTest::ClickWidget(*mApp, options->mCreditsButton.get());
    ASSERT_TRUE(RunUpdates(*mApp, kTransition));
    CreditsScreen* credits = Credits();
    ASSERT_NE(credits, nullptr);
    EXPECT_TRUE(credits->mTitleMode);
    // 10 is the credits' own song.
    EXPECT_EQ(mApp->mCurrentSong, 10);
    EXPECT_EQ(mApp->GetDialog(MySimpleOptionsDialog::kId), nullptr);
    // Back leads to the main menu.
    KovaTest::ClickWidget(*mApp, credits->mBackButton.get());
    ASSERT_TRUE(RunUpdates(*mApp, kTransition));
    ASSERT_NE(KovaTest::Menu(*mApp), nullptr);
    EXPECT_EQ(Credits(), nullptr);
    // The word at the menu opens them with the flags as they stood: title mode, nothing lost.
    ASSERT_TRUE(RunUpdates(*mApp, MainMenu::kIntroEnd + 1));
    KovaTest::TypeText(*mApp, "credits");
    // The earlier roll went away with Back, so the pointer has to be fetched again.
    credits = Credits();
    ASSERT_NE(credits, nullptr);
    EXPECT_TRUE(credits->mTitleMode);
    EXPECT_EQ(credits->mEntries.front()->mText.ToNarrow(), "Pelmorra 2");
    // -500 and not the usual -540: the word opens the roll and jumps in one go.
    EXPECT_EQ(credits->mScroll, -500.0f);
}

TEST_F(CreditsScreenTest, TheEndOfTheStoryOpensThemWithTheirSong)
{
    if (!Begin(120))
        return;
    ASSERT_TRUE(mApp->GoToStory(8, false));
    ASSERT_TRUE(RunUpdates(*mApp, kTransition));
    auto* story = dynamic_cast<StoryScreen*>(mApp->mStoryScreen);
    ASSERT_NE(story, nullptr);
    ASSERT_NE(story->GetDialog(), nullptr);
    // Ends the story directly instead of playing through its pages.
    story->GetDialog()->FinishStory();
    ASSERT_TRUE(RunUpdates(*mApp, kTransition));
    CreditsScreen* credits = Credits();
    ASSERT_NE(credits, nullptr);
    // The ending shows the full roll with the cast, not the short one that the options open.
    EXPECT_FALSE(credits->mTitleMode);
    EXPECT_EQ(mApp->mCurrentSong, 10);
    EXPECT_NE(Find(*credits, 1140), nullptr);
    // Back from a replayed ending leads to the map.
    mApp->mFromGameEnd = true;
    KovaTest::ClickWidget(*mApp, credits->mBackButton.get());
    ASSERT_TRUE(RunUpdates(*mApp, kTransition));
    EXPECT_EQ(Credits(), nullptr);
    EXPECT_TRUE(mApp->mMapScreen || mApp->mStoryScreen);
}

TEST_F(CreditsScreenTest, TheirSongPlaysOnceAndThePlaylistFollows)
{
    if (!Begin())
        return;
    KovaTest::RecordingMusic music;
    // The recorder lives on this test's stack, so the real interface has to be back before the
    // test returns. That is why the results are kept in variables and checked only afterwards: an
    // ASSERT in between would return early and leave the application with a dangling pointer.
    MusicInterface* real = std::exchange(mApp->mMusicInterface, &music);
    mApp->mPlaylist = {11, 12};
    mApp->mPlaylistPos = 0;
    const bool shown = Show() != nullptr;
    const int creditsSong = mApp->mCurrentSong;
    // Makes the recorder report the song as over, so that the next UpdateMusic goes on with the
    // playlist at its position 0, song 11.
    music.mEnded = true;
    mApp->UpdateMusic();
    mApp->mMusicInterface = real;
    EXPECT_TRUE(shown);
    EXPECT_EQ(creditsSong, 10);
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(music.mPlayed.size(), 2u);
    EXPECT_EQ(music.mPlayed[0].mSong, 10);
    EXPECT_FALSE(music.mPlayed[0].mLoop) << "a looping song never ends";
    EXPECT_EQ(music.mPlayed[1].mSong, 11);
    EXPECT_EQ(mApp->mCurrentSong, 11);
}

TEST_F(CreditsScreenTest, LeavingKeepsTheStoryGroupsThatAreInUse)
{
    if (!Begin(120))
        return;
    // The roll and the story screen both use the story pictures. Going straight from one to the
    // other checks that the closing roll doesn't unload what the story has just taken up.
    ASSERT_NE(Show(), nullptr);
    ASSERT_TRUE(mApp->GoToStory(1, true));
    ASSERT_TRUE(RunUpdates(*mApp, kTransition));
    auto* story = dynamic_cast<StoryScreen*>(mApp->mStoryScreen);
    ASSERT_NE(story, nullptr);
    EXPECT_TRUE(mApp->mResourceManager->IsGroupLoaded("Story"));
    EXPECT_NE(story->GetDialog()->mPanelImage, nullptr);
    (void)KovaTest::Screenshot(*mApp);
}

// The shipped texts: the credit lines end before the cast heading, every cast
// member has a name and a description, every scene's picture exists and is
// shown whole (no rectangle cuts it) and 260 pixels wide, so its title
// starts at 20 + 260 + 20.
TEST_F(CreditsScreenTest, ShippedTextsAreComplete)
{
    if (!Begin())
        return;
    int id = StringId::kCreditLineFirst;
    // Stops at the first empty string, as the roll does, so id ends one past the last credit line.
    // If that empty string were missing, the count would run on into the cast, which the limit
    // below catches.
    while (!GameStrings::Get(id).IsEmpty())
        ++id;
    EXPECT_LT(id, StringId::kCreditLineLimit) << "the credit lines run into the cast";
    for (int line = StringId::kCreditLineFirst; line < id; ++line) {
        const int type = GameStrings::GetInt(line, "type", 0);
        // A missing type reads as 0 and fails, so a shipped line may not be a bare yadd, though
        // the roll itself accepts one.
        EXPECT_TRUE(type >= 1 && type <= 4) << line;
    }
    // The third string of each member, the second game's text, may be empty, since the roll then
    // shows the first.
    for (int cast = StringId::kCastFirst; cast <= StringId::kCastLast; cast += 3) {
        EXPECT_FALSE(GameStrings::Get(cast).IsEmpty()) << cast;
        EXPECT_FALSE(GameStrings::Get(cast + 1).IsEmpty()) << cast;
    }
    for (int scene = StringId::kStoryCreditFirst; scene <= StringId::kStoryCreditLast; scene += 2) {
        EXPECT_FALSE(GameStrings::Get(scene).IsEmpty()) << scene;
        EXPECT_FALSE(GameStrings::Get(scene + 1).IsEmpty()) << scene;
        const std::string name = GameStrings::GetParam(scene, "image");
        // Checked before the name is joined to a path; an ASSERT, so that a refused name is never
        // loaded.
        ASSERT_TRUE(IsSafeStoryPicture(name)) << scene;
        ImageRequest request("images/story/" + name);
        bool created = false;
        SharedImageHandle handle = mApp->GetSharedImage(request, "", created);
        Image* image = handle.GetImage();
        ASSERT_NE(image, nullptr) << scene << " " << name;
        // 0 is also what a missing attribute reads as, so this holds for scenes that give no
        // rectangle.
        for (const char* cut : {"x", "y", "width", "height"})
            EXPECT_EQ(GameStrings::GetInt(scene, cut, 0), 0) << scene << " " << cut;
    }
    CreditsScreen* credits = Show();
    ASSERT_NE(credits, nullptr);
    for (int scene = StringId::kStoryCreditFirst; scene <= StringId::kStoryCreditLast; scene += 2) {
        const CreditEntry* entry = Find(*credits, scene);
        ASSERT_TRUE(entry && entry->mPicture) << scene;
        EXPECT_EQ(entry->mPicture->GetWidth(), 260) << scene;
        EXPECT_EQ(entry->mX, 300) << scene;
    }
}

// At the start the roll waits below the screen: the page between the bands
// is plain grey, the bands are black from side to side (but the back button).
TEST_F(CreditsScreenTest, GreyPageBetweenBlackBands)
{
    if (!Begin())
        return;
    CreditsScreen* credits = Show();
    ASSERT_NE(credits, nullptr);
    ASSERT_EQ(credits->mScroll, -540.0f);
    auto shot = KovaTest::Screenshot(*mApp);
    // Pixels lie row by row, 32 bits each; the mask drops the alpha so that only the colour is
    // compared.
    auto at = [&](int x, int y) { return shot->GetBits()[size_t(y) * size_t(shot->mWidth) + size_t(x)] & 0xFFFFFFu; };
    // The first and last rows of both 60 px bands. The columns stop at 679 to stay clear of the
    // back button.
    for (int y : {0, 59, 540, 599})
        for (int x : {0, 400, 679})
            EXPECT_EQ(at(x, y), 0x000000u) << x << "," << y;
    // Rows 60 and 539 are the first and last of the page, so a band one pixel too high would show.
    for (int y : {60, 300, 539})
        for (int x : {0, 400, 799})
            EXPECT_EQ(at(x, y), 0xEEEEEEu) << x << "," << y;
}

TEST_F(CreditsScreenTest, Screenshots)
{
    if (!Begin())
        return;
    CreditsScreen* credits = Show();
    ASSERT_NE(credits, nullptr);
    // Keeps the roll where each shot puts it; a step of its own would shift the picture against
    // the stored one.
    credits->mPaused = true;
    const CreditEntry* walter = Find(*credits, 1191);
    const CreditEntry* scene = Find(*credits, 1205);
    const CreditEntry* team = Find(*credits, StringId::kCreditLineFirst);
    ASSERT_TRUE(walter && scene && team);
    // Puts the entry at screen y 100, 40 px below the upper band, so that its top is in view.
    credits->mScroll = float(walter->mY - 100);
    ExpectScreen("credits_cast");
    credits->mScroll = float(scene->mY - 100);
    ExpectScreen("credits_scene");
    credits->mScroll = float(team->mY - 100);
    ExpectScreen("credits_team");
}

} // namespace
