/*
 * Loads layered bitmap fonts and flattens them into the list of active layers that measuring
 * reads. Copies of a font share one counted FontData but keep their own tags, layer switches,
 * scale and fallback fonts. Changing one of these clears mLayersPrepared, and the next Prepare
 * rebuilds the list from the font's data and then its fallbacks, giving each entry the layer's
 * image, a scaled copy or a companion's image. Entries point into the layers of the FontData, so
 * they must not outlive it. Colours and spacing set per layer live in the entries and are lost at
 * a rebuild.
 */
#include "KovaAppFramework/graphics/fonts/ImageFont.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/platform/FileTable.h"
#include "OruLib/FileUtil.h"
#include "OruLib/PFile.h"
#include "OruLib/TextUtil.h"

namespace Kova {

namespace {

// One counter serves all fonts and threads, so a number given to one layout is not given to
// another; the first is 1.
uint64_t NewLayoutGeneration()
{
    static std::atomic<uint64_t> last{0};
    return ++last;
}

} // namespace

// ---- ActiveFontLayer ----

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
{
    *this = other;
}

ActiveFontLayer& ActiveFontLayer::operator=(const ActiveFontLayer& other)
{
    if (this == &other)
        return *this;
    // The new reference is taken before the old one is dropped, because both entries may hold the
    // same image and releasing first could destroy it.
    if (other.mImage)
        other.mImage->AddRef();
    if (mImage)
        mImage->Release();
    mScaledCharRects = other.mScaledCharRects;
    mSubPixelDrawRects = other.mSubPixelDrawRects;
    mBaseLayer = other.mBaseLayer;
    mSubPixelLayer = other.mSubPixelLayer;
    mColorMultOverride = other.mColorMultOverride;
    mColorAddOverride = other.mColorAddOverride;
    mScale = other.mScale;
    mSpacing = other.mSpacing;
    mGlyphLead = other.mGlyphLead;
    mGlyphReach = other.mGlyphReach;
    mImage = other.mImage;
    // The draw colour is reset rather than copied, unlike the other fields.
    mDrawColor = Color();
    mDrawMode = other.mDrawMode;
    return *this;
}

ActiveFontLayer::~ActiveFontLayer()
{
    if (mImage)
        mImage->Release();
}

// Switches the entry to the companion's image and works out, for each base glyph, where the
// companion's picture must go so that both inset boxes coincide. The rectangles run parallel to
// the base layer's mCharData; a glyph with no picture on either side keeps an empty one.
void ActiveFontLayer::SetSubPixelLayer(FontLayer* companion)
{
    mSubPixelLayer = companion;
    RefCountWrap<MemoryImage>::Set(&mImage, companion->GetMemoryImage(), false);
    const std::vector<CharData>& glyphs = mBaseLayer->mCharData;
    mSubPixelDrawRects.assign(glyphs.size(), {0, 0, 0, 0});
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const CharData& base = glyphs[i];
        // Looked up by character, since the two layers need not hold their glyphs in the same
        // order.
        const CharData& other = companion->GetCharData(base.mChar);
        if (base.mImageRect.mWidth <= 0 || other.mImageRect.mWidth <= 0)
            continue;
        float bl, bt, br, bb, cl, ct, cr, cb;
        base.GetUVInsets(bl, bt, br, bb);
        other.GetUVInsets(cl, ct, cr, cb);
        const float W = base.mImageRect.mWidth * mScale, H = base.mImageRect.mHeight * mScale;
        // The size makes the companion's inset span as wide as the base's, and the position lines
        // up their left edges. With W 20, base insets 0.1 to 0.9 and companion insets 0.2 to 0.7,
        // w is 16 / 0.5 = 32 and the left edge 2 - 6.4 = -4.4, so the span runs from 2 to 18 in
        // both.
        const float w = (br - bl) * W / (cr - cl), h = (bb - bt) * H / (cb - ct);
        mSubPixelDrawRects[i] = {W * bl - cl * w, H * bt - ct * h, w, h};
    }
}

// ---- construction ----

