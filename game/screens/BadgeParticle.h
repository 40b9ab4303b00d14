#pragma once
// The expert or perfect badge of the end-level screen: it slams down onto
// the customers panel, sends a line of sparkles to the tally's bonus row,
// fades that row in and counts the bonus into the total. A badge that gives
// way to a newer one leaves as a small copy flying to the side.

#include "game/board/Particle.h"

#include "KovaAppFramework/graphics/Point.h"
#include "OruLib/DualString.h"

namespace Kova {

class EndLevelScreen;
class Image;

/// The point the fraction t of the way from a to b.
[[nodiscard]] FPoint LerpPoint(const FPoint& a, const FPoint& b, float t);

class BadgeParticle : public Particle
{
public:
    /// What a badge shows: the expert picture nudged left, expert, perfect,
    /// or a picture of its own that grows in and swells while hovered.
    enum BadgeKind : int
    {
        kExpertNudged = 0,
        kExpert = 1,
        kPerfect = 2,
        kPicture = 3,
    };
    /// Age at which the sparkles leave, and how many.
    static constexpr int kSparkAge = 24;
    static constexpr int kSparkCount = 31;
    /// Where a picture badge stands, and the ticks of its swell.
    static constexpr float kPictureX = 120.0f;
    static constexpr float kPictureY = 190.0f;
    static constexpr int kPulseTicks = 10;

    /// A badge of the kind carrying the bonus, placed at the panel's bottom
    /// right; a picture badge shows the source's picture (not owned) at
    /// (kPictureX, kPictureY).
    BadgeParticle(EndLevelScreen* screen, int kind, int bonus, Image* source = nullptr);

    void Draw(Graphics& g) override;
    bool Update(ParticleMgr& manager) override;
    /// Whether the point lies on the picture centred on the badge.
    [[nodiscard]] bool HitTest(float x, float y) const;
    /// The picture's scale at the badge's age and swell.
    [[nodiscard]] float GetScale() const;

    EndLevelScreen* mScreen;
    /// Named apart from the particle kind every badge has (PARTICLE_MINIBADGE).
    BadgeKind mBadgeKind;
    int mBonusAmount;
    Image* mSource = nullptr; ///< the picture of a picture badge, not owned
    Image* mImage = nullptr;
    DualString mText;
    float mTextX = 0;
    float mTextY = 0;
    int mBonusFrom = 0;
    int mBonusTo = 0;
    int mTotalFrom = 0;
    float mSparkX = 0;
    float mSparkY = 0;
    bool mHovered = false;
    int mPulse = 0; ///< 0..kPulseTicks: how far a hovered picture badge has swollen

private:
    void SendSparkles(ParticleMgr& manager);
};

/// A replaced badge flying away small.
class MiniBadgeParticle : public Particle
{
public:
    /// Takes the old badge's picture and point; the old badge ends at once.
    explicit MiniBadgeParticle(BadgeParticle& old);

    void Draw(Graphics& g) override;
    bool Update(ParticleMgr& manager) override;

    Image* mImage;
};

} // namespace Kova
