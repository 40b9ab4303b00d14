/*
 * Keeps the glyph tables, layers and character map of an image font, with the rules for looking
 * up, adding and copying them. A layer's glyphs sit in a table indexed by code until a new code of
 * 256 or more turns it into one sorted by code. Index 0 is the fallback glyph, which lookups
 * return for a missing code. FontData owns its layers in a list whose nodes do not move, so
 * mFontLayerMap can point into it.
 */
#include "KovaAppFramework/graphics/fonts/FontData.h"

#include <algorithm>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "OruLib/TextUtil.h"

namespace Kova {

// ---- CharData ----

void CharData::Reset()
{
    mImageRect = Rect();
    mOffset = Point();
    mWidth = 0;
    mOrder = 0;
    mKerningOffsets.clear();
    mKerningFirst = 0;
}

void CharData::SetKerningOffset(uint16_t previous, int offset)
{
    if (previous > 255)
        return;
    // The table is widened to one entry for each code below 256; entries not set read 0, which
    // means no kerning.
    if (mKerningOffsets.size() < 256)
        mKerningOffsets.resize(256, 0);
    mKerningOffsets[previous] = static_cast<int8_t>(offset);
}

void CharData::GetUVInsets(float& left, float& top, float& right, float& bottom) const
{
    const int w = mImageRect.mWidth;
    const int h = mImageRect.mHeight;
    if (w <= 0 || h <= 0) {
        left = top = 0;
        right = bottom = 1;
        return;
    }
    // A stored margin of 255 stands for 2 pixels, so in a glyph 10 pixels wide it gives a left
    // inset of 0.2 or a right edge of 0.8.
    left = (mSubPixelPad[0] / 255.0f * 2) / w;
    top = (mSubPixelPad[1] / 255.0f * 2) / h;
    right = (w - mSubPixelPad[2] / 255.0f * 2) / w;
    bottom = (h - mSubPixelPad[3] / 255.0f * 2) / h;
}

// ---- FontLayer ----

FontLayer::FontLayer(FontData* owner, const std::string& name) : mFontData(owner), mLayerName(name)
{
    // Creates the fallback glyph. Lookups index entry 0 without a size test, so the table must not
    // be empty.
    mCharData.emplace_back(0);
}

FontLayer::FontLayer(const FontLayer& other)
{
    *this = other;
}

FontLayer& FontLayer::operator=(const FontLayer& other)
{
    if (this == &other)
        return *this;
    mCharData = other.mCharData;
    // The copy still names the source's owner; AddLayer and Duplicate set their own afterwards.
    mFontData = other.mFontData;
    mLayerName = other.mLayerName;
    mImageFileName = other.mImageFileName;
    mRequiredTags = other.mRequiredTags;
    mExcludedTags = other.mExcludedTags;
    mColorMult = other.mColorMult;
    mColorAdd = other.mColorAdd;
    // Shares the entry; an unshared image is pointed at, never owned by a copy.
    mImage = other.mImage;
    mImage.mUnshared = other.mImage.mUnshared;
    mDrawMode = other.mDrawMode;
    mOffset = other.mOffset;
    mSpacing = other.mSpacing;
    mAscent = other.mAscent;
    mAscentPadding = other.mAscentPadding;
    mHeight = other.mHeight;
    mDefaultHeight = other.mDefaultHeight;
    mLineSpacingOffset = other.mLineSpacingOffset;
    mBaseOrder = other.mBaseOrder;
    mCharsDirect = other.mCharsDirect;
    mFirstChar = other.mFirstChar;
    mMinChar = other.mMinChar;
    mMaxChar = other.mMaxChar;
    mHasSubPixelBounds = other.mHasSubPixelBounds;
    return *this;
}

int FontLayer::FindSorted(uint16_t code) const
{
    // Codes outside the known range skip the search. Index 0 stands for "not found" here and in
    // the callers.
    if (code < mMinChar || code > mMaxChar)
        return 0;
    auto it = std::lower_bound(mCharData.begin(), mCharData.end(), code,
                               [](const CharData& c, uint16_t v) { return c.mChar < v; });
    if (it == mCharData.end() || it->mChar != code)
        return 0;
    return static_cast<int>(it - mCharData.begin());
}

const CharData& FontLayer::GetCharData(uint16_t code) const
{
    int index = 0;
    return GetCharDataWithIndex(code, index);
}

CharData& FontLayer::GetOrCreateCharData(uint16_t code)
{
    // The glyph handed out may be changed: text laid out before is laid out again.
    if (mFontData)
        ++mFontData->mGlyphEdits;
    int index = 0;
    GetCharDataWithIndex(code, index);
    CharData& found = mCharData[static_cast<size_t>(index)];
    // Index 0 comes back both for code 0 and for a missing code. A found glyph other than the
    // fallback has a nonzero mChar, which tells the two apart.
    if (found.mChar != 0 || code == 0)
        return found;
    if (mCharsDirect && code < 256) {
        // Fills the table up to code 255 in one go, each entry with its own code. This can move
        // the vector's storage, so glyph references obtained earlier must not be used afterwards.
        for (size_t i = mCharData.size(); i < 256; ++i)
            mCharData.emplace_back(static_cast<uint16_t>(i + mFirstChar));
        return mCharData[code];
    }
    mCharsDirect = false; // a code of 256 or more: sorted for good
    auto it = std::lower_bound(mCharData.begin(), mCharData.end(), code,
                               [](const CharData& c, uint16_t v) { return c.mChar < v; });
    it = mCharData.insert(it, CharData(code));
    // FindSorted rejects codes outside these bounds, so a glyph inserted at the end would not be
    // found without this update.
    mMinChar = mCharData.front().mChar;
    mMaxChar = mCharData.back().mChar;
    return *it;
}

void FontLayer::SetKerningPair(uint16_t previous, uint16_t next, int offset)
{
    if (previous < 256 && next < 256)
        GetOrCreateCharData(next).SetKerningOffset(previous, offset);
}

MemoryImage* FontLayer::GetMemoryImage() const
{
    return dynamic_cast<MemoryImage*>(mImage.GetImage());
}

// ---- FontData ----

FontData::FontData()
{
    ResetCharMap();
}

FontData::~FontData()
{
    ClearDefines();
}

void FontData::ResetCharMap()
{
    for (int i = 0; i < 256; ++i)
        mCharMap[size_t(i)] = static_cast<uint8_t>(i);
    // The no-break space (160) is shown as a plain space and code 1 as a hyphen.
    mCharMap[160] = 32;
    mCharMap[1] = 45;
}

void FontData::ClearDefines()
{
    // The table holds raw pointers it owns, so the values are deleted before the entries go.
    for (auto& [name, value] : mDefineTable)
        delete value;
    mDefineTable.clear();
    mDefineSizes.clear();
}

void FontData::Release()
{
    // The count starts at 0, so a holder calls AddRef first, and must not touch the object after
    // its own Release.
    if (--mRefCount <= 0)
        delete this;
}

bool FontData::Load(FontHost* app, const std::string& path)
{
    if (mInitialized)
        return false;
    // The host, header and source path are set before the file is read, because commands use them
    // while it runs: Error shows the header and LayerSetImage resolves paths against the source
    // file.
    mApp = app;
    mCommandText.Clear();
    mFontErrorHeader = "Font Descriptor Error in " + path + "\r\n";
    mSourceFile = path;
    mInitialized = LoadCommandFile(path);
    return true;
}

FontData* FontData::Duplicate() const
{
    auto* copy = new FontData();
    copy->mRefCount = 1;
    copy->mInitialized = mInitialized;
    copy->mApp = mApp;
    copy->mSourceFile = mSourceFile;
    copy->mFontErrorHeader = mFontErrorHeader;
    copy->mDefaultPointSize = mDefaultPointSize;
    copy->mCharMap = mCharMap;
    for (const FontLayer& layer : mFontLayerList) {
        FontLayer& added = copy->mFontLayerList.emplace_back(layer);
        added.mFontData = copy;
        // The map is built anew, since the pointers in the source's map lead to the source's
        // layers.
        copy->mFontLayerMap[ToUpperText(added.mLayerName)] = &added;
    }
    return copy;
}

void FontData::SetCharMap(uint16_t from, uint16_t to)
{
    if (from <= 255 && to <= 255)
        mCharMap[from] = static_cast<uint8_t>(to);
}

FontLayer* FontData::FindLayer(const std::string& upperName) const
{
    auto it = mFontLayerMap.find(upperName);
    return it == mFontLayerMap.end() ? nullptr : it->second;
}

FontLayer& FontData::AddLayer(const FontLayer& layer, bool& nameTaken)
{
    FontLayer& added = mFontLayerList.emplace_back(layer);
    added.mFontData = this;
    // A layer whose name is taken still joins the list, but FindLayer goes on returning the first
    // one.
    nameTaken = mFontLayerMap.count(added.mLayerName) != 0;
    if (!nameTaken)
        mFontLayerMap[added.mLayerName] = &added;
    return added;
}

bool FontData::Error(const DualString& message)
{
    // Without a host the message is dropped. The result is false either way, so callers can report
    // and fail in one return statement.
    if (mApp == nullptr)
        return false;
    DualString text(mFontErrorHeader);
    text += message;
    if (!mCommandText.IsEmpty()) {
        text += FormatText(" on Line %d:\r\n\r\n", mCommandLineNum);
        text += mCommandText;
    }
    mApp->ShowFontError(text);
    return false;
}

} // namespace Kova
