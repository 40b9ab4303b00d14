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

/// Like ExpectMatchesGoldenPng, but only the pixels inside the rectangle
/// (left, top, width, height) count, and a channel may differ by up to
/// tolerance: for screens whose frames come out a pixel apart from run to run.
inline void ExpectRegionMatchesGoldenPng(const uint32_t* bits, int w, int h, const std::string& path, int left, int top,
                                         int width, int height, int tolerance)
{
    if (std::getenv("KOVA_UPDATE_GOLDEN"))
        ExpectMatchesGoldenPng(bits, w, h, path);
    Kova::ImageRequest request(path, false);
    std::unique_ptr<Kova::ImageLib::Image> expected = Kova::ReadPngImage(path, request);
    ASSERT_NE(expected, nullptr) << path;
    ASSERT_EQ(expected->mWidth, w) << path;
    ASSERT_EQ(expected->mHeight, h) << path;
    int far = 0;
    for (int y = std::max(top, 0); y < std::min(top + height, h); ++y)
        for (int x = std::max(left, 0); x < std::min(left + width, w); ++x) {
            const uint32_t a = expected->GetBits()[y * w + x], b = bits[y * w + x];
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > tolerance) {
                    ++far;
                    break;
                }
        }
    EXPECT_EQ(far, 0) << path;
}

} // namespace KovaTest
