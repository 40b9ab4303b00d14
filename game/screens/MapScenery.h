#pragma once
// The timing of the map's living scenery as pure functions of the map's
// clock: where a cloud is and how much of the sun it covers, the rolling
// tumbleweed, the circus balloons and ball, the swinging lanterns, the city
// lights, the dust over a closed building, the billboard's chasing lights
// and the waves. The map screen draws with them; tests check them without
// pixels.

#include "KovaAppFramework/graphics/Transform.h"

namespace Kova {

class ImageAnim;

namespace MapScenery {

/// Where a cloud layer is at a clock value: 0..1200 along its arc.
[[nodiscard]] double CloudPhase(int clock, double speed, double offset);
/// The transform that puts a cloud's centre on its arc of radius 3000 whose
/// top is (400, height). A part of the cloud's picture centred (dx, dy) off
/// the picture's centre is drawn in its place through CloudTransform(phase,
/// height, dx, dy).
[[nodiscard]] Transform2D CloudTransform(double phase, int height, float dx = 0.0f, float dy = 0.0f);
/// The sunbeam's opacity after a cloud of this size drawn through the
/// transform passes over the sun at x 700..720, y 0..60 (unchanged when it
/// misses; a full cover takes 255 off).
[[nodiscard]] int CoverSun(int sunAlpha, Transform2D& transform, int width, int height);

/// The tumbleweed rolling past the saloon.
struct Tumbleweed {
    bool mVisible = false;
    float mX = 0.0f;
    float mY = 0.0f;
    float mBounce = 0.0f; ///< 0 on the ground .. 1 at the top of a hop
    float mSpin = 0.0f;   ///< radians
    float mFade = 0.0f;   ///< 0..1
};
[[nodiscard]] Tumbleweed TumbleweedAt(int clock);
/// The shadow's opacity under a body at the bounce (0..1 off the ground).
[[nodiscard]] int ShadowAlpha(float bounce);

/// A balloon's cell at its age: -1 when not drawn, 0 whole, 1 and 2 popping.
[[nodiscard]] int BalloonCell(int age);
/// A balloon's top edge at its age for a cell of this height.
[[nodiscard]] int BalloonTop(int age, int cellHeight);

/// The circus ball at a clock value.
struct Ball {
    int mCell = 0;
    float mHeight = 0.0f; ///< 0..1 above the ground
};
[[nodiscard]] Ball BallAt(int clock, int cells);

/// A lantern's cell, swinging back and forth through n cells every frame time d.
[[nodiscard]] int LanternCell(int time, int cells, int frameTime);
/// A lantern's swing in radians (within ±30 degrees) over the period.
[[nodiscard]] float LanternAngle(int time, int period);

/// The city lights: the shown cell and how far the cross-fade to the other is (0..255).
struct CityLights {
    int mCell = 0;
    int mFade = 0;
};
[[nodiscard]] CityLights CityLightsAt(int clock);

/// The dust cloud's opacity at its countdown (0..255).
[[nodiscard]] int DustAlpha(int dustTicks);

/// Whether the billboard's light at the index is lit.
[[nodiscard]] bool BillboardLightOn(int index, int clock, bool gameFinished);

/// A jumping fish's cell at its own time, -1 when under water.
[[nodiscard]] int FishCell(int time, int cells);
/// The palm's cell: it sways through its cells twice, then rests.
[[nodiscard]] int PalmCell(int clock, int cells);

/// The short and long ping-pong wave animations over the wave picture's cells.
void MakeWaveAnims(int cells, ImageAnim& shortAnim, ImageAnim& longAnim);

} // namespace MapScenery

} // namespace Kova
