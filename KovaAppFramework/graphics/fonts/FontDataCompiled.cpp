// The compiled binary form of FontData, loading layer images for it, the
// widths-file fonts and the glyph margins.

#include <algorithm>
#include <cstdio>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/FontData.h"
#include "OruLib/Buffer.h"
#include "OruLib/DataSync.h"
#include "OruLib/FileUtil.h"
#include "OruLib/PFile.h"
#include "OruLib/Trace.h"

namespace Kova {

namespace {

// The call order here is the byte order in the file: red, green, blue, alpha.
void SyncColor(DataSync& sync, Color& color)
{
    sync.SyncUInt8(color.mRed);
    sync.SyncUInt8(color.mGreen);
    sync.SyncUInt8(color.mBlue);
    sync.SyncUInt8(color.mAlpha);
}

void SyncTextVector(DataSync& sync, std::vector<std::string>& texts)
{
    sync.SyncVector(texts, [](DataSync& s, std::string& text) { s.SyncText(text); });
}

// The rect lies inside the image (empty rects always do).
bool RectInside(const Rect& r, const Image& image)
{
    // An empty rect passes wherever it is placed, but a negative size still fails: width 0 with
    // height -1 is refused.
    if (r.mWidth == 0 || r.mHeight == 0)
        return r.mWidth >= 0 && r.mHeight >= 0;
    // The sums are made in 64 bits because position and size can come straight from a file, and
    // two large ints would overflow before the comparison.
    return r.mX >= 0 && r.mY >= 0 && r.mWidth > 0 && r.mHeight > 0 && int64_t(r.mX) + r.mWidth <= image.GetWidth() &&
           int64_t(r.mY) + r.mHeight <= image.GetHeight();
}

} // namespace

// ---- glyph record ----

void CharData::Sync(DataSync& sync, int version)
{
    // Up to version 5 every field is present at a fixed width, with the character code in a single
    // byte. mKerningFirst is not part of this layout; FontLayer::ConvertOldKerning rebuilds the
    // kerning after loading.
    if (version <= 5) {
        sync.SyncVector(mKerningOffsets, [](DataSync& s, int8_t& v) { s.SyncUInt8(v); });
        sync.SyncUInt8(mChar);
        sync.SyncInt32(mImageRect.mX);
        sync.SyncInt32(mImageRect.mY);
        sync.SyncInt32(mImageRect.mWidth);
        sync.SyncInt32(mImageRect.mHeight);
        sync.SyncInt32(mOffset.mX);
        sync.SyncInt32(mOffset.mY);
        sync.SyncInt32(mWidth);
        sync.SyncInt32(mOrder);
        return;
    }
    // When writing, each flag records whether a field differs from its usual value, and only
    // flagged fields follow. When reading, the flags from the file replace these. A field whose
    // flag is clear is not touched, so the record being read must still hold its defaults. A glyph
    // with code 65, a rect 8 wide and width 10 has just the third and sixth flags set.
    bool bits[7] = {mChar > 255,     !mKerningOffsets.empty(), mImageRect.mWidth > 0,
                    mOffset.mX != 0, mOffset.mY != 0,          mWidth != 0,
                    mOrder != 0};
    for (bool& bit : bits)
        sync.SyncFlag(bit);
    sync.AlignBits();
    if (bits[0])
        sync.SyncUInt16(mChar);
    else
        sync.SyncUInt8(mChar);
    if (bits[1]) {
        sync.SyncVector(mKerningOffsets, [](DataSync& s, int8_t& v) { s.SyncUInt8(v); });
        sync.SyncUInt8(mKerningFirst);
    }
    // The flag tests the width alone, so the position and height of a rect with no width are
    // dropped. The values are stored as unsigned 16-bit numbers and must fit 0 to 65535.
    if (bits[2]) {
        sync.SyncUInt16(mImageRect.mX);
        sync.SyncUInt16(mImageRect.mY);
        sync.SyncUInt16(mImageRect.mWidth);
        sync.SyncUInt16(mImageRect.mHeight);
    }
    if (bits[3])
        sync.SyncInt16(mOffset.mX);
    if (bits[4])
        sync.SyncInt16(mOffset.mY);
    if (bits[5])
        sync.SyncInt16(mWidth);
    if (bits[6])
        sync.SyncUInt8(mOrder);
}

// ---- layer record ----

void FontLayer::Sync(DataSync& sync, int version)
{
    // Both flags come first because they decide whether the first character and the margin bytes
    // follow the glyphs.
    if (version >= 6) {
        sync.SyncFlag(mCharsDirect);
        sync.SyncFlag(mHasSubPixelBounds);
        sync.AlignBits();
    }
    sync.SyncText(mLayerName);
    SyncTextVector(sync, mRequiredTags);
    SyncTextVector(sync, mExcludedTags);
    SyncColor(sync, mColorMult);
    SyncColor(sync, mColorAdd);
    for (int* v : {&mDrawMode, &mOffset.mX, &mOffset.mY, &mSpacing})
        sync.SyncInt32(*v);
    // Three integers keep their place in the layout: zeros are written, and whatever is read is
    // discarded.
    for (int i = 0; i < 3; ++i) {
        int32_t unused = 0;
        sync.SyncInt32(unused);
    }
    sync.SyncInt32(mAscent);
    sync.SyncInt32(mAscentPadding);
    // From version 5 one height stands for both fields, the explicit one winning if it is
    // positive. With mHeight 0 and mDefaultHeight 20, 20 is stored and both fields become 20, so
    // saving changes the layer as well.
    if (version >= 5) {
        int32_t height = mHeight > 0 ? mHeight : mDefaultHeight;
        sync.SyncInt32(height);
        mHeight = mDefaultHeight = height;
    } else {
        sync.SyncInt32(mHeight);
        sync.SyncInt32(mDefaultHeight);
    }
    sync.SyncInt32(mLineSpacingOffset);
    sync.SyncInt32(mBaseOrder);
    sync.SyncVector(mCharData, [version](DataSync& s, CharData& c) { c.Sync(s, version); });
    // Reading an empty glyph list has to stop here, since front() and back() are used below.
    if (sync.IsReading() && mCharData.empty())
        ThrowOruException("FontData: layer without glyphs");
    sync.SyncText(mImageFileName);
    // In versions up to 2 a glyph's position in the list is its character code, so the stored code
    // is overwritten. This must happen before the kerning conversion, which looks glyphs up by
    // code.
    if (sync.IsReading() && version <= 2)
        for (size_t i = 0; i < mCharData.size(); ++i)
            mCharData[i].mChar = static_cast<uint16_t>(i);
    if (version <= 5) {
        if (sync.IsReading()) {
            mCharsDirect = true;
            ConvertOldKerning();
        }
        return;
    }
    // Taking the range from the two ends relies on the glyphs being in ascending order of
    // character code.
    mMinChar = mCharData.front().mChar;
    mMaxChar = mCharData.back().mChar;
    if (mCharsDirect)
        sync.SyncUInt16(mFirstChar);
    // Margins follow the whole glyph list, four bytes for each glyph that has a rect width. The
    // widths are already known at this point, so reader and writer skip the same glyphs.
    if (mHasSubPixelBounds)
        for (CharData& glyph : mCharData)
            if (glyph.mImageRect.mWidth > 0)
                for (uint8_t& pad : glyph.mSubPixelPad)
                    sync.SyncUInt8(pad);
}

// Old files keep kerning on the first character of a pair, indexed by the
// following one; it now lives on the second, indexed by the previous.
void FontLayer::ConvertOldKerning()
{
    // All old tables are moved aside first. Otherwise the new entries written to a glyph later in
    // the list would be mistaken for its old ones.
    std::vector<std::vector<int8_t>> old(mCharData.size());
    for (size_t i = 0; i < mCharData.size(); ++i) {
        old[i].swap(mCharData[i].mKerningOffsets);
        mCharData[i].mKerningFirst = 0;
    }
    for (size_t i = 0; i < mCharData.size(); ++i) {
        const uint16_t first = mCharData[i].mChar;
        // The index k is the code of the following character. If glyph 65 holds -2 at index 86,
        // glyph 86 ends up with -2 for previous character 65. The bound keeps k within a 16-bit
        // code.
        for (size_t k = 0; k < old[i].size() && k <= 0xFFFF; ++k) {
            if (old[i][k] == 0)
                continue;
            int index = 0;
            GetCharDataWithIndex(static_cast<uint16_t>(k), index);
            CharData& next = mCharData[size_t(index)];
            // A lookup that ends at a glyph with code 0 adds no kerning.
            if (next.mChar != 0)
                next.SetKerningOffset(first, old[i][k]);
        }
    }
}

// ---- font data record ----

void FontData::Sync(DataSync& sync)
{
    // Writing stores this value and reading replaces it, so the range check below serves both
    // directions.
    int32_t version = kCompiledVersion;
    sync.SyncInt32(version);
    if (version < 2 || version > kCompiledVersion)
        ThrowOruException("Invalid FontData version");
    sync.SyncInt32(mDefaultPointSize);
    if (version <= 3)
        sync.SyncText(mSourceFile);
    for (uint8_t& entry : mCharMap)
        sync.SyncUInt8(entry);
    int32_t count = static_cast<int32_t>(mFontLayerList.size());
    sync.SyncInt32(count);
    if (!sync.IsReading()) {
        for (FontLayer& layer : mFontLayerList)
            layer.Sync(sync, version);
        return;
    }
    mFontLayerList.clear();
    mFontLayerMap.clear();
    for (int32_t i = 0; i < count; ++i) {
        // A count larger than the data can supply ends in an exception here instead of creating
        // layers until memory runs out. A negative count creates none.
        if (sync.GetReader()->BytesLeft() <= 0)
            ThrowOruException("FontData: data ends inside the layers");
        FontLayer& layer = mFontLayerList.emplace_back(this, "");
        layer.Sync(sync, version);
        // The map keeps the address of the list element, so elements must stay in place while more
        // are added. If two layers share a name, both remain in the list and the map finds the
        // later one.
        mFontLayerMap[layer.mLayerName] = &layer;
    }
    mInitialized = true;
    // Set after the table has been read so that the file cannot override it: the non-breaking
    // space is drawn as a space and code 1 as a hyphen.
    mCharMap[160] = 32;
    mCharMap[1] = 45;
}

// Parses into a temporary font, so a damaged file leaves the existing layers alone; only the host
// and source path have changed by then. Once the layers are taken over, a missing image or a bad
// rect leaves them in place but clears mInitialized.
bool FontData::LoadCompiled(FontHost* app, const std::string& path, const std::string& imageFolder)
{
    mApp = app;
    mSourceFile = path;
    // A file the pak lists but that cannot be read is a failed load, not an empty font.
    Buffer buffer;
    if (!ReadFileToBuffer(path, buffer))
        return false;
    FontData loaded;
    try {
        DataSync sync;
        sync.InitRead(buffer);
        loaded.Sync(sync);
    } catch (const OruException&) {
        return false;
    }
    TakeLayersFrom(loaded);
    // Without an explicit image folder, images are looked up beside the font file.
    const std::string folder = imageFolder.empty() ? PathFolder(path, true) : PathWithSlash(imageFolder, false);
    // The images must be loaded first, because the rect check compares against their sizes.
    if (!LoadLayerImages(folder) || !CheckGlyphRects())
        mInitialized = false;
    return mInitialized;
}

// Swaps the layers in instead of copying them. List and map go together because the map points
// into the list, and each layer's back pointer must be redirected before the other font is
// destroyed. The source path is replaced only if the file carried one, which happens up to version
// 3.
void FontData::TakeLayersFrom(FontData& other)
{
    mDefaultPointSize = other.mDefaultPointSize;
    mCharMap = other.mCharMap;
    if (!other.mSourceFile.empty())
        mSourceFile = other.mSourceFile;
    mFontLayerList.swap(other.mFontLayerList);
    mFontLayerMap.swap(other.mFontLayerMap);
    for (FontLayer& layer : mFontLayerList)
        layer.mFontData = this;
    mInitialized = other.mInitialized;
}

bool FontData::CheckGlyphRects()
{
    for (const FontLayer& layer : mFontLayerList) {
        const Image* image = layer.mImage.GetImage();
        // Layers without an image have nothing to compare against and are passed over, as when the
        // font was loaded without a host.
        if (!image)
            continue;
        for (const CharData& glyph : layer.mCharData)
            if (!RectInside(glyph.mImageRect, *image))
                return Error("Image rectangle out of bounds");
    }
    return true;
}

bool FontData::SaveCompiled(const std::string& path)
{
    if (!mInitialized)
        return false;
    DataSync sync;
    sync.InitWrite(1024);
    // The same routine reads and writes, so a change to the layout is made once, in Sync.
    Sync(sync);
    return WriteFileBytes(path, sync.GetWriter()->GetData(), sync.GetWriter()->GetLength());
}

bool FontData::LoadLayerImages(const std::string& folder)
{
    if (!mInitialized)
        return false;
    // Without a host the font still loads, with metrics but no pictures.
    if (mApp == nullptr)
        return true;
    for (FontLayer& layer : mFontLayerList)
        if (!layer.LoadImage(folder))
            return false;
    return true;
}

bool FontLayer::LoadImage(const std::string& folder)
{
    // With a host present, a layer that names no image makes the whole font load fail.
    if (mImageFileName.empty() || mFontData->mApp == nullptr)
        return false;
    const std::string path = PathResolve(mImageFileName, folder);
    bool created = false;
    SharedImageHandle handle = mFontData->mApp->GetSharedImage(path, created);
    if (handle.IsEmpty()) {
        DualString message("Failed to Load Image: ");
        message += path;
        return mFontData->Error(message);
    }
    auto* image = dynamic_cast<MemoryImage*>(handle.GetImage());
    // Only the call that created the shared image prepares its palette; later users take it as it
    // is. If the pixels are not there yet, the wish is left on the image as mWantPalette.
    if (created && image) {
        if (image->HasData())
            (void)image->ConvertToPalette(); // more than 256 colours: the 32-bit pixels stay
        else
            image->mWantPalette = true;
    }
    mImage = handle;
    mImage.mUnshared = handle.mUnshared;
    return true;
}

// ---- widths-file fonts ----

namespace {

// The whole text file through the file layer (pak or disk); false when it cannot be opened.
bool ReadTextFile(const std::string& path, std::string& text)
{
    PFILE* file = PFileOpen(path, "r");
    if (!file)
        return false;
    for (int c = file->GetChar(); c >= 0; c = file->GetChar())
        text.push_back(static_cast<char>(c));
    PFileClose(file);
    return true;
}

} // namespace

// Builds a one-layer font from an image strip and a text file holding the space width, the ascent,
// then pairs of character and width. With "4 12 A 7 B 6" the space is 4 wide, the ascent 12, A
// covers x 0 to 7 and B starts at x 7 with width 6.
bool FontData::LoadWidthsFont(MemoryImage* image, const std::string& path)
{
    if (mInitialized)
        return false;
    bool taken = false;
    FontLayer& layer = AddLayer(FontLayer(this, ""), taken);
    layer.mImage.SetUnshared(image);
    const int imageHeight = image ? image->GetHeight() : 0;
    layer.mDefaultHeight = layer.mAscent = imageHeight;
    std::string text;
    if (!ReadTextFile(path, text))
        return false;
    mSourceFile = path;
    const char* p = text.c_str();
    short spaceWidth = 0;
    int consumed = 0;
    // %n is filled in only when both numbers were read. With just the first number the space width
    // is still used, the ascent stays at the image height and the glyph loop does not run.
    const int header = sscanf(p, "%hd%d%n", &spaceWidth, &layer.mAscent, &consumed);
    if (header >= 1)
        layer.GetOrCreateCharData(' ').mWidth = spaceWidth;
    p += consumed;
    int x = 0;
    while (header == 2) {
        char ch[2] = {0, 0}; // "%1s" stores one character and the terminator
        int width = 0;
        consumed = 0;
        // %1s skips white space, so a space cannot be listed as a glyph and takes its width from
        // the header. A pair that is incomplete ends the list.
        if (sscanf(p, "%1s%d%n", ch, &width, &consumed) < 2 || consumed == 0)
            break;
        p += consumed;
        // The cast keeps bytes above 127 from becoming negative character codes.
        CharData& glyph = layer.GetOrCreateCharData(static_cast<unsigned char>(ch[0]));
        glyph.mImageRect = Rect(x, 0, width, imageHeight);
        glyph.mWidth = static_cast<int16_t>(width);
        x += width;
    }
    // A letter with no width borrows the other case through the character map. Each direction
    // needs one width to be zero and the other not, so two letters never map to each other. The
    // lookups also create any missing letter glyphs.
    for (int i = 0; i < 26; ++i)
        if (layer.GetOrCreateCharData('A' + i).mWidth == 0 && layer.GetOrCreateCharData('a' + i).mWidth != 0)
            mCharMap['A' + i] = static_cast<uint8_t>('a' + i);
    for (int i = 0; i < 26; ++i)
        if (layer.GetOrCreateCharData('a' + i).mWidth == 0 && layer.GetOrCreateCharData('A' + i).mWidth != 0)
            mCharMap['a' + i] = static_cast<uint8_t>('A' + i);
    mInitialized = true;
    return true;
}

// ---- glyph margins ----

bool FontData::ComputeSubPixelBounds()
{
    if (mFontLayerList.empty())
        return false;
    bool computed = false;
    for (FontLayer& layer : mFontLayerList)
        if (!layer.mHasSubPixelBounds) {
            layer.ComputeSubPixelBounds();
            computed = true;
        }
    // Reports the font once, however many layers had to be measured.
    if (computed)
        LogText("*** ImageFont Missing SubPixelCharBounds: %s\n", mSourceFile.c_str());
    return computed;
}

void FontLayer::ComputeSubPixelBounds()
{
    if (mHasSubPixelBounds)
        return;
    // Set before the image is checked, so a layer without a memory image is not tried again.
    mHasSubPixelBounds = true;
    MemoryImage* image = GetMemoryImage();
    if (!image)
        return;
    for (CharData& glyph : mCharData)
        MeasureGlyphMargins(glyph, *image);
}

namespace {

// Alpha of a pixel in bits coordinates (through the palette for indexed images).
int PixelAlpha(MemoryImage& image, int px, int py)
{
    // Rows are as long as the bits width, which is also the limit the caller uses for px. With
    // neither palette nor 32-bit pixels the result is 0, meaning transparent.
    const int stride = image.GetBitsWidth();
    const size_t i = size_t(py) * size_t(stride) + size_t(px);
    uint32_t argb = 0;
    if (image.mColorIndices && image.mColorTable)
        argb = image.mColorTable[image.mColorIndices[i]];
    else if (image.mBits)
        argb = image.mBits[i];
    return int(argb >> 24);
}

// Maps 0 to 2 pixels onto 0 to 255: a distance of 1 gives 127, and anything beyond 2 gives 255.
uint8_t MarginByte(float distance)
{
    return distance > 2 ? 255 : static_cast<uint8_t>(int(distance * 0.5f * 255));
}

} // namespace

// Finds how much empty space surrounds the visible part of a glyph, and stores it as left, top,
// right, bottom.
void FontLayer::MeasureGlyphMargins(CharData& glyph, MemoryImage& image)
{
    const Rect& r = glyph.mImageRect;
    if (r.mWidth <= 0 || r.mHeight <= 0)
        return;
    image.Prepare(false);
    if (!image.mColorIndices && !image.mBits)
        image.GetBits();
    // Each edge starts at the opposite side of the rect, so the first visible pixel pulls it in. A
    // glyph with no visible pixel keeps these values and gets wide margins.
    float top = float(r.mY + r.mHeight), left = float(r.mX + r.mWidth), right = float(r.mX), bottom = float(r.mY);
    const int w = image.GetBitsWidth(), h = image.GetBitsHeight();
    for (int py = std::max(r.mY, 0); py < std::min(r.mY + r.mHeight, h); ++py)
        for (int px = std::max(r.mX, 0); px < std::min(r.mX + r.mWidth, w); ++px) {
            const int a = PixelAlpha(image, px, py);
            if (a <= 0)
                continue;
            // Alpha counts as the covered part of a pixel. At px 10 with alpha 51, f is 0.2, so
            // the left edge falls at 10.8 when seen from the left and the right edge at 10.2 when
            // seen from the right. An opaque pixel gives 10 and 11.
            const float f = a / 255.0f;
            top = std::min(top, py + 1 - f);
            left = std::min(left, px + 1 - f);
            right = std::max(right, px + f);
            bottom = std::max(bottom, py + f);
        }
    glyph.mSubPixelPad[0] = MarginByte(left - r.mX);
    glyph.mSubPixelPad[1] = MarginByte(top - r.mY);
    // The inner maximum limits the margin to 2 pixels so that the result fits a byte. In a rect 10
    // wide, a right edge at 9 leaves 1 pixel and gives 127, while an edge at 5 counts as 2 pixels
    // and gives 255.
    glyph.mSubPixelPad[2] = static_cast<uint8_t>(
        int((r.mWidth - std::max(float(r.mWidth - 2), right - r.mX)) * 0.5f * 255));
    glyph.mSubPixelPad[3] = static_cast<uint8_t>(
        int((r.mHeight - std::max(float(r.mHeight - 2), bottom - r.mY)) * 0.5f * 255));
}

} // namespace Kova
