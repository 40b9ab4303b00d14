// Texts where the game draws them, against the boxes they must stay in: the
// map billboard's total, rank and next-rank lines on its cream board (read
// from the billboard picture's pixels, for every rank of both games), the
// map pop-up on the screen for every stage, and every level description
// inside the pop-up's oval, below its title and above its best score or its
// button; every trophy's description in the new-trophy dialog above its
// footer line, and in the trophy case below the trophy's cut-out and inside
// the case's frame.

#include "game/app/GameTexts.h"
#include "game/app/MyApp.h"
#include "game/app/NumberFormats.h"
#include "game/app/TozzleProfile.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/MapDialog.h"
#include "game/screens/MapMarker.h"
#include "game/screens/MapScreen.h"
#include "game/screens/FameScreen.h"
#include "game/screens/InkFont.h"
#include "game/screens/TrophyDialog.h"
#include "game/progress/TrophyMgr.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/GraphicsUtil.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/controls/SimpleLabelButton.h"
#include "tests/game/app/MenuTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace {

using namespace Kova;
using KovaTest::MenuFixture;

/// A text's box on the screen, and where it was drawn, for the messages.
struct TextBox
{
    std::string mWhat;
    int mLeft, mTop, mRight, mBottom;
};

std::string Describe(const TextBox& t)
{
    std::ostringstream out;
    out << t.mWhat << " at x " << t.mLeft << ".." << t.mRight << ", y " << t.mTop << ".." << t.mBottom;
    return out.str();
}

/// A one-line text centred on x with its baseline at y.
TextBox CentredLine(const std::string& what, Font& font, const DualString& text, int x, int baseline)
{
    const int width = font.StringWidth(text);
    const int left = x - width / 2;
    return {what + " \"" + text.ToUtf8() + "\"", left, baseline - font.GetAscent(), left + width,
            baseline + font.GetDescent()};
}

/// The billboard's cream board is what is light and warm in its picture
/// (not its grey rim, red frame or dark header).
bool IsBoard(uint32_t argb)
{
    const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return (argb >> 24) == 0xFF && r > 0xC0 && g > 0xB8 && b > 0x98 && r >= b + 0x10;
}

/// The run of board pixels through (x, y) of the picture, along a row or a column.
void BoardRun(MemoryImage* picture, int x, int y, bool row, int& first, int& last)
{
    const int size = row ? picture->GetWidth() : picture->GetHeight();
    const int at = row ? x : y;
    auto board = [&](int i) { return IsBoard(GetImagePixel(picture, row ? i : x, row ? y : i)); };
    first = last = at;
    if (!board(at)) {
        last = at - 1;
        return;
    }
    while (first > 0 && board(first - 1))
        --first;
    while (last + 1 < size && board(last + 1))
        ++last;
}

class TextInBoxTest : public MenuFixture {
protected:
    MapScreen* ShowMap(int game)
    {
        StartGame(kMapMarkerCount - 1);
        if (!mApp)
            return nullptr;
        FinishIntro();
        mProfile->mCurGame = game;
        mProfile->mGames[size_t(game)].mMaxLevel = kMapMarkerCount - 1;
        mProfile->mGames[size_t(game)].mCurLevel = kMapMarkerCount - 1;
        return ShowMapAfresh();
    }

    /// The text lies on the billboard's board: every row of it on the board
    /// across the text's width, every column of it down the text's height.
    static void ExpectOnBoard(MemoryImage* board, const TextBox& t)
    {
        constexpr int kBoardX = 11, kBoardY = 26; // where the map draws the billboard
        for (int y = t.mTop; y <= t.mBottom; y += std::max(1, t.mBottom - t.mTop)) {
            int first = 0, last = 0;
            BoardRun(board, 114 - kBoardX, y - kBoardY, true, first, last);
            EXPECT_LE(first + kBoardX, t.mLeft) << Describe(t) << ": the board starts at x " << first + kBoardX;
            EXPECT_GE(last + kBoardX, t.mRight) << Describe(t) << ": the board ends at x " << last + kBoardX;
        }
        int first = 0, last = 0;
        BoardRun(board, 114 - kBoardX, (t.mTop + t.mBottom) / 2 - kBoardY, false, first, last);
        EXPECT_LE(first + kBoardY, t.mTop) << Describe(t) << ": the board starts at y " << first + kBoardY;
        EXPECT_GE(last + kBoardY, t.mBottom) << Describe(t) << ": the board ends at y " << last + kBoardY;
    }
};

