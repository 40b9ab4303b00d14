#pragma once
// The shared description of one image font: character map, layers and, per
// layer, the glyphs. Read from a descriptor in the command-list language or
// from its compiled binary form, then shared by every ImageFont made from it.

#include <array>
#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/graphics/Point.h"
#include "KovaAppFramework/graphics/Rect.h"
#include "KovaAppFramework/graphics/SharedImage.h"
#include "OruLib/DualString.h"
#include "OruLib/xml/DescParser.h"

namespace Kova {

class DataSync;
class FontData;
class Image;
class MemoryImage;

// What font data needs of the application: its shared images and its error
// box. The application object implements it; tests supply their own.
class FontHost {
public:
    virtual ~FontHost() = default;
    // The shared image of the file at path (alpha companions looked for,
    // no variant, cached); created tells whether it was loaded just now.
    // An empty handle when the file cannot be loaded.
    virtual SharedImageHandle GetSharedImage(const std::string& path, bool& created) = 0;
    // Shows a non-fatal error box.
    virtual void ShowFontError(const DualString& text) = 0;
};

// One glyph of a layer.
class CharData {
public:
    std::vector<int8_t> mKerningOffsets; // entry i: previous character mKerningFirst + i
    uint16_t mChar = 0;                  // 0 in the fallback glyph
    Rect mImageRect;                     // where the glyph lies in the layer image
    Point mOffset;                       // drawn glyph relative to the pen
    int16_t mWidth = 0;                  // advance of the pen
    int8_t mOrder = 0;                   // added to the layer's base order
    uint8_t mKerningFirst = 0;
    std::array<uint8_t, 4> mSubPixelPad{}; // transparent margins in 2/255 pixel

    CharData() = default;
    explicit CharData(uint16_t ch) : mChar(ch) {}

    // Zeroes everything but the character and the margins.
    void Reset();
    // Stores the offset for a previous character below 256.
    void SetKerningOffset(uint16_t previous, int offset);
    // Inline: text layout asks once per character and layer.
    int GetKerningOffset(uint16_t previous) const
    {
        const auto i = static_cast<uint16_t>(previous - mKerningFirst);
        return i < mKerningOffsets.size() ? mKerningOffsets[i] : 0;
    }
    // The inked part of the glyph cell as fractions (0, 0, 1, 1 for an empty rect).
    void GetUVInsets(float& left, float& top, float& right, float& bottom) const;
    // The compiled glyph record of the given file version.
    void Sync(DataSync& sync, int version);
};

// One layer of a font: glyph table, image, colours and placement.
class FontLayer {
public:
    std::vector<CharData> mCharData;
    FontData* mFontData = nullptr; // the owner, not owned
    std::string mLayerName;        // upper-cased
    std::string mImageFileName;
    std::vector<std::string> mRequiredTags;
    std::vector<std::string> mExcludedTags;
    Color mColorMult{255, 255, 255, 255};
    Color mColorAdd{0, 0, 0, 0};
    SharedImageHandle mImage;
    int mDrawMode = -1; // -1: the Graphics' own mode
    Point mOffset;
    int mSpacing = 0;
    int mAscent = 0;
    int mAscentPadding = 0;
    int mHeight = 0;        // 0: use mDefaultHeight
    int mDefaultHeight = 0; // derived from the glyphs or the image
    int mLineSpacingOffset = 0;
    int mBaseOrder = 0;
    bool mCharsDirect = true; // table indexed by code, else sorted by code
    uint16_t mFirstChar = 0;
    uint16_t mMinChar = 0;
    uint16_t mMaxChar = 0;
    bool mHasSubPixelBounds = false;

    FontLayer(FontData* owner, const std::string& name);
    // Copies every field; the image is shared, not owned.
    FontLayer(const FontLayer& other);
    FontLayer& operator=(const FontLayer& other);

    // The glyph of the code, or the fallback glyph (index 0).
    const CharData& GetCharData(uint16_t code) const;
    const CharData& GetCharDataWithIndex(uint16_t code, int& index) const
    {
        if (mCharsDirect) {
            const auto i = static_cast<uint16_t>(code - mFirstChar);
            index = i < mCharData.size() ? i : 0;
        } else {
            index = FindSorted(code);
        }
        return mCharData[static_cast<size_t>(index)];
    }
    // The glyph of the code, created when missing.
    CharData& GetOrCreateCharData(uint16_t code);
    void SetKerningPair(uint16_t previous, uint16_t next, int offset);
    // The layer image as a software image, or null.
    MemoryImage* GetMemoryImage() const;

    void Sync(DataSync& sync, int version);
    // Requests the layer image from folder through the owner's host.
    [[nodiscard]] bool LoadImage(const std::string& folder);
    void ComputeSubPixelBounds();

private:
    int FindSorted(uint16_t code) const;
    void ConvertOldKerning();
    void MeasureGlyphMargins(CharData& glyph, MemoryImage& image);
};

// The font data: a DescParser whose commands build the layers.
class FontData : public DescParser {
public:
    // Most elements one command may expand to through nested definitions.
    static constexpr int kMaxExpandedElements = 65536;
    // The compiled format written.
    static constexpr int kCompiledVersion = 7;

    bool mInitialized = false;
    std::atomic<int> mRefCount{0}; // holders; touched by the loading and main threads
    FontHost* mApp = nullptr;
    int mDefaultPointSize = 0;
    std::array<uint8_t, 256> mCharMap{};
    std::list<FontLayer> mFontLayerList; // creation order = drawing order
    // Counts the glyphs handed out for changing (and other changes to
    // glyphs), so text laid out before them is laid out again.
    uint32_t mGlyphEdits = 0;
    std::map<std::string, FontLayer*> mFontLayerMap;
    std::string mSourceFile;
    std::string mFontErrorHeader;

    FontData();
    ~FontData() override;

    void AddRef() { ++mRefCount; }
    // Deletes the data when the last holder lets go.
    void Release();

    // Reads the descriptor; false only when already initialised (test mInitialized).
    bool Load(FontHost* app, const std::string& path);
    // A copy with one reference and its own layers (definitions not copied).
    FontData* Duplicate() const;
    void SetCharMap(uint16_t from, uint16_t to);
    uint16_t MapChar(uint16_t code) const { return code < 256 ? mCharMap[code] : code; }
    FontLayer* FindLayer(const std::string& upperName) const;

    bool Error(const DualString& message) override;
    bool HandleCommand(ListDataElement& command) override;

    // The compiled form.
    void Sync(DataSync& sync);
    [[nodiscard]] bool LoadCompiled(FontHost* app, const std::string& path, const std::string& imageFolder);
    [[nodiscard]] bool SaveCompiled(const std::string& path);
    [[nodiscard]] bool LoadLayerImages(const std::string& folder);
    // A font of one image strip and a text file of character widths.
    [[nodiscard]] bool LoadWidthsFont(MemoryImage* image, const std::string& path);
    bool ComputeSubPixelBounds();

    // Appends a layer named name (upper-cased by the caller) and maps it
    // unless the name is taken; returns the new layer.
    FontLayer& AddLayer(const FontLayer& layer, bool& nameTaken);

private:
    friend class FontCommands;
    std::map<DualString, int> mDefineSizes; // expanded element count per definition

    void ResetCharMap();
    // Takes the layers, map and character map of data read into another object.
    void TakeLayersFrom(FontData& other);
    // Every glyph rect lies inside its layer's image (reported when not).
    bool CheckGlyphRects();
    void ClearDefines();
    int ExpandedSize(const DataElement* value, int depth) const;
};

} // namespace Kova
