#pragma once
// The banner plane: the tip meter's robot flies off to the right (TBExit,
// outgoing), a small plane towing a waving banner with a text crosses the
// screen from right to left (TBPlane), and the robot flies back into the
// meter (TBExit, returning). Both are particles of the board's manager.

#include "game/board/Particle.h"
#include "OruLib/RefCount.h"

#include <deque>
#include <string>

namespace Kova {

class Board;
class Image;
class Item;
class SoundInstance;

class TBPlane : public Particle
{
public:
    TBPlane(Board* board, const std::string& text);
    ~TBPlane() override;

    void Draw(Graphics& g) override;
    /// Pauses or resumes the engine sound.
    void SetPaused(bool paused) override;
    bool Update(ParticleMgr& manager) override;

    int mBannerLength;
    Board* mBoard;
    int mPlaneX = 850;
    int mPlaneY = 140;
    SoundInstance* mEngineSound = nullptr;
    bool mEngineStarted = false;
    Image* mWaveImage;
    int mWaveWidth;
    /// Wave positions along the banner: near its left end and near its right end.
    std::deque<float> mWaves[2];

private:
    void MoveWaves(int list, float start, float limit, float speed);
    void DrawBanner(Graphics& g, int px, int py);
    void DrawPlane(Graphics& g, int px, int py);
    // A banner end at (x, y), left out where the wave at banner position *wave
    // (from the banner's left edge bx) covers it; whole without a wave.
    void DrawEndAroundWave(Graphics& g, Image* end, int x, int y, const float* wave, int bx);
    void ReleaseEngine();
};

class TBExit : public Particle
{
public:
    TBExit(Board* board, const std::string& text, bool outgoing);
    ~TBExit() override;

    void Draw(Graphics& g) override;
    bool Update(ParticleMgr& manager) override;

    Board* mBoard;
    bool mOutgoing;
    bool mNoMeter = true;
    RefHandle<Item> mRobot;

private:
    void Arrive(ParticleMgr& manager);
};

/// The pilot's head cel at the plane's x: he turns to the player over the middle.
int PilotHeadCel(int planeX);

} // namespace Kova
