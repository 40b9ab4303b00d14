// The begin-level screen on the real game headless: the character grid, the
// choice page on the newest level with its recipe page and reminder, the
// slide to the characters page and Play; an older level with the question
// before choosing again; the roulette's timeline; the second game without a
// choice; the customer introduction's sizes and types; a first play's
// newcomer introduced; one count of guests on every page of a play; and the
// portraits whole under their neighbours' frames.

#include "game/screens/BeginLevelScreen.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/controls/SimpleLabelButton.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/levels/ItemChoice.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelParser.h"
#include "game/levels/LevelSettings.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/BeginLevelCharWidget.h"
#include "game/screens/CustomerIntroDialog.h"
#include "game/screens/EndLevelScreen.h"
#include "game/screens/ItemChooseButton.h"
#include "game/screens/ItemChooseDialog.h"
#include "game/screens/MapDialog.h"
#include "game/screens/MapScreen.h"
#include "tests/game/screens/ScreenTestSupport.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace Kova;
using KovaTest::ClickWidget;
using KovaTest::kTransition;
using KovaTest::MenuFixture;
using KovaTest::RunUpdates;

TEST(CharGridTest, RowsColumnsGapTopAndCentredLastRow)
{
    struct Case {
        int n, rows, columns, gap, top;
        int lastRowShift; // half steps the last box is shifted right
    };
    const Case cases[] = {
        {1, 1, 1, 12, 158, 0},   {5, 1, 5, 12, 158, 0},  {10, 1, 10, 12, 158, 0},
        {11, 2, 6, 12, 138, 1},  {12, 2, 6, 12, 138, 0}, {19, 2, 10, 12, 138, 1},
        {20, 2, 10, 12, 138, 0}, {21, 2, 11, 4, 138, 1}, {22, 2, 11, 4, 138, 0},
    };
    for (const Case& c : cases) {
        const CharGrid grid(c.n, 800);
        EXPECT_EQ(grid.mRows, c.rows) << c.n;
        EXPECT_EQ(grid.mColumns, c.columns) << c.n;
        EXPECT_EQ(grid.mGap, c.gap) << c.n;
        EXPECT_EQ(grid.mTop, c.top) << c.n;
        const int step = BeginLevelCharWidget::kWidth + c.gap;
        EXPECT_EQ(grid.mLeft, (800 - c.columns * 62 - (c.columns - 1) * c.gap) / 2) << c.n;
        // The first box of the last row.
        const int firstOfLast = (c.rows - 1) * c.columns;
        const Point at = grid.BoxAt(firstOfLast);
        EXPECT_EQ(at.mX, grid.mLeft + c.lastRowShift * step / 2) << c.n;
        EXPECT_EQ(at.mY, c.top + (c.rows - 1) * 62) << c.n;
        // Every row is centred: its middle is the screen's middle (within a pixel).
        const Point last = grid.BoxAt(c.n - 1);
        EXPECT_NEAR((at.mX + last.mX + 62) / 2.0, 400.0, 1.0) << c.n;
    }
}

// Every box's frame, reaching 12 px outside it, stays inside the screen's
// 12 px frame with a margin as wide again, for every number of customers a
// level shows (the later levels show all 22).
TEST(CharGridTest, BoxFramesKeepAMarginInsideTheScreenFrame)
{
    constexpr int kInnerEdge = 12 + 12;
    for (int n = 1; n <= 22; ++n) {
        const CharGrid grid(n, 800);
        for (int i = 0; i < n; ++i) {
            const Point at = grid.BoxAt(i);
            EXPECT_GE(at.mX - BeginLevelCharWidget::kFrameOutset, kInnerEdge) << n << " boxes, box " << i;
            EXPECT_LE(at.mX + 62 + BeginLevelCharWidget::kFrameOutset, 800 - kInnerEdge) << n << " boxes, box " << i;
        }
    }
}

TEST(AddUniqueIntTest, AppendsOnlyNewValues)
{
    std::vector<int> values;
    EXPECT_TRUE(AddUniqueInt(values, 4));
    EXPECT_TRUE(AddUniqueInt(values, 2));
    EXPECT_FALSE(AddUniqueInt(values, 4));
    EXPECT_EQ(values, (std::vector<int>{4, 2}));
}

// The number before " guests" in a description; -1 when there is none.
int GuestCount(const DualString& description)
{
    const std::string text = description.ToUtf8();
    const size_t word = text.find(" guests");
    if (word == std::string::npos || word == 0)
        return -1;
    const size_t digits = text.find_last_not_of("0123456789", word - 1) + 1;
    return digits < word ? std::stoi(text.substr(digits, word - digits)) : -1;
}

// The page rebuilt for a board whose queue brings customer types 0 to n - 1.
void ShowTypes(BeginLevelScreen& screen, int n)
{
    screen.mBoard->mQueue.clear();
    for (int type = 0; type < n; ++type) {
        RefHandle<Customer> c(new Customer());
        c->mType = type;
        screen.mBoard->mQueue.push_back(c);
    }
    screen.BuildCharWidgets();
}

