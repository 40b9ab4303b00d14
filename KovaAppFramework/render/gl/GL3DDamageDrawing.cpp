// Damage drawing of the OpenGL device. A frame's screen draws are recorded
// instead of drawn; when the frame is finished it is compared with the last
// one (GLFrameDamage) and the recorded calls are drawn again with the
// scissor box on the rectangle that changed. The back buffer keeps the rest
// of the last frame, because a damage-drawing device shows only that
// rectangle of it (SDL3DInterface) instead of swapping. A software OpenGL
// then draws a few thousand pixels for a blinking light instead of the
// whole screen with its overdraw. Anything the delayed draws must not see
// (new texels of a texture they use, a render target, a new viewport) first
// draws what was recorded, whole; the rest of that frame draws at once.
#include "KovaAppFramework/render/gl/GL3DInterface.h"
#include "KovaAppFramework/render/gl/GLFunctions.h"

#include <utility>

namespace Kova {

uint64_t NextTextureVersion()
{
    static uint64_t sVersion = 0;
    return ++sVersion;
}

void GL3DInterface::RecordDraw(const GLDrawState& state, GL3DTextureDataPiece* piece, const X3DVertex* vertices,
                               int count)
{
    if (!mFrameOpen) {
        mFrameOpen = true;
        mDeferring = true;
        mFrameDamage.BeginFrame();
        mRecordTextures.clear();
    }
    mFrameDamage.Add(state, vertices, count);
    if (mDeferring)
        mRecordTextures.emplace_back(piece);
}

void GL3DInterface::FlushFrameDraws()
{
    if (!mDeferring)
        return;
    mDeferring = false;
    ClearAndReplay(Rect(0, 0, mScreenWidth, mScreenHeight));
    mRecordTextures.clear();
}

void GL3DInterface::FlushFrameDrawsUsing(const GL3DTextureDataPiece* piece)
{
    for (const RefHandle<GL3DTextureDataPiece>& used : mRecordTextures)
        if (used.Get() == piece)
            return FlushFrameDraws();
}

bool GL3DInterface::BeginPartialFrame(const std::vector<Rect>& parts)
{
    if (!mDamageDrawing || mFrameOpen || mShowWhole || mRenderFboDepth > 0)
        return false;
    mPartialFrame = true;
    for (const Rect& part : parts) {
        mPartialArea = UnionRect(mPartialArea, part);
        mPartialParts.push_back(part);
    }
    // The draws are clipped to their rectangles already; the scissor makes
    // sure nothing lands outside the area the present shows.
    ScissorPartialFrame(true);
    return true;
}

void GL3DInterface::ScissorPartialFrame(bool on)
{
    if (!on) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(mPartialArea.mX, mScreenHeight - mPartialArea.mY - mPartialArea.mHeight, mPartialArea.mWidth,
              mPartialArea.mHeight);
}

void GL3DInterface::FinishFrame()
{
    if (!mDamageDrawing)
        return;
    const Rect screen(0, 0, mScreenWidth, mScreenHeight);
    if (mPartialFrame) {
        mPartialFrame = false;
        ScissorPartialFrame(false);
        for (const Rect& part : mPartialParts)
            AddUnshown(mShowWhole ? screen : part);
        mPartialParts.clear();
        mStale = UnionRect(mStale, mPartialArea);
        mLastDamage = std::exchange(mPartialArea, Rect());
        mShowWhole = false;
        return;
    }
    Rect box;
    if (mFrameOpen) {
        box = mDeferring ? UnionRect(mFrameDamage.Damage(mScreenWidth, mScreenHeight), mStale) : screen;
        mStale = Rect();
        if (mDeferring && !box.IsEmpty())
            ClearAndReplay(box);
        mFrameDamage.EndFrame();
        mRecordTextures.clear();
        mFrameOpen = mDeferring = false;
    }
    mLastDamage = box;
    AddUnshown(mShowWhole ? screen : box);
    mShowWhole = false;
}

void GL3DInterface::AddUnshown(const Rect& box)
{
    if (box.IsEmpty())
        return;
    if (box == Rect(0, 0, mScreenWidth, mScreenHeight))
        mUnshownParts.clear();
    mUnshown = UnionRect(mUnshown, box);
    mUnshownParts.push_back(box);
}

void GL3DInterface::DrawWholeNext()
{
    mFrameDamage.Forget();
    mStale = Rect();
    mShowWhole = true;
}

// The recorded calls inside box, over opaque black as a whole frame starts.
void GL3DInterface::ClearAndReplay(const Rect& box)
{
    const bool part = box != Rect(0, 0, mScreenWidth, mScreenHeight);
    if (part) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(box.mX, mScreenHeight - box.mY - box.mHeight, box.mWidth, box.mHeight);
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ReplayRecords();
    if (part)
        glDisable(GL_SCISSOR_TEST);
}

void GL3DInterface::ReplayRecords()
{
    const std::vector<GLDrawRecord>& records = mFrameDamage.Records();
    const int appliedBlend = mAppliedBlend;
    glMatrixMode(GL_MODELVIEW);
    for (size_t i = 0; i < records.size() && i < mRecordTextures.size(); ++i) {
        const GLDrawState& state = records[i].mState;
        GL3DTextureDataPiece* piece = mRecordTextures[i].Get();
        SetDeviceTexture(piece);
        SetDeviceBlendMode(state.mBlendMode);
        glLoadMatrixf(state.mModelView);
        IssueDraw(state, piece, mFrameDamage.VerticesOf(records[i]), int(records[i].mCount));
    }
    // Back to the state the batch code believes is set.
    SetDeviceTexture(mCurTexture);
    SetDeviceBlendMode(appliedBlend);
    glLoadMatrixf(mModelView);
}

} // namespace Kova
