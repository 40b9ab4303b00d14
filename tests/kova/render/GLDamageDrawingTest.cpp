// Damage drawing on a real OpenGL context under Xvfb: each frame drawn only
// where it differs from the last gives exactly the pixels of the same frame
// drawn whole.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "GLWindowFixture.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/render/X3DGraphicsHost.h"
#include "KovaAppFramework/render/gl/SDL3DInterface.h"

// Last: the X headers define names (None, Bool) that others use.
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace Kova::Test {
namespace {

constexpr int kSize = 96;

class WholeFramesHost : public X3DHost {
public:
    int GetDisplayWidth() const override { return kSize; }
    int GetDisplayHeight() const override { return kSize; }
    bool DrawsWholeFrames() const override { return true; }
};

class GLDamageDrawingTest : public GLWindowFixture {
protected:
    WholeFramesHost mHost;
    X3DGraphicsHost mGraphicsHost;
    std::unique_ptr<SDL3DInterface> mDevice;
    std::unique_ptr<MemoryImage> mSprite = MakeImage(20, 14, 1);
    std::unique_ptr<MemoryImage> mBadge = MakeImage(9, 9, 2);

    void TearDown() override
    {
        mSprite.reset();
        mBadge.reset();
        mDevice.reset();
        GLWindowFixture::TearDown();
    }
    void OpenDevice()
    {
        OpenWindow("damage", kSize, kSize);
        ASSERT_FALSE(HasFatalFailure());
        mDevice = std::make_unique<SDL3DInterface>(&mHost, mWindow);
        ASSERT_TRUE(mDevice->Init());
        mDevice->SetViewport(kSize, kSize);
        mGraphicsHost.SetInterface(mDevice.get());
        ImageRegistry::Get().SetHost(&mGraphicsHost);
        ASSERT_TRUE(mDevice->mDamageDrawing);
    }
    // Half-transparent texels in a pattern that depends on seed.
    static std::unique_ptr<MemoryImage> MakeImage(int w, int h, uint32_t seed)
    {
        auto image = std::make_unique<MemoryImage>();
        image->Create(w, h);
        Repaint(*image, seed);
        return image;
    }
    static void Repaint(MemoryImage& image, uint32_t seed)
    {
        uint32_t* bits = image.GetBits();
        for (int i = 0; i < image.mWidth * image.mHeight; ++i)
            bits[i] = 0x90000000u | (uint32_t(i + 1) * 2654435761u * seed) >> 8;
        image.MarkBitsChanged();
    }
    // The finished frame as read from the back buffer (or the window).
    static std::vector<uint32_t> ReadBack(GLenum buffer = GL_BACK)
    {
        std::vector<uint32_t> pixels(size_t(kSize) * kSize);
        glReadBuffer(buffer);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        for (uint32_t& p : pixels)
            p |= 0xFF000000u; // the back buffer has no alpha to compare
        return pixels;
    }
    // What the X window shows.
    std::vector<uint32_t> ReadWindow() const
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        std::vector<uint32_t> pixels;
        if (!SDL_GetWindowWMInfo(mWindow, &info) || info.subsystem != SDL_SYSWM_X11)
            return pixels;
        XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, kSize, kSize, AllPlanes, ZPixmap);
        if (!image)
            return pixels;
        // Bottom row first, as glReadPixels gives them.
        for (int y = kSize - 1; y >= 0; --y)
            for (int x = 0; x < kSize; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                pixels.push_back(0xFF000000u | uint32_t(p & 0xFF) << 16 | uint32_t(p & 0xFF00) |
                                 uint32_t(p >> 16 & 0xFF));
            }
        XDestroyImage(image);
        return pixels;
    }
    // Paints the window over behind OpenGL's back and tells SDL, as the X
    // server does when it exposes a window whose picture it did not keep.
    void LoseWindowPicture() const
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(mWindow, &info));
        ::Display* display = info.info.x11.display;
        GC gc = XCreateGC(display, info.info.x11.window, 0, nullptr);
        XSetForeground(display, gc, 0xFFFFFF);
        XFillRectangle(display, info.info.x11.window, gc, 0, 0, kSize, kSize);
        XFreeGC(display, gc);
        XSync(display, False);
        SDL_Event exposed{};
        exposed.type = SDL_WINDOWEVENT;
        exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
        exposed.window.windowID = SDL_GetWindowID(mWindow);
        ASSERT_EQ(SDL_PushEvent(&exposed), 1);
    }
    // One frame of a small scene; `step` moves, recolours and repaints things.
    void DrawFrame(int step)
    {
        mDevice->FillRect(Rect(0, 0, kSize, kSize), Color(40, 60, 90), 0);
        mDevice->Blt(mSprite.get(), 5, 5, Rect(0, 0, 20, 14), Color::White, 0, false);
        mDevice->FillRect(Rect(40 + (step >= 1 ? 3 : 0), 40, 8, 8), Color(230, 20, 20), 0);
        mDevice->Blt(mSprite.get(), 60, 10, Rect(0, 0, 20, 14), Color(255, 255, 255, step >= 5 ? 100 : 255),
                     step >= 6 ? 1 : 0, false);
        if (step == 4)
            Repaint(*mBadge, 2); // as at first, so that the frame can be drawn again alike
        mDevice->Blt(mBadge.get(), 70, 70, Rect(0, 0, 9, 9), Color::White, 0, step >= 7);
        if (step == 4) {
            // New texels for a picture the frame has drawn already.
            Repaint(*mBadge, 7);
            mDevice->Blt(mBadge.get(), 80, 50, Rect(0, 0, 9, 9), Color::White, 0, false);
        }
        mDevice->DrawLine(2, 90, 30 + step, 60, Color(250, 250, 100), 0);
        mDevice->EndScene();
    }
};