class BeginLevelScreenTest : public MenuFixture {
protected:
    /// The game with a player whose newest level is `newest`, playing `play`.
    bool Begin(int newest, int play, int game = 0)
    {
        StartGame(newest);
        if (!mApp)
            return false;
        FinishIntro();
        mProfile->mCurGame = game;
        if (game != 0) {
            mProfile->mGames[1].mMaxLevel = newest;
            mProfile->mGames[1].mCurLevel = newest;
        }
        mProfile->mPlayLevel = play;
        RecordSounds();
        mApp->GoToLevelStart();
        EXPECT_TRUE(RunUpdates(*mApp, kTransition));
        return Screen() != nullptr;
    }
    BeginLevelScreen* Screen() const { return dynamic_cast<BeginLevelScreen*>(mApp->mBeginLevelScreen); }
    ItemChooseDialog* Choice() const { return dynamic_cast<ItemChooseDialog*>(mApp->GetDialog(ItemChooseDialog::kId)); }
    /// Picks the page's first menu item and expects the board to count guests.
    void ExpectBoardGuestsAfterTheChoice(int guests)
    {
        ASSERT_NE(Choice(), nullptr);
        ClickWidget(*mApp, Choice()->mButtons[0].get());
        ASSERT_TRUE(RunUpdates(*mApp, kTransition));
        const auto* board = dynamic_cast<Board*>(mApp->mBoard);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->GuestsStillToCome(), guests);
    }
    /// The first visible choice button whose record has a recipe page, or null.
    ItemChooseButton* RecipeButton() const
    {
        for (auto& button : Choice()->mButtons)
            if (button->mVisible && button->mChoice && button->mChoice->mHasRecipe)
                return button.get();
        return nullptr;
    }
    /// Clicks a dialog's first button.
    void Confirm(int dialogId)
    {
        Dialog* dialog = mApp->GetDialog(dialogId);
        ASSERT_NE(dialog, nullptr) << dialogId;
        ClickWidget(*mApp, dialog->GetOkButton());
    }
};

// The caption under the boxes stands between the last row's frames and the
// information box, on a plain dark ground on every meal's backdrop, with 1
// to 22 customer types: never on a window's frame or its light sky.
TEST_F(BeginLevelScreenTest, CaptionReadsOnAPlainGroundForEveryCountOfTypes)
{
    if (!Begin(20, 14))
        return;
    BeginLevelScreen* screen = Screen();
    ASSERT_NE(screen->mBoard, nullptr);
    MemoryImage image;
    image.Create(800, 600);
    for (int n = 1; n <= 22; ++n) {
        ShowTypes(*screen, n);
        const Rect text = screen->GetCaptionRect();
        ASSERT_FALSE(text.IsEmpty()) << n;
        const BeginLevelCharWidget* last = screen->mCharWidgets.back();
        const int boxesBottom = last->mY + last->mHeight;
        EXPECT_GE(text.mY, boxesBottom + BeginLevelCharWidget::kFrameOutset) << n << " types: on the boxes' frames";
        EXPECT_LE(text.mY + text.mHeight, boxesBottom + 35) << n << " types: on the information box";
        for (int meal = 0; meal < 3; ++meal) {
            screen->mMeal = meal;
            Graphics g(&image);
            screen->DrawBackground(&g);
            screen->DrawCaptionPlate(&g);
            int lo = 255, hi = 0;
            for (int y = text.mY; y < text.mY + text.mHeight; ++y)
                for (int x = text.mX; x < text.mX + text.mWidth; ++x) {
                    const uint32_t p = image.GetBits()[size_t(y) * 800 + size_t(x)];
                    const int luma = (int((p >> 16) & 255) * 3 + int((p >> 8) & 255) * 6 + int(p & 255)) / 10;
                    lo = std::min(lo, luma);
                    hi = std::max(hi, luma);
                }
            EXPECT_LE(hi - lo, 8) << n << " types, meal " << meal << ": the ground under the caption is not plain";
            EXPECT_LE(hi, 120) << n << " types, meal " << meal << ": the light caption on a light ground";
        }
    }
}

// The largest difference of the two pixels' colour channels.
int ChannelDistance(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
    return most;
}

