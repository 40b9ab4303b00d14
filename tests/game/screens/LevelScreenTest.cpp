// The shared base of the level pages on the real game's data: the level and
// meal read from a profile (damaged play levels included), the description
// line, the bottom row of buttons, and what the two header boxes draw.

#include "game/screens/LevelScreen.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "game/app/NumberFormats.h"
#include "game/board/Board.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "tests/game/app/MenuTestSupport.h"

namespace {

using namespace Kova;
using KovaTest::MenuFixture;

// Builds the shared level page directly for a chosen play level and checks its fields, its button
// layout and the pixels it draws. MakeScreen sets the profile's play level before constructing the
// page, because the level is read from there, and attaches the page to the widget manager. The
// test keeps ownership and calls Drop before the page is destroyed. Drawing checks call Blank
// first, so that the counted pixels come from one drawing call alone.
class LevelScreenTest : public MenuFixture {
protected:
    /// A screen for the player's play level, attached to the manager.
    std::unique_ptr<LevelScreen> MakeScreen(int playLevel)
    {
        mProfile->mPlayLevel = playLevel;
        auto screen = std::make_unique<LevelScreen>(mApp.get());
        screen->Resize(0, 0, mApp->mWidth, mApp->mHeight);
        mApp->mWidgetManager->AddChild(screen.get());
        return screen;
    }
    void Drop(LevelScreen& screen) { mApp->mWidgetManager->RemoveChild(&screen); }
    /// A transparent 800 x 600 picture with its graphics.
    void Blank()
    {
        mPicture = std::make_unique<MemoryImage>();
        mPicture->Create(800, 600);
        mGraphics = std::make_unique<Graphics>(mPicture.get());
    }
    /// Pixels of the picture that are not fully transparent.
    int DrawnPixels() const
    {
        int n = 0;
        const uint32_t* bits = mPicture->GetBits();
        // The top byte of a pixel is its alpha; each comparison adds 0 or 1, so even a faint
        // shadow counts as drawn.
        for (int i = 0; i < 800 * 600; ++i)
            n += (bits[i] >> 24) != 0;
        return n;
    }
    // Pixels lie row after row, 800 to a row: (400, 150) is index 150 * 800 + 400 = 120400.
    bool DrawnAt(int x, int y) const { return (mPicture->GetBits()[y * 800 + x] >> 24) != 0; }

