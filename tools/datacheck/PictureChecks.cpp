#include "PictureChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace DataCheck {

namespace {

int Alpha(uint32_t p)
{
    return int(p >> 24);
}

bool Drawn(uint32_t p)
{
    return Alpha(p) > kOpaqueAlpha;
}

// The name under which the table shares one picture between rows, or "".
std::string SharedName(const DataTable::Row& row)
{
    return row.Word("shared");
}

// The machines, their moving parts, their shadows and the fills that show
// a product rising in its container.
bool IsMachinePicture(const DataTable::Row& row)
{
    return row.mPath.rfind("images/machines/", 0) == 0;
}

// A stream pours out of the spout above its picture, a flame rises from the
// burner (or the robot's jet) below it, and the belt band runs on out of the
// assembly machine's two pictures.
unsigned MachineEdgesItMayTouch(const std::string& art, const std::string& part)
{
    if (art == "stream")
        return kTopEdge;
    if (art == "flame" || (art == "robot" && part == "blast"))
        return kBottomEdge;
    if (art == "tron" && (part == "left" || part == "right"))
        return kAllEdges;
    // The toaster's body fills its cell, and the two masks are cut out of
    // that body where they cover the slots: their edges are the cuts.
    if (art == "toaster" && (part == "body" || part == "mask"))
        return kAllEdges;
    return 0;
}

// Pictures drawn to fill their whole cell, where every edge is meant to be
// reached: a cut there is not a fault.
bool FillsItsPicture(const DataTable::Row& row)
{
    const std::string art = row.Word("art"), part = row.Word("part");
    // Whole screens and scenes drawn to every edge: backdrops, the map, the
    // mode screen's front, the story panels, the help
    // pages (a diner room behind the page), and the end scene's bridge, the
    // space outside it and the cast's night-sky panel.
    static const std::set<std::string> kScenes = {"backdrop", "mapworld", "modefront", "story"};
    if (kScenes.count(art) || row.Word("made") == "helppages")
        return true;
    if (art == "storypart" && (part == "bridge" || part == "space" || part == "cast"))
        return true;
    // A room fills the board from edge to edge; a strip of clouds is not cut.
    if (art == "room" && part != "sky")
        return true;
    // The hall of fame's frames and light burst fill their whole cell.
    if (art == "trophy" && (part == "border" || part == "starburst"))
        return true;
    // Nine-part boxes: the game stretches their middle to the size it needs,
    // and their frame, the box's own edge, runs along the picture's edge. A
    // speech bubble with a tail is drawn whole and is not one of them.
    if ((art == "box" && row.Word("tail") != "yes") || (art == "storypart" && part == "bubble"))
        return true;
    // Tiles and strips repeated side by side or butted against the screen's
    // edge: the bars' fill, the checker strip, the screen frame's bars.
    if ((art == "loadingbar" && part == "fill") || art == "checkerstrip" || art == "screenframe")
        return true;
    // A container's back is a rim that lines up with its front, drawn over it.
    return row.mPath.rfind("images/containers/", 0) == 0 && art != "food";
}

// The banner towed across the play screen is put together from pieces that
// join side by side: the rope end (from the plane's tail on the left, into
// the cloth on the right), cloth and wave tiles, and the two ends.
unsigned BannerEdgesItMayTouch(const std::string& part)
{
    if (part == "rope" || part == "cloth" || part == "wave")
        return kLeftEdge | kRightEdge;
    if (part == "end" || part == "waveleft")
        return kLeftEdge;
    if (part == "waveright")
        return kRightEdge;
    return 0;
}

unsigned PointerBase(const std::string& dir)
{
    if (dir == "down")
        return kTopEdge;
    if (dir == "up")
        return kBottomEdge;
    if (dir == "left")
        return kRightEdge;
    if (dir == "right")
        return kLeftEdge;
    return 0;
}

// Map scenery that stands on the ground or a roof (the ground hides the
// mountains' feet; flags, tiki torches, palms and the billboard's posts are
// planted in it), and lanterns that hang from their cord.
unsigned SceneryEdgesItMayTouch(const std::string& item)
{
    static const std::set<std::string> kStanding = {"flag", "torch", "palm", "mountains", "billboard"};
    if (kStanding.count(item))
        return kBottomEdge;
    if (item == "lantern")
        return kTopEdge;
    return 0;
}
} // namespace

int EdgePixels(const Pixels& picture, int cols, int rows, unsigned allowed)
{
    if (cols <= 0 || rows <= 0 || picture.mWidth % cols || picture.mHeight % rows)
        return 0;
    const int cw = picture.mWidth / cols, ch = picture.mHeight / rows;
    int count = 0;
    for (int y = 0; y < picture.mHeight; ++y)
        for (int x = 0; x < picture.mWidth; ++x) {
            const int cx = x % cw, cy = y % ch;
            const unsigned sides = (cy == 0 ? kTopEdge : 0u) | (cy == ch - 1 ? kBottomEdge : 0u) |
                                   (cx == 0 ? kLeftEdge : 0u) | (cx == cw - 1 ? kRightEdge : 0u);
            const bool edge = (sides & ~allowed) != 0;
            if (edge && Drawn(picture.At(x, y)))
                ++count;
        }
    return count;
}

