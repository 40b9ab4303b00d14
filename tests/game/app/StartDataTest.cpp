// The data files read before the window opens: a broken file is shown in a
// retry box naming it, Retry after mending it goes on, Cancel ends the
// program with a failure status before the next file is read, and a missing
// parameters file ends it with a failure status too.

#include "tests/game/app/StartAppSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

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

/// A data folder with the real parameters and strings and a Coords.xml whose
/// third line is broken.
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
        fs::create_directories(mFolder / "levels");
        for (const char* name : {"properties/params.xml", "properties/strings.xml"})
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
    app.mAnswer = [this](const RetryBoxShown&) {
        MendCoords();
        return int(MsgBoxResult_Retry);
    };
    app.LoadData();
    ASSERT_EQ(app.mBoxes.size(), 1u);
    EXPECT_EQ(app.mBoxes[0].mTitle, "Coords.xml error");
    EXPECT_NE(app.mBoxes[0].mText.find("Coords.xml"), std::string::npos) << app.mBoxes[0].mText;
    EXPECT_TRUE(HasStep(app, "complexitems"));
    EXPECT_TRUE(HasStep(app, "data"));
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

} // namespace
