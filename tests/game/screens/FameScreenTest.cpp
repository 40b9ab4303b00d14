// The hall-of-fame screen on the real game headless: the view kept between
// visits, trophy pages with wrap-around and their label, hover texts, tabs
// acting on press, the table cells and rows, the statistics lines, the
// signs under a dialog, no part of any page drawn over another, and pictures
// of every tab drawn in software.

#include "game/screens/FameScreen.h"

#include "game/app/TozzleProfile.h"
#include "game/progress/HighScoreMgr.h"
#include "game/progress/TrophyMgr.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/TrophyDialog.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/render/NativeDisplay.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "OruLib/TextUtil.h"
#include "tests/game/app/MenuTestSupport.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/kova/graphics/GoldenPicture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Kova;
using KovaTest::MenuFixture;
using KovaTest::RunUpdates;

using KovaTest::kTransition;

/// The whole screen drawn in software, colour only, one value a pixel.
using Picture = std::vector<uint32_t>;

// The copy holds the rows one after another, so the pixel at (x, y) has the index y * width + x;
// the masks and the column search further down count on that. The top byte is cleared so that two
// pictures compare by colour alone.
Picture Shot(KovaAppBase& app)
{
    auto image = KovaTest::Screenshot(app);
    const uint32_t* bits = image->GetBits();
    Picture picture(bits, bits + size_t(image->mWidth) * size_t(image->mHeight));
    for (uint32_t& pixel : picture)
        pixel &= 0xFFFFFFu;
    return picture;
}

/// The screen's backdrop alone: what shows where nothing else is drawn.
Picture BareBackdrop(int width, int height)
{
    // Drawn into an image of its own, without the app, so no widget or sign can get into it. The
    // top byte is cleared just as in Shot; otherwise pixels of the same colour could count as
    // different when the two are compared.
    MemoryImage image;
    image.Create(width, height);
    Graphics g(&image);
    g.DrawImage(IMAGE_FAME_BACKGROUND, 0, 0);
    const uint32_t* bits = image.GetBits();
    Picture picture(bits, bits + size_t(width) * size_t(height));
    for (uint32_t& pixel : picture)
        pixel &= 0xFFFFFFu;
    return picture;
}

/// Per pixel of the screen, whether something is there (1) or not (0).
using Mask = std::vector<uint8_t>;

/// A part of a page that stands on the bare backdrop, by name, with the way
/// to show (true) or hide (false) it.
struct PagePart
{
    std::string mName;
    std::function<void(bool)> mShow;
};

// The closure keeps plain pointers, so a part may be used only while its widgets live, which means
// until the tab is built again. Showing sets mVisible to true whatever it was before, so the part
// suits only widgets that are visible to begin with.
PagePart WidgetPart(const std::string& name, std::vector<Widget*> widgets)
{
    return {name, [widgets](bool shown) {
                for (Widget* widget : widgets)
                    widget->mVisible = shown;
            }};
}

/// A text the screen draws itself, hidden by emptying it.
PagePart TextPart(const std::string& name, DualString& text)
{
    // The text is held by reference, but its value is copied when the part is made, and showing
    // puts that copy back. Make the part while the text reads as it should read afterwards, and
    // use it only as long as the screen lives.
    return {name, [&text, kept = text](bool shown) { text = shown ? kept : DualString(); }};
}

