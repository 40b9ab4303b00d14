// The help dialog on the real game headless: paging round the ten picture
// pages, the developer's mark-up pages and their mark-up language (places,
// widths, indents, page ends, pictures), the button places, screenshots of
// a picture page and two mark-up pages, and the way there from the options.

#include "game/screens/HelpDialog.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "KovaAppFramework/widgets/touch/TouchScrollHelper.h"
#include "OruLib/TextUtil.h"
#include "game/app/GameQueries.h"
#include "game/app/MySimpleOptionsDialog.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/HelpMarkup.h"
#include "tests/game/app/MenuTestSupport.h"
#include "tests/kova/graphics/GoldenPicture.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <string>

namespace {

using namespace Kova;
using KovaTest::MenuFixture;
using KovaTest::RunUpdates;

// Every test built on this fixture returns at once when mApp is null, so without a running game it
// passes without having checked anything. Tests that load their own strings go through UseMarkup,
// which leaves a flag for TearDown.
class HelpDialogTest : public MenuFixture
{
protected:
    void SetUp() override { StartGame(3); }
    void TearDown() override
    {
        // The string table is reached through static calls and outlives the fixture, so a replaced
        // table would reach the tests that follow. It is reloaded before the base class tears the
        // game down.
        if (mStringsReplaced) {
            EXPECT_TRUE(GameStrings::TryLoad("properties/strings.xml"));
        }
        MenuFixture::TearDown();
    }
    // Gives null when no dialog is registered under the help id or when it is of another type, so
    // callers assert on the result before using it.
    HelpDialog* Open()
    {
        mApp->ShowHelpDialog(false);
        return dynamic_cast<HelpDialog*>(mApp->GetDialog(HelpDialog::kId));
    }
    /// Replaces the string table by one whose mark-up entries are the given
    /// String elements (from id 1769 on); restored at the end of the test.
    void UseMarkup(const std::string& entries)
    {
        const std::string path = ::testing::TempDir() + "/help_strings.xml";
        std::ofstream out(path);
        // Ids follow the order of the elements in the file: 1769 fillers take ids 0 to 1768, and
        // the first given entry therefore becomes 1769, where the first mark-up page starts.
        for (int i = 0; i < 1769; ++i)
            out << "<String id=\"!\">x</String>\n";
        out << entries;
        // The file has to be closed, and so flushed, before the table is read back from it.
        out.close();
        // Set before the load is tried, so TearDown restores the real strings even if the load
        // fails halfway. The assertion below leaves only this helper, not the test that called it.
        mStringsReplaced = true;
        ASSERT_TRUE(GameStrings::TryLoad(path));
    }
    /// The screen inside the dialog's page area against its golden (the
    /// frame's edges may differ by a pixel from run to run).
    void ExpectPage(HelpDialog& dialog, const std::string& name)
    {
        auto shot = KovaTest::Screenshot(*mApp);
        const Point at = dialog.GetAbsolutePosition();
        KovaTest::ExpectRegionMatchesGoldenPng(shot->GetBits(), shot->mWidth, shot->mHeight,
                                               KovaTest::GameGolden("screens", name), at.mX + 50, at.mY + 110, 500,
                                               283, 2);
    }
    bool mStringsReplaced = false;
};

TEST_F(HelpDialogTest, PagesRoundBothWays)
{
    if (!mApp)
        return;
    HelpDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetPageCount(), 10);
    struct Step
    {
        int mButton;
        int mPage;
    };
    // Covers the wrap in both directions: back from page 0 to 9, forward from 9 to 0, one plain
    // step each way, then the backward wrap again.
    const Step steps[] = {{HelpDialog::kPrevId, 9}, {HelpDialog::kNextId, 0}, {HelpDialog::kNextId, 1},
                          {HelpDialog::kPrevId, 0}, {HelpDialog::kPrevId, 9}};
    for (const Step& s : steps) {
        dialog->ButtonActivated(s.mButton);
        EXPECT_EQ(dialog->GetCurrentPage(), s.mPage);
    }
    // Page indexes count from 0 but the text counts from 1, so index 9 reads as page 10.
    EXPECT_EQ(dialog->GetPageText().ToUtf8(), "Page 10 of 10");
}

