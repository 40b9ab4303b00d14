#pragma once
// Owns a list of particles, ages them once per game tick and draws them,
// oldest first. The board owns one; the end-level screen another.

#include "game/app/GameQueries.h"
#include "game/board/Particle.h"
#include "KovaAppFramework/graphics/Point.h"
#include "OruLib/RefCount.h"

#include <cstdint>
#include <vector>

namespace Kova {

class Graphics;

class ParticleMgr : public BoardParticles
{
public:
    ParticleMgr() = default;
    ~ParticleMgr() override;
    ParticleMgr(const ParticleMgr&) = delete;
    ParticleMgr& operator=(const ParticleMgr&) = delete;

    /// Takes a reference and appends the particle.
    void AddParticle(Particle* particle);
    /// One tick: unpauses, updates every particle and drops the ended ones.
    void Update();
    /// Every started particle (age 0 or more), oldest first.
    void Draw(Graphics& g);
    /// Drops every particle; dirty, not paused.
    void Clear();
    /// Tells every particle when the paused state changes.
    void SetPaused(bool paused);
    /// The most recently added particle of the kind, or null.
    Particle* FindParticleOfKind(int kind) const;
    /// Every particle of the kind lives n more ticks; n = 0 removes them.
    void SetLifetimeOfKind(int kind, int n);
    /// A line of sparkles from one point to another, appearing within spread ticks.
    void AddSparkleLine(const FPoint& from, const FPoint& to, int spread, uint32_t color, float spacing) override;
    /// A particle of the kind, colour and lifetime at (x, y) moving by (vx, vy) per tick.
    void AddParticle(int kind, uint32_t color, int lifetime, float x, float y, float vx, float vy) override;
    /// Sparkles to the money counter and a money popup flying there.
    void AddMoneyPopup(const FPoint& point, int amount);
    /// Number of particles held.
    size_t GetCount() const { return mParticles.size(); }

    bool mDirty = false; ///< a visible particle remained or one was removed in the last update
    std::vector<RefHandle<Particle>> mParticles;
    bool mPaused = false;
};

} // namespace Kova
