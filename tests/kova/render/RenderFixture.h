#pragma once
// A fake device installed as the images' 3D host, and helpers to make test images.

#include <gtest/gtest.h>

#include <memory>

#include "FakeDevice.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/render/X3DGraphicsHost.h"

namespace Kova::Test {

class RenderFixture : public ::testing::Test {
protected:
    FakeHost mHost;
    std::unique_ptr<FakeDevice> mDevice;
    X3DGraphicsHost mGraphicsHost;
    std::unique_ptr<TextureLimitsScope> mLimits;

    void SetUp() override { MakeDevice(1024); }
    void TearDown() override
    {
        mDevice.reset();
        ImageRegistry::Get().SetHost(nullptr);
        mLimits.reset();
    }
    // A fresh device whose probe reports maxTexture.
    void MakeDevice(int maxTexture)
    {
        mDevice.reset();
        mLimits = std::make_unique<TextureLimitsScope>(maxTexture);
        mDevice = std::make_unique<FakeDevice>(&mHost);
        mDevice->mMaxTexture = maxTexture;
        ASSERT_TRUE(mDevice->Init());
        mGraphicsHost.SetInterface(mDevice.get());
        ImageRegistry::Get().SetHost(&mGraphicsHost);
    }
    // Pixel (x, y) of a test pattern: distinct in every channel.
    static uint32_t Pattern(int x, int y)
    {
        return 0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | uint32_t((x + y) & 0xFF);
    }
    static std::unique_ptr<MemoryImage> MakeImage(int w, int h)
    {
        auto image = std::make_unique<MemoryImage>();
        image->Create(w, h);
        uint32_t* bits = image->GetBits();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bits[y * w + x] = Pattern(x, y);
        image->MarkBitsChanged();
        return image;
    }
    X3DTextureData* Texture(MemoryImage& image) { return static_cast<X3DTextureData*>(image.mTexture); }
};

} // namespace Kova::Test
