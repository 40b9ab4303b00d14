#pragma once
// The machines' real pictures for tests and benchmarks: the built pak opened
// as the game opens it, the in-game group loaded through the resource
// manager into the resource globals, the item database, the coordinates and
// the combiner's prototypes. Everything is put back at the end of the scope.

#include "game/app/DerivedImages.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameQueries.h"
#include "game/board/Board.h"
#include "game/items/CoordParser.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemTypeUtils.h"
#include "game/kitchen/StationFactory.h"
#include "game/resources/ResourceIds.h"
#include "tests/game/resources/ResourceSlotsReset.h"
#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "KovaAppFramework/platform/FileTable.h"
#include "KovaAppFramework/platform/FileTablePak.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "OruLib/TextUtil.h"
#include "tests/kova/resources/ResourceTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace KovaTest {

class MachinePictures
{
public:
    /// Opens the pak and loads the group; Error() says what failed.
    MachinePictures(const std::string& pakPath, const std::string& dataDir) : mPakPath(pakPath)
    {
        KovaTest::ClearAllResourceSlots();
        if (Kova::gFileTable || !Kova::OpenPak(pakPath, 0)) {
            mError = pakPath + " cannot be opened";
            return;
        }
        mManager = std::make_unique<Kova::ResourceManager>(mHost);
        if (!mManager->ParseResourcesFile("properties/resources.xml") || !mManager->LoadResources("LoadingThread") ||
            !Kova::ResourceIds::ExtractGroup(*mManager, "LoadingThread")) {
            mError = mManager->GetErrorText().ToUtf8();
            return;
        }
        Kova::InitItemDatabase();
        if (!mCoords.LoadFile(dataDir + "/levels/Coords.xml", false)) {
            mError = mCoords.GetErrorText().ToNarrow();
            return;
        }
        Kova::gItemCoords = mCoords.GetItems().data();
        Kova::SetItemDisplayTypeSource(&mCoords);
        Kova::gItemCombiner.CreatePrototypes();
        mReady = true;
    }
    ~MachinePictures()
    {
        // Copies made from these pictures (gray menu pictures, derived shapes)
        // go with them, before the image registry that holds them.
        Kova::FreeGrayImageCache();
        Kova::ReleaseDerivedCache();
        Kova::gItemCombiner.Clear();
        Kova::SetItemDisplayTypeSource(nullptr);
        Kova::gItemCoords = nullptr;
        KovaTest::ClearAllResourceSlots();
        mManager.reset();
        delete Kova::gPakInterface;
        Kova::gPakInterface = nullptr;
        delete Kova::gFileTable;
        Kova::gFileTable = nullptr;
    }
    MachinePictures(const MachinePictures&) = delete;
    MachinePictures& operator=(const MachinePictures&) = delete;

    /// Gives the pak its reader again after an application's end deleted it
    /// (the file table and the pictures stay): the pictures can serve many
    /// applications in turn.
    void ReopenPak()
    {
        if (!Kova::gPakInterface && Kova::gFileTable)
            Kova::gPakInterface = new Kova::KovaFileTablePak(Kova::gFileTable, Kova::gFileTable->mTableSize, mPakPath);
    }

    [[nodiscard]] bool Ready() const { return mReady; }
    [[nodiscard]] const std::string& Error() const { return mError; }

private:
    std::string mPakPath;
    ResourceTestHost mHost;
    std::unique_ptr<Kova::ResourceManager> mManager;
    Kova::CoordParser mCoords;
    bool mReady = false;
    std::string mError;
};

/// The globals a picture sheet draws under: the machines' shadows, the
/// shadow colour, the level tick and both random sources start the same way
/// for every sheet, and all of them (with the ice-cream tank a kitchen
/// records) are put back at the end of the scope.
class SheetGlobals
{
public:
    explicit SheetGlobals(bool machineShadows)
    {
        Kova::gMachineShadows = machineShadows;
        Kova::gShadowsOn = true;
        Kova::gShadowColor = Kova::Color(0, 0, 0, 128);
        Kova::gLevelTick = 0;
        Kova::RandomSeed(4357);
        std::srand(1);
    }
    ~SheetGlobals()
    {
        Kova::gMachineShadows = mMachineShadows;
        Kova::gShadowsOn = mShadowsOn;
        Kova::gShadowColor = mShadowColor;
        Kova::gLevelTick = mLevelTick;
        Kova::gHasIceCreamTank = mHasIceCreamTank;
        Kova::gIceCreamTankX = mIceCreamTankX;
        Kova::gIceCreamTankY = mIceCreamTankY;
    }
    SheetGlobals(const SheetGlobals&) = delete;
    SheetGlobals& operator=(const SheetGlobals&) = delete;

private:
    bool mMachineShadows = Kova::gMachineShadows;
    bool mShadowsOn = Kova::gShadowsOn;
    Kova::Color mShadowColor = Kova::gShadowColor;
    int mLevelTick = Kova::gLevelTick;
    bool mHasIceCreamTank = Kova::gHasIceCreamTank;
    int mIceCreamTankX = Kova::gIceCreamTankX;
    int mIceCreamTankY = Kova::gIceCreamTankY;
};

/// A test whose cases each have the game's pictures loaded (none when the
/// build made no game data).
class MachinePicturesTest : public ::testing::Test
{
protected:
#if defined(PELMORRA_PAK) && defined(PELMORRA_TEST_DATA_DIR)
    void SetUp() override
    {
        mPictures = std::make_unique<MachinePictures>(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
        ASSERT_TRUE(mPictures->Ready()) << mPictures->Error();
    }
    void TearDown() override { mPictures.reset(); }
#endif

    std::unique_ptr<MachinePictures> mPictures;
};

/// Writes a picture of width x height pixels (0xAARRGGBB, top row first) as
/// a PNG for looking at by hand; a failure to write fails the test.
inline void WritePicturePng(const uint32_t* bits, int width, int height, const std::string& path)
{
    const size_t count = size_t(width) * size_t(height);
    Kova::ImageLib::Image out(new uint32_t[count + 1], width, height, true);
    std::copy_n(bits, count, out.mBits);
    out.mBits[count] = 0;
    EXPECT_TRUE(Kova::WritePngImage(path, out)) << path;
}

} // namespace KovaTest
