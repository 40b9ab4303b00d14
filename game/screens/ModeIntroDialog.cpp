/*
 * Builds, sizes and paints the dialog that introduces a Challenge or Relax level. The constructor
 * sets the minimum width and calls MakeTexts, which picks the texts by mode, measures them and
 * leaves extra room in the dialog's height. Draw lets SimpleDialog paint first and then fills that
 * room with medal rows or Relax lines, placed from the measured content height or the bottom of
 * the text. Update turns the Relax coin and runs MakeTexts again when gRebuildScreens is set.
 */
#include "game/screens/ModeIntroDialog.h"

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "game/app/GameQueries.h"
#include "game/app/GameTexts.h"
#include "game/app/MyApp.h"
#include "game/app/NumberFormats.h"
#include "game/app/TozzleProfile.h"
#include "game/levels/LevelSettings.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/InkFont.h"

#include <algorithm>

namespace Kova {

namespace {

constexpr int kOkId = 1000;
/// Room below the measured content: the medal rows, or the Relax lines.
constexpr int kChallengeRoom = 200;
constexpr int kRelaxRoom = 80;
constexpr int kRowStep = 60;
/// The Relax lines' colour, and the highest mode level index.
constexpr uint32_t kRelaxTextColor = 0x494744;
constexpr int kLastModeLevel = 7;

/// The two texts as one, with a space between them: the string table trims
/// the space a text starts with.
DualString JoinSentences(const DualString& first, const DualString& second)
{
    DualString joined = first;
    // With either text empty no space is added, so the result has no stray blank at an end.
    if (!first.IsEmpty() && !second.IsEmpty())
        joined += " ";
    joined += second;
    return joined;
}

TozzleProfile* CurrentProfile()
{
    // The cast gives null for a null application as well as for one of another type, and the
    // profile is then null too.
    auto* app = dynamic_cast<MyApp*>(gKovaApp);
    return app ? app->GetCurrentProfile() : nullptr;
}

} // namespace

// The sign of index chooses the button layout, so the parameter itself is tested here and in the
// body: in mIndex a negative value has already become 0. The level is kept by reference and must
// outlive the dialog.
ModeIntroDialog::ModeIntroDialog(const LevelSettings& level, int index)
    : SimpleDialog(kId, true, DualString(), DualString(), GameStrings::Get(StringId::kOk),
                   index < 0 ? FooterButton : OkCancelButtons),
      mLevel(level), mIndex(std::clamp(index, 0, kLastModeLevel)),
      mProfile(CurrentProfile()),
      mInkSmall(MakeInkFont(FONT_SMALL))
{
    if (index >= 0) {
        mFooter = DualString();
        if (mYesButton)
            mYesButton->mLabel = GameStrings::Get(StringId::kModeLevelStart);
    }
    // The minimum width has to be set before MakeTexts, which takes the present width as its lower
    // limit.
    Resize(mX, mY, kMinWidth, mHeight);
    MakeTexts();
}

ModeIntroDialog::~ModeIntroDialog() = default;

void ModeIntroDialog::MakeTexts()
{
    mIsChallenge = mLevel.mMode == LEVEL_MODE_CHALLENGE;
    mSpaceAfterTitle = 10;
    const int level = mLevel.mStageLevel - 1;
    const DualString& name = mIsChallenge ? GetModeLevelTitle(level) : GetRelaxLevelTitle(level);
    if (mIsChallenge) {
        mTitle = GameStrings::Format(StringId::kChallengeIntroTitle, name);
        mBody = JoinSentences(GameStrings::Format(StringId::kChallengeIntroBody, name),
                              GameStrings::Get(StringId::kChallengeIntroMore));
    } else {
        mTitle = GameStrings::Format(StringId::kRelaxIntroTitle, name);
        mBody = JoinSentences(GameStrings::Format(StringId::kRelaxIntroBody, name),
                              GameStrings::Get(StringId::kRelaxIntroMore));
    }
    // The title font is used for measuring just below, so it must exist by now.
    EnsureFonts();
    // A title 450 wide asks for 650 and widens a dialog of 575, while one 300 wide asks for 500
    // and changes nothing. As the present width counts, a rebuild with a shorter title does not
    // narrow the dialog.
    const int width = std::max(mWidth, mTitleFont->StringWidth(mTitle) + 200);
    mContentHeight = MeasureHeight(width);
    Resize(mX, mY, width, mContentHeight + (mIsChallenge ? kChallengeRoom : kRelaxRoom));
}

void ModeIntroDialog::Update()
{
    SimpleDialog::Update();
    // The coin stands still while the application lacks focus. Challenge has nothing that moves,
    // so it asks for no steady redraw.
    if (!mIsChallenge && gKovaApp && gKovaApp->mHasFocus) {
        ++mCoinClock;
        MarkDirty();
    }
    if (gRebuildScreens) {
        MakeTexts();
        MarkDirty();
    }
}

void ModeIntroDialog::Draw(Graphics* g)
{
    // The base goes first so that the additions lie on top of it, and the medal rows rely on the
    // font and colour it leaves.
    SimpleDialog::Draw(g);
    if (mIsChallenge)
        DrawMedalRows(g);
    else
        DrawRelaxLines(g);
}

void ModeIntroDialog::DrawMedalRows(Graphics* g)
{
    // Gold first; the text keeps the body font and colour the dialog left set.
    const struct
    {
        Image* mPicture;
        int mName;
        int mThreshold;
    } rows[] = {{IMAGE_LS_CHALLENGE_GOLD, StringId::kIntroGold, mLevel.mMedalGold},
                {IMAGE_LS_CHALLENGE_SILVER, StringId::kIntroSilver, mLevel.mMedalSilver},
                {IMAGE_LS_CHALLENGE_BRONZE, StringId::kIntroBronze, mLevel.mMedalBronze}};
    const int half = mWidth / 2;
    // With a content height of 300 the rows start at 240, 300 and 360, inside a dialog 500 high.
    int y = mContentHeight - kRowStep;
    for (const auto& row : rows) {
        // A missing picture leaves its place empty, while its text and the rows below stay where
        // they are. At width 575 half is 287, so a picture 40 wide starts at 287 - 65 - 20 = 202.
        if (Image* picture = row.mPicture)
            g->DrawImage(picture, half - 65 - picture->GetWidth() / 2, y + 13 - picture->GetHeight() / 2);
        DualString text = GameStrings::Get(row.mName);
        text += DualString("\n");
        text += GameStrings::Format(StringId::kIntroScore, FormatMoney(row.mThreshold, true));
        g->DrawStringWrapped(Rect(half - 120, y, half + 80, mHeight), text, -1, 0);
        y += kRowStep;
    }
}

void ModeIntroDialog::DrawRelaxLines(Graphics* g)
{
    const int half = mWidth / 2;
    const int top = mTextBottom + 20;
    int cellHeight = 0;
    if (Image* coin = IMAGE_POWERUP_MONEY) {
        // At least one cell, because the count divides the clock below. The coin moves on one cell
        // every four updates: with 10 cells, clock 22 shows cell 5 and clock 40 starts again at 0.
        const int cells = std::max(1, coin->GetCellCount());
        cellHeight = coin->GetCellHeight();
        g->DrawImageCell(coin, half - 2 - coin->GetCellWidth(), top, (mCoinClock / 4) % cells);
    }
    // Without the ink font the lines keep whatever font and colour were set before.
    if (mInkSmall) {
        g->SetFont(mInkSmall.get());
        g->SetColor(Color(kRelaxTextColor));
    }
    const int money = mLevel.mPowerupLevel[POWERUP_MONEY];
    // Pictures end 2 left of the middle and texts begin 2 right of it. With top at 100 and a coin
    // 30 high, this line is drawn at 128 and the picture for the next one at 130.
    g->DrawString(GameStrings::Format(StringId::kRelaxIntroMoney, FormatMoney(money, true)), half + 2,
                  top + cellHeight - 2);
    int perfectHeight = 0;
    if (Image* perfect = IMAGE_PERFECT_TINY) {
        perfectHeight = perfect->GetHeight();
        g->DrawImage(perfect, half - 2 - perfect->GetWidth(), top + 30);
    }
    g->DrawString(GameStrings::Get(StringId::kRelaxIntroPerfect), half + 2, top + perfectHeight + 20);
}

} // namespace Kova
