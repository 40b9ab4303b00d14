#pragma once
// The 3D half of the graphics host: forwards what software images ask of
// the 3D interface (texture creation and removal, read-back, render
// targets, shared-page memory). The application derives its host from it
// and answers the display's current interface (null while 3D is off).

#include "KovaAppFramework/graphics/GraphicsHost.h"
#include "KovaAppFramework/render/X3DInterfaceImpl.h"

namespace Kova {

class X3DGraphicsHost : public GraphicsHost {
public:
    X3DInterfaceImpl* mInterface = nullptr; // not owned; null: software drawing

    void SetInterface(X3DInterfaceImpl* iface) { mInterface = iface; }
    /// The interface images draw through now; null: software drawing.
    virtual X3DInterfaceImpl* GetInterface() const { return mInterface; }

    bool Is3D() const override { return GetInterface() != nullptr; }
    void RemoveImageTexture(MemoryImage& image) override;
    void CreateImageTextures(MemoryImage& image) override;
    [[nodiscard]] bool ReadTextureBits(MemoryImage& image, uint32_t* bits) override;
    Image* BeginRenderToTexture(MemoryImage& image, bool subdivide) override;
    [[nodiscard]] bool NextRenderTarget() override;
    void EndRenderToTexture(Image* image) override;
    [[nodiscard]] bool StretchBltF(MemoryImage& image, const DRect& dest, const Rect& src, const Color& color,
                                   int drawMode, bool linearFilter) override;
    int GetSharedTextureBytes() const override;
};

} // namespace Kova
