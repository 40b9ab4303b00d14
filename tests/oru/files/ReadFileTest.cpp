#include "OruLib/Buffer.h"
#include "OruLib/DataSync.h"
#include "OruLib/FileUtil.h"
#include "OruLib/MemFile.h"
#include "OruLib/PFile.h"
#include "OruLib/StdioFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Kova;
using Kova::Test::TempFolder;

namespace {

// A pak stand-in that serves one owned memory block under one name.
class MemoryPak : public PakInterface {
public:
    MemoryPak() { gPakInterface = this; }
    ~MemoryPak() override { gPakInterface = nullptr; }

    PFILE* Open(const std::string& path, const char* mode, bool) override
    {
        if (path != "mem.bin")
            return StdioFile::Open(path, mode);
        mBlock = new uint8_t[4]{9, 8, 7, 6};
        return MemFile::Create(mBlock, 4, mode, true);
    }
    int GetFileTime(const std::string&) override { return 0; }
    bool FindInPak(const std::string&, std::string&, int&, int&) override { return false; }

    uint8_t* mBlock = nullptr; // the last block handed out
};

} // namespace

TEST(ReadFile, DiskFileIntoBufferAndSync)
{
    TempFolder folder;
    const std::string path = folder.Write("f.bin", std::string("\x05\x00\x00\x00tail", 8));
    Buffer buffer;
    buffer.Assign("stale", 5);
    ASSERT_TRUE(ReadFileToBuffer(path, buffer));
    ASSERT_EQ(buffer.ByteSize(), 8);
    EXPECT_EQ(std::memcmp(buffer.GetDataStart(), "\x05\x00\x00\x00tail", 8), 0);

    DataSync sync;
    ASSERT_TRUE(ReadFileToSync(path, sync));
    int32_t value = 0;
    sync.SyncInt32(value);
    EXPECT_EQ(value, 5);

    const std::string empty = folder.Write("empty", "");
    ASSERT_TRUE(ReadFileToBuffer(empty, buffer));
    EXPECT_EQ(buffer.ByteSize(), 0);
    ASSERT_TRUE(ReadFileToSync(empty, sync));
    EXPECT_EQ(sync.GetReader()->GetSize(), 0);

    EXPECT_FALSE(ReadFileToBuffer(folder / "missing", buffer));
    EXPECT_FALSE(ReadFileToSync(folder / "missing", sync));
}

TEST(ReadFile, MemoryFileBlockIsTakenWithoutACopy)
{
    MemoryPak pak;
    DataSync sync;
    ASSERT_TRUE(ReadFileToSync("mem.bin", sync));
    EXPECT_EQ(sync.GetReader()->GetData(), pak.mBlock);
    EXPECT_EQ(sync.GetReader()->GetSize(), 4);
    uint8_t first = 0;
    sync.SyncUInt8(first);
    EXPECT_EQ(first, 9);
}