    // Declared before mGraphics, so it is destroyed after the graphics that draw on it.
    std::unique_ptr<MemoryImage> mPicture;
    std::unique_ptr<Graphics> mGraphics;
};

TEST_F(LevelScreenTest, LevelAndMealComeFromThePlayLevelEvenWhenItIsDamaged)
{
    StartGame(4);
    if (!mApp)
        return;
    struct Case {
        int playLevel;
        int level;
        int meal;
    };
    // -1 means the player's current level (4 here, a lunch).
    for (const Case& c : {Case{3, 3, 0}, Case{-1, 4, 1}, Case{-7, -7, 2}, Case{500, 500, 2}, Case{119, 119, 2}}) {
        // Only -1 is replaced by the current level. Other odd values, such as -7 and 500, stay in
        // mLevel unchanged, and the page must still pick a meal and a background for them.
        auto screen = MakeScreen(c.playLevel);
        EXPECT_EQ(screen->mLevel, c.level) << c.playLevel;
        EXPECT_EQ(screen->mMeal, c.meal) << c.playLevel;
        EXPECT_EQ(screen->mBestScore, 0) << c.playLevel;
        Blank();
        screen->DrawBackground(mGraphics.get());
        EXPECT_TRUE(DrawnAt(400, 150) && DrawnAt(400, 450)) << "both halves drawn for " << c.playLevel;
        Drop(*screen);
    }
}

TEST_F(LevelScreenTest, DescriptionLineByGameAndLevel)
{
    StartGame(4);
    if (!mApp)
        return;
    struct Case {
        int game;
        int level;
        bool show;
        int stringId; // -1: no line
    };
    // The two games' lines start at 1215 and 1335, 120 apart. Level 119 of game 0 is therefore its
    // last line; level 120 would give 1335, the first line of game 1, so no line is expected
    // there.
    for (const Case& c :
         {Case{0, 5, true, 1215 + 5}, Case{1, 5, true, 1335 + 5}, Case{0, 0, true, 1215},
          Case{0, 119, true, 1215 + 119}, Case{0, 120, true, -1}, Case{0, 5, false, -1}, Case{0, -7, true, -1}}) {
        mProfile->mCurGame = c.game;
        auto screen = MakeScreen(c.level);
        screen->mShowDescription = c.show;
        // The page was built before mShowDescription was set, so the line has to be worked out
        // again.
        screen->RefreshDescription();
        const DualString want = c.stringId < 0 ? DualString()
                                               : GameStrings::Format(StringId::kLevelDescriptionFormat,
                                                                     GameStrings::Get(c.stringId));
        EXPECT_EQ(screen->mDescription.ToUtf8(), want.ToUtf8()) << c.game << " " << c.level;
        // The height follows the flag and not the text: level 120 has no line but still gets 74.
        EXPECT_EQ(screen->GetTitleRect(), Rect(255, 5, 290, c.show ? 74 : 64));
        Drop(*screen);
    }
    mProfile->mCurGame = 0;
}

TEST_F(LevelScreenTest, BottomRowIsSizedByTheLabels)
{
    StartGame(4);
    if (!mApp)
        return;
    auto screen = MakeScreen(2);
    DialogButton* left = screen->mLeftButton;
    DialogButton* middle = screen->mMiddleButton;
    DialogButton* right = screen->mRightButton;
    const int rowY = 600 - left->mHeight - 20;
    // Empty labels still give 100 + 45.
    EXPECT_EQ(left->mWidth, 145);
    EXPECT_EQ(middle->mWidth, 145);
    EXPECT_EQ(right->mWidth, 145);
    EXPECT_EQ(left->mX, 20);
    // Centred with whole-number division: 655 / 2 gives x = 327. The right button below starts at
    // 800 - 20 - 145 = 635.
    EXPECT_EQ(middle->mX, (800 - 145) / 2);
    EXPECT_EQ(right->mX, 800 - 20 - 145);
    for (DialogButton* button : {left, middle, right})
        EXPECT_EQ(button->mY, rowY);

    // A long left label widens both outer buttons; the middle keeps its own.
    left->mLabel = DualString("A label much longer than a hundred pixels");
    const int wide = left->GetLabelWidth() + 45;
    // Makes sure the label really exceeds the minimum width, or the checks after it would prove
    // nothing.
    ASSERT_GT(wide, 145);
    // Setting mLabel does not move anything by itself; the row is laid out again here.
    screen->LayoutButtons();
    EXPECT_EQ(left->mWidth, wide);
    EXPECT_EQ(right->mWidth, wide);
    EXPECT_EQ(right->mX, 800 - 20 - wide);
    EXPECT_EQ(middle->mWidth, 145);
    Drop(*screen);
}

TEST_F(LevelScreenTest, BestBoxNeedsAScoreAndShowsWholeStars)
{
    StartGame(4);
    if (!mApp)
        return;
    auto screen = MakeScreen(2);
    Blank();
    screen->DrawBestBox(mGraphics.get());
    EXPECT_EQ(DrawnPixels(), 0) << "no best score, no box";

    screen->mBestScore = 1234;
    // Just short of five, so rounding up would show a fifth star while cutting off the fraction
    // gives four.
    screen->mBestRating = 4.9f;
    Blank();
    screen->DrawBestBox(mGraphics.get());
    ASSERT_GT(DrawnPixels(), 0);
    Image* star = IMAGE_LS_STAR_SMALL;
    ASSERT_NE(star, nullptr);
    // The middle of the space between the title's right edge and a margin of 15 px at the screen's
    // edge.
    const int x = (800 - 15 - screen->mTitleRight) / 2 + screen->mTitleRight;
    const int valueWidth = FONT_MEDIUM->StringWidth(FormatMoney(1234, true));
    // The amount, a gap of 4 and four stars are centred on x as one group; the first star starts
    // after the amount and the gap.
    const int first = x - (valueWidth + 4 * star->GetWidth() + 4) / 2 + valueWidth + 4;
    const int middleY = FONT_MEDIUM->GetHeight() + 25 + star->GetHeight() / 2;
    // Probes the centre of five star places. The fifth must be blank, which shows that only whole
    // stars are drawn.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(DrawnAt(first + i * star->GetWidth() + star->GetWidth() / 2, middleY), i < 4) << "star " << i;
    Drop(*screen);
}

TEST_F(LevelScreenTest, GoalBoxNeedsABoard)
{
    StartGame(4);
    if (!mApp)
        return;
    auto screen = MakeScreen(2);
    Blank();
    screen->DrawGoalBox(mGraphics.get(), 255);
    EXPECT_EQ(DrawnPixels(), 0) << "without a board not even the label";

    screen->mBoard = new Board(mApp.get(), mApp.get());
    screen->mBoard->mGoalMoney = 250;
    Blank();
    screen->DrawGoalBox(mGraphics.get(), 255);
    EXPECT_GT(DrawnPixels(), 0);
    // The middle between the left margin of 15 and the title's left edge; with an edge at 255 it
    // is 240 / 2 + 15 = 135.
    const int x = (screen->mTitleLeft - 15) / 2 + 15;
    const int width = FONT_MEDIUM->StringWidth(FormatMoney(250, true));
    // Not shortened to x + width / 2, because halves are cut off: a width of 51 gives x - 25 + 51
    // = x + 26, not x + 25.
    EXPECT_EQ(screen->mEarnTextRight, x - width / 2 + width);
    EXPECT_EQ(screen->mEarnTextY, FONT_MEDIUM->GetHeight() + 38);
    Drop(*screen); // the screen deletes the board it owns
}

TEST_F(LevelScreenTest, PlayHandsTheBoardOver)
{
    StartGame(4);
    if (!mApp)
        return;
    auto screen = MakeScreen(2);
    screen->PlayBoard(); // no board: nothing happens
    EXPECT_EQ(mApp->mTransition, nullptr);
    auto* board = new Board(mApp.get(), mApp.get());
    screen->mBoard = board;
    screen->PlayBoard();
    // The page deletes a board it still holds, so it must let go of this one when handing it over.
    EXPECT_EQ(screen->mBoard, nullptr);
    EXPECT_NE(mApp->mTransition, nullptr);
    Drop(*screen);
    // The page is destroyed while the transition is still pending, so the board has to outlive it
    // to arrive below.
    screen.reset();
    ASSERT_TRUE(KovaTest::RunUpdates(*mApp, 60));
    // Compares pointers: the very same board arrives once the updates have carried the transition
    // through.
    EXPECT_EQ(mApp->mBoard, board);
}

} // namespace
