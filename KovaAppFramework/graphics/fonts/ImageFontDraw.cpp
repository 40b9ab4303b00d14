// Image font drawing: every active layer queues one glyph image per
// character, then the queue is drawn bucket by bucket in draw order, so an
// outline layer lies under the fill of every character. The glyphs of a
// run are kept in drawing order, and a run drawn again unchanged (the same
// text at the same place in the same clip, colours and layers, as a frame
// draws its texts again) is drawn from them without laying it out.

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Matrix.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/GlyphPainter.h"
#include "KovaAppFramework/graphics/fonts/ImageFont.h"

namespace Kova {

namespace {

constexpr int kQueueSize = 4096;
constexpr int kBucketCount = 256;
constexpr float kUnstretched = -1000.0f;

struct GlyphEntry {
    MemoryImage* mImage = nullptr;
    float mX = 0, mY = 0;
    float mWidth = 0, mHeight = 0; // kUnstretched: drawn at the source size
    Rect mSrcRect;
    int mDrawMode = 0;
    Color mColor;
    GlyphEntry* mNext = nullptr;
};

struct Bucket {
    GlyphEntry* mHead = nullptr;
    GlyphEntry* mTail = nullptr;
};

// Shared by every image font; drawing is exclusive under the mutex, and
// nothing is allocated while drawing.
std::recursive_mutex gFontDrawMutex;
// One more than is queued: a glyph is made in the next free slot, which is
// this spare one when the queue is full.
GlyphEntry gGlyphQueue[kQueueSize + 1];
Bucket gOrderBuckets[kBucketCount];
int gQueued = 0;
// Glyph images of the text laid out so far, shown or culled: the 4096 cap
// counts them all, so a text is cut where it would be cut without culling.
int gLaidOut = 0;

// The clip in the text's own coordinates, widened by a margin that covers
// the rounding of positions, the fractional offset of sub-pixel drawing and
// the reach of filtered samples: a glyph
// wholly outside is not queued, as drawing it would touch no pixel.
struct CullBox {
    bool mOn = false;
    float mLeft = 0, mTop = 0, mRight = 0, mBottom = 0;
    bool Outside(float x, float y, float w, float h) const
    {
        return mOn && (x + w < mLeft || y + h < mTop || x > mRight || y > mBottom);
    }
    bool operator==(const CullBox&) const = default;
};
constexpr float kCullMargin = 2.0f;
CullBox gCull;

CullBox CullBoxOf(const Graphics& g)
{
    // Under a transform the clip is not a box in the text's coordinates.
    if (!g.mTransforms.empty())
        return CullBox{};
    return CullBox{true, float(g.mClip.mX) - g.mOffsetX - kCullMargin, float(g.mClip.mY) - g.mOffsetY - kCullMargin,
                   float(g.mClip.mX + g.mClip.mWidth) - g.mOffsetX + kCullMargin,
                   float(g.mClip.mY + g.mClip.mHeight) - g.mOffsetY + kCullMargin};
}

int BucketIndex(int order)
{
    return std::clamp(order + 128, 0, kBucketCount - 1);
}

// One channel: mult x colour / 255 + add, at most 255 and never below 0.
int LayerChannel(int mult, int color, int add)
{
    return std::clamp(mult * color / 255 + add, 0, 255);
}

// Queues the entry made in the next free slot into the bucket of its draw order.
void Enqueue(int bucketIndex)
{
    GlyphEntry& slot = gGlyphQueue[gQueued++];
    slot.mNext = nullptr;
    if (slot.mColor.mAlpha < 1)
        return;
    Bucket& bucket = gOrderBuckets[bucketIndex];
    if (bucket.mTail)
        bucket.mTail->mNext = &slot;
    else
        bucket.mHead = &slot;
    bucket.mTail = &slot;
}

// The furthest left of the pen any glyph of the layers can start: its
// spacing, kerning and offsets at their least. Only for layers drawn at
// their own size; unbounded (INT_MIN) otherwise.
int LeastLead(const std::list<ActiveFontLayer>& layers)
{
    int least = 0;
    for (const ActiveFontLayer& entry : layers) {
        if (entry.mScale != 1.0f || entry.mSubPixelLayer)
            return INT_MIN;
        least = std::min(least, std::min(entry.mSpacing, 0) + entry.mGlyphLead + entry.mBaseLayer->mOffset.mX);
    }
    return least;
}

// The furthest right of the pen any glyph of the layers can end: its
// spacing, kerning, offsets and width at their greatest. Only for layers
// drawn at their own size; unbounded (INT_MAX) otherwise.
int GreatestReach(const std::list<ActiveFontLayer>& layers)
{
    int greatest = 0;
    for (const ActiveFontLayer& entry : layers) {
        if (entry.mScale != 1.0f || entry.mSubPixelLayer)
            return INT_MAX;
        greatest = std::max(greatest, std::max(entry.mSpacing, 0) + entry.mGlyphReach + entry.mBaseLayer->mOffset.mX);
    }
    return greatest;
}

// Where the pen goes after a character whose glyphs all lie left of the
// clip: the step of QueueGlyphs for layers at their own size, nothing queued;
// images counts the glyphs with a picture.
int StepPast(const std::list<ActiveFontLayer>& layers, int pen, uint16_t mapped, uint16_t previous, int& images)
{
    int next = pen;
    images = 0;
    for (const ActiveFontLayer& entry : layers) {
        const CharData& glyph = entry.mBaseLayer->GetCharData(mapped);
        images += glyph.mImageRect.mWidth >= 1 ? 1 : 0;
        const int start = previous != 0 ? pen + entry.mSpacing + glyph.GetKerningOffset(previous) : pen;
        next = std::max(next, start + glyph.mWidth);
    }
    return next;
}

} // namespace

// Where the active layers put the glyphs of the common characters (mapped
// codes below 256) and how far each moves the pen, for layers drawn at
// their own size: laying such a character out is a table step, and one
// left of the clip moves the pen by a step looked up once. Made when text is
// first laid out with the layers, and again when the layers are rebuilt or
// a layer's spacing, offset or glyphs change.
struct GlyphPlaceTable {
    // Where one layer draws the glyph of a character.
    struct Place {
        Rect mSrc;          // in the layer image
        int mX = 0, mY = 0; // from the pen and the baseline: the glyph's and the layer's offsets less the ascent
        int mWidth = 0;     // the glyph's advance
        int mBucket = 0;    // of its draw order
    };
    // How a character moves the pen.
    struct Step {
        bool mAlike = false; // every layer kerns it alike; else it is laid out layer by layer
        int mFirst = 0;      // as the first character: the widest advance
        int mAfter = 0;      // after another, before kerning: the widest advance with spacing
        int mImages = 0;     // layers whose glyph has a picture
        uint16_t mKerningFirst = 0, mKerningCount = 0;
        uint32_t mKerningAt = 0; // where its kerning starts in mKerning
    };
    // What a layer's places are made from, besides the font's generation.
    struct Source {
        int mSpacing = 0;
        Point mOffset;
        uint32_t mGlyphEdits = 0;
        bool operator==(const Source&) const = default;
    };
    static constexpr int kChars = 256;