TEST_F(TextInBoxTest, BillboardTextsStayOnTheBoardAtEveryRank)
{
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        MapScreen* map = ShowMap(game);
        if (!map)
            return;
        auto* board = dynamic_cast<MemoryImage*>(IMAGE_MAP_BILLBOARD);
        ASSERT_NE(board, nullptr);
        Font& medium = *map->mInkMedium;
        Font& tiny = *map->mInkTiny;
        Graphics measure(nullptr);
        measure.SetFont(&tiny);
        // Every rank: its own threshold as the total, and the next one's line.
        int total = 0;
        for (int rank = 0; rank < 100; ++rank) {
            int next = -1;
            const DualString title = GetRankTitle(game, total, &next, nullptr, nullptr, nullptr);
            ExpectOnBoard(board, CentredLine("total", medium,
                                             GameStrings::Format(StringId::kMapTotal, FormatMoney(total, true)), 114,
                                             80 + medium.GetAscent()));
            const DualString line = GameStrings::Format(StringId::kMapRank, title);
            int widest = 0;
            const int height = measure.MeasureWrappedHeight(136, line, 12, &widest);
            const int top = 80 + medium.GetHeight() - 2 + (height <= 35 ? 6 : 0);
            ExpectOnBoard(board, {"rank \"" + line.ToUtf8() + "\"", 114 - widest / 2, top, 114 + widest / 2,
                                  top + height});
            if (next < 0)
                break;
            ExpectOnBoard(board, CentredLine("next rank", tiny,
                                             GameStrings::Format(StringId::kMapNextRank, FormatMoney(next, true)),
                                             114, 153));
            ASSERT_GT(next, total);
            total = next;
        }
        TearDown();
    }
}

TEST_F(TextInBoxTest, MapPopUpStaysOnTheScreenAndItsTextsInTheOval)
{
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        MapScreen* map = ShowMap(game);
        if (!map)
            return;
        MapDialog& dialog = *map->mDialog;
        Font* small = dialog.DescriptionFont();
        ASSERT_NE(small, nullptr);
        Font& medium = *dialog.mInkMedium;
        for (int stage = 0; stage < kMapStages; ++stage) {
            MapMarker& marker = map->mMarkers[size_t(stage * kMarkersPerStage)];
            map->SelectMarker(&marker);
            EXPECT_GE(dialog.mX, 0) << "stage " << stage + 1;
            EXPECT_GE(dialog.mY, 0) << "stage " << stage + 1;
            EXPECT_LE(dialog.mX + dialog.mWidth, 800) << "stage " << stage + 1;
            EXPECT_LE(dialog.mY + dialog.mHeight, 600) << "stage " << stage + 1;
        }
        // Inside the oval's frame (drawn 4 to 8 pixels in from the picture's edge).
        const float cx = dialog.mWidth / 2.0f, cy = dialog.mHeight / 2.0f;
        const float a = cx - 9.0f, b = cy - 9.0f;
        auto inOval = [&](float x, float y) { return (x - cx) * (x - cx) / (a * a) + (y - cy) * (y - cy) / (b * b) <= 1.0f; };
        const int buttonTop = dialog.mPlayButton->mY;
        for (int level = 0; level < kMapMarkerCount; ++level) {
            const DualString text = GameStrings::Format(StringId::kMapLevelDescription,
                                                        GameStrings::Get(StringId::LevelDescription(game, level)));
            for (bool scored : {false, true}) {
                const std::vector<MapDialog::DescriptionLine> lines = dialog.LayOutDescription(text, scored);
                ASSERT_FALSE(lines.empty()) << "level " << level + 1;
                const int titleBottom = (scored ? 36 : 46) + medium.GetDescent();
                EXPECT_GE(lines.front().mBaseline - small->GetAscent(), titleBottom)
                    << "level " << level + 1 << (scored ? " scored" : "") << ": the description meets the title";
                const int bottom = lines.back().mBaseline + small->GetDescent();
                const int limit = scored ? 96 - small->GetAscent() : buttonTop;
                EXPECT_LE(bottom, limit) << "level " << level + 1 << (scored ? " scored" : "")
                                         << ": the description runs into " << (scored ? "the best score" : "the button");
                for (const MapDialog::DescriptionLine& line : lines) {
                    const TextBox box{"level " + std::to_string(level + 1) + (scored ? " scored" : "") + " line \"" +
                                          line.mText.ToUtf8() + "\"",
                                      line.mX, line.mBaseline - small->GetAscent(), line.mX + line.mWidth,
                                      line.mBaseline + small->GetDescent()};
                    EXPECT_TRUE(inOval(float(box.mLeft), float(box.mTop)) && inOval(float(box.mRight), float(box.mTop)) &&
                                inOval(float(box.mLeft), float(box.mBottom)) &&
                                inOval(float(box.mRight), float(box.mBottom)))
                        << Describe(box) << " leaves the oval";
                }
            }
        }
        TearDown();
    }
}

