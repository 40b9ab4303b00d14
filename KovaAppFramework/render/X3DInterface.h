#pragma once
// The 3D drawing interface: the vertex of every batch, the primitive types,
// the display side it needs (X3DHost) and the abstract interface that
// hardware-drawn images forward their drawing to.

#include <cstdint>
#include <string>
#include <vector>

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/Matrix.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/Rect.h"

namespace Kova {

class X3DImage;

// One vertex of a batch; 24 bytes, the layout the device reads as
// interleaved arrays (position at 0, colour at 12, texture coordinates at 16).
struct X3DVertex {
    float mX = 0; // screen pixels, after any transform
    float mY = 0;
    float mZ = 0;        // always 0
    uint32_t mColor = 0; // 0xAARRGGBB; the device may reorder the bytes in place
    float mU = 0;        // within the bound texture piece (0-1), 0 untextured
    float mV = 0;
};
static_assert(sizeof(X3DVertex) == 24, "the device reads vertices with a 24-byte stride");

// Primitive types of the device. Line family: 2, 3; triangle family: 4, 5, 6.
enum PrimitiveType : int {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

// Subtracted from destination coordinates of textured quads and rectangles:
// 0.5 on load and after Init, 0 once the OpenGL device is initialised.
extern float gPixelOffset;
// Error text of the 3D layer; emptied by Init and by EndScene.
extern std::string gX3DErrorText;
// Selects the device-side transform stack; never set, so transforms are
// applied to vertex positions before batching.
extern bool gHardwareTransforms;

// What the 3D interface needs of the application and its display. The
// display implements it. Sizes and rectangles used for presenting are in
// drawable pixels (the GL viewport's units), which differ from window
// coordinates on high-DPI screens.
class X3DHost {
public:
    virtual ~X3DHost() = default;
    // The window is minimised: no scene begins, nothing is drawn.
    virtual bool IsMinimized() const { return false; }
    // The application's drawing-surface size.
    virtual int GetDisplayWidth() const = 0;
    virtual int GetDisplayHeight() const = 0;
    // 3D back buffers are not kept: every drawn frame repaints everything.
    virtual void SetFullRedraw() {}
    // Every frame between two presents draws the whole picture, so the
    // device may compare frames and draw again only what changed.
    virtual bool DrawsWholeFrames() const { return false; }
    // The picture is shown at another size than the drawing surface, so each
    // frame is drawn into an off-screen texture first.
    virtual bool IsScaled() const { return false; }
    // The present rectangle covers the whole drawable (no bars to clear).
    virtual bool PresentCoversMode() const { return true; }
    // Where the picture goes in the drawable, and the drawable's size.
    virtual Rect GetPresentRect() const { return Rect(0, 0, GetModeWidth(), GetModeHeight()); }
    virtual int GetModeWidth() const { return GetDisplayWidth(); }
    virtual int GetModeHeight() const { return GetDisplayHeight(); }
    // Application-to-window scale factors (screen-aligned images snap to them).
    virtual void GetAppToWindowScale(float& kx, float& ky) const
    {
        kx = 1.0f;
        ky = 1.0f;
    }
    // The system log (standard error unless the display says otherwise).
    virtual void LogSystem(const std::string& text);
};

// The drawing operations and transform stack every hardware-drawn image
// forwards to. X3DInterfaceImpl implements them on a small set of device
// operations; the defaults here draw nothing.
class X3DInterface {
public:
    X3DHost* mHost;                             // not owned
    std::vector<Matrix3> mTransformStack;       // top is the last element
    std::vector<Matrix3> mDeviceTransformStack; // used only with gHardwareTransforms
    std::string mName;                          // "GL" for the OpenGL device
    bool mPreventLag = true;                    // wait for the device at the end of each scene
    bool mLinearFilter = false;                 // filter set on the device
    bool mDeviceTransforms = false;             // the device can apply the stack itself
    int mBlendMode = 0;                         // draw mode set on the device
    int mDrawCalls = 0;                         // device draw calls in the current scene
    int mResultCode = 0;                        // display result code of a failed device set-up

