#pragma once
// The draw calls of one whole frame, kept so that the next frame can be
// compared with it: the screen rectangle outside which both frames draw the
// same calls in the same order, so that only that rectangle needs drawing
// again over the last picture. No OpenGL here: the device records and
// replays, this class only compares.

#include <cstdint>
#include <vector>

#include "KovaAppFramework/graphics/Rect.h"
#include "KovaAppFramework/render/X3DInterface.h"

namespace Kova {

// The smallest rectangle holding both (an empty one adds nothing).
Rect UnionRect(const Rect& a, const Rect& b);

// The parts joined where the box round two of them adds at most
// joinPixels pixels to theirs: each part shown costs a fixed amount beside
// its pixels. Parts left apart are returned in the order of their first part.
std::vector<Rect> JoinCloseParts(std::vector<Rect> parts, int64_t joinPixels);

// The device state a draw call's pixels depend on, beside its vertices.
struct GLDrawState {
    PrimitiveType mType = TriangleList;
    uint32_t mTexture = 0;        // texture name, 0 untextured
    uint64_t mTextureVersion = 0; // changes whenever the texture's texels may have
    bool mLinear = false;         // texture filter
    bool mColorsVary = false;     // per-vertex colours; else the first vertex's colour for all
    int mBlendMode = 0;
    float mModelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // column-major

    [[nodiscard]] bool operator==(const GLDrawState& other) const;
};

// One recorded draw call: its state and its vertices in the frame's array.
struct GLDrawRecord {
    GLDrawState mState;
    uint32_t mFirst = 0;
    uint32_t mCount = 0;
};

class GLFrameDamage {
public:
    // Starts recording a frame (the previous one stays for comparison).
    void BeginFrame();
    // Records a draw call of the frame.
    void Add(const GLDrawState& state, const X3DVertex* vertices, int count);
    [[nodiscard]] const std::vector<GLDrawRecord>& Records() const { return mRecords; }
    [[nodiscard]] const X3DVertex* VerticesOf(const GLDrawRecord& record) const { return &mVertices[record.mFirst]; }
    // The rectangle of a width x height screen where the recorded frame's
    // pixels may differ from the previous frame's; the whole screen when
    // there is no previous frame, empty when the two frames are alike.
    [[nodiscard]] Rect Damage(int width, int height) const;
    // The recorded frame becomes the one the next is compared with.
    void EndFrame();
    // Forgets the previous frame: the next damage is the whole screen.
    void Forget() { mHavePrevious = false; }

    // The pixels a draw call may touch, with a pixel to spare on each side
    // (rasterisation rules, line ends); the whole screen when a projective
    // transform makes that unsure.
    static Rect Bounds(const GLDrawState& state, const X3DVertex* vertices, int count, int width, int height);

private:
    void AddPairDamage(const GLDrawRecord& before, const GLDrawRecord& after, Rect& damage, int width,
                       int height) const;

    std::vector<GLDrawRecord> mRecords;
    std::vector<X3DVertex> mVertices;
    std::vector<GLDrawRecord> mPrevious;
    std::vector<X3DVertex> mPreviousVertices;
    bool mHavePrevious = false;
};

} // namespace Kova
