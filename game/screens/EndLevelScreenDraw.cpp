// How the end-level screen draws each step of its sequence: the round
// title, the goal check, the money tally box, the customers by mood with the
// rating line, and the side panels (tip or trophies on the left; rank,
// Challenge medal or Relax badge on the right).

#include "game/screens/EndLevelScreen.h"

#include "game/app/DrawUtils.h"
#include "game/app/GameTexts.h"
#include "game/app/MyApp.h"
#include "game/app/NumberFormats.h"
#include "game/app/TozzleProfile.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/levels/LevelSettings.h"
#include "game/progress/TrophyMgr.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/controls/ButtonWidget.h"
#include "OruLib/TextUtil.h"
#include "OruLib/Tween.h"

#include <algorithm>
#include <string>

namespace Kova {

namespace {

constexpr uint32_t kScoreRed = 0xB62A2C;
constexpr uint32_t kLabelGrey = 0x494744;
constexpr uint32_t kHintGrey = 0x53514E;
constexpr uint32_t kMedalGrey = 0x646059;
constexpr uint32_t kWalkedOutRed = 0x800000;
constexpr uint32_t kOutlineRed = 0xA00000;
constexpr uint32_t kTitleLight = 0xE8E8E7;
/// The checker picture's insets: left, right, top, bottom; its middle tiles by 9 pixels.
constexpr int kCheckerLeft = 36;
constexpr int kCheckerRight = 63;
constexpr int kCheckerTop = 37;
constexpr int kCheckerBottom = 63;
// The left and right insets add up to 99 px, eleven bands of 9, so they do not change the
// remainder that CheckerBoxRect works out. A new inset or band width has to be checked against
// that sum.
constexpr int kCheckerBand = 9;
/// The customers panel and its rows.
constexpr int kMoodBoxY = 295;
constexpr int kMoodBoxHeight = 250;
constexpr int kMoodFirstRowY = 327;
constexpr int kCustomerStep = 21;
/// Customer pictures per row: no limit.
constexpr int kNoRowLimit = 10000;
/// Room the rating line leaves for a badge at the panel's right.
constexpr int kBadgeRoom = 90;
/// A badge stands this far from the box's right edge (its particle's place),
/// and the rows end this far before it.
constexpr int kBadgeRightMargin = 12;
constexpr int kBadgeGap = 6;
/// The rows' slots end this far from the box's right edge.
constexpr int kSlotRightMargin = 32;
/// The rating line keeps this far from the mood box's sides, clear of its rim.
constexpr int kRatingInset = 24;
constexpr int kMostStars = 5;
/// The tally's value column from the box's left: 0.59 of its 300 px.
constexpr int kValueColumn = 177;
/// The power-up money coin of the tally, drawn at the rows' size: the
/// picture's own cell is 32 px and, hung 13 px above the baseline, would
/// cover the label of the row below.
constexpr int kCoinSize = 17;
/// Customer picture cells.
constexpr int kCustomerCells = 21;

// These five helpers count a missing font or picture as size 0, so layout sums still work when a
// resource is absent.
int FontAscent(Font* font) { return font ? font->GetAscent() : 0; }
int FontHeight(Font* font) { return font ? font->GetHeight() : 0; }
int TextWidth(Font* font, const DualString& text) { return font ? font->StringWidth(text) : 0; }
int ImageWidth(Image* image) { return image ? image->GetWidth() : 0; }
int ImageHeight(Image* image) { return image ? image->GetHeight() : 0; }

// Leaves its font and colour set on the Graphics, so a caller that draws tinted images afterwards
// has to set its own colour again.
void DrawTextAt(Graphics* g, Font* font, const DualString& text, int x, int y, const Color& color)
{
    if (!font)
        return;
    g->SetFont(font);
    g->SetColor(color);
    g->DrawString(text, x, y);
}

void DrawCentred(Graphics* g, Font* font, const DualString& text, int centreX, int y, const Color& color)
{
    DrawTextAt(g, font, text, centreX - TextWidth(font, text) / 2, y, color);
}

/// Draws a picture's cell, or the whole picture for cell -1, when it exists.
void DrawPicture(Graphics* g, Image* image, int x, int y, int cell = -1)
{
    if (!image)
        return;
    // Any negative cell means the whole picture, not just the default of -1.
    if (cell < 0)
        g->DrawImage(image, x, y);
    else
        g->DrawImageCell(image, x, y, cell);
}

void DrawPanelBox(Graphics* g, const Rect& panel)
{
    if (IMAGE_LS_BOX)
        g->DrawImageTiledBox(panel, IMAGE_LS_BOX);
}

/// Word-wraps text in (x, top, width) and returns the block's height.
int DrawWrapped(Graphics* g, Font* font, const DualString& text, const Rect& rect, int spacing, const Color& color)
{
    if (!font)
        return 0;
    g->SetFont(font);
    g->SetColor(color);
    return g->DrawStringWrapped(rect, text, spacing);
}

// Gives the height DrawWrapped will need, so a caller can place the block before drawing it. The
// two agree only when both get the same font, width and spacing.
int MeasureWrapped(Font* font, const DualString& text, int width, int spacing)
{
    if (!font)
        return 0;
    // A throwaway Graphics does the measuring, so the font and colour of the one being drawn to
    // stay as they are.
    Graphics measure;
    measure.SetFont(font);
    return measure.MeasureWrappedHeight(width, text, spacing);
}

} // namespace

Rect CheckerBoxRect(const Rect& rect, int pictureWidth)
{
    // C++ gives a negative remainder for a negative left side, so the band is added and the
    // remainder taken again. For -5 that is -5, then 4, then 4, which leads to 5 added pixels.
    const int remainder = ((rect.mWidth - pictureWidth - kCheckerLeft - kCheckerRight) % kCheckerBand + kCheckerBand) %
                          kCheckerBand;
    const int added = remainder == 0 ? 0 : kCheckerBand - remainder;
    // At most 8 px are added. An odd amount puts the extra pixel on the right: for 5 the left edge
    // moves out by 2 and the right edge by 3. Top and height stay as given.
    return Rect(rect.mX - added / 2, rect.mY, rect.mWidth + added, rect.mHeight);
}

void DrawCheckerBox(Graphics* g, const Rect& rect)
{
    Image* image = IMAGE_LS_BOX_CHECKERS;
    if (!image)
        return;
    // The widening happens here, so callers keep the plain rectangle for their own layout and the
    // drawn border may stand up to 4 px outside it on either side.
    g->DrawImageTiledBoxInsets(CheckerBoxRect(rect, image->GetWidth()), image, kCheckerLeft, kCheckerRight,
                               kCheckerTop, kCheckerBottom);
}

Rect EndLevelScreen::GetTallyRect() { return Rect((kScreenWidth - 300) / 2, 95, 300, 190); }

// The right panel ends 40 px from the screen's right edge.
Rect EndLevelScreen::GetPanelRect() { return Rect(kScreenWidth - 220, 120, 180, 140); }

// Mirrors the right panel about the screen's centre, so moving GetPanelRect moves both. With the
// present numbers the left panel starts at x = 40.
Rect EndLevelScreen::GetLeftPanelRect()
{
    const Rect right = GetPanelRect();
    return Rect(kScreenWidth - right.mX - right.mWidth, right.mY, right.mWidth, right.mHeight);
}

// Runs one full Draw into a scratch Graphics for its side effects: drawing is what sets
// mMoodBoxRect, mMaxPerRow and the bonus row's position. Code that needs those values before the
// sequence gets that far depends on this call.
void EndLevelScreen::PreLayout()
{
    Graphics measure;
    const int step = mStep;
    // The panels return early in earlier steps, so the run pretends the sequence is over. The real
    // step is put back below, and the flag keeps the base class and the particles out of the run.
    mStep = kStepDone;
    mPreLayout = true;
    Draw(&measure);
    mPreLayout = false;
    mStep = step;
}

void EndLevelScreen::Draw(Graphics* g)
{
    if (!mPreLayout)
        LevelScreen::Draw(g);
    DrawBackground(g);
    if (mMode == LEVEL_MODE_CHALLENGE || mMode == LEVEL_MODE_RELAX)
        DrawRoundTitle(g);
    else
        DrawTitle(g);
    // Relax shows the goal box without a check mark, and Challenge shows neither.
    if (mMode == LEVEL_MODE_RELAX)
        DrawGoalBox(g, 255);
    else if (mMode != LEVEL_MODE_CHALLENGE)
        DrawGoalCheck(g);
    DrawBestBox(g);
    // The side panels go before the tally box because they start their slide behind it; drawn
    // later, they would pass over it.
    DrawSidePanels(g);
    DrawTallyBox(g);
    DrawMoodPanel(g);
    g->SetTintImages(false);
    // Particles come last, so they lie on top of every panel. mParticles has to exist by the first
    // real draw, but not for the layout run.
    if (!mPreLayout)
        mParticles->Draw(*g);
}

void EndLevelScreen::DrawRoundTitle(Graphics* g)
{
    // mRound counts from 0, while the title counts from 1.
    DrawTitleText(g, GameStrings::Format(StringId::RoundTitle(mMeal), IntToText(mRound + 1)));
    const int format = mMode == LEVEL_MODE_CHALLENGE ? StringId::kChallengeDescription : StringId::kRelaxDescription;
    // The level is held within the range that has names and then turned into an index from 0. A
    // level of 0 takes the first name, and one past the end takes the last.
    const int level = std::clamp(mBoard->mModeLevel, 1, StringId::kModeLevelCount);
    const int name = mMode == LEVEL_MODE_CHALLENGE ? StringId::ModeLevelName(level - 1) : StringId::RelaxLevelName(level - 1);
    const DualString line = GameStrings::Format(format, GameStrings::Get(name));
    if (!line.IsEmpty())
        DrawCentred(g, FONT_SMALL, line, mWidth / 2, 75, Color(kTitleLight));
}

void EndLevelScreen::DrawGoalCheck(Graphics* g)
{
    DrawGoalBox(g, 255);
    // The mark waits for the stars step, so the goal result is not given away while the money is
    // still being counted.
    if (mStep < kStepStars || !mGoalReached || !IMAGE_LS_CHECKMARK)
        return;
    Font* font = FONT_MEDIUM;
    const int w = IMAGE_LS_CHECKMARK->GetWidth();
    const int h = IMAGE_LS_CHECKMARK->GetHeight();
    // Half the width is added here and taken off again when drawing, so the mark's left edge lands
    // 5 px right of mEarnTextRight. Its centre sits 4 px below the middle of the text line.
    const int cx = mEarnTextRight + w / 2 + 5;
    const int cy = mEarnTextY - FontAscent(font) + FontHeight(font) / 2 + 4;
    g->DrawImage(IMAGE_LS_CHECKMARK, cx - w / 2, cy - h / 2);
}

// --- Tally ---

void EndLevelScreen::DrawTallyBox(Graphics* g)
{
    if (mStep < kStepTally)
        return;
    const Rect box = GetTallyRect();
    const bool counting = mStep == kStepTally;
    // The opacity follows the progress of the current tally sub-step: 10 of 40 ticks give 63. A
    // length of 0 counts as finished and avoids a division by zero.
    const int fadeAlpha = counting && mStepLength > 0 ? std::min(255, mStepTicks * 255 / mStepLength) : 255;
    // The box fades in together with the payments row. The title waits until that sub-step is over
    // and then appears at full strength.
    const bool boxFading = counting && mSubStep == kRowPayments;
    if (boxFading)
    {
        g->SetTintImages(true);
        g->SetColor(Color(255, 255, 255, fadeAlpha));
    }
    DrawCheckerBox(g, box);
    g->SetTintImages(false);
    if (!boxFading && mTitleFont)
    {
        mTitleFont->SetLayerColorMult("Shadow", Color(255, 255, 255, 128));
        mTitleFont->SetLayerColor("Outline", Color(255, 255, 255));
        // Challenge goes by the board's own pass flag instead of mGoalReached, and Relax has no
        // failed title.
        int title = mGoalReached ? StringId::kTallyGoalReached : StringId::kTallyGoalMissed;
        if (mMode == LEVEL_MODE_CHALLENGE)
            title = mBoard->mPassed ? StringId::kTallyRoundPassed : StringId::kTallyRoundOver;
        else if (mMode == LEVEL_MODE_RELAX)
            title = StringId::kTallyRoundPassed;
        DrawCentred(g, mTitleFont.get(), GameStrings::Get(title), box.mX + 150, box.mY + 44, Color(kScoreRed));
    }
    // During the tally step mSubStep doubles as the row number: rows up to it show, and that row
    // is the one fading. In later steps all rows may show and -1 means none fades.
    DrawTallyRows(g, box, counting ? mSubStep : kRowTotal, counting ? mSubStep : -1, fadeAlpha);
}

void EndLevelScreen::DrawTallyRows(Graphics* g, const Rect& box, int rowsShown, int fadingRow, int fadeAlpha)
{
    // Labels and values are indexed by the kRow constants, so both arrays must keep that order.
    // The bonus and the total come from their shown counters, not from mBonus and mTotal.
    const DualString* const labels[] = {&GameStrings::Get(StringId::kTallyPayments),
                                        &GameStrings::Get(StringId::kTallyTips),
                                        &GameStrings::Get(StringId::kTallyPowerupMoney),
                                        &GameStrings::Get(StringId::kTallyBonus), &TallyTotalLabel()};
    const int values[] = {mPayments, mTips, mPowerupMoney, mBonusShown, mShownTotal};
    Image* coin = IMAGE_POWERUP_MONEY;
    const int coinWidth = coin ? kCoinSize : 0;
    int widest = 0;
    for (int row = 0; row <= kRowTotal; ++row)
    {
        Font* font = row == kRowTotal ? mInkLabel.get() : mInkMedium.get();
        // Hidden rows are measured too, so the label column does not shift when a row appears. The
        // power-up row also counts its coin and a 4 px gap.
        widest = std::max(widest, TextWidth(font, *labels[row]) + (row == kRowPowerups ? coinWidth + 4 : 0));
    }
    const int valueX = box.mX + kValueColumn;
    // Labels share a left edge placed so that the widest one ends 30 px before the values. A
    // widest label of 120 px starts 27 px inside the box.
    const int labelX = valueX - 30 - widest;
    int baseline = box.mY + 56;
    for (int row = 0; row <= kRowTotal; ++row)
    {
        Font* font = row == kRowTotal ? mInkLabel.get() : mInkMedium.get();
        // Each row adds its gap and its own font's ascent to the baseline before the visibility
        // check, so a hidden row keeps its place and the rows below do not jump. With an ascent of
        // 18 the first two baselines lie 74 and 94 px below the box's top.
        baseline += (row == 0 ? 0 : row == kRowTotal ? 6 : 2) + FontAscent(font);
        // -1000 marks the position as not yet taken, and only the first pass stores it. This comes
        // before the visibility check, so the layout run fills it in even while the bonus row is
        // hidden.
        if (row == kRowBonus && mBonusRowX == -1000.0f)
        {
            mBonusRowX = float(valueX + 10);
            mBonusRowY = float(baseline + 5);
        }
        // A row needs its turn in the sequence. The power-up row also needs money to show, and the
        // bonus row an alpha above 0.
        const bool present = row <= rowsShown && (row != kRowPowerups || mPowerupMoney != 0) &&
                             (row != kRowBonus || mBonusAlpha > 0);
        if (!present)
            continue;
        // The bonus row goes by mBonusAlpha alone, even while it is the row being revealed.
        const int alpha = row == kRowBonus ? mBonusAlpha : row == fadingRow ? fadeAlpha : 255;
        int x = labelX;
        if (row == kRowPowerups && coin)
        {
            g->SetTintImages(true);
            g->SetColor(Color(255, 255, 255, alpha));
            // The coin reaches from 13 px above the baseline to 4 px below it.
            g->DrawImageCellStretched(coin, Rect(x, baseline - 13, kCoinSize, kCoinSize), 14);
            g->SetTintImages(false);
            x += coinWidth + 4;
        }
        DrawTextAt(g, font, *labels[row], x, baseline, Color(kLabelGrey, alpha));
        DrawTextAt(g, font, FormatMoney(values[row], true), valueX, baseline, Color(kScoreRed, alpha));
    }
}

// --- Customers by mood ---

int EndLevelScreen::MoodLabelWidth() const
{
    // The column has to hold either five stars or the walked-out text with its icon, whichever is
    // wider.
    const int stars = 5 * ImageWidth(IMAGE_LS_STAR_MEDIUM) - 2;
    const int walkedOut =
        TextWidth(mInkSmall.get(), GameStrings::Get(StringId::kMoodWalkedOut)) + ImageWidth(IMAGE_LS_CUSTOMERS_ICON) + 6;
    return std::max(stars, walkedOut);
}

// Tells how many rating stars to draw and how large the newest one is. In the stars step,
// sub-steps 0 and 1 show none and sub-step 2 shows the first. With a rating of 3, sub-steps 2, 3
// and 4 bring in one star each, and later ones keep three at full size.
int EndLevelScreen::StarsShown(float* newestScale) const
{
    *newestScale = 1.0f;
    if (mStep != kStepStars)
        return mRating;
    if (mSubStep < 2)
        return 0;
    if (mSubStep - 1 <= mRating)
    {
        // Three quarters of the sub-step go to the growth from 0.1 to 1.2 and the rest to settling
        // at 1.0. A length of 40 splits into 30 and 10 ticks.
        const int rise = mStepLength * 3 / 4;
        *newestScale = TweenFloat2(mStepTicks, 0.1f, 1.2f, 1.0f, rise, mStepLength - rise);
    }
    return std::min(mRating, mSubStep - 1);
}

void EndLevelScreen::DrawMoodPanel(Graphics* g)
{
    if (mStep < kStepStars)
        return;
    // Only the first sub-step fades the panel in, and only before any row has been revealed.
    const bool fading = mStep == kStepStars && mSubStep == 0 && mRevealRow == -1;
    if (fading)
    {
        g->SetTintImages(true);
        g->SetColor(Color(255, 255, 255, mStepLength > 0 ? mStepTicks * 255 / mStepLength : 255));
    }
    const int lw = MoodLabelWidth();
    size_t largest = 0;
    for (const auto& group : mMoodGroups)
        largest = std::max(largest, group.size());
    const int limitWidth = kScreenWidth - 32;
    // The 74 px are the 32 px before the slots, the 32 px after them and 10 px of padding inside,
    // so the largest group just fills its slot. Labels of 100 px and 12 customers without a badge
    // give 100 + 252 + 74 = 426.
    int width = lw + int(largest) * kCustomerStep + 74 + BadgeColumnWidth();
    // The limit is worked out afresh on each draw, so it follows the current groups and badge.
    mMaxPerRow = kNoRowLimit;
    if (width > limitWidth)
    {
        const int over = width - limitWidth;
        // The excess is rounded up to whole pictures, and two more are given up to make room for
        // the "...+" count. With 40 customers and 50 px too much, 3 + 2 drop out and 35 stay.
        const int limit = int(largest) - (over + kCustomerStep - 1) / kCustomerStep - 2;
        mMaxPerRow = limit > 0 ? limit : kNoRowLimit;
        width = limitWidth;
    }
    int labelExtra = 0;
    // Few customers make a narrow box: it still holds the rating line at five
    // stars, and beside it the room the line leaves for a badge.
    int minWidth = std::max(GameStrings::GetInt(StringId::kMoodRating, "MinBoxWidth", 0),
                            RatingLineWidth(kMostStars) + 2 * kRatingInset);
    // This width also keeps RatingLineX from having to choose: up to five stars fit between the
    // left inset and the badge's room.
    if (ShowsBadge())
        minWidth = std::max(minWidth, kRatingInset + RatingLineRoom(kMostStars) + kBadgeRoom);
    if (minWidth > width)
    {
        // Part of the widening goes to a label column narrower than 118 px, but no more than was
        // added. Labels of 100 px in a box widened by 10 move the rows by 10; widened by 40, by
        // 18. The surrounding test also keeps the clamp's upper bound above 0.
        labelExtra = std::clamp(118 - lw, 0, minWidth - width);
        width = minWidth;
    }
    // Has to be stored before the rows are drawn, since MoodRowsRight and RatingLineX read the box
    // from here.
    mMoodBoxRect = Rect((kScreenWidth - width) / 2, kMoodBoxY, width, kMoodBoxHeight);
    DrawCheckerBox(g, mMoodBoxRect);
    DrawMoodRows(g, mMoodBoxRect.mX + lw + 32 + labelExtra, MoodRowsRight());
    g->SetTintImages(false);
}

int EndLevelScreen::BadgeColumnWidth() const
{
    // The badge keeps its margin from the box's right and a gap from the rows.
    if (!ShowsBadge())
        return 0;
    // A perfect level takes the perfect badge's width even when it is expert as well.
    Image* badge = mPerfect ? IMAGE_LS_BADGE_PERFECT : IMAGE_LS_BADGE_EXPERT;
    // The rows' usual 32 px margin is taken off because MoodRowsRight subtracts it separately. An
    // 80 px badge needs 80 + 12 + 6 = 98 px, so this returns 66.
    return ImageWidth(badge) + kBadgeRightMargin + kBadgeGap - kSlotRightMargin;
}

int EndLevelScreen::MoodRowsRight() const
{
    return mMoodBoxRect.mX + mMoodBoxRect.mWidth - BadgeColumnWidth() - kSlotRightMargin;
}

void EndLevelScreen::DrawMoodRows(Graphics* g, int originX, int rowsRight)
{
    Image* slot = IMAGE_LS_SERVICE_SLOT;
    Image* star = IMAGE_LS_STAR_MEDIUM;
    Image* cells = IMAGE_CUSTOMERS_MICRO;
    Font* font = mInkSmall.get();
    const int slotHeight = slot ? slot->GetHeight() : 26;
    const int cellHeight = cells && cells->mNumRows > 0 ? cells->GetHeight() / cells->mNumRows : 0;
    int rowTop = kMoodFirstRowY;
    // Rows run from five stars down to the walked-out group, whose index is 0. With a slot height
    // of 26 they start at 327 and step by 27, so the last begins at 462 and the rating line at
    // 496.
    for (int mood = 5; mood >= 0; --mood, rowTop += slotHeight + 1)
    {
        const auto& group = mMoodGroups[size_t(mood)];
        const int shown = std::min(int(group.size()), mMaxPerRow);
        if (mood >= 1)
        {
            // Neighbouring stars overlap by one pixel, and the row is aligned to the right: its
            // last star ends 2 px before the slot whatever the mood.
            const int step = ImageWidth(star) - 1;
            for (int i = 0; i < mood; ++i)
                DrawPicture(g, star, originX - 2 - (mood - i) * step - 1, rowTop + (slotHeight - ImageHeight(star)) / 2);
        }
        else
        {
            const DualString text = GameStrings::Get(StringId::kMoodWalkedOut);
            const int textX = originX - 4 - TextWidth(font, text);
            const int baseline = rowTop + slotHeight - FontHeight(font) + FontAscent(font);
            DrawTextAt(g, font, text, textX, baseline, Color(kWalkedOutRed));
            Image* icon = IMAGE_LS_CUSTOMERS_ICON;
            DrawPicture(g, icon, textX - 4 - ImageWidth(icon), baseline - ImageHeight(icon));
        }
        if (slot)
            g->DrawImageTiledBox(
                Rect(originX, rowTop, std::max(shown * kCustomerStep + 10, rowsRight - originX), slotHeight), slot);
        for (int i = 0; i < shown; ++i)
            DrawPicture(g, cells, originX + 5 + i * kCustomerStep, rowTop + slotHeight - 1 - cellHeight,
                        std::clamp(group[size_t(i)]->GetStatsType(), 0, kCustomerCells - 1));
        // Customers beyond the row limit are summed up in text: 40 in the group with 35 shown
        // gives "...+5".
        if (shown < int(group.size()))
            DrawTextAt(g, font, DualString(("...+" + std::to_string(int(group.size()) - shown)).c_str()),
                       originX + 14 + shown * kCustomerStep,
                       rowTop + slotHeight + FontAscent(font) - FontHeight(font) - 2, Color(kLabelGrey));
    }
    float newestScale = 1.0f;
    const int stars = StarsShown(&newestScale);
    DrawRatingLine(g, rowTop - 1 + 8, stars, newestScale);
}

const DualString& EndLevelScreen::TallyTotalLabel() const
{
    // The side panel beside the box shows the earnings of the game or of the session.
    const bool round = mMode == LEVEL_MODE_CHALLENGE || mMode == LEVEL_MODE_RELAX;
    return GameStrings::Get(round ? StringId::kTallyRoundTotal : StringId::kTallyTotal);
}

const DualString& EndLevelScreen::RatingLabel() const
{
    // Without a star the line says so, rather than ending after its label.
    return GameStrings::Get(mRating > 0 ? StringId::kMoodRating : StringId::kMoodRatingNone);
}

int EndLevelScreen::RatingLineWidth(int stars) const
{
    // Uses the same 8 px gap and 2 px star overlap as DrawRatingLine, so these numbers must change
    // together.
    return TextWidth(mBadgeFont.get(), RatingLabel()) + 8 + stars * (ImageWidth(IMAGE_LS_STAR_BIG) - 2);
}

int EndLevelScreen::RatingLineRoom(int stars) const
{
    // Counts stars at full width and adds 28 px, so it asks for more than the line really covers.
    // A 150 px label and five 40 px stars give 378 here and 348 in RatingLineWidth.
    return TextWidth(mBadgeFont.get(), RatingLabel()) + stars * ImageWidth(IMAGE_LS_STAR_BIG) + 28;
}

int EndLevelScreen::RatingLineX() const
{
    // Based on the final rating, not on the stars shown so far, so the line stays still while
    // stars arrive.
    const int lineWidth = RatingLineRoom(mRating);
    const Rect& box = mMoodBoxRect;
    int x = box.mX + (box.mWidth - lineWidth) / 2;
    if (mPerfect || mExpert)
        x = std::min(x, box.mX + box.mWidth - kBadgeRoom - lineWidth);
    // The left inset is applied last and so wins over the badge's room. In a 400 px box a 300 px
    // line is centred at 50, a badge pulls it to 10, and the inset brings it back to 24.
    return std::max(x, box.mX + kRatingInset);
}

void EndLevelScreen::DrawRatingLine(Graphics* g, int y, int starsShown, float newestScale)
{
    Image* star = IMAGE_LS_STAR_BIG;
    Font* font = mBadgeFont.get();
    const DualString text = RatingLabel();
    const int starWidth = ImageWidth(star);
    const int textWidth = TextWidth(font, text);
    const int x = RatingLineX();
    const int starHeight = ImageHeight(star);
    if (font)
    {
        font->SetLayerColor("outline", Color(kOutlineRed));
        const int baseline = y + starHeight / 2 - FontHeight(font) / 2 + FontAscent(font);
        DrawTextAt(g, font, text, x, baseline, Color(255, 255, 255));
    }
    int starX = x + textWidth + 8;
    for (int i = 0; i < starsShown && star; ++i, starX += starWidth - 2)
    {
        // Only the last star shown can be scaled; at exactly 1.0 it is drawn plainly like the
        // others.
        const bool newest = i == starsShown - 1 && newestScale != 1.0f;
        if (!newest)
        {
            g->DrawImage(star, starX, y);
            continue;
        }
        // Scaling about the star's own centre lets it grow in place. The transform is popped right
        // after, or the next drawing would be scaled too.
        g->PushScaleAbout(newestScale, newestScale, float(starX) + starWidth / 2.0f, float(y) + starHeight / 2.0f);
        g->DrawImage(star, starX, y);
        g->PopTransform();
    }
}

// --- Side panels ---

Rect EndLevelScreen::SlidPanel(const Rect& panel, int from) const
{
    // Only the panels step moves a panel; in later steps it stays at its final place.
    if (mStep != kStepPanels)
        return panel;
    return Rect(TweenInt(mStepTicks, from, panel.mX, mStepLength), panel.mY, panel.mWidth, panel.mHeight);
}

void EndLevelScreen::DrawSidePanels(Graphics* g)
{
    if (mStep < kStepPanels)
        return;
    // Both slides start within the tally box, 20 px in from its right and left sides, so the 180
    // px panels are covered at first and emerge from behind it.
    const Rect right = SlidPanel(GetPanelRect(), (kScreenWidth - 300) / 2 - 180 + 280);
    const Rect left = SlidPanel(GetLeftPanelRect(), (kScreenWidth - 300) / 2 + 20);
    if (mNewTrophies)
        DrawTrophyPanel(g, left);
    else
        DrawTipPanel(g, left);
    if (mMode == LEVEL_MODE_RELAX)
        DrawRelaxBadgePanel(g, right);
    else if (mMode == LEVEL_MODE_CHALLENGE)
        DrawMedalPanel(g, right);
    else
        DrawRankPanel(g, right);
}

void EndLevelScreen::DrawTipPanel(Graphics* g, const Rect& panel)
{
    DrawPanelBox(g, panel);
    Image* robot = IMAGE_LS_TOZZLEBOT_TIP;
    DrawPicture(g, robot, panel.mX + 17, panel.mY + 17);
    const int headingX = panel.mX + ImageWidth(robot) + 11;
    DrawWrapped(g, mInkSmall.get(), GameStrings::Get(StringId::kTipPanelHeading),
                Rect(headingX, panel.mY + 25, panel.mX + panel.mWidth - headingX, 0), -1, Color(kScoreRed));
    const DualString hint = GameStrings::Get(StringId::Hint(mHintIndex));
    const int width = panel.mWidth - 40;
    const int height = MeasureWrapped(mInkTiny.get(), hint, width, 12);
    // The tip starts 70 px down, but a long one moves up so that it ends 15 px above the panel's
    // bottom. In the 140 px panel a 40 px text starts at 70 and a 75 px text at 50.
    const int top = std::min(panel.mY + 70, panel.mY + panel.mHeight - 15 - height);
    DrawWrapped(g, mInkTiny.get(), hint, Rect(panel.mX + 20, top, width, 0), 12, Color(kHintGrey));
}

void EndLevelScreen::DrawTrophyPanel(Graphics* g, const Rect& panel)
{
    // Unlike the tip panel, this one does not slide out with the right panel. It stays hidden
    // until the trophies step's second sub-step and then zooms in about its centre.
    if (mStep == kStepPanels || (mStep == kStepTrophies && mSubStep == 0))
        return;
    const bool zooming = mStep == kStepTrophies;
    const float cx = panel.mX + panel.mWidth / 2.0f;
    if (zooming)
    {
        const float s = TweenFloat(mStepTicks, 0.2f, 1.0f, mStepLength);
        g->PushScaleAbout(s, s, cx, panel.mY + panel.mHeight / 2.0f);
    }
    DrawPanelBox(g, panel);
    Image* trophy = IMAGE_LS_TROPHY;
    const int trophyHeight = ImageHeight(trophy);
    const int tx = int(cx) - ImageWidth(trophy) / 2;
    const int ty = panel.mY + 20;
    DrawPicture(g, trophy, tx, ty);
    const double hover = mTrophyButton ? mTrophyButton->mOverAlpha : 0.0;
    Color text(kScoreRed);
    if (hover > 0.0 && trophy)
    {
        // Hovering adds a grey copy of the trophy on top to brighten it. The button's hover value
        // sets the strength: 0.5 gives a grey of 20, and 1.0 gives 40.
        const int level = int(hover * 40);
        g->SetDrawMode(DrawMode_Additive);
        g->SetTintImages(true);
        g->SetColor(Color(level, level, level));
        g->DrawImage(trophy, tx, ty);
        g->SetTintImages(false);
        g->SetDrawMode(DrawMode_Normal);
        const auto blend = [hover](int a, int b) { return a + int((b - a) * hover); };
        // The starting values repeat the three channels of kScoreRed, so a change to that colour
        // belongs here too. At a hover of 0.5 the red channel goes from 182 to 218.
        text = Color(blend(0xB6, 0xFF), blend(0x2A, 0x44), blend(0x2C, 0x44));
    }
    DrawWrapped(g, mInkTiny.get(), GameStrings::Get(StringId::kTrophyPanelText),
                Rect(panel.mX + 20, panel.mY + trophyHeight + 22, panel.mWidth - 40, 0), 12, text);
    if (zooming)
        g->PopTransform();
}

void EndLevelScreen::DrawRankPanel(Graphics* g, const Rect& panel)
{
    DrawPanelBox(g, panel);
    if (!mProfile)
        return;
    const Rect inner(panel.mX + 20, panel.mY + 20, panel.mWidth - 40, panel.mHeight - 40);
    const int total = mProfile->GetTotal();
    // Any game number other than 0 uses the second set of ranks.
    const RankStanding rank = GetRankStanding(mProfile->mCurGame != 0 ? 1 : 0, total);
    Font* font = mInkSmall.get();
    const int cx = inner.mX + inner.mWidth / 2;
    int baseline = inner.mY + FontAscent(font);
    DrawCentred(g, font, GameStrings::Get(StringId::kPanelTotal), cx, baseline, Color(kLabelGrey));
    baseline += FontHeight(font);
    DrawCentred(g, font, FormatMoney(total, true), cx, baseline, Color(kScoreRed));
    // The total before this level is the total less what this level added to
    // it, so a failed level or a lower replay never reads as a new rank.
    const bool newRank = mScoreGain > 0 && total - mScoreGain < rank.mThreshold;
    const DualString label = GameStrings::Get(newRank ? StringId::kRankNewLabel : StringId::kRankLabel);
    const DualString title = GameStrings::Format(StringId::kRankTitleFormat, rank.mTitle);
    Font* tiny = mInkTiny.get();
    const int titleHeight = MeasureWrapped(tiny, title, inner.mWidth, 12);
    int top = baseline + FontHeight(font) - FontAscent(font) + 10;
    // A title that wraps onto more lines pushes the label and itself upwards, so the block keeps
    // clear of the panel's bottom.
    top = std::min(top, inner.mY + inner.mHeight - 15 - FontHeight(tiny) - titleHeight);
    DrawCentred(g, tiny, label, cx, top + FontAscent(tiny), Color(kLabelGrey));
    if (tiny)
    {
        g->SetFont(tiny);
        g->SetColor(Color(kScoreRed));
        g->DrawStringWrapped(title, cx, top + FontHeight(tiny) + FontAscent(tiny), inner.mWidth, 12, 0);
    }
}

void EndLevelScreen::DrawMedalPanel(Graphics* g, const Rect& panel)
{
    DrawPanelBox(g, panel);
    g->PushState();
    // Keeps the medal inside the panel's frame. The clip would stay on for later drawing without
    // the saved state that the end of the method restores.
    g->IntersectClip(panel.mX + 14, panel.mY + 14, panel.mWidth - 28, panel.mHeight - 28);
    const LevelSettings& settings = mBoard->GetSettings();
    const int score = mBoard->mEarnings;
    // A negative result means no medal; 0, 1 and 2 index the pictures from bronze to gold.
    const int medal = settings.GetMedal(score);
    const int cx = panel.mX + panel.mWidth / 2;
    Image* const medals[] = {IMAGE_LS_CHALLENGE_BRONZE, IMAGE_LS_CHALLENGE_SILVER, IMAGE_LS_CHALLENGE_GOLD};
    if (medal >= 0)
    {
        Image* image = medals[medal];
        // Below the total's amount, so its ribbon does not cover the figure.
        const int cy = panel.mY + 81 + (medal == 2 ? 8 : 0);
        DrawPicture(g, image, cx - ImageWidth(image) / 2, cy - ImageHeight(image) / 2);
    }
    Font* font = mInkSmall.get();
    // With no medal picture to leave room for, the text moves 40 px down towards the middle.
    const int baseline = panel.mY + FontAscent(font) + 20 + (medal < 0 ? 40 : 0);
    DrawCentred(g, font, GameStrings::Get(StringId::kPanelTotal), cx, baseline, Color(kLabelGrey));
    DrawCentred(g, font, FormatMoney(score, true), cx, baseline + FontHeight(font), Color(kScoreRed));
    // Gold is the highest, so no next goal follows it. Otherwise the line names the score for the
    // medal one above the present one, starting with bronze.
    if (medal < 2)
    {
        const int next = medal < 0 ? settings.mMedalBronze : medal == 0 ? settings.mMedalSilver : settings.mMedalGold;
        DrawCentred(g, mInkTiny.get(), GameStrings::Format(StringId::NextMedal(medal), FormatMoney(next, true)), cx,
                    panel.mY + (medal < 0 ? 100 : 120), Color(kMedalGrey));
    }
    g->PopState();
}

void EndLevelScreen::DrawRelaxBadgePanel(Graphics* g, const Rect& panel)
{
    DrawPanelBox(g, panel);
    if (!mProfile || !mApp->mTrophyMgr)
        return;
    RelaxBadgeInfo* badge = mApp->mTrophyMgr->GetBadgeForScore(mProfile->GetRelaxMoney2());
    if (!badge)
        return;
    Font* font = mInkSmall.get();
    const int cx = panel.mX + panel.mWidth / 2;
    int textBottom = panel.mY + 15;
    // A badge with a threshold of 0 gets no heading or amount, and its picture has the whole
    // panel.
    if (badge->mThreshold > 0)
    {
        const int baseline = panel.mY + 15 + FontAscent(font);
        DrawCentred(g, font, GameStrings::Get(StringId::kRelaxBadgeLabel), cx, baseline, Color(kLabelGrey));
        // Only amounts above 1,000,000 are replaced by the fixed text; exactly 1,000,000 is still
        // written as a figure.
        const DualString amount = badge->mThreshold > 1000000 ? GameStrings::Get(StringId::kBadgeHuge)
                                                               : FormatMoney(badge->mThreshold, true);
        DrawCentred(g, font, amount, cx, baseline + FontHeight(font), Color(kScoreRed));
        textBottom = baseline + 2 * FontHeight(font) - FontAscent(font);
    }
    int pictureHeight = badge->GetImageHeight();
    // A picture of 60 px or less also counts its label's height, less 8 px, so that picture and
    // label are centred as one block.
    if (pictureHeight <= 60)
        pictureHeight += badge->GetLabelHeight() - 8;
    const int room = panel.mY + panel.mHeight - 20 - textBottom;
    const int top = textBottom + (room - pictureHeight) / 2;
    badge->Draw(*g, cx, top, panel.mY + panel.mHeight - 37);
}

} // namespace Kova
