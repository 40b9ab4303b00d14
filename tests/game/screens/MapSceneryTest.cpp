// The map's scenery timing and the dialog's pointer, without pixels: the
// clouds' arcs and the sun they cover, the tumbleweed, balloons, ball,
// lanterns, city lights, dust, billboard lights, fish, palm and waves, and
// the tail from the dialog's oval to a marker.

#include "game/screens/MapScenery.h"
#include "KovaAppFramework/graphics/ImageAnim.h"
#include "game/screens/MapDialog.h"
#include "game/screens/MapMarker.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Kova;
using namespace Kova::MapScenery;

// A pure shift with no turn or scale, so a cloud case below is fully described by its position and
// size.
Transform2D At(float x, float y)
{
    Transform2D t;
    t.Translate(x, y);
    return t;
}

TEST(MapSceneryTest, CloudsCoverTheSun)
{
    // mWant is what remains of a beam of 255. A 20 px wide cloud moved 10 px off the exact fit
    // still covers half of the sun, so 255 / 2 truncates to 127.
    struct Case {
        float mX, mY;
        int mW, mH;
        int mWant;
        const char* mWhat;
    };
    // The misses lie on both sides and below because a signed overlap turns negative there.
    // Multiplied in unclamped, it would raise the beam above 255 instead of leaving it alone.
    const Case cases[] = {
        {710, 30, 20, 60, 0, "exactly over the sun: the beam is hidden"},
        {720, 30, 20, 60, 127, "half over it"},
        {710, 30, 200, 200, 0, "a big cloud clipped to the sun"},
        {500, 30, 100, 60, 255, "left of the sun"},
        {900, 30, 100, 60, 255, "right of the sun"},
        {710, 130, 40, 60, 255, "below the sun: no cover and no brightening"},
    };
    for (const Case& c : cases) {
        Transform2D t = At(c.mX, c.mY);
        EXPECT_EQ(CoverSun(255, t, c.mW, c.mH), c.mWant) << c.mWhat;
    }
}

TEST(MapSceneryTest, CloudsRunAlongAWideArc)
{
    EXPECT_DOUBLE_EQ(CloudPhase(0, 0.1, 600), 600.0);
    EXPECT_DOUBLE_EQ(CloudPhase(1000, 0.2, 1100), 0.0); // wraps at 1200
    // Follows the transform's origin, which shows the path without looking at the cloud's
    // rotation.
    const auto centre = [](double phase) {
        Transform2D t = CloudTransform(phase, 20);
        return t.GetMatrix().TransformPoint(FPoint(0, 0));
    };
    // Phase 600 is the middle of the run and of the 800 px screen. The two ends lie about 596 px
    // to either side, at -196 and 996, where a cloud enters and leaves.
    EXPECT_NEAR(centre(600).mX, 400.0f, 0.01f);
    EXPECT_NEAR(centre(600).mY, 20.0f, 0.01f);
    EXPECT_NEAR(centre(0).mX, -196.0f, 1.0f);
    EXPECT_NEAR(centre(1200).mX, 996.0f, 1.0f);
    EXPECT_GT(centre(0).mY, 70.0f) << "the ends of the arc hang lower";
}

TEST(MapSceneryTest, TumbleweedRollsFadingInAndOut)
{
    EXPECT_FALSE(TumbleweedAt(0).mVisible) << "starts its run faded out";
    // The fade takes 40 updates at each end of a 400-update run: 20 / 40 gives 0.5 here, and (400
    // - 380) / 40 gives 0.5 again near the end. The other half of the 800-update cycle shows
    // nothing.
    const Tumbleweed early = TumbleweedAt(20);
    EXPECT_TRUE(early.mVisible);
    EXPECT_FLOAT_EQ(early.mFade, 0.5f);
    const Tumbleweed mid = TumbleweedAt(200);
    EXPECT_FLOAT_EQ(mid.mFade, 1.0f);
    EXPECT_FLOAT_EQ(mid.mX, 462.0f);
    EXPECT_FLOAT_EQ(mid.mY, 220.5f);
    EXPECT_FLOAT_EQ(TumbleweedAt(380).mFade, 0.5f);
    EXPECT_FALSE(TumbleweedAt(400).mVisible);
    EXPECT_FALSE(TumbleweedAt(799).mVisible);
    EXPECT_FLOAT_EQ(TumbleweedAt(820).mFade, 0.5f) << "every 800 updates";
    EXPECT_EQ(ShadowAlpha(0.0f), 255);
    EXPECT_EQ(ShadowAlpha(1.0f), 80);
}

