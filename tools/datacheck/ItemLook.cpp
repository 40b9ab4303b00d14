/*
 * Measures how different two pictures look by cropping each to its drawn shape, laying it over
 * grey in Lab, and sliding one over the other until the fewest pixels clash. Look builds that view
 * and Align picks the offset; the public comparisons then read their counts and colours at it.
 * Dishes pass through ShrinkToHeight first, so both have about the same height, while items are
 * compared at their own size. Nothing is kept between calls.
 */
#include "tools/datacheck/ItemLook.h"

#include "tools/colour/CieLab.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace DataCheck {

namespace {

using CieLab::DeltaE2;
using CieLab::Lab;
using CieLab::ToLab;

// A picture laid over the board's grey, in Lab, with its drawn shape.
struct Seen {
    int mWidth = 0, mHeight = 0;
    std::vector<Lab> mLab;
    std::vector<bool> mDrawn;
    // The mean and the centre are taken over drawn pixels only, and the centre is measured from
    // the corner of the crop, not of the whole picture.
    Lab mMean{0, 0, 0};
    double mCentreX = 0, mCentreY = 0;
    Lab mGrey{0, 0, 0};

    [[nodiscard]] bool DrawnAt(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < mWidth && y < mHeight && mDrawn[size_t(y) * size_t(mWidth) + size_t(x)];
    }
    [[nodiscard]] const Lab& At(int x, int y) const
    {
        // Outside the crop there is only bare board, so a pixel drawn in one picture alone is
        // compared with grey.
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return mGrey;
        return mLab[size_t(y) * size_t(mWidth) + size_t(x)];
    }
};

bool DrawnPixel(uint32_t argb)
{
    return int(argb >> 24) > kOpaqueAlpha;
}

// The edges are inclusive, and a right edge of -1 means that nothing is drawn.
struct Box {
    int mLeft = 0, mTop = 0, mRight = -1, mBottom = -1;
};

Box DrawnBox(const Pixels& p)
{
    // Left and top start past the far edge so that the first drawn pixel pulls them in.
    Box box{p.mWidth, p.mHeight, -1, -1};
    for (int y = 0; y < p.mHeight; ++y)
        for (int x = 0; x < p.mWidth; ++x)
            if (DrawnPixel(p.At(x, y))) {
                box.mLeft = std::min(box.mLeft, x);
                box.mRight = std::max(box.mRight, x);
                box.mTop = std::min(box.mTop, y);
                box.mBottom = std::max(box.mBottom, y);
            }
    return box;
}

// The picture cut to the box round its drawn pixels, laid over grey.
Seen Look(const Pixels& p)
{
    const Box box = DrawnBox(p);
    const int left = box.mLeft, top = box.mTop, right = box.mRight, bottom = box.mBottom;
    Seen s;
    s.mGrey = ToLab(kBoardGrey, kBoardGrey, kBoardGrey);
    // A picture with nothing drawn stays 0 x 0: At then gives grey and DrawnAt false at every
    // position.
    if (right < 0)
        return s;
    s.mWidth = right - left + 1;
    s.mHeight = bottom - top + 1;
    s.mLab.resize(size_t(s.mWidth) * size_t(s.mHeight));
    s.mDrawn.resize(s.mLab.size());
    double weight = 0;
    for (int y = 0; y < s.mHeight; ++y)
        for (int x = 0; x < s.mWidth; ++x) {
            const uint32_t argb = p.At(x + left, y + top);
            const double a = double(argb >> 24) / 255;
            // Blends one channel with the board: a value of 200 at alpha 51 (a = 0.2) becomes 40 +
            // 102.4 = 142.4.
            auto over = [&](int shift) { return double((argb >> shift) & 0xFF) * a + kBoardGrey * (1 - a); };
            const size_t i = size_t(y) * size_t(s.mWidth) + size_t(x);
            s.mLab[i] = ToLab(over(16), over(8), over(0));
            s.mDrawn[i] = DrawnPixel(argb);
            // Faint pixels keep their blended colour for the comparison but must not pull the mean
            // or the centre.
            if (!s.mDrawn[i])
                continue;
            for (int c = 0; c < 3; ++c)
                s.mMean[size_t(c)] += s.mLab[i][size_t(c)];
            s.mCentreX += x;
            s.mCentreY += y;
            weight += 1;
        }
    if (weight > 0) {
        for (double& c : s.mMean)
            c /= weight;
        s.mCentreX /= weight;
        s.mCentreY /= weight;
    }
    return s;
}

struct Overlap {
    int mDrawn = 0, mClear = 0;
};

bool ClearlyApart(const Seen& a, const Seen& b, int x, int y, int dx, int dy)
{
    // DeltaE2 is the squared distance, so it is held against 20 * 20 = 400 and no root is needed
    // for each pixel.
    return DeltaE2(a.At(x, y), b.At(x - dx, y - dy)) >= kClearPixelDeltaE * kClearPixelDeltaE;
}

// a against b moved by (dx, dy).
Overlap CompareAt(const Seen& a, const Seen& b, int dx, int dy)
{
    Overlap o;
    // Walks the rectangle that holds both pictures, in a's coordinates: with a 10 wide, b 8 wide
    // and dx = 4, x runs from 0 to 11; with dx = -3 it runs from -3 to 9.
    const int x0 = std::min(0, dx), y0 = std::min(0, dy);
    const int x1 = std::max(a.mWidth, b.mWidth + dx), y1 = std::max(a.mHeight, b.mHeight + dy);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (!a.DrawnAt(x, y) && !b.DrawnAt(x - dx, y - dy))
                continue;
            ++o.mDrawn;
            if (ClearlyApart(a, b, x, y, dx, dy))
                ++o.mClear;
        }
    return o;
}

