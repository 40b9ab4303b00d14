#pragma once

#include "KovaAppFramework/graphics/fonts/Font.h"

namespace Kova {

class ImageRegistry;

// The platform system font. On this platform a placeholder with fixed
// metrics (height 20, ascent 10) that measures every text as 0 and draws
// nothing, so code asking for a system font always gets a valid object.
class SysFont : public Font {
public:
    int mOutline = 0;    // a font resource's "outline" attribute, kept only
    Color mOutlineColor; // set by SetLayerColor ("Outline")
    int mShadowOffsetX = 1;
    int mShadowOffsetY = 1;
    Color mShadowColor;       // set by SetLayerColor ("Shadow")
    ImageRegistry* mApp;      // not owned
    bool mDrawShadow = false; // the line height grows by the shadow's vertical offset

    // Face, size and styles are accepted and not kept.
    SysFont(const char* face, int pointSize, bool bold = false, bool italic = false, bool underline = false);
    SysFont(ImageRegistry* app, const char* face, int pointSize, int script = 0, int bold = 0, int italic = 0,
            int underline = 0);
    // Copies the resource fields; the metrics are set anew.
    SysFont(const SysFont& other);

    int GetAscent() const override { return mAscent; }
    int GetDescent() const override { return GetHeight() - GetAscent(); }
    int GetHeight() const override;
    int StringWidth(const DualString& text) const override;
    void DrawString(Graphics& g, int x, int y, const DualString& text, const Color& color, const Rect& clip) override;
    // "Outline" and "Shadow" (any case) set those colours; other names are ignored.
    void SetLayerColor(const char* layer, const Color& color) override;
    std::unique_ptr<Font> Duplicate() const override;

    // Where a platform could supply a real system font; none here.
    static std::unique_ptr<Font> CreateNativeFont();
    // The placeholder, or the native font when the platform offers one.
    static std::unique_ptr<Font> Create(const char* face, int pointSize, bool bold, bool italic, bool underline);

private:
    void SetMetrics();
};

} // namespace Kova