// Shared ground for the tests: Begin starts the game, Open goes to the screen and waits out the
// transition, and the Expect helpers compare screenshots taken with and without a part. The
// screen's view lives in static fields, which is why the teardown has to clear them.
class FameScreenTest : public MenuFixture
{
protected:
    // The static fields outlive both the screen and the app. Without this reset a test would open
    // the screen on the tab, level or trophy page that the test before it left, or with its debug
    // settings still on.
    void TearDown() override
    {
        FameScreen::sCurrentTab = 0;
        FameScreen::sLevelIndex = 0;
        FameScreen::sTrophyPage = 0;
        FameScreen::sStatsScroll = 0.0;
        FameScreen::sDebugShowBits = 0;
        FameScreen::sDebugShowMode = 0;
        MenuFixture::TearDown();
    }
    // Returns false when the start left no app. The calling test then has to return at once, since
    // whatever follows goes through mApp.
    bool Begin()
    {
        StartGame(20);
        if (!mApp)
            return false;
        FinishIntro();
        return true;
    }
    // The updates carry the app through the transition, so the caller sees the screen at rest. A
    // failed run is only noted here and does not stop the test; the result can be null, and
    // callers check it before use.
    FameScreen* Open()
    {
        mApp->GoToFameScreen();
        EXPECT_TRUE(RunUpdates(*mApp, kTransition));
        return Screen();
    }
    // Gives null both when there is no fame screen and when the object there is of another type.
    FameScreen* Screen() const { return dynamic_cast<FameScreen*>(mApp->mFameScreen); }
    /// A press (without the release) on a widget.
    void Press(Widget* widget)
    {
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_NE(widget, nullptr);
        const Point at = widget->GetAbsolutePosition();
        mApp->mWidgetManager->MouseMove(at.mX + widget->mWidth / 2, at.mY + widget->mHeight / 2);
        mApp->mWidgetManager->MouseDown(at.mX + widget->mWidth / 2, at.mY + widget->mHeight / 2, 1);
    }
    // Works out the widget's centre afresh instead of reusing the point of the press. Callers also
    // read the button from the screen again, since a press on a tab has already changed the page
    // by the time of the release.
    void Release(Widget* widget)
    {
        const Point at = widget->GetAbsolutePosition();
        mApp->mWidgetManager->MouseUp(at.mX + widget->mWidth / 2, at.mY + widget->mHeight / 2, 1);
    }
    /// Expects the screen without the drawn pixels' owner to show only the
    /// backdrop on and one pixel around each of them: they cover and touch
    /// no other picture or text.
    void ExpectOnBackdrop(const std::string& what, const Mask& drawn, const Picture& without)
    {
        const int width = mApp->mWidth;
        const int height = mApp->mHeight;
        // Drawn on the first call and kept for the rest of the test, because the page tests come
        // here many times with the same screen size.
        if (mBackdrop.empty())
            mBackdrop = BareBackdrop(width, height);
        // A mask and not a counter: a pixel next to several drawn ones is looked at several times
        // but is counted once.
        Mask met(drawn.size(), 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (!drawn[size_t(y * width + x)])
                    continue;
                // Looks at the drawn pixel and its eight neighbours, cut off at the screen's
                // edges. For a drawn pixel at (0, 0) that leaves the four pixels from (0, 0) to
                // (1, 1). Without the limits the index would run off the picture or into the
                // neighbouring row.
                for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny)
                    for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx) {
                        const size_t at = size_t(ny * width + nx);
                        met[at] |= uint8_t(without[at] != mBackdrop[at]);
                    }
            }
        // Turns the first hit back into a point for the message. With a width of 800, offset 1605
        // is (5, 2). Without a hit the offset equals the size of the mask and is no pixel at all,
        // so (-1, -1) is used.
        const auto firstMet = std::find(met.begin(), met.end(), 1);
        const int offset = int(firstMet - met.begin());
        const Point first = firstMet == met.end() ? Point(-1, -1) : Point(offset % width, offset / width);
        EXPECT_EQ(std::count(met.begin(), met.end(), 1), 0)
            << what << " covers or touches something drawn, first at (" << first.mX << ", " << first.mY << ")";
    }
    /// The screen with a part of it hidden.
    Picture ShotWithout(const PagePart& part)
    {
        // The part is shown again before returning, so the next part is measured against the full
        // page and not against one with a hole in it.
        part.mShow(false);
        Picture without = Shot(*mApp);
        part.mShow(true);
        return without;
    }
    /// Expects the part that makes the two pictures differ to draw something,
    /// and only on the backdrop.
    void ExpectDrawnOnBackdrop(const std::string& what, const Picture& with, const Picture& without)
    {
        // A pixel counts as drawn only if its colour changes when the part goes. Where a part has
        // the very colour of what lies beneath it, the mask stays 0.
        Mask drawn(with.size());
        for (size_t i = 0; i < with.size(); ++i)
            drawn[i] = uint8_t(with[i] != without[i]);
        // An empty mask would pass the backdrop check without testing anything, so a part that
        // draws nothing has to fail here.
        ASSERT_NE(std::count(drawn.begin(), drawn.end(), 1), 0) << what << " is drawn";
        ExpectOnBackdrop(what, drawn, without);
    }
    /// The signs drawn whole on top of the screen without them, as if nothing
    /// stood over them: what they change there must lie on the backdrop.
    void ExpectSignsOnBackdrop(const std::string& page, FameScreen& screen)
    {
        // Comparing the screen with and without its signs would miss the places where something
        // stands over a sign, since hiding the sign changes nothing there. So the signs are drawn
        // by hand on top of a picture without them, which gives their whole outline.
        screen.mShowSigns = false;
        const Picture without = Shot(*mApp);
        screen.mShowSigns = true;
        MemoryImage over;
        over.Create(mApp->mWidth, mApp->mHeight);
        uint32_t* bits = over.GetBits();
        // Shot cleared the top byte, so full alpha is put back to make the copied page an opaque
        // ground for the signs.
        for (size_t i = 0; i < without.size(); ++i)
            bits[i] = without[i] | 0xFF000000u;
        // The pixels were written directly, behind the image's back, so it has to be told before
        // anything is drawn on it.
        over.MarkBitsChanged();
        Graphics g(&over);
        // The order matters: picture i is drawn at position i of GetSignPositions.
        const std::array<Image*, FameScreen::kSigns> signs = {IMAGE_FAME_SIGN_HALL, IMAGE_FAME_SIGN_OF,
                                                                IMAGE_FAME_SIGN_FAME};
        const std::array<Point, FameScreen::kSigns> at = screen.GetSignPositions();
        for (size_t i = 0; i < signs.size(); ++i)
            g.DrawImage(signs[i], at[i].mX, at[i].mY);
        bits = over.GetBits();
        Mask drawn(without.size());
        for (size_t i = 0; i < drawn.size(); ++i)
            drawn[i] = uint8_t((bits[i] & 0xFFFFFFu) != without[i]);
        ExpectOnBackdrop(page + ": the signs", drawn, without);
    }
    // Empty until ExpectOnBackdrop first needs it. Each test runs on a fixture object of its own,
    // so the picture is not carried from one test to the next.
    Picture mBackdrop;
    // Finds a button by its id, 100 plus the zero-based level, so level 4 is id 104. The level
    // buttons are looked for among the screen's current children, and the result is null when the
    // page shown has none with that id.
    ButtonWidget* LevelButton(FameScreen& screen, int level)
    {
        for (Widget* child : screen.mChildren)
            if (auto* button = dynamic_cast<ButtonWidget*>(child); button && button->mId == 100 + level)
                return button;
        return nullptr;
    }
};