// Clearly different pixels, drawn in either picture, whose four neighbours
// are clearly different too.
int CountPatchPixels(const Seen& a, const Seen& b, int dx, int dy)
{
    const int x0 = std::min(0, dx), y0 = std::min(0, dy);
    const int x1 = std::max(a.mWidth, b.mWidth + dx), y1 = std::max(a.mHeight, b.mHeight + dy);
    const int w = x1 - x0, h = y1 - y0;
    std::vector<char> apart(size_t(w) * size_t(h), 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            apart[size_t(y - y0) * size_t(w) + size_t(x - x0)] = (a.DrawnAt(x, y) || b.DrawnAt(x - dx, y - dy)) &&
                                                                 ClearlyApart(a, b, x, y, dx, dy);
    // Anything beyond the area counts as not apart, so a pixel on its border is never inside a
    // patch. A clear square of 3 x 3 pixels counts 1, its centre, and a line two pixels wide
    // counts 0.
    auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && apart[size_t(y) * size_t(w) + size_t(x)];
    };
    int patch = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            patch += at(x, y) && at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1);
    return patch;
}

// The share of clear pixels starts at 1 of 1, the worst there is, and mDrawn is never 0, so
// callers may divide by it.
struct Aligned {
    Overlap mOverlap{1, 1};
    int mDx = 0, mDy = 0;
};

// The offset near the centres' alignment at which the two look most alike.
Aligned Align(const Seen& sa, const Seen& sb)
{
    // Moving b by the rounded difference of the centres brings them together: 12.4 against 9.0
    // gives 3. The search below tries 25 offsets around that.
    const int cx = int(std::lround(sa.mCentreX - sb.mCentreX)), cy = int(std::lround(sa.mCentreY - sb.mCentreY));
    // Two empty pictures do not differ at all.
    Aligned best;
    best.mOverlap.mClear = sa.mWidth == 0 && sb.mWidth == 0 ? 0 : 1;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const Overlap o = CompareAt(sa, sb, cx + dx, cy + dy);
            // The strict comparison keeps the first of several equally good offsets, and the start
            // value with offset (0, 0) when none beats it.
            if (o.mDrawn > 0 && double(o.mClear) / o.mDrawn < double(best.mOverlap.mClear) / best.mOverlap.mDrawn)
                best = {o, cx + dx, cy + dy};
        }
    return best;
}

int DrawnHeight(const Pixels& p)
{
    const Box box = DrawnBox(p);
    // With nothing drawn this is 0 or less, since the bottom is -1 and the top is the picture's
    // height; ShrinkToHeight then hands its picture back unchanged.
    return box.mBottom - box.mTop + 1;
}

