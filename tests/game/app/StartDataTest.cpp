// The data files read before the window opens: a broken file is shown in a
// retry box naming it, Retry after mending it goes on, Cancel ends the
// program with a failure status before the next file is read, and a missing
// parameters file ends it with a failure status too. Once read, the string
// table gives the framework its dialog, profile and message texts.

#include "game/app/BuildSwitches.h"
#include "game/items/Item.h"
#include "game/items/ItemTypeUtils.h"
#include "game/kitchen/Toaster.h"
#include "game/progress/StoryParser.h"
#include "game/resources/StringIds.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "KovaAppFramework/widgets/profiles/ProfileMgr.h"
#include "KovaAppFramework/app/SimpleOptionsDialog.h"
#include "OruLib/TextUtil.h"
#include "tests/game/app/StartAppSupport.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace {

using namespace Kova;
using KovaTest::ProgramEnded;
using KovaTest::RetryBoxShown;
using KovaTest::StartApp;
using KovaTest::WorkingFolder;
namespace fs = std::filesystem;

bool HasStep(const StartApp& app, const std::string& step)
{
    return std::find(app.mStartSteps.begin(), app.mStartSteps.end(), step) != app.mStartSteps.end();
}

/// Answers the retry box of each file a test broke with Retry, once, after mending it (the mends
/// by box title). Any other box, or the same one again, is answered Cancel: a file the test did
/// not expect to fail (one missing from the copied data) ends the start instead of being asked
/// about forever.
std::function<int(const RetryBoxShown&)> MendEachOnce(std::map<std::string, std::function<void()>> mends)
{
    return [mends = std::move(mends)](const RetryBoxShown& box) mutable {
        auto it = mends.find(box.mTitle);
        if (it == mends.end())
            return int(MsgBoxResult_Cancel);
        it->second();
        mends.erase(it);
        return int(MsgBoxResult_Retry);
    };
}

/// Loads the data; a start that ended fails the test with the boxes it showed, which name their
/// files.
void LoadExpectingNoEnd(StartApp& app)
{
    try {
        app.LoadData();
    } catch (const ProgramEnded& end) {
        std::string shown;
        for (const RetryBoxShown& box : app.mBoxes)
            shown += "\n  " + box.mTitle + ": " + box.mText;
        ADD_FAILURE() << "the start ended with status " << end.mStatus << " after the boxes:" << shown;
    }
}

/// A data folder with the real parameters, strings and level files and a
/// Coords.xml whose third line is broken.
class StartDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef PELMORRA_TEST_DATA_DIR
        GTEST_SKIP() << "this build makes no game data";
#else
        mRealData = PELMORRA_TEST_DATA_DIR;
        mFolder = fs::path(::testing::TempDir()) / "start_data";
        fs::remove_all(mFolder);
        fs::create_directories(mFolder / "properties");
        fs::create_directories(mFolder / "levels/cust");
        for (const char* name : {"properties/params.xml", "properties/strings.xml", "properties/story.xml",
                                 "levels/ComplexItems.xml", "levels/cust/keyed_dishes.xml", "levels/Game.xml",
                                 "levels/GameExp.xml"})
            fs::copy_file(mRealData / name, mFolder / name);
        std::ofstream(mFolder / "levels/Coords.xml") << "<Coords>\n<Item type=\"1\">\n<Broken\n";
#endif
    }
    void MendCoords() const
    {
        fs::copy_file(mRealData / "levels/Coords.xml", mFolder / "levels/Coords.xml",
                      fs::copy_options::overwrite_existing);
    }

    fs::path mRealData;
    fs::path mFolder;
};

TEST_F(StartDataTest, BrokenCoordsIsNamedAndRetryAfterMendingGoesOn)
{
    WorkingFolder folder(mFolder);
    StartApp app;
    app.mAnswer = MendEachOnce({{"Coords.xml error", [this] { MendCoords(); }}});
    LoadExpectingNoEnd(app);
    ASSERT_EQ(app.mBoxes.size(), 1u);
    EXPECT_EQ(app.mBoxes[0].mTitle, "Coords.xml error");
    EXPECT_NE(app.mBoxes[0].mText.find("Coords.xml"), std::string::npos) << app.mBoxes[0].mText;
    EXPECT_TRUE(HasStep(app, "complexitems"));
    EXPECT_TRUE(HasStep(app, "data"));
}

TEST_F(StartDataTest, BrokenStoryIsNamedAndRetryAfterMendingGoesOn)
{
    std::ofstream(mFolder / "properties/story.xml", std::ios::trunc) << "<Story><Panel><Caption/></Panel></Story>\n";
    WorkingFolder folder(mFolder);
    StartApp app;
    app.mAnswer = MendEachOnce({{"Story.xml error",
                                 [this] {
                                     fs::copy_file(mRealData / "properties/story.xml", mFolder / "properties/story.xml",
                                                   fs::copy_options::overwrite_existing);
                                 }},
                                {"Coords.xml error", [this] { MendCoords(); }}});
    LoadExpectingNoEnd(app);
    ASSERT_GE(app.mBoxes.size(), 1u);
    EXPECT_EQ(app.mBoxes[0].mTitle, "Story.xml error");
    EXPECT_NE(app.mBoxes[0].mText.find("Expecting text or bubble section."), std::string::npos) << app.mBoxes[0].mText;
    EXPECT_EQ(app.mStoryParser->GetStoryCount(), 9);
}