    uint64_t mGeneration = 0;
    std::vector<Source> mSources;
    std::vector<Place> mPlaces; // kChars per layer, layer by layer
    std::array<Step, kChars> mSteps{};
    std::vector<int8_t> mKerning;

    // The pen's move for the character after previous (0 at the start).
    int StepOf(uint16_t mapped, uint16_t previous) const
    {
        const Step& s = mSteps[mapped];
        return previous == 0 ? s.mFirst : std::max(0, s.mAfter + KerningOf(s, previous));
    }
    int KerningOf(const Step& s, uint16_t previous) const
    {
        const auto i = static_cast<uint16_t>(previous - s.mKerningFirst);
        return i < s.mKerningCount ? mKerning[s.mKerningAt + i] : 0;
    }
};

namespace {

GlyphPlaceTable::Source PlaceSourceOf(const ActiveFontLayer& entry)
{
    const FontLayer& layer = *entry.mBaseLayer;
    return {entry.mSpacing, layer.mOffset, layer.mFontData ? layer.mFontData->mGlyphEdits : 0};
}

// Both glyphs kern every previous character alike.
bool SameKerning(const CharData& a, const CharData& b)
{
    const int from = std::min(a.mKerningFirst, b.mKerningFirst);
    const int to = std::max(a.mKerningFirst + int(a.mKerningOffsets.size()),
                            b.mKerningFirst + int(b.mKerningOffsets.size()));
    for (int p = from; p < to; ++p)
        if (a.GetKerningOffset(uint16_t(p)) != b.GetKerningOffset(uint16_t(p)))
            return false;
    return true;
}

// The step of a character through its glyph in every layer; its kerning
// is kept when every layer kerns it alike.
void MakeStep(GlyphPlaceTable& table, const std::list<ActiveFontLayer>& layers, uint16_t code)
{
    GlyphPlaceTable::Step& step = table.mSteps[code];
    const CharData* kerned = nullptr;
    step.mAlike = !layers.empty();
    step.mFirst = 0;
    step.mAfter = INT_MIN / 2;
    step.mImages = 0;
    for (const ActiveFontLayer& entry : layers) {
        const CharData& glyph = entry.mBaseLayer->GetCharData(code);
        step.mImages += glyph.mImageRect.mWidth >= 1 ? 1 : 0;
        step.mFirst = std::max(step.mFirst, int(glyph.mWidth));
        step.mAfter = std::max(step.mAfter, entry.mSpacing + glyph.mWidth);
        // Kerning tables longer than a byte's codes are stepped layer by layer.
        step.mAlike = step.mAlike && glyph.mKerningOffsets.size() <= 256 && (!kerned || SameKerning(*kerned, glyph));
        kerned = kerned ? kerned : &glyph;
    }
    if (!step.mAlike)
        return;
    step.mKerningFirst = kerned->mKerningFirst;
    step.mKerningCount = uint16_t(kerned->mKerningOffsets.size());
    step.mKerningAt = uint32_t(table.mKerning.size());
    table.mKerning.insert(table.mKerning.end(), kerned->mKerningOffsets.begin(), kerned->mKerningOffsets.end());
}

void MakePlaces(GlyphPlaceTable& table, const ActiveFontLayer& entry)
{
    const FontLayer& layer = *entry.mBaseLayer;
    for (int code = 0; code < GlyphPlaceTable::kChars; ++code) {
        const CharData& glyph = layer.GetCharData(uint16_t(code));
        table.mPlaces.push_back({glyph.mImageRect, layer.mOffset.mX + glyph.mOffset.mX,
                                 layer.mOffset.mY + glyph.mOffset.mY - layer.mAscent, glyph.mWidth,
                                 BucketIndex(glyph.mOrder + layer.mBaseOrder)});
    }
}

// The font's table, made again when it is out of date; null when a layer
// is scaled or drawn through a companion, as those are laid out glyph by glyph.
const GlyphPlaceTable* PlacesOf(std::shared_ptr<GlyphPlaceTable>& kept, uint64_t generation,
                                const std::list<ActiveFontLayer>& layers)
{
    for (const ActiveFontLayer& entry : layers)
        if (entry.mScale != 1.0f || entry.mSubPixelLayer)
            return nullptr;
    if (!kept)
        kept = std::make_shared<GlyphPlaceTable>();
    GlyphPlaceTable& table = *kept;
    bool current = table.mGeneration == generation && table.mSources.size() == layers.size();
    auto source = table.mSources.begin();
    for (auto it = layers.begin(); current && it != layers.end(); ++it, ++source)
        current = *source == PlaceSourceOf(*it);
    if (current)
        return &table;
    table.mGeneration = generation;
    table.mSources.clear();
    table.mPlaces.clear();
    table.mKerning.clear();
    for (const ActiveFontLayer& entry : layers) {
        table.mSources.push_back(PlaceSourceOf(entry));
        MakePlaces(table, entry);
    }
    for (int code = 0; code < GlyphPlaceTable::kChars; ++code)
        MakeStep(table, layers, uint16_t(code));
    return &table;
}

// What a layer adds to a run's layout besides the font's generation: the
// settings that change without a rebuild.
struct LaidOutLayer {
    Color mColor;
    int mDrawMode = 0;
    int mSpacing = 0;
    Point mOffset;
    uint32_t mGlyphEdits = 0;
    bool operator==(const LaidOutLayer&) const = default;
};

// A run as laid out: what it was laid out from, and its glyphs in drawing order.
struct LaidOutRun {
    uint64_t mGeneration = 0; // 0: the slot is empty
    bool mScaledImages = false;
    int mX = 0, mY = 0;
    CullBox mCull;
    bool mWide = false;
    std::string mText; // the text's bytes
    std::vector<LaidOutLayer> mLayers;
    // The glyphs are kept the second time a run is drawn: a run drawn once
    // (text that moves or changes) costs no copy.
    bool mGlyphsKept = false;
    std::vector<GlyphEntry> mGlyphs;

