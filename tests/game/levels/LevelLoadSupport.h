#pragma once
// What tests that load levels into a board share. A level load reads
// "levels/" + the level's customer and layout files from the working folder
// (the pak in the game), so LevelLoadWorld runs the test in a folder whose
// "levels/" holds the files: the game's staged data folder, or a copy of a
// fixture folder with the game's belt spline beside it. It also builds the
// menu-item catalogue from the real strings and item definitions, and keeps
// a board harness whose profile the loads read.

#include "game/app/TozzleProfile.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/kitchen/ConveyorBelt.h"
#include "game/kitchen/StationFactory.h"
#include "tools/checks/EvalDump.h"
#include "game/levels/EvalState.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelParser.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/levels/ChoiceTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace KovaTest {

#ifdef PELMORRA_TEST_DATA_DIR
inline const std::string kLevelDataDir = PELMORRA_TEST_DATA_DIR;
#else
inline const std::string kLevelDataDir;
#endif

/// The game's menu-item catalogue in gItemChoiceMgr, for one suite.
inline void BuildGlobalChoiceCatalogue()
{
    ASSERT_TRUE(Kova::GameStrings::TryLoad(ChoiceDataPath("properties/strings.xml")));
    Kova::InitItemDatabase();
    Kova::gItemCombiner.CreatePrototypes();
    Kova::gItemChoiceMgr.SetDefinedSampleMaker(Kova::DefinitionFileSamples(ChoiceDataPath("levels/ComplexItems.xml")));
    Kova::gItemChoiceMgr.BuildItemChoices(nullptr);
}

inline void ClearGlobalChoiceCatalogue()
{
    Kova::gItemChoiceMgr.Clear();
    Kova::gItemChoiceMgr.SetDefinedSampleMaker(nullptr);
    Kova::gItemCombiner.Clear();
}

/// Runs in a folder with a "levels/" subfolder; puts the working folder and
/// the loader's globals back when it goes.
class LevelLoadWorld
{
public:
    /// Works in `folder` (which holds "levels/").
    explicit LevelLoadWorld(const std::string& folder)
        : mSavedDir(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~LevelLoadWorld()
    {
        mHarness.mBoard->mTargets.clear();
        std::filesystem::current_path(mSavedDir);
        Kova::gEvalState = Kova::EvalState();
        Kova::gChoiceLevel = -1;
        Kova::gLastChoiceKey = -1;
        Kova::gPromotedChoice = nullptr;
        Kova::gNewMachineNames.clear();
        Kova::gMachineShadows = false;
        Kova::gHasIceCreamTank = false;
        Kova::gIceCreamTankX = Kova::gIceCreamTankY = 0;
        Kova::gItemChoiceMgr.ResetOwnedItems();
        Kova::RandomSeed(4357);
    }
    LevelLoadWorld(const LevelLoadWorld&) = delete;
    LevelLoadWorld& operator=(const LevelLoadWorld&) = delete;

    /// Copies every file of the fixture folder, and the game's belt spline,
    /// into a new "levels/" below the test's temporary folder; returns that
    /// folder's parent.
    static std::string StageFixtures(const std::string& fixtures, const std::string& name)
    {
        namespace fs = std::filesystem;
        const fs::path root = fs::path(::testing::TempDir()) / name;
        fs::remove_all(root);
        fs::create_directories(root / "levels");
        for (const fs::directory_entry& entry : fs::directory_iterator(fixtures))
            fs::copy_file(entry.path(), root / "levels" / entry.path().filename());
        fs::copy_file(fs::path(kLevelDataDir) / "levels" / "belt.spl", root / "levels" / "belt.spl");
        return root.string();
    }

    BoardHarness mHarness;
    ScopedCoords mCoords{"<Item type=\"Sandwich\"/>"};

private:
    std::filesystem::path mSavedDir;
};

/// A suite over the loader fixtures: tests/game/levels/loader is staged as
/// "levels/", its game.xml read, and the level looked up by id.
class LevelLoadTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { BuildGlobalChoiceCatalogue(); }
    static void TearDownTestSuite() { ClearGlobalChoiceCatalogue(); }

    void SetUp() override
    {
        if (kLevelDataDir.empty())
            GTEST_SKIP() << "this build makes no game data";
        namespace fs = std::filesystem;
        const std::string root =
            LevelLoadWorld::StageFixtures(std::string(KOVA_TEST_DIR) + "/game/levels/loader", "loader");
        for (const char* meal : {"kitchen_b.xml", "kitchen_l.xml", "kitchen_d.xml"})
            fs::copy_file(fs::path(root) / "levels" / "kitchen.xml", fs::path(root) / "levels" / meal);
        mWorld = std::make_unique<LevelLoadWorld>(root);
        static const std::map<std::string, int> menu = {{"Cola", 52}, {"Fries", 56}, {"Rings", 57}};
        mParser.mChoiceLookup = [](const std::string& name) {
            auto it = menu.find(name);
            return it == menu.end() ? -1 : it->second;
        };
        ASSERT_TRUE(mParser.LoadGameFile("levels/game.xml")) << Error();
        // Cola, fries and onion rings chosen on the first levels.
        Profile().mLevelChoices = {0, 52, 56, 57};
    }
    void TearDown() override
    {
        mParser.mCurLevel = nullptr;
        mWorld.reset();
    }

    Kova::Board& Board() { return *mWorld->mHarness.mBoard; }
    Kova::TozzleProfile& Profile() { return *mWorld->mHarness.mApp.mProfile; }
    std::string Error() const { return mParser.GetErrorText().ToNarrow(); }

    int IndexOf(const std::string& id) const
    {
        for (int i = 0; i < mParser.GetLevelCount(); ++i)
            if (mParser.GetLevel(i)->mId == id)
                return i;
        ADD_FAILURE() << "no level " << id;
        return -1;
    }
    bool Load(const std::string& id) { return mParser.LoadLevelForBoard(Board(), IndexOf(id)); }

    std::string QueueDump()
    {
        std::string text;
        for (const Kova::RefHandle<Kova::Customer>& customer : Board().mQueue)
            text += Kova::DumpCustomer(*customer);
        return text;
    }
    int CountBelts()
    {
        int belts = 0;
        for (const auto& station : Board().mTargets)
            belts += dynamic_cast<Kova::ConveyorBelt*>(station.Get()) != nullptr;
        return belts;
    }

    Kova::LevelParser mParser;
    std::unique_ptr<LevelLoadWorld> mWorld;
};

} // namespace KovaTest
