// Batching and cached device state of the 3D interface, on a recording device.
#include <algorithm>
#include <set>

#include "RenderFixture.h"

namespace Kova::Test {
namespace {

// Draws on a device that records what reaches it, and checks how primitives are gathered into draw
// calls and which state changes cut a batch in two. A drawing call may only append to mBatch; the
// pending vertices reach mCalls when the texture, blend mode, filter or primitive family changes,
// when the batch has grown too large, or when the scene ends. Calls therefore ends the scene
// before it hands out the list, and tests that look at a pending batch read mDevice directly. The
// list is not emptied, so loops that draw clear it themselves.
class X3DBatchTest : public RenderFixture {
protected:
    std::vector<DrawCall>& Calls()
    {
        mDevice->EndScene();
        return mDevice->mCalls;
    }
    int CountLog(const std::string& entry)
    {
        return int(std::count(mDevice->mLog.begin(), mDevice->mLog.end(), entry));
    }
    X3DVertex V(float x, float y, uint32_t color = 0xFFFFFFFF) { return X3DVertex{x, y, 0, color, 0, 0}; }
};

TEST_F(X3DBatchTest, SameImageTwiceIsOneTriangleListCall)
{
    auto a = MakeImage(32, 32);
    mDevice->Blt(a.get(), 0, 0, Rect(0, 0, 32, 32), Color::White, 0, false);
    mDevice->Blt(a.get(), 40, 0, Rect(0, 0, 32, 32), Color::White, 0, false);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(mDevice->mCalls[0].mType, TriangleList);
    // Each blit is a strip of 4 corners, which becomes 2 triangles of 3 vertices in a list: 2 x 6
    // = 12.
    EXPECT_EQ(mDevice->mCalls[0].mVertices.size(), 12u);
    EXPECT_EQ(mDevice->mDrawCalls, 1);
}

// Each change of texture, blend mode or primitive family costs one flush.
TEST_F(X3DBatchTest, StateChangesSplitTheBatch)
{
    auto a = MakeImage(32, 32), b = MakeImage(16, 16);
    struct Case {
        const char* mName;
        void (*mMiddle)(FakeDevice&, MemoryImage*);
        size_t mCalls;
    } cases[] = {
        {"other image",
         [](FakeDevice& d, MemoryImage* img) { d.Blt(img, 0, 0, Rect(0, 0, 16, 16), Color::White, 0, false); }, 3},
        {"filled rect", [](FakeDevice& d, MemoryImage*) { d.FillRect(Rect(0, 0, 5, 5), Color(1, 2, 3), 0); }, 3},
        {"additive", [](FakeDevice& d, MemoryImage*) { d.SetBlendModeCached(1); }, 2},
        {"same mode", [](FakeDevice& d, MemoryImage*) { d.SetBlendModeCached(0); }, 1},
        {"same filter", [](FakeDevice& d, MemoryImage*) { d.SetFilterCached(false); }, 1},
        {"line", [](FakeDevice& d, MemoryImage*) { d.DrawLine(0, 0, 5, 5, Color::White, 0); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        mDevice->mCalls.clear();
        mDevice->Blt(a.get(), 0, 0, Rect(0, 0, 32, 32), Color::White, 0, false);
        c.mMiddle(*mDevice, b.get());
        // Passing the mode now set keeps the last blit from adding a blend change of its own. The
        // other-image row draws a, b, a: two texture changes and so 3 calls.
        mDevice->Blt(a.get(), 0, 0, Rect(0, 0, 32, 32), Color::White, mDevice->mBlendMode, false);
        EXPECT_EQ(Calls().size(), c.mCalls);
        mDevice->SetBlendModeCached(0);
    }
}

TEST_F(X3DBatchTest, BlendModeIsSetOnlyWhenItChanges)
{
    ASSERT_TRUE(mDevice->BeginScene());
    // Cleared after the scene has begun, so the log holds only what the fills cause. Mode 0 is
    // already set and the third fill repeats mode 1, so neither adds an entry.
    mDevice->mLog.clear();
    mDevice->FillRect(Rect(0, 0, 5, 5), Color::White, 0);
    mDevice->FillRect(Rect(0, 0, 5, 5), Color::White, 1);
    mDevice->FillRect(Rect(0, 0, 5, 5), Color::White, 1);
    EXPECT_EQ(CountLog("blend 1"), 1);
    EXPECT_EQ(CountLog("blend 0"), 0);
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(mDevice->mCalls[1].mBlendMode, 1);
}

TEST_F(X3DBatchTest, BatchOfOverThousandVerticesFlushesBeforeTheNextAddition)
{
    ASSERT_TRUE(mDevice->BeginScene());
    // 1000 vertices are at the limit, not over it, so the first quad still joins with 6 more. The
    // second finds 1006 pending, sends them and starts a new batch as a plain strip of 4.
    std::vector<X3DVertex> list(1000, V(1, 1));
    mDevice->DrawPrimitive(TriangleList, nullptr, list.data(), 1000, false);
    X3DVertex quad[4] = {V(0, 0), V(0, 1), V(1, 0), V(1, 1)};
    mDevice->DrawPrimitive(TriangleStrip, nullptr, quad, 4, false);
    EXPECT_EQ(mDevice->mBatch.size(), 1006u);
    EXPECT_TRUE(mDevice->mCalls.empty());
    mDevice->DrawPrimitive(TriangleStrip, nullptr, quad, 4, false);
    ASSERT_EQ(mDevice->mCalls.size(), 1u);
    EXPECT_EQ(mDevice->mCalls[0].mVertices.size(), 1006u);
    EXPECT_EQ(mDevice->mBatch.size(), 4u);
}

// Strips and fans join a pending batch in list form.
TEST_F(X3DBatchTest, StripsAndFansBecomeLists)
{
    // mVertices is the first primitive plus the second, both counted in list form: a strip of n
    // points has n - 1 lines or n - 2 triangles, a fan n - 2 triangles. Five fan points give 3
    // triangles and 9 vertices.
    struct Case {
        PrimitiveType mFirst, mSecond;
        int mSecondCount;
        PrimitiveType mType;
        size_t mVertices;
    } cases[] = {
        {LineList, LineStrip, 3, LineList, 2 + 4},
        {LineStrip, LineStrip, 3, LineList, 4 + 4},
        {TriangleStrip, TriangleStrip, 4, TriangleList, 6 + 6},
        {TriangleFan, TriangleFan, 5, TriangleList, 9 + 9},
        {TriangleList, TriangleFan, 5, TriangleList, 3 + 9},
    };
    for (const Case& c : cases) {
        mDevice->mCalls.clear();
        ASSERT_TRUE(mDevice->BeginScene());
        X3DVertex v[5] = {V(0, 0), V(1, 0), V(1, 1), V(0, 1), V(2, 2)};
        int firstCount = c.mFirst == LineList ? 2 : c.mFirst == TriangleList ? 3 : c.mSecondCount;
        mDevice->DrawPrimitive(c.mFirst, nullptr, v, firstCount, false);
        mDevice->DrawPrimitive(c.mSecond, nullptr, v, c.mSecondCount, false);
        ASSERT_EQ(Calls().size(), 1u);
        EXPECT_EQ(mDevice->mCalls[0].mType, c.mType);
        EXPECT_EQ(mDevice->mCalls[0].mVertices.size(), c.mVertices);
    }
}

TEST_F(X3DBatchTest, FanListOrderStartsEveryTriangleAtTheCentre)
{
    ASSERT_TRUE(mDevice->BeginScene());
    X3DVertex fan[4] = {V(0, 0), V(1, 0), V(2, 0), V(3, 0)};
    X3DVertex tri[3] = {V(9, 9), V(9, 9), V(9, 9)};
    // This triangle makes the fan join a pending list, and the check below skips its 3 vertices.
    // The fan 0 1 2 3 then reads 0 1 2, 0 2 3.
    mDevice->DrawPrimitive(TriangleList, nullptr, tri, 3, false);
    mDevice->DrawPrimitive(TriangleFan, nullptr, fan, 4, false);
    const auto& v = Calls()[0].mVertices;
    ASSERT_EQ(v.size(), 9u);
    float xs[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(v[size_t(3 + i)].mX, xs[i]);
}

// A strip as a list: each triangle takes the strip's corners in order,
// none turned round (culling is off).
TEST_F(X3DBatchTest, StripListOrderTakesTheCornersInOrder)
{
    ASSERT_TRUE(mDevice->BeginScene());
    X3DVertex strip[5] = {V(0, 0), V(1, 0), V(2, 0), V(3, 0), V(4, 0)};
    X3DVertex tri[3] = {V(9, 9), V(9, 9), V(9, 9)};
    mDevice->DrawPrimitive(TriangleList, nullptr, tri, 3, false);
    // Five points give three overlapping triangles, each one point further on: 0 1 2, 1 2 3, 2 3
    // 4.
    mDevice->DrawPrimitive(TriangleStrip, nullptr, strip, 5, false);
    const auto& v = Calls()[0].mVertices;
    ASSERT_EQ(v.size(), 12u);
    float xs[9] = {0, 1, 2, 1, 2, 3, 2, 3, 4};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(v[size_t(3 + i)].mX, xs[i]) << i;
}

TEST_F(X3DBatchTest, SingleColourBatchesNeedNoColourArray)
{
    // A colour change does not split the batch; it only sets mColorsVary, so the two-colour row is
    // still one call.
    struct Case {
        uint32_t mFirst, mSecond;
        bool mVary;
    } cases[] = {{0x80FF0000, 0x80FF0000, false}, {0x80FF0000, 0x8000FF00, true}};
    for (const Case& c : cases) {
        mDevice->mCalls.clear();
        mDevice->FillRect(Rect(0, 0, 5, 5), Color::FromPackedARGB(c.mFirst), 0);
        mDevice->FillRect(Rect(5, 0, 5, 5), Color::FromPackedARGB(c.mSecond), 0);
        ASSERT_EQ(Calls().size(), 1u);
        EXPECT_EQ(mDevice->mCalls[0].mColorsVary, c.mVary);
        EXPECT_EQ(mDevice->mCalls[0].mVertices[0].mColor, 0x80FF0000u);
    }
}

TEST_F(X3DBatchTest, WithoutBatchingEveryPrimitiveIsACall)
{
    mDevice->mDrawPrimAccum = false;
    auto a = MakeImage(32, 32);
    mDevice->Blt(a.get(), 0, 0, Rect(0, 0, 32, 32), Color::White, 0, false);
    mDevice->Blt(a.get(), 0, 0, Rect(0, 0, 32, 32), Color::White, 0, false);
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(mDevice->mCalls[0].mType, TriangleStrip);
}

TEST_F(X3DBatchTest, MinimisedDrawsNothingAndBeginsNoScene)
{
    mHost.mMinimized = true;
    auto a = MakeImage(8, 8);
    mDevice->Blt(a.get(), 0, 0, Rect(0, 0, 8, 8), Color::White, 0, false);
    mDevice->FillRect(Rect(0, 0, 5, 5), Color::White, 0);
    EXPECT_FALSE(mDevice->mInScene);
    EXPECT_TRUE(Calls().empty());
    // Not even the texture is made: a blit to a minimised window stops before it gets that far.
    EXPECT_EQ(a->mTexture, nullptr);
}

TEST_F(X3DBatchTest, TransformedBltFiltersBilinearlyWhateverItIsAsked)
{
    auto a = MakeImage(8, 8);
    Matrix3 m(true);
    mDevice->PushTransform(m, true, true);
    mDevice->Blt(a.get(), 3, 4, Rect(0, 0, 8, 8), Color::White, 0, false);
    mDevice->PopTransform();
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_TRUE(mDevice->mCalls[0].mLinear);
    EXPECT_EQ(mDevice->mCalls[0].mVertices[0].mX, 3.0f);
}

// With the switch off a run of blits keeps the filter that was set; the
// switch on again, each blit sets its own.
TEST_F(X3DBatchTest, BlitsKeepTheSetFilterWhileTheSwitchIsOff)
{
    auto a = MakeImage(8, 8);
    mDevice->Blt(a.get(), 0, 0, Rect(0, 0, 8, 8), Color::White, 0, true);
    gApplyBlitFilter = false;
    mDevice->Blt(a.get(), 0, 0, Rect(0, 0, 8, 8), Color::White, 0, false);
    EXPECT_TRUE(mDevice->mLinearFilter);
    // The switch is a global, so leaving it off would also change the tests that run after this
    // one.
    gApplyBlitFilter = true;
    mDevice->Blt(a.get(), 0, 0, Rect(0, 0, 8, 8), Color::White, 0, false);
    EXPECT_FALSE(mDevice->mLinearFilter);
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_TRUE(mDevice->mCalls[0].mLinear);
    EXPECT_EQ(mDevice->mCalls[0].mVertices.size(), 12u) << "the first two blits in one batch";
    EXPECT_FALSE(mDevice->mCalls[1].mLinear);
}

class CountingDevice : public FakeDevice {
public:
    using FakeDevice::FakeDevice;
    std::vector<int> mGroups;
    // Records the size of each group and passes the call on, so the drawing still happens. The
    // count works because DrawTrianglesTexStrip sends its groups through this virtual method.
    void DrawTrianglesTex(const TriVertex (*t)[3], int count, const Rect* clip, const Color& color, int mode,
                          MemoryImage* image, float x, float y, bool linear) override
    {
        mGroups.push_back(count);
        FakeDevice::DrawTrianglesTex(t, count, clip, color, mode, image, x, y, linear);
    }
};

TEST_F(X3DBatchTest, TriangleStripGoesOutInGroupsOfAHundred)
{
    CountingDevice device(&mHost);
    ASSERT_TRUE(device.Init());
    mGraphicsHost.SetInterface(&device);
    auto a = MakeImage(8, 8);
    // A strip of 250 triangles needs 250 + 2 vertices. The groups are counted in triangles, so 250
    // falls into 100, 100 and 50.
    std::vector<TriVertex> strip(252);
    device.DrawTrianglesTexStrip(strip.data(), 250, nullptr, Color::White, 0, a.get(), 0, 0, false);
    EXPECT_EQ(device.mGroups, (std::vector<int>{100, 100, 50}));
    // Order matters: the image goes while the host still names the device it was drawn on, and the
    // host is set back before that local device is destroyed.
    a.reset();
    mGraphicsHost.SetInterface(mDevice.get());
}

TEST_F(X3DBatchTest, ClipCoveringTheScreenCountsAsNone)
{
    // The screen is 800 x 600. A clip that covers it cuts nothing and is dropped; the last two
    // rows each leave out one column, x 0 and x 799, and must be kept.
    struct Case {
        Rect mClip;
        bool mDropped;
    } cases[] = {{Rect(0, 0, 800, 600), true},
                 {Rect(-5, -5, 900, 700), true},
                 {Rect(1, 0, 800, 600), false},
                 {Rect(0, 0, 799, 600), false}};
    for (const Case& c : cases)
        EXPECT_EQ(mDevice->EffectiveClip(&c.mClip) == nullptr, c.mDropped);
}

TEST_F(X3DBatchTest, PolygonClippedAwayDrawsNothing)
{
    Point points[3] = {{0, 0}, {5, 0}, {5, 5}};
    // The triangle ends at x 5 and the clip starts at x 10, so nothing is left. The two points of
    // the second call make no polygon.
    Rect clip(10, 0, 100, 100);
    mDevice->FillPoly(points, 3, &clip, Color::White, 0, 0, 0);
    mDevice->FillPoly(points, 2, nullptr, Color::White, 0, 0, 0);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(X3DBatchTest, LineLightsItsEndPixel)
{
    mDevice->DrawLine(1, 2, 10, 2, Color(255, 0, 0), 0);
    ASSERT_EQ(Calls().size(), 1u);
    const auto& v = mDevice->mCalls[0].mVertices;
    // Three points, not two: the last sits on the centre of the end pixel (10, 2), at (10.5, 2.5),
    // since line drawing alone may leave that pixel dark.
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(mDevice->mCalls[0].mType, LineStrip);
    EXPECT_EQ(v[2].mX, 10.5f);
    EXPECT_EQ(v[2].mY, 2.5f);
    EXPECT_EQ(v[0].mColor, 0xFFFF0000u);
}

// A soft line is one 8-vertex strip across it: its outer sides sample the
// transparent outside of the circle texture's rim, its core the solid disc.
TEST_F(X3DBatchTest, SoftLineIsAStripOverTheCircleTexturesRim)
{
    mDevice->DrawLineAA(10, 20, 50, 20, Color(255, 0, 0, 0), 0);
    EXPECT_TRUE(Calls().empty()) << "alpha 0 draws nothing";

    mDevice->DrawLineAA(10, 20, 50, 20, Color(255, 0, 0), 0);
    ASSERT_EQ(Calls().size(), 1u);
    const DrawCall& call = mDevice->mCalls[0];
    EXPECT_EQ(call.mType, TriangleStrip);
    ASSERT_NE(call.mPiece, nullptr);
    EXPECT_TRUE(call.mLinear);
    ASSERT_EQ(call.mVertices.size(), 8u);
    // The offsets from the line at y 20 are -1.5, -0.5, 0.5 and 1.5. Vertices come in pairs, start
    // then end, so i / 2 picks the offset and i % 2 the end.
    const float across[4] = {18.5f, 19.5f, 20.5f, 21.5f};
    const auto* piece = static_cast<const FakePiece*>(call.mPiece);
    for (size_t i = 0; i < 8; ++i) {
        const X3DVertex& v = call.mVertices[i];
        EXPECT_EQ(v.mX, i % 2 == 0 ? 10.0f : 50.0f) << i;
        EXPECT_NEAR(v.mY, across[i / 2], 1e-5) << i;
        EXPECT_EQ(v.mColor, 0xFFFF0000u) << i;
        const uint32_t texel = piece->Texel(int(v.mU * float(piece->mWidth)), int(v.mV * float(piece->mHeight)));
        // The first and last pairs must hit alpha 0 and the two between them alpha 255; linear
        // filtering then gives a fade one pixel wide on each side.
        const bool outer = i < 2 || i >= 6;
        EXPECT_EQ(texel >> 24, outer ? 0u : 255u) << i;
    }
    EXPECT_EQ(mDevice->mCurTexture, nullptr) << "the texture is unbound after";
    EXPECT_FALSE(mDevice->mLinearFilter) << "the filter is set back";
}

TEST_F(X3DBatchTest, SoftLineFallsBackToAPlainLine)
{
    mDevice->DrawLineAA(5, 5, 5, 5, Color(255, 255, 255), 0); // no direction to go across
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(mDevice->mCalls[0].mType, LineStrip);
    // This replaces the device, so its call list starts empty and the count is 1 again.
    MakeDevice(64); // the circle texture needs a 128-texel piece
    mDevice->DrawLineAA(1, 1, 30, 9, Color(255, 255, 255), 0);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(mDevice->mCalls[0].mType, LineStrip);
}

TEST(X3DColour, PackingAndTriangleTint)
{
    EXPECT_EQ(PackColor(Color(255, 0, 0, 128)), 0x80FF0000u);
    // Channels are multiplied and shifted right by 8, which loses a little even at full value.
    // White is therefore a case of its own: by the formula alpha 0x40 would become 64 x 255 >> 8 =
    // 63, not 64.
    struct Case {
        uint32_t mVertex, mDraw, mResult;
    } cases[] = {
        {0, 0x80112233, 0x80112233},          // no vertex colour: the draw colour
        {0x40102030, 0xFFFFFFFF, 0x40102030}, // white draw colour: unchanged
        {0xFFFFFFFF, 0x80FFFFFF, 0x7FFEFEFE}, // 255 x 128 >> 8 = 127, 255 x 255 >> 8 = 254
    };
    for (const Case& c : cases)
        EXPECT_EQ(TintVertexColor(c.mVertex, c.mDraw), c.mResult);
}

} // namespace
} // namespace Kova::Test