TEST_F(StartDataTest, CancelEndsWithAFailureBeforeTheNextFile)
{
    WorkingFolder folder(mFolder);
    StartApp app;
    try {
        app.LoadData();
        FAIL() << "the program went on";
    } catch (const ProgramEnded& end) {
        EXPECT_NE(end.mStatus, 0);
    }
    ASSERT_EQ(app.mBoxes.size(), 1u);
    EXPECT_FALSE(HasStep(app, "coords"));
    EXPECT_FALSE(HasStep(app, "complexitems"));
}

TEST_F(StartDataTest, MissingParametersEndWithAFailure)
{
    fs::remove(mFolder / "properties/params.xml");
    WorkingFolder folder(mFolder);
    StartApp app;
    try {
        app.LoadData();
        FAIL() << "the program went on";
    } catch (const ProgramEnded& end) {
        EXPECT_NE(end.mStatus, 0);
    }
    EXPECT_TRUE(HasStep(app, "itemdb"));
    EXPECT_FALSE(HasStep(app, "params"));
}

TEST_F(StartDataTest, LoadedCoordinatesGiveTheBeltAndToasterLooksUntilTheAppEnds)
{
    MendCoords();
    {
        WorkingFolder folder(mFolder);
        StartApp app;
        LoadExpectingNoEnd(app);
        ASSERT_TRUE(app.mBoxes.empty());
        EXPECT_EQ(Toaster::GetToasterDisplayType(ITEM_Bread), ITEM_BreadSide);
        EXPECT_EQ(Toaster::GetToasterDisplayType(ITEM_Waffle), ITEM_WaffleSide);
        RefHandle<Item> tomato(new Item(ITEM_Tomato));
        EXPECT_TRUE(tomato->SetDisplayName("belt", ""));
        EXPECT_EQ(tomato->mDisplayType, ITEM_TomatoConveyor);
        EXPECT_TRUE(tomato->SetDisplayName("", "belt"));
        EXPECT_EQ(tomato->mDisplayType, ITEM_Tomato);
    }
    // The table went with its parser: an item looks like itself again.
    EXPECT_EQ(FindItemDisplayType("toaster", ITEM_Bread), ITEM_Bread);
}

/// The framework's texts that loading the strings sets, put back at the end.
class FrameworkTexts {
public:
    FrameworkTexts()
    {
        for (int i = 0; i < SimpleOptionsDialog::kStringCount; ++i)
            mOptions[i] = SimpleOptionsDialog::sStrings[i];
        for (int i = 0; i < kProfileCount; ++i)
            mProfile[i] = ProfileMgr::GetProfileString(nullptr, i);
        mLabels = {Dialog::DialogYesLabel, Dialog::DialogNoLabel, Dialog::DialogOkLabel, Dialog::DialogCancelLabel};
        mSeparator = gThousandsSeparator;
        mSwapButtons = Dialog::DialogSwapButtons;
    }
    ~FrameworkTexts()
    {
        for (int i = 0; i < SimpleOptionsDialog::kStringCount; ++i)
            SimpleOptionsDialog::sStrings[i] = mOptions[i];
        ProfileMgr::LoadProfileStrings([this](int32_t i) { return mProfile[i]; }, 0, kProfileCount - 1);
        Dialog::DialogYesLabel = mLabels[0];
        Dialog::DialogNoLabel = mLabels[1];
        Dialog::DialogOkLabel = mLabels[2];
        Dialog::DialogCancelLabel = mLabels[3];
        gThousandsSeparator = mSeparator;
        Dialog::DialogSwapButtons = mSwapButtons;
    }
    static constexpr int kProfileCount = 13;

private:
    DualString mOptions[SimpleOptionsDialog::kStringCount];
    DualString mProfile[kProfileCount];
    std::array<DualString, 4> mLabels;
    uint16_t mSeparator = 0;
    bool mSwapButtons = false;
};

TEST_F(StartDataTest, StringTableGivesTheFrameworkItsTexts)
{
    FrameworkTexts saved;
    // The build's switch decides the dialogs' button order, whatever it was.
    Dialog::DialogSwapButtons = true;
    MendCoords();
    WorkingFolder folder(mFolder);
    StartApp app;
    LoadExpectingNoEnd(app);
    ASSERT_TRUE(app.mBoxes.empty());
    ASSERT_EQ(StringId::kOptionsLast - StringId::kOptionsFirst + 1, SimpleOptionsDialog::kStringCount);
    for (int i = 0; i < SimpleOptionsDialog::kStringCount; ++i) {
        EXPECT_EQ(SimpleOptionsDialog::sStrings[i], GameStrings::Get(StringId::kOptionsFirst + i)) << i;
        EXPECT_FALSE(SimpleOptionsDialog::sStrings[i].IsEmpty()) << i;
    }
    ASSERT_EQ(StringId::kProfileLast - StringId::kProfileFirst + 1, FrameworkTexts::kProfileCount);
    for (int i = 0; i < FrameworkTexts::kProfileCount; ++i) {
        EXPECT_EQ(ProfileMgr::GetProfileString(nullptr, i), GameStrings::Get(StringId::kProfileFirst + i)) << i;
        EXPECT_FALSE(ProfileMgr::GetProfileString(nullptr, i).IsEmpty()) << i;
    }
    EXPECT_EQ(Dialog::DialogYesLabel, GameStrings::Get(StringId::kYes));
    EXPECT_EQ(Dialog::DialogCancelLabel, GameStrings::Get(StringId::kCancel));
    EXPECT_EQ(app.GetString("FATAL_ERROR"), GameStrings::Get(StringId::kFatalError));
    EXPECT_EQ(gThousandsSeparator, GameStrings::Get(StringId::kThousandsSeparator).CharAt(0));
    EXPECT_EQ(Dialog::DialogSwapButtons, SwapsDialogButtons());
}

} // namespace
