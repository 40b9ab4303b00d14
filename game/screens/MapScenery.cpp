/*
 * Turns clock values, ages and countdowns into positions, angles, opacities and picture cells,
 * keeping no state between calls. Periodic pieces reduce the clock with a remainder, so each
 * repeats on its own cycle: 800 ticks for the tumbleweed, 150 for the ball, 500 for the city
 * lights. The sun's opacity is passed along a chain: CloudTransform places a cloud, CoverSun takes
 * off what that cloud hides, and the caller feeds the result into the call for the next cloud.
 */
#include "game/screens/MapScenery.h"

#include "KovaAppFramework/graphics/ImageAnim.h"
#include "OruLib/Tween.h"

#include <algorithm>
#include <cmath>

namespace Kova {
namespace MapScenery {

namespace {

constexpr double kPi = 3.14159265358979323846;
/// The clouds' arc: its radius and the length of one crossing in phase units.
constexpr float kArcRadius = 3000.0f;
constexpr double kArcLength = 1200.0;
/// The sun the clouds may cover.
constexpr int kSunLeft = 700;
constexpr int kSunRight = 720;
constexpr int kSunBottom = 60;

} // namespace

double CloudPhase(int clock, double speed, double offset)
{
    // Half the speed is added per tick, so speed 0.08 crosses the 1200 units in 30000 ticks; an
    // offset of 1500 starts at 300.
    return std::fmod(offset + clock * (speed * 0.5), kArcLength);
}

Transform2D CloudTransform(double phase, int height, float dx, float dy)
{
    Transform2D t;
    // Shifting up by the radius before turning makes the turn swing the cloud about the arc's
    // centre. The angle falls from 0.2 to -0.2 radians and is 0 at phase 600, the top of the arc.
    t.Translate(dx, dy - kArcRadius);
    t.Rotate(float((2.0 * phase / kArcLength - 1.0) * -0.2));
    t.Translate(400.0f, float(height) + kArcRadius);
    return t;
}

int CoverSun(int sunAlpha, Transform2D& transform, int width, int height)
{
    const Matrix3& m = transform.GetMatrix();
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int corner = 0; corner < 4; ++corner) {
        const float x = corner & 1 ? width / 2.0f : -width / 2.0f;
        const float y = corner & 2 ? height / 2.0f : -height / 2.0f;
        const FPoint p = m.TransformPoint(FPoint(x, y));
        const int px = int(p.mX), py = int(p.mY);
        minX = corner == 0 ? px : std::min(minX, px);
        maxX = corner == 0 ? px : std::max(maxX, px);
        minY = corner == 0 ? py : std::min(minY, py);
        maxY = corner == 0 ? py : std::max(maxY, py);
    }
    if (maxX < kSunLeft || minX > kSunRight)
        return sunAlpha;
    minX = std::max(minX, kSunLeft);
    maxX = std::min(maxX, kSunRight);
    maxY = std::min(maxY, kSunBottom);
    minY = std::max(minY, 0);
    // A cloud wholly below the sun covers nothing (two negative spans would
    // otherwise brighten the beam).
    if (maxY <= minY)
        return sunAlpha;
    // A 10 x 30 overlap takes 0.5 x 0.5 x 255 = 63.75 off, so 255 becomes 191. Several clouds can
    // take the result below 0, which callers must allow for.
    return int(float(sunAlpha) + float(maxX - minX) / -20.0f * (float(maxY - minY) / 60.0f) * 255.0f);
}

Tumbleweed TumbleweedAt(int clock)
{
    Tumbleweed w;
    const int a = clock % 800;
    if (a >= 400)
        return w;
    const float f = float(a) / 400.0f;
    w.mBounce = float((std::sin(2.0 + 10.0 * f) + 1.0) * 0.5);
    w.mSpin = 10.0f * f;
    w.mX = 500.0f - 76.0f * f;
    w.mY = 196.0f + 49.0f * f;
    w.mFade = a < 40 ? float(a) / 40.0f : a > 360 ? float(400 - a) / 40.0f : 1.0f;
    w.mVisible = w.mFade > 0.0f;
    return w;
}

int ShadowAlpha(float bounce)
{
    return std::clamp(int((1.0f - bounce) * 175.0f + 80.0f), 0, 255);
}

int BalloonCell(int age)
{
    if (age < 0 || age > 199)
        return -1;
    return age > 189 ? 2 : age > 179 ? 1 : 0;
}

int BalloonTop(int age, int cellHeight)
{
    return age * 62 / -200 - cellHeight / 2 + 350;
}

Ball BallAt(int clock, int cells)
{
    Ball b;
    const int p = clock % 150;
    // 2.984513 is 0.95 pi, so the ball lands between ticks 7 and 8 and peaks between ticks 82 and
    // 83.
    double e = p / 150.0 * kPi + 2.984513;
    if (e > kPi)
        e -= kPi;
    b.mHeight = float(std::sin(e));
    b.mCell = p <= 49 ? p * cells / 50 : 0;
    return b;
}

int LanternCell(int time, int cells, int frameTime)
{
    // One cell (or a broken frame time) has nothing to swing through.
    if (cells < 2 || frameTime <= 0)
        return 0;
    const int c = (time / frameTime) % (2 * cells - 2);
    // With 4 cells the cycle has 6 steps: 0 1 2 3 2 1.
    return c < cells ? c : 2 * cells - 2 - c;
}

float LanternAngle(int time, int period)
{
    if (period <= 0)
        return 0.0f;
    return float(std::sin((time % period) * 2.0 * kPi / period) * 0.5235988);
}

CityLights CityLightsAt(int clock)
{
    CityLights l;
    const int a = clock % 500;
    l.mCell = a > 249 ? 1 : 0;
    const int u = a > 249 ? a - 250 : a;
    if (u >= 200)
        l.mFade = std::min((u - 200) * 255 / 50, 255);
    return l;
}

int DustAlpha(int dustTicks)
{
    return TweenInt3(dustTicks, 0, 255, 255, 0, 20, 180, 200);
}

bool BillboardLightOn(int index, int clock, bool gameFinished)
{
    if (gameFinished) {
        const int d = clock % 300;
        if (d < 150)
            return (d / 25) % 2 == 1;
    }
    return index % 2 == (clock / 20) % 2;
}

int FishCell(int time, int cells)
{
    return time <= 74 ? time * cells / 75 : -1;
}

int PalmCell(int clock, int cells)
{
    // With 8 cells, steps 0 to 7 show cells 0 to 7, steps 8 to 14 show 1 to 7, and the rest up to
    // 49 show 0.
    int e = (clock % 500) / 10;
    if (e >= cells)
        e = e - cells + 1;
    return e < cells ? e : 0;
}

void MakeWaveAnims(int cells, ImageAnim& shortAnim, ImageAnim& longAnim)
{
    // Quick steps out and slow steps back for the short wave; the long wave
    // lingers on the way back too.
    const auto make = [](ImageAnim& anim, int n, int delay, int longFrom, int longDelay) {
        anim = ImageAnim();
        anim.mType = ImageAnim::Anim_PingPong;
        anim.mFrameDelay = delay;
        anim.Compute(n, 0, 0);
        // A ping-pong over n cells has 2n - 2 steps; with 10 cells the short wave slows down from
        // step 8 on.
        for (int i = std::max(longFrom, 0); i < 2 * n - 2; ++i)
            anim.SetPerFrameDelay(i, longDelay);
        anim.Compute(n, 0, 0);
    };
    make(shortAnim, cells, 4, cells - 2, 8);
    make(longAnim, 10, 8, 9, 12);
}

} // namespace MapScenery
} // namespace Kova