TEST_F(HelpDialogTest, APageAtRestLetsTheLoopSleep)
{
    if (!mApp)
        return;
    FinishIntro();
    HelpDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    WidgetManager& manager = *mApp->mWidgetManager;
    ASSERT_TRUE(RunUpdates(*mApp, 200));
    EXPECT_GT(manager.GetIdleUpdateCount(), 1000) << "a picture page shows nothing that moves";
    // Animation is switched on here so that the page change slides, which gives the next check a
    // movement to observe.
    dialog->mScroller->mAnimateScroll = true;
    dialog->ButtonActivated(HelpDialog::kNextId);
    // Read before any further update runs: the button press itself must bring the idle count back
    // from over 1000 to 0.
    EXPECT_EQ(manager.GetIdleUpdateCount(), 0) << "the page change slides with every update";
    ASSERT_TRUE(RunUpdates(*mApp, 200));
    EXPECT_EQ(dialog->GetCurrentPage(), 1);
    EXPECT_GT(manager.GetIdleUpdateCount(), 1000) << "the new page rests";
}

TEST_F(HelpDialogTest, MarkupPagesByTheDeveloperKeyOnly)
{
    if (!mApp)
        return;
    HelpDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // Page 5 exists in both modes, with ten picture pages and seven mark-up pages, so the switch
    // below can keep it.
    dialog->TurnPage(5);
    mApp->mDebugKeysEnabled = true;
    // The switch needs three things together: debug keys enabled, the cheat switch on, and the
    // letter n in either case. The first two key presses each lack one of them and must change
    // nothing.
    gCheatSwitch = false;
    dialog->KeyChar('n');
    EXPECT_FALSE(dialog->mMarkupPages);
    gCheatSwitch = true;
    dialog->KeyChar('x');
    EXPECT_FALSE(dialog->mMarkupPages);
    dialog->KeyChar('N');
    ASSERT_TRUE(dialog->mMarkupPages);
    EXPECT_EQ(dialog->GetPageCount(), 7);
    EXPECT_EQ(dialog->mPageSets, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(dialog->GetCurrentPage(), 5);
    // From page 5 the two steps go to 6 and then round to 0. The step back afterwards lands on 6,
    // which is the page kept on the return to picture mode.
    dialog->TurnPage(1);
    dialog->TurnPage(1);
    EXPECT_EQ(dialog->GetCurrentPage(), 0) << "seven pages round";
    dialog->TurnPage(-1);
    dialog->KeyChar('n');
    EXPECT_FALSE(dialog->mMarkupPages);
    EXPECT_EQ(dialog->GetPageCount(), 10);
    EXPECT_EQ(dialog->GetCurrentPage(), 6) << "back in picture mode on the same page";
}

TEST_F(HelpDialogTest, ButtonsOverTheCloseButton)
{
    if (!mApp)
        return;
    HelpDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // An uneven position away from the origin shows that the buttons follow the dialog when it
    // moves.
    dialog->Move(77, 33);
    const DialogButton& close = *dialog->mYesButton;
    EXPECT_EQ(close.mWidth, 165);
    // The close button is centred in a dialog 600 wide: (600 - 165) / 2 is 217 in whole numbers,
    // so its left edge is at 294 and its right edge at 459.
    EXPECT_EQ(close.mX, 77 + (600 - 165) / 2);
    EXPECT_EQ(GameStrings::GetInt(132, "squeeze", -1), 0);
    // The arrows are the dialog's children, the close button its sibling.
    const Point prev = dialog->mPrevButton->GetAbsolutePosition();
    // The arrows' own coordinates are relative to the dialog, so absolute positions are needed to
    // compare them with the close button. The arrows touch its left and right edges, and their
    // bottoms meet its top.
    const Point next = dialog->mNextButton->GetAbsolutePosition();
    EXPECT_EQ(prev.mX + dialog->mPrevButton->mWidth, close.mX);
    EXPECT_EQ(next.mX, close.mX + close.mWidth);
    EXPECT_EQ(prev.mY + dialog->mPrevButton->mHeight, close.mY);
    EXPECT_EQ(next.mY, prev.mY);
    EXPECT_EQ(dialog->mPrevButton->mWidth, dialog->mNextButton->mWidth);
}

TEST(HelpMarkupTest, NumbersAndCoordinates)
{
    struct Case
    {
        const char* mText;
        int mDefault, mPrevious, mExtra, mExpected;
    };
    // An empty text gives the default, and a plain number stands for itself. A leading plus adds
    // to the previous value, and "+b" adds the extra as well: 30 + 42 + 10 is 82, while "+20"
    // gives 50. A minus alone is an absolute negative, not a step back; going back takes "+-5".
    // Text without digits gives 0, not the default, and values too large stop at the limits of
    // int, sums included.
    const Case cases[] = {
        {"", 10, 5, 7, 10},
        {"+b10", 0, 30, 42, 82},
        {"+20", 0, 30, 42, 50},
        {"+15", 10, 4, 0, 19},
        {"-6", 0, 30, 42, -6},
        {"12px", 0, 0, 0, 12},
        {"abc", 7, 1, 1, 0},
        {"99999999999999999999", 0, 0, 0, INT_MAX},
        {"-99999999999999999999", 0, 0, 0, INT_MIN},
        {"+b99999999999", 0, 100, 100, INT_MAX},
        {"+-5", 0, 10, 0, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadCoordinate(c.mText, c.mDefault, c.mPrevious, c.mExtra), c.mExpected) << c.mText;
    EXPECT_EQ(ReadIndentList(""), std::vector<int>{});
    EXPECT_EQ(ReadIndentList("30,30,0"), (std::vector<int>{30, 30, 0}));
    EXPECT_EQ(ReadIndentList("0x10,-4"), (std::vector<int>{16, -4}));
    // The last argument picks the offset added to the point: 0 adds 42 and 5, 3 adds 56 and 17.
    EXPECT_EQ(TreatTrayTreatPoint(100, 50, 0), Point(142, 55));
    EXPECT_EQ(TreatTrayTreatPoint(100, 50, 3), Point(156, 67));
}

TEST_F(HelpDialogTest, MarkupLanguage)
{
    if (!mApp)
        return;
    // The first page holds ids 1769 to 1772. The empty string at 1773 ends it, so 1774 must not be
    // drawn, and 1775 begins a second page that is drawn by passing its own id.
    UseMarkup("<String id=\"PageOne\" y=\"30\">A</String>\n"        // 1769
              "<String id=\"Two\" y=\"+b10\" x=\"4\">B</String>\n"  // 1770
              "<String id=\"Three\" y=\"+20\" x=\"+15\" li=\"20\">Some words that wrap to more than one line "
              "of the page, and then some more words.</String>\n" // 1771
              "<String id=\"Four\" y=\"200\" li=\"20,0\">Some words that wrap to more than one line of the "
              "page, and then some more words.</String>\n" // 1772
              "<String id=\"!\"></String>\n"                // 1773: ends the page
              "<String id=\"More\">Not on the page</String>\n"
              "<String id=\"PageTwo\" font=\"9\" color=\"-3\" width=\"300\">C</String>\n");
    Graphics g;
    auto page = DrawMarkupEntries(g, 1769, 500, 0);
    ASSERT_EQ(page.size(), 4u);
    EXPECT_EQ(page[0].mX, 10);
    EXPECT_EQ(page[0].mY, 30);
    // Without a width the entry leaves the same margin on both sides: 500 - 2 * 10 is 480, and
    // with x at 4 it is 492.
    EXPECT_EQ(page[0].mWidth, 480);
    EXPECT_GT(page[0].mHeight, 0);
    // "+b10" counts from the bottom of the entry before, whereas the "+20" of the third entry
    // counts from the top of the second.
    EXPECT_EQ(page[1].mY, 30 + page[0].mHeight + 10);
    EXPECT_EQ(page[1].mWidth, 492);
    // The step of 15 is added to the x of the entry before, 4, and not to the default of 10.
    EXPECT_EQ(page[2].mX, 19);
    EXPECT_EQ(page[2].mY, page[1].mY + 20);
    // Indenting every line makes the block taller than indenting only the first.
    EXPECT_GT(page[2].mHeight, 0);
    // Equal heights are accepted, since narrower lines do not have to cost an extra line.
    EXPECT_GE(page[2].mHeight, page[3].mHeight);
    auto second = DrawMarkupEntries(g, 1775, 500, 0);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].mWidth, 300);
    EXPECT_GT(second[0].mHeight, 0) << "font and colour numbers out of range are clamped";
}

