// The composed trophy pictures: bodies recoloured for the trophy's colour,
// flairs around them and the title below; the recolouring cache they and
// the badges share.

#include "game/progress/TrophyMgr.h"

#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/GraphicsUtil.h"
#include "KovaAppFramework/graphics/ImageFilters.h"

#include <algorithm>
#include <array>

namespace Kova {

namespace {

constexpr int kBodyCount = 7;
constexpr int kCaptionLineSpacing = 17;
/// A title wider than this wraps: the trophy page's case holds 146 px
/// inside its frame (the title's outline takes a few more), and the trophy
/// dialog stands trophies 160 px apart, so a longer line would run under the
/// next case's frame or into the next trophy's title.
constexpr int kCaptionWidth = 140;
constexpr int kTallCaption = 50;
constexpr int kTallCaptionDrop = 44;
constexpr uint32_t kCaptionColor = 0xFFFFFF;
constexpr uint32_t kCaptionOutline = 0xA01010;

struct Point2 {
    int mX, mY;
};
// Per body picture, the point the flairs are placed from.
constexpr std::array<Point2, kBodyCount> kAnchors = {{{11, 41}, {1, 46}, {4, 59}, {-16, 44}, {-4, 59}, {15, 48}, {-8, 47}}};
// Per flair bit (1 << i), its image and the offset of its top-left corner from the anchor.
struct FlairArt {
    ResourceId mImage;
    Point2 mOffset;
};
const std::array<FlairArt, kTrophyFlairCount>& Flairs()
{
    static const std::array<FlairArt, kTrophyFlairCount> flairs = {{
        {IMAGE_TROPHY_LAUREL_ID, {-18, -28}},
        {IMAGE_TROPHY_BUTTERFLYWINGS_ID, {-14, 0}},
        {IMAGE_TROPHY_RING_ID, {0, -31}},
        {IMAGE_TROPHY_HORSESHOE_ID, {-4, -38}},
        {IMAGE_TROPHY_BIRDWINGS_ID, {-13, -47}},
        {IMAGE_TROPHY_BIRDWINGSWIDE_ID, {-19, -39}},
        {IMAGE_TROPHY_BIGRIBBON_ID, {-29, -14}},
        {IMAGE_TROPHY_RIBBON_ID, {-17, -21}},
        {IMAGE_TROPHY_BIGSTAR_ID, {9, -46}},
        {IMAGE_TROPHY_CROWN_ID, {26, -37}},
        {IMAGE_TROPHY_THREESTARS_ID, {0, -43}},
    }};
    return flairs;
}

// Hue, saturation and lightness offsets of a recolouring.
struct Tint {
    int mHue, mSaturation, mLightness;
};
// [colour 1 or 2][bodies, or badges and flairs]
constexpr Tint kTints[2][2] = {{{-3, -229, 35}, {-3, -229, 22}}, {{-17, -43, -15}, {-19, -48, -15}}};

// A rectangle grown by others, kept as its edges.
struct Bounds {
    int mLeft = 0, mTop = 0, mRight = 0, mBottom = 0;
    void Add(int x, int y, int w, int h)
    {
        mLeft = std::min(mLeft, x);
        mTop = std::min(mTop, y);
        mRight = std::max(mRight, x + w);
        mBottom = std::max(mBottom, y + h);
    }
    int Width() const { return mRight - mLeft; }
    int Height() const { return mBottom - mTop; }
};

ResourceId BodyImageId(int pictureNum)
{
    return IMAGE_TROPHY_TROPHY1_ID + std::clamp(pictureNum, 1, kBodyCount) - 1;
}

} // namespace

Image* TrophyMgr::GetResourceImage(ResourceId id)
{
    Image* image = mResources ? ResourceIds::LoadImageById(*mResources, id) : ResourceIds::GetImageById(id);
    return image ? image : GetMissingImage();
}

Image* TrophyMgr::GetMissingImage()
{
    // One placeholder for every missing picture, owned here, so a missing
    // resource costs neither a leak nor a new image per request.
    if (!mMissingImage) {
        mMissingImage = std::make_unique<MemoryImage>();
        mMissingImage->Create(10, 10);
        mMissingImage->SetTransparencyFlags(true, false);
    }
    return mMissingImage.get();
}

Image* TrophyMgr::GetTintedImage(ResourceId id, int color)
{
    const int slot = id - IMAGE_TROPHY_TROPHY1_ID;
    if ((color != 1 && color != 2) || slot < 0 || slot >= kTintedImageCount)
        return GetResourceImage(id);
    std::unique_ptr<MemoryImage>& cached = mTintCache[size_t(color - 1)][size_t(slot)];
    if (cached)
        return cached.get();
    Image* source = GetResourceImage(id);
    auto* memory = dynamic_cast<MemoryImage*>(source);
    if (source == mMissingImage.get() || !memory)
        return source;
    const Tint& tint = kTints[color - 1][slot < kBodyCount ? 0 : 1];
    cached = CreateHSLAdjustedImage(*memory, tint.mHue, tint.mSaturation, tint.mLightness);
    return cached.get();
}

bool TrophyMgr::GetFlairPlacement(const TrophyInfo& trophy, int flairBit, int pass, Image*& image, int& x, int& y)
{
    if (!(trophy.mFlairs & flairBit) || (pass == -1 && flairBit >= TrophyFlair_BigStar) ||
        (pass == 1 && flairBit <= TrophyFlair_Ribbon) || trophy.mPictureNum < 1 || trophy.mPictureNum > kBodyCount)
        return false;
    int index = 0;
    while (index < kTrophyFlairCount && (1 << index) != flairBit)
        ++index;
    if (index == kTrophyFlairCount)
        return false;
    const FlairArt& art = Flairs()[size_t(index)];
    const Point2& anchor = kAnchors[size_t(trophy.mPictureNum - 1)];
    image = GetTintedImage(art.mImage, trophy.mColor);
    x = anchor.mX + art.mOffset.mX;
    y = anchor.mY + art.mOffset.mY;
    return true;
}

std::unique_ptr<MemoryImage> TrophyMgr::BuildPicture(TrophyInfo& trophy)
{
    Image* body = GetTintedImage(BodyImageId(trophy.mPictureNum), trophy.mColor);
    const int bodyHeight = body->GetHeight();
    Bounds bounds;
    bounds.Add(0, 0, body->GetWidth(), bodyHeight);
    for (int bit = 1; bit <= trophy.mFlairs && bit <= TrophyFlair_ThreeStars; bit <<= 1) {
        Image* flair = nullptr;
        int x = 0, y = 0;
        if (GetFlairPlacement(trophy, bit, 0, flair, x, y))
            bounds.Add(x, y, flair->GetWidth(), flair->GetHeight());
    }
    trophy.mPictureHeight = bounds.Height();

    Font* font = FONT_MEDIUM_OUTLINE;
    FontSpacingScope spacing(font, GetInt(trophy.mStringId, "spacing", 0));
    const int centreX = bounds.mLeft + bounds.Width() / 2;
    if (mShowCaptions && font) {
        Graphics measure;
        measure.SetFont(font);
        int widest = 0;
        const int height = measure.MeasureWrappedHeight(kCaptionWidth, trophy.mTitle, kCaptionLineSpacing, &widest);
        bounds.Add(centreX - widest / 2 - 5, bounds.mTop, widest + 10, 0);
        bounds.Add(bounds.mLeft, bounds.mTop, 0, height + bodyHeight + 8 - bounds.mTop);
    }

    auto picture = std::make_unique<MemoryImage>();
    if (bounds.Width() <= 0 || bounds.Height() <= 0)
        return picture;
    picture->Create(bounds.Width(), bounds.Height());
    picture->SetTransparencyFlags(true, true);
    Graphics g(picture.get());
    g.Translate(-bounds.mLeft, -bounds.mTop);
    for (int pass : {-1, 1}) {
        if (pass == 1)
            g.DrawImage(body, 0, 0);
        for (int bit = 1; bit <= trophy.mFlairs && bit <= TrophyFlair_ThreeStars; bit <<= 1) {
            Image* flair = nullptr;
            int x = 0, y = 0;
            if (GetFlairPlacement(trophy, bit, pass, flair, x, y))
                g.DrawImage(flair, x, y);
        }
    }
    if (mShowCaptions && font)
        DrawCaption(g, font, trophy.mTitle, centreX, bodyHeight);
    return picture;
}

void TrophyMgr::DrawCaption(Graphics& g, Font* font, const DualString& title, int centreX, int bodyHeight)
{
    font->SetLayerColor("Outline", Color(kCaptionOutline));
    g.SetFont(font);
    g.SetColor(Color(kCaptionColor));
    const int height = g.MeasureWrappedHeight(kCaptionWidth, title, kCaptionLineSpacing);
    // A title of several lines rises over the body so it still ends near the bottom.
    const int top = height > kTallCaption ? bodyHeight - height + kTallCaptionDrop : bodyHeight;
    g.DrawStringWrapped(Rect(centreX - kCaptionWidth / 2, top, kCaptionWidth, 0), title, kCaptionLineSpacing, 0);
}

void TrophyMgr::EnsurePicture(TrophyInfo& trophy)
{
    if (!trophy.mPicture)
        trophy.mPicture = BuildPicture(trophy);
}

void TrophyMgr::ReleasePictures()
{
    for (const RefHandle<TrophyInfo>& trophy : mTrophyList)
        trophy->mPicture.reset();
    for (const RefHandle<RelaxBadgeInfo>& badge : mRelaxBadges)
        badge->ForgetPicture();
    for (auto& cache : mTintCache)
        for (auto& image : cache)
            image.reset();
}

} // namespace Kova
