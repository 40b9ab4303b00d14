// trophysheet DATA_DIR TABLE.tsv OUT.png
// Draws, from the real data: the 120 trophies as the trophy manager composes
// them, each labelled with its position, condition kind and string id; the
// seven bodies carrying all eleven flairs in gold, silver and bronze; and
// the 20 relax badges with their labels. Headless: drawn in software.

#include "game/items/ItemDatabase.h"
#include "game/progress/TrophyMgr.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/fonts/FontData.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/fonts/ImageFont.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "tools/datatable/ResourceTable.h"
#include "tools/itemsheet/ItemPictures.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Kova;

namespace {

// All three sections share this column count. DrawBodies places seven bodies side by side, so a
// value below 7 would push bodies past the right edge of the sheet.
constexpr int kColumns = 8;
constexpr int kCellWidth = 240;
constexpr int kCellHeight = 190;
constexpr int kBadgeCellHeight = 130;

// Handed to each ImageFont as its host: images a font asks for go through the shared image loader,
// and font errors end up on stderr.
class SheetFontHost : public FontHost
{
public:
    SharedImageHandle GetSharedImage(const std::string& path, bool& created) override
    {
        return LoadSharedImage(path, created);
    }
    void ShowFontError(const DualString& text) override { std::fprintf(stderr, "trophysheet: %s\n", text.ToNarrow().c_str()); }
};

// Loads the font rows the trophy pictures and the labels use into their globals.
std::vector<std::unique_ptr<Font>> LoadFonts(const DataTable::ResourceTable& table, const std::string& dataDir,
                                             FontHost& host)
{
    // This vector owns the fonts while the global slots hold only bare pointers, so the caller
    // must keep it alive for as long as text is drawn.
    std::vector<std::unique_ptr<Font>> fonts;
    for (const DataTable::Row& row : table.Rows()) {
        const bool wanted = row.mId == FONT_MEDIUM_OUTLINE_ID || row.mId == FONT_MEDIUM_OUTLINE2_ID ||
                            row.mId == FONT_SMALL_ID;
        if (!wanted || row.IsPathOnly())
            continue;
        // Each font sits behind its own unique_ptr, so the address put in the slot stays valid
        // when the vector grows.
        fonts.push_back(std::make_unique<ImageFont>(&host, dataDir + "/" + row.mPath));
        *ResourceIds::GetFontSlotById(row.mId) = fonts.back().get();
    }
    return fonts;
}

// Callers pass row plus column as index, so neighbouring cells differ in shade both across and
// down. A plain running index would give whole columns one shade, because the column count is
// even.
void FillCell(Graphics& g, int index, int left, int top, int width, int height)
{
    g.SetColor(index % 2 ? Color(0x3A3246u) : Color(0x322A3Eu));
    g.FillRect(left, top, width, height);
}

// Relies on LoadFonts having filled the font globals beforehand.
void DrawLabel(Graphics& g, const std::string& text, int x, int y)
{
    g.SetFont(FONT_SMALL);
    g.SetColor(Color(0xE8E0C8u));
    g.DrawString(DualString(text.c_str()), x, y);
}

// The picture centred in the cell, its caption included.
void DrawCentred(Graphics& g, Image* picture, int left, int top, int width, int height)
{
    // Without a picture the cell keeps just its background and label. A picture 100 wide in a 240
    // cell starts 70 pixels in.
    if (picture)
        g.DrawImage(picture, left + (width - picture->GetWidth()) / 2, top + (height - picture->GetHeight()) / 2);
}

// Returns the height used, rounded up to whole rows, so that the next section can start below it:
// 120 trophies give (120 + 7) / 8 = 15 rows, or 2850 pixels.
int DrawTrophies(Graphics& g, TrophyMgr& trophies)
{
    for (int i = 0; i < trophies.GetTrophyCount(); ++i) {
        TrophyInfo* t = trophies.GetTrophy(i, true);
        // Trophy 10 falls in column 2 of row 1, so its cell starts at 480, 190.
        const int left = (i % kColumns) * kCellWidth, top = (i / kColumns) * kCellHeight;
        FillCell(g, i / kColumns + i % kColumns, left, top, kCellWidth, kCellHeight);
        // The top 14 pixels are kept for the label, and the picture is centred in what remains.
        DrawCentred(g, t->mPicture.get(), left, top + 14, kCellWidth, kCellHeight - 14);
        DrawLabel(g, std::to_string(i) + "  kind " + std::to_string(t->mKind) + "  s" + std::to_string(t->mStringId) +
                         (t->mCount > 0 ? "  n " + std::to_string(t->mCount) : ""),
                  left + 4, top + 13);
    }
    return (trophies.GetTrophyCount() + kColumns - 1) / kColumns * kCellHeight;
}

// Each body with every flair, in the three colours, one row per colour.
int DrawBodies(Graphics& g, TrophyMgr& trophies, int top)
{
    // Indexed by the same number that goes into mColor, so the order here has to match the colour
    // numbering.
    static const char* const kColourNames[3] = {"gold", "silver", "bronze"};
    for (int color = 0; color < 3; ++color)
        for (int body = 1; body <= 7; ++body) {
            TrophyInfo info;
            info.mPictureNum = body;
            info.mColor = color;
            // Sets one bit per flair; with eleven flairs this is 2047.
            info.mFlairs = (1 << kTrophyFlairCount) - 1;
            info.mTitle = DualString("All flairs");
            // Composed for an entry that is not in the trophy table. The picture is owned here and
            // freed at the end of each pass, after it has been drawn.
            const std::unique_ptr<MemoryImage> picture = trophies.BuildPicture(info);
            // Bodies count from 1 and columns from 0. The eighth column gets no cell.
            const int left = (body - 1) * kCellWidth, y = top + color * kCellHeight;
            FillCell(g, body + color, left, y, kCellWidth, kCellHeight);
            DrawCentred(g, picture.get(), left, y + 14, kCellWidth, kCellHeight - 14);
            DrawLabel(g, "body " + std::to_string(body) + "  " + kColourNames[color], left + 4, y + 13);
        }
    return 3 * kCellHeight;
}

// The badges in order, walking the relax money from one threshold to the next.
int DrawBadges(Graphics& g, TrophyMgr& trophies, int top)
{
    // The score, not i, picks the badge; i sets only the cell, the label number and the number of
    // steps.
    int score = 0;
    for (int i = 0; i < trophies.GetBadgeCount(); ++i) {
        const int left = (i % kColumns) * kCellWidth, y = top + (i / kColumns) * kBadgeCellHeight;
        FillCell(g, i / kColumns + i % kColumns, left, y, kCellWidth, kBadgeCellHeight);
        RelaxBadgeInfo* badge = trophies.GetBadgeForScore(score);
        DrawLabel(g, "badge " + std::to_string(i) + (badge && badge->mVariant == 1 ? "  recoloured" : ""), left + 4,
                  y + 13);
        // With no badge for the score, the cell shows its label alone. The last argument lies 4
        // pixels below an image of that height starting at y + 20.
        if (badge)
            badge->Draw(g, left + kCellWidth / 2, y + 20, y + 24 + badge->GetImageHeight());
        // Stepped after drawing, so the first cell shows what a score of 0 earns.
        score = trophies.GetNextBadgeThreshold(score, nullptr);
    }
    return (trophies.GetBadgeCount() + kColumns - 1) / kColumns * kBadgeCellHeight;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: trophysheet DATA_DIR TABLE.tsv OUT.png\n");
        return 2;
    }
    const std::string dataDir = argv[1];
    DataTable::ResourceTable table;
    std::string error;
    if (!table.Load(argv[2], error)) {
        std::fprintf(stderr, "trophysheet: %s\n", error.c_str());
        return 1;
    }
    // The strings come before LoadTrophies, which builds the trophy table from them.
    if (!GameStrings::TryLoad(dataDir + "/properties/strings.xml")) {
        std::fprintf(stderr, "trophysheet: %s\n", GameStrings::Instance().GetErrorText().ToNarrow().c_str());
        return 1;
    }
    InitItemDatabase();
    RegisterImageReaders();
    const auto pictures = LoadItemPictures(table, dataDir);
    // Declared before the fonts so that it is destroyed after them, since they were given its
    // address.
    SheetFontHost host;
    const auto fonts = LoadFonts(table, dataDir, host);
    TrophyMgr trophies(nullptr, nullptr);
    if (!trophies.LoadTrophies()) {
        std::fprintf(stderr, "trophysheet: %s\n", trophies.GetErrorText().ToNarrow().c_str());
        return 1;
    }

