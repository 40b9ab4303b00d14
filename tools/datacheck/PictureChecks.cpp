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
    const std::string art = row.Word("art");
    if (art == "customer" || art == "building")
        return true;
    for (const char* folder : {"images/trophies/", "images/food/"})
        if (row.mPath.rfind(folder, 0) == 0)
            return true;
    // A container's front is an item's picture too; its back is a rim that
    // lines up with the front.
    if (row.mPath.rfind("images/containers/", 0) == 0 && art == "food")
        return true;
    return row.mName.rfind("IMAGE_LS_BADGE_", 0) == 0;
}

unsigned EdgesItMayTouch(const DataTable::Row& row)
{
    // Customers sit behind the counter, which hides them below the picture;
    // buildings stand on the map's ground; trophies stand on their base.
    const std::string art = row.Word("art"), part = row.Word("part");
    if (art == "customer" || art == "building")
        return kBottomEdge;
    if (art == "award" && (part == "body" || part == "cutout"))
        return kBottomEdge;
    // The hall of fame's frames and light burst fill their whole cell.
    if (art == "trophy" && (part == "border" || part == "starburst"))
        return kAllEdges;
    return 0;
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
        const bool meant = !shared.empty() && std::all_of(members.begin(), members.end(), [&](const auto* row) {
            return SharedName(*row) == shared;
        });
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