TEST_F(FameScreenTest, ViewIsKeptBetweenVisits)
{
    if (!Begin())
        return;
    FameScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(FameScreen::sCurrentTab, 0);
    EXPECT_EQ(FameScreen::sTrophyPage, 0);
    ASSERT_NE(screen->mNextPageButton, nullptr);
    // The level buttons belong to this tab, so the tab has to be clicked before LevelButton can
    // find one.
    KovaTest::ClickWidget(*mApp, screen->mTabButtons[2]);
    EXPECT_EQ(FameScreen::sCurrentTab, 2);
    KovaTest::ClickWidget(*mApp, LevelButton(*screen, 4));
    EXPECT_EQ(FameScreen::sLevelIndex, 4);
    KovaTest::ClickWidget(*mApp, screen->mMenuButton);
    ASSERT_TRUE(RunUpdates(*mApp, kTransition));
    // The first screen is gone here and the old pointer must not be used any more. What the second
    // screen shows can therefore come only from the static fields.
    EXPECT_EQ(mApp->mFameScreen, nullptr);
    screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(FameScreen::sCurrentTab, 2);
    EXPECT_EQ(FameScreen::sLevelIndex, 4);
    EXPECT_EQ(screen->mTableTitle,
              GameStrings::Format(StringId::kChallengeIntroTitle, GameStrings::Get(StringId::ModeLevelName(4))));
    EXPECT_NE(LevelButton(*screen, 0), nullptr) << "the level buttons are there";
}

TEST_F(FameScreenTest, TrophyPagesWrapAround)
{
    if (!Begin())
        return;
    FameScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // 17 trophies at eight a page make three pages, the last holding a single trophy. That is
    // enough to test wrapping both ways and a page that is only partly filled.
    TrophyMgr few(nullptr, nullptr);
    for (int i = 0; i < 17; ++i)
        few.AddTrophy(1, 0, 21);
    // The screen now points at an object on this test's stack. The app's own manager is put back
    // at the end, because the screen lives on after the local managers are destroyed.
    screen->mTrophyMgr = &few;
    ASSERT_EQ(few.GetPageCount(), 3);
    struct Case
    {
        int mFrom;
        int mStep;
        int mTo;
    };
    // The target is folded into 0 to 2 however far out it lies: 0 - 4 = -4 becomes 2 (-4 + 6), and
    // 0 + 7 = 7 becomes 1 (7 - 6). The negative cases matter because % in C++ keeps the sign: -4 %
    // 3 is -1, not 2.
    for (const Case& c : {Case{0, -1, 2}, Case{2, 1, 0}, Case{1, 1, 2}, Case{0, -4, 2}, Case{0, 7, 1}}) {
        FameScreen::sTrophyPage = c.mFrom;
        screen->SetTrophyPage(c.mFrom + c.mStep);
        EXPECT_EQ(FameScreen::sTrophyPage, c.mTo) << c.mFrom << " " << c.mStep;
        // On the last page too: the arrow wraps round to the first page.
        ASSERT_NE(screen->mNextPageButton, nullptr);
        EXPECT_TRUE(screen->mNextPageButton->mVisible) << "the next-page arrow on page " << c.mTo + 1;
    }
    FameScreen::sTrophyPage = 2;
    // The page is set directly and then built, without SetTrophyPage, so this looks at the filling
    // of the slots alone. Slots beyond the last trophy must be null.
    screen->BuildTrophyPage(false);
    EXPECT_NE(screen->mTrophies[0].Get(), nullptr);
    EXPECT_EQ(screen->mTrophies[1].Get(), nullptr) << "trophy 17 is the only one on page 3";
    TrophyMgr none(nullptr, nullptr);
    screen->mTrophyMgr = &none;
    screen->SetTrophyPage(5);
    EXPECT_EQ(FameScreen::sTrophyPage, 0) << "one empty page";
    screen->mTrophyMgr = mApp->mTrophyMgr.get();
    screen->SetTrophyPage(0);
}

