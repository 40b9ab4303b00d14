// A data file loaded with its errors shown: the application's message box
// asks to retry until the file loads, and a cancel ends the program.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OruLib/xml/OruParser.h"
#include "tests/kova/app/TestApp.h"
#include "tests/oru/files/TempFolder.h"

namespace {

using namespace Kova;
using Kova::Test::TempFolder;

struct ShownBox {
    std::string mText;
    std::string mTitle;
    int mKind;
};

TEST(ParserRetryBox, TheAppsBoxAsksUntilTheFileLoads)
{
    TempFolder folder;
    const std::string path = folder / "later.xml";
    KovaTest::TestApp app;
    app.mMainThreadId = app.mPlatform->GetCurrentThreadId(); // boxes show on the main thread only
    std::vector<ShownBox> shown;
    gMessageBoxHook = [&](const DualString& text, const DualString& title, int kind) {
        shown.push_back({text.ToNarrow(), title.ToNarrow(), kind});
        if (shown.size() == 2)
            folder.Write("later.xml", "<Doc/>");
        return int(MsgBoxResult_Retry);
    };
    ::testing::internal::CaptureStderr();
    OruParser parser;
    const bool loaded = parser.LoadFile(path, true);
    ::testing::internal::GetCapturedStderr();
    gMessageBoxHook = nullptr;
    EXPECT_TRUE(loaded);
    ASSERT_EQ(shown.size(), 2u) << "asked again after the first retry, not after the load";
    for (const ShownBox& box : shown) {
        EXPECT_EQ(box.mTitle, "later.xml error");
        EXPECT_EQ(box.mKind, int(MsgBoxButtons_RetryCancel));
        EXPECT_EQ(box.mText.rfind("Unable to open file " + path, 0), 0u) << box.mText;
    }
}

TEST(ParserRetryBoxDeathTest, ACancelEndsTheProgramWithAFailureStatus)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempFolder folder;
    const std::string path = folder / "missing.xml";
    EXPECT_EXIT(
        {
            KovaTest::TestApp app;
            app.mMainThreadId = app.mPlatform->GetCurrentThreadId();
            gMessageBoxHook = [](const DualString&, const DualString&, int) { return int(MsgBoxResult_Cancel); };
            OruParser parser;
            parser.LoadFile(path, true);
            std::_Exit(0); // not reached: the cancel ended the program
        },
        ::testing::ExitedWithCode(1), "");
}

// Without the application, a box that answers cancel still ends the program
// with a failure status: the file it needs cannot be had.
TEST(ParserRetryBoxDeathTest, ACancelInAnyBoxEndsWithStatus1)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempFolder folder;
    const std::string path = folder / "missing.xml";
    EXPECT_EXIT(
        {
            int asked = 0;
            SetParserRetryBox([&](const DualString&, const DualString& title, int kind) {
                if (title.ToNarrow() == "missing.xml error" && kind == 5)
                    ++asked;
                return int(MsgBoxResult_Cancel);
            });
            OruParser parser;
            parser.LoadFile(path, true);
            std::_Exit(asked == 1 ? 0 : 3); // not reached: the cancel ended the program
        },
        ::testing::ExitedWithCode(1), "");
}

} // namespace