namespace {

int DescriptorFileTime(const std::string& path)
{
    return gPakInterface ? gPakInterface->GetFileTime(path) : GetFileTime(path);
}

// Gives null for a null font as well as for one of another class, so callers need a single test.
ImageFont* AsImageFont(Font* font)
{
    return dynamic_cast<ImageFont*>(font);
}

// Reads 0, a clear pixel, outside the bits or when the image has neither indices nor bits. It does
// not fetch bits itself, which is why ResampleGlyph does so beforehand.
uint32_t SourcePixel(MemoryImage& image, int x, int y)
{
    const int w = image.GetBitsWidth(), h = image.GetBitsHeight();
    if (x < 0 || y < 0 || x >= w || y >= h)
        return 0;
    const size_t i = size_t(y) * size_t(w) + size_t(x);
    if (image.mColorIndices && image.mColorTable)
        return image.mColorTable[image.mColorIndices[i]];
    return image.mBits ? image.mBits[i] : 0;
}

// Bilinear resample of src (in the source image) into dest (of a bits buffer
// stride pixels wide), weighting colours by alpha. The scaled copy replaces
// pixels rather than blending, so glyph edges keep their own alpha.
void ResampleGlyph(MemoryImage& source, const Rect& src, uint32_t* bits, int stride, const Rect& dest)
{
    if (dest.mWidth <= 0 || dest.mHeight <= 0 || src.mWidth <= 0 || src.mHeight <= 0)
        return;
    if (!source.mColorIndices && !source.mBits)
        source.GetBits();
    const float sx = float(src.mWidth) / float(dest.mWidth), sy = float(src.mHeight) / float(dest.mHeight);
    for (int y = 0; y < dest.mHeight; ++y)
        for (int x = 0; x < dest.mWidth; ++x) {
            // Sampling goes by pixel centres: halving a glyph at x 0 puts the first output pixel
            // at 0.5 x 2 - 0.5 = 0.5, an even mix of columns 0 and 1.
            const float fx = src.mX + (x + 0.5f) * sx - 0.5f, fy = src.mY + (y + 0.5f) * sy - 0.5f;
            const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
            const float ax = fx - float(x0), ay = fy - float(y0);
            float sum[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                // Clamped to the glyph's own rectangle, so that neighbouring glyphs in the layer
                // image do not bleed into its edges.
                const int px = std::clamp(x0 + (k & 1), src.mX, src.mX + src.mWidth - 1);
                const int py = std::clamp(y0 + (k >> 1), src.mY, src.mY + src.mHeight - 1);
                // Bit 0 of k picks the column and bit 1 the row; the four weights add up to 1.
                const float weight = ((k & 1) ? ax : 1 - ax) * ((k >> 1) ? ay : 1 - ay);
                const uint32_t p = SourcePixel(source, px, py);
                const float a = float(p >> 24) * weight;
                sum[0] += a;
                sum[1] += float((p >> 16) & 0xFF) * a;
                sum[2] += float((p >> 8) & 0xFF) * a;
                sum[3] += float(p & 0xFF) * a;
            }
            uint32_t out = 0;
            // Dividing by the summed alpha keeps the colour of the ink: opaque white mixed evenly
            // with clear black stays white at alpha 128. A sum of 0 would divide by zero, so such
            // a pixel stays clear.
            if (sum[0] > 0)
                out = uint32_t(sum[0] + 0.5f) << 24 | uint32_t(sum[1] / sum[0] + 0.5f) << 16 |
                      uint32_t(sum[2] / sum[0] + 0.5f) << 8 | uint32_t(sum[3] / sum[0] + 0.5f);
            bits[size_t(dest.mY + y) * size_t(stride) + size_t(dest.mX + x)] = out;
        }
}

} // namespace

ImageFont::ImageFont(FontHost* app, const std::string& path, bool cacheCompiled) : mFontData(new FontData())
{
    mFontData->AddRef();
    LoadDescriptor(app, path, cacheCompiled);
}