TEST_F(FameScreenTest, PageLabelKeepsItsPlaceWhileTheDigitsStay)
{
    if (!Begin())
        return;
    FameScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // The last page looked at below has index 11, which exists only with at least twelve pages.
    ASSERT_GE(mApp->mTrophyMgr->GetPageCount(), 12);
    // There is no image behind it, as nothing is drawn: it only carries the font by which the
    // label's place is worked out.
    Graphics g(nullptr);
    g.SetFont(FONT_LABEL);
    std::vector<int> x;
    // The indexes are zero-based, so these are pages 1, 9, 10 and 12: two with one digit and two
    // with two. The label must move between 9 and 10 only, not with each digit's own width.
    for (int page : {0, 8, 9, 11}) {
        FameScreen::sTrophyPage = page;
        x.push_back(screen->GetPageLabelX(&g));
    }
    EXPECT_EQ(x[0], x[1]) << "pages 1 and 9";
    EXPECT_LT(x[2], x[1]) << "page 10 is laid out for two digits";
    EXPECT_EQ(x[2], x[3]);
}

TEST_F(FameScreenTest, HoverTextMovesTheFullStopBehindTheCount)
{
    if (!Begin())
        return;
    FameScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Slot 2 goes with button id 1002, as the trophy buttons count up from 1000. The trophy's
    // texts are replaced after the page is built, so the result hangs on the hover code and not on
    // the real strings.
    TrophyInfo* trophy = screen->mTrophies[2].Get();
    ASSERT_NE(trophy, nullptr);
    trophy->mEarned = true;
    trophy->mDescription = "Serve 40 pancakes.";
    trophy->mProgressCount = " (52)";
    screen->ButtonHoverEnter(1002);
    // The count goes in front of the closing full stop: "Serve 40 pancakes." and " (52)" become
    // "Serve 40 pancakes (52).", not "Serve 40 pancakes. (52)".
    EXPECT_EQ(screen->mStatusText.ToUtf8(), "Serve 40 pancakes (52).");
    screen->ButtonHoverLeave(1002);
    EXPECT_EQ(screen->mStatusText, screen->mDefaultTip);
    trophy->mEarned = false;
    trophy->mProgress = "12 of 40";
    screen->ButtonHoverEnter(1002);
    EXPECT_EQ(screen->mStatusText.ToUtf8(), "12 of 40") << "an unearned trophy shows its progress";
}

TEST_F(FameScreenTest, HoverTextOfAnEarnedCountingTrophyReadsAsOneSentence)
{
    // The real strings: the count of an earned counting trophy is set apart from the goal's number.
    if (!Begin())
        return;
    TozzleProfile* profile = mApp->GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    // Set before the screen opens, so that the page already finds the goal of 10 passed and the
    // trophy earned when it is built.
    profile->mTotalServed = 32;
    FameScreen::sTrophyPage = 0;
    FameScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    const TrophyInfo* trophy = screen->mTrophies[0].Get();
    ASSERT_NE(trophy, nullptr);
    ASSERT_TRUE(trophy->mEarned);
    ASSERT_EQ(trophy->mDescription.ToUtf8(), "Serve 10 customers.");
    screen->ButtonHoverEnter(1000);
    EXPECT_EQ(screen->mStatusText.ToUtf8(), "Serve 10 customers (32 so far).");
}

TEST_F(FameScreenTest, TabsActOnPressAndTheCurrentTabDoesNothing)
{
    if (!Begin())
        return;
    FameScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Kept to tell whether the page is built anew: a press on the tab already shown must leave the
    // very same button in place.
    DialogButton* arrow = screen->mNextPageButton;
    Press(screen->mTabButtons[0]);
    Release(screen->mTabButtons[0]);
    EXPECT_EQ(screen->mNextPageButton, arrow) << "not rebuilt";
    Press(screen->mTabButtons[1]);
    EXPECT_EQ(FameScreen::sCurrentTab, 1) << "before the release";
    // The page arrows belong to the trophy tab, and the pointer is cleared when another tab takes
    // over. Code that uses it has to check for null.
    EXPECT_EQ(screen->mNextPageButton, nullptr);
    Release(screen->mTabButtons[1]);
    Press(screen->mTabButtons[4]);
    Release(screen->mTabButtons[4]);
    EXPECT_EQ(FameScreen::sCurrentTab, 4);
    ASSERT_NE(screen->mStatsList, nullptr);
    // The list and mStatsLines run in parallel: line i of the list has its value and kind in entry
    // i. A line added to just one of them would shift the values against their labels.
    EXPECT_EQ(screen->mStatsList->GetLineCount(), int(screen->mStatsLines.size()));
    EXPECT_EQ(screen->mTabButtons[3], nullptr) << "no button for the relax table";
}

TEST_F(FameScreenTest, AdventureRowsShowTheFinishedLevelAndTheSecondGame)
{
    if (!Begin())
        return;
    HighScoreList& list = mApp->mHighScoreMgr->mAdventureList;
    // The entries are changed before the tab is built, since its cells are filled from the lists
    // at that point. Level 120 reads as finished, while the stored 40 is shown as 41 because
    // levels are counted from zero.
    list.mEntries[0]->mLevel = 120;
    list.mEntries[1]->mGame = 1;
    list.mEntries[1]->mLevel = 40;
    FameScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->SetTab(FameScreen::kAdventureTab, false);
    EXPECT_EQ(screen->mCells[0][2], GameStrings::Get(StringId::kFameFinished));
    EXPECT_EQ(screen->mCells[1][2].ToUtf8(), "41");
    EXPECT_FALSE(screen->mRowMarked[0]);
    // The mark stands for mGame being 1; the first row keeps its default and stays unmarked.
    EXPECT_TRUE(screen->mRowMarked[1]);
    // Rows are zero-based too: index 8 is rank 9 at x 55, and index 9 is rank 10 at x 45. The
    // extra digit grows to the left, so the closing brackets stay in line.
    EXPECT_EQ(screen->GetRankX(8), 80 - 25);
    EXPECT_EQ(screen->GetRankX(9), 80 - 35) << "\"10)\" starts 10 pixels further left";
}

