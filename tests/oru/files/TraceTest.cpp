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
    TraceClose();

    const std::string block(20000, 't');
    for (int i = 0; i < 10; ++i)
        TraceText(block);
    EXPECT_EQ(Lines(ReadDiskFile(folder / "trace1.txt")), 6u); // the sixth passes 100000
    EXPECT_EQ(Lines(ReadDiskFile(folder / "trace2.txt")), 4u);

    TraceClose();
    TracePrintf("value %d", 42);
    EXPECT_EQ(ReadDiskFile(folder / "trace2.txt"), "value 42"); // the same file, overwritten
    TraceClose();
    SetUserDataFolder(oldUser);
}
