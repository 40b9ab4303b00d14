#pragma once
// The OpenGL device of the 3D interface: fixed-function OpenGL 1.x with
// client vertex arrays, plus framebuffer objects for render targets and for
// the off-screen screen texture of a scaled display. The OpenGL context must
// be current on the calling (main) thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "KovaAppFramework/render/X3DImage.h"
#include "KovaAppFramework/render/X3DInterfaceImpl.h"
#include "KovaAppFramework/render/gl/GLFrameDamage.h"

namespace Kova {

// One OpenGL texture (GL types kept out of this header: GLuint is 32 bits).
class GL3DTextureDataPiece : public X3DTextureDataPiece {
public:
    uint32_t mTexture = 0;               // GL texture name, 0 = none
    bool mLinear = false;                // filter last set on the texture
    uint64_t mVersion = 0;               // new whenever the texels may change (frame comparison)
    std::unique_ptr<uint32_t[]> mBuffer; // lock buffer

    ~GL3DTextureDataPiece() override;
    [[nodiscard]] bool CreateTexture(X3DInterfaceImpl* iface, int width, int height, TexturePixelFormat format,
                                     X3DTextureDataPiece* paletteTexture, bool mipmap) override;
    void* LockForRead(X3DInterfaceImpl* iface, int* pitch) override;
    void UnlockRead(X3DInterfaceImpl* iface) override;
    void* LockForWrite(X3DInterfaceImpl* iface, int* pitch, const Rect& rect, int lockFlags) override;
    void UnlockWrite(X3DInterfaceImpl* iface, const Rect& rect, int lockFlags) override;
};

// Which extensions the probe found, decided from the extension string alone.
struct GLExtensionChoice {
    uint32_t mUploadFormat; // GL_RGBA or GL_BGRA
    uint32_t mReadFormat;   // GL_RGBA or GL_BGRA
    bool mEdgeClamp;
    bool mFramebufferObjects;
    bool mPow2Required;
};
// True when name occurs in the extension string as a whole word.
bool HasGLExtension(const char* extensions, const char* name);
GLExtensionChoice ChooseGLExtensions(const char* extensions);
// Texture limits from GL_MAX_TEXTURE_SIZE (0: 64 x 64 pieces only), clamped.
void SetTextureLimitsFromDevice(int maxTextureSize);

class GL3DInterface : public X3DInterfaceImpl {
public:
    bool mCanRenderToTexture = true;
    int mClearFrames = 0; // coming scenes that first clear to opaque black
    uint32_t mReadFormat; // GL_RGBA until the probe
    uint32_t mInternalFormat;
    uint32_t mUploadFormat;
    uint32_t mPaletteBuffer[256] = {};
    uint32_t* mSavedColorTable = nullptr;
    uint32_t mRenderFbo = 0;
    int mRenderFboDepth = 0;
    int32_t mSavedFramebuffer = 0;
    uint32_t mAttachedTexture = 0;
    bool mEdgeClamp = false;
    bool mFramebufferObjects = false;
    int mRenderPiece = -1;                  // next piece of the render target, -1 when none
    std::unique_ptr<X3DImage> mRenderImage; // the surface handed out for render targets
    MemoryImage* mRenderTarget = nullptr;
    bool mClearRenderTarget = false;
    RefHandle<GL3DTextureDataPiece> mScreenTexture; // off-screen picture of a scaled display
    uint32_t mScreenFbo = 0;
    int32_t mScreenSavedFramebuffer = 0;
    float mScreenTexU = 1.0f; // part of the screen texture holding the picture
    float mScreenTexV = 1.0f;
    int32_t mScreenViewport[4] = {};
    int32_t mRenderViewport[4] = {};
    // Whole frames drawn only where they differ from the one before: on when
    // the host draws every frame whole, the picture is not scaled and the
    // device can show a part of its back buffer (CanShowPart). The screen's
    // draw calls are recorded, compared with the last frame's and, at the
    // present, drawn again inside the rectangle that changed, over the last
    // frame, which the back buffer still holds.
    bool mDamageDrawing = false;
    Rect mLastDamage;                // the rectangle the last finished frame changed
    Rect mUnshown;                   // what changed in the back buffer since the last present
    std::vector<Rect> mUnshownParts; // the rectangles mUnshown joins, each drawn since the last present

    explicit GL3DInterface(X3DHost* host);
    ~GL3DInterface() override;

