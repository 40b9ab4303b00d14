// artgen: draws the game's pictures from the picture rows of the resource
// table into the build's data folder, with a note of where the machine
// pictures' label words lie (images/machines/labels.txt, for the data
// checker), or writes contact sheets of them.
//
//   artgen --table data/resource_table.tsv --out <data folder> [--stamp FILE] [--only ID-or-path]
//   artgen --compose out.png picture.png[:x:y] ...   (a screen preview: pictures drawn in order)
//   artgen --table data/resource_table.tsv --sheets <folder> --in <data folder> [--only text-in-id-or-path]
//
// A bad row or recipe stops with "table:line: id: reason" and exit code 1.
// Pictures are written only when their bytes change, so the pak and other
// steps that depend on them rebuild only what moved.

#include "ArtTable.h"
#include "Generator.h"
#include "MachineParts.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Where the label boxes go, in the data folder (the data checker reads them;
// the pak leaves them out).
constexpr const char* kLabelFile = "images/machines/labels.txt";

struct Args {
    std::string table, out, stamp, only, sheets, in;
};

bool ParseArgs(int argc, char** argv, Args& args)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--table")
            args.table = value;
        else if (key == "--out")
            args.out = value;
        else if (key == "--stamp")
            args.stamp = value;
        else if (key == "--only")
            args.only = value;
        else if (key == "--sheets")
            args.sheets = value;
        else if (key == "--in")
            args.in = value;
        else
            return false;
    }
    return argc % 2 == 1 && !args.table.empty() && (!args.out.empty() || (!args.sheets.empty() && !args.in.empty()));
}

// Draws pictures over one another at given points, to preview a screen as the
// game composes it (for example the main menu's backdrop, panel and signs).
int Compose(int argc, char** argv)
{
    cairo_surface_t* out = nullptr;
    cairo_t* cr = nullptr;
    for (int i = 3; i < argc; ++i) {
        std::string want = argv[i];
        int x = 0, y = 0;
        const size_t colon = want.find(':');
        if (colon != std::string::npos) {
            if (std::sscanf(want.c_str() + colon, ":%d:%d", &x, &y) != 2)
                return 2;
            want.resize(colon);
        }
        cairo_surface_t* layer = cairo_image_surface_create_from_png(want.c_str());
        if (cairo_surface_status(layer) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "artgen: cannot read %s\n", want.c_str());
            return 1;
        }
        if (!out) {
            out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(layer),
                                             cairo_image_surface_get_height(layer));
            cr = cairo_create(out);
        }
        cairo_set_source_surface(cr, layer, x, y);
        cairo_paint(cr);
        cairo_surface_destroy(layer);
    }
    if (!out)
        return 2;
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(out, argv[2]) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    return ok ? 0 : 1;
}

// The label boxes the picture's drawing noted, one line each: "ID x y w h"
// in whole picture pixels, rounded outwards. A picture drawn to fit its cells
// is measured first, so its notes would be doubled: none has a label.
std::string LabelLines(const ArtGen::Recipe& row)
{
    std::string lines;
    for (const ArtGen::LabelBox& box : ArtGen::TakeLabelBoxes()) {
        if (row.Has("fit"))
            continue;
        const int x0 = int(std::floor(box.x)), y0 = int(std::floor(box.y));
        const int x1 = int(std::ceil(box.x + box.w)), y1 = int(std::ceil(box.y + box.h));
        lines += row.mId + " " + std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1 - x0) + " " +
                 std::to_string(y1 - y0) + "\n";
    }
    return lines;
}

int Generate(const Args& args, const std::vector<ArtGen::Recipe>& rows)
{
    int made = 0;
    std::string labels = "# The machine pictures' label words: id, x, y, width, height in picture pixels.\n";
    for (const ArtGen::Recipe& row : rows) {
        if (!args.only.empty() && row.mId != args.only && row.mPath != args.only)
            continue;
        std::vector<unsigned char> png;
        if (!ArtGen::RenderPng(row, png)) {
            std::fprintf(stderr, "%s:%d: %s: %s\n", args.table.c_str(), row.mLine, row.mId.c_str(), row.mError.c_str());
            return 1;
        }
        labels += LabelLines(row);
        if (!ArtGen::WriteIfChanged(args.out + "/" + row.mPath, png)) {
            std::fprintf(stderr, "artgen: cannot write %s/%s\n", args.out.c_str(), row.mPath.c_str());
            return 1;
        }
        ++made;
    }
    // Only a run over every row knows every label.
    const std::vector<unsigned char> labelBytes(labels.begin(), labels.end());
    if (args.only.empty() && !ArtGen::WriteIfChanged(args.out + "/" + kLabelFile, labelBytes)) {
        std::fprintf(stderr, "artgen: cannot write %s/%s\n", args.out.c_str(), kLabelFile);
        return 1;
    }
    if (!args.stamp.empty()) {
        std::ofstream stamp(args.stamp, std::ios::trunc);
        stamp << made << " pictures\n";
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::string(argv[1]) == "--compose")
        return Compose(argc, argv);
    Args args;
    if (!ParseArgs(argc, argv, args)) {
        std::fprintf(stderr, "usage: artgen --table FILE --out DIR [--stamp FILE] [--only ID]\n"
                             "       artgen --table FILE --sheets DIR --in DATADIR [--only TEXT]\n");
        return 2;
    }
    std::ifstream in(args.table, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "artgen: cannot read %s\n", args.table.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<ArtGen::Recipe> rows;
    std::string error;
    if (!ArtGen::ReadArtTable(text.str(), args.table, rows, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!args.sheets.empty()) {
        // --only with sheets keeps the rows whose id or path contains the text.
        if (!args.only.empty())
            std::erase_if(rows, [&](const ArtGen::Recipe& r) {
                return r.mId.find(args.only) == std::string::npos && r.mPath.find(args.only) == std::string::npos;
            });
        if (!ArtGen::WriteContactSheets(rows, args.in, args.sheets, error)) {
            std::fprintf(stderr, "artgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    return Generate(args, rows);
}
