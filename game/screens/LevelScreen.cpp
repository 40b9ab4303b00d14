/*
 * Supplies the common parts of a screen about one level: background, title, goal and best-score
 * boxes, and a row of three buttons at the bottom. The constructor reads the level and its records
 * from the profile and derives the meal, which selects the background and title string.
 * DrawTitleText records where the title ends on both sides, and the two boxes centre themselves in
 * the space left over, so the title has to be drawn before them. When gRebuildScreens is set,
 * Update renews the description and button widths.
 */
#include "game/screens/LevelScreen.h"

#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "OruLib/TextUtil.h"
#include "game/app/BuildSwitches.h"
#include "game/app/DrawUtils.h"
#include "game/app/GameButtons.h"
#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/app/NumberFormats.h"
#include "game/app/TozzleProfile.h"
#include "game/board/Board.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"

#include <algorithm>
#include <vector>

namespace Kova {

namespace {

/// Colours of the header texts.
constexpr uint32_t kLevelTextColor = 0xE8E8E7;
constexpr uint32_t kLabelColor = 0xF05A5A; // 6:1 against the letters' black rim
constexpr uint32_t kValueColor = 0xD3D3D3;
/// Baseline of the title and of the description line (80 on the small-screen layout).
constexpr int kTitleBaseline = 44;
constexpr int kDescriptionBaseline = 75;
constexpr int kSmallDescriptionBaseline = 80;
/// Baseline of the header box labels.
constexpr int kBoxLabelBaseline = 37;
/// Space between the buttons and the screen edges.
constexpr int kRowMargin = 20;
/// The narrowest label a bottom button is sized for, and what a button adds to it.
constexpr int kMinLabelWidth = 100;
constexpr int kButtonPadding = 45;
/// Levels that have a description string.
constexpr int kDescribedLevels = 120;

/// The button's label width, at least the narrowest one.
int LabelWidth(DialogButton* button)
{
    return std::max(button->GetLabelWidth(), kMinLabelWidth);
}

/// The text centred on x with its baseline at y in the font and colour, at the alpha.
void DrawCenteredText(Graphics* g, Font* font, uint32_t rgb, int alpha, const DualString& text, int x, int y)
{
    g->SetFont(font);
    Color color(rgb);
    color.mAlpha = alpha;
    g->SetColor(color);
    DrawStringCentered(*g, text, x, y);
}

/// The description's font and the header boxes' font: the small-screen
/// layout writes both in the label font.
Font* DescriptionFont()
{
    return IsSmallScreen() ? FONT_LABEL : FONT_SMALL;
}

Font* HeaderFont()
{
    return IsSmallScreen() ? FONT_LABEL : FONT_MEDIUM;
}

} // namespace

LevelScreen::LevelScreen(MyApp* app) : mApp(app)
{
    mProfile = app->GetCurrentProfile();
    if (mProfile) {
        // A play level of -1 means that none is chosen, and the profile's current level is used
        // instead.
        mLevel = mProfile->mPlayLevel == -1 ? mProfile->GetCurrentLevel() : mProfile->mPlayLevel;
        mBestScore = mProfile->GetLevelScore(mLevel);
        mBestRating = mProfile->GetLevelRating(mLevel);
    }
    mMeal = MealOfLevel(mLevel);
    mLeftButton = MakeSkinButton(0, this, DualString(""));
    mMiddleButton = MakeSkinButton(1, this, DualString(""));
    mRightButton = MakeSkinButton(2, this, DualString(""));
    AddChild(mLeftButton);
    AddChild(mMiddleButton);
    AddChild(mRightButton);
}

LevelScreen::~LevelScreen()
{
    // PlayBoard clears mBoard when it hands the board over, so only a board that is still here and
    // owned gets deleted.
    if (mOwnsBoard && mBoard)
        delete mBoard;
    mBoard = nullptr;
    RemoveAllChildren(true, false);
}

int LevelScreen::MealOfLevel(int level)
{
    // The remainder of a negative level is negative in C++, so 3 is added before the second
    // modulo: -1 gives 2, and 4 gives 1.
    return (level % 3 + 3) % 3;
}

void LevelScreen::AttachedToManager(WidgetManager* manager)
{
    Widget::AttachedToManager(manager);
    // The row is measured up from the screen's bottom edge, so the screen needs its final height
    // before it is attached. A height of 600 and buttons 50 high give y = 530.
    const int y = mHeight - mLeftButton->mHeight - kRowMargin;
    for (DialogButton* button : {mLeftButton, mMiddleButton, mRightButton})
        button->Move(button->mX, y);
    LayoutButtons();
}

void LevelScreen::LayoutButtons()
{
    // Both outer buttons get the wider label's width, which keeps the row symmetric. Labels of 130
    // and 90 give 130 + 45 = 175 each; on a screen 800 wide the right one starts at 800 - 20 - 175
    // = 605. This has to run again after a label changes.
    const int sides = std::max(LabelWidth(mLeftButton), LabelWidth(mRightButton)) + kButtonPadding;
    const int middle = LabelWidth(mMiddleButton) + kButtonPadding;
    mLeftButton->Resize(kRowMargin, mLeftButton->mY, sides, mLeftButton->mHeight);
    mMiddleButton->Resize((mWidth - middle) / 2, mMiddleButton->mY, middle, mMiddleButton->mHeight);
    mRightButton->Resize(mWidth - kRowMargin - sides, mRightButton->mY, sides, mRightButton->mHeight);
}

void LevelScreen::Update()
{
    Widget::Update();
    if (!gRebuildScreens)
        return;
    RefreshDescription();
    LayoutButtons();
    MarkDirty();
}

void LevelScreen::Draw(Graphics* /*g*/)
{
    RequestDeferredDraw(0);
}

void LevelScreen::DrawDeferred(Graphics* g)
{
    DrawScreenFrame(*g, false);
}

void LevelScreen::RefreshDescription()
{
    // Cleared first, so a hidden description, a level outside 0 to 119 or an empty string leaves
    // nothing for DrawTitle to write.
    mDescription = DualString();
    if (!mShowDescription || mLevel < 0 || mLevel >= kDescribedLevels)
        return;
    const int game = mProfile ? mProfile->mCurGame : 0;
    const DualString& text = GameStrings::Get(StringId::LevelDescription(game != 0 ? 1 : 0, mLevel));
    if (!text.IsEmpty())
        mDescription = GameStrings::Format(StringId::kLevelDescriptionFormat, text);
}

void LevelScreen::DrawBackground(Graphics* g)
{
    // Each meal has two consecutive image ids, an upper and a lower half: meal 2 uses the first id
    // plus 4 and plus 5.
    const ResourceId first = IMAGE_LS_BACKGROUND1A_ID + 2 * mMeal;
    Image* top = ResourceIds::LoadImageById(*mApp->mResourceManager, first);
    Image* bottom = ResourceIds::LoadImageById(*mApp->mResourceManager, first + 1);
    if (top)
        g->DrawImage(top, 0, 0);
    // The lower half starts where the upper one ends, or at the top edge if the upper image is
    // missing.
    if (bottom)
        g->DrawImage(bottom, 0, top ? top->GetHeight() : 0);
}

void LevelScreen::DrawTitle(Graphics* g)
{
    // The title strings of the three meals follow one another, and the player sees the level
    // counted from 1.
    DrawTitleText(g, GameStrings::Format(StringId::kLevelTitleFirst + mMeal, IntToText(mLevel + 1)));
    if (!mDescription.IsEmpty())
        DrawCenteredText(g, DescriptionFont(), kLevelTextColor, 255, mDescription, mWidth / 2,
                         IsSmallScreen() ? kSmallDescriptionBaseline : kDescriptionBaseline);
}

void LevelScreen::DrawTitleText(Graphics* g, const DualString& text)
{
    Font* font = FONT_TITLE_NOOUTLINE;
    if (!font)
        return;
    const int width = font->StringWidth(text);
    const int left = (mWidth - width) / 2;
    DrawCenteredText(g, font, kLevelTextColor, 255, text, mWidth / 2, kTitleBaseline);
    Image* ball = IMAGE_LS_CHROME_BALL;
    const int ballWidth = ball ? ball->GetWidth() : 0;
    // The outer edges of the title with its balls, stored for the two boxes. A title 300 wide on a
    // screen of 800 starts at 250; with balls 40 wide the edges are 200 and 600. They are stored
    // even when the ball image is missing, then with a ball width of 0.
    mTitleLeft = left - 10 - ballWidth;
    mTitleRight = left + width + 10 + ballWidth;
    if (!ball)
        return;
    // Baseline minus ascent is the top of the text; adding half the font height gives its middle,
    // on which the ball is centred.
    const int top = kTitleBaseline + font->GetHeight() / 2 - font->GetAscent() - ball->GetHeight() / 2;
    g->DrawImage(ball, mTitleLeft, top);
    g->DrawImage(ball, left + width + 10, top);
}

void LevelScreen::DrawGoalBox(Graphics* g, int alpha)
{
    Font* font = HeaderFont();
    if (!mBoard || !font)
        return;
    const bool relax = mMode == LEVEL_MODE_RELAX;
    // The middle between x 15 and the title's left edge: an edge at 200 gives 185 / 2 + 15 = 107.
    const int x = (mTitleLeft - 15) / 2 + 15;
    const DualString& label = GameStrings::Get(relax ? StringId::kRelaxGoalLabel : StringId::kGoalBoxLabel);
    DrawCenteredText(g, font, kLabelColor, alpha, label, x, kBoxLabelBaseline);
    const DualString value = relax ? FormatThousands(mProfile ? mProfile->GetRelaxServed(mLevel) : 0)
                                   : FormatMoney(mBoard->mGoalMoney, true);
    const int baseline = font->GetHeight() + 38;
    DrawCenteredText(g, font, kValueColor, alpha, value, x, baseline);
    const int width = font->StringWidth(value);
    // Written this way so that the rounding matches text starting at x - width / 2: at x 107 a
    // width of 81 runs from 67 to 148, while adding half the width would give 147.
    mEarnTextRight = x - width / 2 + width;
    mEarnTextY = baseline;
}

void LevelScreen::DrawBestBox(Graphics* g)
{
    Font* font = HeaderFont();
    if (mBestScore <= 0 || !font)
        return;
    int labelId = StringId::kBestBoxLabel;
    if (mMode == LEVEL_MODE_CHALLENGE)
        labelId = StringId::kChallengeBestLabel;
    else if (mMode == LEVEL_MODE_RELAX)
        labelId = StringId::kRelaxBestLabel;
    // The mirror image of the goal box: the middle between the title's right edge and 15 short of
    // the screen's edge, so 600 on a screen of 800 gives 692.
    const int x = (mWidth - 15 - mTitleRight) / 2 + mTitleRight;
    DrawCenteredText(g, font, kLabelColor, 255, GameStrings::Get(labelId), x, kBoxLabelBaseline);

    // A negative rating counts as no stars, which keeps the width below from shrinking.
    const int stars = std::max(0, static_cast<int>(mBestRating));
    const DualString value = FormatMoney(mBestScore, true);
    Image* star = IMAGE_LS_STAR_SMALL;
    const int starWidth = star ? star->GetWidth() : 0;
    const int valueWidth = font->StringWidth(value);
    // Amount, a gap of 4 and the stars are centred as one group. An amount 80 wide with three
    // stars of 20 makes 144, so at x 692 it starts at 620 and the stars at 704, 724 and 744.
    const int left = x - (valueWidth + stars * starWidth + 4) / 2;
    const int height = font->GetHeight();
    g->SetColor(Color(kValueColor));
    g->DrawString(value, left, height + 35);
    if (!star)
        return;
    for (int i = 0; i < stars; ++i)
        g->DrawImage(star, left + valueWidth + 4 + i * starWidth, height + (IsSmallScreen() ? 23 : 25));
}

void LevelScreen::PlayBoard()
{
    if (!mBoard)
        return;
    Board* board = mBoard;
    // The board is let go before the switch, so that the destructor cannot delete it if the screen
    // is destroyed during GoToBoard.
    mBoard = nullptr;
    mApp->GoToBoard(board);
}

Rect LevelScreen::GetTitleRect() const
{
    return Rect((mWidth - 290) / 2, 5, 290, mShowDescription ? 74 : 64);
}

} // namespace Kova