TEST(MapSceneryTest, BalloonsRiseAndPop)
{
    // Pairs of clock and expected cell, with -1 for no balloon. The whole balloon keeps cell 0 for
    // 180 updates, then the two popping cells last 10 each; the values sit on either side of each
    // change.
    const int cells[][2] = {{-1, -1}, {0, 0}, {179, 0}, {180, 1}, {189, 1}, {190, 2}, {199, 2}, {200, -1}};
    for (const auto& c : cells)
        EXPECT_EQ(BalloonCell(c[0]), c[1]) << c[0];
    EXPECT_EQ(BalloonTop(0, 22), 339);
    // The climb is truncated to whole pixels: 62 * 199 / 200 gives 61, and 339 - 61 = 278.
    EXPECT_EQ(BalloonTop(199, 22), 278) << "62 pixels up over 200 updates";
}

TEST(MapSceneryTest, BallBouncesAndSpinsOnlyOnTheWayUp)
{
    EXPECT_EQ(BallAt(0, 6).mCell, 0);
    // One spin through 6 cells takes 50 updates, so 25 * 6 / 50 = 3 and 49 * 6 / 50 = 5.
    EXPECT_EQ(BallAt(25, 6).mCell, 3);
    EXPECT_EQ(BallAt(49, 6).mCell, 5);
    EXPECT_EQ(BallAt(50, 6).mCell, 0);
    // Clock 0 is not a moment on the ground: 2.984513 is 0.95 of pi, near the end of a half sine
    // arch, which leaves the ball about 0.156 high.
    EXPECT_NEAR(BallAt(0, 6).mHeight, std::sin(2.984513), 1e-5);
    for (int t = 0; t < 150; ++t) {
        EXPECT_GE(BallAt(t, 6).mHeight, 0.0f) << t;
        EXPECT_LE(BallAt(t, 6).mHeight, 1.0f) << t;
    }
    EXPECT_FLOAT_EQ(BallAt(150, 6).mHeight, BallAt(0, 6).mHeight);
}

TEST(MapSceneryTest, LanternsSwingBackAndForth)
{
    // Three cells repeat after four steps, because the end cells are not shown twice in a row. In
    // general that is 2 * cells - 2 steps, which is 0 for a single cell and negative for none, so
    // those counts are tried separately below.
    const int want[] = {0, 1, 2, 1, 0, 1, 2};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(LanternCell(k * 20, 3, 20), want[k]) << k;
    EXPECT_EQ(LanternCell(1000, 1, 20), 0) << "a lantern of one cell keeps it";
    EXPECT_EQ(LanternCell(1000, 0, 20), 0);
    EXPECT_FLOAT_EQ(LanternAngle(0, 320), 0.0f);
    // A quarter of the 320-update period brings the full swing of pi / 6, or 30 degrees; three
    // quarters bring the same to the other side.
    EXPECT_NEAR(LanternAngle(80, 320), 0.5235988f, 1e-6);
    EXPECT_NEAR(LanternAngle(240, 320), -0.5235988f, 1e-6);
}

TEST(MapSceneryTest, CityLightsCrossFade)
{
    struct Case {
        int mClock, mCell, mFade;
    };
    // Each cell lasts 250 updates and fades during the last 50. At 225 the fade is 25 * 255 / 50 =
    // 127, at 249 it is 249, and at 250 the next cell takes over with the fade back at 0. Clock
    // 475 is 225 into the second cell, and 500 returns to the first.
    const Case cases[] = {{0, 0, 0},     {199, 0, 0}, {200, 0, 0},   {225, 0, 127},
                          {249, 0, 249}, {250, 1, 0}, {475, 1, 127}, {500, 0, 0}};
    for (const Case& c : cases) {
        const CityLights l = CityLightsAt(c.mClock);
        EXPECT_EQ(l.mCell, c.mCell) << c.mClock;
        EXPECT_EQ(l.mFade, c.mFade) << c.mClock;
    }
}

TEST(MapSceneryTest, DustFadesInHoldsAndFadesOut)
{
    EXPECT_EQ(DustAlpha(0), 0);
    EXPECT_EQ(DustAlpha(10), 127);
    EXPECT_EQ(DustAlpha(100), 255);
    EXPECT_GT(DustAlpha(199), 0);
    EXPECT_LT(DustAlpha(199), 20);
}

TEST(MapSceneryTest, BillboardLightsChaseAndBlinkWhenFinished)
{
    EXPECT_TRUE(BillboardLightOn(0, 0, false));
    EXPECT_FALSE(BillboardLightOn(1, 0, false));
    EXPECT_FALSE(BillboardLightOn(0, 20, false)) << "the chase moves every 20 updates";
    EXPECT_TRUE(BillboardLightOn(1, 20, false));
    // The finished pattern must ignore the light's index here, unlike the chase, where neighbours
    // 0 and 1 are in opposite states.
    for (int light = 0; light < 38; ++light) {
        EXPECT_FALSE(BillboardLightOn(light, 0, true)) << "finished: all off";
        EXPECT_TRUE(BillboardLightOn(light, 25, true)) << "then all on";
    }
    // Comparing the two modes at the same clock ties the finished pattern to the chase without
    // fixing which lights are lit.
    EXPECT_EQ(BillboardLightOn(0, 160, true), BillboardLightOn(0, 160, false)) << "then the chase";
}