TEST_F(GLDamageDrawingTest, PartialFramesGiveThePixelsOfWholeOnes)
{
    OpenDevice();
    const Rect screen(0, 0, kSize, kSize);
    struct Step {
        const char* mName;
        bool mPartial; // drawn again only in part
    } steps[] = {{"first frame", false},
                 {"a rectangle moves", true},
                 {"the same frame", true},
                 {"a sprite's texels change", true},
                 {"texels change mid-frame", false},
                 {"a sprite fades", true},
                 {"additive", true},
                 {"linear filter", true},
                 {"the same again", true}};
    for (int i = 0; i < int(std::size(steps)); ++i) {
        SCOPED_TRACE(steps[i].mName);
        if (i == 3)
            Repaint(*mSprite, 5);
        DrawFrame(i);
        mDevice->FinishFrame();
        const Rect damage = mDevice->mLastDamage;
        EXPECT_EQ(damage != screen, steps[i].mPartial);
        const std::vector<uint32_t> partial = ReadBack();
        // The same frame drawn whole, with nothing kept to draw over.
        mDevice->DrawWholeNext();
        DrawFrame(i);
        mDevice->FinishFrame();
        EXPECT_EQ(mDevice->mLastDamage, screen);
        const std::vector<uint32_t> whole = ReadBack();
        int differing = 0;
        for (size_t p = 0; p < whole.size(); ++p)
            differing += partial[p] != whole[p];
        EXPECT_EQ(differing, 0) << "damage " << damage.mX << "," << damage.mY << " " << damage.mWidth << "x"
                                << damage.mHeight;
    }
}

// A part drawn over the kept frame stays where it was drawn, and the next
// whole frame draws that part again even where its calls are the last
// whole frame's.
TEST_F(GLDamageDrawingTest, APartialFrameDrawsOverTheKeptFrameUntilTheNextWholeOne)
{
    OpenDevice();
    DrawFrame(0);
    mDevice->FinishFrame();
    const std::vector<uint32_t> first = ReadBack();
    const Rect part(40, 30, 20, 20);
    ASSERT_TRUE(mDevice->BeginPartialFrame({part}));
    mDevice->FillRect(part, Color(10, 200, 30), 0);
    mDevice->EndScene();
    mDevice->FinishFrame();
    EXPECT_EQ(mDevice->mLastDamage, part);
    const std::vector<uint32_t> partial = ReadBack();
    const auto at = [](int x, int y) { return size_t(kSize - 1 - y) * kSize + size_t(x); };
    EXPECT_EQ(partial[at(45, 35)], 0xFF1EC80Au) << "the part, read back as bytes R, G, B";
    EXPECT_EQ(partial[at(5, 80)], first[at(5, 80)]) << "the rest as it was";
    DrawFrame(0);
    mDevice->FinishFrame();
    EXPECT_EQ(ReadBack(), first) << "the whole frame's calls did not change, its picture did";
    mDevice->DrawWholeNext();
    EXPECT_FALSE(mDevice->BeginPartialFrame({part})) << "nothing is kept to draw over";
}

// Parts far apart are shown one by one, not as the box round them; a whole
// frame is shown whole.
TEST_F(GLDamageDrawingTest, APartialFrameShowsEachOfItsParts)
{
    OpenDevice();
    DrawFrame(0);
    mDevice->FinishFrame();
    mDevice->mUnshownParts.clear();
    const Rect a(2, 3, 10, 10), b(100, 90, 20, 8);
    ASSERT_TRUE(mDevice->BeginPartialFrame({a, b}));
    mDevice->FillRect(a, Color(10, 200, 30), 0);
    mDevice->FillRect(b, Color(10, 200, 30), 0);
    mDevice->EndScene();
    mDevice->FinishFrame();
    EXPECT_EQ(mDevice->mUnshownParts, (std::vector<Rect>{a, b}));
    EXPECT_EQ(mDevice->mLastDamage, UnionRect(a, b)) << "the next whole frame draws both again";
    mDevice->DrawWholeNext();
    DrawFrame(0);
    mDevice->FinishFrame();
    EXPECT_EQ(mDevice->mUnshownParts, (std::vector<Rect>{Rect(0, 0, kSize, kSize)}));
}

// Presenting copies the changed rectangle into the window: what the window
// shows is the whole frame, also when the window lost its picture (exposed)
// and the frame did not change.
TEST_F(GLDamageDrawingTest, PresentsShowWholeFramesInTheWindow)
{
    OpenDevice();
    const Rect screen(0, 0, kSize, kSize);
    struct Step {
        int mFrame;
        bool mExposed;
        bool mUnchanged, mWhole;
    } steps[] = {{0, false, false, true}, {1, false, false, false}, {1, false, true, false}, {1, true, true, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(&step - steps);
        if (step.mExposed)
            LoseWindowPicture();
        DrawFrame(step.mFrame);
        ASSERT_TRUE(mDevice->Present());
        EXPECT_EQ(mDevice->mLastDamage.IsEmpty(), step.mUnchanged);
        EXPECT_EQ(mDevice->mLastDamage == screen, step.mWhole);
        EXPECT_EQ(ReadWindow(), ReadBack());
    }
}

TEST_F(GLDamageDrawingTest, OnlyForHostsThatDrawWholeFrames)
{
    OpenWindow("plain", kSize, kSize);
    ASSERT_FALSE(HasFatalFailure());
    class PlainHost : public X3DHost {
    public:
        int GetDisplayWidth() const override { return kSize; }
        int GetDisplayHeight() const override { return kSize; }
    } host;
    SDL3DInterface device(&host, mWindow);
    ASSERT_TRUE(device.Init());
    EXPECT_FALSE(device.mDamageDrawing);
}

} // namespace
} // namespace Kova::Test
