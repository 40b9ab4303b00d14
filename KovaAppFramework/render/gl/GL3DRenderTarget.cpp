// Render to texture: drawing into an image's texture pieces, one piece at a
// time, through a framebuffer object.
#include "KovaAppFramework/render/gl/GL3DInterface.h"
#include "KovaAppFramework/render/gl/GLFunctions.h"

namespace Kova {

// Hands out one surface, mRenderImage, reused for each target, so only one target is open at a
// time. The first piece is attached on return; the caller repeats its drawing after each
// successful NextRenderTarget and finishes with EndRenderToTexture. If no piece can be attached,
// everything is undone here and null is returned.
X3DImage* GL3DInterface::BeginRenderToTexture(MemoryImage* image, bool subdivide)
{
    // Without framebuffer objects there is nothing to render into.
    if (!mFramebufferObjects)
        return nullptr;
    BindRenderFbo();
    if (!mRenderImage)
        mRenderImage = std::make_unique<X3DImage>(this, image->mWidth, image->mHeight);
    mRenderImage->mWidth = image->mWidth;
    mRenderImage->mHeight = image->mHeight;
    // Has to be read before CreateImageTextures gives the image a texture. Only a new picture is
    // cleared; an existing one is drawn over.
    mClearRenderTarget = image->mTexture == nullptr;
    image->mFlags |= ImageFlag_RenderTarget;
    // The texture holds the picture from now on: bits kept from an earlier
    // device (KeepRenderTargets) would be stale.
    image->mBits.reset();
    if (!subdivide)
        image->mFlags |= ImageFlag_MinSubdivide;
    (void)CreateImageTextures(image);
    glGetIntegerv(GL_VIEWPORT, mRenderViewport);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    mRenderTarget = image;
    mRenderPiece = 0;
    if (NextRenderTarget())
        return mRenderImage.get();
    EndRenderToTexture(mRenderImage.get());
    return nullptr;
}

bool GL3DInterface::NextRenderTarget()
{
    // False tells the caller that there are no more pieces, or that no target is open.
    if (mRenderPiece < 0 || !mRenderTarget || !mRenderTarget->mTexture)
        return false;
    auto* data = static_cast<X3DTextureData*>(mRenderTarget->mTexture);
    if (size_t(mRenderPiece) >= data->mPieces.size())
        return false;
    auto* piece = dynamic_cast<GL3DTextureDataPiece*>(data->mPieces[size_t(mRenderPiece++)].Get());
    if (!piece || !AttachRenderTexture(piece->mTexture))
        return false;
    // Recorded frames that use this piece must see it as changed.
    piece->mVersion = NextTextureVersion();
    glViewport(0, 0, piece->mWidth, piece->mHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    float sx = data->mScaled ? data->mScaleX : 1.0f, sy = data->mScaled ? data->mScaleY : 1.0f;
    // Piece positions are in texels, drawing is in image units. With a scale of 2, a piece at 512
    // that is 512 wide covers 256 to 512 of the image.
    double x = piece->mX / sx, y = piece->mY / sy;
    glOrtho(x, x + piece->mWidth / sx, y, y + piece->mHeight / sy, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    if (mClearRenderTarget) {
        // Frames clear the screen opaque black: a new picture starts see-through.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    return true;
}

void GL3DInterface::EndRenderToTexture(X3DImage* image)
{
    // A second call, or one with another image, is ignored, so the matrix stacks are popped once
    // per begin.
    if (!mRenderTarget || image != mRenderImage.get())
        return;
    mRenderPiece = -1;
    mRenderTarget = nullptr;
    // Runs while the last piece is still attached and mRenderFboDepth is above zero, so
    // EndDeviceScene does not draw the screen texture.
    EndScene();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glViewport(mRenderViewport[0], mRenderViewport[1], mRenderViewport[2], mRenderViewport[3]);
    UnbindRenderFbo();
}

void GL3DInterface::BindRenderFbo()
{
    if (mRenderFboDepth == 0) {
        // The screen's scene ends while the depth is still zero; otherwise EndDeviceScene would
        // skip DrawScreenTexture.
        EndScene();
        FlushFrameDraws(); // the target's texels change: recorded draws may show them
        if (!mRenderFbo)
            GL().mGenFramebuffers(1, &mRenderFbo);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &mSavedFramebuffer);
        GL().mBindFramebuffer(GL_FRAMEBUFFER_EXT, mRenderFbo);
        if (mPartialFrame)
            ScissorPartialFrame(false); // the target is drawn whole
    }
    ++mRenderFboDepth;
}

void GL3DInterface::UnbindRenderFbo()
{
    if (mRenderFboDepth <= 0)
        return;
    // Only the outermost unbind restores the framebuffer saved by the outermost bind.
    if (--mRenderFboDepth > 0)
        return;
    // Detaching lets the finished texture be sampled by later draws.
    GL().mFramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, 0, 0);
    GL().mBindFramebuffer(GL_FRAMEBUFFER_EXT, GLuint(mSavedFramebuffer));
    mAttachedTexture = 0;
    if (mPartialFrame)
        ScissorPartialFrame(true);
}

bool GL3DInterface::AttachRenderTexture(uint32_t texture)
{
    if (mAttachedTexture && mAttachedTexture != texture) {
        // Ends the scene while the previous piece is still attached, before its successor replaces
        // it.
        EndScene();
        mAttachedTexture = 0;
    }
    GL().mFramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
    GLenum status = GL().mCheckFramebufferStatus(GL_FRAMEBUFFER_EXT);
    if (status == GL_FRAMEBUFFER_COMPLETE_EXT) {
        mAttachedTexture = texture;
        return true;
    }
    mHost->LogSystem("glCheckFramebufferStatus - " + std::to_string(int(status)));
    return false;
}

} // namespace Kova
