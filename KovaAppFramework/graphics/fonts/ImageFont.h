#pragma once
// The layered bitmap font that draws every text of the game: a Font over
// shared FontData, with a scale, active tags that switch layers on and off,
// per-layer overrides and fallback fonts whose layers follow its own.

#include <array>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KovaAppFramework/graphics/RefCountWrap.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/fonts/FontData.h"

namespace Kova {

class MemoryImage;
struct GlyphPlaceTable;

// One layer in use by an ImageFont: its base layer, scale, spacing, colour
// overrides and the image drawn from.
class ActiveFontLayer {
public:
    std::vector<Rect> mScaledCharRects;                   // per glyph: rect in the scaled image
    std::vector<std::array<float, 4>> mSubPixelDrawRects; // per glyph: companion x, y, width, height
    FontLayer* mBaseLayer = nullptr;                      // not owned
    FontLayer* mSubPixelLayer = nullptr;                  // companion layer, not owned
    Color mColorMultOverride{0, 0, 0, -1};                // used when its alpha is 0 or more
    Color mColorAddOverride{0, 0, 0, -1};
    float mScale = 1.0f;
    int mSpacing = 0;
    // How far left of the pen a glyph of the layer can start through its
    // own offset and kerning (0 or less), worked out when the layers are built.
    int mGlyphLead = 0;
    // How far right of the pen a glyph of the layer can end through its own
    // offset, width and kerning (0 or more), worked out with mGlyphLead.
    int mGlyphReach = 0;
    RefCountWrap<MemoryImage>* mImage = nullptr; // one reference held
    Color mDrawColor;                            // working colour of a drawing
    int mDrawMode = 0;                           // working draw mode of a drawing

    ActiveFontLayer() = default;
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer& operator=(const ActiveFontLayer& other);
    virtual ~ActiveFontLayer();

    MemoryImage* GetImage() const { return mImage ? mImage->mObject : nullptr; }
    // Draws through the companion layer's glyphs placed over the inked part of each base glyph.
    void SetSubPixelLayer(FontLayer* companion);
};

// The image font.
class ImageFont : public Font {
public:
    FontData* mFontData;                   // shared; one reference held
    FontData* mSubPixelFontData = nullptr; // companion data; one reference held
    std::list<std::unique_ptr<ImageFont>> mFallbackFonts;
    std::vector<std::string> mActiveTags;      // upper-cased
    std::map<std::string, bool> mLayerEnabled; // per layer name
    bool mLayersPrepared = false;
    // A value no other font or rebuild has had, given whenever the active
    // layers are rebuilt: text laid out with other layers is laid out again.
    uint64_t mLayoutGeneration = 0;
    std::list<ActiveFontLayer> mActiveLayerList;
    // Where the active layers put the glyphs of the common characters and
    // how far each moves the pen; made when text is laid out, and again
    // after the layers, their spacing, offsets or glyphs change. Not copied.
    std::shared_ptr<GlyphPlaceTable> mGlyphPlaces;
    int mMinDrawOrder = 10000;
    int mMaxDrawOrder = -10000;
    float mScale = 1.0f;
    bool mUseScaledImages = true;
    bool mPurgeLayerBits = false;

    // A font read from a descriptor (".bin" for the compiled form; no
    // extension picks one); test mFontData->mInitialized afterwards.
    ImageFont(FontHost* app, const std::string& path, bool cacheCompiled = false);
    // A font of one layer showing the whole image.
    ImageFont(MemoryImage* image, bool owns);
    // A font of one image strip and its widths file.
    ImageFont(MemoryImage* image, const std::string& widthsPath);
    ImageFont(const ImageFont& other);
    ImageFont& operator=(const ImageFont&) = delete;
    ~ImageFont() override;

    // The metrics prepare the layers first, so a change of scale, tags or
    // fallbacks shows at once rather than after the next measuring call.
    int GetAscent() const override { return Self()->Prepare(), mAscent; }
    int GetAscentPadding() const override { return Self()->Prepare(), mAscentPadding; }
    int GetDescent() const override { return Self()->Prepare(), mHeight - mAscent; }
    int GetHeight() const override { return Self()->Prepare(), mHeight; }
    int GetLineSpacingOffset() const override { return Self()->Prepare(), mLineSpacingOffset; }
    int GetLineSpacing() const override { return Self()->Prepare(), mHeight + mLineSpacingOffset; }
    int GetSpacing() const override;
    int StringWidth(const DualString& text) const override;
    int CharWidth(uint16_t ch) const override { return CharWidthKern(ch, 0); }
    int CharWidthKern(uint16_t ch, uint16_t previous) const override;
    void DrawString(Graphics& g, int x, int y, const DualString& text, const Color& color, const Rect& clip) override;
    void SetLayerColor(const char* layer, const Color& color) override;
    void SetLayerColorMult(const char* layer, const Color& color) override;
    void SetTextureGroup(int group) override;
    void SetSpacing(int spacing) override;
    void PrepareImages(bool flag) override;
    void PurgeImages() override;
    bool HasAllChars(const DualString& text) const override;
    void ReplaceMissingChars(DualString& text, uint16_t replacement) const override;
    std::unique_ptr<Font> Duplicate() const override;
    bool IsSameFont(const Font& other) const override;

    // Rebuilds the active layers and the metrics from the data, tags and fallbacks.
    virtual void RebuildActiveLayers();
    // Takes effect at the next Prepare.
    virtual void SetScale(float scale);
    // Tags are upper-cased; false when already active / not active.
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    // Exact comparison with the (upper-case) active tags.
    virtual bool HasTag(const std::string& tag) const;
    // The descriptor's definition of name as text, or empty.
    virtual DualString GetDefine(const DualString& name) const;
    // Rebuilds the active layers when they are out of date.
    virtual void Prepare();

    // A copy with its own FontData, so its glyphs can change alone.
    std::unique_ptr<ImageFont> DuplicateWithOwnData() const;
    void SetLayerEnabled(const std::string& layerName, bool enabled);
    // Appends a copy of fallback at scale; both must be image fonts.
    static void AddFallbackFont(Font* font, Font* fallback, float scale, bool clearFirst);
    void ClearFallbackFonts();
    // Empties the glyphs of font that other has.
    static void RemoveCharsPresentIn(Font* font, Font* other);
    static void MergeFonts(Font* font, Font* other, float pointSize, int mode, bool clearFirst);
    // Draws at fractional positions through a finer companion font.
    void SetSubPixelFont(Font* companion, float scale);
    void SetSubPixelFont(FontData* companion, float scale);
    void OffsetLayers(int dx, int dy);
    void GetLayerImages(std::vector<Image*>& images) const;
    // Keep asking the layer images to drop their 32-bit pixels / keep them.
    void EnablePurgeBits();
    void DisablePurgeBits();

private:
    // Measuring is const to callers but prepares the layers lazily.
    ImageFont* Self() const { return const_cast<ImageFont*>(this); }
    void LoadDescriptor(FontHost* app, const std::string& path, bool cacheCompiled);
    void AddLayersOf(const ImageFont& source, float scale, bool isFallback);
    bool IsLayerEnabled(const FontLayer& layer, const ImageFont& source, bool isFallback) const;
    void CreateScaledLayerImage(ActiveFontLayer& entry, float scale);
    void QueueGlyphs(int x, int y, const DualString& text);
    uint16_t MapChar(uint32_t code) const;
};

} // namespace Kova