// The share of source pixel i's span [i, i + 1) inside [from, to).
double Cover(int i, double from, double to)
{
    // Cover(2, 2.5, 5) is min(5, 3) - max(2.5, 2) = 0.5; spans that do not meet give 0 instead of
    // a negative weight.
    return std::max(0.0, std::min(to, double(i + 1)) - std::max(from, double(i)));
}

} // namespace

ItemLook CompareItemPictures(const Pixels& a, const Pixels& b)
{
    const Seen sa = Look(a), sb = Look(b);
    const Overlap best = Align(sa, sb).mOverlap;
    ItemLook look;
    look.mMeanDeltaE = std::sqrt(DeltaE2(sa.mMean, sb.mMean));
    look.mClearShare = double(best.mClear) / best.mDrawn;
    return look;
}

Pixels ShrinkToHeight(const Pixels& p, int height)
{
    const Box box = DrawnBox(p);
    const int boxHeight = box.mBottom - box.mTop + 1, boxWidth = box.mRight - box.mLeft + 1;
    // Only shrinks: an empty picture, a height that is not positive or a drawing already low
    // enough comes back whole, with its clear margins.
    if (box.mRight < 0 || height <= 0 || boxHeight <= height)
        return p;
    // Each new pixel averages the old ones it covers, weighted by alpha.
    const double step = double(boxHeight) / height;
    Pixels out;
    // The width follows the same step, so the proportions hold: a drawing 50 wide and 90 high
    // brought to 60 has step 1.5 and becomes 33 wide.
    out.mWidth = std::max(1, int(std::lround(boxWidth / step)));
    out.mHeight = height;
    out.mArgb.assign(size_t(out.mWidth) * size_t(out.mHeight), 0);
    for (int y = 0; y < out.mHeight; ++y)
        for (int x = 0; x < out.mWidth; ++x) {
            double sum[4] = {0, 0, 0, 0}, area = 0;
            const double fx = x * step, tx = (x + 1) * step, fy = y * step, ty = (y + 1) * step;
            // Visits the old pixels that the new one touches, even in part; the limits keep the
            // rounded-up end inside the drawn box.
            for (int sy = int(fy); sy < std::min(boxHeight, int(std::ceil(ty))); ++sy)
                for (int sx = int(fx); sx < std::min(boxWidth, int(std::ceil(tx))); ++sx) {
                    const double w = Cover(sx, fx, tx) * Cover(sy, fy, ty);
                    const uint32_t argb = p.At(sx + box.mLeft, sy + box.mTop);
                    const double alpha = double(argb >> 24) / 255;
                    sum[0] += w * alpha;
                    for (int c = 1; c < 4; ++c)
                        sum[c] += w * alpha * double((argb >> (24 - 8 * c)) & 0xFF);
                    area += w;
                }
            if (area <= 0 || sum[0] <= 0)
                continue;
            // Alpha is averaged over the area, but colour is divided by the summed alpha, so clear
            // pixels do not darken an edge. An opaque red of 200 and a clear pixel of equal area
            // give alpha 128 and red still 200.
            uint32_t argb = uint32_t(std::lround(255 * sum[0] / area)) << 24;
            for (int c = 1; c < 4; ++c)
                argb |= uint32_t(std::clamp(std::lround(sum[c] / sum[0]), 0L, 255L)) << (24 - 8 * c);
            out.mArgb[size_t(y) * size_t(out.mWidth) + size_t(x)] = argb;
        }
    return out;
}

namespace {

// Both dishes at the lower one's drawn height, as a player compares them.
std::pair<Seen, Seen> LookAtOneHeight(const Pixels& a, const Pixels& b)
{
    const int height = std::min(DrawnHeight(a), DrawnHeight(b));
    // Look crops again after the shrink, since averaging can leave a border row too faint to count
    // as drawn.
    return {Look(ShrinkToHeight(a, height)), Look(ShrinkToHeight(b, height))};
}

} // namespace

