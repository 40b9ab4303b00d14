#include "Generator.h"

#include "Kinds.h"

#include <cairo.h>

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

} // namespace

bool RenderPng(const Recipe& recipe, std::vector<unsigned char>& png)
{
    const KindMap& kinds = AllKinds();
    const auto kind = kinds.find(recipe.Kind());
    if (kind == kinds.end()) {
        recipe.Fail("unknown art kind '" + recipe.Kind() + "'");
        return false;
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
