/*
 * Shows a strip of cels over time: Play turns a mode into an ImageAnim, and Update alternates
 * between a pause that hides the picture and a run that looks up the cel for the time played.
 * SetImage has to come before Play, which builds the sequence from the cel count stored there.
 * Draw only shows what the other two left in mCel.
 */
#include "game/board/AnimHelper.h"

#include "game/board/CustomerSequences.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/ImageAnim.h"
#include "OruLib/TextUtil.h"

#include <algorithm>

namespace Kova {

AnimHelper::AnimHelper() = default;

AnimHelper::~AnimHelper() = default;

void AnimHelper::SetImage(Image* image, int x, int y)
{
    mImage = image;
    mCelCount = image ? image->GetCellCount() : 0;
    mX = x;
    mY = y;
}

void AnimHelper::Play(const std::string& mode, int pauseBase, int pauseRandom, int frameTicks)
{
    mPauseBase = pauseBase;
    mPauseRandom = pauseRandom;
    if (frameTicks > 0)
        mFrameTicks = frameTicks;
    if (CompareNoCase(mode.c_str(), "once") == 0) {
        mAnim = std::make_unique<ImageAnim>();
        mAnim->mType = ImageAnim::Anim_Once;
        mAnim->mFrameDelay = mFrameTicks;
        mAnim->Compute(mCelCount, 0, 0);
    } else if (CompareNoCase(mode.c_str(), "pingpong") == 0) {
        mAnim = std::make_unique<ImageAnim>();
        mAnim->mType = ImageAnim::Anim_PingPong;
        mAnim->mFrameDelay = mFrameTicks;
        mAnim->Compute(mCelCount, 0, 0);
    } else {
        mAnim = MakeFrameSequence(mode, ImageAnim::Anim_Once, mFrameTicks, 0, mCelCount);
    }
    StartPause();
    mTime = 0;
    if (mPauseLeft == 0)
        mCel = VisibleCel(mAnim->GetFrame(0));
}

void AnimHelper::StartPause()
{
    mPauseLeft = mPauseBase;
    // The random part runs from 0 to the range minus 1: base 10 and range 5 pause for 10 to 14
    // ticks. The test also avoids a modulo by zero.
    if (mPauseRandom > 0)
        mPauseLeft += static_cast<int>(RandomNext() % static_cast<uint32_t>(mPauseRandom));
}

bool AnimHelper::Update()
{
    if (!mAnim)
        return false;
    const int before = mCel;
    if (mPauseLeft > 0) {
        --mPauseLeft;
        mCel = -1;
    } else {
        // With a total of 24, tick 24 looks up time 23 and then ends the run.
        ++mTime;
        // The run's last cel stays on the tick the run ends, also for a ping-pong.
        mCel = VisibleCel(mAnim->GetFrame(std::min(mTime, mAnim->mTotalTime - 1)));
        if (mTime >= mAnim->mTotalTime) {
            mTime = 0;
            StartPause();
        }
    }
    return mCel != before;
}

void AnimHelper::Draw(Graphics& g) const
{
    if (mImage && mCel >= 0)
        g.DrawImageCell(mImage, mX, mY, mCel);
}

} // namespace Kova