DishLook CompareDishPictures(const Pixels& a, const Pixels& b)
{
    const auto [sa, sb] = LookAtOneHeight(a, b);
    const Aligned aligned = Align(sa, sb);
    DishLook look;
    look.mMeanDeltaE = std::sqrt(DeltaE2(sa.mMean, sb.mMean));
    look.mDrawnPixels = aligned.mOverlap.mDrawn;
    look.mClearPixels = aligned.mOverlap.mClear;
    // Patches are counted at the offset Align chose, so all the figures describe one and the same
    // overlay.
    look.mPatchPixels = CountPatchPixels(sa, sb, aligned.mDx, aligned.mDy);
    return look;
}

namespace {

// A Lab picture blurred by the binomial 1 4 6 4 1 across and down (a
// Gaussian of about a pixel): what the eye keeps of a small picture at a
// glance, so that a texture (a waffle's grid) seen at another phase does not
// read as another dish while a part of its own does.
std::vector<Lab> Blurred(const std::vector<Lab>& lab, int width, int height)
{
    // The weights add up to 1, so an even colour comes through unchanged.
    static const double kTaps[] = {1 / 16.0, 4 / 16.0, 6 / 16.0, 4 / 16.0, 1 / 16.0};
    auto pass = [&](const std::vector<Lab>& from, int stepX, int stepY) {
        std::vector<Lab> to(from.size(), Lab{0, 0, 0});
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int k = -2; k <= 2; ++k) {
                    // Beyond the border the nearest edge pixel is repeated; without the clamp the
                    // reads would leave the picture.
                    const int sx = std::clamp(x + k * stepX, 0, width - 1), sy = std::clamp(y + k * stepY, 0, height - 1);
                    for (size_t c = 0; c < 3; ++c)
                        to[size_t(y) * size_t(width) + size_t(x)][c] +=
                            kTaps[k + 2] * from[size_t(sy) * size_t(width) + size_t(sx)][c];
                }
        return to;
    };
    // Blurring across and then down gives the full 5 x 5 blur with 10 reads a pixel instead of 25.
    return pass(pass(lab, 1, 0), 0, 1);
}

} // namespace

DishDifference DifferDishPictures(const Pixels& a, const Pixels& b)
{
    const auto [sa, sb] = LookAtOneHeight(a, b);
    const Aligned aligned = Align(sa, sb);
    const int dx = aligned.mDx, dy = aligned.mDy;
    const int x0 = std::min(0, dx), y0 = std::min(0, dy);
    DishDifference d;
    // The common area starts at (x0, y0): widths 40 and 42 with dx = -3 give max(40, 39) + 3 = 43.
    d.mWidth = std::max(sa.mWidth, sb.mWidth + dx) - x0;
    d.mHeight = std::max(sa.mHeight, sb.mHeight + dy) - y0;
    const size_t size = size_t(d.mWidth) * size_t(d.mHeight);
    std::vector<Lab> la(size), lb(size);
    d.mDrawn.resize(size);
    for (int y = 0; y < d.mHeight; ++y)
        for (int x = 0; x < d.mWidth; ++x) {
            const int ax = x + x0, ay = y + y0;
            la[d.Index(x, y)] = sa.At(ax, ay);
            lb[d.Index(x, y)] = sb.At(ax - dx, ay - dy);
            d.mDrawn[d.Index(x, y)] = sa.DrawnAt(ax, ay) || sb.DrawnAt(ax - dx, ay - dy);
        }
    // The blur runs after both lie on the common grid, so that edges fade into the board's grey.
    // It changes colours only: mDrawn keeps the sharp outlines.
    la = Blurred(la, d.mWidth, d.mHeight);
    lb = Blurred(lb, d.mWidth, d.mHeight);
    d.mDeltaE.resize(size);
    for (size_t i = 0; i < size; ++i)
        d.mDeltaE[i] = std::sqrt(DeltaE2(la[i], lb[i]));
    return d;
}

bool SameFoodInADish(const std::string& nameA, const std::string& nameB)
{
    // The added underscore makes the whole food name match: "Egg" does not match "EggFried_Plate",
    // but "EggFried" does. Two equal names give false.
    auto shows = [](const std::string& dish, const std::string& food) { return dish.rfind(food + "_", 0) == 0; };
    return shows(nameA, nameB) || shows(nameB, nameA);
}

} // namespace DataCheck
