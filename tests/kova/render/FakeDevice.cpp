/*
 * Keeps textures in plain memory and sets the module's global texture limits, so that texture code
 * runs without a GPU. A write goes through a separate lock buffer and reaches the texels only at
 * unlock, while a read sees the texels directly. Device setup overwrites the global limits and
 * leaves them so; the scope object puts the earlier values back.
 */
#include "FakeDevice.h"

#include "KovaAppFramework/render/gl/GL3DInterface.h"

namespace Kova::Test {

bool FakePiece::sFailCreate = false;

bool FakePiece::CreateTexture(X3DInterfaceImpl*, int width, int height, TexturePixelFormat, X3DTextureDataPiece*, bool)
{
    // Counted before the failure check, so refused attempts count too.
    ++mCreateCount;
    if (sFailCreate)
        return false;
    mTexels.assign(size_t(width) * size_t(height), 0xDEADBEEF);
    return true;
}

void* FakePiece::LockForWrite(X3DInterfaceImpl*, int* pitch, const Rect& rect, int)
{
    // A texel the caller leaves unwritten is uploaded as this marker.
    mLock.assign(size_t(rect.mWidth) * size_t(rect.mHeight), 0xDEADBEEF);
    mLockRect = rect;
    *pitch = rect.mWidth * 4;
    return mLock.data();
}

void FakePiece::UnlockWrite(X3DInterfaceImpl*, const Rect& rect, int)
{
    ++mUploadCount;
    // Lock rows are rect.mWidth long, texture rows mWidth: for a 3x2 rect at 2,1 in a texture 8
    // wide, lock index 4 lands on texel 19.
    for (int y = 0; y < rect.mHeight; ++y)
        for (int x = 0; x < rect.mWidth; ++x)
            mTexels[size_t(rect.mY + y) * size_t(mWidth) + size_t(rect.mX + x)] =
                mLock[size_t(y) * size_t(rect.mWidth) + size_t(x)];
}

void* FakePiece::LockForRead(X3DInterfaceImpl*, int* pitch)
{
    *pitch = mWidth * 4;
    return mTexels.data();
}

bool FakeDevice::InitDevice()
{
    gPixelOffset = 0;
    SetTextureLimitsFromDevice(mMaxTexture);
    gTextureFormats = PixelFormat_A8R8G8B8;
    return true;
}

TextureLimitsScope::TextureLimitsScope(int maxTextureSize, bool pow2Required)
    : mSaved{gMinTextureWidth, gMinTextureHeight, gMaxTextureWidth, gMaxTextureHeight, gMaxTextureAspectRatio},
      mSavedPow2(gTexturePow2Required), mSavedNonPow2(gNonPow2Textures), mSavedFormats(gTextureFormats),
      mSavedOffset(gPixelOffset)
{
    SetTextureLimitsFromDevice(maxTextureSize);
    // Set after the probe call so that the argument has the last word.
    gTexturePow2Required = pow2Required;
    gTextureFormats = PixelFormat_A8R8G8B8;
    gPixelOffset = 0;
}

TextureLimitsScope::~TextureLimitsScope()
{
    gMinTextureWidth = mSaved[0];
    gMinTextureHeight = mSaved[1];
    gMaxTextureWidth = mSaved[2];
    gMaxTextureHeight = mSaved[3];
    gMaxTextureAspectRatio = mSaved[4];
    gTexturePow2Required = mSavedPow2;
    gNonPow2Textures = mSavedNonPow2;
    gTextureFormats = mSavedFormats;
    gPixelOffset = mSavedOffset;
}

} // namespace Kova::Test