// The widest name a player can type, beside the widest score: in every
// table that lists players the name is cut short of the score.
TEST_F(FameScreenTest, AWideNameStaysInItsColumn)
{
    if (!Begin())
        return;
    HighScoreMgr& scores = *mApp->mHighScoreMgr;
    struct Table
    {
        const char* mName;
        int mTab;
        HighScoreList& mList;
    };
    const Table tables[] = {{"adventure", FameScreen::kAdventureTab, scores.mAdventureList},
                            {"challenge level 1", FameScreen::kLevelTab, scores.mChallengeLists[0]},
                            {"relax", FameScreen::kRelaxTab, scores.mRelaxList}};
    for (const Table& table : tables) {
        SCOPED_TRACE(table.mName);
        ASSERT_FALSE(table.mList.mEntries.empty());
        table.mList.mEntries[0]->mName = DualString(std::string(30, 'W'));
        table.mList.mEntries[0]->mScore = 9999999;
    }
    FameScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    const int width = mApp->mWidth;
    // The leftmost and rightmost pixel columns that hiding the cell changes
    // (a name is cut by the scores: the score is measured without the name).
    const auto cellSpan = [&](int column, const Picture& with) {
        const DualString kept = screen->mCells[0][size_t(column)];
        screen->mCells[0][size_t(column)] = DualString();
        const Picture without = Shot(*mApp);
        screen->mCells[0][size_t(column)] = kept;
        std::pair<int, int> span(width, -1);
        for (size_t i = 0; i < with.size(); ++i)
            if (with[i] != without[i]) {
                span.first = std::min(span.first, int(i) % width);
                span.second = std::max(span.second, int(i) % width);
            }
        return span;
    };
    for (const Table& table : tables) {
        SCOPED_TRACE(table.mName);
        screen->SetTab(table.mTab, false);
        // The cell still holds the whole name; it is shortened only when drawn. This also makes
        // sure that the changed entry is the one in the first row.
        ASSERT_EQ(screen->mCells[0][0].Length(), 30);
        const auto [nameLeft, nameRight] = cellSpan(0, Shot(*mApp));
        const DualString name = screen->mCells[0][0];
        // The name is blanked before both pictures of the score, so that the span holds the
        // score's pixels alone.
        screen->mCells[0][0] = DualString();
        const auto [scoreLeft, scoreRight] = cellSpan(1, Shot(*mApp));
        screen->mCells[0][0] = name;
        ASSERT_GE(nameRight, nameLeft) << "the name is drawn";
        ASSERT_GE(scoreRight, scoreLeft) << "the score is drawn";
        // At least five empty columns must lie between the two: a name ending at 300 allows a
        // score from 306 on, leaving 301 to 305 free.
        EXPECT_LE(nameRight + 6, scoreLeft) << "the name ends at " << nameRight << ", the score starts at " << scoreLeft;
    }
}

TEST_F(FameScreenTest, StatisticsLineTooWideForTheLeftHalf)
{
    int labelX = 0, valueX = 0;
    // Needs no app, since the layout is worked out from the numbers alone. The label ends 4 pixels
    // left of the middle, 360 - 4 - 100 = 256, and the value starts 4 to its right, at 364.
    FameScreen::LayoutStatsLine(100, 360, labelX, valueX);
    EXPECT_EQ(labelX, 256);
    EXPECT_EQ(valueX, 364);
    // Ending left of the middle, the label would start at 360 - 4 - 357 = -1, off the edge. It is
    // held at 4 instead and pushes the value along, keeping the gap of 8: 4 + 357 + 8 = 369.
    FameScreen::LayoutStatsLine(357, 360, labelX, valueX);
    EXPECT_EQ(labelX, 4);
    EXPECT_EQ(valueX, 369);
}

