// The process's arguments reach the options as the process got them: each is
// one item, named up to its first '=', and its value keeps every character.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/kova/settings/SettingsTestApp.h"

namespace {

struct ArgsCase {
    const char* mWhat;
    std::vector<std::string> mArgs;
    std::string mDemoFile;  ///< expected; a relative one is below the data folder, none the default
    std::string mChangeDir; ///< expected
    bool mRecording = false;
};

TEST(CommandLineArgsTest, EachArgumentIsOneItemTakenAsItStands)
{
    const std::string folder = KovaTest::FreshDataFolder();
    const std::string byDefault = KovaTest::SettingsApp({"game"}, true).mDemoFileName;
    const ArgsCase cases[] = {
        {"a program in a folder with a space", {"/home/p/My Games/pelmorra2"}, "", ""},
        {"a program named with quotes", {"/home/p/Pelmorra \"2\"/pelmorra2", "-record"}, "", "", true},
        {"a demo file with spaces, quotes and letters beyond ASCII",
         {"game", "-demofile=/home/p/My Games/a \"b\" é.dmo"},
         "/home/p/My Games/a \"b\" é.dmo",
         ""},
        {"a value holding '='", {"game", "-demofile=/d/a=b=c.dmo"}, "/d/a=b=c.dmo", ""},
        {"a relative demo file with a space", {"game", "-demofile=my demo.dmo"}, "my demo.dmo", ""},
        {"an empty argument is no item", {"game", "", "-recnum=3"}, "", "", true},
    };
    for (const ArgsCase& c : cases) {
        SCOPED_TRACE(c.mWhat);
        KovaTest::SettingsApp app(c.mArgs, true);
        app.ParseCommandLine();
        const std::string demo = c.mDemoFile.empty()     ? byDefault
                                 : c.mDemoFile[0] == '/' ? c.mDemoFile
                                                         : folder + c.mDemoFile;
        EXPECT_EQ(app.mDemoFileName, demo);
        EXPECT_EQ(app.mChangeDirTo, c.mChangeDir);
        EXPECT_EQ(app.mRecordingDemo, c.mRecording);
    }
}

// A folder named with a space and a double quote is the folder the game
// changes to; one argument holding what looks like two items stays one (and
// is refused: "3 -changedir=/" is not a number).
TEST(CommandLineArgsDeathTest, AFolderWithSpacesIsOneValueAndOneArgumentOneItem)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string odd = std::string(::testing::TempDir()) + "kova args \"q\" é";
    std::filesystem::create_directories(odd);
    ASSERT_TRUE(std::filesystem::is_directory(odd));
    {
        KovaTest::FreshDataFolder();
        KovaTest::SettingsApp app({"game", "-changedir=" + odd}, true);
        app.ParseCommandLine();
        EXPECT_EQ(app.mChangeDirTo, odd);
    }
    EXPECT_EXIT(
        {
            KovaTest::SettingsApp app({"game", "-recnum=3 -changedir=/"}, true);
            app.ParseCommandLine();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
    std::filesystem::remove(odd);
}

} // namespace
