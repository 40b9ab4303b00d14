/*
 * Animates a badge landing on the end-level screen and its bonus being paid into the totals shown
 * there. The age counted in Update is the one clock: it sets the slam, the sparkles, the fade of
 * the bonus row and then the count-up, while Draw reads that age and the stored positions. The
 * screen is shared state: the constructor reads its box, font and current totals, and Update
 * writes the row's alpha and both totals back. A second particle takes over a badge's image and
 * position, retires it and flies a shrinking copy to a fixed place.
 */
#include "game/screens/BadgeParticle.h"

#include "game/app/NumberFormats.h"
#include "game/board/ParticleMgr.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/EndLevelScreen.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "OruLib/Tween.h"

#include <algorithm>

namespace Kova {

namespace {

/// The badge slams down from four times its size over this many ticks.
constexpr int kSlamTicks = 20;
/// The bonus row fades in over ticks 26..65 and the bonus counts in over 65..115.
constexpr int kFadeStart = 25;
constexpr int kFadeTicks = 40;
constexpr int kCountStart = 65;
constexpr int kCountTicks = 50;
/// Repaints are asked for while the badge is this young.
constexpr int kActiveAge = 60;
/// Sparkle lifetime, and the spread of their starts.
constexpr int kSparkLife = 30;
constexpr int kSparkSpread = 10;
/// The bonus text's outline.
constexpr uint32_t kTextOutline = 0xA00000;
/// A picture badge grows in from this scale and swells by this much at most.
constexpr float kPictureStartScale = 0.2f;
constexpr float kPictureSwell = 0.2f;

uint32_t SparkColor(int kind)
{
    if (kind == BadgeParticle::kPerfect)
        return 0xFF8800;
    if (kind == BadgeParticle::kExpert)
        return 0x444444;
    // Every kind other than the two above gets this colour.
    return 0x88FF88;
}

/// Draws the picture centred at (x, y) scaled by s.
void DrawScaledCentered(Graphics& g, Image* image, float x, float y, float s)
{
    if (!image)
        return;
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    // Full size needs no transform, so the image is drawn directly; otherwise the same coordinates
    // are used and the scaling about (x, y) keeps the centre in place.
    if (s == 1.0f)
    {
        g.DrawImage(image, int(x) - w / 2, int(y) - h / 2);
        return;
    }
    g.PushScaleAbout(s, s, x, y);
    g.DrawImage(image, int(x) - w / 2, int(y) - h / 2);
    g.PopTransform();
}

} // namespace

// The fraction is not clamped: t outside 0..1 gives a point beyond a or b, so callers limit it.
FPoint LerpPoint(const FPoint& a, const FPoint& b, float t)
{
    return FPoint(a.mX + (b.mX - a.mX) * t, a.mY + (b.mY - a.mY) * t);
}

BadgeParticle::BadgeParticle(EndLevelScreen* screen, int kind, int bonus, Image* source)
    : Particle(PARTICLE_MINIBADGE), mScreen(screen), mBadgeKind(BadgeKind(kind)), mBonusAmount(bonus), mSource(source)
{
    // Update takes 0 as no time limit, so the badge stays until a lifetime is set from outside.
    mLifetime = 0;
    mImage = kind == kPicture ? source : kind == kPerfect ? IMAGE_LS_BADGE_PERFECT : IMAGE_LS_BADGE_EXPERT;
    const int w = mImage ? mImage->GetWidth() : 0;
    const int h = mImage ? mImage->GetHeight() : 0;
    if (kind == kPicture) {
        mX = kPictureX;
        mY = kPictureY;
    } else if (screen) {
        const Rect& box = screen->mMoodBoxRect;
        // The position is the badge's centre: its right edge lies 12 pixels inside the box and its
        // bottom edge 50 above the box's bottom.
        mX = float(box.mX + box.mWidth - w / 2 - 12 - (kind == kExpertNudged ? 2 : 0));
        mY = float(box.mY + box.mHeight - h / 2 - 50);
    }
    if (!screen)
        return;
    // These starting values are read once, so a badge created while another is still counting
    // would start from a half-counted amount.
    mBonusFrom = screen->mBonusShown;
    mBonusTo = mBonusFrom + bonus;
    mTotalFrom = screen->mShownTotal;
    Font* font = screen->mBadgeFont.get();
    if (bonus <= 0 || !font)
        return;
    mText = DualString("+");
    mText += FormatMoney(bonus, true);
    // Shifting by half a plus sign centres the amount itself under the badge. With a "+" 10 wide
    // and a text 60 wide, the text starts at mX - 35 and the amount spans mX - 25 to mX + 25.
    mTextX = mX - float(font->StringWidth(DualString("+"))) / 2 - float(font->StringWidth(mText)) / 2;
    mTextY = mY + float(h) / 2 + float(font->GetAscent()) - 8;
    mSparkX = mTextX;
    mSparkY = mTextY - 4;
}

bool BadgeParticle::Update(ParticleMgr& manager)
{
    ++mAge;
    if (mLifetime > 0 && mAge >= mLifetime)
        return false;
    const int pulse = mPulse;
    if (mBadgeKind == kPicture)
        mPulse = std::clamp(mPulse + (mHovered ? 1 : -1), 0, kPulseTicks);
    // A settled pulse no longer changes, so an old picture badge asks for repaints only while it
    // swells or shrinks.
    mVisible = mAge <= kActiveAge || mPulse != pulse;
    if (mAge == kSparkAge && mBonusAmount > 0)
        SendSparkles(manager);
    if (mScreen && mAge > kFadeStart && mAge <= kCountStart && mScreen->mBonusAlpha <= 254)
        mScreen->mBonusAlpha = TweenInt(mAge - kFadeStart, 0, 255, kFadeTicks);
    if (mScreen && mAge >= kCountStart && mAge <= kCountStart + kCountTicks)
    {
        mScreen->mBonusShown = TweenInt(mAge - kCountStart, mBonusFrom, mBonusTo, kCountTicks);
        // The total rises by exactly what the bonus has gained: from a bonus of 100 and a total of
        // 900, a shown bonus of 120 gives 920.
        mScreen->mShownTotal = mScreen->mBonusShown + mTotalFrom - mBonusFrom;
    }
    return true;
}

void BadgeParticle::SendSparkles(ParticleMgr& manager)
{
    const float toX = mScreen->mBonusRowX;
    const float toY = mScreen->mBonusRowY;
    for (int i = 0; i < kSparkCount; ++i)
    {
        const float f = float(i) / float(kSparkCount - 1);
        RefHandle<Particle> spark(new Particle(PARTICLE_SPARKLE));
        spark->mColor = SparkColor(mBadgeKind);
        spark->mLifetime = kSparkLife;
        spark->mX = mSparkX + (toX - mSparkX) * f;
        spark->mY = mSparkY + (toY - mSparkY) * f;
        // Negative ages stagger the starts along the line, from 0 for the first sparkle to -10 for
        // the last.
        spark->mAge = -(i * kSparkSpread / (kSparkCount - 1));
        manager.AddParticle(spark.Get());
    }
}

bool BadgeParticle::HitTest(float x, float y) const
{
    if (!mImage)
        return false;
    const float halfW = float(mImage->GetWidth()) / 2.0f, halfH = float(mImage->GetHeight()) / 2.0f;
    // Uses the unscaled size, so the swell does not widen the hit area; the right and bottom edges
    // are outside.
    return x >= mX - halfW && x < mX + halfW && y >= mY - halfH && y < mY + halfH;
}

float BadgeParticle::GetScale() const
{
    if (mBadgeKind != kPicture)
        return TweenFloat(mAge, 4.0f, 1.0f, kSlamTicks);
    return TweenFloat(mAge, kPictureStartScale, 1.0f, kSlamTicks) *
           (1.0f + kPictureSwell * float(mPulse) / float(kPulseTicks));
}

void BadgeParticle::Draw(Graphics& g)
{
    if (mAge < 0)
        return;
    if (mBadgeKind == kPicture)
    {
        // Smoothly scaled: the picture is shown larger and smaller than its size.
        g.PushState();
        g.SetNearestStretch(false);
        DrawScaledCentered(g, mImage, mX, mY, GetScale());
        g.PopState();
        return;
    }
    DrawScaledCentered(g, mImage, mX, mY, GetScale());
    Font* font = mScreen->mBadgeFont.get();
    if (mAge < kSlamTicks || mText.IsEmpty() || !font)
        return;
    // The text waits for the slam to end, then fades in over 5 ticks.
    const int alpha = TweenInt(mAge - kSlamTicks, 0, 255, 5);
    font->SetLayerColor("outline", Color(kTextOutline, alpha));
    g.SetFont(font);
    g.SetColor(Color(255, 255, 255, alpha));
    g.DrawString(mText, int(mTextX), int(mTextY));
}

MiniBadgeParticle::MiniBadgeParticle(BadgeParticle& old) : Particle(PARTICLE_MINIBADGE), mImage(old.mImage)
{
    mLifetime = 0;
    mFromX = mX = old.mX;
    mFromY = mY = old.mY;
    mToX = 580.0f;
    mToY = old.mBadgeKind == BadgeParticle::kExpertNudged ? 160.0f : 220.0f;
    // Makes the old badge's next Update return false, as its age then passes this limit; an age of
    // 0 would instead mean no limit.
    old.mLifetime = old.mAge;
}

bool MiniBadgeParticle::Update(ParticleMgr& manager)
{
    if (!Particle::Update(manager))
        return false;
    mVisible = mAge <= 10;
    return true;
}

void MiniBadgeParticle::Draw(Graphics& g)
{
    // The flight ends at its place: the fraction stops at 1.
    const FPoint at = LerpPoint(FPoint(mFromX, mFromY), FPoint(mToX, mToY), TweenFloat(mAge, 0.0f, 1.0f, 10));
    // Computed from the fixed end points and the age, so drawing twice in a tick does not move the
    // badge further.
    mX = at.mX;
    mY = at.mY;
    DrawScaledCentered(g, mImage, mX, mY, TweenFloat(mAge, 1.0f, 0.4f, 10));
}

} // namespace Kova
