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
    int left = w, top = h, right = -1, bottom = -1;
    for (size_t i = 0; i < count; ++i)
        if (want[i] != bits[i]) {
            ++differing;
            const int x = int(i % size_t(w)), y = int(i / size_t(w));
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    // Where the pixels differ tells which part of the picture moved, which is
    // all a failure on another machine leaves behind.
    EXPECT_EQ(differing, 0) << path << ": within x " << left << "-" << right << ", y " << top << "-" << bottom;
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
