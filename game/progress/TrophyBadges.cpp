// The 20 relax badges of the trophy manager: thresholds, the badge a relax
// money total reaches, and the badge pictures.

#include "game/progress/TrophyMgr.h"

#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"

#include <array>

namespace Kova {

namespace {

// The values must rise from left to right: GetBadgeForScore searches down from the top and
// GetNextBadgeThreshold up from the bottom, and both stop at the first match. The leading 0 lets
// any score from 0 up reach a badge.
constexpr std::array<int, TrophyMgr::kBadgeCount> kBadgeThresholds = {
    0,     500,    1000,   2500,   5000,   7500,   10000,  15000,  30000,  50000,
    75000, 100000, 150000, 200000, 275000, 375000, 500000, 750000, 1000000, 10000000};
constexpr int kBadgeTextWidth = 150;
constexpr uint32_t kBadgeTextColor = 0xEFEEED;
constexpr uint32_t kBadgeTextOutline = 0x46433C;

} // namespace

void TrophyMgr::CreateRelaxBadges()
{
    mRelaxBadges.clear();
    for (int i = 0; i < kBadgeCount; ++i) {
        RefHandle<RelaxBadgeInfo> badge(new RelaxBadgeInfo());
        badge->mThreshold = kBadgeThresholds[size_t(i)];
        badge->mPrevThreshold = i > 0 ? kBadgeThresholds[size_t(i - 1)] : 0;
        badge->mNextThreshold = i + 1 < kBadgeCount ? kBadgeThresholds[size_t(i + 1)] : 0;
        mRelaxBadges.push_back(badge);
    }
}

// Finds the highest badge whose threshold does not exceed the score and gives it a picture on
// first use. A score of 2600 stops at badge 3 (2500), and exactly 2500 does too; a negative score
// gives null. The badge stays owned by mRelaxBadges.
RelaxBadgeInfo* TrophyMgr::GetBadgeForScore(int score)
{
    for (int i = GetBadgeCount() - 1; i >= 0; --i) {
        RelaxBadgeInfo& badge = *mRelaxBadges[size_t(i)];
        if (badge.mThreshold > score)
            continue;
        EnsureBadgePicture(badge, i);
        return badge.mPicture ? &badge : nullptr;
    }
    return nullptr;
}

int TrophyMgr::GetNextBadgeThreshold(int score, int* previous) const
{
    int i = 0;
    while (i < GetBadgeCount() && mRelaxBadges[size_t(i)]->mThreshold <= score)
        ++i;
    // i is now the first badge above the score and i - 1 the one reached, so previous gets the
    // threshold below the reached badge. For 2600, i is 4: the result is 5000 and previous is
    // 1000.
    if (previous)
        *previous = i > 1 ? mRelaxBadges[size_t(i - 2)]->mThreshold : 0;
    return i < GetBadgeCount() ? mRelaxBadges[size_t(i)]->mThreshold : 0;
}

void TrophyMgr::EnsureBadgePicture(RelaxBadgeInfo& badge, int i)
{
    if (badge.mPicture)
        return;
    if (i == 0) {
        badge.SetOwnPicture(BuildBadgeTextPicture());
        return;
    }
    // Odd badges show their image recoloured, the even one above it plain;
    // the last badge has no partner and stays plain.
    const int variant = (i % 2 == 1 && badge.mNextThreshold != 0) ? 1 : 0;
    // Two badges share one image: 1 and 2 use the first, 3 and 4 the second, and 19 the tenth. The
    // image ids must therefore stay consecutive.
    const ResourceId id = i < 0    ? IMAGE_TROPHY_BADGE1_ID
                          : i > 20 ? IMAGE_TROPHY_BADGE10_ID
                                   : ResourceId(IMAGE_TROPHY_BADGE1_ID + (i - 1) / 2);
    badge.SetSharedPicture(GetTintedImage(id, variant), variant);
}

std::unique_ptr<MemoryImage> TrophyMgr::BuildBadgeTextPicture()
{
    auto picture = std::make_unique<MemoryImage>();
    Font* font = FONT_MEDIUM_OUTLINE2;
    const DualString text = GetText(StringId::kBadgeZero);
    Graphics measure;
    measure.SetFont(font);
    int widest = 0;
    // The text is measured before Create, since the picture is sized to fit it. Without a font the
    // result is an empty picture of 10 by 5, which still counts as a picture and is not built
    // again.
    const int height = font ? measure.MeasureWrappedHeight(kBadgeTextWidth, text, -1, &widest) : 0;
    picture->Create(widest + 10, height + 5);
    picture->SetTransparencyFlags(true, true);
    if (!font)
        return picture;
    Graphics g(picture.get());
    font->SetLayerColor("Outline", Color(kBadgeTextOutline));
    g.SetFont(font);
    g.SetColor(Color(kBadgeTextColor));
    // The box keeps the width used for measuring, so the lines break in the same places, and is
    // centred on the picture. With a widest line of 90 the picture is 100 wide and the box starts
    // at -25.
    g.DrawStringWrapped(Rect((widest + 10) / 2 - kBadgeTextWidth / 2, 0, kBadgeTextWidth, 0), text, -1, 0);
    return picture;
}

} // namespace Kova
