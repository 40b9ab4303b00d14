#include "KovaAppFramework/render/X3DGraphicsHost.h"

#include "KovaAppFramework/render/X3DImage.h"
#include "KovaAppFramework/render/X3DSharedTexture.h"

namespace Kova {

void X3DGraphicsHost::RemoveImageTexture(MemoryImage& image) {
    if (mInterface)
        mInterface->RemoveImage(&image);
}

void X3DGraphicsHost::CreateImageTextures(MemoryImage& image) {
    if (mInterface)
        (void)mInterface->CreateImageTextures(&image);
}

bool X3DGraphicsHost::ReadTextureBits(MemoryImage& image, uint32_t* bits) {
    return mInterface && mInterface->RecoverBits(&image, bits);
}

Image* X3DGraphicsHost::BeginRenderToTexture(MemoryImage& image, bool subdivide) {
    return mInterface ? mInterface->BeginRenderToTexture(&image, subdivide) : nullptr;
}

bool X3DGraphicsHost::NextRenderTarget() { return mInterface && mInterface->NextRenderTarget(); }

void X3DGraphicsHost::EndRenderToTexture(Image* image) {
    if (mInterface)
        mInterface->EndRenderToTexture(dynamic_cast<X3DImage*>(image));
}

int X3DGraphicsHost::GetSharedTextureBytes() const { return Kova::GetSharedTextureBytes(); }

} // namespace Kova
