/*
 * Passes image requests to whatever interface GetInterface returns at that moment, so it is asked
 * anew in each call that needs it. Without one, removing, creating and ending do nothing, and the
 * calls with a result answer false or null; the shared texture total does not depend on it.
 */
#include "KovaAppFramework/render/X3DGraphicsHost.h"

#include "KovaAppFramework/render/X3DImage.h"
#include "KovaAppFramework/render/X3DSharedTexture.h"

namespace Kova {

void X3DGraphicsHost::RemoveImageTexture(MemoryImage& image)
{
    if (X3DInterfaceImpl* iface = GetInterface())
        iface->RemoveImage(&image);
}

void X3DGraphicsHost::CreateImageTextures(MemoryImage& image)
{
    if (X3DInterfaceImpl* iface = GetInterface())
        (void)iface->CreateImageTextures(&image);
}

bool X3DGraphicsHost::ReadTextureBits(MemoryImage& image, uint32_t* bits)
{
    X3DInterfaceImpl* iface = GetInterface();
    return iface && iface->RecoverBits(&image, bits);
}

Image* X3DGraphicsHost::BeginRenderToTexture(MemoryImage& image, bool subdivide)
{
    X3DInterfaceImpl* iface = GetInterface();
    return iface ? iface->BeginRenderToTexture(&image, subdivide) : nullptr;
}

bool X3DGraphicsHost::NextRenderTarget()
{
    X3DInterfaceImpl* iface = GetInterface();
    return iface && iface->NextRenderTarget();
}

void X3DGraphicsHost::EndRenderToTexture(Image* image)
{
    // The cast yields null for a null image or one that is not an X3DImage, and that null is
    // passed on.
    if (X3DInterfaceImpl* iface = GetInterface())
        iface->EndRenderToTexture(dynamic_cast<X3DImage*>(image));
}

bool X3DGraphicsHost::StretchBltF(MemoryImage& image, const DRect& dest, const Rect& src, const Color& color,
                                  int drawMode, bool linearFilter)
{
    X3DInterfaceImpl* iface = GetInterface();
    if (!iface)
        return false;
    iface->StretchBltF(&image, dest, src, color, drawMode, linearFilter);
    // True reports only that an interface took the call.
    return true;
}

int X3DGraphicsHost::GetSharedTextureBytes() const
{
    // The qualifier picks the namespace function; unqualified, the name would find this method and
    // recurse without end.
    return Kova::GetSharedTextureBytes();
}

} // namespace Kova