// Counts the pixels of each box's portrait that are fully opaque in the
// picture yet come out otherwise on the screen: covered by something drawn
// over them. The box's own NEW mark is meant to lie on its portrait, so the
// pixels under the mark's visible pixels are not counted. The software blend
// weighs an opaque pixel 255/256 against what lies under it, so over a dark
// frame it comes out a step darker in a channel: a difference of one step is
// the drawing's rounding, not a cover.
std::vector<int> CoveredPortraitPixels(const std::vector<BeginLevelCharWidget*>& boxes, MemoryImage& shot)
{
    auto* portraits = dynamic_cast<MemoryImage*>(IMAGE_CUSTOMERS_SMALL);
    auto* mark = dynamic_cast<MemoryImage*>(IMAGE_LS_NEW_SMALL);
    std::vector<int> covered;
    if (!portraits || !mark)
        return covered;
    const uint32_t* screen = shot.GetBits();
    const uint32_t* art = portraits->GetBits();
    const uint32_t* markArt = mark->GetBits();
    for (BeginLevelCharWidget* box : boxes) {
        const Rect cell = portraits->GetCellRect(box->mType);
        const Point at = box->GetAbsolutePosition();
        const int left = at.mX + (box->mWidth - cell.mWidth) / 2;
        const int top = at.mY + box->mHeight - 1 - cell.mHeight;
        const Point markAt(at.mX + 2, at.mY + box->mHeight - mark->mHeight - 2);
        int n = 0;
        for (int y = 0; y < cell.mHeight; ++y)
            for (int x = 0; x < cell.mWidth; ++x) {
                const uint32_t p = art[size_t(cell.mY + y) * size_t(portraits->mWidth) + size_t(cell.mX + x)];
                if ((p >> 24) != 255)
                    continue;
                const int mx = left + x - markAt.mX, my = top + y - markAt.mY;
                if (box->mIsNew && mx >= 0 && my >= 0 && mx < mark->mWidth && my < mark->mHeight &&
                    (markArt[size_t(my) * size_t(mark->mWidth) + size_t(mx)] >> 24) != 0)
                    continue;
                const uint32_t seen = screen[size_t(top + y) * size_t(shot.mWidth) + size_t(left + x)];
                n += ChannelDistance(seen, p) > 1 ? 1 : 0;
            }
        covered.push_back(n);
    }
    return covered;
}

// Every portrait shows whole on the characters page: no neighbour's frame
// (the frames reach 12 px out, into the next row and the next box of a close
// row) lies over an opaque pixel of it, for every count of customer types the
// levels bring, on the regular grid and the small-screen one.
TEST_F(BeginLevelScreenTest, NoBoxFrameCoversAPortrait)
{
    if (!Begin(20, 14))
        return;
    BeginLevelScreen* screen = Screen();
    ASSERT_NE(screen->mBoard, nullptr);
    ASSERT_NE(dynamic_cast<MemoryImage*>(IMAGE_CUSTOMERS_SMALL), nullptr);
    ASSERT_NE(dynamic_cast<MemoryImage*>(IMAGE_LS_NEW_SMALL), nullptr);
    for (const bool small : {false, true})
        for (const int n : {1, 5, 10, 11, 15, 20, 21, 22}) {
            SCOPED_TRACE(std::to_string(n) + (small ? " types, small-screen grid" : " types, regular grid"));
            ShowTypes(*screen, n);
            ASSERT_EQ(screen->mCharWidgets.size(), size_t(n));
            const CharGrid grid(n, screen->mWidth, small);
            for (int i = 0; i < n; ++i) {
                BeginLevelCharWidget* box = screen->mCharWidgets[size_t(i)];
                const Point at = grid.BoxAt(i);
                box->Move(at.mX, at.mY);
                box->mBaseX = at.mX;
                box->mIsNew = i % 3 == 0;
            }
            const auto shot = KovaTest::Screenshot(*mApp);
            const std::vector<int> covered = CoveredPortraitPixels(screen->mCharWidgets, *shot);
            ASSERT_EQ(covered.size(), size_t(n));
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(covered[size_t(i)], 0) << "box " << i << ": opaque portrait pixels covered";
        }
}

// A level that says "New: ..." introduces that customer on its first play:
// the very first level opens on the customers page rather than the board, an
// early level shows the page after the menu pick rather than starting at once,
// the newcomer marked NEW and described; a level with no one new starts at once.
TEST_F(BeginLevelScreenTest, AFirstPlayIntroducesTheLevelsNewCustomer)
{
    struct Case {
        int level;
        bool introduced;
    };
    // On level 5 the businesswoman of level 3 is still unserved, and marked new too:
    // the page opens on the businessman the level announces.
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{4, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level + 1));
        StartGame(c.level);
        if (!mApp)
            return;
        FinishIntro();
        mProfile->mPlayLevel = c.level;
        mApp->GoToLevelStart();
        ASSERT_TRUE(RunUpdates(*mApp, kTransition));
        if (Choice()) {
            ClickWidget(*mApp, Choice()->mButtons[0].get());
            ASSERT_TRUE(RunUpdates(*mApp, kTransition));
        }
        if (!c.introduced) {
            EXPECT_EQ(Screen(), nullptr);
            EXPECT_NE(mApp->mBoard, nullptr) << "straight to play";
            TearDown();
            continue;
        }
        ASSERT_NE(Screen(), nullptr);
        while (Screen()->IsSliding())
            ASSERT_TRUE(RunUpdates(*mApp, 1));
        const int type = mApp->GetLevelParser()->GetLevel(c.level)->mCustomerIntro;
        const auto& boxes = Screen()->mCharWidgets;
        const auto box = std::find_if(boxes.begin(), boxes.end(), [type](auto* b) { return b->mType == type; });
        ASSERT_NE(box, boxes.end()) << "the newcomer has a box";
        EXPECT_TRUE((*box)->mIsNew);
        EXPECT_TRUE((*box)->mVisible);
        EXPECT_EQ(Screen()->mInfoBox->mType, type) << "and is described";
        EXPECT_TRUE(Screen()->mRightButton->mVisible) << "Play";
        TearDown();
    }
}