TEST(MapSceneryTest, FishPalmAndWaves)
{
    EXPECT_EQ(FishCell(0, 8), 0);
    // A crossing lasts 75 updates over 8 cells, so 50 * 8 / 75 gives 5; from 75 on, -1 means no
    // fish.
    EXPECT_EQ(FishCell(50, 8), 5) << "at clock 0 the first fish is two thirds through";
    EXPECT_EQ(FishCell(74, 8), 7);
    EXPECT_EQ(FishCell(75, 8), -1);
    // Pairs of clock and cell at 10 updates a cell. The first sway runs from cell 0 to 5, the
    // second starts at cell 1 on update 60, and after cell 5 at 100 the palm is back at cell 0.
    const int palm[][2] = {{0, 0}, {50, 5}, {60, 1}, {100, 5}, {110, 0}, {499, 0}};
    for (const auto& p : palm)
        EXPECT_EQ(PalmCell(p[0], 6), p[1]) << p[0];

    ImageAnim shortAnim, longAnim;
    MakeWaveAnims(10, shortAnim, longAnim);
    EXPECT_EQ(shortAnim.mTotalTime, 112);
    EXPECT_EQ(longAnim.mTotalTime, 180);
    EXPECT_EQ(shortAnim.GetFrame(0), 0);
    EXPECT_EQ(shortAnim.GetFrame(35), 8) << "quick steps out";
    // The way back ends on cell 1, which leaves cell 0 to open the next round instead of showing
    // twice.
    EXPECT_EQ(shortAnim.GetFrame(111), 1) << "slow steps back";
    // The long wave spends 8 updates on a cell going out: 71 / 8 gives 8 and 72 / 8 gives 9.
    EXPECT_EQ(longAnim.GetFrame(71), 8);
    EXPECT_EQ(longAnim.GetFrame(72), 9);
    MakeWaveAnims(1, shortAnim, longAnim);
    EXPECT_EQ(shortAnim.GetFrame(0), 0) << "a wave of one cell still shows it";
    EXPECT_GT(shortAnim.mTotalTime, 0);
}

TEST(MapMarkerTest, SeparatorsSitBetweenGroupsOfThree)
{
    EXPECT_EQ(MapSeparatorIndex(1, 4), 0);
    EXPECT_EQ(MapSeparatorIndex(1, 13), 3);
    // Four separators per stage, before numbers 4, 7, 10 and 13: (8 - 1) * 4 + (13 - 4) / 3 = 31.
    // Any other number, or a stage out of range, gives -1, which must not be used as an index.
    EXPECT_EQ(MapSeparatorIndex(8, 13), 31);
    EXPECT_EQ(MapSeparatorIndex(1, 5), -1);
    EXPECT_EQ(MapSeparatorIndex(9, 4), -1);
    EXPECT_EQ(MapSeparatorIndex(0, 4), -1);
}

// A separator marks the gap between two groups of three levels: it stands
// midway between the markers on either side (12 px pips, 10 px separators),
// not pressed against the first marker of the next group.
TEST(MapMarkerTest, SeparatorsStandMidwayBetweenTheirMarkers)
{
    const auto& markers = MapMarkerPoints();
    const auto& separators = MapSeparatorPoints();
    for (int stage = 1; stage <= kMapStages; ++stage)
        for (int number : {4, 7, 10, 13}) {
            const int j = MapSeparatorIndex(stage, number);
            ASSERT_GE(j, 0);
            // Numbers count from 1 and the array from 0, so number - 2 is the marker before the
            // gap. For stage 1 and number 4 the pair is markers 2 and 3.
            const Point& before = markers[size_t((stage - 1) * kMarkersPerStage + number - 2)];
            const Point& after = markers[size_t((stage - 1) * kMarkersPerStage + number - 1)];
            // The points are top-left corners; half of each picture's size is added so that
            // centres are compared.
            const double sx = separators[size_t(j)].mX + 5, sy = separators[size_t(j)].mY + 5;
            const double toBefore = std::hypot(before.mX + 6 - sx, before.mY + 6 - sy);
            const double toAfter = std::hypot(after.mX + 6 - sx, after.mY + 6 - sy);
            EXPECT_LE(std::fabs(toBefore - toAfter), 2.0)
                << "stage " << stage << ", before number " << number << ": " << toBefore << " and " << toAfter
                << " px from the markers on either side";
        }
}

