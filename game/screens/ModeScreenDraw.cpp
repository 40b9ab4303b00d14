// Drawing of the mode screen: the background, the title sign with its two
// neon words, the Challenge boxes and the Relax totals and badge panel.

#include "game/screens/ModeScreen.h"

#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/GraphicsUtil.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/controls/SimpleCheckbox.h"
#include "OruLib/TextUtil.h"
#include "game/app/DrawUtils.h"
#include "game/app/MyApp.h"
#include "game/app/NumberFormats.h"
#include "game/app/TozzleProfile.h"
#include "game/levels/LevelSettings.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"

namespace Kova {

namespace {

constexpr uint32_t kBoxTextColor = 0xA00000;
constexpr uint32_t kRelaxBoxTextColor = 0x383838;
constexpr int kPanelX = 538;
constexpr int kPanelY = 237;
// The centre lies 90 pixels right of kPanelX and is not worked out from it, so moving the panel
// means changing both.
constexpr int kPanelCentreX = 628;
// Baseline of the first of the two lines at the panel's foot; the amount goes one line of the
// medium font below it.
constexpr int kPanelBottomText = 454;
constexpr int kHugeThreshold = 1000000;

/// Where a medal star sits in its box, gold, silver and bronze being
/// drawn so that each is centred on the same point.
struct StarPlace
{
    Image* mImage;
    int mX;
    int mY;
};

// Takes a medal of 0 or more, where 2 is gold and 1 is silver. Any other number gives bronze, so
// the caller has to sort out the negative "no medal" value first.
StarPlace GetStar(int medal)
{
    switch (medal) {
    case 2: return {IMAGE_MODE_GOLDSTAR, 23, 40};
    case 1: return {IMAGE_MODE_SILVERSTAR, 33, 51};
    default: return {IMAGE_MODE_BRONZESTAR, 42, 60};
    }
}

} // namespace

std::unique_ptr<Font> ModeScreen::Recoloured(Font* font, const char* firstLayer, const Color& first,
                                             const char* secondLayer, const Color& second)
{
    // A missing font gives null instead of a copy, so whoever holds the result has to test it
    // before asking for its measures.
    if (!font)
        return nullptr;
    std::unique_ptr<Font> copy = font->Duplicate();
    copy->SetLayerColor(firstLayer, first);
    copy->SetLayerColor(secondLayer, second);
    return copy;
}

void ModeScreen::Draw(Graphics* g)
{
    // Painted back to front: the background covers the whole picture first, and the title and the
    // mode's own parts go over it.
    g->DrawImage(IMAGE_MODE_BACKGROUND, 0, 0);
    DrawTitle(g);
    if (mMode) {
        for (int i = 0; i < kLevelCount; ++i)
            DrawChallengeBox(g, i);
        return;
    }
    DrawRelax(g);
    DrawRelaxPanel(g);
}

void ModeScreen::DrawTitle(Graphics* g)
{
    const int title = mMode ? StringId::kModeChallengeTitle : StringId::kModeRelaxTitle;
    g->DrawImage(mMode ? IMAGE_MODE_CHALLENGE : IMAGE_MODE_RELAX, GameStrings::GetInt(title, "x", 0),
                 GameStrings::GetInt(title, "y", 0));
    // With the lights off, the plain sign drawn above is all that shows. Lit words are laid over
    // it one by one, so a word left out in its dark moment shows the unlit sign beneath.
    if (!mLightsOn)
        return;
    // A timer that is on is in the dark moment of its flicker.
    for (int i = 0; i < 2; ++i) {
        const Rect r = LightRect(i);
        if (!mLightTimers[size_t(i)].mOn && LightImage(i))
            g->DrawImage(LightImage(i), r.mX, r.mY);
    }
}

Image* ModeScreen::LightImage(int index) const
{
    if (index == 0)
        return mMode ? IMAGE_MODE_CHALLENGE_ON : IMAGE_MODE_RELAX_ON;
    return mMode ? IMAGE_MODE_CHALLENGEMODE_ON : IMAGE_MODE_RELAXMODE_ON;
}

Rect ModeScreen::LightRect(int index) const
{
    const int title = mMode ? StringId::kModeChallengeTitle : StringId::kModeRelaxTitle;
    Point at = index == 0 ? (mMode ? Point(140, 13) : Point(194, 16)) : (mMode ? Point(451, 18) : Point(394, 16));
    // The built-in positions stand unless gLocalize is set. Then the title string may move each
    // word, x1 and y1 for word 0, x2 and y2 for word 1. An attribute that is missing keeps its
    // built-in number: a Relax title without x2 leaves word 1 at x 394.
    if (gLocalize) {
        const char* x = index == 0 ? "x1" : "x2";
        const char* y = index == 0 ? "y1" : "y2";
        at = Point(GameStrings::GetInt(title, x, at.mX), GameStrings::GetInt(title, y, at.mY));
    }
    const Image* image = LightImage(index);
    // A picture that is not there still gives its position, with an empty size, so callers need no
    // null test to use the rectangle.
    return image ? Rect(at.mX, at.mY, image->mWidth, image->mHeight) : Rect(at.mX, at.mY, 0, 0);
}

void ModeScreen::DrawChallengeBox(Graphics* g, int index)
{
    const Rect box = GetBoxRect(index);
    g->DrawImageTiledBox(box, IMAGE_LS_BOX);

    if (Font* font = mBoxTitleFont.get()) {
        // A long name is set tighter by its "spacing" (as on the fame screen's
        // level buttons, in the same font), so it keeps clear of the box's frame.
        const int nameId = StringId::ModeLevelName(index);
        FontSpacingScope spacing(font, GameStrings::GetInt(nameId, "spacing", 0));
        g->SetFont(font);
        g->SetColor(Color(0xFFFFFF));
        DrawStringCentered(*g, GameStrings::Get(nameId), box.mX + kBoxWidth / 2, box.mY + font->GetAscent() + 14);
    }
    // This has to come before the medal and score below: mLevels starts out filled with null, and
    // the level is used there without a test of its own.
    if (!IsLevelOpen(index)) {
        // The lock is centred and then lowered by 15 to keep clear of the title. A lock 60 high
        // starts at (185 - 60) / 2 + 15 = 77 below the box's top.
        if (Image* lock = IMAGE_MODE_LOCK)
            g->DrawImage(lock, box.mX + (kBoxWidth - lock->GetWidth()) / 2,
                         box.mY + (kBoxHeight - lock->GetHeight()) / 2 + 15);
        return;
    }
    // Without a profile the box reads as a best score of 0.
    const int best = mProfile ? mProfile->mChallengeBest[size_t(index)] : 0;
    const LevelSettings* level = mLevels[size_t(index)];
    const int medal = level->GetMedal(best);
    if (medal >= 0) {
        const StarPlace star = GetStar(medal);
        g->DrawImage(star.mImage, box.mX + star.mX, box.mY + star.mY);
    }
    g->SetColor(Color(kBoxTextColor));
    if (Font* small = mSmallFont.get()) {
        g->SetFont(small);
        DrawStringCentered(*g, GameStrings::Get(StringId::kModeBestScore), box.mX + kBoxWidth / 2,
                           box.mY + small->GetAscent() + 45);
    }
    g->SetFont(mMediumFont.get());
    DrawStringCentered(*g, FormatMoney(best, true), box.mX + kBoxWidth / 2, box.mY + 74);
    // The lines below are for a player without a medal: they name the bronze amount, the first one
    // to reach. With a medal, the star has already told the result.
    if (medal >= 0)
        return;
    const DualString goal = GameStrings::Format(StringId::kModeNoMedal, FormatMoney(level->mMedalBronze, true));
    g->DrawStringWrapped(Rect(box.mX, box.mY + 85, kBoxWidth, kBoxHeight), goal, 17, 0);
}

void ModeScreen::DrawRelax(Graphics* g)
{
    g->DrawImage(IMAGE_MODE_CHECKER_SEPARATOR, 43, 208);
    g->SetFont(mLabelFont.get());
    g->SetColor(Color(kRelaxBoxTextColor));
    g->DrawString(GameStrings::Format(StringId::kModeRelaxMoney, FormatMoney(GetRelaxMoneyShown(), true)), 100, 195);
    const int served = mProfile ? mProfile->GetRelaxServed2() : 0;
    g->DrawString(GameStrings::Format(StringId::kModeRelaxServed, FormatThousands(served)), 500, 195);
    // The icon's right edge is held at x 495, five pixels before the served text at 500, whatever
    // its width; one 40 wide starts at 455.
    if (Image* icon = IMAGE_MODE_SERVED_ICON_BIG)
        g->DrawImage(icon, 495 - icon->GetWidth(), 175);

    // The headings take their place from the first radio of each column, so they follow the
    // layout. Both use the level column's height, which keeps them on one line.
    const SimpleCheckbox* level = mLevelRadios[0].get();
    const SimpleCheckbox* meal = mMealRadios[0].get();
    if (!level || !meal)
        return;
    if (Font* font = mHeadingFont.get()) {
        g->SetFont(font);
        g->SetColor(Color(0xFFFFFF));
        g->DrawString(GameStrings::Get(StringId::kModeLevelHeading), level->mX, level->mY - 15);
        g->DrawString(GameStrings::Get(StringId::kModeMealHeading), meal->mX, level->mY - 15);
    }
}

void ModeScreen::DrawRelaxPanel(Graphics* g)
{
    g->DrawImage(IMAGE_MODE_RELAX_PANEL, kPanelX, kPanelY);
    Font* small = mSmallFont.get();
    if (!small)
        return;
    // No badge counts as height 0. The panel then shows its heading alone, without the next
    // threshold, since that is read from the badge.
    const int pictureHeight = mBadge ? mBadge->GetImageHeight() : 0;
    const bool tall = pictureHeight > 100;
    const int heading = kPanelY + small->GetAscent() + (tall ? 17 : 22);
    g->SetFont(small);
    g->SetColor(Color(kRelaxBoxTextColor));
    DrawStringCentered(*g, GameStrings::Get(StringId::kModeBadgeHeading), kPanelCentreX, heading);
    if (!mBadge || pictureHeight <= 0)
        return;

    const int labelHeight = mBadge->GetLabelHeight();
    int areaTop = heading + small->GetDescent();
    if (tall)
        areaTop -= 12;
    else if (labelHeight == 0)
        areaTop -= 20;
    const int bottom = kPanelY + 165;
    // A tall picture is centred as if it had no label, because the two may overlap. The last value
    // passed to Draw is the picture's bottom, shifted for tall ones by 14 less the label height: a
    // 20 high label moves it 6 up.
    const int top = tall ? areaTop + (bottom - areaTop - pictureHeight) / 2
                         : areaTop + (bottom - labelHeight - areaTop - pictureHeight) / 2;
    mBadge->Draw(*g, kPanelCentreX, top, top + pictureHeight + (tall ? 14 - labelHeight : 0));

    Font* medium = mMediumFont.get();
    g->SetFont(medium);
    g->SetColor(Color(kRelaxBoxTextColor));
    const int next = mBadge->mNextThreshold;
    // A next threshold of 0 marks the last badge, so there is no amount to name.
    if (next == 0) {
        DrawStringCentered(*g, GameStrings::Get(StringId::kModeAllBadges), kPanelCentreX, kPanelBottomText);
        return;
    }
    DrawStringCentered(*g, GameStrings::Get(StringId::kModeNextBadge), kPanelCentreX, kPanelBottomText);
    // Exactly 1000000 is still written as money; only a larger threshold is replaced by the text.
    const DualString amount = next > kHugeThreshold ? GameStrings::Get(StringId::kBadgeHuge) : FormatMoney(next, true);
    DrawStringCentered(*g, amount, kPanelCentreX, kPanelBottomText + (medium ? medium->GetHeight() : 0));
}

} // namespace Kova
