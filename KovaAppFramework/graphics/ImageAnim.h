#pragma once

#include <cstddef>
#include <vector>

namespace Kova {

// Animation record of an image whose cells are frames.
class ImageAnim {
public:
    // mType values (manifest tokens "none", "once", "pingpong", "loop").
    enum Type { Anim_None = 0, Anim_Once = 1, Anim_PingPong = 2, Anim_Loop = 3 };

    int mType = Anim_None;
    int mFrameDelay = 1; // time units per frame without a per-frame table
    int mNumFrames = 1;
    std::vector<int> mPerFrameDelay; // one delay per frame, or empty
    std::vector<int> mFrameMap;      // frame number to cell number, or empty
    int mTotalTime = 0;              // length of one cycle

    ImageAnim() = default;

    // Stores one frame's delay, growing the table with zeros as needed.
    void SetPerFrameDelay(int index, int delay);
    // Finishes the record after the manifest has filled it.
    void Compute(int frameCount, int beginDelay, int endDelay);
    // The cell to show at a time value (time >= 0).
    int GetFrame(int time) const;

private:
    int LastFrame() const;
};

} // namespace Kova