TEST_F(TextInBoxTest, TrophyDescriptionsStayInTheirBoxes)
{
    StartGame(0);
    if (!mApp)
        return;
    std::unique_ptr<Font> tiny = MakeInkFont(FONT_TINY);
    ASSERT_NE(tiny, nullptr);
    ASSERT_NE(FONT_LABEL, nullptr);
    Graphics measure(nullptr);
    measure.SetFont(tiny.get());
    constexpr int kCase = 170, kCaseBorder = 12; // the trophy case's frame picture
    TrophyMgr& trophies = *mApp->mTrophyMgr;
    ASSERT_GT(trophies.GetTrophyCount(), 0);
    for (int i = 0; i < trophies.GetTrophyCount(); ++i) {
        const DualString& text = trophies.GetTrophy(i, false)->mDescription;
        const Rect box = FameScreen::UnearnedTextBox(measure, text, kCase);
        EXPECT_GE(box.mY, FameScreen::kCutoutBottom) << "trophy " << i << " \"" << text.ToUtf8()
                                                     << "\" covers its cut-out in the case";
        EXPECT_LE(box.mY + box.mHeight, kCase - kCaseBorder)
            << "trophy " << i << " \"" << text.ToUtf8() << "\" runs out of its case";
        const int caption = measure.MeasureWrappedHeight(TrophyDialog::kCaptionWidth, text, TrophyDialog::kCaptionLineSpacing);
        EXPECT_LE(TrophyDialog::kCaptionTop + caption, TrophyDialog::kTrophyRowHeight - FONT_LABEL->GetAscent())
            << "trophy " << i << " \"" << text.ToUtf8() << "\" runs into the dialog's footer line";
    }
}

// Every trophy's picture, its title included, fits where it is shown: inside
// its case on the trophy page (whose next case begins 17 px beside it) and,
// in the new-trophy dialog, within its half of the 160 px step to the next
// trophy and above its description. A long title wraps rather than run under
// the next case's frame or over the next trophy's title.
TEST_F(TextInBoxTest, TrophyPicturesStayInTheirCasesAndApart)
{
    StartGame(0);
    if (!mApp)
        return;
    constexpr int kCase = 170, kCaseBorder = 12, kCasePictureBottom = 115; // the trophy page's case
    constexpr int kDialogHalfStep = 80, kDialogPictureBottom = 105;        // the dialog's row of four
    TrophyMgr& trophies = *mApp->mTrophyMgr;
    ASSERT_GT(trophies.GetTrophyCount(), 0);
    for (int i = 0; i < trophies.GetTrophyCount(); ++i) {
        TrophyInfo& trophy = *trophies.GetTrophy(i, true);
        ASSERT_NE(trophy.mPicture, nullptr);
        MemoryImage& picture = *trophy.mPicture;
        int left = picture.GetWidth(), right = -1, bottom = -1;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
                if (GetImagePixel(&picture, x, y) >> 24) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        const std::string what = "trophy " + std::to_string(i) + " \"" + trophy.mTitle.ToUtf8() + "\"";
        const int centre = picture.GetWidth() / 2;
        const int caseLeft = kCase / 2 - centre + left, caseRight = kCase / 2 - centre + right;
        EXPECT_GE(caseLeft, kCaseBorder) << what << " runs over its case's left frame";
        EXPECT_LT(caseRight, kCase - kCaseBorder) << what << " runs over its case's right frame";
        EXPECT_LT(kCasePictureBottom - trophy.mPictureHeight + bottom, kCase - kCaseBorder)
            << what << " runs over its case's bottom frame";
        EXPECT_LE(std::max(centre - left, right - centre), kDialogHalfStep)
            << what << " reaches into its neighbour's half of the dialog's row";
        EXPECT_LT(kDialogPictureBottom - trophy.mPictureHeight + bottom, TrophyDialog::kCaptionTop)
            << what << " runs into its description in the dialog";
    }
}

} // namespace