bool KeepsInsideEdges(const DataTable::Row& row)
{
    // Every picture is checked, so a new one is too; only a picture drawn to
    // fill its whole cell is left out.
    return EdgesItMayTouch(row) != kAllEdges;
}

unsigned EdgesItMayTouch(const DataTable::Row& row)
{
    if (FillsItsPicture(row))
        return kAllEdges;
    // Customers sit behind the counter, which hides them below the picture;
    // buildings stand on the map's ground; trophies stand on their base.
    const std::string art = row.Word("art"), part = row.Word("part");
    if (art == "customer" || art == "building" || art == "portraits")
        return kBottomEdge;
    // A neon name split over two pictures runs on across their shared edge.
    if (art == "neon" && part == "first")
        return kRightEdge;
    if (art == "neon" && part == "second")
        return kLeftEdge;
    if (art == "award" && (part == "body" || part == "cutout"))
        return kBottomEdge;
    if (IsMachinePicture(row))
        return MachineEdgesItMayTouch(art, part);
    // The play screen's plaques hang from its top corners.
    if (art == "hud")
        return kTopEdge | (part == "right" ? kRightEdge : kLeftEdge);
    // The giant sandwich's buns run off both sides of the screen.
    if (art == "food" && row.mPath.rfind("images/screens/", 0) == 0)
        return kLeftEdge | kRightEdge;
    if (art == "towplane")
        return BannerEdgesItMayTouch(part);
    // A story bubble's pointer joins the bubble along its base, the side
    // away from where it points.
    if (art == "storypart" && part == "pointer")
        return PointerBase(row.Word("dir"));
    if (art == "scenery")
        return SceneryEdgesItMayTouch(row.Word("item"));
    return 0;
}

namespace {

double Linear(int channel)
{
    const double v = channel / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(uint32_t rgb)
{
    return 0.2126 * Linear(int(rgb >> 16) & 0xFF) + 0.7152 * Linear(int(rgb >> 8) & 0xFF) +
           0.0722 * Linear(int(rgb) & 0xFF);
}

double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

double RatioOf(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool NearColour(uint32_t pixel, uint32_t colour, int tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((pixel >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

} // namespace

double ContrastRatio(uint32_t a, uint32_t b)
{
    return RatioOf(Luminance(a), Luminance(b));
}

double TextContrast(const Pixels& screen, const TextSpot& spot)
{
    const int x0 = std::max(0, spot.mX), y0 = std::max(0, spot.mY);
    const int x1 = std::min(screen.mWidth, spot.mX + spot.mWidth),
              y1 = std::min(screen.mHeight, spot.mY + spot.mHeight);
    if (x1 <= x0 || y1 <= y0)
        return 0;
    const int w = x1 - x0, h = y1 - y0;
    std::vector<char> letter(size_t(w) * size_t(h), 0);
    auto at = [&](int x, int y) { return screen.At(x0 + x, y0 + y); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            letter[size_t(y) * size_t(w) + size_t(x)] = NearColour(at(x, y), spot.mFill, spot.mTolerance);
    std::vector<double> letters, behind;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double lum = Luminance(at(x, y));
            if (letter[size_t(y) * size_t(w) + size_t(x)]) {
                letters.push_back(lum);
                continue;
            }
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy)
                for (int dx = -1; dx <= 1 && !touches; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    touches = nx >= 0 && ny >= 0 && nx < w && ny < h && letter[size_t(ny) * size_t(w) + size_t(nx)];
                }
            if (touches)
                behind.push_back(lum);
        }
    if (letters.empty() || behind.empty())
        return 0;
    return RatioOf(Median(letters), Median(behind));
}

uint64_t PictureHash(const Pixels& picture)
{
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (v >> (8 * i)) & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    mix(uint32_t(picture.mWidth));
    mix(uint32_t(picture.mHeight));
    for (uint32_t p : picture.mArgb)
        mix(p);
    return hash;
}

std::vector<std::vector<std::string>> FindCopies(const std::vector<PicturePrint>& prints)
{
    std::map<uint64_t, std::vector<const DataTable::Row*>> byContent;
    for (const PicturePrint& print : prints)
        byContent[print.mHash].push_back(print.mRow);
    std::vector<std::vector<std::string>> groups;
    for (const auto& [hash, members] : byContent) {
        if (members.size() < 2)
            continue;
        // Copies are fine when every member names the same shared picture.
        const std::string shared = SharedName(*members.front());
        const bool meant = !shared.empty() && std::all_of(members.begin(), members.end(),
                                                          [&](const auto* row) { return SharedName(*row) == shared; });
        if (meant)
            continue;
        std::vector<std::string> paths;
        for (const DataTable::Row* row : members)
            paths.push_back(row->mPath);
        groups.push_back(std::move(paths));
    }
    return groups;
}

bool MeantToLookAlike(int typeA, int typeB)
{
    // The fried egg and the sausage patty on a plate and in a sandwich: one
    // food in two places.
    static const std::set<std::pair<int, int>> kAlike = {{234, 235}, {236, 237}};
    return kAlike.count({std::min(typeA, typeB), std::max(typeA, typeB)}) != 0;
}

} // namespace DataCheck
