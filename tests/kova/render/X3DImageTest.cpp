// The hardware-drawn image: what its operations hand to the 3D interface.
#include "KovaAppFramework/render/X3DImage.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "RenderFixture.h"

namespace Kova::Test {
namespace {

// Records the blits an X3DImage forwards, on top of the recording device.
class BlitRecorder : public FakeDevice {
public:
    using FakeDevice::FakeDevice;
    // The values are copied out of the call, not kept as a pointer to the image, because
    // FillScanLinesWithCoverage draws from a temporary image that is gone by the time a test reads
    // the record.
    struct Blit {
        std::string mKind;
        float mX, mY;
        Rect mSrc;
        bool mLinear;
        int mSrcWidth;
    };
    std::vector<Blit> mBlits;
    void Blt(MemoryImage* image, float x, float y, const Rect& src, const Color& color, int mode, bool linear) override
    {
        // The record is made before the call is forwarded, so it shows what X3DImage asked for,
        // whatever the base device then makes of it.
        mBlits.push_back({"Blt", x, y, src, linear, image->mWidth});
        FakeDevice::Blt(image, x, y, src, color, mode, linear);
    }
    void BltClipF(MemoryImage* image, float x, float y, const Rect& src, const Rect* clip, const Color& color,
                  int mode) override
    {
        // BltClipF has no filter argument. The true stored here is a constant, so mLinear tells
        // something about the caller only in "Blt" records.
        mBlits.push_back({"BltClipF", x, y, src, true, image->mWidth});
        FakeDevice::BltClipF(image, x, y, src, clip, color, mode);
    }
};

class X3DImageTest : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        mRecorder = std::make_unique<BlitRecorder>(&mHost);
        ASSERT_TRUE(mRecorder->Init());
        // The host gets a plain pointer; mRecorder remains the owner.
        mGraphicsHost.SetInterface(mRecorder.get());
    }
    void TearDown() override
    {
        // The images in these tests are locals of the test bodies, so they are already destroyed
        // when the device they drew on goes away here.
        mRecorder.reset();
        RenderFixture::TearDown();
    }
    std::unique_ptr<BlitRecorder> mRecorder;
};

TEST_F(X3DImageTest, IsAHardwareImageSoGraphicsTakesTheHardwarePaths)
{
    X3DImage screen(mRecorder.get(), 800, 600);
    EXPECT_TRUE(screen.IsHardwareImage());
    Graphics g(&screen);
    auto image = MakeImage(10, 10);
    g.DrawImage(image.get(), 3, 4);
    ASSERT_EQ(mRecorder->mBlits.size(), 1u);
    EXPECT_EQ(mRecorder->mBlits[0].mSrc, Rect(0, 0, 10, 10));
    EXPECT_EQ(mRecorder->mBlits[0].mX, 3.0f);
}

TEST_F(X3DImageTest, BlitFloatDrawsWholeClippedOrNothing)
{
    X3DImage screen(mRecorder.get(), 800, 600);
    auto image = MakeImage(16, 16);
    // The image covers x 10.5 to 26.5 and y 20 to 36. The first clip contains all of that, the
    // second ends at x 20 and cuts through it, and the third starts at x 500 and misses it.
    struct Case {
        Rect mClip;
        const char* mKind; // nullptr: nothing drawn
        bool mLinear;
    } cases[] = {{Rect(0, 0, 800, 600), "Blt", true},
                 {Rect(0, 0, 20, 600), "BltClipF", true},
                 {Rect(500, 0, 10, 10), nullptr, false}};
    for (const Case& c : cases) {
        mRecorder->mBlits.clear();
        screen.BlitFloat(image.get(), 10.5f, 20, Rect(0, 0, 16, 16), c.mClip, Color::White, 0);
        if (!c.mKind) {
            EXPECT_TRUE(mRecorder->mBlits.empty());
            continue;
        }
        ASSERT_FALSE(mRecorder->mBlits.empty());
        EXPECT_EQ(mRecorder->mBlits[0].mKind, c.mKind);
        EXPECT_EQ(mRecorder->mBlits[0].mLinear, c.mLinear);
    }
}

TEST_F(X3DImageTest, PlainBlitsFilterNearest)
{
    X3DImage screen(mRecorder.get(), 800, 600);
    auto image = MakeImage(16, 16);
    screen.Blit(image.get(), 3, 4, Rect(0, 0, 16, 16), Color::White, 0);
    screen.BlitMirrored(image.get(), 3, 4, Rect(0, 0, 16, 16), Color::White, 0);
    // Blits wait in a batch until the scene ends. Both use the same texture and state, so they
    // come out as one call with six vertices a quad, and index 6 is the first vertex of the
    // mirrored quad: x is 3 + 16 = 19 while u is 0.
    mRecorder->EndScene();
    ASSERT_EQ(mRecorder->mCalls.size(), 1u);
    EXPECT_FALSE(mRecorder->mCalls[0].mLinear);
    // The mirrored quad runs right to left over the same pixels.
    const auto& v = mRecorder->mCalls[0].mVertices;
    EXPECT_EQ(v[6].mX, 19.0f);
    EXPECT_EQ(v[6].mU, 0.0f);
}

TEST_F(X3DImageTest, CoverageSpansDrawTheirPartOfTheCoverage)
{
    X3DImage screen(mRecorder.get(), 800, 600);
    std::vector<uint8_t> coverage(20 * 4, 128);
    // The 7 is the row and the first 5 the column where the span starts, as the expected position
    // below shows.
    Span span{7, 5, 5};
    // The source column is the span's start minus the cover's x: 5 - 5 = 0 in the first case and 5
    // - 3 = 2 in the second. The destination stays at (5, 7) in both.
    struct Case {
        int mCoverX, mCoverY;
        Rect mSrc;
    } cases[] = {{5, 7, Rect(0, 0, 6, 1)}, {3, 7, Rect(2, 0, 6, 1)}};
    for (const Case& c : cases) {
        mRecorder->mBlits.clear();
        screen.FillScanLinesWithCoverage(&span, 1, Color(255, 0, 0), 0, coverage.data(), c.mCoverX, c.mCoverY, 20, 4);
        ASSERT_EQ(mRecorder->mBlits.size(), 1u);
        EXPECT_EQ(mRecorder->mBlits[0].mSrc, c.mSrc);
        EXPECT_EQ(mRecorder->mBlits[0].mX, 5.0f);
        EXPECT_EQ(mRecorder->mBlits[0].mY, 7.0f);
        EXPECT_FALSE(mRecorder->mBlits[0].mLinear);
    }
    EXPECT_TRUE(mRecorder->mImages.empty()); // the temporary's texture went with it
    mRecorder->mBlits.clear();
    // Same span and coverage, but a colour with alpha 0, which must not reach the device at all.
    screen.FillScanLinesWithCoverage(&span, 1, Color(255, 0, 0, 0), 0, coverage.data(), 5, 7, 20, 4);
    EXPECT_TRUE(mRecorder->mBlits.empty());
}

} // namespace
} // namespace Kova::Test
