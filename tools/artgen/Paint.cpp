/*
 * Draws shapes and text onto a cairo context in layers. A shape travels as a function that appends
 * its path to whichever context it is given, so one shape can be replayed for the shadow, the
 * fill, the shine and the outline without being stored. Body and UnionBody stack those layers in
 * different orders, and Label treats lettering the same way through LabelPath. The context is the
 * shared state: helpers that don't save it leave their source, line settings or font behind.
 * Shadows read the size of the target, which must be an image surface.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ArtGen {

Rgb Shade(const Rgb& c, double f)
{
    const double t = std::fabs(f);
    const double to = f > 0 ? 1.0 : 0.0;
    return {c.r + (to - c.r) * t, c.g + (to - c.g) * t, c.b + (to - c.b) * t};
}

Rgb Mix(const Rgb& a, const Rgb& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Reads the value as 0xRRGGBB and ignores higher bits: 0xFF8000 gives 1, about 0.502, and 0.
Rgb Hex(unsigned value)
{
    return {((value >> 16) & 255) / 255.0, ((value >> 8) & 255) / 255.0, (value & 255) / 255.0};
}

void SetRgb(cairo_t* cr, const Rgb& c, double alpha)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void SetGlowSource(cairo_t* cr, double x, double y, double inner, double outer, const Rgb& c, double alpha)
{
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, inner, x, y, outer);
    cairo_pattern_add_color_stop_rgba(glow, 0, c.r, c.g, c.b, alpha);
    // Both stops carry the same colour and only alpha falls, so the fade doesn't darken on its way
    // out. Beyond the outer radius the last stop continues, which is fully transparent.
    cairo_pattern_add_color_stop_rgba(glow, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, glow);
    cairo_pattern_destroy(glow); // the context holds it while it is the source
}

// Expects no path in progress on the context: the arc would be joined to it and the fill would
// paint both.
void Glow(cairo_t* cr, double x, double y, double inner, double outer, const Rgb& c, double alpha)
{
    SetGlowSource(cr, x, y, inner, outer, c, alpha);
    cairo_arc(cr, x, y, outer, 0, 2 * M_PI);
    cairo_fill(cr);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // The radius can't exceed half the shorter side, or the corner arcs would overlap: a 20 by 8
    // box asked for 14 gets 4, so its ends become half circles.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Without a fresh sub-path the first arc would be joined by a line to the end of whatever was
    // drawn before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    // A zero scale can't be inverted and would put the context into an error state, so a flat
    // ellipse adds no path.
    if (rx <= 0 || ry <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // The points are already stored in transformed form, so undoing the scale here keeps the
    // shape, and a later stroke gets an even width instead of a stretched one.
    cairo_restore(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Corners lie pi / points apart and alternate between the outer and inner radius. Four
        // points give eight corners 45 degrees apart, the first straight up because y grows
        // downwards; turn is in radians, clockwise on screen.
        const double a = turn - M_PI / 2 + i * M_PI / points;
        const double r = (i % 2) ? inner : outer;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

namespace {

// Three box-blur passes each way over an A8 image approximate a Gaussian.
void BoxBlurA8(unsigned char* data, int w, int h, int stride, int radius)
{
    if (radius < 1)
        return;
    // Holds an unblurred copy of one row or column, since the results overwrite the pixels the
    // window still has to read.
    std::vector<int> line(std::max(w, h));
    const int span = 2 * radius + 1;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            unsigned char* row = data + y * stride;
            for (int x = 0; x < w; ++x)
                line[x] = row[x];
            int sum = 0;
            // Positions outside the image repeat the edge pixel, so the window holds span values
            // even at the border.
            for (int k = -radius; k <= radius; ++k)
                sum += line[std::clamp(k, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                row[x] = static_cast<unsigned char>(sum / span);
                // Slides the window by one: the pixel entering on the right is added and the one
                // leaving on the left dropped, so the cost per pixel doesn't grow with the radius.
                sum += line[std::min(x + radius + 1, w - 1)] - line[std::max(x - radius, 0)];
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                line[y] = data[y * stride + x];
            int sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += line[std::clamp(k, 0, h - 1)];
            for (int y = 0; y < h; ++y) {
                data[y * stride + x] = static_cast<unsigned char>(sum / span);
                sum += line[std::min(y + radius + 1, h - 1)] - line[std::max(y - radius, 0)];
            }
        }
    }
}

} // namespace

void SoftShadow(cairo_t* cr, const PathFn& path, double dx, double dy, double blur, double alpha)
{
    if (alpha <= 0)
        return;
    cairo_surface_t* target = cairo_get_target(cr);
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    // The mask is as big as the whole picture, so a shadow costs the same for a small shape as for
    // a large one.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    // Copying the transform puts the shape where the caller's own fill will land. The offset is
    // therefore in user units, while the blur below works in pixels.
    cairo_set_matrix(m, &ctm);
    cairo_translate(m, dx, dy);
    path(m);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_fill(m);
    cairo_destroy(m);
    // Cairo must finish its drawing before the pixels are touched directly, and must be told
    // afterwards that they changed.
    cairo_surface_flush(mask);
    // The blur amount becomes a whole radius: 3 / 1.7 rounds to 2, a window of 5 pixels. Below
    // about 0.85 it rounds to 0 and the shadow stays sharp.
    BoxBlurA8(cairo_image_surface_get_data(mask), w, h, cairo_image_surface_get_stride(mask),
              static_cast<int>(std::lround(blur / 1.7)));
    cairo_surface_mark_dirty(mask);
    cairo_save(cr);
    // The mask is already in device pixels; keeping the caller's transform would apply it twice.
    cairo_identity_matrix(cr);
    cairo_set_source_rgba(cr, 0.05, 0.03, 0.08, alpha);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

void GradientFill(cairo_t* cr, const PathFn& path, const Rgb& top, const Rgb& bottom, double alpha)
{
    cairo_new_path(cr);
    path(cr);
    double x1, y1, x2, y2;
    // The gradient spans the shape's own height, so a small and a large shape both run through the
    // full range from top to bottom.
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y1, 0, y2);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The line is centred on the path, half of it outside the shape. Width, caps and joins stay set on
// the context afterwards.
void Stroke(cairo_t* cr, const PathFn& path, const Rgb& c, double width, double alpha)
{
    if (width <= 0)
        return;
    cairo_new_path(cr);
    path(cr);
    SetRgb(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void Shine(cairo_t* cr, const PathFn& path, double strength)
{
    if (strength <= 0)
        return;
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    // Clipping consumes the path, so its extents have to be read before this.
    cairo_clip(cr);
    const double w = x2 - x1, h = y2 - y1;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y1, 0, y1 + h * 0.5);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, strength);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    // On a shape 100 by 40 the ellipse is centred at (42, 8) with radii 36 and 8.8. It ends at
    // 0.42 of the height, where the gradient has faded to 16% of its strength.
    Ellipse(cr, x1 + w * 0.42, y1 + h * 0.2, w * 0.36, h * 0.22);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void Body(cairo_t* cr, const PathFn& path, const Rgb& base, const BodyStyle& style)
{
    SoftShadow(cr, path, style.shadowDx, style.shadowDy, style.shadowBlur, style.shadow);
    GradientFill(cr, path, Shade(base, style.gradient), Shade(base, -style.gradient));
    Shine(cr, path, style.highlight);
    // A negative red marks the outline colour as unset; the line then keeps 38% of each channel of
    // the base.
    const Rgb line = style.outlineColor.r < 0 ? Shade(base, -0.62) : style.outlineColor;
    Stroke(cr, path, line, style.outline);
}

void UnionBody(cairo_t* cr, const PathFn& path, const Rgb& base, const BodyStyle& style)
{
    SoftShadow(cr, path, style.shadowDx, style.shadowDy, style.shadowBlur, style.shadow);
    const Rgb line = style.outlineColor.r < 0 ? Shade(base, -0.62) : style.outlineColor;
    // An outline of 2 is stroked 4 wide and the fill hides the inner 2, so the whole visible line
    // lies outside the path, where Body puts only half of it.
    Stroke(cr, path, line, style.outline * 2);
    GradientFill(cr, path, Shade(base, style.gradient), Shade(base, -style.gradient));
    Shine(cr, path, style.highlight);
}

namespace {

void SelectFont(cairo_t* cr, const TextStyle& style)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
}

} // namespace

double LabelWidth(cairo_t* cr, const std::string& text, const TextStyle& style)
{
    cairo_save(cr);
    SelectFont(cr, style);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_restore(cr);
    return ext.x_advance;
}

double FitSize(cairo_t* cr, const std::string& text, double size, double width)
{
    TextStyle t;
    t.size = size;
    const double w = LabelWidth(cr, text, t);
    // Relies on width growing in step with size: 150 wide at size 20 with 100 allowed gives about
    // 13.3. An outline isn't counted, so callers must leave room for it.
    return w > width ? size * width / w : size;
}

PathFn LabelPath(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style)
{
    cairo_save(cr);
    SelectFont(cr, style);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_restore(cr);
    // Centres the advance width across and the inked height down. With a bearing of -10 and a
    // height of 10 the baseline lands 5 below cy; descenders therefore move a word up.
    const double x = cx - ext.x_advance / 2, y = cy - (ext.y_bearing + ext.height / 2);
    // Captures copies, so the path outlives the arguments, and selects the font itself because
    // SoftShadow replays it on a new context that has none set.
    return [text, x, y, style](cairo_t* c) {
        SelectFont(c, style);
        cairo_move_to(c, x, y);
        cairo_text_path(c, text.c_str());
    };
}

void Label(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style)
{
    cairo_save(cr);
    const PathFn path = LabelPath(cr, text, cx, cy, style);
    if (style.shadow > 0)
        SoftShadow(cr, path, 1.5, 2, 2, style.shadow);
    // Doubled because the fill painted next covers the inner half of the line.
    if (style.outlineWidth > 0)
        Stroke(cr, path, style.outline, style.outlineWidth * 2);
    cairo_new_path(cr);
    path(cr);
    SetRgb(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Hashes the seed bytes in the FNV-1a manner, so equal texts give equal sequences.
Dice::Dice(const std::string& seed) : mState(2166136261u)
{
    for (unsigned char c : seed)
        mState = (mState ^ c) * 16777619u;
    // Zero would stay zero through the shifts in Next and yield 0 forever.
    if (mState == 0)
        mState = 1;
}

// Each call advances the state, so adding or removing a draw changes the later values from the
// same Dice. The low 24 bits give a result from 0 up to but not including 1.
double Dice::Next()
{
    mState ^= mState << 13;
    mState ^= mState >> 17;
    mState ^= mState << 5;
    return (mState & 0xFFFFFF) / double(0x1000000);
}

double Dice::Range(double lo, double hi)
{
    return lo + (hi - lo) * Next();
}

} // namespace ArtGen