    void ApplyTransform() override;
    bool CanRenderSceneToTexture() override { return mCanRenderToTexture; }
    [[nodiscard]] bool Present() override { return mResultCode == 0; }
    void SetupDeviceState() override;
    void SetViewport(int width, int height) override;
    void DrawLineAA(double x0, double y0, double x1, double y1, const Color& color, int drawMode) override
    {
        DrawLine(x0, y0, x1, y1, color, drawMode);
    }
    X3DImage* BeginRenderToTexture(MemoryImage* image, bool subdivide) override;
    [[nodiscard]] bool NextRenderTarget() override;
    void EndRenderToTexture(X3DImage* image) override;
    void ReleaseDeviceObjects() override;
    void BeginTextureUpload(MemoryImage* image) override;
    X3DTextureDataPiece* CreateTexturePiece() override;
    void EndTextureUpload(MemoryImage* image) override;
    [[nodiscard]] bool InitDevice() override;
    [[nodiscard]] bool BeginDeviceScene() override;
    void EndDeviceScene() override;
    void DrawPrimitives(PrimitiveType type, X3DVertex* vertices, int count) override;
    void SetDeviceBlendMode(int drawMode) override;
    void SetDeviceFilter(bool) override {}
    void SetDeviceTexture(X3DTextureDataPiece* piece) override;
    void SetTextureAddressMode(bool, bool) override {}
    // Device-specific set-up after the probe.
    virtual void InitDeviceHook() {}
    // Damage drawing: draws the open frame where it changed (mLastDamage); the
    // back buffer then holds the whole frame. Called at each present.
    void FinishFrame() override;
    // Damage drawing keeps the last frame in the back buffer: a partial frame
    // draws at once, unrecorded, and its area joins what the next whole
    // frame draws again (the recorded frame no longer shows there).
    [[nodiscard]] bool BeginPartialFrame(const std::vector<Rect>& parts) override;
    // Damage drawing: texels, the viewport or the projection are about to
    // change, which the recorded draws must not see: they are drawn now.
    void FlushFrameDraws();
    // FlushFrameDraws when a recorded draw uses the piece, whose texels change.
    void FlushFrameDrawsUsing(const GL3DTextureDataPiece* piece);
    // Damage drawing: the next frame is drawn and shown whole.
    void DrawWholeNext();
    // Damage drawing: the next present shows the whole back buffer (the
    // window lost what it showed).
    void ShowWholeNext() { mShowWhole = true; }
    // The device can show a rectangle of the back buffer and keep the back
    // buffer as it is, which damage drawing needs.
    [[nodiscard]] virtual bool CanShowPart() { return false; }

    // The application's drawing surface, y downwards (or the screen texture, y upwards).
    void SetProjection();

private:
    [[nodiscard]] bool ProbeExtensions();
    [[nodiscard]] GLDrawState CurrentDrawState(PrimitiveType type) const;
    // One draw call with the given state's filter and colour mode (texture,
    // blend and transform already set).
    void IssueDraw(const GLDrawState& state, GL3DTextureDataPiece* piece, const X3DVertex* vertices, int count);
    void RecordDraw(const GLDrawState& state, GL3DTextureDataPiece* piece, const X3DVertex* vertices, int count);
    // Draws the recorded calls (each with its texture, blend and transform),
    // then restores the device state the batch code expects.
    void ReplayRecords();
    void ClearAndReplay(const Rect& box);
    // Keeps a partial frame's draws inside its area (on), or lets go (off).
    void ScissorPartialFrame(bool on);
    // The present shows the box too (the whole screen replaces every part).
    void AddUnshown(const Rect& box);
    [[nodiscard]] bool CreateScreenTexture();
    void DrawScreenTexture();
    void BindRenderFbo();
    void UnbindRenderFbo();
    [[nodiscard]] bool AttachRenderTexture(uint32_t texture);

    GLFrameDamage mFrameDamage;
    std::vector<RefHandle<GL3DTextureDataPiece>> mRecordTextures; // per recorded call, alive until drawn
    bool mFrameOpen = false;                                      // a frame has begun recording
    bool mDeferring = false;                                      // its draws wait for FinishFrame
    bool mShowWhole = false;                                      // the next present shows everything
    int mAppliedBlend = 0;                                        // the last blend mode the device applied
    float mModelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool mPartialFrame = false; // the frame draws only mPartialParts, within mPartialArea
    Rect mPartialArea;
    std::vector<Rect> mPartialParts;
    Rect mStale; // drawn by partial frames since the last whole frame
};

// A new texture version: texels that frames compare by must count as changed.
uint64_t NextTextureVersion();

} // namespace Kova
