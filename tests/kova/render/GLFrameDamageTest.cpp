// The rectangle two frames' draw calls differ in: a table of changes to a
// small frame, each with the rectangle it must give.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "KovaAppFramework/render/gl/GLFrameDamage.h"

namespace Kova::Test {
namespace {

constexpr int kW = 200, kH = 150;

struct Call {
    GLDrawState mState;
    std::vector<X3DVertex> mVertices;
};
using Frame = std::vector<Call>;

X3DVertex V(float x, float y, uint32_t color = 0xFFFFFFFF, float u = 0)
{
    return X3DVertex{x, y, 0, color, u, 0};
}

// Two triangles of a quad as a list.
void AddQuad(std::vector<X3DVertex>& v, float x, float y, float size, float u = 0)
{
    v.insert(v.end(),
             {V(x, y, 0xFFFFFFFF, u), V(x, y + size, 0xFFFFFFFF, u), V(x + size, y, 0xFFFFFFFF, u),
              V(x + size, y, 0xFFFFFFFF, u), V(x, y + size, 0xFFFFFFFF, u), V(x + size, y + size, 0xFFFFFFFF, u)});
}

// A textured list of two quads, a filled strip and a line.
Frame BaseFrame()
{
    Call sprites;
    sprites.mState.mTexture = 7;
    sprites.mState.mTextureVersion = 3;
    AddQuad(sprites.mVertices, 10, 10, 10);
    AddQuad(sprites.mVertices, 50, 50, 10);
    Call rect;
    rect.mState.mType = TriangleStrip;
    rect.mVertices = {V(100, 100, 0xFF0000FF), V(100, 110, 0xFF0000FF), V(110, 100, 0xFF0000FF),
                      V(110, 110, 0xFF0000FF)};
    Call line;
    line.mState.mType = LineStrip;
    line.mVertices = {V(150, 20), V(160, 30)};
    return {sprites, rect, line};
}

void Record(GLFrameDamage& damage, const Frame& frame)
{
    damage.BeginFrame();
    for (const Call& call : frame)
        damage.Add(call.mState, call.mVertices.data(), int(call.mVertices.size()));
}

TEST(GLFrameDamage, RectangleOfWhatChanged)
{
    struct Case {
        const char* mName;
        std::function<void(Frame&)> mChange;
        Rect mDamage;
    } cases[] = {
        {"nothing", [](Frame&) {}, Rect()},
        {"one quad of a list moves its texels",
         [](Frame& f) {
             for (size_t i = 6; i < 12; ++i)
                 f[0].mVertices[i].mU = 0.5f;
         },
         Rect(49, 49, 12, 12)},
        {"the texture's texels change", [](Frame& f) { f[0].mState.mTextureVersion = 4; }, Rect(9, 9, 52, 52)},
        {"the filter changes", [](Frame& f) { f[0].mState.mLinear = true; }, Rect(9, 9, 52, 52)},
        {"a strip changes colour",
         [](Frame& f) {
             for (X3DVertex& v : f[1].mVertices)
                 v.mColor = 0xFF00FF00;
         },
         Rect(99, 99, 12, 12)},
        {"the blend mode changes", [](Frame& f) { f[1].mState.mBlendMode = 1; }, Rect(99, 99, 12, 12)},
        {"a strip moves: old and new place",
         [](Frame& f) {
             for (X3DVertex& v : f[1].mVertices)
                 v.mX += 20;
         },
         Rect(99, 99, 32, 12)},
        {"a transform moves the line", [](Frame& f) { f[2].mState.mModelView[12] = -100; }, Rect(49, 19, 112, 12)},
        {"a call comes in between",
         [](Frame& f) {
             Call dot;
             dot.mState.mType = PointList;
             dot.mVertices = {V(70, 80)};
             f.insert(f.begin() + 1, dot);
         },
         Rect(69, 79, 2, 2)},
        {"a call goes", [](Frame& f) { f.erase(f.begin() + 2); }, Rect(149, 19, 12, 12)},
        {"a call partly off the screen",
         [](Frame& f) {
             for (X3DVertex& v : f[1].mVertices)
                 v.mX += 95;
         },
         Rect(99, 99, 101, 12)},
        {"a projective transform", [](Frame& f) { f[2].mState.mModelView[3] = 0.01f; }, Rect(0, 0, kW, kH)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        GLFrameDamage damage;
        Record(damage, BaseFrame());
        EXPECT_EQ(damage.Damage(kW, kH), Rect(0, 0, kW, kH)); // nothing to compare with yet
        damage.EndFrame();
        Frame next = BaseFrame();
        c.mChange(next);
        Record(damage, next);
        const Rect got = damage.Damage(kW, kH);
        EXPECT_EQ(got, c.mDamage) << got.mX << "," << got.mY << " " << got.mWidth << "x" << got.mHeight;
    }
}

// Without per-vertex colours the first vertex's colour is every vertex's: a
// change there is a change of the whole call.
TEST(GLFrameDamage, UniformColourChangeCoversTheWholeCall)
{
    GLFrameDamage damage;
    Frame frame = BaseFrame();
    Record(damage, frame);
    damage.EndFrame();
    frame[0].mVertices[0].mColor = 0x80FFFFFF;
    Record(damage, frame);
    EXPECT_EQ(damage.Damage(kW, kH), Rect(9, 9, 52, 52));
}

TEST(GLFrameDamage, ForgettingDrawsTheWholeScreenNext)
{
    GLFrameDamage damage;
    Record(damage, BaseFrame());
    damage.EndFrame();
    damage.Forget();
    Record(damage, BaseFrame());
    EXPECT_EQ(damage.Damage(kW, kH), Rect(0, 0, kW, kH));
    damage.EndFrame();
    Record(damage, BaseFrame());
    EXPECT_TRUE(damage.Damage(kW, kH).IsEmpty());
}

// What a present copies into the window: parts whose box adds few pixels
// become one copy, parts far apart stay copies of their own.
TEST(GLFrameDamage, CloseShownPartsAreJoined)
{
    const Rect light(0, 0, 10, 10), cloud(190, 140, 10, 10);
    struct Case {
        const char* mName;
        std::vector<Rect> mParts;
        int64_t mJoinPixels;
        std::vector<Rect> mShown;
    };
    const Case cases[] = {
        {"far apart", {light, cloud}, 1000, {light, cloud}},
        {"overlapping", {Rect(0, 0, 20, 10), Rect(10, 0, 20, 10), cloud}, 0, {Rect(0, 0, 30, 10), cloud}},
        {"adding few pixels", {light, Rect(12, 0, 10, 10), cloud}, 20, {Rect(0, 0, 22, 10), cloud}},
        {"adding too many", {light, Rect(12, 0, 10, 10)}, 19, {light, Rect(12, 0, 10, 10)}},
        // The first is too far from either of the others until they are one.
        {"reached by a grown part",
         {Rect(0, 0, 10, 20), Rect(10, 0, 10, 10), Rect(10, 10, 10, 10)},
         50,
         {Rect(0, 0, 20, 20)}},
        {"empty parts", {Rect(), light}, 0, {light}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinCloseParts(c.mParts, c.mJoinPixels), c.mShown) << c.mName;
}

} // namespace
} // namespace Kova::Test
