// The high-score tables of the hall-of-fame screen (adventure, challenge
// level with medals, relax), the statistics list's lines, and the drawing
// of the whole screen.

#include "game/screens/FameScreen.h"

#include "game/app/DrawUtils.h"
#include "game/app/GameButtons.h"
#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/app/NumberFormats.h"
#include "game/levels/LevelParser.h"
#include "game/levels/LevelSettings.h"
#include "game/progress/HighScoreMgr.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "OruLib/TextUtil.h"

#include <algorithm>

namespace Kova {

namespace {

/// The stage holding the challenge levels.
constexpr int kChallengeStage = 12;
/// An adventure entry at this level finished the game.
constexpr int kFinishedLevel = 120;
/// Table layout.
constexpr Rect kRule(75, 240, 650, 3);
// The headers stand 7 above the rule's top at 240, and the first row's text 31 below that top.
constexpr int kHeaderY = 233;
// Row r is drawn at 271 plus r times mRowHeight; in the level table, with its height of 19, row 4
// stands at 347.
constexpr int kFirstRowY = 271;
constexpr int kTitleX = 400;
constexpr int kTitleY = 200;
/// Room kept between a name and the next column's text.
constexpr int kNameGap = 12;
// Also the colour of the rule under the headers.
constexpr uint32_t kRowColor = 0xBD4244;
constexpr uint32_t kTitleColor = 0x343432;
/// Challenge level buttons; the rows stand 39 apart so that the upper
/// button's shadow (the last rows of its 40) ends above the lower one.
constexpr int kLevelButtonX = 40;
// The upper button row's top; with the step of 39 the lower one starts at 496.
constexpr int kLevelButtonY = 457;
// Four buttons start at 40, 223, 406 and 589, so 165 wide buttons leave 18 between them and the
// last ends at 754.
constexpr int kLevelButtonStepX = 183;
constexpr int kLevelButtonStepY = 39;
constexpr int kLevelButtonWidth = 165;
/// Signs, tab pictures and the status line.
constexpr std::array<Point, FameScreen::kSigns> kSignDefaults = {Point(165, 10), Point(322, 8), Point(408, 12)};
// One x per tab picture; the index is the position in DrawTabs, not always the tab's own number.
constexpr std::array<int, 4> kTabImageX = {25, 216, 408, 599};
constexpr uint32_t kStatusColor = 0x202020;
/// Statistics list colours.
constexpr uint32_t kStatsLabelColor = 0xA00000;
constexpr uint32_t kStatsValueColor = 0x454442;
constexpr uint32_t kStatsEvenLine = 0xFFFFFF;
constexpr uint32_t kStatsOddLine = 0xDDDDDD;

// Plain digits without grouping, unlike FormatThousands: 1200 gives "1200".
DualString Digits(int value)
{
    return DualString(FormatNarrow("%d", value).c_str());
}

} // namespace

// Brings the cells, marks and medals back to an empty table. The medal value is -1 because 0
// already selects a picture in DrawTable.
void FameScreen::ClearCells()
{
    for (auto& row : mCells)
        row.fill(DualString());
    mRowMarked.fill(false);
    mRowMedal.fill(-1);
}

// Calls fill for the leading entries, at most kRows of them. Rows past the end of a shorter list
// are not touched, so a caller that refills a used table must call ClearCells first. The entry
// pointers are followed unchecked and must not be null. The callback runs before this returns, so
// it may capture locals by reference.
void FameScreen::ForShownEntries(const HighScoreList& list,
                                 const std::function<void(int, const HighScoreInfo&)>& fill)
{
    const size_t shown = std::min(list.mEntries.size(), size_t(kRows));
    for (size_t row = 0; row < shown; ++row)
        fill(int(row), *list.mEntries[row]);
}

// Fills columns 1 to 3 and leaves the name column's header and place as they were. The positions
// are set first and the offsets added last, since assigning them afterwards would wipe the offsets
// out.
void FameScreen::BuildAdventureTable()
{
    mColumnHeaders[1] = GameStrings::Get(StringId::kFameScoreHeader);
    mColumnHeaders[2] = GameStrings::Get(StringId::kFameLevelHeader);
    mColumnHeaders[3] = GameStrings::Get(StringId::kFameRatingHeader);
    mColumnX = {mColumnX[0], 380, 520, 665};
    mColumnRight = {mColumnRight[0], 415, 545, mColumnRight[3]};
    // Justification 1 ends the text at mColumnRight, 0 centres it on mColumnX and -1 starts it at
    // mColumnLeft. The rating is centred, so its right edge is simply carried over.
    mColumnJustify = {mColumnJustify[0], 1, 1, 0};
    ForShownEntries(mHighScoreMgr->mAdventureList, [this](int row, const HighScoreInfo& e) {
        auto& cells = mCells[size_t(row)];
        // A non-zero mGame makes DrawTable put the marker text behind this row.
        mRowMarked[size_t(row)] = e.mGame != 0;
        cells[0] = e.mName;
        cells[1] = FormatMoney(e.mScore, true);
        // mLevel counts from 0: 41 is shown as "42" and 119 as "120", while 120 and above give the
        // finished text instead of a number.
        cells[2] = e.mLevel < kFinishedLevel ? Digits(e.mLevel + 1) : GameStrings::Get(StringId::kFameFinished);
        // Two decimals are kept, so a rating of 3.456 is shown as 3.46.
        cells[3] = GameStrings::Format(StringId::kFameRating, FormatNarrow("%1.2f", double(e.mRating)).c_str());
    });
    ApplyColumnOffsets(StringId::FameTab(kAdventureTab));
}

// A level file without the challenge stage gives no level at all (rather
// than a clamped level of another stage), so the table shows no medals.
void FameScreen::BuildLevelTable(bool createButtons)
{
    mRowHeight = 19;
    // The level's own name is put into the title's format; DrawTable leaves out an empty title.
    mTableTitle = GameStrings::Format(StringId::kChallengeIntroTitle, GameStrings::Get(StringId::ModeLevelName(sLevelIndex)));
    mColumnHeaders[1] = GameStrings::Get(StringId::kFameScoreHeader);
    mColumnHeaders[2] = GameStrings::Get(StringId::kFameRoundHeader);
    mColumnHeaders[3] = GameStrings::Get(StringId::kFameServedHeader);
    mColumnX = {mColumnX[0], 380, 520, 665};
    mColumnRight = {mColumnRight[0], 415, 545, 685};
    mColumnJustify = {mColumnJustify[0], 1, 1, 1};
    // A rebuild may go from a long list to a short one. If three rows were filled and the new list
    // has one entry, rows 1 and 2 would otherwise still show the old level.
    if (!createButtons)
        ClearCells();
    const LevelSettings* settings = nullptr;
    LevelParser* parser = mApp->GetLevelParser();
    // A missing parser takes the same path as a missing stage: first is -1 and settings stays
    // null.
    const int first = parser ? parser->GetStageFirstLevel(kChallengeStage) : -1;
    if (first >= 0)
        settings = parser->GetLevel(first + sLevelIndex);
    // Medals stand beside the score column. The column alone draws nothing: with null settings the
    // rows get -1, which DrawTable skips even if the column was set by an earlier build.
    if (settings)
        mMedalColumn = 1;
    ForShownEntries(mHighScoreMgr->mChallengeLists[size_t(sLevelIndex)], [&](int row, const HighScoreInfo& e) {
        auto& cells = mCells[size_t(row)];
        cells[0] = e.mName;
        cells[1] = FormatMoney(e.mScore, true);
        // In this table mLevel is the round, again counted from 0, so 0 is shown as round 1.
        cells[2] = FormatThousands(e.mLevel + 1);
        cells[3] = FormatThousands(e.mServed);
        mRowMedal[size_t(row)] = settings ? settings->GetMedal(e.mScore) : -1;
    });
    // The buttons are made on the first build only; a rebuild changes the table and keeps them.
    if (createButtons)
        CreateLevelButtons();
    ApplyColumnOffsets(StringId::FameTab(kTrophyTab)); // the level table's offsets ride on the first tab's label
    MarkDirty();
}

// Lays the level buttons out four to a row. Level 5 falls in column 1 of row 1, so it goes to x 40
// + 183 = 223 and y 457 + 39 = 496. The id is kLevelButtonFirst plus the level.
void FameScreen::CreateLevelButtons()
{
    for (int level = 0; level < HighScoreMgr::kChallengeLevels; ++level) {
        const int stringId = StringId::ModeLevelName(level);
        DialogButton* button = gDialogSkin->MakeButtonWithImage(IMAGE_DIALOG_BUTTON, kLevelButtonFirst + level, this,
                                                                GameStrings::Get(stringId), nullptr);
        // A string can carry its own letter spacing, for instance to fit a long name on the fixed
        // width; 0 or no value leaves the font as it is.
        const int spacing = GameStringInt(stringId, "spacing", 0);
        if (spacing != 0 && button->mFont)
            button->mFont->SetSpacing(spacing);
        button->Resize(kLevelButtonX + kLevelButtonStepX * (level % 4), kLevelButtonY + kLevelButtonStepY * (level / 4),
                       kLevelButtonWidth, button->mHeight);
        AddChild(button);
    }
}

// Like the adventure table, but all three value columns end at their right edge. No offsets from
// the strings are added here, so the places of columns 1 to 3 stand as written.
void FameScreen::BuildRelaxTable()
{
    mColumnHeaders[1] = GameStrings::Get(StringId::kFameScoreHeader);
    mColumnHeaders[2] = GameStrings::Get(StringId::kFameServedHeader);
    mColumnHeaders[3] = GameStrings::Get(StringId::kFameTimeHeader);
    mColumnX = {mColumnX[0], 380, 520, 665};
    mColumnRight = {mColumnRight[0], 420, 555, 695};
    mColumnJustify = {mColumnJustify[0], 1, 1, 1};
    ForShownEntries(mHighScoreMgr->mRelaxList, [this](int row, const HighScoreInfo& e) {
        auto& cells = mCells[size_t(row)];
        cells[0] = e.mName;
        cells[1] = FormatMoney(e.mScore, true);
        cells[2] = FormatThousands(e.mServed);
        cells[3] = FormatTime(e.mTime);
    });
}

// Reads the offsets "c1" to "c4" from the given string, 0 where one is absent, and adds them to
// the current positions. All three anchors move together, so a column shifts equally whatever its
// justification: "c2" of 10 moves a right edge of 415 to 425.
void FameScreen::ApplyColumnOffsets(int stringId)
{
    for (int i = 0; i < kColumns; ++i) {
        const int offset = GameStringInt(stringId, FormatNarrow("c%d", i + 1).c_str(), 0);
        mColumnX[size_t(i)] += offset;
        mColumnLeft[size_t(i)] += offset;
        mColumnRight[size_t(i)] += offset;
    }
}

// Draws what the build methods left in the cells, headers and column positions. The fonts are set
// before any text is measured, because CellText and CellLeft work with the font that g holds at
// that moment.
void FameScreen::DrawTable(Graphics* g)
{
    g->SetColor(Color(kRowColor));
    g->FillRect(kRule);
    if (!mTableTitle.IsEmpty()) {
        g->SetColor(Color(kTitleColor));
        // Each ink font gives way to the shared font of the same size when it was not made.
        g->SetFont(mInkLabel ? mInkLabel.get() : FONT_LABEL);
        DrawStringCentered(*g, mTableTitle, kTitleX, kTitleY);
    }
    g->SetColor(Color(kTitleColor));
    g->SetFont(mInkMediumPlus ? mInkMediumPlus.get() : FONT_MEDIUM_PLUS);
    for (int c = 0; c < kColumns; ++c)
        DrawStringCentered(*g, mColumnHeaders[size_t(c)], mColumnX[size_t(c)], kHeaderY);
    g->SetColor(Color(kRowColor));
    g->SetFont(mInkMedium ? mInkMedium.get() : FONT_MEDIUM);
    // Worked out once for all rows, so every name is cut at the same limit; it needs the row font
    // set just above.
    const int nameRight = NameColumnRight(*g);
    int y = kFirstRowY;
    for (int row = 0; row < kRows; ++row, y += mRowHeight) {
        // The rank number is drawn for empty rows too; only the cells are skipped.
        g->DrawString(DualString(FormatNarrow("%d)", row + 1).c_str()), GetRankX(row), y);
        for (int c = 0; c < kColumns; ++c)
            DrawCell(g, row, c, y, nameRight);
        const int medal = mRowMedal[size_t(row)];
        // Only 0 to 2 are valid steps from the bronze picture's id; anything else would load some
        // other picture.
        if (mMedalColumn >= 0 && medal >= 0 && medal <= 2) {
            Image* image = ResourceIds::GetImageById(IMAGE_FAME_BRONZE_ID + medal);
            // The medal is centred 30 to the right of the column's right edge, so at x 445 for a
            // right edge of 415 without offsets.
            g->DrawImage(image, mColumnRight[size_t(mMedalColumn)] + 30 - image->mWidth / 2, y - 16);
        }
        // The marker starts 10 right of column 2's right edge, at 555 for an edge of 545.
        if (mRowMarked[size_t(row)])
            g->DrawString(GameStrings::Get(StringId::kFameMarkedRow), mColumnRight[2] + 10, y);
    }
}

// The last row's label starts 10 further left than the others, which gives its number more room
// before the name.
int FameScreen::GetRankX(int row) const
{
    return mColumnLeft[0] - (row == kRows - 1 ? 35 : 25);
}

// Puts label and value on either side of centre with a gap of 8. A label too wide for the left
// half is pinned at 4 and the value follows with the same gap: for centre 150 and width 160 the
// label would start at -14, so the result is 4 and 172.
void FameScreen::LayoutStatsLine(int labelWidth, int centre, int& labelX, int& valueX)
{
    labelX = centre - labelWidth - 4;
    valueX = centre + 4;
    if (labelX < 0) {
        labelX = 4;
        valueX = labelWidth + 12;
    }
}

// Letters the current font lacks become '?'. The font must be set on g beforehand, and measuring
// uses this same replaced text, so widths match what is drawn.
DualString FameScreen::CellText(const Graphics& g, int row, int column) const
{
    return g.GetFont()->WithMissingCharsReplaced(mCells[size_t(row)][size_t(column)], '?');
}

// Turns a column's justification into the x where this text starts. A 60 wide text with a right
// edge of 415 starts at 355; a 41 wide one centred on 665 starts at 645.
int FameScreen::CellLeft(const Graphics& g, int column, const DualString& text) const
{
    switch (mColumnJustify[size_t(column)]) {
    case -1: return mColumnLeft[size_t(column)];
    case 1: return mColumnRight[size_t(column)] - g.StringWidth(text);
    default: return mColumnX[size_t(column)] - g.StringWidth(text) / 2;
    }
}

// Finds the leftmost start of any score and keeps kNameGap before it. If the widest score takes 80
// and ends at 415, names must end by 323. Without any score the whole screen width is allowed.
int FameScreen::NameColumnRight(const Graphics& g) const
{
    int right = kScreenWidth;
    for (int row = 0; row < kRows; ++row) {
        const DualString text = CellText(g, row, 1);
        if (!text.IsEmpty())
            right = std::min(right, CellLeft(g, 1, text) - kNameGap);
    }
    return right;
}

void FameScreen::DrawCell(Graphics* g, int row, int column, int y, int nameRight)
{
    DualString text = CellText(*g, row, column);
    if (text.IsEmpty())
        return;
    // Only names are shortened. The x is worked out again below from the shortened text, as a
    // centred or right-aligned column would need.
    if (column == 0)
        text = FitStringToWidth(*g, text, nameRight - CellLeft(*g, 0, text));
    g->DrawString(text, CellLeft(*g, column, text), y);
}

// Paints one line of the statistics list: the stripe first, then either a label and value pair or
// a label alone. Labels that have a value are placed by LayoutStatsLine, the others by their kind.
void FameScreen::DrawCustomLine(Graphics* g, int /*id*/, int line, int y, DualString& label, int /*x*/, int textY)
{
    const int lineHeight = mStatsList->GetItemHeight();
    g->SetColor(Color(line % 2 != 0 ? kStatsOddLine : kStatsEvenLine));
    g->FillRect(0, y, mStatsList->mWidth, lineHeight);
    // The stripe is already painted, so a line without an entry still shows its background.
    if (line < 0 || size_t(line) >= mStatsLines.size())
        return;
    const StatsLine& stats = mStatsLines[size_t(line)];
    int centre = mStatsList->mWidth / 2;
    int kind = stats.mKind;
    // Kind 2 is laid out like -1 with the dividing point 30 further right; this also shifts a line
    // that has a value.
    if (kind == 2) {
        centre += 30;
        kind = -1;
    }
    const int labelWidth = g->StringWidth(label);
    if (!stats.mValue.IsEmpty()) {
        int labelX = 0;
        int valueX = 0;
        LayoutStatsLine(labelWidth, centre, labelX, valueX);
        g->SetColor(Color(kStatsLabelColor));
        g->DrawString(label, labelX, textY);
        g->SetColor(Color(kStatsValueColor));
        g->DrawString(stats.mValue, valueX, textY);
        return;
    }
    g->SetColor(Color(0x000000u, 255));
    // Kind -1 ends the label 4 left of the centre and 0 centres it. A label of another kind
    // without a value is not drawn.
    if (kind == -1)
        g->DrawString(label, centre - labelWidth - 4, textY);
    else if (kind == 0)
        g->DrawString(label, centre - labelWidth / 2, textY);
}

// Starts from the default places and lets a localized game override each coordinate by "x1", "y1"
// and so on. A missing entry keeps its default, so a translation may move just one sign.
std::array<Point, FameScreen::kSigns> FameScreen::GetSignPositions() const
{
    std::array<Point, kSigns> at = kSignDefaults;
    if (!gLocalize)
        return at;
    for (int i = 0; i < kSigns; ++i) {
        at[size_t(i)].mX = GameStringInt(StringId::kFameSigns, FormatNarrow("x%d", i + 1).c_str(), at[size_t(i)].mX);
        at[size_t(i)].mY = GameStringInt(StringId::kFameSigns, FormatNarrow("y%d", i + 1).c_str(), at[size_t(i)].mY);
    }
    return at;
}

// Later layers cover earlier ones: background, signs, tabs, then the page and the status line. The
// statistics tab has no page here, as its lines are drawn through DrawCustomLine.
void FameScreen::Draw(Graphics* g)
{
    g->DrawImage(IMAGE_FAME_BACKGROUND, 0, 0);
    if (mShowSigns)
        DrawSigns(g);
    DrawTabs(g);
    if (sCurrentTab == kTrophyTab)
        DrawTrophyPage(g);
    else if (sCurrentTab != kStatsTab)
        DrawTable(g);
    DrawStatusText(g);
}

void FameScreen::DrawSigns(Graphics* g)
{
    const std::array<Point, kSigns> at = GetSignPositions();
    Image* signs[kSigns] = {IMAGE_FAME_SIGN_HALL, IMAGE_FAME_SIGN_OF, IMAGE_FAME_SIGN_FAME};
    for (int i = 0; i < kSigns; ++i)
        if (!mSignFlicker[size_t(i)].mOn)
            g->DrawImage(signs[i], at[size_t(i)].mX, at[size_t(i)].mY);
}

void FameScreen::DrawTabs(Graphics* g)
{
    // Four tab pictures for five tables: statistics has the fourth; the
    // Relax table has no tab of its own, so it lights none.
    const int current = sCurrentTab == kStatsTab ? 3 : sCurrentTab == kRelaxTab ? -1 : sCurrentTab;
    for (int position = 0; position < 4; ++position) {
        // The front pictures have consecutive ids, one per position, while all the back tabs share
        // a single picture. A current of -1 matches no position.
        Image* image = position == current ? ResourceIds::GetImageById(IMAGE_FAME_TAB_FRONT1_ID + position)
                                           : IMAGE_FAME_TAB_BACK;
        g->DrawImage(image, kTabImageX[size_t(position)], kTabTop);
    }
}

// Measures the text first, then chooses between one centred line and a wrapped box. A tall box
// grows upwards from a fixed bottom at 608.
void FameScreen::DrawStatusText(Graphics* g)
{
    if (mStatusText.IsEmpty())
        return;
    Font* font = mInkMedium ? mInkMedium.get() : FONT_MEDIUM;
    g->SetFont(font);
    g->SetColor(Color(kStatusColor));
    Graphics scratch(nullptr);
    scratch.SetFont(font);
    // This pass serves only to get the wrapped height; scratch has no destination image, so
    // nothing reaches the screen. It needs the same font as g to give the right height.
    const int height = DrawTextBox(scratch, mStatusText, 15, 579, 680, 50, 0, 1);
    // A height of 70 puts the box's top at 538; 59 or less takes the centred line at 579.
    if (height > 59)
        DrawTextBox(*g, mStatusText, 15, 608 - height, 680, height, 0, 1);
    else
        DrawStringCentered(*g, mStatusText, 350, 579);
}

} // namespace Kova
