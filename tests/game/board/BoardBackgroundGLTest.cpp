// The board's cached background rendered through the OpenGL device (Mesa
// under Xvfb) holds the same picture as the one drawn in software: every
// texture piece of the render target is drawn, the first one included.

#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/render/gl/SDL3DInterface.h"
#include "KovaAppFramework/render/X3DGraphicsHost.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "game/app/GameGlobals.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/kitchen/LayoutParser.h"
#include "game/kitchen/StationFactory.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/kitchen/MachinePictures.h"
#include "tests/kova/render/GLWindowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace Kova;

constexpr int kBackgroundW = 800;
constexpr int kBackgroundH = 600;
constexpr int kTileSize = 50;

class BoardWindowHost : public X3DHost {
public:
    int GetDisplayWidth() const override { return kBackgroundW; }
    int GetDisplayHeight() const override { return kBackgroundH; }
};

// The largest difference of one colour channel between two pixels.
int BackgroundChannelDifference(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

// The tiles (kTileSize squares) in which more than a tenth of the pixels
// differ by more than the tolerance: filtering and rounding differ a little
// between the two drawers, a missing layer differs everywhere it lies.
std::vector<std::pair<int, int>> DifferingTiles(const uint32_t* a, const uint32_t* b, int tolerance)
{
    std::vector<std::pair<int, int>> tiles;
    for (int ty = 0; ty < kBackgroundH; ty += kTileSize)
        for (int tx = 0; tx < kBackgroundW; tx += kTileSize) {
            int differing = 0;
            for (int y = ty; y < ty + kTileSize; ++y)
                for (int x = tx; x < tx + kTileSize; ++x)
                    if (BackgroundChannelDifference(a[y * kBackgroundW + x], b[y * kBackgroundW + x]) > tolerance)
                        ++differing;
            if (differing * 10 > kTileSize * kTileSize)
                tiles.emplace_back(tx, ty);
        }
    return tiles;
}

class BoardBackgroundGLTest : public Test::GLWindowFixture {
protected:
#if defined(PELMORRA_PAK) && defined(PELMORRA_TEST_DATA_DIR)
    void SetUp() override
    {
        GLWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mPictures = std::make_unique<KovaTest::MachinePictures>(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
        ASSERT_TRUE(mPictures->Ready()) << mPictures->Error();
        ASSERT_TRUE(GameStrings::TryLoad("properties/strings.xml"));
        gMachineShadows = gShadowsOn = true;
        mHarness = std::make_unique<KovaTest::BoardHarness>(7);
        // The harness's application starts SDL over with its dummy video
        // driver, which has no OpenGL: the X11 one takes its place.
        std::string error;
        ASSERT_TRUE(Kova::Test::SwitchVideoToX11(&error)) << error;
        mSavedHost = &ImageRegistry::Get().GetHost();
    }
    void TearDown() override
    {
        // The device drops the textures of the images that outlive it.
        mDevice.reset();
        ImageRegistry::Get().SetHost(mSavedHost);
        mHarness.reset();
        FreeRoomImages();
        gMachineShadows = gShadowsOn = false;
        mPictures.reset();
        GLWindowFixture::TearDown();
    }
#endif

    // The lunch kitchen in the diner with its moving clouds.
    void StartLunch()
    {
        KovaTest::ScriptedLevel level;
        level.mSettings.mCustomerSlots = 4;
        level.mSettings.mRoomImage = "room1";
        level.mSettings.mCloudImage1 = "sky1";
        level.mSettings.mCloudImage2 = "sky2";
        level.mSettings.mSpecialDraw = 1;
        level.mBuild = [](Board& b) {
            LayoutParser parser(&b);
            EXPECT_TRUE(parser.LoadFile("levels/kitchen_lunch.xml", false)) << parser.GetErrorText().ToNarrow();
            b.mQueue.emplace_back(new Customer);
        };
        mHarness->Start(mHarness->AddLevel(level));
    }

    // Our OpenGL device in a window, made the pictures' host.
    void OpenDevice()
    {
        OpenWindow("board background", kBackgroundW, kBackgroundH);
        mDevice = std::make_unique<SDL3DInterface>(&mWindowHost, mWindow);
        ASSERT_TRUE(mDevice->Init());
        mDevice->SetViewport(kBackgroundW, kBackgroundH);
        mGLHost.SetInterface(mDevice.get());
        ImageRegistry::Get().SetHost(&mGLHost);
    }

    Board& B()
    {
        return *mHarness->mBoard;
    }

    std::unique_ptr<KovaTest::MachinePictures> mPictures;
    std::unique_ptr<KovaTest::BoardHarness> mHarness;
    BoardWindowHost mWindowHost;
    X3DGraphicsHost mGLHost;
    std::unique_ptr<SDL3DInterface> mDevice;
    GraphicsHost* mSavedHost = nullptr;
};

#if defined(PELMORRA_PAK) && defined(PELMORRA_TEST_DATA_DIR)
#define REQUIRE_DATA()
#else
#define REQUIRE_DATA() GTEST_SKIP() << "this build makes no game data"
#endif

TEST_F(BoardBackgroundGLTest, RenderedThroughOpenGLMatchesTheSoftwareCache)
{
    REQUIRE_DATA();
    StartLunch();
    auto* cache = dynamic_cast<MemoryImage*>(B().mBackground.get());
    ASSERT_NE(cache, nullptr);
    ASSERT_EQ(cache->mWidth, kBackgroundW);
    ASSERT_EQ(cache->mHeight, kBackgroundH);
    const std::vector<uint32_t> software(cache->GetBits(), cache->GetBits() + kBackgroundW * kBackgroundH);

    // The same image rebuilt by the device, from blank bits as a new image starts.
    std::memset(cache->GetBits(), 0, sizeof(uint32_t) * kBackgroundW * kBackgroundH);
    ASSERT_NO_FATAL_FAILURE(OpenDevice());
    ASSERT_TRUE(mGLHost.Is3D());
    B().BuildBackground();
    ASSERT_NE(cache->mTexture, nullptr) << "the background was not rendered through the device";
    std::vector<uint32_t> rendered(size_t(kBackgroundW) * kBackgroundH);
    ASSERT_TRUE(mDevice->RecoverBits(cache, rendered.data()));

    const auto tiles = DifferingTiles(software.data(), rendered.data(), 24);
    for (const auto& [x, y] : tiles)
        ADD_FAILURE() << "the OpenGL background differs in the tile at " << x << ", " << y;
}

} // namespace