// Settles which form of the descriptor to read, then tries the compiled copy in the cache folder
// before the text, and saves a new compiled copy when that one was not used. If a .bin descriptor
// fails to load, the font is left uninitialized.
void ImageFont::LoadDescriptor(FontHost* app, const std::string& path, bool cacheCompiled)
{
    std::string folder, name, extension;
    PathSplit(path, folder, name, extension, true);
    std::string descriptor = path;
    if (extension.empty()) {
        // Without a file table, a file time of 0 is taken to mean that the file does not exist.
        const bool hasBin = gFileTable ? gFileTable->FindEntry(path + ".bin") != nullptr
                                       : DescriptorFileTime(path + ".bin") != 0;
        extension = hasBin ? ".bin" : ".txt";
        descriptor = path + extension;
    }
    if (extension == ".bin") {
        if (!mFontData->LoadCompiled(app, descriptor, ""))
            return; // no text form is tried
    }
    const std::string cachePath = GetCacheFolder() + folder + name + ".bin";
    const int time = cacheCompiled ? DescriptorFileTime(descriptor) : 0;
    bool cacheUsed = false;
    // The cached copy counts only when its file time equals the descriptor's exactly, so a
    // descriptor replaced by an older one also makes it stale. This depends on the time being
    // stamped on the copy after saving.
    if (extension != ".bin" && cacheCompiled && time == GetFileTime(cachePath)) {
        cacheUsed = mFontData->LoadCompiled(app, cachePath, folder);
        if (!cacheUsed) {
            // Whatever the failed load left behind is dropped, so the text is read into fresh
            // data.
            mFontData->Release();
            mFontData = new FontData();
            mFontData->AddRef();
        }
    }
    if (!mFontData->mInitialized)
        (void)mFontData->Load(app, descriptor);
    if (cacheCompiled && !cacheUsed && mFontData->mInitialized && mFontData->SaveCompiled(cachePath))
        (void)SetFileTime(cachePath, time);
    RebuildActiveLayers();
    // Set even when nothing could be loaded; the list is then empty and Prepare does not try
    // again.
    mLayersPrepared = true;
}

// Wraps a single image as one unnamed layer whose ascent and default height are the image's
// height, or 0 for a null image. The active list is not built here but at the first Prepare.
ImageFont::ImageFont(MemoryImage* image, bool owns) : mFontData(new FontData())
{
    mFontData->AddRef();
    mFontData->mInitialized = true;
    bool taken = false;
    FontLayer& layer = mFontData->AddLayer(FontLayer(mFontData, ""), taken);
    layer.mImage.SetUnshared(image);
    layer.mImage.mOwnsUnshared = owns;
    layer.mDefaultHeight = layer.mAscent = image ? image->GetHeight() : 0;
}

ImageFont::ImageFont(MemoryImage* image, const std::string& widthsPath) : mFontData(new FontData())
{
    mFontData->AddRef();
    (void)mFontData->LoadWidthsFont(image, widthsPath);
    RebuildActiveLayers();
    mLayersPrepared = true;
}

ImageFont::ImageFont(const ImageFont& other)
    : Font(other), mFontData(other.mFontData), mSubPixelFontData(other.mSubPixelFontData),
      mActiveTags(other.mActiveTags), mLayerEnabled(other.mLayerEnabled), mLayersPrepared(other.mLayersPrepared),
      mMinDrawOrder(other.mMinDrawOrder), mMaxDrawOrder(other.mMaxDrawOrder), mScale(other.mScale),
      mUseScaledImages(other.mUseScaledImages), mPurgeLayerBits(other.mPurgeLayerBits)
{
    mFontData->AddRef();
    if (mSubPixelFontData)
        mSubPixelFontData->AddRef();
    // Fallbacks are copied as fonts of their own, so rescaling or retagging one does not reach the
    // other font; their FontData is still shared.
    for (const auto& fallback : other.mFallbackFonts)
        mFallbackFonts.emplace_back(new ImageFont(*fallback));
    // The copied entries stay valid because the layers they point to belong to data this font and
    // its fallback copies now hold as well. An unprepared list is left empty and built on demand.
    if (other.mLayersPrepared)
        mActiveLayerList = other.mActiveLayerList;
    mLayoutGeneration = NewLayoutGeneration();
}