TEST_F(BeginLevelScreenTest, NewestLevelChoosesFirstThenSlidesToTheCharacters)
{
    if (!Begin(6, 6))
        return;
    BeginLevelScreen* screen = Screen();
    ASSERT_NE(Choice(), nullptr) << "the choice page stands first";
    EXPECT_TRUE(screen->mChoiceAtStart);
    EXPECT_EQ(screen->mBoard, nullptr);
    EXPECT_FALSE(screen->mRightButton->mVisible) << "no Play before the choice";
    EXPECT_FALSE(Choice()->mFramed);
    EXPECT_FALSE(Choice()->IsModal());

    ItemChooseButton* button = RecipeButton();
    ASSERT_NE(button, nullptr) << "level 7 offers an item with a recipe";
    const int id = button->mChoice->mId;
    ClickWidget(*mApp, button);
    ASSERT_NE(mApp->GetDialog(ItemChooseDialog::kRecipePageId), nullptr) << "the recipe page opens";
    EXPECT_EQ(mProfile->GetLevelChoice(6), -1) << "nothing stored while the page is up";
    ASSERT_TRUE(RunUpdates(*mApp, 20));
    Confirm(ItemChooseDialog::kRecipePageId);
    ASSERT_NE(mApp->GetDialog(ItemChooseDialog::kReminderId), nullptr) << "the reminder the first time";
    EXPECT_EQ(mApp->GetDialog(ItemChooseDialog::kRecipePageId), nullptr);
    EXPECT_EQ(mProfile->GetLevelChoice(6), -1);
    Confirm(ItemChooseDialog::kReminderId);
    EXPECT_EQ(mProfile->GetLevelChoice(6), id & 0xFF);
    EXPECT_TRUE(mProfile->HasSeenFlag(ItemChooseDialog::kReminderSeenFlag));

    // The characters page slides in over 20 ticks; the board is made once the dialog is gone.
    EXPECT_EQ(screen->mCharSlideDir, 1);
    EXPECT_TRUE(screen->mChoiceMade);
    for (int i = 0; i < 19; ++i) {
        ASSERT_TRUE(mApp->UpdateOnce());
        EXPECT_EQ(screen->mBoard, nullptr) << i;
    }
    ASSERT_TRUE(mApp->UpdateOnce());
    ASSERT_NE(screen->mBoard, nullptr);
    EXPECT_EQ(Choice(), nullptr);
    EXPECT_TRUE(screen->mRightButton->mVisible);
    EXPECT_FALSE(screen->mCharWidgets.empty());
    ASSERT_TRUE(RunUpdates(*mApp, 25));
    EXPECT_EQ(screen->mCharSlideDir, 0);
    EXPECT_EQ(screen->mCharOffset, 0);

    Board* board = screen->mBoard;
    ClickWidget(*mApp, screen->mRightButton);
    ASSERT_TRUE(RunUpdates(*mApp, kTransition));
    EXPECT_EQ(mApp->mBoard, board) << "Play hands the board over";
}

TEST_F(BeginLevelScreenTest, TheChoicePageAtRestLetsTheLoopSleep)
{
    if (!Begin(6, 6))
        return;
    ASSERT_NE(Choice(), nullptr);
    ASSERT_TRUE(RunUpdates(*mApp, 100));
    EXPECT_GT(mApp->mWidgetManager->GetIdleUpdateCount(), 1000)
        << "the offered dishes step with every update but mark nothing";
    ItemChooseButton* button = Choice()->mButtons[0].get();
    button->StartFade(false);
    EXPECT_EQ(mApp->mWidgetManager->GetIdleUpdateCount(), 0) << "a fading button steps what is seen";
}

TEST_F(BeginLevelScreenTest, PlayLevelOfMinusOneIsTheCurrentLevel)
{
    // The main menu leaves -1 ("the current level"); the story's end leads here with it.
    if (!Begin(6, -1))
        return;
    EXPECT_EQ(mProfile->mPlayLevel, 6);
    EXPECT_EQ(Screen()->mLevel, 6);
    ASSERT_NE(Choice(), nullptr) << "the newest level's choice";
    std::vector<ItemChoice> offer;
    gItemChoiceMgr.GetChoicesForLevel(*mProfile, offer, 7);
    ASSERT_EQ(Choice()->mRows.size(), offer.size());
    for (size_t i = 0; i < offer.size(); ++i)
        EXPECT_EQ(Choice()->mRows[i].mId, offer[i].mId);
}