    bool Matches(const LaidOutRun& key, const DualString& text) const
    {
        return mGeneration == key.mGeneration && mX == key.mX && mY == key.mY && mCull == key.mCull &&
               mScaledImages == key.mScaledImages && mWide == text.IsWide() &&
               mText.size() == size_t(text.ByteCount()) &&
               std::memcmp(mText.data(), text.RawData(), mText.size()) == 0 && mLayers == key.mLayers;
    }
};

// Runs kept, in pairs of slots picked by a hash of the run: enough for the
// texts of a screen. A slot reuses its storage, so drawing allocates only
// when a run longer than any before lands in it.
constexpr int kLaidOutRuns = 256;
// Longer runs are laid out every time, so the runs kept hold at most about 10 MB.
constexpr int kKeptGlyphsMost = 512;
LaidOutRun gLaidOutRuns[kLaidOutRuns];
uint64_t gLaidOutUse[kLaidOutRuns]; // when each slot was last drawn from
uint64_t gRunsDrawn = 0;
LaidOutRun gRunKey; // the run being drawn, without its text and glyphs

// The slot holding the run (known), or the one of its pair drawn from longest ago.
// The hash reads the length and the ends of the text, so it costs the same
// for any length; the match compares the whole text.
LaidOutRun& RunSlot(const LaidOutRun& key, const DualString& text, bool& known)
{
    const char* bytes = text.RawData();
    const size_t n = size_t(text.ByteCount()), end = std::min<size_t>(n, 8);
    uint64_t head = 0, tail = 0;
    std::memcpy(&head, bytes, end);
    std::memcpy(&tail, bytes + n - end, end);
    uint64_t h = key.mGeneration;
    for (const uint64_t part : {uint64_t(uint32_t(key.mX)) << 32 | uint32_t(key.mY), uint64_t(n), head, tail})
        h = (h ^ part) * 0x9E3779B97F4A7C15ull;
    const size_t first = size_t(h >> 40) % kLaidOutRuns & ~size_t(1);
    size_t slot = first;
    known = gLaidOutRuns[first].Matches(key, text);
    if (!known) {
        known = gLaidOutRuns[first + 1].Matches(key, text);
        if (known || gLaidOutUse[first + 1] < gLaidOutUse[first])
            slot = first + 1;
    }
    gLaidOutUse[slot] = ++gRunsDrawn;
    return gLaidOutRuns[slot];
}

// What the run about to be drawn is laid out from, besides its text.
void KeyRun(LaidOutRun& key, const ImageFont& font, int x, int y)
{
    key.mGeneration = gCull.mOn ? font.mLayoutGeneration : 0;
    key.mScaledImages = font.mUseScaledImages;
    key.mX = x;
    key.mY = y;
    key.mCull = gCull;
    key.mLayers.clear();
    for (const ActiveFontLayer& entry : font.mActiveLayerList) {
        const FontLayer& layer = *entry.mBaseLayer;
        key.mLayers.push_back({entry.mDrawColor, entry.mDrawMode, entry.mSpacing, layer.mOffset,
                               layer.mFontData ? layer.mFontData->mGlyphEdits : 0});
    }
}

// Keeps in run what the queued glyphs of the text were laid out from (the
// key) and, with glyphs, the glyphs in drawing order.
void KeepRun(LaidOutRun& run, const LaidOutRun& key, const DualString& text, int lo, int hi, bool glyphs)
{
    run.mGeneration = key.mGeneration;
    run.mScaledImages = key.mScaledImages;
    run.mX = key.mX;
    run.mY = key.mY;
    run.mCull = key.mCull;
    run.mWide = text.IsWide();
    run.mText.assign(text.RawData(), size_t(text.ByteCount()));
    run.mLayers = key.mLayers;
    run.mGlyphsKept = glyphs;
    run.mGlyphs.clear();
    for (int b = lo; glyphs && b <= hi; ++b)
        for (const GlyphEntry* e = gOrderBuckets[b].mHead; e; e = e->mNext)
            run.mGlyphs.push_back(*e);
}

// Draws a glyph through Graphics: stretched, at a fraction of a pixel, or
// where the painter cannot.
void DrawGlyphThroughGraphics(Graphics& g, const ImageFont& font, const GlyphEntry& e)
{
    g.SetDrawMode(e.mDrawMode);
    g.SetColor(e.mColor);
    if (e.mWidth != kUnstretched) {
        Matrix3 matrix;
        matrix.LoadIdentity();
        matrix.Scale(e.mWidth / e.mSrcRect.mWidth, e.mHeight / e.mSrcRect.mHeight);
        g.DrawImageMatrix(e.mImage, matrix, e.mX + e.mWidth * 0.5f, e.mY + e.mHeight * 0.5f, e.mSrcRect);
    } else if (font.mSubPixel) {
        g.DrawImageFloat(e.mImage, e.mX + font.mSubPixelX, e.mY + font.mSubPixelY, e.mSrcRect);
    } else {
        g.DrawImage(e.mImage, int(e.mX), int(e.mY), e.mSrcRect);
    }
}

// Draws the glyphs in order: those at their own size and a whole pixel
// through the painter, the rest (and any it leaves) through Graphics.
template <class Glyphs> void DrawGlyphs(Graphics& g, const ImageFont& font, const Glyphs& glyphs)
{
    GlyphPainter painter(g);
    const bool wholePixels = !font.mSubPixel;
    glyphs([&](const GlyphEntry& e) {
        if (!e.mImage || e.mSrcRect.mWidth <= 0 || e.mSrcRect.mHeight <= 0)
            return;
        if (e.mWidth == kUnstretched && wholePixels &&
            painter.Paint(e.mImage, int(e.mX), int(e.mY), e.mSrcRect, e.mColor, e.mDrawMode))
            return;
        DrawGlyphThroughGraphics(g, font, e);
    });
}

// The glyphs of a kept run, or else of the queue bucket by bucket.
void DrawRun(Graphics& g, const ImageFont& font, const LaidOutRun* run, int lo, int hi)
{
    if (run && run->mGlyphsKept) {
        DrawGlyphs(g, font, [run](const auto& draw) {
            for (const GlyphEntry& e : run->mGlyphs)
                draw(e);
        });
        return;
    }
    DrawGlyphs(g, font, [lo, hi](const auto& draw) {
        for (int b = lo; b <= hi; ++b)
            for (const GlyphEntry* e = gOrderBuckets[b].mHead; e; e = e->mNext)
                draw(*e);
    });
}

} // namespace

void ImageFont::DrawString(Graphics& g, int x, int y, const DualString& text, const Color& color, const Rect&)
{
    std::lock_guard<std::recursive_mutex> lock(gFontDrawMutex);
    if (!mFontData->mInitialized)
        return;
    Prepare();
    const int savedMode = g.GetDrawMode();
    const bool savedTint = g.GetTintImages(), savedNearest = g.GetNearestStretch(), savedBilinear = g.GetBilinear();
    g.SetTintImages(true);
    g.SetNearestStretch(false);
    g.SetBilinear(true);
    for (ActiveFontLayer& entry : mActiveLayerList) {
        const FontLayer& layer = *entry.mBaseLayer;
        const Color& mult = entry.mColorMultOverride.mAlpha >= 0 ? entry.mColorMultOverride : layer.mColorMult;
        const Color& add = entry.mColorAddOverride.mAlpha >= 0 ? entry.mColorAddOverride : layer.mColorAdd;
        entry.mDrawColor = Color(
            LayerChannel(mult.mRed, color.mRed, add.mRed), LayerChannel(mult.mGreen, color.mGreen, add.mGreen),
            LayerChannel(mult.mBlue, color.mBlue, add.mBlue), LayerChannel(mult.mAlpha, color.mAlpha, add.mAlpha));
        entry.mDrawMode = layer.mDrawMode == -1 ? savedMode : layer.mDrawMode;
    }
    gCull = CullBoxOf(g);
    KeyRun(gRunKey, *this, x, y);
    // Under a transform the run is laid out every time and not kept.
    bool known = false;
    LaidOutRun* run = gCull.mOn ? &RunSlot(gRunKey, text, known) : nullptr;
    const int lo = BucketIndex(mMinDrawOrder), hi = BucketIndex(mMaxDrawOrder);
    if (!known || !run->mGlyphsKept) {
        for (int i = lo; i <= hi; ++i)
            gOrderBuckets[i] = Bucket();
        gQueued = 0;
        gLaidOut = 0;
        QueueGlyphs(x, y, text);
        if (run)
            KeepRun(*run, gRunKey, text, lo, hi, known && gQueued <= kKeptGlyphsMost);
    }
    const Color savedColor = g.GetColor();
    DrawRun(g, *this, run, lo, hi);
    g.SetDrawMode(savedMode);
    g.SetColor(savedColor);
    g.SetTintImages(savedTint);
    g.SetNearestStretch(savedNearest);
    g.SetBilinear(savedBilinear);
}

namespace {

// The code of character c of a text's bytes.
uint32_t CodeAt(const char* bytes, bool wide, int32_t c)
{
    if (!wide)
        return static_cast<unsigned char>(bytes[c]);
    const auto* pair = reinterpret_cast<const unsigned char*>(bytes) + 2 * size_t(c);
    return pair[0] | uint32_t(pair[1]) << 8;
}

// Queues the glyphs of a character from the table, every layer kerning it
// alike; false when the queue is full. The pen advances by the widest layer.
bool QueuePlaced(const GlyphPlaceTable& table, const std::list<ActiveFontLayer>& layers, int& pen, int y,
                 uint16_t mapped, uint16_t previous)
{
    const int k = previous != 0 ? table.KerningOf(table.mSteps[mapped], previous) : 0;
    const GlyphPlaceTable::Place* place = &table.mPlaces[mapped];
    int next = pen;
    for (const ActiveFontLayer& entry : layers) {
        const int start = previous != 0 ? pen + entry.mSpacing + k : pen;
        next = std::max(next, start + place->mWidth);
        if (place->mSrc.mWidth >= 1) {
            if (gLaidOut >= kQueueSize)
                return false;
            ++gLaidOut;
            GlyphEntry& e = gGlyphQueue[gQueued]; // queued only if it shows
            e.mImage = entry.GetImage();
            e.mX = float(start + place->mX);
            e.mY = float(y + place->mY);
            e.mWidth = e.mHeight = kUnstretched;
            e.mSrcRect = place->mSrc;
            e.mDrawMode = entry.mDrawMode;
            e.mColor = entry.mDrawColor;
            if (!gCull.Outside(e.mX, e.mY, float(place->mSrc.mWidth), float(place->mSrc.mHeight)))
                Enqueue(place->mBucket);
        }
        place += GlyphPlaceTable::kChars;
    }
    pen = next;
    return true;
}

// Queues the glyphs of a character layer by layer, scaled and through
// companions as each layer says; false when the queue is full. The pen
// advances by the widest layer.
bool QueueLayered(const ImageFont& font, int& pen, int y, uint16_t mapped, uint16_t previous)
{
    int next = pen;
    for (const ActiveFontLayer& entry : font.mActiveLayerList) {
        const FontLayer& layer = *entry.mBaseLayer;
        const float s = entry.mScale;
        int index = 0;
        const CharData& glyph = layer.GetCharDataWithIndex(mapped, index);
        const int k = glyph.GetKerningOffset(previous);
        GlyphEntry& e = gGlyphQueue[gQueued]; // queued only if it shows
        int end = 0;
        Rect src = glyph.mImageRect;
        if (s == 1.0f) {
            const int start = previous != 0 ? pen + entry.mSpacing + k : pen;
            e.mX = float(start + layer.mOffset.mX + glyph.mOffset.mX);
            end = start + glyph.mWidth;
            e.mY = float(y + layer.mOffset.mY + glyph.mOffset.mY - layer.mAscent);
        } else {
            if (previous != 0) {
                end = int((k + entry.mSpacing + glyph.mWidth) * s + 0.5f + pen);
                e.mX = end + (layer.mOffset.mX + glyph.mOffset.mX - glyph.mWidth) * s;
            } else {
                end = int(glyph.mWidth * s + 0.5f + pen);
                e.mX = (glyph.mOffset.mX + layer.mOffset.mX) * s + pen;
            }
            e.mY = y - (layer.mAscent - layer.mOffset.mY - glyph.mOffset.mY) * s;
            if (font.mUseScaledImages && size_t(index) < entry.mScaledCharRects.size())
                src = entry.mScaledCharRects[size_t(index)];
        }
        if (src.mWidth >= 1) {
            if (gLaidOut >= kQueueSize)
                return false;
            ++gLaidOut;
            e.mImage = entry.GetImage();
            e.mColor = entry.mDrawColor;
            e.mDrawMode = entry.mDrawMode;
            if (entry.mSubPixelLayer && size_t(index) < entry.mSubPixelDrawRects.size()) {
                const auto& placed = entry.mSubPixelDrawRects[size_t(index)];
                e.mSrcRect = entry.mSubPixelLayer->GetCharData(mapped).mImageRect;
                e.mX += placed[0];
                e.mY += placed[1];
                e.mWidth = placed[2];
                e.mHeight = placed[3];
            } else {
                e.mSrcRect = src;
                const bool unstretched = s == 1.0f || font.mUseScaledImages;
                e.mWidth = unstretched ? kUnstretched : src.mWidth * s;
                e.mHeight = unstretched ? kUnstretched : src.mHeight * s;
            }
            const bool drawnAtSize = e.mWidth == kUnstretched;
            const float w = drawnAtSize ? float(e.mSrcRect.mWidth) : e.mWidth;
            const float h = drawnAtSize ? float(e.mSrcRect.mHeight) : e.mHeight;
            if (!gCull.Outside(e.mX, e.mY, w, h))
                Enqueue(BucketIndex(glyph.mOrder + layer.mBaseOrder));
        }
        next = std::max(next, end);
    }
    pen = next;
    return true;
}

} // namespace

// Fills the queue for the text. A character is laid out from the font's
// table when it has one, else layer by layer; once the queue is full the
// rest of the text is cut.
void ImageFont::QueueGlyphs(int x, int y, const DualString& text)
{
    const GlyphPlaceTable* table = PlacesOf(mGlyphPlaces, mLayoutGeneration, mActiveLayerList);
    int pen = x;
    uint16_t previous = 0;
    int lead = 0;
    bool leadKnown = false;
    // Characters whose every glyph ends left of the clip only move the pen.
    const int reach = gCull.mOn ? GreatestReach(mActiveLayerList) : INT_MAX;
    const char* bytes = text.RawData();
    const bool wide = text.IsWide();
    for (int32_t c = 0, n = text.Length(); c < n; ++c) {
        const uint16_t mapped = MapChar(CodeAt(bytes, wide, c));
        const bool tabled = table && mapped < GlyphPlaceTable::kChars && table->mSteps[mapped].mAlike;
        if (reach != INT_MAX && float(pen + reach) < gCull.mLeft) {
            int images = 0;
            if (tabled) {
                pen += table->StepOf(mapped, previous);
                images = table->mSteps[mapped].mImages;
            } else {
                pen = StepPast(mActiveLayerList, pen, mapped, previous, images);
            }
            // Its glyph images count toward the cap as if they were queued.
            gLaidOut += images;
            if (gLaidOut > kQueueSize)
                break;
            previous = mapped;
            continue;
        }
        // The pen never moves back: once even the furthest-reaching glyph
        // would start right of the clip, the rest of the text is culled.
        if (gCull.mOn && float(pen) > gCull.mRight) {
            if (!leadKnown)
                lead = LeastLead(mActiveLayerList);
            leadKnown = true;
            if (lead != INT_MIN && float(pen + lead) > gCull.mRight)
                break;
        }
        if (!(tabled ? QueuePlaced(*table, mActiveLayerList, pen, y, mapped, previous)
                     : QueueLayered(*this, pen, y, mapped, previous)))
            break;
        previous = mapped;
    }
}

} // namespace Kova