// The statistics tab appends a group's lines largest first between its
// heading and an empty line (a group without lines adds nothing at all), and
// a customer type's mood block with each mood's share and the total; without
// a current player every count reads 0.
TEST_F(FameScreenTest, StatisticsGroupsAndMoodBlocks)
{
    if (!Begin())
        return;
    FameScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->SetTab(FameScreen::kStatsTab, false);
    ASSERT_NE(screen->mStatsList, nullptr);
    // Writes each line from an index on as label, "=" and value if there is one, then "/" and the
    // kind. "Cups=7/2" is a line of kind 2, and "/0" the empty line that closes a block. One
    // comparison thus covers text, order and kind.
    auto linesFrom = [&](size_t from) {
        std::vector<std::string> out;
        for (size_t i = from; i < screen->mStatsLines.size(); ++i) {
            const StatsLine& line = screen->mStatsLines[i];
            out.push_back(screen->mStatsList->GetStringAt(int(i)).ToUtf8() +
                          (line.mValue.IsEmpty() ? "" : "=" + line.mValue.ToUtf8()) + "/" + std::to_string(line.mKind));
        }
        return out;
    };
    // The tab already has its own lines, so the count before each addition marks where the new
    // ones begin.
    const size_t start = screen->mStatsLines.size();
    RefHandle<StatsGroup> group(new StatsGroup());
    group->mHeading = "Drinks";
    screen->AddGroupLines(*group);
    EXPECT_EQ(screen->mStatsLines.size(), start) << "no lines, no heading";
    // Given smallest first, so the expected order comes out only if the lines are really sorted.
    group->mLines = {{"Cups", 7}, {"Plain salads", 1234}};
    screen->AddGroupLines(*group);
    EXPECT_EQ(linesFrom(start), (std::vector<std::string>{"Drinks/2", "Plain salads=" + FormatThousands(1234).ToUtf8() + "/2",
                                                          "Cups=7/2", "/0"}));

    // Builds the expected block from the six counts on its own: the customer's name, the moods
    // from 5 down to 0, the total and an empty line.
    auto moodBlock = [](const std::array<int, 6>& byMood) {
        int total = 0;
        for (int count : byMood)
            total += count;
        std::vector<std::string> out{GameStrings::Get(StringId::CustomerName(9)).ToUtf8() + "/0"};
        for (int mood = 5; mood >= 0; --mood) {
            const int count = byMood[size_t(mood)];
            // Percent rounded to the nearest whole number in integers, with 0 for a total of 0 to
            // avoid dividing by it. Of three customers, 2 give (400 + 3) / 6 = 67 and 1 gives (200
            // + 3) / 6 = 33.
            const int share = total ? (count * 200 + total) / (2 * total) : 0;
            out.push_back(GameStrings::Get(StringId::StatsMood(mood)).ToUtf8() + "=" +
                          GameStrings::Format(StringId::kStatsMoodRow, IntToText(count), IntToText(share)).ToUtf8() +
                          "/0");
        }
        out.push_back(GameStrings::Get(StringId::kStatsTotal).ToUtf8() + "=" + std::to_string(total) + "/0");
        out.push_back("/0");
        return out;
    };
    // The mood is the first index and the customer type the second. The other moods of type 9 are
    // expected to be 0 in the profile the game starts with.
    screen->mProfile->mServedByMood[5][9] = 1;
    screen->mProfile->mServedByMood[0][9] = 2;
    size_t from = screen->mStatsLines.size();
    screen->AddMoodBlock(9);
    EXPECT_EQ(linesFrom(from), moodBlock({2, 0, 0, 0, 0, 1}));

    screen->mProfile = nullptr;
    from = screen->mStatsLines.size();
    screen->AddMoodBlock(9);
    EXPECT_EQ(linesFrom(from), moodBlock({0, 0, 0, 0, 0, 0}));
    // The tab is already the current one, so true is passed to have it built again. That clears
    // away the lines added by hand, which would otherwise break the check for zeros below.
    screen->SetTab(FameScreen::kStatsTab, true);
    ASSERT_EQ(screen->mStatsList->GetLineCount(), int(screen->mStatsLines.size()));
    for (const StatsLine& line : screen->mStatsLines) {
        // Headings have kind 2 as well but no value, so they are left out.
        if (line.mKind == 2 && !line.mValue.IsEmpty()) {
            EXPECT_EQ(line.mValue.ToUtf8(), "0");
        }
    }
}

TEST_F(FameScreenTest, SignsPauseUnderADialogAndNoProfileShowsNoTrophy)
{
    if (!Begin())
        return;
    FameScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Read before the dialog opens; an unchanged value after five updates shows that the flicker's
    // countdown stood still, and a changed one after the dialog is gone shows that it runs again.
    const int waitLeft = screen->mSignFlicker[0].mWaitLeft;
    auto* dialog = new TrophyDialog(0, 0, mApp->mTrophyMgr.get(), -1, 3);
    mApp->AddDialog(dialog);
    ASSERT_TRUE(RunUpdates(*mApp, 5));
    EXPECT_EQ(screen->mSignFlicker[0].mWaitLeft, waitLeft) << "paused under the dialog";
    mApp->KillDialog(TrophyDialog::kId);
    ASSERT_TRUE(RunUpdates(*mApp, 5));
    EXPECT_NE(screen->mSignFlicker[0].mWaitLeft, waitLeft);

    TrophyInfo* trophy = screen->mTrophies[0].Get();
    ASSERT_NE(trophy, nullptr);
    // The trophy is marked as earned on purpose: without a profile the status must still say 0,
    // whatever the trophies on the page hold.
    trophy->mEarned = true;
    screen->mProfile = nullptr;
    screen->BuildTrophyPage(false);
    EXPECT_EQ(screen->mDefaultTip,
              GameStrings::Format(StringId::kFameTrophyStatus, "0", IntToText(mApp->mTrophyMgr->GetTrophyCount())));
}