TEST_F(BeginLevelScreenTest, EarlyNewestLevelStartsAtOnceAfterTheChoice)
{
    if (!Begin(3, 3))
        return;
    ASSERT_NE(Choice(), nullptr);
    ItemChooseButton* button = Choice()->mButtons[0].get();
    ASSERT_TRUE(button->mVisible);
    ClickWidget(*mApp, button);
    EXPECT_EQ(mApp->GetDialog(ItemChooseDialog::kRecipePageId), nullptr) << "no recipe page before level 4";
    EXPECT_EQ(mProfile->GetLevelChoice(3), button->mChoice->mId & 0xFF);
    ASSERT_TRUE(RunUpdates(*mApp, kTransition));
    EXPECT_NE(mApp->mBoard, nullptr) << "the application makes and starts the board";
}

// One count of guests on every page of a play as a new player: the level's
// description on the map and the begin-level page, the board's top bar from
// the start, through the opening lesson, and the end-level page with the
// customers it rates. The lesson's customers pay nothing and are not rated,
// so no page counts them.
TEST_F(BeginLevelScreenTest, EveryPageCountsTheLevelsOwnGuests)
{
    struct Case {
        int level;
        int guests; // the description's count; -1: it names none
    };
    for (const Case& c : {Case{0, -1}, Case{1, 10}, Case{2, 11}}) {
        SCOPED_TRACE("level " + std::to_string(c.level + 1));
        StartGame(c.level);
        if (!mApp)
            return;
        FinishIntro();
        MapScreen* map = ShowMapAfresh();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(GuestCount(map->mDialog->LevelDescription()), c.guests) << map->mDialog->LevelDescription().ToUtf8();
        mProfile->mPlayLevel = c.level;
        mApp->GoToLevelStart();
        ASSERT_TRUE(RunUpdates(*mApp, kTransition));
        ASSERT_NE(Screen(), nullptr) << "the new customer is introduced before the first play";
        EXPECT_EQ(GuestCount(Screen()->mDescription), c.guests) << Screen()->mDescription.ToUtf8();
        if (Choice()) {
            ClickWidget(*mApp, Choice()->mButtons[0].get());
            ASSERT_TRUE(RunUpdates(*mApp, kTransition));
        }
        if (Screen()) { // the characters page: Play
            while (Screen()->IsSliding())
                ASSERT_TRUE(RunUpdates(*mApp, 1));
            ClickWidget(*mApp, Screen()->mRightButton);
            ASSERT_TRUE(RunUpdates(*mApp, kTransition));
        }
        auto* board = dynamic_cast<Board*>(mApp->mBoard);
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(RunUpdates(*mApp, 2));
        EXPECT_TRUE(board->IsTutorialActive()) << "the level opens with a lesson";
        const int levelGuests = board->mCustomerCount;
        if (c.guests >= 0) {
            EXPECT_EQ(levelGuests, c.guests);
        }
        EXPECT_EQ(board->GuestsStillToCome(), levelGuests) << "the top bar";
        board->DebugWinLevel(true, 3);
        for (int i = 0; i < 3000 && !mApp->mEndLevelScreen; ++i)
            ASSERT_TRUE(RunUpdates(*mApp, 1));
        ASSERT_TRUE(RunUpdates(*mApp, kTransition));
        auto* end = dynamic_cast<EndLevelScreen*>(mApp->mEndLevelScreen);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(GuestCount(end->mDescription), c.guests) << end->mDescription.ToUtf8();
        EXPECT_EQ(end->mGroupedCount, levelGuests) << "the customers rated";
        TearDown();
    }
}

TEST_F(BeginLevelScreenTest, RecipePageLeftWithoutConfirmingStoresNothing)
{
    if (!Begin(6, 6))
        return;
    ItemChooseButton* button = RecipeButton();
    ASSERT_NE(button, nullptr);
    ClickWidget(*mApp, button);
    Dialog* page = mApp->GetDialog(ItemChooseDialog::kRecipePageId);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->mNoButton, nullptr) << "a second button to go back";
    ASSERT_TRUE(RunUpdates(*mApp, 20));
    EXPECT_FALSE(button->mVisible) << "the buttons faded out";
    ClickWidget(*mApp, page->mNoButton.get());
    EXPECT_EQ(mProfile->GetLevelChoice(6), -1);
    EXPECT_TRUE(button->mVisible);
    EXPECT_TRUE(button->mFadeIn);
    ASSERT_TRUE(RunUpdates(*mApp, 30));
    EXPECT_EQ(mApp->GetDialog(ItemChooseDialog::kRecipePageId), nullptr);
    EXPECT_NE(Choice(), nullptr) << "the player can pick again";
}

