// The software presenter on a real X window (under Xvfb): what reaches the
// window's surface, and which rectangles each present sends on.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/render/SoftwarePresenter.h"

namespace Kova {
namespace {

// Presents one 64 x 48 image into a real window, then reads the window's surface back and asks the
// presenter which rectangles it sent. SetUp fills the image with a pattern, Open makes the window
// and attaches the presenter, Paint alters the image directly and Present shows it at a given
// rectangle. What a present sends depends on the ones before it, on the areas noted since the last
// one and on expose events, so the order of the calls inside a test matters.
constexpr int kWidth = 64, kHeight = 48;

class SoftwarePresenterTest : public ::testing::Test {
protected:
    // SDL's X11 video starts once per process and stays up (a restart after
    // a quit fails).
    static void SetUpTestSuite()
    {
        // sVideo stays false here, and SetUp skips on the same condition before it asserts on it.
        if (!std::getenv("DISPLAY"))
            return;
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // Turns off SDL's accelerated path for window surfaces, and has to be set before the first
        // surface is made.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display (run under xvfb-run)";
        ASSERT_TRUE(sVideo) << SDL_GetError();
        mImage.Create(kWidth, kHeight);
        // The multiplication wraps at 32 bits and the shift leaves 24, so the pattern cannot spill
        // into the alpha byte. Neighbours differ widely: pixel 0 is 0xFF000000, pixel 1 is
        // 0xFF9E3779.
        for (int i = 0; i < kWidth * kHeight; ++i)
            mImage.GetBits()[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    }
    void TearDown() override
    {
        // Detached first, while the window it presents to still exists. mWindow is null when the
        // test was skipped.
        mPresenter.Detach();
        if (mWindow)
            SDL_DestroyWindow(mWindow);
    }
    void Open(int w, int h)
    {
        mWindow = SDL_CreateWindow("presenter test", 0, 0, w, h, SDL_WINDOW_SHOWN);
        ASSERT_NE(mWindow, nullptr) << SDL_GetError();
        std::string error;
        ASSERT_TRUE(mPresenter.Attach(mWindow, error)) << error;
    }
    bool Present(const Rect& at)
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(mWindow, &w, &h);
        return mPresenter.Present(mImage, at, w, h);
    }
    // The surface's pixel at (x, y), colour channels only.
    uint32_t Shown(int x, int y) const
    {
        SDL_Surface* surface = SDL_GetWindowSurface(mWindow);
        uint32_t pixel = 0;
        // Rows are pitch bytes apart, which may be more than the width needs. Four bytes are read
        // at once, so this relies on a 32-bit surface; SDL_GetRGB then undoes the surface's own
        // channel order.
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
        const auto* at = row + size_t(x) * surface->format->BytesPerPixel;
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(*reinterpret_cast<const uint32_t*>(at), surface->format, &r, &g, &b);
        pixel = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
        return pixel;
    }
    void Paint(const Rect& r, uint32_t color)
    {
        for (int y = r.mY; y < r.mY + r.mHeight; ++y)
            for (int x = r.mX; x < r.mX + r.mWidth; ++x)
                mImage.GetBits()[y * kWidth + x] = color;
    }
    // Whether the surface shows the image at (dx, dy).
    bool ShowsImageAt(int dx, int dy)
    {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (Shown(dx + x, dy + y) != (mImage.GetBits()[y * kWidth + x] & 0xFFFFFFu))
                    return false;
        return true;
    }

