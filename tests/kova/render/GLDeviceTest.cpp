// The OpenGL device's extension decisions (from extension strings alone),
// its context creation failures, and uploads, read-back and render targets
// on a real context under Xvfb.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include "FakeDevice.h"
#include "GLWindowFixture.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/render/X3DGraphicsHost.h"
#include "KovaAppFramework/render/gl/SDL3DInterface.h"

namespace Kova::Test {
namespace {

// A match has to be the whole name between separators: a plain substring search would also accept
// GL_EXT_bgra_more and XGL_EXT_bgra. Tabs and newlines separate names as spaces do.
TEST(GLExtensions, WholeNamesOnly)
{
    struct Case {
        const char* mString;
        bool mFound;
    } cases[] = {{"GL_EXT_bgra", true},   {"GL_A GL_EXT_bgra GL_B", true}, {"GL_EXT_bgra_more GL_B", false},
                 {"XGL_EXT_bgra", false}, {"GL_A\tGL_EXT_bgra\n", true},   {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(HasGLExtension(c.mString, "GL_EXT_bgra"), c.mFound) << c.mString;
    // glGetString returns null when it fails, so a null list has to read as having no extensions.
    EXPECT_FALSE(HasGLExtension(nullptr, "GL_EXT_bgra"));
}

// Upload and read-back formats are chosen apart: GL_APPLE_texture_format_BGRA8888 alone gives
// GL_BGRA for uploads but leaves reading at GL_RGBA. Either edge clamp name is enough, and so is
// either non-power-of-two name for dropping the power-of-two rule.
TEST(GLExtensions, ProbeDecisions)
{
    struct Case {
        const char* mString;
        GLenum mUpload, mRead;
        bool mEdgeClamp, mFbo, mPow2;
    } cases[] = {
        {"", GL_RGBA, GL_RGBA, false, false, true},
        {"GL_EXT_bgra", GL_BGRA, GL_BGRA, false, false, true},
        {"GL_EXT_bgra_x", GL_RGBA, GL_RGBA, false, false, true},
        {"GL_APPLE_texture_format_BGRA8888", GL_BGRA, GL_RGBA, false, false, true},
        {"GL_IMG_texture_format_BGRA8888 GL_EXT_read_format_bgra", GL_BGRA, GL_BGRA, false, false, true},
        {"GL_SGIS_texture_edge_clamp GL_EXT_framebuffer_object", GL_RGBA, GL_RGBA, true, true, true},
        {"GL_EXT_texture_edge_clamp GL_ARB_texture_non_power_of_two", GL_RGBA, GL_RGBA, true, false, false},
        {"GL_APPLE_texture_2D_limited_npot", GL_RGBA, GL_RGBA, false, false, false},
    };
    for (const Case& c : cases) {
        GLExtensionChoice choice = ChooseGLExtensions(c.mString);
        EXPECT_EQ(choice.mUploadFormat, c.mUpload) << c.mString;
        EXPECT_EQ(choice.mReadFormat, c.mRead) << c.mString;
        EXPECT_EQ(choice.mEdgeClamp, c.mEdgeClamp) << c.mString;
        EXPECT_EQ(choice.mFramebufferObjects, c.mFbo) << c.mString;
        EXPECT_EQ(choice.mPow2Required, c.mPow2) << c.mString;
    }
}

TEST(GLExtensions, TextureLimitsFromTheDevice)
{
    // The loop overwrites the global limits; this puts the earlier ones back when the test ends.
    TextureLimitsScope restore(1024);
    // The reported size is held between 64 and 1024: 16384 gives 1024, 512 stays, and 0 gives 64.
    // In that last case the minimum is 64 too and the aspect ratio 1, which leaves only 64x64
    // textures.
    struct Case {
        int mDevice, mMax, mMin, mAspect;
    } cases[] = {{2048, 1024, 1, 65536}, {512, 512, 1, 65536}, {0, 64, 64, 1}, {16384, 1024, 1, 65536}};
    for (const Case& c : cases) {
        SetTextureLimitsFromDevice(c.mDevice);
        EXPECT_EQ(gMaxTextureWidth, c.mMax);
        EXPECT_EQ(gMaxTextureHeight, c.mMax);
        EXPECT_EQ(gMinTextureWidth, c.mMin);
        EXPECT_EQ(gMaxTextureAspectRatio, c.mAspect);
    }
}

TEST(GLContext, MissingWindowIsAnError)
{
    // Starts as a non-null value so that the check below proves the call itself cleared it.
    void* context = reinterpret_cast<void*>(1);
    std::string error;
    EXPECT_FALSE(CreateGLContext(nullptr, &context, &error));
    EXPECT_EQ(context, nullptr);
    EXPECT_NE(error.find("OpenGL context"), std::string::npos);
}

// The same size as the window OpenDevice opens; ProbeReadsTheDevice expects no screen texture
// because the two agree.
class SmallHost : public X3DHost {
public:
    int GetDisplayWidth() const override { return 64; }
    int GetDisplayHeight() const override { return 64; }
};

class GLDeviceTest : public GLWindowFixture {
protected:
    SmallHost mHost;
    X3DGraphicsHost mGraphicsHost;
    std::unique_ptr<SDL3DInterface> mDevice;

    void TearDown() override
    {
        // The device was built on the fixture's window, so it goes before the fixture's own
        // teardown.
        mDevice.reset();
        GLWindowFixture::TearDown();
    }
    void OpenDevice()
    {
        OpenWindow("device", 64, 64);
        // A fatal assertion in OpenWindow returns only from OpenWindow, so the failure has to be
        // asked for here before mWindow is used.
        ASSERT_FALSE(HasFatalFailure());
        mDevice = std::make_unique<SDL3DInterface>(&mHost, mWindow);
        ASSERT_TRUE(mDevice->Init());
        mGraphicsHost.SetInterface(mDevice.get());
        ImageRegistry::Get().SetHost(&mGraphicsHost);
    }
    static std::unique_ptr<MemoryImage> MakeImage(int w, int h)
    {
        auto image = std::make_unique<MemoryImage>();
        image->Create(w, h);
        uint32_t* bits = image->GetBits();
        // The shift leaves the top byte free, so alpha is 0x80 in each texel while the colour
        // differs from one to the next; texel 1 is 0x809E3779. Swapped channels or rows thus show
        // up in a comparison.
        for (int i = 0; i < w * h; ++i)
            bits[i] = 0x80000000u | uint32_t(i * 2654435761u) >> 8;
        image->MarkBitsChanged();
        return image;
    }
};

TEST_F(GLDeviceTest, WindowWithoutOpenGLNamesTheFailedStep)
{
    // Created without SDL_WINDOW_OPENGL, so SDL refuses to make a context for it.
    mWindow = SDL_CreateWindow("plain", 0, 0, 32, 32, SDL_WINDOW_HIDDEN);
    ASSERT_NE(mWindow, nullptr) << SDL_GetError();
    std::string error;
    EXPECT_FALSE(CreateGLContext(mWindow, &mContext, &error));
    EXPECT_EQ(mContext, nullptr);
    EXPECT_NE(error.find("SDL_GL_CreateContext"), std::string::npos) << error;
}

TEST_F(GLDeviceTest, ProbeReadsTheDevice)
{
    OpenDevice();
    EXPECT_EQ(mDevice->mName, "GL");
    EXPECT_EQ(gPixelOffset, 0.0f);
    // The driver's own maximum is not known here, so only the range it is held to is checked.
    EXPECT_GE(gMaxTextureWidth, 64);
    EXPECT_LE(gMaxTextureWidth, 1024);
    EXPECT_EQ(gTextureFormats, int(PixelFormat_A8R8G8B8));
    EXPECT_EQ(mDevice->mScreenTexture.Get(), nullptr); // window of the surface's size
}

// Texels survive the upload and read-back whichever byte order the device uses.
TEST_F(GLDeviceTest, UploadAndReadBackInBothByteOrders)
{
    OpenDevice();
    for (GLenum format : {GLenum(GL_BGRA), GLenum(GL_RGBA)}) {
        // Overrides the probe's choice so that both orders run on one driver. It comes before the
        // upload, and each pass makes a new image, so that no texture of the other order is
        // reused.
        mDevice->mUploadFormat = mDevice->mReadFormat = format;
        auto image = MakeImage(37, 21);
        ASSERT_TRUE(mDevice->CreateImageTextures(image.get()));
        std::vector<uint32_t> bits(37 * 21);
        ASSERT_TRUE(mDevice->RecoverBits(image.get(), bits.data()));
        for (int i = 0; i < 37 * 21; ++i)
            ASSERT_EQ(bits[size_t(i)], image->GetBits()[i]) << format << " texel " << i;
    }
}

TEST_F(GLDeviceTest, RenderTargetOfTwoPiecesIsDrawnPieceByPiece)
{
    OpenDevice();
    auto target = std::make_unique<MemoryImage>();
    // Wider than a single texture may be, which forces the split. With a limit of 1024 the target
    // is 1064 wide and the red rectangle starts at 1044, past what one texture holds.
    target->Create(gMaxTextureWidth + 40, 8);
    ASSERT_NE(mDevice->BeginRenderToTexture(target.get(), true), nullptr);
    ASSERT_EQ(static_cast<X3DTextureData*>(target->mTexture)->mPieces.size(), 2u);
    int pieces = 1;
    // The whole drawing is repeated for each piece, in the target's coordinates. The count starts
    // at 1 because ++pieces runs only when NextRenderTarget has moved on to another piece.
    do {
        mDevice->FillRect(Rect(0, 0, target->mWidth, 8), Color(10, 200, 30), 0);
        mDevice->FillRect(Rect(target->mWidth - 20, 2, 10, 4), Color(250, 0, 0), 0);
    } while (mDevice->NextRenderTarget() && ++pieces);
    mDevice->EndRenderToTexture(mDevice->mRenderImage.get());
    EXPECT_EQ(pieces, 2);
    EXPECT_FALSE(mDevice->NextRenderTarget());
    std::vector<uint32_t> bits(size_t(target->mWidth) * 8);
    ASSERT_TRUE(mDevice->RecoverBits(target.get(), bits.data()));
    EXPECT_EQ(bits[0] & 0xFFFFFF, 0x0AC81Eu);
    // Row 3, 15 texels before the right edge, is inside the red rectangle.
    EXPECT_EQ(bits[size_t(3 * target->mWidth + target->mWidth - 15)] & 0xFFFFFF, 0xFA0000u);
    EXPECT_EQ(bits[size_t(7 * target->mWidth + target->mWidth - 1)] & 0xFFFFFF, 0x0AC81Eu);
}

// Translucent and additive drawing into an opaque render target leaves it
// opaque, as the software drawer does: the board's cached room, shadows and
// all, is drawn over the previous frame, which must not show through it.
TEST_F(GLDeviceTest, DrawingIntoAnOpaqueRenderTargetKeepsItOpaque)
{
    OpenDevice();
    auto target = std::make_unique<MemoryImage>();
    target->Create(50, 30);
    ASSERT_NE(mDevice->BeginRenderToTexture(target.get(), true), nullptr);
    auto shadow = MakeImage(37, 21); // half transparent, sizes not powers of two
    do {
        mDevice->FillRect(Rect(0, 0, 50, 30), Color(200, 180, 150), 0);
        mDevice->Blt(shadow.get(), 3, 2, Rect(0, 0, 37, 21), Color(0, 0, 0, 128), 0, false);
        mDevice->Blt(shadow.get(), 20, 12, Rect(0, 0, 37, 21), Color(255, 255, 255), 1, false);
    } while (mDevice->NextRenderTarget());
    mDevice->EndRenderToTexture(mDevice->mRenderImage.get());
    std::vector<uint32_t> bits(50 * 30);
    ASSERT_TRUE(mDevice->RecoverBits(target.get(), bits.data()));
    // Texel 10,10 lies under the black blit only, as the additive one starts at 20,12; 0xC8B496 is
    // the plain fill colour.
    EXPECT_NE(bits[size_t(10 * 50 + 10)] & 0xFFFFFF, 0xC8B496u) << "the shadow was not drawn";
    // Blending alpha with the usual source-alpha factors would turn an opaque texel into a*a + 1 -
    // a, which is 0.75 for a = 0.5.
    for (size_t i = 0; i < bits.size(); ++i)
        ASSERT_EQ(bits[i] >> 24, 0xFFu) << "texel " << i % 50 << "," << i / 50;
}

// A new render target starts clear, whatever colour the last frame cleared
// the screen with: a panel drawn into it keeps see-through corners.
TEST_F(GLDeviceTest, ANewRenderTargetStartsTransparent)
{
    OpenDevice();
    // With an opaque clear colour left in the context, a target cleared with it would fail the
    // corner checks below.
    glClearColor(0, 0, 0, 1); // as each whole frame starts
    auto target = std::make_unique<MemoryImage>();
    target->Create(40, 20);
    ASSERT_NE(mDevice->BeginRenderToTexture(target.get(), true), nullptr);
    do
        mDevice->FillRect(Rect(10, 5, 20, 10), Color(200, 180, 150), 0);
    while (mDevice->NextRenderTarget());
    mDevice->EndRenderToTexture(mDevice->mRenderImage.get());
    std::vector<uint32_t> bits(40 * 20);
    ASSERT_TRUE(mDevice->RecoverBits(target.get(), bits.data()));
    // Texel 20,10 is inside the filled rectangle, the four corners are outside it.
    EXPECT_EQ(bits[size_t(10 * 40 + 20)], 0xFFC8B496u);
    for (size_t corner : {size_t(0), size_t(39), size_t(19 * 40), size_t(19 * 40 + 39)})
        EXPECT_EQ(bits[corner] >> 24, 0u) << "texel " << corner % 40 << "," << corner / 40;
}

// While the first scenes clear the bars round a scaled picture, a scene that
// begins inside a render target leaves the target alone (it would turn black)
// and leaves the bars their clearing frames.
TEST_F(GLDeviceTest, ClearingTheBarsKeepsOffARenderTarget)
{
    OpenDevice();
    // Makes clearing frames still due, so that the scene begun by drawing into the target meets a
    // non-zero count.
    mDevice->mClearFrames = 10;
    auto target = std::make_unique<MemoryImage>();
    target->Create(40, 20);
    ASSERT_NE(mDevice->BeginRenderToTexture(target.get(), true), nullptr);
    do
        mDevice->FillRect(Rect(10, 5, 20, 10), Color(200, 180, 150), 0);
    while (mDevice->NextRenderTarget());
    mDevice->EndRenderToTexture(mDevice->mRenderImage.get());
    EXPECT_EQ(mDevice->mClearFrames, 10);
    std::vector<uint32_t> bits(40 * 20);
    ASSERT_TRUE(mDevice->RecoverBits(target.get(), bits.data()));
    EXPECT_EQ(bits[size_t(10 * 40 + 20)], 0xFFC8B496u);
    // Nothing is drawn on the corners, so a clear to opaque black would show here as alpha 255.
    for (size_t corner : {size_t(0), size_t(39), size_t(19 * 40), size_t(19 * 40 + 39)})
        EXPECT_EQ(bits[corner] >> 24, 0u) << "texel " << corner % 40 << "," << corner / 40;
}

} // namespace
} // namespace Kova::Test