TEST_F(BeginLevelScreenTest, ReminderOnlyTheFirstTime)
{
    StartGame(6);
    if (!mApp)
        return;
    FinishIntro();
    mProfile->AddSeenFlags(ItemChooseDialog::kReminderSeenFlag);
    mProfile->mPlayLevel = 6;
    mApp->GoToLevelStart();
    ASSERT_TRUE(RunUpdates(*mApp, kTransition));
    ItemChooseButton* button = RecipeButton();
    ASSERT_NE(button, nullptr);
    const int id = button->mChoice->mId;
    ClickWidget(*mApp, button);
    ASSERT_TRUE(RunUpdates(*mApp, 20));
    Confirm(ItemChooseDialog::kRecipePageId);
    EXPECT_EQ(mApp->GetDialog(ItemChooseDialog::kReminderId), nullptr);
    EXPECT_EQ(mProfile->GetLevelChoice(6), id & 0xFF);
    EXPECT_EQ(Screen()->mCharSlideDir, 1);
}

TEST_F(BeginLevelScreenTest, OfferOfTwoAndPagedHistory)
{
    StartGame(10);
    if (!mApp)
        return;
    FinishIntro();
    mProfile->mPlayLevel = 1; // level number 2: a fixed offer of two
    ItemChooseDialog two(mApp.get());
    ASSERT_EQ(two.mRows.size(), 2u);
    EXPECT_TRUE(two.mButtons[0]->mVisible);
    EXPECT_TRUE(two.mButtons[1]->mVisible);
    EXPECT_FALSE(two.mButtons[2]->mVisible);
    EXPECT_EQ(two.MeasureHeight(two.mWidth), 2 * 140 + 120);
    two.SetFramed(false);
    EXPECT_EQ(two.MeasureHeight(two.mWidth), 2 * 140 - 80 + 120);

    // Seven saved choices page as 3, 3 and 1; the page buttons wrap.
    for (int level = 0; level < 7; ++level)
        mProfile->SetLevelChoice(level + 1, level);
    mProfile->mPlayLevel = 6;
    ItemChooseDialog history(mApp.get());
    history.ShowHistory();
    ASSERT_EQ(history.mRows.size(), 7u);
    EXPECT_TRUE(history.mNextPageButton->mVisible);
    history.ButtonActivated(ItemChooseDialog::kNextPageId);
    history.ButtonActivated(ItemChooseDialog::kNextPageId);
    EXPECT_EQ(history.mPage, 2);
    EXPECT_TRUE(history.mButtons[0]->mVisible);
    EXPECT_FALSE(history.mButtons[1]->mVisible);
    history.ButtonActivated(ItemChooseDialog::kNextPageId);
    EXPECT_EQ(history.mPage, 0);
    history.ButtonActivated(ItemChooseDialog::kPrevPageId);
    EXPECT_EQ(history.mPage, 2);
}

TEST_F(BeginLevelScreenTest, OlderLevelAsksBeforeChoosingAgain)
{
    if (!Begin(10, 7))
        return;
    BeginLevelScreen* screen = Screen();
    EXPECT_NE(screen->mBoard, nullptr) << "the board is made on attach";
    EXPECT_EQ(Choice(), nullptr);
    EXPECT_TRUE(screen->mMiddleButton->mVisible);
    EXPECT_TRUE(screen->mRightButton->mVisible);

    ClickWidget(*mApp, screen->mMiddleButton);
    ASSERT_NE(mApp->GetDialog(BeginLevelScreen::kChooseAgainId), nullptr);
    ASSERT_TRUE(RunUpdates(*mApp, 20));
    Confirm(BeginLevelScreen::kChooseAgainId);
    ASSERT_NE(Choice(), nullptr) << "Yes reopens the choice";
    EXPECT_EQ(screen->mDialogSlideDir, 1);
    ASSERT_TRUE(RunUpdates(*mApp, 60));
    EXPECT_TRUE(screen->mBackButton->mVisible);

    // Backing out only closes the choice: the board and the screen stay.
    Board* board = screen->mBoard;
    ClickWidget(*mApp, screen->mBackButton);
    ASSERT_TRUE(RunUpdates(*mApp, 60));
    EXPECT_EQ(Choice(), nullptr);
    EXPECT_EQ(Screen(), screen);
    EXPECT_EQ(screen->mBoard, board);
    EXPECT_EQ(mProfile->GetLevelChoice(7), -1);
}

