/*
 * Draws a badge's picture and money label, reports their heights, and switches the badge between a
 * picture borrowed from elsewhere and one of its own. Both setters start with ForgetPicture, so
 * mPicture is null, points at the borrowed image, or points into mOwnedPicture. Drawing and the
 * height queries go through mPicture alone and need not know who owns it.
 */
#include "game/progress/RelaxBadgeInfo.h"

#include "game/app/DrawUtils.h"
#include "game/app/NumberFormats.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"

namespace Kova {

namespace {

struct LabelLook {
    uint32_t mColor, mOutline;
};
constexpr LabelLook kRecolouredLabel = {0xEFEEED, 0x46433C};
constexpr LabelLook kPlainLabel = {0xF4EDD2, 0x6E5A0D};

} // namespace

void RelaxBadgeInfo::Draw(Graphics& g, int centreX, int y, int labelY) const
{
    if (!mPicture)
        return;
    g.DrawImage(mPicture, centreX - mPicture->GetWidth() / 2, y);
    Font* font = FONT_MEDIUM_OUTLINE2;
    if (mThreshold <= 0 || !font)
        return;
    const LabelLook& look = mVariant == 1 ? kRecolouredLabel : kPlainLabel;
    Font* savedFont = g.GetFont();
    const Color savedColor = g.GetColor();
    // The outline colour is set on the font, not on g, so it is set anew for each label; the font
    // and colour of g are put back below.
    font->SetLayerColor("Outline", Color(look.mOutline));
    g.SetFont(font);
    g.SetColor(Color(look.mColor));
    DrawStringCentered(g, FormatMoney(mThreshold, true), centreX - 2, labelY + font->GetAscent());
    g.SetFont(savedFont);
    g.SetColor(savedColor);
}

int RelaxBadgeInfo::GetImageHeight() const
{
    return mPicture ? mPicture->GetHeight() : 0;
}

int RelaxBadgeInfo::GetLabelHeight() const
{
    return mThreshold > 0 && FONT_MEDIUM_OUTLINE2 ? FONT_MEDIUM_OUTLINE2->GetHeight() : 0;
}

void RelaxBadgeInfo::SetSharedPicture(Image* picture, int variant)
{
    // The picture passed in must not be the one this badge owns, since that one is deleted here.
    ForgetPicture();
    mPicture = picture;
    mVariant = variant;
}

void RelaxBadgeInfo::SetOwnPicture(std::unique_ptr<MemoryImage> picture)
{
    ForgetPicture();
    mOwnedPicture = std::move(picture);
    mPicture = mOwnedPicture.get();
    mOwnsPicture = true;
}

void RelaxBadgeInfo::ForgetPicture()
{
    mOwnedPicture.reset();
    mPicture = nullptr;
    mOwnsPicture = false;
    mVariant = 3;
}

} // namespace Kova
