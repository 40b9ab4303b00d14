/*
 * Gives screens and effects small helpers that are largely independent of each other. Two pieces
 * of state outlive a call: the default font pointer, which is read and replaced without a lock,
 * and the set of dumped image names, which a mutex guards. The shadow and border helpers draw
 * through the caller's Graphics and put its colour back, and the spacing scope does the same for a
 * font's spacing.
 */
#include "KovaAppFramework/graphics/GraphicsUtil.h"

#include <memory>
#include <mutex>
#include <set>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/fonts/SysFont.h"
#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "OruLib/FileUtil.h"

namespace Kova {

uint32_t GetImagePixel(MemoryImage* image, int x, int y)
{
    if (!image || x < 0 || y < 0 || x >= image->GetWidth() || y >= image->GetHeight())
        return 0;
    Point p(x, y);
    // The stored bits may differ in size from the logical image, so the point is mapped and then
    // checked again against the stored size.
    if (image->HasSeparateBitsSize())
        p = image->MapLogicalPoint(p);
    const int w = image->GetBitsWidth(), h = image->GetBitsHeight();
    if (p.mX < 0 || p.mY < 0 || p.mX >= w || p.mY >= h)
        return 0;
    const size_t i = size_t(p.mY) * size_t(w) + size_t(p.mX);
    // Images with a palette are read through their indices first; the plain bits are used only
    // when there is no palette.
    if (image->mColorIndices && image->mColorTable)
        return image->mColorTable[image->mColorIndices[i]];
    const uint32_t* bits = image->GetBits();
    return bits ? bits[i] : 0;
}

FontSpacingScope::FontSpacingScope(Font* font, int spacing, bool skipWhenZero, bool applyNow)
    : mFont(font), mValue(spacing)
{
    // Nothing has been applied on this path, so Restore will leave the font alone.
    if (!mFont || (spacing == 0 && skipWhenZero))
        return;
    // Must be read before Reapply overwrites it.
    mSaved = mFont->GetSpacing();
    if (applyNow)
        Reapply();
}

void FontSpacingScope::Apply(int spacing)
{
    mValue = spacing;
    Reapply();
}

void FontSpacingScope::Reapply()
{
    if (!mFont)
        return;
    mFont->SetSpacing(mValue);
    mApplied = true;
}

// Clearing the flag makes a second call harmless, such as the destructor's after an explicit
// Restore.
void FontSpacingScope::Restore()
{
    if (mApplied)
        mFont->SetSpacing(mSaved);
    mApplied = false;
}

namespace {
SysFont* gDefaultSysFont = nullptr;
}

SysFont* GetDefaultSysFont()
{
    if (!gDefaultSysFont)
        gDefaultSysFont = new SysFont("Tahoma", 8);
    return gDefaultSysFont;
}

void SetDefaultSysFont(SysFont* font, bool deleteOld)
{
    // Passing the current font again must not delete it, as it is about to be stored. A null font
    // makes the next GetDefaultSysFont create a new one.
    if (deleteOld && font != gDefaultSysFont)
        delete gDefaultSysFont;
    gDefaultSysFont = font;
}

bool DumpImagePng(Image* image, const std::string& name, bool force)
{
    static std::mutex mutex;
    static std::set<std::string> dumped;
    // Held until the file is written, so two threads cannot dump the same name at once.
    std::lock_guard<std::mutex> lock(mutex);
    const bool before = dumped.count(name) > 0;
    // Asking about a name must not mark it as dumped, or its first real dump would be skipped.
    if (!image)
        return before;
    if (before && !force)
        return true;
    dumped.insert(name);
    auto* memory = dynamic_cast<MemoryImage*>(image);
    if (!memory || !memory->GetBits())
        return false;
    const std::string folder = GetUserDataFolder() + "_ImageUtil/";
    CreateFolders(folder);
    const int w = memory->GetBitsWidth(), h = memory->GetBitsHeight();
    // The PNG writer takes a buffer of its own; the image's bits are copied.
    auto* bits = new uint32_t[size_t(w) * size_t(h) + 1];
    std::copy_n(memory->GetBits(), size_t(w) * size_t(h), bits);
    ImageLib::Image png(bits, w, h, true);
    return WritePngImage(folder + name + ".png", png);
}

Color LerpColor(const Color& a, const Color& b, float t)
{
    if (t <= 0)
        return a;
    if (t >= 1)
        return b;
    // Fractions are cut off: 100 and 200 at t = 0.25 give 75 + 50 = 125.
    auto mix = [t](int x, int y) { return int(float(x) * (1 - t) + float(y) * t); };
    const int alpha = (a.mAlpha != 255 || b.mAlpha != 255) ? mix(a.mAlpha, b.mAlpha) : 255;
    return Color(mix(a.mRed, b.mRed), mix(a.mGreen, b.mGreen), mix(a.mBlue, b.mBlue), alpha);
}

void DrawStringShadowed(Graphics& g, const DualString& text, int x, int y, const Color& shadow, int dx, int dy)
{
    const Color saved = g.GetColor();
    // The shadow goes first so that the text covers it where they overlap.
    g.SetColor(shadow);
    g.DrawString(text, x + dx, y + dy);
    g.SetColor(saved);
    g.DrawString(text, x, y);
}

void FillRectWithBorder(Graphics& g, int x, int y, int width, int height, const Color& borderColor)
{
    const Color saved = g.GetColor();
    g.FillRect(x, y, width, height);
    // The fill uses the caller's colour, so the border colour is set only after it, and the border
    // lies on top.
    g.SetColor(borderColor);
    g.DrawRect(x, y, width, height);
    g.SetColor(saved);
}

} // namespace Kova
