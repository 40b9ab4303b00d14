// The developer overlay's font, images and frame counter.

#include "KovaAppFramework/app/StatusOverlay.h"

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/fonts/SysFont.h"
#include "KovaAppFramework/platform/Platform.h"

namespace Kova {

StatusOverlay::StatusOverlay() = default;
// Defined here, where Font and MemoryImage are complete types, because unique_ptr needs that to
// delete them.
StatusOverlay::~StatusOverlay() = default;

Font* StatusOverlay::GetFont(Platform& platform)
{
    if (!mFont && !mFontTried) {
        // Set before the attempt, so a platform that returns no font is asked only once.
        mFontTried = true;
        mFont.reset(platform.CreateSysFont(DualString("Tahoma"), 8, false, false, false));
    }
    return mFont.get();
}

Font* StatusOverlay::SetFont(const Font& font)
{
    // The images were sized for the old font's height; DrawText makes new ones on its next call.
    mImages[0].reset();
    mImages[1].reset();
    mFont = font.Duplicate();
    mFontTried = true;
    return mFont.get();
}

void StatusOverlay::Restart(uint32_t now)
{
    mFrames = 0;
    mRate = 0;
    mTimerStart = now;
    mFirstMeasurement = true;
}

void StatusOverlay::DrawText(int index, const DualString& text)
{
    if (!mFont)
        return;
    std::unique_ptr<MemoryImage>& image = mImages[index];
    if (!image) {
        image = std::make_unique<MemoryImage>();
        // The height is fixed at creation: a font 13 high gives an image 17 high. Later calls
        // reuse the image and paint over it.
        image->Create(kImageWidth, mFont->GetHeight() + 4);
    }
    Graphics g(image.get());
    g.SetColor(Color(0, 0, 0, 255));
    g.FillRect(0, 0, image->mWidth, image->mHeight);
    g.SetColor(Color(255, 255, 255, 255));
    g.SetFont(mFont.get());
    g.DrawString(text, 2, mFont->GetAscent());
}

} // namespace Kova