TEST_F(FameScreenTest, OnlyTheShownTablesTabIsLit)
{
    if (!Begin())
        return;
    FameScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // A point of each tab picture that no label covers: its lower left inside.
    const auto tabColours = [&](int tab) {
        constexpr int kTabX[] = {25, 216, 408, 599};
        screen->SetTab(tab, false);
        auto shot = KovaTest::Screenshot(*mApp);
        std::array<uint32_t, 4> colours{};
        for (size_t position = 0; position < colours.size(); ++position)
            colours[position] =
                shot->GetBits()[(FameScreen::kTabTop + 46) * shot->mWidth + kTabX[position] + 10] & 0xFFFFFFu;
        return colours;
    };
    const std::array<uint32_t, 4> stats = tabColours(FameScreen::kStatsTab);
    const std::array<uint32_t, 4> adventure = tabColours(FameScreen::kAdventureTab);
    // No page shows all four tabs unlit, as far as is known here, so the set is put together from
    // two: the first three from statistics, which lights only the fourth, and the fourth from the
    // adventure table.
    const std::array<uint32_t, 4> unlit = {stats[0], stats[1], stats[2], adventure[3]};
    EXPECT_NE(stats[3], unlit[3]) << "statistics lights the fourth tab";
    EXPECT_NE(adventure[1], unlit[1]);
    const std::array<uint32_t, 4> relax = tabColours(FameScreen::kRelaxTab);
    for (size_t position = 0; position < relax.size(); ++position)
        EXPECT_EQ(relax[position], unlit[position])
            << "the Relax table has no tab, yet position " << position << " is lit";
}

TEST_F(FameScreenTest, UpdatesCalledIdleChangeNothingDrawn)
{
    if (!Begin())
        return;
    FameScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    mApp->mHasFocus = true;
    int idleUpdates = 0;
    int changes = 0;
    // Long enough that the flickers' random times give well over 20 changes
    // (3000 updates gave 20 to 30, and a run at 20 failed).
    for (int i = 0; i < 6000; ++i)
    {
        // The app's promise of how many coming updates will change nothing. It is capped so that
        // one long promise cannot stretch the test much past its planned length.
        const int idle = std::min(mApp->GetIdleUpdates(), 3000);
        // Counts i along with k, so that idle updates use up the outer loop's 6000 as well. The
        // dirty flag is cleared before each update; a flag left from an earlier one would look
        // like a broken promise.
        for (int k = 0; k < idle; ++k, ++i)
        {
            screen->mDirty = false;
            ASSERT_TRUE(RunUpdates(*mApp, 1));
            ASSERT_FALSE(screen->mDirty) << "update " << i << ", " << k << " of " << idle << " idle";
        }
        idleUpdates += idle;
        screen->mDirty = false;
        // The first update after the idle stretch may change the picture but need not, so it is
        // counted and not asserted.
        ASSERT_TRUE(RunUpdates(*mApp, 1));
        changes += screen->mDirty;
    }
    EXPECT_GT(changes, 20) << "the signs flicker";
    EXPECT_GT(idleUpdates, 4000) << "most updates at rest are idle: no starburst turns in software";
}

TEST_F(FameScreenTest, StarburstTurnsOnEveryTrophyPageThroughOpenGL)
{
    // The starburst's angle runs on while the trophy tab shows through OpenGL
    // with focus, also on a page without an earned trophy, so a starburst
    // first seen on the next page shows at the angle it has reached.
    if (!Begin())
        return;
    FameScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(mApp->mDisplay, nullptr);
    FameScreen::sDebugShowMode = 2; // no trophy shows as earned
    struct Case
    {
        bool mIs3D;
        int mTab;
        bool mFocus;
        bool mTurns;
    };
    // The first row meets every condition; each of the others drops just one of them, so a failure
    // names the condition that is not heeded.
    const Case cases[] = {
        {true, FameScreen::kTrophyTab, true, true},   {false, FameScreen::kTrophyTab, true, false},
        {true, FameScreen::kAdventureTab, true, false}, {true, FameScreen::kTrophyTab, false, false},
    };
    for (const Case& c : cases)
    {
        screen->SetTab(c.mTab, false);
        mApp->mHasFocus = c.mFocus;
        mApp->mDisplay->mIs3D = c.mIs3D;
        // Read after the tab is set, so whatever building the tab does to the ticks stays out of
        // the difference.
        const int ticks = screen->mStarburstTicks;
        screen->Update();
        // Switched back straight after the update, as the flag is only pretended and nothing may
        // be drawn as if OpenGL were there.
        mApp->mDisplay->mIs3D = false;
        EXPECT_EQ(screen->mStarburstTicks - ticks, c.mTurns ? 1 : 0)
            << "3D " << c.mIs3D << ", tab " << c.mTab << ", focus " << c.mFocus;
    }
}

