#pragma once
// The expert or perfect badge of the end-level screen: it slams down onto
// the customers panel, sends a line of sparkles to the tally's bonus row,
// fades that row in and counts the bonus into the total. A badge that gives
// way to a newer one leaves as a small copy flying to the side.

#include "game/board/Particle.h"

#include "OruLib/DualString.h"

namespace Kova {

class EndLevelScreen;
class Image;

class BadgeParticle : public Particle
{
public:
    /// Badge kinds: the expert picture nudged left, expert, perfect.
    static constexpr int kExpertNudged = 0;
    static constexpr int kExpert = 1;
    static constexpr int kPerfect = 2;
    /// Age at which the sparkles leave, and how many.
    static constexpr int kSparkAge = 24;
    static constexpr int kSparkCount = 31;

    /// A badge of the kind carrying the bonus, placed at the panel's bottom right.
    BadgeParticle(EndLevelScreen* screen, int kind, int bonus);

    void Draw(Graphics& g) override;
    bool Update(ParticleMgr& manager) override;

    EndLevelScreen* mScreen;
    int mBadgeKind;
    int mBonusAmount;
    Image* mImage = nullptr;
    DualString mText;
    float mTextX = 0;
    float mTextY = 0;
    int mBonusFrom = 0;
    int mBonusTo = 0;
    int mTotalFrom = 0;
    float mSparkX = 0;
    float mSparkY = 0;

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