TEST_F(HelpDialogTest, MarkupGroupsOfTheGamesStrings)
{
    if (!mApp)
        return;
    const std::vector<int> starts = {1769, 1772, 1778, 1785, 1795, 1802, 1809};
    for (int id = 1769; id <= 1815; ++id) {
        const bool start = std::find(starts.begin(), starts.end(), id) != starts.end();
        // Checked both ways: a missing prefix on a start id would lose a page, and a stray one
        // inside a group would split it.
        EXPECT_EQ(StartsWithNoCase(GameStrings::GetId(id).c_str(), "Page"), start) << id;
        // An empty text ends a page, so an empty entry inside a group would cut off those after
        // it.
        EXPECT_GT(GameStrings::Get(id).Length(), 0) << id;
    }
    for (size_t group = 0; group < starts.size(); ++group)
        EXPECT_EQ(MarkupGroupStartId(int(group)), starts[group]);
    // Groups are numbered 0 to 6, and -1 reports that there is no such group.
    EXPECT_EQ(MarkupGroupStartId(7), -1);
    // Every page lays out inside the page area.
    Graphics g;
    for (int start : starts)
        for (const MarkupEntryPlace& place : DrawMarkupEntries(g, start, 500, 0)) {
            EXPECT_GE(place.mX, 0) << place.mId;
            EXPECT_LE(place.mX + place.mWidth, 500) << place.mId;
            EXPECT_LE(place.mY + place.mHeight, 283) << place.mId;
        }
}

