/*
 * Checks how whole files are read into a Buffer or a DataSync, from disk and from a memory block,
 * and which paths are refused. MemoryPak installs itself as the global pak interface, so while it
 * lives an open of "mem.bin" yields a memory file. The last test runs several ways of opening over
 * the same unsuitable paths and expects each one to refuse.
 */
#include "OruLib/Buffer.h"
#include "OruLib/DataSync.h"
#include "OruLib/FileUtil.h"
#include "OruLib/MemFile.h"
#include "OruLib/PFile.h"
#include "OruLib/StdioFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Kova;
using Kova::Test::TempFolder;

namespace {

// A pak stand-in that serves one owned memory block under one name.
class MemoryPak : public PakInterface {
public:
    // The global pointer is set here and nulled by the destructor, so only one of these may live
    // at a time.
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
    // The explicit length keeps the zero bytes, which would otherwise end the string after its
    // first byte. The first four bytes read as the little-endian integer 5.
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
    // An empty file is a successful read, and it must also drop the eight bytes held from before.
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
    // Equal addresses prove that the reader took over the block itself; equal bytes alone would
    // not.
    EXPECT_EQ(sync.GetReader()->GetData(), pak.mBlock);
    EXPECT_EQ(sync.GetReader()->GetSize(), 4);
    uint8_t first = 0;
    sync.SyncUInt8(first);
    EXPECT_EQ(first, 9);
}

// Anything but a regular file in a file's place is refused at once, as a file
// that cannot be read: a FIFO would block the open for good, a device could
// be read without end, a folder opens like an endless file.
TEST(ReadFile, OnlyRegularFilesAreOpenedForReading)
{
    TempFolder folder;
    const std::string fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string plain = folder.Write("plain", "bytes");
    struct Case {
        std::string path;
        int error;
    };
    for (const Case& c : {Case{fifo, ENXIO}, Case{"/dev/zero", ENXIO}, Case{folder.Path(), EISDIR}}) {
        SCOPED_TRACE(c.path);
        // Cleared so that an error left by an earlier case cannot satisfy the check below.
        errno = 0;
        EXPECT_EQ(OpenRegularFile(c.path), -1);
        EXPECT_EQ(errno, c.error);
        EXPECT_EQ(OpenRegularStream(c.path, "rb"), nullptr);
        Buffer buffer;
        EXPECT_FALSE(ReadFileToBuffer(c.path, buffer));
        PFILE* file = PFileOpen(c.path, "r");
        EXPECT_EQ(file, nullptr);
        // Also called with null, which is what a refused open returns.
        PFileClose(file);
        EXPECT_EQ(StdioFilePiece::Open(c.path, 0, 4, "rb"), nullptr);
    }
    const int fd = OpenRegularFile(plain);
    ASSERT_GE(fd, 0);
    // The descriptor must come back in blocking mode, and marked close-on-exec so that a program
    // started later does not inherit it.
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    close(fd);
    Buffer buffer;
    ASSERT_TRUE(ReadFileToBuffer(plain, buffer));
    EXPECT_EQ(buffer.ByteSize(), 5);
}