ImageFont::~ImageFont()
{
    // Entries go first, as they point into layers owned by this font's data and by the data of its
    // fallbacks.
    mActiveLayerList.clear();
    mFallbackFonts.clear();
    if (mSubPixelFontData)
        mSubPixelFontData->Release();
    mFontData->Release();
}

std::unique_ptr<Font> ImageFont::Duplicate() const
{
    return std::make_unique<ImageFont>(*this);
}

// For callers that want to edit glyphs without touching other fonts. Only the main data becomes
// separate; fallbacks and the companion remain shared.
std::unique_ptr<ImageFont> ImageFont::DuplicateWithOwnData() const
{
    auto copy = std::make_unique<ImageFont>(*this);
    FontData* own = mFontData->Duplicate();
    // These entries still point into the shared data, so they go before the copy gives up its
    // reference to it.
    copy->mActiveLayerList.clear();
    copy->mFontData->Release();
    // No reference is added here, so Duplicate must hand over one that is already counted.
    copy->mFontData = own;
    copy->mLayersPrepared = false;
    return copy;
}

// Sameness means sharing one FontData: copies with another scale or other tags are the same font,
// while a result of DuplicateWithOwnData is not.
bool ImageFont::IsSameFont(const Font& other) const
{
    const auto* font = dynamic_cast<const ImageFont*>(&other);
    return font && font->mFontData == mFontData;
}

// ---- active layers ----

void ImageFont::Prepare()
{
    if (mLayersPrepared)
        return;
    RebuildActiveLayers();
    mLayersPrepared = true;
    // Comes after the rebuild, which reads the layers' pixels to make scaled copies.
    if (mPurgeLayerBits)
        EnablePurgeBits();
}

void ImageFont::RebuildActiveLayers()
{
    // A new number is taken even if the font holds no data and the rebuild stops right after.
    mLayoutGeneration = NewLayoutGeneration();
    if (!mFontData->mInitialized)
        return;
    mActiveLayerList.clear();
    mAscent = 0;
    // The two paddings are minima over the layers, so they start from a huge value, which is
    // turned back into 0 below if no layer lowered it. The draw orders get no such reset: with no
    // layer enabled the minimum stays above the maximum.
    mAscentPadding = 1000000;
    mHeight = 0;
    mLineSpacingOffset = 1000000;
    mMinDrawOrder = 10000;
    mMaxDrawOrder = -10000;
    AddLayersOf(*this, mScale, false);
    // Scales multiply: a font at 2 with a fallback at 0.5 draws that fallback at 1. Only the
    // fallback's own layers are added, not those of its fallbacks in turn.
    for (const auto& fallback : mFallbackFonts)
        AddLayersOf(*fallback, mScale * fallback->mScale, true);
    if (mAscentPadding == 1000000)
        mAscentPadding = 0;
    if (mLineSpacingOffset == 1000000)
        mLineSpacingOffset = 0;
}

bool ImageFont::IsLayerEnabled(const FontLayer& layer, const ImageFont& source, bool isFallback) const
{
    // An explicit switch on this font beats every tag, and it covers fallback layers of the same
    // name too. Switches set on the fallback itself are not consulted.
    auto it = mLayerEnabled.find(layer.mLayerName);
    if (it != mLayerEnabled.end())
        return it->second;
    // For a fallback layer, the tags of both fonts count: a required tag may come from either, and
    // an excluded tag in either one rules the layer out.
    for (const std::string& tag : layer.mRequiredTags)
        if (!HasTag(tag) && !(isFallback && source.HasTag(tag)))
            return false;
    for (const std::string& tag : layer.mExcludedTags)
        if (HasTag(tag) || (isFallback && source.HasTag(tag)))
            return false;
    return true;
}

