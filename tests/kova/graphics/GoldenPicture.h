#pragma once
// Pixel-for-pixel comparison of a drawn picture with a committed PNG.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"

namespace KovaTest {

/// Expects the w x h pixels (0xAARRGGBB, rows packed) to equal the PNG at
/// path; KOVA_UPDATE_GOLDEN=1 rewrites the file from them first.
inline void ExpectMatchesGoldenPng(const uint32_t* bits, int w, int h, const std::string& path)
{
    const size_t count = size_t(w) * size_t(h);
    if (std::getenv("KOVA_UPDATE_GOLDEN")) {
        Kova::ImageLib::Image drawn(new uint32_t[count + 1], w, h, true);
        std::copy_n(bits, count, drawn.mBits);
        ASSERT_TRUE(Kova::WritePngImage(path, drawn)) << path;
    }
    Kova::ImageRequest request(path, false);
    std::unique_ptr<Kova::ImageLib::Image> expected = Kova::ReadPngImage(path, request);
    ASSERT_NE(expected, nullptr) << path;
    ASSERT_EQ(expected->mWidth, w) << path;
    ASSERT_EQ(expected->mHeight, h) << path;
    const uint32_t* want = expected->GetBits();
    int differing = 0;
    for (size_t i = 0; i < count; ++i)
        differing += want[i] != bits[i];
    EXPECT_EQ(differing, 0) << path;
}

} // namespace KovaTest