    static inline bool sVideo = false;
    SDL_Window* mWindow = nullptr;
    MemoryImage mImage;
    SoftwarePresenter mPresenter;
};

TEST_F(SoftwarePresenterTest, SendsOnlyWhatChanged)
{
    Open(kWidth, kHeight);
    const Rect whole(0, 0, kWidth, kHeight);
    ASSERT_TRUE(Present(whole));
    EXPECT_EQ(mPresenter.GetLastUpdate(), std::vector<Rect>{whole});
    EXPECT_TRUE(ShowsImageAt(0, 0));
    // Nothing changed: nothing is sent.
    ASSERT_TRUE(Present(whole));
    EXPECT_TRUE(mPresenter.GetLastUpdate().empty());
    struct Case {
        std::vector<Rect> mPainted;
        std::vector<Rect> mSent;
    };
    // One block; two blocks on rows far apart; two blocks on rows close
    // together, sent as one rectangle around both.
    const Case cases[] = {
        {{Rect(10, 5, 7, 3)}, {Rect(10, 5, 7, 3)}},
        {{Rect(2, 1, 4, 2), Rect(40, 30, 20, 10)}, {Rect(2, 1, 4, 2), Rect(40, 30, 20, 10)}},
        {{Rect(2, 10, 4, 2), Rect(40, 14, 3, 1)}, {Rect(2, 10, 41, 5)}},
    };
    // Each block gets a new colour, since painting the colour already there would be no change.
    uint32_t color = 0xFF102030u;
    // In the last row the blocks lie on rows 10 to 11 and 14, so the joint rectangle runs from x 2
    // to 42 and y 10 to 14: 41 x 5.
    for (const Case& c : cases) {
        for (const Rect& r : c.mPainted)
            Paint(r, color += 0x010101u);
        ASSERT_TRUE(Present(whole));
        EXPECT_EQ(mPresenter.GetLastUpdate(), c.mSent);
        EXPECT_TRUE(ShowsImageAt(0, 0));
    }
}

TEST_F(SoftwarePresenterTest, LooksForChangesOnlyWhereDrawingWasNoted)
{
    Open(kWidth, kHeight);
    const Rect whole(0, 0, kWidth, kHeight);
    ASSERT_TRUE(Present(whole));
    // Two frames drawn before a present: both notes count.
    Paint(Rect(2, 2, 4, 4), 0xFF112233u);
    Paint(Rect(30, 20, 5, 5), 0xFF445566u);
    Paint(Rect(50, 40, 3, 3), 0xFF778899u);
    // The notes are wider than the blocks, yet what goes out is cut to the pixels that differ.
    const std::vector<Rect> first{Rect(0, 0, 8, 8)}, second{Rect(28, 18, 10, 10)};
    mPresenter.NoteDrawn(&first);
    mPresenter.NoteDrawn(&second);
    ASSERT_TRUE(Present(whole));
    EXPECT_EQ(mPresenter.GetLastUpdate(), (std::vector<Rect>{Rect(2, 2, 4, 4), Rect(30, 20, 5, 5)}))
        << "the block drawn outside the notes is not looked for";
    // Drawn anywhere: everything is compared again.
    const std::vector<Rect> elsewhere{Rect(0, 0, 1, 1)};
    mPresenter.NoteDrawn(&elsewhere);
    // A null note stands for the whole image and outweighs the small one before it. The block at
    // (50, 40) still differs from what was last sent, so it turns up now.
    mPresenter.NoteDrawn(nullptr);
    ASSERT_TRUE(Present(whole));
    EXPECT_EQ(mPresenter.GetLastUpdate(), std::vector<Rect>{Rect(50, 40, 3, 3)});
    EXPECT_TRUE(ShowsImageAt(0, 0));
    // Notes last one present: without any, everything is compared.
    Paint(Rect(10, 30, 2, 2), 0xFF001122u);
    ASSERT_TRUE(Present(whole));
    EXPECT_EQ(mPresenter.GetLastUpdate(), std::vector<Rect>{Rect(10, 30, 2, 2)});
}

TEST_F(SoftwarePresenterTest, AnExposedWindowGetsTheWholePicture)
{
    Open(kWidth, kHeight);
    const Rect whole(0, 0, kWidth, kHeight);
    ASSERT_TRUE(Present(whole));
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_EXPOSED;
    event.window.windowID = SDL_GetWindowID(mWindow);
    // The test polls no events, so the presenter has to notice the exposure by itself; the effect
    // lasts for one present.
    SDL_PushEvent(&event);
    ASSERT_TRUE(Present(whole));
    EXPECT_EQ(mPresenter.GetLastUpdate(), std::vector<Rect>{whole});
    ASSERT_TRUE(Present(whole));
    EXPECT_TRUE(mPresenter.GetLastUpdate().empty());
}

TEST_F(SoftwarePresenterTest, LetterboxedPictureHasBlackBarsAndItsChangesInPlace)
{
    Open(kWidth + 20, kHeight + 10);
    const Rect placed(10, 5, kWidth, kHeight);
    ASSERT_TRUE(Present(placed));
    EXPECT_TRUE(ShowsImageAt(10, 5));
    EXPECT_EQ(Shown(0, 0), 0u);
    EXPECT_EQ(Shown(kWidth + 19, kHeight + 9), 0u);
    Paint(Rect(0, 0, 1, 1), 0xFFABCDEFu);
    ASSERT_TRUE(Present(placed));
    // Sent rectangles are in window coordinates: image pixel (0, 0) goes out at (10, 5).
    EXPECT_EQ(mPresenter.GetLastUpdate(), std::vector<Rect>{Rect(10, 5, 1, 1)});
    EXPECT_EQ(Shown(10, 5), 0xABCDEFu);
}

TEST_F(SoftwarePresenterTest, ScaledPictureIsStretchedIntoItsRectangle)
{
    Open(kWidth * 2, kHeight * 2);
    ASSERT_TRUE(Present(Rect(0, 0, kWidth * 2, kHeight * 2)));
    // Nearest sampling: each image pixel becomes a 2 x 2 block.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{17, 9}, std::pair{kWidth - 1, kHeight - 1}}) {
        // The last image pixel (63, 47) fills (126, 94) to (127, 95), the window's far corner.
        const uint32_t expected = mImage.GetBits()[y * kWidth + x] & 0xFFFFFFu;
        EXPECT_EQ(Shown(2 * x, 2 * y), expected);
        EXPECT_EQ(Shown(2 * x + 1, 2 * y + 1), expected);
    }
}

} // namespace
} // namespace Kova