    const int trophyRows = (trophies.GetTrophyCount() + kColumns - 1) / kColumns;
    MemoryImage sheet;
    const int badgeRows = (trophies.GetBadgeCount() + kColumns - 1) / kColumns;
    // Must agree with the heights the draw functions return. For 120 trophies and 20 badges that
    // is 2850 + 570 + 390 = 3810 pixels high and 1920 wide.
    sheet.Create(kColumns * kCellWidth, trophyRows * kCellHeight + 3 * kCellHeight + badgeRows * kBadgeCellHeight);
    Graphics g(&sheet);
    g.SetColor(Color(0x2A2234u));
    // The cells don't cover everything: the column beside the bodies and the tail of an unfilled
    // last row show this colour.
    g.FillRect(0, 0, sheet.GetWidth(), sheet.GetHeight());
    int top = DrawTrophies(g, trophies);
    top += DrawBodies(g, trophies, top);
    DrawBadges(g, trophies, top);

    ImageLib::Image out(sheet.GetBits(), sheet.GetWidth(), sheet.GetHeight(), false);
    if (!WritePngImage(argv[3], out)) {
        std::fprintf(stderr, "trophysheet: cannot write %s\n", argv[3]);
        return 1;
    }
    // The 21 is written out from the three colours and seven bodies in DrawBodies, so it has to
    // change with those loops.
    std::printf("trophysheet: %d trophies, 21 bodies, %d badges in %s\n", trophies.GetTrophyCount(),
                trophies.GetBadgeCount(), argv[3]);
    return 0;
}