TEST_F(FameScreenTest, NoPartOfAnyPageIsDrawnOverAnother)
{
    // Every page of every tab: the page arrows, the buttons, the list, the
    // title, the status line with each trophy's hover text and the signs
    // stand on the bare backdrop with a pixel to spare, so none hides or
    // touches a tab, a trophy frame or a text.
    if (!Begin())
        return;
    FameScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    struct Page
    {
        std::string mName;
        int mTab;
        int mIndex; ///< trophy page or challenge level
        int mShowMode;
    };
    std::vector<Page> pages;
    for (int page = 0; page < mApp->mTrophyMgr->GetPageCount(); ++page)
        for (int mode : {1, 2})
            pages.push_back({"trophy page " + std::to_string(page + 1) + (mode == 1 ? " earned" : " unearned"),
                             FameScreen::kTrophyTab, page, mode});
    pages.push_back({"adventure", FameScreen::kAdventureTab, 0, 0});
    for (int level = 0; level < HighScoreMgr::kChallengeLevels; ++level)
        pages.push_back({"challenge level " + std::to_string(level + 1), FameScreen::kLevelTab, level, 0});
    pages.push_back({"relax", FameScreen::kRelaxTab, 0, 0});
    pages.push_back({"statistics", FameScreen::kStatsTab, 0, 0});
    for (const Page& page : pages) {
        // The static fields come first and the tab is built from them afterwards. SetTab is told
        // to rebuild, because consecutive pages often share a tab and would otherwise stay as they
        // were.
        FameScreen::sDebugShowMode = page.mShowMode;
        FameScreen::sTrophyPage = page.mTab == FameScreen::kTrophyTab ? page.mIndex : 0;
        FameScreen::sLevelIndex = page.mTab == FameScreen::kLevelTab ? page.mIndex : 0;
        screen->SetTab(page.mTab, true);
        std::vector<PagePart> parts = {WidgetPart("the menu button", {screen->mMenuButton})};
        // Both arrows form one part and are hidden together, so they are measured against the rest
        // of the page but not against each other.
        if (screen->mPrevPageButton && screen->mNextPageButton)
            parts.push_back(WidgetPart("the page arrows", {screen->mPrevPageButton, screen->mNextPageButton}));
        if (!screen->mTableTitle.IsEmpty())
            parts.push_back(TextPart("the title", screen->mTableTitle));
        if (!screen->mStatusText.IsEmpty())
            parts.push_back(TextPart("the status line", screen->mStatusText));
        for (Widget* child : screen->mChildren) {
            auto* button = dynamic_cast<ButtonWidget*>(child);
            const bool arrow = child == screen->mPrevPageButton || child == screen->mNextPageButton;
            if (!button)
                parts.push_back(WidgetPart("the list", {child}));
            else if (!button->mNoDraw && !arrow)
                parts.push_back(WidgetPart("button " + std::to_string(button->mId), {child}));
        }
        // One picture serves every part of the page, which works because ShotWithout puts each
        // part back.
        const Picture with = Shot(*mApp);
        for (const PagePart& part : parts)
            ExpectDrawnOnBackdrop(page.mName + ": " + part.mName, with, ShotWithout(part));
        ExpectSignsOnBackdrop(page.mName, *screen);
        if (page.mTab != FameScreen::kTrophyTab)
            continue;
        // The page with its status line emptied is the common ground for the hover texts below.
        // Comparing them with the default text instead would miss the pixels the two have in
        // common.
        const Picture noStatus = ShotWithout(TextPart("the status line", screen->mStatusText));
        for (int slot = 0; slot < FameScreen::kSlots; ++slot) {
            // The last page may have fewer trophies than slots.
            if (!screen->mTrophies[size_t(slot)])
                continue;
            screen->ShowTrophyTip(FameScreen::kTrophyButtonFirst + slot, true);
            ExpectDrawnOnBackdrop(page.mName + ": the status line with trophy " + std::to_string(slot + 1) +
                                      " pointed at",
                                  Shot(*mApp), noStatus);
            screen->ShowTrophyTip(FameScreen::kTrophyButtonFirst + slot, false);
        }
    }
}

TEST_F(FameScreenTest, Pictures)
{
    if (!Begin())
        return;
    // Fresh default lists from a known seed (the start-up's lists depend on
    // whatever drew random numbers before).
    mApp->mHighScoreMgr = std::make_unique<HighScoreMgr>(mApp->GetProfileHost());
    std::srand(5);
    (void)mApp->mHighScoreMgr->LoadWithDefaults();
    FameScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    const auto expect = [&](const char* name) {
        auto shot = KovaTest::Screenshot(*mApp);
        KovaTest::ExpectMatchesGoldenPng(shot->GetBits(), shot->mWidth, shot->mHeight,
                                         std::string(KOVA_TEST_DIR) + "/game/screens/golden/" + name + ".png");
    };
    // Binary 101, one bit a slot from the lowest up. The screen is already open, so the tab has to
    // be built again for the bits to show.
    FameScreen::sDebugShowBits = 0x5; // slots 1 and 3 shown as earned
    screen->BuildTab();
    expect("fame_trophies");
    screen->SetTab(FameScreen::kAdventureTab, false);
    expect("fame_adventure");
    // Set before SetTab, which builds the table for this index. It is zero-based, hence level 5 in
    // the picture's name.
    FameScreen::sLevelIndex = 4;
    screen->SetTab(FameScreen::kLevelTab, false);
    expect("fame_level5");
    screen->SetTab(FameScreen::kRelaxTab, false);
    expect("fame_relax");
    screen->SetTab(FameScreen::kStatsTab, false);
    expect("fame_statistics");
}

} // namespace
