/*
 * Stands in for a real system font with constant metrics, to which only the shadow's vertical
 * offset is added. The constructors all finish by calling SetMetrics, so a font can be measured as
 * soon as it exists. Create builds such an object first and gives it up only if CreateNativeFont
 * returns something.
 */
#include "KovaAppFramework/graphics/fonts/SysFont.h"

#include <cstdlib>

#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "OruLib/TextUtil.h"

namespace Kova {

SysFont::SysFont(const char*, int, bool, bool, bool) : mApp(&ImageRegistry::Get())
{
    SetMetrics();
}

SysFont::SysFont(ImageRegistry* app, const char*, int, int, int, int, int) : mApp(app)
{
    SetMetrics();
}

// The Font base is default-constructed, not copied, so SetMetrics has to supply the inherited
// height and ascent again.
SysFont::SysFont(const SysFont& other)
    : Font(), mOutline(other.mOutline), mOutlineColor(other.mOutlineColor), mShadowOffsetX(other.mShadowOffsetX),
      mShadowOffsetY(other.mShadowOffsetY), mShadowColor(other.mShadowColor), mApp(other.mApp),
      mDrawShadow(other.mDrawShadow)
{
    SetMetrics();
}

void SysFont::SetMetrics()
{
    mHeight = 20;
    mAscent = 10;
}

int SysFont::GetHeight() const
{
    // An upward shadow needs room too, hence the absolute value: an offset of -3 gives 23, and
    // GetDescent then rises from 10 to 13.
    return mDrawShadow ? mHeight + std::abs(mShadowOffsetY) : mHeight;
}

int SysFont::StringWidth(const DualString&) const
{
    return 0;
}

void SysFont::DrawString(Graphics&, int, int, const DualString&, const Color&, const Rect&) {}

void SysFont::SetLayerColor(const char* layer, const Color& color)
{
    if (CompareNoCase(layer, "Outline") == 0)
        mOutlineColor = color;
    else if (CompareNoCase(layer, "Shadow") == 0)
        mShadowColor = color;
}

std::unique_ptr<Font> SysFont::Duplicate() const
{
    return std::make_unique<SysFont>(*this);
}

std::unique_ptr<Font> SysFont::CreateNativeFont()
{
    return nullptr;
}

std::unique_ptr<Font> SysFont::Create(const char* face, int pointSize, bool bold, bool italic, bool underline)
{
    std::unique_ptr<Font> font = std::make_unique<SysFont>(face, pointSize, bold, italic, underline);
    // A null result fails this test and leaves the placeholder in place.
    if (std::unique_ptr<Font> native = CreateNativeFont())
        font = std::move(native);
    return font;
}

} // namespace Kova