TEST(MapMarkerTest, MarkersAreOnScreenAndApart)
{
    const auto& points = MapMarkerPoints();
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_GE(points[i].mX, 0);
        EXPECT_GE(points[i].mY, 0);
        EXPECT_LE(points[i].mX + 20, 800);
        EXPECT_LE(points[i].mY + 20, 600);
        for (size_t j = 0; j < i; ++j) {
            const int dx = points[i].mX - points[j].mX, dy = points[i].mY - points[j].mY;
            // Squared distances avoid a root; markers closer than 12 px, a pip's width, would
            // overlap or be hard to tell apart.
            EXPECT_GE(dx * dx + dy * dy, 12 * 12) << "markers " << j << " and " << i;
        }
    }
}

/// Whether the point lies on the oval of radii ra, rb about (cx, cy), to a pixel.
bool OnOval(Point p, float cx, float cy, float ra, float rb)
{
    // Dividing by the radii turns the oval into a unit circle, so the distance from 1 is the
    // error. The pixel tolerance is scaled by the shorter radius, where a pixel weighs most: 2 /
    // 90 is about 0.022 for the pointer test's oval.
    const float dx = (p.mX - cx) / ra, dy = (p.mY - cy) / rb;
    return std::fabs(std::sqrt(dx * dx + dy * dy) - 1.0f) < 2.0f / std::min(ra, rb);
}

/// The angle in degrees between the tail's side from the base to the tip and
/// the oval's tangent at the base.
double TangentGap(Point base, Point tip, float cx, float cy, float ra, float rb)
{
    // This is the oval's parameter, not the plain angle to the point: each axis is scaled by its
    // radius first. The tangent below is the derivative at that parameter and would be off on any
    // oval that is not a circle without the scaling.
    const double phi = std::atan2((cy - base.mY) / rb, (base.mX - cx) / ra);
    const double tx = -ra * std::sin(phi), ty = -rb * std::cos(phi); // screen y down
    const double lx = tip.mX - base.mX, ly = tip.mY - base.mY;
    // The absolute value accepts a tangent pointing either way along the oval.
    const double c = std::fabs(tx * lx + ty * ly) / (std::hypot(tx, ty) * std::hypot(lx, ly));
    // Rounding can push the cosine just above 1, for which acos returns NaN, hence the clamp.
    return std::acos(std::min(c, 1.0)) * 180.0 / 3.14159265358979;
}

TEST(MapDialogPointerTest, BasesLieOnTheOvalAndMeetItTangentially)
{
    const float cx = 400, cy = 300, a = 150, b = 95;
    for (int degrees = 0; degrees < 360; degrees += 15) {
        const double r = degrees * 3.14159265358979 / 180.0;
        // The tips run round a wider oval, so each lies outside the dialog and has two tangents.
        // At 0 degrees the tip is (630, 300), and the exact bases are near (491, 230) and (491,
        // 370).
        const Point tip(int(cx + 230 * std::cos(r)), int(cy - 170 * std::sin(r)));
        std::array<Point, 3> pointer;
        ASSERT_TRUE(ComputeOvalPointer(cx, cy, a, b, tip, pointer)) << degrees;
        EXPECT_EQ(pointer[0], tip);
        for (int k = 1; k <= 2; ++k) {
            // The bases lie on an oval 5 px inside the dialog's, so the tail starts beneath the
            // rim and leaves no gap.
            EXPECT_TRUE(OnOval(pointer[k], cx, cy, a - 5, b - 5)) << degrees << " base " << k;
            // The bases are whole pixels, which bends the tail's sides a few degrees off the true
            // tangent.
            EXPECT_LT(TangentGap(pointer[k], tip, cx, cy, a - 5, b - 5), 8.0) << degrees << " base " << k;
        }
        // Equal bases would flatten the tail into a line.
        EXPECT_NE(pointer[1], pointer[2]) << degrees;
    }
}

TEST(MapDialogPointerTest, DegenerateOvalsHaveNoPointer)
{
    std::array<Point, 3> pointer;
    // With the 5 px inset a radius of 5 leaves 0, and a radius of 0 leaves -5, so no oval remains
    // to touch.
    EXPECT_FALSE(ComputeOvalPointer(100, 100, 5, 50, Point(300, 300), pointer)) << "5 px wide";
    EXPECT_FALSE(ComputeOvalPointer(100, 100, 50, 5, Point(300, 300), pointer));
    EXPECT_FALSE(ComputeOvalPointer(100, 100, 0, 0, Point(300, 300), pointer)) << "the zoom's first step";
    // No tangent reaches an oval from a point inside it, yet a pointer is still expected here. The
    // tip straight below tries the direction in which the horizontal distance is 0.
    EXPECT_TRUE(ComputeOvalPointer(100, 100, 50, 50, Point(100, 100), pointer)) << "a tip at the centre";
    EXPECT_TRUE(ComputeOvalPointer(100, 100, 50, 50, Point(100, 300), pointer)) << "straight below";
}

} // namespace
