/*
 * Compares what each slot shows now with what was last drawn and turns the differences into
 * rectangles to redraw. Set and SetAll only store new states. TakeChanges then collects the old
 * and new bounds of changed slots and records those slots as drawn, so asking twice without a new
 * state gives nothing the second time.
 */
#include "game/app/ChangeWatch.h"

namespace Kova {

namespace {

bool Touches(const Rect& r, const std::vector<Rect>& rects)
{
    for (const Rect& other : rects)
        if (!r.Intersection(other).IsEmpty())
            return true;
    return false;
}

} // namespace

void ChangeWatch::Set(size_t slot, uint64_t key, uint64_t exact, const Rect& bounds)
{
    if (slot >= mSlots.size())
        mSlots.resize(slot + 1);
    Slot& s = mSlots[slot];
    s.mKey = key;
    s.mExact = exact;
    s.mBounds = bounds;
}

void ChangeWatch::SetAll(const std::vector<State>& states)
{
    // A list shorter than the last one leaves the later slots as they were; no slot is removed
    // here.
    for (size_t i = 0; i < states.size(); ++i)
        Set(i, states[i].mKey, states[i].mExact, states[i].mBounds);
}

bool ChangeWatch::SameKeys(const std::vector<State>& a, const std::vector<State>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].mKey != b[i].mKey)
            return false;
    return true;
}

std::vector<Rect> ChangeWatch::TakeChanges()
{
    std::vector<Rect> rects;
    std::vector<bool> marked(mSlots.size(), false);
    const auto mark = [&](size_t i) {
        Slot& s = mSlots[i];
        marked[i] = true;
        if (s.mDrawn && !s.mDrawnBounds.IsEmpty())
            rects.push_back(s.mDrawnBounds);
        if (!s.mBounds.IsEmpty())
            rects.push_back(s.mBounds);
    };
    for (size_t i = 0; i < mSlots.size(); ++i)
        if (!mSlots[i].mDrawn || mSlots[i].mKey != mSlots[i].mDrawnKey)
            mark(i);
    // A redrawn rectangle draws whatever lies in it in its state now: things
    // that moved on unseen are drawn whole with it.
    for (bool grew = !rects.empty(); grew;) {
        grew = false;
        // Bounds added in one round can reach slots already passed: slot 5, marked now, may touch
        // slot 2. Rounds repeat until one marks nothing.
        for (size_t i = 0; i < mSlots.size(); ++i) {
            const Slot& s = mSlots[i];
            if (marked[i] || s.mExact == s.mDrawnExact)
                continue;
            if (Touches(s.mBounds, rects) || Touches(s.mDrawnBounds, rects)) {
                mark(i);
                grew = true;
            }
        }
    }
    // An unmarked slot keeps its old drawn state, which still describes the screen, so a later
    // call can tell that it moved.
    for (size_t i = 0; i < mSlots.size(); ++i) {
        Slot& s = mSlots[i];
        if (!marked[i])
            continue;
        s.mDrawn = true;
        s.mDrawnKey = s.mKey;
        s.mDrawnExact = s.mExact;
        s.mDrawnBounds = s.mBounds;
    }
    return rects;
}

} // namespace Kova