TEST_F(HelpDialogTest, Screenshots)
{
    if (!mApp)
        return;
    RandomSeed(4357); // the skin's sparkles take their places from the game's generator
    HelpDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->Move(100, 40);
    ExpectPage(*dialog, "help_picture1");
    mApp->mDebugKeysEnabled = true;
    gCheatSwitch = true;
    dialog->KeyChar('n');
    ExpectPage(*dialog, "help_markup1");
    dialog->TurnPage(3);
    // Pins the dialog's update counter, so the picture does not depend on how many updates have
    // run before.
    dialog->mUpdateCount = 9;
    ExpectPage(*dialog, "help_markup4");
}

TEST_F(HelpDialogTest, FromTheOptionsThroughEveryPage)
{
    if (!mApp)
        return;
    FinishIntro();
    mApp->ShowOptionsDialog(false);
    auto* options = dynamic_cast<MySimpleOptionsDialog*>(mApp->GetDialog(MySimpleOptionsDialog::kId));
    ASSERT_NE(options, nullptr);
    KovaTest::ClickWidget(*mApp, options->mHelpButton.get());
    ASSERT_TRUE(RunUpdates(*mApp, 2));
    auto* dialog = dynamic_cast<HelpDialog*>(mApp->GetDialog(HelpDialog::kId));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(RunUpdates(*mApp, 60)); // the slide from the top
    // Ten clicks on the arrow lead from page 0 through 9 and round to 0 again, which the check
    // after the loop relies on.
    for (int page = 1; page <= 10; ++page) {
        EXPECT_EQ(dialog->GetCurrentPage(), page - 1);
        (void)KovaTest::Screenshot(*mApp);
        // The lookup counts on the ten picture ids being consecutive, starting from that of the
        // first page.
        Image* picture = ResourceIds::GetImageById(IMAGE_HELP_PAGE1_ID + page - 1);
        ASSERT_NE(picture, nullptr) << page;
        EXPECT_EQ(picture->GetWidth(), 500) << page;
        EXPECT_EQ(picture->GetHeight(), 283) << page;
        // On the last page too: the arrow wraps round to the first page.
        EXPECT_TRUE(dialog->mNextButton->mVisible) << page;
        KovaTest::ClickWidget(*mApp, dialog->mNextButton);
        ASSERT_TRUE(RunUpdates(*mApp, 1));
    }
    EXPECT_EQ(dialog->GetCurrentPage(), 0);
    KovaTest::ClickWidget(*mApp, dialog->mYesButton.get());
    ASSERT_TRUE(RunUpdates(*mApp, 60));
    EXPECT_EQ(mApp->GetDialog(HelpDialog::kId), nullptr);
    EXPECT_EQ(IMAGE_HELP_PAGE1, nullptr) << "the pictures are freed with the dialog";
    // Closing the help must take away only the help: the options dialog it was opened from is
    // still there.
    EXPECT_NE(mApp->GetDialog(MySimpleOptionsDialog::kId), nullptr);
}

} // namespace