void ImageFont::AddLayersOf(const ImageFont& source, float scale, bool isFallback)
{
    for (FontLayer& layer : source.mFontData->mFontLayerList) {
        if (!IsLayerEnabled(layer, source, isFallback))
            continue;
        mMinDrawOrder = std::min(mMinDrawOrder, layer.mBaseOrder);
        mMaxDrawOrder = std::max(mMaxDrawOrder, layer.mBaseOrder);
        // These give bounds on how far the layer's glyphs extend to either side of the pen, before
        // scaling. With a smallest offset of -2 and a lowest kerning of -3 the lead is -5.
        // Starting from 0 keeps the lead at or below 0 and the reach at or above it.
        int offset = 0, kerning = 0, reach = 0, kerningUp = 0;
        for (const CharData& glyph : layer.mCharData) {
            mMinDrawOrder = std::min(mMinDrawOrder, glyph.mOrder + layer.mBaseOrder);
            mMaxDrawOrder = std::max(mMaxDrawOrder, glyph.mOrder + layer.mBaseOrder);
            offset = std::min(offset, glyph.mOffset.mX);
            reach = std::max(reach, glyph.mOffset.mX + glyph.mImageRect.mWidth);
            for (const int8_t k : glyph.mKerningOffsets) {
                kerning = std::min(kerning, int(k));
                kerningUp = std::max(kerningUp, int(k));
            }
        }
        ActiveFontLayer& entry = mActiveLayerList.emplace_back();
        entry.mGlyphLead = offset + kerning;
        entry.mGlyphReach = reach + kerningUp;
        entry.mBaseLayer = &layer;
        entry.mScale = scale;
        entry.mSpacing = layer.mSpacing;
        // Companion layers are matched by name within the source font's own companion. A match
        // takes precedence over a scaled copy, since its rectangles already include the scale.
        FontLayer* companion = source.mSubPixelFontData ? source.mSubPixelFontData->FindLayer(layer.mLayerName)
                                                        : nullptr;
        if (companion)
            entry.SetSubPixelLayer(companion);
        else if (scale != 1.0f && mUseScaledImages)
            CreateScaledLayerImage(entry, scale);
        else
            RefCountWrap<MemoryImage>::Set(&entry.mImage, layer.GetMemoryImage(), false);
        // An entry without an image stays in the list and still counts for character widths, but
        // adds nothing to ascent, height or padding.
        if (!entry.mImage)
            continue;
        // The ascent is truncated while the other measures are rounded: 15 at scale 1.5 is 22 as
        // an ascent but 23 as a height.
        mAscent = std::max(mAscent, int(layer.mAscent * scale));
        const int height = layer.mHeight != 0 ? layer.mHeight : layer.mDefaultHeight;
        mHeight = std::max(mHeight, int(height * scale + 0.5f));
        mAscentPadding = std::min(mAscentPadding, int(layer.mAscentPadding * scale + 0.5f));
        mLineSpacingOffset = std::min(mLineSpacingOffset, int(layer.mLineSpacingOffset * scale + 0.5f));
    }
}

// Builds a private image holding every glyph at the new size, side by side in one row. Sizes are
// truncated, so a glyph 7 wide at 1.5 becomes 10. The rectangles are stored in mCharData order,
// and that shared index is how a glyph finds its scaled picture.
void ImageFont::CreateScaledLayerImage(ActiveFontLayer& entry, float scale)
{
    const FontLayer& layer = *entry.mBaseLayer;
    entry.mScaledCharRects.clear();
    int x = 0, height = 0;
    for (const CharData& glyph : layer.mCharData) {
        const Rect& r = glyph.mImageRect;
        const Rect scaled(x, 0, int(r.mWidth * scale), int(r.mHeight * scale));
        entry.mScaledCharRects.push_back(scaled);
        x += scaled.mWidth;
        height = std::max(height, scaled.mHeight);
    }
    auto* image = new MemoryImage();
    image->Create(x, height);
    RefCountWrap<MemoryImage>::Set(&entry.mImage, image, true);
    if (MemoryImage* source = layer.GetMemoryImage()) {
        uint32_t* bits = image->GetBits();
        // By now x is the sum of all scaled widths, which makes it the stride of the new image.
        for (size_t i = 0; i < layer.mCharData.size(); ++i)
            ResampleGlyph(*source, layer.mCharData[i].mImageRect, bits, x, entry.mScaledCharRects[i]);
        image->MarkBitsChanged();
    }
    (void)image->ConvertToPalette();
}

