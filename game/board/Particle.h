#pragma once
// Short-lived visual effects of the play area: sparkles, the money popup that
// flies to the money counter, speed bolts, the happy-gas puff, the big
// smiley and rising hearts. Subclasses (kind 0) draw and move themselves.

#include "OruLib/RefCount.h"

#include <cstdint>
#include <string>

namespace Kova {

class Graphics;
class ParticleMgr;

/// What a particle is.
enum ParticleKind : int
{
    PARTICLE_NONE = 0, ///< a subclass draws and moves itself
    PARTICLE_SPARKLE = 1,
    PARTICLE_MONEY = 2,
    PARTICLE_SPEEDBOLT = 3,
    PARTICLE_MOVER = 4, ///< invisible
    PARTICLE_HAPPYGAS = 5,
    PARTICLE_SMILEY = 6,
    PARTICLE_HEART = 7,
    PARTICLE_MINIBADGE = 8,
};

class Particle : public RefCount
{
public:
    explicit Particle(int kind) : mKind(kind) {}
    ~Particle() override = default;

    /// Draws the particle by its kind (kinds 0, 4 and 8 draw nothing here).
    virtual void Draw(Graphics& g);
    /// The owner's game was paused or resumed; nothing by default.
    virtual void SetPaused(bool paused);
    /// One tick; false when the particle has ended.
    virtual bool Update(ParticleMgr& manager);

    uint32_t mColor = 0xFFFFFF; ///< packed 0xRRGGBB tint of sparkles
    bool mVisible = true;
    int mLifetime = 100; ///< 0 or less: lives until removed
    int mFadeTicks = 0;
    int mPhase = 0; ///< sway phase in degrees (hearts)
    float mX = 0;
    float mY = 0;
    float mFromX = 0;
    float mFromY = 0;
    float mToX = 0;
    float mToY = 0;
    std::string mText;
    int mKind;
    int mAge = 0; ///< negative delays the start
    float mVX = 0;
    float mVY = 0;

private:
    void SpawnMoneySparkle(ParticleMgr& manager);
    void DrawSparkle(Graphics& g);
    void DrawMoney(Graphics& g);
    void DrawSpeedBolt(Graphics& g);
    void DrawFadingCentered(Graphics& g);
    void DrawHeart(Graphics& g);
    /// Alpha of the fade over the last mFadeTicks ticks (255 before it).
    int FadeAlpha() const;
};

} // namespace Kova
