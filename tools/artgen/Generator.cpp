#include "Generator.h"

#include "Kinds.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ArtGen {

namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

struct Bounds {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9; // drawn pixels' extent, in cell coordinates
};

// Where a cell's drawing reaches when nothing clips it: drawn at half size
// (a quarter of the work) into a picture with a wide margin all round, the
// extent rounded outwards to whole cell pixels.
Bounds DrawnBounds(DrawFn draw, const Recipe& recipe, const Cell& cell)
{
    constexpr double kMeasureScale = 0.5;
    const int margin = std::max(8, int(std::max(cell.w, cell.h) * kMeasureScale / 3));
    const int w = int(std::ceil(cell.w * kMeasureScale)) + 2 * margin;
    const int h = int(std::ceil(cell.h * kMeasureScale)) + 2 * margin;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, margin, margin);
    cairo_scale(cr, kMeasureScale, kMeasureScale);
    draw(cr, recipe, cell);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    Bounds b;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x)
            if (int(row[x] >> 24) > 0) {
                b.x0 = std::min(b.x0, (x - margin) / kMeasureScale);
                b.x1 = std::max(b.x1, (x + 1 - margin) / kMeasureScale - 1);
                b.y0 = std::min(b.y0, (y - margin) / kMeasureScale);
                b.y1 = std::max(b.y1, (y + 1 - margin) / kMeasureScale - 1);
            }
    }
    cairo_surface_destroy(surface);
    return b;
}

// The scale, about the point px, py of each cell, that keeps every cell's
// drawing one pixel inside the cell, except on the sides "fit" lets it touch
// (fit=bottom: figures standing on, or cut by, the picture's bottom edge;
// fit=inside: no side). One scale for all cells, so an animation keeps its size.
double FitScale(DrawFn draw, const Recipe& recipe, double px, double py)
{
    const std::string fit = recipe.Str("fit");
    if (fit != "bottom" && fit != "inside") {
        recipe.Fail("fit must be 'bottom' or 'inside'");
        return 1;
    }
    double scale = 1;
    auto limit = [&](double pivot, double edge, double reach) {
        // The drawing reaches out to reach; the scaled reach must stay at edge.
        if ((reach - pivot) * (edge - pivot) > 0 && std::fabs(reach - pivot) > std::fabs(edge - pivot))
            scale = std::min(scale, std::fabs(edge - pivot) / std::fabs(reach - pivot));
    };
    for (int i = 0; i < recipe.Cells(); ++i) {
        const Cell cell{double(recipe.CellW()), double(recipe.CellH()), i, recipe.Cells()};
        const Bounds b = DrawnBounds(draw, recipe, cell);
        if (b.x1 < b.x0)
            continue;
        // Half a pixel to spare, for the edge's anti-aliasing.
        limit(px, 1.5, b.x0);
        limit(px, cell.w - 1.5, b.x1 + 1);
        limit(py, 1.5, b.y0);
        if (fit == "inside")
            limit(py, cell.h - 1.5, b.y1 + 1);
    }
    return scale;
}

} // namespace

bool RenderPng(const Recipe& recipe, std::vector<unsigned char>& png)
{
    const KindMap& kinds = AllKinds();
    const auto kind = kinds.find(recipe.Kind());
    if (kind == kinds.end()) {
        recipe.Fail("unknown art kind '" + recipe.Kind() + "'");
        return false;
    }
    // A drawing that must stay inside its cells is drawn smaller: standing on
    // the bottom edge (fit=bottom) about its anchor, so the anchor still holds,
    // or the cell's bottom middle; free of every edge (fit=inside) about the
    // cell's centre.
    double px = recipe.CellW() / 2.0, py = recipe.CellH(), scale = 1;
    if (recipe.Has("fit")) {
        if (recipe.Str("fit") == "inside")
            py = recipe.CellH() / 2.0;
        else if (recipe.Has("anchor"))
            std::sscanf(recipe.Str("anchor").c_str(), "%lf,%lf", &px, &py);
        scale = FitScale(kind->second, recipe, px, py);
    }
    const int w = recipe.CellW() * recipe.Cols(), h = recipe.CellH() * recipe.Rows();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    for (int i = 0; i < recipe.Cells(); ++i) {
        Cell cell{double(recipe.CellW()), double(recipe.CellH()), i, recipe.Cells()};
        cairo_save(cr);
        cairo_translate(cr, (i % recipe.Cols()) * cell.w, (i / recipe.Cols()) * cell.h);
        cairo_rectangle(cr, 0, 0, cell.w, cell.h);
        cairo_clip(cr);
        if (scale < 1) {
            cairo_translate(cr, px, py);
            cairo_scale(cr, scale, scale);
            cairo_translate(cr, -px, -py);
        }
        kind->second(cr, recipe, cell);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    if (recipe.mError.empty() && !recipe.UnusedKey().empty())
        recipe.Fail("parameter '" + recipe.UnusedKey() + "' is not used by art kind '" + recipe.Kind() + "'");
    png.clear();
    const bool written = cairo_surface_write_to_png_stream(surface, AppendBytes, &png) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written)
        recipe.Fail("cannot encode the PNG");
    return recipe.mError.empty();
}

bool WriteIfChanged(const std::string& path, const std::vector<unsigned char>& bytes)
{
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            const std::vector<unsigned char> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes)
                return true;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size())))
            return false;
    }
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

} // namespace ArtGen