// The small-screen layout's introduction of a character (opened directly
// here, as the layout switch is off): dialog 14, not modal, centred at y 100,
// the row buttons moved away and back when it closes; the first NEW
// character's introduction opens only once.
TEST_F(BeginLevelScreenTest, CharacterIntroductionDialogMovesTheRowAwayAndBack)
{
    if (!Begin(10, 7))
        return;
    BeginLevelScreen* screen = Screen();
    ASSERT_FALSE(screen->mCharWidgets.empty());
    const int type = screen->mCharWidgets.back()->mType;
    screen->OpenIntroDialog(type);
    auto* intro = dynamic_cast<CustomerIntroDialog*>(mApp->GetDialog(CustomerIntroDialog::kId));
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->mIsModal);
    EXPECT_EQ(intro->mType, type);
    EXPECT_EQ(intro->mX, (screen->mWidth - intro->mWidth) / 2);
    EXPECT_EQ(intro->mY, intro->mHeight + 100 >= 580 ? 580 - intro->mHeight : 100);
    ASSERT_TRUE(RunUpdates(*mApp, 25));
    for (Widget* button : {screen->mLeftButton, screen->mMiddleButton, screen->mRightButton})
        EXPECT_EQ(button->mY, screen->mHiddenRowY);
    screen->DialogButtonActivated(CustomerIntroDialog::kId, 1000);
    EXPECT_EQ(mApp->GetDialog(CustomerIntroDialog::kId), nullptr);
    ASSERT_TRUE(RunUpdates(*mApp, 25));
    for (Widget* button : {screen->mLeftButton, screen->mMiddleButton, screen->mRightButton})
        EXPECT_EQ(button->mY, screen->mRowY);

    // Only a NEW character's introduction opens by itself, and only once.
    for (BeginLevelCharWidget* box : screen->mCharWidgets)
        box->mIsNew = false;
    screen->ShowFirstNewIntro();
    EXPECT_EQ(mApp->GetDialog(CustomerIntroDialog::kId), nullptr);
    EXPECT_FALSE(screen->mIntroShown);
    screen->mCharWidgets.front()->mIsNew = true;
    screen->ShowFirstNewIntro();
    ASSERT_NE(mApp->GetDialog(CustomerIntroDialog::kId), nullptr);
    EXPECT_TRUE(screen->mIntroShown);
    screen->DialogButtonActivated(CustomerIntroDialog::kId, 1000);
    screen->ShowFirstNewIntro();
    EXPECT_EQ(mApp->GetDialog(CustomerIntroDialog::kId), nullptr);
}

// The small-screen layout's font levels of a choice button (measured
// directly, as the layout switch is off): 3 is the label font spaced 24, 2 the
// small label font spaced 22, 1 the medium font at its own spacing; a short
// text takes level 3, one too long for every level falls back to 1.
TEST_F(BeginLevelScreenTest, ChoiceButtonFontLevelIsTheLargestThatFits)
{
    if (!Begin(10, 7))
        return;
    struct LevelCase {
        int mLevel;
        Font* mFont;
        int mSpacing;
    };
    for (const LevelCase& c :
         {LevelCase{3, FONT_LABEL, 24}, LevelCase{2, FONT_LABEL_SMALL, 22}, LevelCase{1, FONT_MEDIUM, -1}}) {
        int spacing = 0;
        EXPECT_EQ(ItemChooseButton::LevelFont(c.mLevel, spacing), c.mFont) << c.mLevel;
        EXPECT_EQ(spacing, c.mSpacing) << c.mLevel;
    }
    ItemChooseButton button(0, nullptr);
    button.Resize(0, 0, 750, 150);
    ItemChoice choice;
    choice.mName = DualString("Pancakes");
    choice.mDescription = DualString("Fluffy.");
    button.SetChoice(&choice);
    button.MeasureFontLevel();
    EXPECT_EQ(button.mFontLevel, 3);
    std::string longText;
    for (int i = 0; i < 80; ++i)
        longText += "a long description that never ends ";
    choice.mDescription = DualString(longText);
    button.MeasureFontLevel();
    EXPECT_EQ(button.mFontLevel, 1);
    button.SetChoice(nullptr);
}

TEST_F(BeginLevelScreenTest, SecondGameOffersNoChoice)
{
    if (!Begin(4, 4, 1))
        return;
    BeginLevelScreen* screen = Screen();
    EXPECT_EQ(Choice(), nullptr);
    EXPECT_FALSE(screen->mChoiceOffered);
    EXPECT_FALSE(screen->mMiddleButton->mVisible);
    EXPECT_NE(screen->mBoard, nullptr);
}

TEST_F(BeginLevelScreenTest, ButtonsAreIgnoredWhileASlideRuns)
{
    if (!Begin(10, 7))
        return;
    BeginLevelScreen* screen = Screen();
    ClickWidget(*mApp, screen->mMiddleButton);
    ASSERT_TRUE(RunUpdates(*mApp, 20));
    Confirm(BeginLevelScreen::kChooseAgainId);
    ASSERT_EQ(screen->mDialogSlideDir, 1);
    screen->ButtonActivated(BeginLevelScreen::kPlayId);
    EXPECT_EQ(mApp->mTransition, nullptr) << "Play is ignored mid-slide";
    EXPECT_NE(screen->mBoard, nullptr);
}

/// Remembers what a dialog reports.
class Listener : public DialogListener {
public:
    void DialogButtonActivated(int dialogId, int buttonId) override { mReports.push_back({dialogId, buttonId}); }
    std::vector<std::pair<int, int>> mReports;
};

