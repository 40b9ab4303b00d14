// helppages DATA_DIR OUT_FOLDER
// Composes the ten pictures of the how-to-play dialog from the game's own
// art as the game draws it (the data folder's pictures, fonts, items and
// machines), into OUT_FOLDER as page1.png .. page10.png. The data build runs
// it once every other file of the data folder is made.

#include "HeadlessGame.h"
#include "HelpCanvas.h"
#include "HelpPages.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/SharedImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "game/resources/ResourceIds.h"
#include "OruLib/TextUtil.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace Kova;

namespace {

constexpr const char* kRoom = "images/diners/room1.png";
constexpr unsigned kSeed = 4357;

/// Whether a piece of the room (its name board, its window) shows whole on
/// the page: every pixel of it on the page as the bare room has it, so that
/// no panel or picture cuts it in half; with edgeCuts the page's edge may not
/// cut it either (a sign cut off mid-word), so it is off the page or wholly on it.
bool RoomPieceWhole(MemoryImage& page, const HelpCanvas& canvas, Rect sign, bool edgeCuts)
{
    const Rect area(0, 0, kHelpPageWidth, kHelpPageHeight);
    if (sign.Intersection(area).IsEmpty())
        return true;
    if (edgeCuts && sign.Intersection(area) != sign)
        return false;
    sign = sign.Intersection(area);
    MemoryImage bare;
    bare.Create(kHelpPageWidth, kHelpPageHeight);
    {
        Graphics g(&bare);
        canvas.DrawRoomOnly(g);
    }
    const uint32_t* drawn = page.GetBits();
    const uint32_t* room = bare.GetBits();
    for (int y = sign.mY; y < sign.mY + sign.mHeight; ++y)
        for (int x = sign.mX; x < sign.mX + sign.mWidth; ++x)
            if (drawn[y * kHelpPageWidth + x] != room[y * kHelpPageWidth + x])
                return false;
    return true;
}

/// Whether the wall laid over the room's window blends in: along the patch's
/// edge, the room as the page shows it (panels and pictures left out) differs
/// from the wall just outside by less than a reader can see; the measured
/// difference goes to seam.
bool WallPatchBlends(const HelpCanvas& canvas, double& seam)
{
    // About the least colour difference an eye tells apart side by side.
    constexpr double kVisible = 2.0;
    MemoryImage room;
    room.Create(kHelpPageWidth, kHelpPageHeight);
    {
        Graphics g(&room);
        canvas.DrawRoomOnly(g);
    }
    seam = SeamDifference(room, canvas.Window(), canvas.WallRepeat());
    return seam < kVisible;
}

bool WritePages(HeadlessGame& app, const std::string& out)
{
    if (!app.mResourceManager->LoadResources("Trophy") || !ResourceIds::ExtractGroup(*app.mResourceManager, "Trophy")) {
        std::fprintf(stderr, "helppages: the trophy pictures do not load\n");
        return false;
    }
    bool created = false;
    ImageRequest request(kRoom);
    SharedImageHandle room = app.GetSharedImage(request, "", created);
    HelpPageArt art;
    art.mRoom = room.GetImage();
    if (!art.mRoom) {
        std::fprintf(stderr, "helppages: no %s\n", kRoom);
        return false;
    }
    for (int page = 0; page < kHelpPageCount; ++page) {
        // The machines' steam and fizz draw from both random generators, and
        // the start-up seeded the C library's from the clock: seeded here,
        // every build makes the same pages.
        std::srand(kSeed);
        RandomSeed(kSeed);
        MemoryImage image;
        image.Create(kHelpPageWidth, kHelpPageHeight);
        bool signWhole = true;
        bool windowWhole = true;
        bool wallBlends = true;
        double seam = 0;
        std::vector<std::string> covers;
        {
            Graphics g(&image);
            HelpCanvas canvas(g);
            canvas.WatchCovers(image);
            DrawHelpPage(canvas, art, page);
            signWhole = RoomPieceWhole(image, canvas, canvas.NameBoard(), true);
            windowWhole = canvas.IsWindowHidden() || RoomPieceWhole(image, canvas, canvas.Window(), false);
            wallBlends = !canvas.IsWindowHidden() || WallPatchBlends(canvas, seam);
            covers = canvas.Covers();
        }
        const std::string path = out + "/page" + std::to_string(page + 1) + ".png";
        if (!WriteImagePng(image, path)) {
            std::fprintf(stderr, "helppages: cannot write %s\n", path.c_str());
            return false;
        }
        for (const std::string& cover : covers)
            std::fprintf(stderr, "helppages: page %d: %s (%s)\n", page + 1, cover.c_str(), path.c_str());
        if (!covers.empty())
            return false;
        if (!windowWhole) {
            std::fprintf(stderr, "helppages: page %d covers part of the room's window (%s)\n", page + 1, path.c_str());
            return false;
        }
        if (!wallBlends) {
            std::fprintf(stderr,
                         "helppages: page %d: the wall over the room's window stands out along its edge (mean colour "
                         "difference %.1f) (%s)\n",
                         page + 1, seam, path.c_str());
            return false;
        }
        if (!signWhole) {
            std::fprintf(stderr, "helppages: page %d covers part of the room's name board (%s)\n", page + 1,
                         path.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: helppages DATA_DIR OUT_FOLDER\n");
        return 2;
    }
    const std::string out = MakeOutputFolder("helppages", argv[2]);
    std::string scratch;
    if (out.empty() || !PrepareHeadless("helppages", argv[1], scratch))
        return 1;
    bool ok = false;
    {
        HeadlessGame app("helppages");
        if (!app.RunToMenu())
            return 1;
        ok = WritePages(app, out);
        app.Shutdown();
    }
    std::error_code error;
    std::filesystem::remove_all(scratch, error);
    return ok ? 0 : 1;
}
