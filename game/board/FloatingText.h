#pragma once
// Texts that rise and fade: the money a paying customer leaves, shown above
// the customer.

#include "OruLib/RefCount.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kova {

class Graphics;

class FloatingText : public RefCount
{
public:
    /// One tick: moves the started text; false when its lifetime is over.
    bool Update();
    /// The text centred on (mX, mY), fading over its last 10 ticks.
    void Draw(Graphics& g) const;
    /// 255, or falling to 0 over the last 10 ticks of the lifetime.
    int GetAlpha() const;

    uint32_t mColor = 0;       ///< packed 0xRRGGBB
    int mLifetime = 0;         ///< 0 or less: endless
    int mFontId = 0;           ///< font resource id
    uint32_t mShadowColor = 0; ///< packed 0xRRGGBB; 0 = no shadow
    std::string mText;
    int mAge = 0; ///< negative delays the start
    int mWidth = 0;
    float mVX = 0;
    float mVY = 0;
    float mX = 0;
    float mY = 0;
};

class FloatingTextMgr
{
public:
    FloatingTextMgr() = default;
    virtual ~FloatingTextMgr();
    FloatingTextMgr(const FloatingTextMgr&) = delete;
    FloatingTextMgr& operator=(const FloatingTextMgr&) = delete;

    /// Measures the text with its font, takes a reference and appends it.
    void AddText(FloatingText* text);
    /// One tick of every text; ended ones are dropped.
    void Update();
    /// Every started text.
    void Draw(Graphics& g);
    void Clear() { mTexts.clear(); }
    size_t GetCount() const { return mTexts.size(); }

    std::vector<RefHandle<FloatingText>> mTexts;
};

} // namespace Kova
