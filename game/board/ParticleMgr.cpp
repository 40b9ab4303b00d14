/*
 * Keeps particles in the order they were added and runs them through update, removal and drawing.
 * Update may be re-entered by a particle adding others through AddParticle, so ended entries are
 * only emptied during the pass and erased after it. The helpers build composite effects by giving
 * particles negative ages, which staggers their start. mDirty is recomputed by each Update and set
 * by Clear.
 */
#include "game/board/ParticleMgr.h"

#include "game/app/NumberFormats.h"
#include "game/board/Particle.h"

#include <algorithm>
#include <cmath>

namespace Kova {

ParticleMgr::~ParticleMgr() = default;

void ParticleMgr::AddParticle(Particle* particle) { mParticles.emplace_back(particle); }

void ParticleMgr::AddParticle(int kind, uint32_t color, int lifetime, float x, float y, float vx, float vy)
{
    RefHandle<Particle> particle(new Particle(kind));
    particle->mColor = color;
    particle->mLifetime = lifetime;
    particle->mX = x;
    particle->mY = y;
    particle->mVX = vx;
    particle->mVY = vy;
    AddParticle(particle.Get());
}

void ParticleMgr::Update()
{
    // Being updated means the game runs again, so a pause lasts only until the next tick.
    if (mPaused)
        SetPaused(false);
    bool dirty = false;
    // By index: an update may append particles, which then run in this pass too.
    for (size_t i = 0; i < mParticles.size(); ++i) {
        // The copied handle keeps the particle alive during its own update, and stays valid when
        // an append reallocates the vector.
        RefHandle<Particle> particle = mParticles[i];
        if (!particle->Update(*this)) {
            // Emptied in place, because erasing here would shift later particles and the index
            // would skip one.
            mParticles[i].Reset();
            dirty = true;
        } else if (particle->mAge >= 0 && particle->mVisible) {
            dirty = true;
        }
    }
    std::erase_if(mParticles, [](const RefHandle<Particle>& p) { return !p; });
    mDirty = dirty;
}

void ParticleMgr::Draw(Graphics& g)
{
    for (const auto& particle : mParticles)
        if (particle->mAge >= 0)
            particle->Draw(g);
}

void ParticleMgr::Clear()
{
    mParticles.clear();
    mDirty = true;
    mPaused = false;
}

void ParticleMgr::SetPaused(bool paused)
{
    if (paused == mPaused)
        return;
    mPaused = paused;
    for (const auto& particle : mParticles)
        particle->SetPaused(paused);
}

Particle* ParticleMgr::FindParticleOfKind(int kind) const
{
    for (auto it = mParticles.rbegin(); it != mParticles.rend(); ++it)
        if ((*it)->mKind == kind)
            return it->Get();
    return nullptr;
}

void ParticleMgr::SetLifetimeOfKind(int kind, int n)
{
    // Removal is immediate and does not wait for an Update.
    if (n == 0) {
        std::erase_if(mParticles, [kind](const RefHandle<Particle>& p) { return p->mKind == kind; });
        return;
    }
    for (const auto& particle : mParticles)
        if (particle->mKind == kind)
            particle->mLifetime = particle->mAge + n;
}

void ParticleMgr::AddSparkleLine(const FPoint& from, const FPoint& to, int spread, uint32_t color, float spacing)
{
    const float dx = to.mX - from.mX, dy = to.mY - from.mY;
    // One sparkle per spacing: 100 px at spacing 5 gives 20. At least one keeps the step division
    // valid when both points coincide.
    const int count = std::max(1, static_cast<int>(std::sqrt(dx * dx + dy * dy) / spacing));
    const float stepX = dx / static_cast<float>(count), stepY = dy / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        RefHandle<Particle> sparkle(new Particle(PARTICLE_SPARKLE));
        sparkle->mX = from.mX + static_cast<float>(i) * stepX;
        sparkle->mY = from.mY + static_cast<float>(i) * stepY;
        sparkle->mLifetime = 20;
        sparkle->mColor = color;
        // Later sparkles wait longer, so the line runs from start to end. With 40 sparkles and a
        // spread of 20, two start per tick and the last has age -19.
        sparkle->mAge = -(i * spread / count);
        AddParticle(sparkle.Get());
    }
}

void ParticleMgr::AddMoneyPopup(const FPoint& point, int amount)
{
    const FPoint counter(20, 70);
    // The spread equals the popup's 20-tick flight in Particle::DrawMoney, so the trail keeps pace
    // with it. Adding the trail first draws the popup over it.
    AddSparkleLine(point, counter, 20, 0x88FF88, 5);
    RefHandle<Particle> popup(new Particle(PARTICLE_MONEY));
    popup->mFromX = point.mX;
    popup->mFromY = point.mY;
    popup->mToX = counter.mX;
    popup->mToY = counter.mY;
    popup->mLifetime = 300;
    popup->mText = "+" + FormatMoney(amount, true).ToNarrow();
    AddParticle(popup.Get());
}

} // namespace Kova
