// OpenGL texture pieces: creation, uploads through a lock buffer, read-back.
#include <memory>

#include "KovaAppFramework/render/gl/GL3DInterface.h"
#include "KovaAppFramework/render/gl/GLFunctions.h"

namespace Kova {

namespace {

// Exchanges the lowest and third bytes of each texel and keeps the other two, so 0xFF112233
// becomes 0xFF332211. A second pass restores the first value, which lets uploads and read-backs
// share it.
void SwapRedBlue(uint32_t* texels, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        uint32_t c = texels[i];
        texels[i] = (c & 0xFF00FF00u) | ((c >> 16) & 0xFF) | ((c & 0xFF) << 16);
    }
}

GL3DInterface* Device(X3DInterfaceImpl* iface)
{
    // The cast is unchecked: iface must really be a GL3DInterface.
    return static_cast<GL3DInterface*>(iface);
}

} // namespace

GL3DTextureDataPiece::~GL3DTextureDataPiece()
{
    // The name is also set when CreateTexture fails, since it is generated before the driver can
    // refuse the storage.
    if (mTexture)
        glDeleteTextures(1, &mTexture);
}

bool GL3DTextureDataPiece::CreateTexture(X3DInterfaceImpl* iface, int width, int height, TexturePixelFormat,
                                         X3DTextureDataPiece*, bool)
{
    GL3DInterface* device = Device(iface);
    // Drops errors left by earlier calls, so that the check at the end reports only this creation.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &mTexture);
    device->BindTexture(this);
    // A new name: no recorded draw can use it, those keep their textures alive.
    mVersion = NextTextureVersion();
    GLint filter = mLinear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    GLint wrap = device->mEdgeClamp ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Null data reserves the storage only; the texels are undefined until an upload.
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(device->mInternalFormat), width, height, 0, device->mUploadFormat,
                 GL_UNSIGNED_BYTE, nullptr);
    // A texture the driver refused (too large, out of memory) is no texture.
    return glGetError() == GL_NO_ERROR;
}

void* GL3DTextureDataPiece::LockForWrite(X3DInterfaceImpl*, int* pitch, const Rect& rect, int)
{
    // One lock at a time; a refused lock leaves pitch unset.
    if (mBuffer || rect.IsEmpty())
        return nullptr;
    // The buffer starts as zeros, not as the texture's present texels, and UnlockWrite sends all
    // of it, so the caller must fill the whole rectangle.
    mBuffer = std::make_unique<uint32_t[]>(size_t(rect.mWidth) * size_t(rect.mHeight));
    *pitch = rect.mWidth * 4;
    return mBuffer.get();
}

// Needs the rectangle given to LockForWrite, as the buffer's size came from it.
void GL3DTextureDataPiece::UnlockWrite(X3DInterfaceImpl* iface, const Rect& rect, int)
{
    if (!mBuffer)
        return;
    GL3DInterface* device = Device(iface);
    device->BindTexture(this);
    device->FlushFrameDrawsUsing(this);
    // A new version makes draws with this texture compare as changed, even where their vertices
    // are the same.
    mVersion = NextTextureVersion();
    if (!device->mSavedColorTable && device->mUploadFormat != GL_BGRA)
        SwapRedBlue(mBuffer.get(), size_t(rect.mWidth) * size_t(rect.mHeight));
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.mX, rect.mY, rect.mWidth, rect.mHeight, device->mUploadFormat,
                    GL_UNSIGNED_BYTE, mBuffer.get());
    mBuffer.reset();
}

void* GL3DTextureDataPiece::LockForRead(X3DInterfaceImpl* iface, int* pitch)
{
    GL3DInterface* device = Device(iface);
    device->BindTexture(this);
    size_t count = size_t(mWidth) * size_t(mHeight);
    mBuffer = std::make_unique<uint32_t[]>(count);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Writes the whole level, so mWidth and mHeight must match the size the texture was created
    // with.
    glGetTexImage(GL_TEXTURE_2D, 0, device->mReadFormat, GL_UNSIGNED_BYTE, mBuffer.get());
    if (device->mReadFormat != GL_BGRA)
        SwapRedBlue(mBuffer.get(), count);
    *pitch = mWidth * 4;
    return mBuffer.get();
}

void GL3DTextureDataPiece::UnlockRead(X3DInterfaceImpl*)
{
    // Nothing is uploaded: changes made to a read buffer are lost.
    mBuffer.reset();
}

} // namespace Kova