// Only marks the list stale, so several changes in a row cost one rebuild at the next Prepare.
void ImageFont::SetScale(float scale)
{
    if (scale == mScale)
        return;
    mScale = scale;
    mLayersPrepared = false;
}

bool ImageFont::AddTag(const std::string& tag)
{
    // Tags are stored in upper case, so adding and removing ignore case. A tag already present
    // leaves the prepared list alone.
    const std::string upper = ToUpperText(tag);
    if (HasTag(upper))
        return false;
    mActiveTags.push_back(upper);
    mLayersPrepared = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag)
{
    auto it = std::find(mActiveTags.begin(), mActiveTags.end(), ToUpperText(tag));
    if (it == mActiveTags.end())
        return false;
    mActiveTags.erase(it);
    mLayersPrepared = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag) const
{
    // The comparison is exact; a caller has to pass upper case to match what AddTag stored.
    return std::find(mActiveTags.begin(), mActiveTags.end(), tag) != mActiveTags.end();
}

void ImageFont::SetLayerEnabled(const std::string& layerName, bool enabled)
{
    // Switching a layer off is stored as well, not erased, so from here on tags no longer decide
    // for this name.
    mLayerEnabled[layerName] = enabled;
    mLayersPrepared = false;
}

DualString ImageFont::GetDefine(const DualString& name) const
{
    const DataElement* value = mFontData->FindDefine(name);
    // An unknown name gives an empty string.
    return value ? DescParser::ElementToText(value) : DualString();
}

// ---- fallbacks and companions ----

void ImageFont::AddFallbackFont(Font* font, Font* fallback, float scale, bool clearFirst)
{
    ImageFont* target = AsImageFont(font);
    ImageFont* source = AsImageFont(fallback);
    if (!target || !source)
        return;
    if (clearFirst)
        target->ClearFallbackFonts();
    // The fallback is added as a copy, so setting its scale leaves the caller's font as it was and
    // the caller may destroy its own. Glyph data stays shared between the two.
    auto copy = std::make_unique<ImageFont>(*source);
    copy->SetScale(scale);
    target->mFallbackFonts.push_back(std::move(copy));
    target->mLayersPrepared = false;
}

void ImageFont::ClearFallbackFonts()
{
    // Entries may point into the fallbacks' layers, whose data can vanish with the last font that
    // holds it.
    mActiveLayerList.clear();
    mFallbackFonts.clear();
    mLayersPrepared = false;
}

// Blanks every glyph of the first font for which the other reports a width above 0. The edit is
// made in the FontData, so all fonts sharing it lose these characters.
void ImageFont::RemoveCharsPresentIn(Font* font, Font* other)
{
    ImageFont* target = AsImageFont(font);
    if (!target || !other)
        return;
    target->Prepare();
    if (ImageFont* o = AsImageFont(other))
        o->Prepare();
    for (FontLayer& layer : target->mFontData->mFontLayerList)
        for (CharData& glyph : layer.mCharData)
            if (other->CharWidth(glyph.mChar) > 0) {
                // The slot is emptied rather than erased, so indices into mCharData, which the
                // scaled rectangles depend on, stay the same.
                glyph.mWidth = 0;
                glyph.mImageRect.mWidth = 0;
            }
    ++target->mFontData->mGlyphEdits;
}

