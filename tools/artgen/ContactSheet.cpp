// Contact sheets: every picture of a group, enlarged with its cells outlined
// and beside it at 1:1, with its id and size underneath, on a checkerboard
// that shows transparency.
#include "Generator.h"
#include "Paint.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace ArtGen {

namespace {

constexpr double kBox = 150;     // the enlarged view fits this square
constexpr double kSheetWidth = 1500;
constexpr double kLabel = 30;    // text lines under each tile
constexpr double kGap = 12;

// The row pointer refers into the list given to WriteContactSheets, which must outlive the tile.
// Copies of a tile share one surface, and WriteContactSheets destroys it once, after the group's
// pages are written.
struct Tile {
    const Recipe* row;
    cairo_surface_t* image;
    double scale, w, h; // tile size
};

// The clip trims the 8-pixel squares that reach past the right and bottom edges. Odd rows start
// one square in, which makes the pattern alternate.
void Checker(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.78, 0.78, 0.80);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.66, 0.66, 0.70);
    for (int ty = 0; ty * 8 < h; ++ty)
        for (int tx = (ty & 1); tx * 8 < w; tx += 2)
            cairo_rectangle(cr, x + tx * 8, y + ty * 8, 8, 8);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Works out the size a tile takes on the sheet. A single 64x64 cell gets scale 150 / 64 = 2.34, so
// its views need 150 + 12 + 64 = 226, widened to 230, and its height is 150 + 30 = 180.
Tile MakeTile(const Recipe& row, cairo_surface_t* image)
{
    const double iw = cairo_image_surface_get_width(image), ih = cairo_image_surface_get_height(image);
    // Enlarge by the cell, so strips of many cells show each cell well, but
    // keep the whole strip within the sheet.
    double scale = std::min(4.0, kBox / std::max(row.CellW(), row.CellH()));
    // A strip 1000 wide with cells of 100 would get 1.5, but 1476 / 1000 holds it to 1.476; the
    // 1:1 view then no longer fits beside it and goes underneath.
    scale = std::min(scale, (kSheetWidth - 2 * kGap) / iw);
    const bool below = iw * scale + kGap + iw > kSheetWidth - 2 * kGap; // 1:1 under the enlarged view
    const double w = below ? std::max(iw * scale, iw) : iw * scale + kGap + iw;
    const double h = below ? ih * scale + kGap + ih : std::max(ih * scale, ih);
    // The minimum of 230 leaves the label room under a small picture.
    return {&row, image, scale, std::max(w, 230.0), h + kLabel};
}

// Runs in sheet coordinates, after DrawTile has undone its scaling, so the lines stay one pixel
// wide at any enlargement. The half-pixel inset puts each outline inside its own cell.
void DrawGrid(cairo_t* cr, const Recipe& row, double x, double y, double scale)
{
    cairo_set_source_rgba(cr, 1, 0, 0.6, 0.7);
    cairo_set_line_width(cr, 1);
    for (int c = 0; c < row.Cols(); ++c)
        for (int r = 0; r < row.Rows(); ++r)
            cairo_rectangle(cr, x + c * row.CellW() * scale + 0.5, y + r * row.CellH() * scale + 0.5,
                            row.CellW() * scale - 1, row.CellH() * scale - 1);
    cairo_stroke(cr);
}

void DrawTile(cairo_t* cr, const Tile& tile, double x, double y)
{
    const double iw = cairo_image_surface_get_width(tile.image), ih = cairo_image_surface_get_height(tile.image);
    Checker(cr, x, y, iw * tile.scale, ih * tile.scale);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, tile.scale, tile.scale);
    cairo_set_source_surface(cr, tile.image, 0, 0);
    // Nearest keeps the pixels as sharp squares when enlarging; a strip that had to be shrunk is
    // smoothed instead.
    cairo_pattern_set_filter(cairo_get_source(cr), tile.scale >= 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    DrawGrid(cr, *tile.row, x, y, tile.scale);
    // Must stay the same test as in MakeTile, or the 1:1 view would land outside the space
    // reserved for it.
    const bool below = iw * tile.scale + kGap + iw > kSheetWidth - 2 * kGap;
    const double x1 = below ? x : x + iw * tile.scale + kGap, y1 = below ? y + ih * tile.scale + kGap : y;
    Checker(cr, x1, y1, iw, ih);
    cairo_set_source_surface(cr, tile.image, x1, y1);
    cairo_paint(cr);
    const double ty = y + tile.h - kLabel + 11;
    TextStyle text;
    text.size = 10;
    text.fill = {0.1, 0.1, 0.12};
    const std::string id = tile.row->mId == "-" ? tile.row->mPath : tile.row->mId;
    char size[64];
    std::snprintf(size, sizeof size, "%dx%d  cells %dx%d", tile.row->CellW(), tile.row->CellH(), tile.row->Cols(),
                  tile.row->Rows());
    // Label takes the middle of the text, so half its width is added to make it start at x.
    Label(cr, id, x + LabelWidth(cr, id, text) / 2, ty, text);
    text.bold = false;
    Label(cr, size, x + LabelWidth(cr, size, text) / 2, ty + 13, text);
}

