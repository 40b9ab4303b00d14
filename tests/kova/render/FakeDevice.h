#pragma once
// A 3D device that draws nothing and records every device call, for tests
// of the batching and texture code without a window.

#include <string>
#include <vector>

#include "KovaAppFramework/render/X3DInterfaceImpl.h"

namespace Kova::Test {

// A texture piece that keeps its texels in memory.
class FakePiece : public X3DTextureDataPiece {
public:
    std::vector<uint32_t> mTexels; // mWidth x mHeight once created
    std::vector<uint32_t> mLock;
    Rect mLockRect;
    int mCreateCount = 0;
    int mUploadCount = 0;
    static bool sFailCreate;

    [[nodiscard]] bool CreateTexture(X3DInterfaceImpl*, int width, int height, TexturePixelFormat, X3DTextureDataPiece*,
                                     bool) override;
    void* LockForWrite(X3DInterfaceImpl*, int* pitch, const Rect& rect, int) override;
    void UnlockWrite(X3DInterfaceImpl*, const Rect& rect, int) override;
    void* LockForRead(X3DInterfaceImpl*, int* pitch) override;
    uint32_t Texel(int x, int y) const { return mTexels[size_t(y) * size_t(mWidth) + size_t(x)]; }
};

// One recorded device draw call.
struct DrawCall {
    PrimitiveType mType;
    X3DTextureDataPiece* mPiece;
    std::vector<X3DVertex> mVertices;
    bool mColorsVary;
    int mBlendMode;
    bool mLinear;
};

// Host of a fixed screen size.
class FakeHost : public X3DHost {
public:
    int mWidth = 800;
    int mHeight = 600;
    bool mMinimized = false;
    int GetDisplayWidth() const override { return mWidth; }
    int GetDisplayHeight() const override { return mHeight; }
    bool IsMinimized() const override { return mMinimized; }
};

class FakeDevice : public X3DInterfaceImpl {
public:
    std::vector<DrawCall> mCalls;
    std::vector<std::string> mLog; // state changes in order: "blend 1", "filter 1", "texture"
    int mMaxTexture = 1024;        // what the fake probe reports

    explicit FakeDevice(X3DHost* host) : X3DInterfaceImpl(host) { mVertexColors = true; }
    ~FakeDevice() override { Cleanup(); }

    void ReleaseDeviceObjects() override {}
    X3DTextureDataPiece* CreateTexturePiece() override { return new FakePiece(); }
    [[nodiscard]] bool InitDevice() override;
    [[nodiscard]] bool BeginDeviceScene() override { return true; }
    void EndDeviceScene() override {}
    void DrawPrimitives(PrimitiveType type, X3DVertex* vertices, int count) override
    {
        mCalls.push_back({type, mCurTexture, std::vector<X3DVertex>(vertices, vertices + count), mBatchColorsVary,
                          mBlendMode, mLinearFilter});
    }
    void SetDeviceBlendMode(int mode) override { mLog.push_back("blend " + std::to_string(mode)); }
    void SetDeviceFilter(bool linear) override { mLog.push_back(std::string("filter ") + (linear ? "1" : "0")); }
    void SetDeviceTexture(X3DTextureDataPiece*) override { mLog.push_back("texture"); }
    void SetTextureAddressMode(bool, bool) override {}
};

// Sets the module texture limits as a probe with this maximum would and
// restores the previous ones on destruction.
class TextureLimitsScope {
public:
    explicit TextureLimitsScope(int maxTextureSize, bool pow2Required = true);
    ~TextureLimitsScope();

private:
    int mSaved[5];
    bool mSavedPow2;
    bool mSavedNonPow2;
    int mSavedFormats;
    float mSavedOffset;
};

} // namespace Kova::Test