void ImageFont::MergeFonts(Font* font, Font* other, float pointSize, int mode, bool clearFirst)
{
    ImageFont* a = AsImageFont(font);
    ImageFont* b = AsImageFont(other);
    if (!a || !b)
        return;
    // Decides which font supplies characters both have: mode 2 takes them from the other font,
    // mode 1 from the first, and any other value leaves both as they are.
    if (mode == 2)
        RemoveCharsPresentIn(b, a);
    else if (mode == 1)
        RemoveCharsPresentIn(a, b);
    if (pointSize <= 0)
        pointSize = float(a->mFontData->mDefaultPointSize);
    const int otherSize = b->mFontData->mDefaultPointSize;
    // Brings the fallback to the wanted size: 24 points over a default of 16 gives 1.5. If either
    // size is unknown, the scale stays 1.
    const float scale = (pointSize > 0 && otherSize > 0) ? pointSize / float(otherSize) : 1.0f;
    AddFallbackFont(a, b, scale, clearFirst);
}

void ImageFont::SetSubPixelFont(Font* companion, float scale)
{
    if (ImageFont* font = AsImageFont(companion))
        SetSubPixelFont(font->mFontData, scale);
}

void ImageFont::SetSubPixelFont(FontData* companion, float)
{
    // Setting the same companion again keeps the list; a null or uninitialized one merely removes
    // the current companion.
    if (companion == mSubPixelFontData)
        return;
    if (mSubPixelFontData)
        mSubPixelFontData->Release();
    mSubPixelFontData = nullptr;
    if (companion && companion->mInitialized) {
        mSubPixelFontData = companion;
        companion->AddRef();
        // Bounds are needed on both sides, because the rebuild aligns the insets of each glyph in
        // one font with those in the other.
        companion->ComputeSubPixelBounds();
        mFontData->ComputeSubPixelBounds();
    }
    mLayersPrepared = false;
}

// Shifts add up over calls and are made in the shared data, so fonts sharing it move as well. No
// rebuild is needed, as entries refer to the layers by pointer.
void ImageFont::OffsetLayers(int dx, int dy)
{
    for (FontLayer& layer : mFontData->mFontLayerList) {
        layer.mOffset.mX += dx;
        layer.mOffset.mY += dy;
    }
}

// Appends to the vector without clearing it, and covers all layers of this font's own data,
// enabled or not.
void ImageFont::GetLayerImages(std::vector<Image*>& images) const
{
    for (const FontLayer& layer : mFontData->mFontLayerList)
        if (Image* image = layer.mImage.GetImage())
            images.push_back(image);
}

// ---- per-layer settings ----

void ImageFont::SetLayerColor(const char* layer, const Color& color)
{
    // The list must be current before the colour is written, or the pending rebuild would discard
    // it. Layer names are compared without case, and fallback layers of that name are coloured
    // too.
    Prepare();
    for (ActiveFontLayer& entry : mActiveLayerList)
        if (CompareNoCase(entry.mBaseLayer->mLayerName.c_str(), layer) == 0)
            entry.mColorAddOverride = color;
}

void ImageFont::SetLayerColorMult(const char* layer, const Color& color)
{
    Prepare();
    for (ActiveFontLayer& entry : mActiveLayerList)
        if (CompareNoCase(entry.mBaseLayer->mLayerName.c_str(), layer) == 0)
            entry.mColorMultOverride = color;
}

void ImageFont::SetSpacing(int spacing)
{
    Prepare();
    // Replaces the spacing each entry took from its layer, until a rebuild brings the layer's
    // value back.
    for (ActiveFontLayer& entry : mActiveLayerList)
        entry.mSpacing = spacing;
}

int ImageFont::GetSpacing() const
{
    Self()->Prepare();
    // Reads the first entry only; layers may differ unless SetSpacing has made them equal.
    return mActiveLayerList.empty() ? 0 : mActiveLayerList.front().mSpacing;
}

void ImageFont::SetTextureGroup(int group)
{
    Prepare();
    for (ActiveFontLayer& entry : mActiveLayerList)
        if (MemoryImage* image = entry.GetImage())
            image->SetTextureGroup(group);
}

void ImageFont::PrepareImages(bool flag)
{
    Prepare();
    for (ActiveFontLayer& entry : mActiveLayerList)
        if (MemoryImage* image = entry.GetImage())
            image->Prepare(flag);
}

void ImageFont::PurgeImages()
{
    // Does not prepare the list first, so a font not yet built has nothing to purge.
    for (ActiveFontLayer& entry : mActiveLayerList)
        if (MemoryImage* image = entry.GetImage())
            image->Purge();
}