// Places the tiles before drawing any, because the surface needs its final height when it is
// created.
bool WriteSheet(const std::string& title, const std::vector<Tile>& tiles, const std::string& path)
{
    // Shelf packing: tiles left to right, a new shelf when the row is full.
    std::vector<std::pair<double, double>> at;
    double x = kGap, y = kGap + 30, shelf = 0;
    for (const Tile& t : tiles) {
        // The second test keeps a tile that is too wide by itself on the current empty shelf
        // instead of opening another above it.
        if (x + t.w > kSheetWidth && x > kGap) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        at.push_back({x, y});
        x += t.w + kGap;
        shelf = std::max(shelf, t.h);
    }
    const int height = int(y + shelf + kGap);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(kSheetWidth), height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.95, 0.94, 0.92);
    cairo_paint(cr);
    TextStyle heading;
    heading.size = 18;
    heading.fill = {0.15, 0.15, 0.2};
    Label(cr, title, kGap + LabelWidth(cr, title, heading) / 2, 22, heading);
    for (size_t i = 0; i < tiles.size(); ++i)
        DrawTile(cr, tiles[i], at[i].first, at[i].second);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return ok;
}

// Splits a group's tiles into pages of about kPageHeight so each sheet can be
// looked at whole; pages after the first are named group-2.png, group-3.png...
bool WritePages(const std::string& group, const std::vector<Tile>& tiles, const std::string& dir)
{
    constexpr double kPageHeight = 1800;
    // Repeats WriteSheet's shelf rule to predict where tiles fall, so the two loops must change
    // together. Here y starts at 0 and there at 42, so a full page comes out up to 1800 + 42 + 12
    // = 1854 high.
    std::vector<std::vector<Tile>> pages(1);
    double x = kGap, y = 0, shelf = 0;
    for (const Tile& t : tiles) {
        if (x + t.w > kSheetWidth && x > kGap) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        // A tile taller than a page still gets a page of its own, because an empty page is never
        // closed.
        if (y + t.h > kPageHeight && !pages.back().empty()) {
            pages.emplace_back();
            x = kGap;
            y = shelf = 0;
        }
        pages.back().push_back(t);
        x += t.w + kGap;
        shelf = std::max(shelf, t.h);
    }
    bool ok = true;
    for (size_t p = 0; p < pages.size(); ++p) {
        const std::string suffix = p ? "-" + std::to_string(p + 1) : "";
        const std::string title = "Group " + group + (pages.size() > 1 ? "  (page " + std::to_string(p + 1) + " of " + std::to_string(pages.size()) + ")" : "");
        // WriteSheet stands before "&& ok" so that later pages are still written after one has
        // failed.
        ok = WriteSheet(title, pages[p], dir + "/" + group + suffix + ".png") && ok;
    }
    return ok;
}

} // namespace

// Goes on after a failure so the other sheets still get made; error then holds the last reason.
// The order list keeps the groups in the sequence of the rows, which the sorted map would lose.
bool WriteContactSheets(const std::vector<Recipe>& rows, const std::string& dataDir, const std::string& sheetDir,
                        std::string& error)
{
    std::vector<std::string> order;
    std::map<std::string, std::vector<Tile>> groups;
    bool ok = true;
    for (const Recipe& row : rows) {
        const std::string group = row.mGroup == "-" ? "paths" : row.mGroup;
        cairo_surface_t* image = cairo_image_surface_create_from_png((dataDir + "/" + row.mPath).c_str());
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
            // A failed load still returns a surface object, whose status is what was tested, and
            // it is released like any other.
            cairo_surface_destroy(image);
            error = "cannot read " + dataDir + "/" + row.mPath;
            ok = false;
            continue;
        }
        if (!groups.count(group))
            order.push_back(group);
        groups[group].push_back(MakeTile(row, image));
    }
    for (const std::string& group : order) {
        if (!WritePages(group, groups[group], sheetDir)) {
            error = "cannot write the sheet of " + group;
            ok = false;
        }
        // Only now are the surfaces free to go, since the tiles copied into the pages point at the
        // same ones.
        for (Tile& t : groups[group])
            cairo_surface_destroy(t.image);
    }
    return ok;
}

} // namespace ArtGen
