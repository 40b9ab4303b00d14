#pragma once
// What the skinned-kit tests share: an 800 x 600 application whose current
// skin is the built-in one with the fixed-metric test font, scripted input
// through the application's message queue, and golden-picture comparison.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/platform/AppMessage.h"
#include "KovaAppFramework/platform/Registry.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "tests/kova/graphics/GoldenPicture.h"
#include "tests/kova/widgets/ControlTestSupport.h"

namespace KovaTest {

/// The built-in skin with the test font in place of the system fonts (which draw nothing).
inline Kova::DialogSkin* InstallTestSkin()
{
    Kova::DialogSkin* skin = Kova::DialogSkin::GetDefault();
    skin->mTitleFont.Set(new CellFont(), true);
    skin->mBodyFont.Set(new CellFont(), true);
    skin->mControlFont.Set(new CellFont(), true);
    return skin;
}

/// An empty in-memory registry for the settings the kit writes, under a test key.
struct TestRegistry {
    explicit TestRegistry(Kova::KovaAppBase& app)
    {
        Kova::LoadRegistryFile(std::string(::testing::TempDir()) + "kova_skin_unused/registry.bin");
        app.mRegKey = "Kelvo\\SkinTest";
    }
    ~TestRegistry() { Kova::UnloadRegistry(); }
};

/// A control fixture whose current skin is the test skin; the skin is released afterwards.
class SkinTest : public ControlTest {
protected:
    void SetUp() override { mSkin = InstallTestSkin(); }
    void TearDown() override
    {
        ControlTest::TearDown();
        mApp.ProcessDeferredDeletes();
        Kova::DialogSkin::ReleaseCurrent();
    }
    /// A left click at (x, y) through the application's message queue.
    void PostClick(int x, int y)
    {
        mApp.PostAppMessage(Kova::AppMsg_MouseMove, 0, x, y);
        mApp.PostAppMessage(Kova::AppMsg_LeftDown, 0, x, y);
        mApp.PostAppMessage(Kova::AppMsg_LeftUp, 0, x, y);
    }
    /// Draws every top-level widget into image through the manager's frame.
    void Screenshot(Kova::MemoryImage& image)
    {
        M().mScreenImage = &image;
        M().MarkTreeDirty();
        M().DrawScreen();
        M().mScreenImage = nullptr;
    }

    Kova::DialogSkin* mSkin = nullptr;
    TestRegistry mRegistry{mApp};
};

/// Compares the image with tests/kova/skin/golden/<name>.png pixel for pixel;
/// KOVA_UPDATE_GOLDEN=1 rewrites the file instead.
inline void ExpectMatchesGolden(Kova::MemoryImage& image, const std::string& name)
{
    ExpectMatchesGoldenPng(image.GetBits(), image.GetWidth(), image.GetHeight(),
                           std::string(KOVA_TEST_DIR) + "/kova/skin/golden/" + name + ".png");
}

} // namespace KovaTest
