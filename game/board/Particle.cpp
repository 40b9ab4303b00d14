/*
 * Ages, moves and draws the built-in particle effects, with a switch on mKind choosing the
 * behaviour in both Update and Draw. Update advances mAge first, and the drawing code then derives
 * cel, flight position, fade and sway from that age, so little other state changes between ticks.
 * Only sparkles, movers and happy gas store a new position; money, speed bolts and hearts compute
 * theirs while drawing. A money popup also feeds new sparkles back into the manager that updates
 * it.
 */
#include "game/board/Particle.h"

#include "game/board/ParticleMgr.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "OruLib/TextUtil.h"
#include "OruLib/Tween.h"

#include <algorithm>
#include <cmath>

namespace Kova {

namespace {

constexpr float kPi = 3.14159265358979f;

// The picture's cel centred on (x, y), at float precision on hardware targets.
void DrawCelCentered(Graphics& g, Image* image, float x, float y, int cel)
{
    const Rect src = image->GetCellRect(cel);
    const float left = x - static_cast<float>(src.mWidth) / 2;
    const float top = y - static_cast<float>(src.mHeight) / 2;
    // Without hardware the position is truncated to whole pixels, so slow movement there advances
    // in one-pixel steps.
    if (g.mHardware)
        g.DrawImageFloat(image, left, top, src);
    else
        g.DrawImage(image, static_cast<int>(left), static_cast<int>(top), src);
}

// The picture's cel centred on (x, y), scaled about that point.
void DrawCelScaled(Graphics& g, Image* image, float x, float y, int cel, float scale)
{
    g.PushScaleAbout(scale, scale, x, y);
    DrawCelCentered(g, image, x, y, cel);
    g.PopTransform();
}

// Tints following images white at the given alpha. The clamp lets callers pass a fade value
// computed from ticks left without checking its range.
void SetAlpha(Graphics& g, int alpha)
{
    g.SetTintImages(true);
    g.SetColor(Color(255, 255, 255, std::clamp(alpha, 0, 255)));
}

} // namespace

void Particle::SetPaused(bool) {}

bool Particle::Update(ParticleMgr& manager)
{
    ++mAge;
    // The age has already advanced, so a particle of lifetime 50 starting at age 0 ends on its
    // 50th update and is never drawn at age 50. The sparkle's cel choice relies on age staying
    // below lifetime.
    if (mAge >= mLifetime && mLifetime > 0)
        return false;
    // A delayed particle only counts up to 0 here; it neither moves nor spawns anything before
    // then.
    if (mAge < 0)
        return true;
    switch (mKind) {
    case PARTICLE_SPARKLE:
    case PARTICLE_MOVER:
        mX += mVX;
        mY += mVY;
        break;
    case PARTICLE_MONEY: SpawnMoneySparkle(manager); break;
    case PARTICLE_HAPPYGAS:
        mX += mVX;
        mY += mVY;
        // Speed grows after the move, so the first step uses the starting speed and later ones
        // bend further downward.
        mVY += 0.08f;
        break;
    default: break;
    }
    return true;
}

void Particle::SpawnMoneySparkle(ParticleMgr& manager)
{
    // Sparkles come only between the 20-tick flight and the 50-tick fade of DrawMoney. With a
    // lifetime of 300 that means ages 20, 25 and so on to 245, 46 sparkles in all.
    if (mAge < 20 || mAge >= mLifetime - 50 || mAge % 5 != 0)
        return;
    Image* icon = IMAGE_POWERUP_MONEY;
    Font* font = FONT_TITLE;
    const int celWidth = icon ? icon->GetCellWidth() : 0;
    const int celHeight = icon ? icon->GetCellHeight() : 0;
    const int textWidth = font ? font->StringWidth(DualString(mText.c_str())) : 0;
    const int fontHeight = font ? font->GetHeight() : 0;
    const int ascent = font ? font->GetAscent() : 0;
    // Spans the icon, the 5 px gap and the text, so sparkles fall from anywhere along the popup.
    // The minimum of 20 also keeps the modulo below from dividing by zero when picture and font
    // are missing.
    const uint32_t range = static_cast<uint32_t>(std::max(celWidth + textWidth + 5, 20));
    RefHandle<Particle> sparkle(new Particle(PARTICLE_SPARKLE));
    sparkle->mColor = 0x88FF88;
    sparkle->mLifetime = 50;
    sparkle->mX = std::trunc(mToX + static_cast<float>(RandomNext() % range));
    sparkle->mY = std::trunc(mToY + static_cast<float>((celHeight - fontHeight) / 2 + ascent));
    // Falls at 0.2 to 1.199 px per tick.
    sparkle->mVY = static_cast<float>(RandomNext() % 1000) / 1000.0f + 0.2f;
    manager.AddParticle(sparkle.Get());
}

void Particle::Draw(Graphics& g)
{
    // The helpers below change colour, tinting, draw mode and font without restoring them; this
    // pair keeps a sparkle's additive mode from reaching the next particle.
    g.PushState();
    switch (mKind) {
    case PARTICLE_SPARKLE: DrawSparkle(g); break;
    case PARTICLE_MONEY: DrawMoney(g); break;
    case PARTICLE_SPEEDBOLT: DrawSpeedBolt(g); break;
    case PARTICLE_HAPPYGAS:
    case PARTICLE_SMILEY: DrawFadingCentered(g); break;
    case PARTICLE_HEART: DrawHeart(g); break;
    default: break;
    }
    g.PopState();
}

void Particle::DrawSparkle(Graphics& g)
{
    Image* image = IMAGE_SPARKLE;
    if (!image || mLifetime <= 0)
        return;
    g.SetDrawMode(DrawMode_Additive);
    g.SetTintImages(true);
    g.SetColor(Color(static_cast<int>(mColor >> 16 & 0xFF), static_cast<int>(mColor >> 8 & 0xFF),
                     static_cast<int>(mColor & 0xFF)));
    // Plays the columns once over the lifetime: with 5 columns and 20 ticks, age 7 shows cel 1 and
    // age 19 the last, cel 4.
    DrawCelCentered(g, image, mX, mY, mAge * image->mNumCols / mLifetime);
}

void Particle::DrawMoney(Graphics& g)
{
    Image* icon = IMAGE_POWERUP_MONEY;
    if (!icon)
        return;
    // The flight takes 20 ticks whatever the distance, then the popup rests at its target. From x
    // 220 to x 20, age 5 gives x 170.
    const float f = mAge < 20 ? static_cast<float>(mAge) / 20.0f : 1.0f;
    const int x = static_cast<int>(mFromX + (mToX - mFromX) * f);
    const int y = static_cast<int>(mFromY + (mToY - mFromY) * f);
    const int left = mLifetime - mAge;
    // Fades over the last 50 ticks: 25 left gives alpha 127. A popup needs a positive lifetime,
    // since otherwise nothing is left and it draws at alpha 0.
    SetAlpha(g, left < 50 ? left * 255 / 50 : 255);
    // The icon spins backwards: cel count - k, with 0 at k = 0.
    const int cels = icon->GetCellCount();
    // Each cel stays for 4 ticks. With 8 cels the order is 0, 7, 6 and on down to 1; k = 0 is
    // handled apart because 8 - 0 would lie past the last cel.
    const int k = (mAge / 4) % cels;
    g.DrawImageCell(icon, x, y, k == 0 ? 0 : cels - k);
    Font* font = FONT_TITLE;
    if (!font)
        return;
    g.SetFont(font);
    // Reads back the alpha set for the icon, so the text fades with it.
    g.SetColor(Color(255, 255, 255, g.GetColor().mAlpha));
    g.DrawString(DualString(mText.c_str()), x + icon->GetCellWidth() + 5,
                 y + font->GetAscent() + (icon->GetCellHeight() - font->GetHeight()) / 2 + 5);
}

void Particle::DrawSpeedBolt(Graphics& g)
{
    Image* image = IMAGE_SPEEDBOLT;
    if (!image || mLifetime <= 0)
        return;
    const float f = static_cast<float>(mAge) / static_cast<float>(mLifetime);
    g.DrawImage(image, static_cast<int>(mFromX + (mToX - mFromX) * f), static_cast<int>(mFromY + (mToY - mFromY) * f));
}

int Particle::FadeAlpha() const
{
    // With 20 fade ticks and 5 ticks left the alpha is 63. Zero fade ticks means no fade, and
    // testing for it first avoids the division by zero.
    if (mFadeTicks > 0 && mLifetime - mAge < mFadeTicks)
        return (mLifetime - mAge) * 255 / mFadeTicks;
    return 255;
}

void Particle::DrawFadingCentered(Graphics& g)
{
    Image* image = mKind == PARTICLE_HAPPYGAS ? IMAGE_POWERUP_HAPPYGAS : IMAGE_BIGSMILEY;
    if (!image)
        return;
    SetAlpha(g, FadeAlpha());
    if (mKind == PARTICLE_HAPPYGAS)
        DrawCelCentered(g, image, mX, mY, mAge / 4);
    else
        DrawCelScaled(g, image, mX, mY, 0, TweenFloat2(mAge, 0.1f, 1.4f, 1.0f, 15, 5));
}

void Particle::DrawHeart(Graphics& g)
{
    Image* image = IMAGE_HAPPY_HEART;
    if (!image)
        return;
    const int left = mLifetime - mAge;
    SetAlpha(g, left < 10 ? left * 255 / 10 : 255);
    // The phase advances 10 degrees per tick, one full sway of 10 px to either side in 36 ticks.
    // With mPhase 0, age 9 stands 10 px to the right.
    const float sway = 10.0f * std::sin(static_cast<float>(mPhase + 10 * mAge) * kPi / 180.0f);
    const float x = std::trunc(mX + sway);
    // Rises one pixel per tick. mX and mY keep the starting point, so sway and rise never
    // accumulate.
    const float y = std::trunc(mY - static_cast<float>(mAge));
    DrawCelScaled(g, image, x, y, 0, TweenFloat2(mAge, 0.1f, 1.3f, 1.0f, 20, 10));
}

} // namespace Kova