    explicit X3DInterface(X3DHost* host);
    X3DInterface(const X3DInterface&) = delete;
    X3DInterface& operator=(const X3DInterface&) = delete;
    virtual ~X3DInterface() = default;

    [[nodiscard]] virtual bool Init() { return false; }
    virtual void Cleanup() {}
    // Pushes m, or its product with the top (top * m when topFirst, else m * top).
    virtual void PushTransform(const Matrix3& m, bool concatenate, bool topFirst);
    virtual void PopTransform();
    // Loads the device transform stack's top into the device.
    virtual void ApplyTransform() {}
    virtual bool CanRenderSceneToTexture() { return false; }
    virtual void EndScene() {}
    // Completes the frame in the back buffer before it is read back: a
    // device that draws frames late (damage drawing) draws it now; Present
    // does it too.
    virtual void FinishFrame() {}
    // The next frame draws only inside the parts, over the last frame, which
    // the device keeps; false when it must be a whole frame instead.
    [[nodiscard]] virtual bool BeginPartialFrame(const std::vector<Rect>& /*parts*/) { return false; }
    // Shows the frame; false when the device is lost and must be re-created.
    [[nodiscard]] virtual bool Present() { return true; }
    // Drops the image's texture data.
    virtual void RemoveImage(MemoryImage*) {}
    virtual void SetupDeviceState() {}
    // Viewport in drawable pixels.
    virtual void SetViewport(int, int) {}
    // Reads the image's texture back into bits (the image's bits size);
    // false when the texture is older than the pixels or cannot be read.
    [[nodiscard]] virtual bool RecoverBits(MemoryImage*, uint32_t*) { return false; }

    virtual void Blt(MemoryImage*, float, float, const Rect&, const Color&, int, bool) {}
    virtual void BltClipF(MemoryImage*, float, float, const Rect&, const Rect*, const Color&, int) {}
    virtual void BltMirror(MemoryImage*, float, float, const Rect&, const Color&, int, bool) {}
    virtual void StretchBlt(MemoryImage*, const Rect&, const Rect&, const Rect*, const Color&, int, bool, bool) {}
    virtual void BltRotated(MemoryImage*, float, float, const Rect*, const Color&, int, double, float, float,
                            const Rect&)
    {
    }
    virtual void BltTransformed(MemoryImage*, const Rect*, const Color&, int, const Rect&, const Matrix3&, bool, float,
                                float, bool)
    {
    }
    virtual void DrawLine(double, double, double, double, const Color&, int) {}
    virtual void DrawLineAA(double x0, double y0, double x1, double y1, const Color& color, int drawMode)
    {
        DrawLine(x0, y0, x1, y1, color, drawMode);
    }
    virtual void FillRect(const Rect&, const Color&, int) {}
    virtual void DrawTriangle(const TriVertex&, const TriVertex&, const TriVertex&, const Color&, int) {}
    virtual void DrawTriangleTex(const TriVertex&, const TriVertex&, const TriVertex&, const Rect*, const Color&, int,
                                 MemoryImage*, bool)
    {
    }
    virtual void DrawTrianglesTex(const TriVertex (*)[3], int, const Rect*, const Color&, int, MemoryImage*, float,
                                  float, bool)
    {
    }
    virtual void DrawTrianglesTexStrip(const TriVertex*, int, const Rect*, const Color&, int, MemoryImage*, float,
                                       float, bool)
    {
    }
    virtual void FillPoly(const Point*, int, const Rect*, const Color&, int, int, int) {}

    // Render to texture: the drawing surface of the image's first piece (or
    // null), the next piece (false when all are done) and the end.
    virtual X3DImage* BeginRenderToTexture(MemoryImage*, bool) { return nullptr; }
    [[nodiscard]] virtual bool NextRenderTarget() { return false; }
    virtual void EndRenderToTexture(X3DImage*) {}

    // Drawing operations treat a non-empty mTransformStack as an active transform.
    bool HasTransform() const { return !mTransformStack.empty(); }
    const Matrix3& TopTransform() const { return mTransformStack.back(); }
};

} // namespace Kova
