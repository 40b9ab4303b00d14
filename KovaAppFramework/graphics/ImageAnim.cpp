/*
 * Turns a time value into the cell to show. Compute settles the frame count, the delays and the
 * cycle length after the fields are filled; GetFrame then only reads them. A frame number is a
 * position in the cycle, which the frame map, when there is one, turns into a cell number.
 */
#include "KovaAppFramework/graphics/ImageAnim.h"

namespace Kova {

void ImageAnim::SetPerFrameDelay(int index, int delay)
{
    if (index < 0)
        return;
    if (size_t(index) >= mPerFrameDelay.size())
        mPerFrameDelay.resize(size_t(index) + 1, 0);
    mPerFrameDelay[size_t(index)] = delay;
}

void ImageAnim::Compute(int frameCount, int beginDelay, int endDelay)
{
    mNumFrames = frameCount > 0 ? frameCount : 1;
    if (mFrameDelay <= 0)
        mFrameDelay = 1;
    // The way back leaves out both end cells, so neither shows twice running when the cycle wraps:
    // 4 cells give 0 1 2 3 2 1, six frames.
    if (mType == Anim_PingPong && frameCount > 1) {
        mFrameMap.clear();
        for (int i = 0; i < frameCount; ++i)
            mFrameMap.push_back(i);
        for (int i = frameCount - 2; i >= 1; --i)
            mFrameMap.push_back(i);
    }
    if (!mFrameMap.empty())
        mNumFrames = int(mFrameMap.size());
    if (beginDelay > 0)
        SetPerFrameDelay(0, beginDelay);
    if (endDelay > 0)
        SetPerFrameDelay(mNumFrames - 1, endDelay);
    if (mPerFrameDelay.empty()) {
        mTotalTime = mNumFrames * mFrameDelay;
        return;
    }
    // Gaps take the common delay: 3 frames, delay 10 and a begin delay of 30 give 30, 10, 10 and a
    // cycle of 50.
    mPerFrameDelay.resize(size_t(mNumFrames), 0);
    mTotalTime = 0;
    for (int& delay : mPerFrameDelay) {
        if (delay <= 0)
            delay = mFrameDelay;
        mTotalTime += delay;
    }
}

int ImageAnim::LastFrame() const
{
    return mFrameMap.empty() ? mNumFrames - 1 : mFrameMap.back();
}

int ImageAnim::GetFrame(int time) const
{
    if (mType == Anim_Once && time >= mTotalTime)
        return LastFrame();
    // A record never finished by Compute (or filled by hand) may have a zero
    // cycle or frame length: show its first frame rather than divide by 0.
    if (mTotalTime <= 0 || mNumFrames <= 0)
        return mFrameMap.empty() ? 0 : mFrameMap.front();
    int t = time % mTotalTime;
    int frame = mNumFrames - 1;
    if (mPerFrameDelay.empty()) {
        frame = mFrameDelay > 0 ? (t / mFrameDelay) % mNumFrames : 0;
    } else {
        // With delays 5 and 2, t = 5 leaves 0 and then -2, so frame 1 shows.
        for (int i = 0; i < mNumFrames && size_t(i) < mPerFrameDelay.size(); ++i) {
            t -= mPerFrameDelay[size_t(i)];
            if (t < 0) {
                frame = i;
                break;
            }
        }
    }
    if (mFrameMap.empty())
        return frame;
    return size_t(frame) < mFrameMap.size() ? mFrameMap[size_t(frame)] : mFrameMap.back();
}

} // namespace Kova