void ImageFont::EnablePurgeBits()
{
    // Remembered so that Prepare repeats this after each rebuild.
    mPurgeLayerBits = true;
    for (FontLayer& layer : mFontData->mFontLayerList) {
        MemoryImage* image = layer.GetMemoryImage();
        if (!image)
            continue;
        // An image that already has its texture gives up its bits now; the others are only
        // flagged.
        if (image->mTexture)
            image->PurgeBits();
        else
            image->mPurgeBits = true;
    }
}

void ImageFont::DisablePurgeBits()
{
    mPurgeLayerBits = false;
    for (FontLayer& layer : mFontData->mFontLayerList)
        if (MemoryImage* image = layer.GetMemoryImage())
            image->mBitsPurgeable = false;
}

// ---- measuring ----

uint16_t ImageFont::MapChar(uint32_t code) const
{
    // The map covers codes 0 to 255 only; higher codes pass through, cut to 16 bits.
    return code <= 255 ? mFontData->mCharMap[code] : static_cast<uint16_t>(code);
}

// The advance is that of the widest active layer and is never below 0. Kerning and spacing count
// only after a previous character, and are added before scaling: advance 8, kerning -1 and spacing
// 2 at scale 1.5 give 13.5, rounded to 14.
int ImageFont::CharWidthKern(uint16_t ch, uint16_t previous) const
{
    Self()->Prepare();
    const uint16_t mapped = MapChar(ch);
    const uint16_t prev = MapChar(previous);
    int widest = 0;
    for (const ActiveFontLayer& entry : mActiveLayerList) {
        const CharData& glyph = entry.mBaseLayer->GetCharData(mapped);
        int b = glyph.mWidth;
        if (prev != 0)
            b += glyph.GetKerningOffset(prev) + entry.mSpacing;
        if (entry.mScale != 1.0f)
            b = int(entry.mScale * b + 0.5f);
        widest = std::max(widest, b);
    }
    return widest;
}

// Each advance is rounded on its own, so widths add up as single characters do: two advances of 7
// at scale 1.5, without kerning or spacing, make 22 and not 21.
int ImageFont::StringWidth(const DualString& text) const
{
    int width = 0;
    uint16_t previous = 0;
    for (int32_t i = 0, n = text.Length(); i < n; ++i) {
        const uint16_t ch = static_cast<uint16_t>(text.CharAt(i));
        width += CharWidthKern(ch, previous);
        previous = ch;
    }
    return width;
}

namespace {

// True when the glyph is the character's own and gives it something: an
// advance or a picture. The slots a direct table is padded with carry their
// code but nothing else, and the fallback glyph carries another code.
bool IsGlyphOf(const CharData& glyph, uint16_t code)
{
    return code != 0 && glyph.mChar == code && (glyph.mWidth != 0 || !glyph.mImageRect.IsEmpty());
}

} // namespace

bool ImageFont::HasAllChars(const DualString& text) const
{
    // The method is const, yet a stale list has to be rebuilt before it is read.
    Self()->Prepare();
    for (int32_t i = 0, n = text.Length(); i < n; ++i) {
        const uint16_t ch = static_cast<uint16_t>(text.CharAt(i));
        bool found = false;
        // One active layer with the character is enough, and that may be a fallback's. Empty text
        // passes.
        for (const ActiveFontLayer& entry : mActiveLayerList)
            found = found || IsGlyphOf(entry.mBaseLayer->GetCharData(ch), ch);
        if (!found)
            return false;
    }
    return true;
}

void ImageFont::ReplaceMissingChars(DualString& text, uint16_t replacement) const
{
    Self()->Prepare();
    // Characters are tested one at a time and replaced in place, so the length holds. The
    // replacement itself is not checked against the font.
    for (int32_t i = 0, n = text.Length(); i < n; ++i)
        if (!HasAllChars(DualString(1, text.CharAt(i))))
            text.SetCharAt(i, replacement);
}

} // namespace Kova
