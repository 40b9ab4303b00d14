#include "game/screens/BadgeParticle.h"

#include "game/app/NumberFormats.h"
#include "game/board/ParticleMgr.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/EndLevelScreen.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "OruLib/Tween.h"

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

uint32_t SparkColor(int kind)
{
    if (kind == BadgeParticle::kPerfect)
        return 0xFF8800;
    if (kind == BadgeParticle::kExpert)
        return 0x444444;
    return 0x88FF88;
}

/// Draws the picture centred at (x, y) scaled by s.
void DrawScaledCentered(Graphics& g, Image* image, float x, float y, float s)
{
    if (!image)
        return;
    const int w = image->GetWidth();
    const int h = image->GetHeight();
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

BadgeParticle::BadgeParticle(EndLevelScreen* screen, int kind, int bonus)
    : Particle(PARTICLE_MINIBADGE), mScreen(screen), mBadgeKind(kind), mBonusAmount(bonus)
{
    mLifetime = 0;
    mImage = kind == kPerfect ? IMAGE_LS_BADGE_PERFECT : IMAGE_LS_BADGE_EXPERT;
    const int w = mImage ? mImage->GetWidth() : 0;
    const int h = mImage ? mImage->GetHeight() : 0;
    const Rect& box = screen->mMoodBoxRect;
    mX = float(box.mX + box.mWidth - w / 2 - 12 - (kind == kExpertNudged ? 2 : 0));
    mY = float(box.mY + box.mHeight - h / 2 - 50);
    mBonusFrom = screen->mBonusShown;
    mBonusTo = mBonusFrom + bonus;
    mTotalFrom = screen->mShownTotal;
    Font* font = screen->mBadgeFont.get();
    if (bonus <= 0 || !font)
        return;
    mText = DualString("+");
    mText += FormatMoney(bonus, true);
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
    mVisible = mAge <= kActiveAge;
    if (mAge == kSparkAge && mBonusAmount > 0)
        SendSparkles(manager);
    if (mAge > kFadeStart && mAge <= kCountStart && mScreen->mBonusAlpha <= 254)
        mScreen->mBonusAlpha = TweenInt(mAge - kFadeStart, 0, 255, kFadeTicks);
    if (mAge >= kCountStart && mAge <= kCountStart + kCountTicks)
    {
        mScreen->mBonusShown = TweenInt(mAge - kCountStart, mBonusFrom, mBonusTo, kCountTicks);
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
        spark->mAge = -(i * kSparkSpread / (kSparkCount - 1));
        manager.AddParticle(spark.Get());
    }
}

void BadgeParticle::Draw(Graphics& g)
{
    if (mAge < 0)
        return;
    DrawScaledCentered(g, mImage, mX, mY, TweenFloat(mAge, 4.0f, 1.0f, kSlamTicks));
    Font* font = mScreen->mBadgeFont.get();
    if (mAge < kSlamTicks || mText.IsEmpty() || !font)
        return;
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
    const float f = TweenFloat(mAge, 0.0f, 1.0f, 10);
    mX = mFromX + (mToX - mFromX) * f;
    mY = mFromY + (mToY - mFromY) * f;
    DrawScaledCentered(g, mImage, mX, mY, TweenFloat(mAge, 1.0f, 0.4f, 10));
}

} // namespace Kova
