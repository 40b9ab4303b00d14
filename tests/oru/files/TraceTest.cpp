/*
 * Checks the trace files and the system log writer. Trace text goes to two files in the user data
 * folder that take turns as they fill, while log lines go to an installed function or else to
 * standard error. Both rest on global state, which the tests set back at the end.
 */
#include "OruLib/Trace.h"
#include "OruLib/FileUtil.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Kova;
using Kova::Test::ReadDiskFile;
using Kova::Test::TempFolder;

namespace {

size_t Lines(const std::string& text)
{
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TEST(Trace, FilesAlternateAtTheLimitAndReopenAfterClose)
{
    TempFolder folder;
    const std::string oldUser = GetUserDataFolder();
    SetUserDataFolder(folder.Path());
    // Closes whatever trace file is open, so that the next write opens one in the scratch folder.
    TraceClose();

    const std::string block(20000, 't');
    for (int i = 0; i < 10; ++i)
        TraceText(block);
    // Five blocks come to exactly 100000 characters without their newlines, which does not yet
    // switch files.
    EXPECT_EQ(Lines(ReadDiskFile(folder / "trace1.txt")), 6u); // the sixth passes 100000
    EXPECT_EQ(Lines(ReadDiskFile(folder / "trace2.txt")), 4u);

    TraceClose();
    TracePrintf("value %d", 42);
    EXPECT_EQ(ReadDiskFile(folder / "trace2.txt"), "value 42"); // the same file, overwritten
    TraceClose();
    SetUserDataFolder(oldUser);
}

namespace {

std::string gLogged;

void KeepLogLine(const char* text)
{
    gLogged += text;
}

} // namespace

TEST(Trace, LogLinesGoToTheInstalledWriterElseToStandardError)
{
    gLogged.clear();
    SetSystemLogWriter(KeepLogLine);
    testing::internal::CaptureStderr();
    LogText("%s could not be read", "a.dat");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // LogText adds the newline itself.
    EXPECT_EQ(gLogged, "a.dat could not be read\n");

    SetSystemLogWriter(nullptr);
    testing::internal::CaptureStderr();
    LogText("value %d", 7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "value 7\n");
    EXPECT_EQ(gLogged, "a.dat could not be read\n");
}
