// Comparing two frames' draw calls. The replayed frame draws every call again
// inside the damage rectangle, over the last picture; outside it the last
// pixels must be what the new calls would give. They are when every call
// that touches such a pixel is the same in both frames and comes in the same
// order, which the rectangle guarantees: it covers every call (or primitive
// within a call) that differs.
#include "KovaAppFramework/render/gl/GLFrameDamage.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Kova {

namespace {

bool SameVertices(const X3DVertex* a, const X3DVertex* b, uint32_t count)
{
    return std::memcmp(a, b, sizeof(X3DVertex) * count) == 0;
}

// Vertices per primitive of a list type; 0 for strips and fans, whose
// primitives share vertices.
uint32_t ListGroup(PrimitiveType type)
{
    switch (type) {
    case PointList:
        return 1;
    case LineList:
        return 2;
    case TriangleList:
        return 3;
    default:
        return 0;
    }
}

} // namespace

Rect UnionRect(const Rect& a, const Rect& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    int left = std::min(a.mX, b.mX), top = std::min(a.mY, b.mY);
    int right = std::max(a.mX + a.mWidth, b.mX + b.mWidth), bottom = std::max(a.mY + a.mHeight, b.mY + b.mHeight);
    return Rect(left, top, right - left, bottom - top);
}

std::vector<Rect> JoinCloseParts(std::vector<Rect> parts, int64_t joinPixels)
{
    const auto area = [](const Rect& r) { return int64_t(r.mWidth) * r.mHeight; };
    // A joined part may reach others it did not before: the pairs are looked
    // at again after each join.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < parts.size() && !joined; ++i)
            for (size_t j = i + 1; j < parts.size() && !joined; ++j) {
                const Rect box = UnionRect(parts[i], parts[j]);
                if (area(box) - area(parts[i]) - area(parts[j]) > joinPixels)
                    continue;
                parts[i] = box;
                parts.erase(parts.begin() + std::ptrdiff_t(j));
                joined = true;
            }
    }
    return parts;
}

bool GLDrawState::operator==(const GLDrawState& other) const
{
    return mType == other.mType && mTexture == other.mTexture && mTextureVersion == other.mTextureVersion &&
           mLinear == other.mLinear && mColorsVary == other.mColorsVary && mBlendMode == other.mBlendMode &&
           std::memcmp(mModelView, other.mModelView, sizeof mModelView) == 0;
}

void GLFrameDamage::BeginFrame()
{
    mRecords.clear();
    mVertices.clear();
}

void GLFrameDamage::Add(const GLDrawState& state, const X3DVertex* vertices, int count)
{
    if (count <= 0)
        return;
    mRecords.push_back({state, uint32_t(mVertices.size()), uint32_t(count)});
    mVertices.insert(mVertices.end(), vertices, vertices + count);
}

void GLFrameDamage::EndFrame()
{
    mPrevious.swap(mRecords);
    mPreviousVertices.swap(mVertices);
    mRecords.clear();
    mVertices.clear();
    mHavePrevious = true;
}

Rect GLFrameDamage::Bounds(const GLDrawState& state, const X3DVertex* vertices, int count, int width, int height)
{
    const Rect screen(0, 0, width, height);
    const float* m = state.mModelView;
    const bool projective = m[3] != 0 || m[7] != 0 || m[15] != 1;
    if (projective || count <= 0)
        return count <= 0 ? Rect() : screen;
    float left = std::numeric_limits<float>::max(), top = left;
    float right = std::numeric_limits<float>::lowest(), bottom = right;
    for (int i = 0; i < count; ++i) {
        const float x = m[0] * vertices[i].mX + m[4] * vertices[i].mY + m[12];
        const float y = m[1] * vertices[i].mX + m[5] * vertices[i].mY + m[13];
        if (!std::isfinite(x) || !std::isfinite(y))
            return screen;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // Far outside the screen the float-to-int conversion would overflow.
    constexpr float kFar = 1 << 24;
    left = std::max(left, -kFar);
    top = std::max(top, -kFar);
    right = std::min(right, kFar);
    bottom = std::min(bottom, kFar);
    const int x0 = int(std::floor(left)) - 1, y0 = int(std::floor(top)) - 1;
    const int x1 = int(std::ceil(right)) + 1, y1 = int(std::ceil(bottom)) + 1;
    return Rect(x0, y0, x1 - x0, y1 - y0).Intersection(screen);
}

// Two calls at the same place in their frames: when only some primitives of
// a list differ, only those count.
void GLFrameDamage::AddPairDamage(const GLDrawRecord& before, const GLDrawRecord& after, Rect& damage, int width,
                                  int height) const
{
    const X3DVertex* old = &mPreviousVertices[before.mFirst];
    const X3DVertex* now = &mVertices[after.mFirst];
    const uint32_t group = ListGroup(after.mState.mType);
    const bool sameShape = before.mState == after.mState && before.mCount == after.mCount;
    // Without per-vertex colours the first vertex's colour is every vertex's.
    const bool sameColor = after.mState.mColorsVary || old[0].mColor == now[0].mColor;
    if (!sameShape || !sameColor || group == 0 || after.mCount % group != 0) {
        if (!sameShape || !SameVertices(old, now, after.mCount)) {
            damage = UnionRect(damage, Bounds(before.mState, old, int(before.mCount), width, height));
            damage = UnionRect(damage, Bounds(after.mState, now, int(after.mCount), width, height));
        }
        return;
    }
    for (uint32_t i = 0; i < after.mCount; i += group)
        if (!SameVertices(old + i, now + i, group)) {
            damage = UnionRect(damage, Bounds(before.mState, old + i, int(group), width, height));
            damage = UnionRect(damage, Bounds(after.mState, now + i, int(group), width, height));
        }
}

Rect GLFrameDamage::Damage(int width, int height) const
{
    const Rect screen(0, 0, width, height);
    if (!mHavePrevious)
        return screen;
    auto same = [&](const GLDrawRecord& a, const GLDrawRecord& b) {
        return a.mState == b.mState && a.mCount == b.mCount &&
               SameVertices(&mPreviousVertices[a.mFirst], &mVertices[b.mFirst], a.mCount);
    };
    const size_t oldCount = mPrevious.size(), newCount = mRecords.size();
    size_t prefix = 0;
    while (prefix < oldCount && prefix < newCount && same(mPrevious[prefix], mRecords[prefix]))
        ++prefix;
    size_t suffix = 0;
    while (suffix < oldCount - prefix && suffix < newCount - prefix &&
           same(mPrevious[oldCount - 1 - suffix], mRecords[newCount - 1 - suffix]))
        ++suffix;
    Rect damage;
    if (oldCount == newCount) {
        for (size_t i = prefix; i < newCount - suffix; ++i)
            AddPairDamage(mPrevious[i], mRecords[i], damage, width, height);
        return damage;
    }
    for (size_t i = prefix; i < oldCount - suffix; ++i) {
        const GLDrawRecord& r = mPrevious[i];
        damage = UnionRect(damage, Bounds(r.mState, &mPreviousVertices[r.mFirst], int(r.mCount), width, height));
    }
    for (size_t i = prefix; i < newCount - suffix; ++i) {
        const GLDrawRecord& r = mRecords[i];
        damage = UnionRect(damage, Bounds(r.mState, &mVertices[r.mFirst], int(r.mCount), width, height));
    }
    return damage;
}

} // namespace Kova