TEST_F(BeginLevelScreenTest, RouletteTimeline)
{
    StartGame(10);
    if (!mApp)
        return;
    FinishIntro();
    mProfile->mPlayLevel = 7;
    ItemChooseDialog dialog(mApp.get());
    ASSERT_EQ(dialog.mRows.size(), 3u);
    for (ItemChoice& row : dialog.mRows)
        row.mHasRecipe = false; // the pick is confirmed at once
    Listener listener;
    dialog.mDialogListener = &listener;
    dialog.StartRandomPick();
    ASSERT_TRUE(dialog.mRandomPick);
    // Every step lights another button, so the lit pattern changes at each;
    // the timer value after the update is recorded.
    auto pattern = [&] {
        return dialog.mButtons[0]->mHighlight + 3 * dialog.mButtons[1]->mHighlight + 9 * dialog.mButtons[2]->mHighlight;
    };
    std::vector<int> steps;
    int settledAt = -1, pickedAt = -1;
    for (int update = 1; update <= 2400 && pickedAt < 0; ++update) {
        const int before = pattern();
        const int tick = dialog.mRouletteTick;
        dialog.Update();
        if (pattern() != before)
            steps.push_back(dialog.mRouletteTick);
        if (settledAt < 0 && dialog.mButtons[(dialog.mRouletteTarget + 1) % 3]->mFadeTick > 0)
            settledAt = tick;
        if (dialog.mRouletteTick > 0)
            dialog.ButtonActivated(0); // ignored while the roulette runs
        if (!listener.mReports.empty())
            pickedAt = update;
    }
    EXPECT_EQ(steps, (std::vector<int>{15, 30, 45, 60, 75, 90}));
    EXPECT_EQ(settledAt, 104);
    // 129 updates to the jump, then 150 more.
    EXPECT_EQ(pickedAt, 129 + 150);
    ASSERT_EQ(listener.mReports.size(), 1u);
    EXPECT_EQ(listener.mReports[0].first, ItemChooseDialog::kId);
    EXPECT_EQ(listener.mReports[0].second, dialog.mRouletteTarget);
    EXPECT_EQ(dialog.mButtons[dialog.mRouletteTarget]->mHighlight, 1);
    EXPECT_EQ(mProfile->GetLevelChoice(7), dialog.mButtons[dialog.mRouletteTarget]->mChoice->mId & 0xFF);
    dialog.StartRandomPick(); // a second call does nothing
    EXPECT_EQ(dialog.mRouletteTick, 0);
}

TEST_F(BeginLevelScreenTest, CustomerIntroClampsTypesAndWidensForLongTexts)
{
    StartGame(4);
    if (!mApp)
        return;
    struct Case {
        int type, shown;
    };
    for (const Case& c : {Case{-3, 0}, Case{0, 0}, Case{19, 19}, Case{20, 20}, Case{21, 20}, Case{99, 20}}) {
        CustomerIntroDialog intro(0);
        intro.SetCustomerType(c.type);
        EXPECT_EQ(intro.mType, c.shown) << c.type;
        EXPECT_EQ(intro.mShownType, c.shown) << c.type;
        EXPECT_LT(intro.mHeight, 540) << c.type;
        EXPECT_EQ(intro.mName.ToUtf8(), GameStrings::Get(48 + 3 * c.shown).ToUtf8());
    }
    CustomerIntroDialog intro(3);
    const int narrow = intro.mWidth;
    EXPECT_EQ(narrow, std::min(780, intro.mCellRect.mWidth + 480));
    // A long description pushes the lines down and widens the dialog step by step.
    std::string text;
    for (int i = 0; i < 120; ++i)
        text += "a long description ";
    intro.mDescription = DualString(text.c_str());
    Graphics measure;
    intro.Draw(&measure);
    const int tall = intro.mContentHeight;
    intro.Resize(intro.mX, intro.mY, 780, 0);
    intro.Draw(&measure);
    EXPECT_LT(intro.mContentHeight, tall) << "a wider dialog needs less height";
}

TEST_F(BeginLevelScreenTest, DogBagIntroShiftsItsPictureWithTheNewMark)
{
    StartGame(4);
    if (!mApp)
        return;
    CustomerIntroDialog intro(CUSTOMER_DOGBAG);
    EXPECT_EQ(intro.mPictureShiftX, 23);
    ASSERT_NE(intro.mAnim, nullptr);
    EXPECT_EQ(intro.mNote.ToUtf8(), GameStrings::Get(111).ToUtf8());
    BeginLevelCharWidget box(nullptr, CUSTOMER_DOGBAG);
    box.mIsNew = true;
    intro.ShowCharacter(&box);
    EXPECT_EQ(intro.mCharWidget, &box);
    EXPECT_EQ(intro.mType, CUSTOMER_DOGBAG);
    CustomerIntroDialog annoying(CUSTOMER_ANNOYING);
    EXPECT_EQ(annoying.mPicture, IMAGE_CUSTOMER_ANNOYING_INTRO);
    CustomerIntroDialog ninja(CUSTOMER_NINJA);
    EXPECT_EQ(ninja.mCellRect, ninja.mPicture->GetCellRect(10));
}

} // namespace
