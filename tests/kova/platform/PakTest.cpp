/*
 * Checks pak files from writing to reading. Most tests build a pak in a temporary folder with
 * PakWriter, load its table with LoadFileTable and open entries through KovaFileTablePak, either
 * directly or through PFileOpen once InstalledPak has set gPakInterface. The table has to be
 * loaded before the reader is made, because the reader is given the table's size along with its
 * address. Other tests build the table block by hand to check its layout, the lookup of names, and
 * what happens when a file is on disk instead of in the pak.
 */
#include "KovaAppFramework/platform/FileTable.h"
#include "KovaAppFramework/platform/FileTablePak.h"
#include "KovaAppFramework/platform/PakWriter.h"
#include "OruLib/FileUtil.h"
#include "OruLib/MemFile.h"
#include "OruLib/PFile.h"
#include "OruLib/StdioFile.h"
#include "tests/oru/files/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

using namespace Kova;
using Kova::Test::Bytes;
using Kova::Test::ReadDiskFile;
using Kova::Test::TempFolder;

namespace {

// The fixture folder: text with carriage returns, binary bytes of every
// value, a compressible block, an empty file and nested names.
std::map<std::string, std::string> FixtureFiles()
{
    // 37 is odd, so any 256 consecutive values of i give every byte value once, and 1024 bytes
    // hold each four times. Among them is 0xFF, first at i = 228 (228 * 37 + 11 = 8447 = 32 * 256
    // + 255), which a reader must not take for the end of the file.
    std::string binary;
    for (int i = 0; i < 1024; ++i)
        binary += char((i * 37 + 11) & 0xFF);
    // 4000 rows of 7 bytes each make 28000 bytes that repeat every 70.
    std::string repetitive;
    for (int i = 0; i < 4000; ++i)
        repetitive += "row " + std::to_string(i % 10) + "\r\n";
    return {
        {"data/Text.xml", "<a>\r\n  <b x=\"1\"/>\r\n</a>\r\n"},
        {"images/foo.png", binary},
        {"levels/big.txt", repetitive},
        {"empty.txt", ""},
        {"a/c.xml", "just\rcarriage\r\rreturns"},
        {"nested/deep/er/x.dat", std::string("\0\r\n\0", 4)},
    };
}

// Installs a pak reader as gPakInterface for one test.
class InstalledPak {
public:
    // The reader gets the address of the caller's table, not a copy, so the tests keep the table
    // alive longer than this object.
    InstalledPak(const KovaFileTable& table, const std::string& path) : mPak(&table, table.mTableSize, path)
    {
        gPakInterface = &mPak;
    }
    // Runs before mPak is destroyed, so the global never points at a dead reader. It is set to
    // null, not to an earlier value, so two of these must not be nested.
    ~InstalledPak() { gPakInterface = nullptr; }
    KovaFileTablePak& Pak() { return mPak; }

private:
    KovaFileTablePak mPak;
};

// Expects a file that was just opened: the whole size is asked for in one Read, and a shorter
// count fails the test. An empty file must answer 0.
std::string ReadAll(PFILE& file)
{
    std::string bytes(size_t(file.GetSize()), '\0');
    EXPECT_EQ(file.Read(bytes.data(), 1, int(bytes.size())), int(bytes.size()));
    return bytes;
}

// A negative value ends the loop, so GetChar has to return bytes of 0x80 and above as positive
// numbers; otherwise the binary fixture would be cut short.
std::string ReadChars(PFILE& file)
{
    std::string chars;
    for (int ch = file.GetChar(); ch >= 0; ch = file.GetChar())
        chars += char(ch);
    return chars;
}

// Drops every carriage return, not just those before a line feed: "just\rcarriage\r\rreturns"
// becomes "justcarriagereturns".
std::string WithoutCarriageReturns(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// Runs its tests once per storage kind, over a pak that holds all the fixture files stored that
// way. A failed assertion in SetUp keeps the test body from running on a missing pak or an
// unloaded table.
class PakStorage : public testing::TestWithParam<PakWriter::Storage> {
protected:
    void SetUp() override
    {
        PakWriter writer;
        for (const auto& [name, bytes] : FixtureFiles())
            writer.AddFile(name, Bytes(bytes), 1234, GetParam());
        std::string error;
        ASSERT_TRUE(writer.Write(mPakPath, error)) << error;
        ASSERT_TRUE(LoadFileTable(mTable, mPakPath, 0));
    }

    // Must stay declared before mPakPath, whose initializer uses it.
    TempFolder mFolder;
    std::string mPakPath = mFolder / "test.pak";
    KovaFileTable mTable;
};

} // namespace

// Each file is opened four times, since reading uses up an open file: whole and by character, in
// binary and in text mode. Only reading by character in text mode may differ from the stored
// bytes.
TEST_P(PakStorage, EveryEntryReadsBackThroughPFileOpen)
{
    InstalledPak installed(mTable, mPakPath);
    for (const auto& [name, bytes] : FixtureFiles()) {
        SCOPED_TRACE(name);
        std::unique_ptr<PFILE> binary(PFileOpen(name, "rb"));
        ASSERT_NE(binary, nullptr);
        EXPECT_EQ(ReadAll(*binary), bytes);
        std::unique_ptr<PFILE> binaryChars(PFileOpen(name, "rb"));
        EXPECT_EQ(ReadChars(*binaryChars), bytes);

        std::unique_ptr<PFILE> text(PFileOpen(name, "r"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(ReadAll(*text), bytes); // Read is raw in text mode too
        std::unique_ptr<PFILE> textChars(PFileOpen(name, "r"));
        EXPECT_EQ(ReadChars(*textChars), WithoutCarriageReturns(bytes));
    }
}

TEST_P(PakStorage, TextLinesDropCarriageReturns)
{
    InstalledPak installed(mTable, mPakPath);
    // The entry was added as "data/Text.xml"; the other spelling shows that opening ignores case.
    std::unique_ptr<PFILE> file(PFileOpen("data/text.XML", "r"));
    ASSERT_NE(file, nullptr);
    // Longer than any line of the fixture, so no line is split over two calls. The "|" added after
    // each call marks where GetLine stopped: the line feed is kept and the carriage return before
    // it is gone.
    char line[64];
    std::string lines;
    while (file->GetLine(line, sizeof line))
        lines += std::string(line) + "|";
    EXPECT_EQ(lines, "<a>\n|  <b x=\"1\"/>\n|</a>\n|");
}

// The background loader reads entries while the main thread does: every
// open reads at its own offsets, so nothing is shared that could mix them.
TEST_P(PakStorage, ThreadsReadEntriesAtOnce)
{
    KovaFileTablePak pak(&mTable, mTable.mTableSize, mPakPath);
    const std::map<std::string, std::string> files = FixtureFiles();
    // The threads only count mismatches, and the total is checked after all have been joined. It
    // is atomic because four threads add to it, over 4 * 50 * 6 = 1200 opens.
    std::atomic<int> wrong = 0;
    auto readAll = [&] {
        for (int pass = 0; pass < 50; ++pass)
            for (const auto& [name, bytes] : files) {
                std::unique_ptr<PFILE> file(pak.Open(name, "rb", true));
                // A failed open counts as wrong, and the short circuit keeps ReadAll from using a
                // null file.
                wrong += !file || ReadAll(*file) != bytes;
            }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back(readAll);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

// The lambda names the runs "Raw" and "Compressed" in the test output instead of numbering them.
INSTANTIATE_TEST_SUITE_P(Pak, PakStorage, testing::Values(PakWriter::Storage::Raw, PakWriter::Storage::Compressed),
                         [](const auto& info) { return info.param == PakWriter::Storage::Raw ? "Raw" : "Compressed"; });

// mUnpackedSize tells how an entry is stored: 0 means raw, anything else is the size after
// inflating. Smaller compresses only when that saves bytes, so 500 equal letters are packed and
// four unlike bytes stay raw. The class of the opened file follows from this: a packed entry is
// read from memory, a raw one through a window on the pak file, and text mode picks the Ascii
// variant.
TEST(Pak, StorageDecidesTheFileClass)
{
    TempFolder folder;
    PakWriter writer;
    writer.AddFile("raw.txt", Bytes("raw"), 5, PakWriter::Storage::Raw);
    writer.AddFile("packed.txt", Bytes(std::string(500, 'z')), 5, PakWriter::Storage::Smaller);
    writer.AddFile("noise.bin", Bytes("\x01\x82\x13\xF4"), 5, PakWriter::Storage::Smaller);
    writer.AddFile("empty.txt", {}, 5, PakWriter::Storage::Compressed);
    std::string error;
    ASSERT_TRUE(writer.Write(folder / "p.pak", error));
    KovaFileTable table;
    ASSERT_TRUE(LoadFileTable(table, folder / "p.pak", 0));
    EXPECT_EQ(table.FindEntry("packed.txt")->mUnpackedSize, 500);
    EXPECT_EQ(table.FindEntry("noise.bin")->mUnpackedSize, 0); // deflate would not save bytes
    EXPECT_EQ(table.FindEntry("empty.txt")->mUnpackedSize, 0); // 0 would read as "raw" anyway

    KovaFileTablePak pak(&table, table.mTableSize, folder / "p.pak");
    std::unique_ptr<PFILE> text(pak.Open("packed.txt", "r", true));
    EXPECT_NE(dynamic_cast<MemFileAscii*>(text.get()), nullptr);
    std::unique_ptr<PFILE> binary(pak.Open("packed.txt", "rb", true));
    // A binary open of the same packed entry must also be a memory file, but not the one for text.
    ASSERT_NE(binary->AsMemFile(), nullptr);
    EXPECT_EQ(dynamic_cast<MemFileAscii*>(binary.get()), nullptr);
    std::unique_ptr<PFILE> window(pak.Open("raw.txt", "r", true));
    EXPECT_NE(dynamic_cast<StdioFilePieceAscii*>(window.get()), nullptr);
}

TEST(Pak, LookupRules)
{
    TempFolder folder;
    PakWriter writer;
    // One name holds "/../" itself, to show that such a name is stored and found as written.
    for (const char* name : {"images/foo.png", "a/c.xml", "data/x.png", "images/../x.png"})
        writer.AddFile(name, Bytes(name), 0, PakWriter::Storage::Raw);
    std::string error;
    ASSERT_TRUE(writer.Write(folder / "p.pak", error));
    KovaFileTable table;
    ASSERT_TRUE(LoadFileTable(table, folder / "p.pak", 0));

    // A request and the entry name it should lead to. A parent reference is folded only when a
    // slash stands before the folder it cancels: "a/b/../c.xml" becomes "a/c.xml", while
    // "images/../x.png" is looked up unchanged.
    struct Case {
        const char* request;
        const char* found; // null: not in the table
    };
    const Case cases[] = {
        {"IMAGES/Foo.PNG", "images/foo.png"},
        {"a/b/../c.xml", "a/c.xml"},
        {"data/images/../x.png", "data/x.png"},
        {"images/../x.png", "images/../x.png"}, // no slash before "/../": as written
        {"/../c.xml", nullptr},
        {"b/../c.xml", nullptr},
        {"images\\foo.png", nullptr}, // backslashes are not translated
        {"images/foo", nullptr},
    };
    for (const Case& c : cases) {
        const KovaFileTableInfo* info = table.FindEntry(c.request);
        if (c.found == nullptr) {
            EXPECT_EQ(info, nullptr) << c.request;
            continue;
        }
        ASSERT_NE(info, nullptr) << c.request;
        // Compares addresses, so FindEntry must return the table's own entry and not an equal one
        // elsewhere.
        EXPECT_EQ(info, &table.mEntries.find(c.found)->second) << c.request;
    }
    EXPECT_TRUE(table.HasEntryWithPrefix("IMAGES/"));
    EXPECT_TRUE(table.HasEntryWithPrefix("a/"));
    EXPECT_FALSE(table.HasEntryWithPrefix("sounds/"));
    // The first ".." cancels c and the second cancels b, which leaves "a/d".
    EXPECT_EQ(CollapseParentRefs("a/b/c/../../d"), "a/d");
}

// PFileOpen takes a file from the pak when the table says it is there, and otherwise from disk.
// The pak here is made by hand, so that one entry can be listed in the table without being in the
// pak.
TEST(Pak, DiskFallbackAndWriteModes)
{
    TempFolder folder;
    const std::string loose = folder.Write("loose.txt", "from disk\r\n");
    const std::string listed = folder.Write("listed.txt", "disk copy");
    KovaFileTable table;
    KovaFileTableInfo notInPak;
    notInPak.mWidth = 3;
    table.SetEntry(listed, notInPak);
    // The 4 is the stored size, matching the four bytes "pak!" appended below; the data offset is
    // 0.
    table.SetEntry("in.txt", KovaFileTableInfo{0, 0, true, 0, 0, 4, 0});
    table.mHasPakData = true;
    // Data offsets count from the end of the table block, so the bytes of the first entry have to
    // follow it directly.
    std::vector<uint8_t> pak = BuildFileTableBlock(table, true);
    pak.insert(pak.end(), {'p', 'a', 'k', '!'});
    const std::string pakPath = folder / "p.pak";
    ASSERT_TRUE(WriteFileBytes(pakPath, pak.data(), int64_t(pak.size())));
    ASSERT_TRUE(LoadFileTable(table, pakPath, 0));
    InstalledPak installed(table, pakPath);

    std::unique_ptr<PFILE> disk(PFileOpen(loose, "r"));
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(ReadAll(*disk), "from disk\r\n");
    // Being listed is not enough: the entry is not marked as in the pak, so the disk copy is read.
    std::unique_ptr<PFILE> notInPakFile(PFileOpen(listed, "rb"));
    ASSERT_NE(notInPakFile, nullptr);
    EXPECT_EQ(ReadAll(*notInPakFile), "disk copy");
    // With true as the last argument the reader does not fall back to the disk, although the file
    // exists there.
    EXPECT_EQ(installed.Pak().Open(loose, "rb", true), nullptr);
    EXPECT_EQ(PFileOpen(folder / "missing.txt", "rb"), nullptr);

    // A write mode never touches the pak.
    EXPECT_EQ(installed.Pak().Open("in.txt", "w", true), nullptr);
    // Creates a real file on disk. Opening "in.txt" afterwards still gives the pak's bytes, as the
    // write went elsewhere.
    std::unique_ptr<PFILE> written(installed.Pak().Open(folder / "in.txt", "wb", false));
    EXPECT_NE(written, nullptr);
    std::unique_ptr<PFILE> fromPak(PFileOpen("in.txt", "rb"));
    ASSERT_NE(fromPak, nullptr);
    EXPECT_EQ(ReadAll(*fromPak), "pak!");
}

TEST(Pak, FileTimesAndLocations)
{
    TempFolder folder;
    PakWriter writer;
    writer.AddFile("zero.txt", Bytes("z"), 0, PakWriter::Storage::Raw);
    writer.AddFile("timed.txt", Bytes("t"), 777, PakWriter::Storage::Raw);
    std::string error;
    ASSERT_TRUE(writer.Write(folder / "p.pak", error));
    KovaFileTable table;
    ASSERT_TRUE(LoadFileTable(table, folder / "p.pak", 0));
    KovaFileTablePak pak(&table, table.mTableSize, folder / "p.pak");
    // A stored time of 0 is reported as 1, because 0 is the answer for a file that is found
    // nowhere, as the last of these checks shows.
    EXPECT_EQ(pak.GetFileTime("zero.txt"), 1);
    EXPECT_EQ(pak.GetFileTime("TIMED.txt"), 777);
    const std::string disk = folder.Write("disk.txt", "d");
    ASSERT_TRUE(SetFileTime(disk, 4242));
    EXPECT_EQ(pak.GetFileTime(disk), 4242);
    EXPECT_EQ(pak.GetFileTime(folder / "none"), 0);

    std::string pakPath = "untouched";
    int offset = -1, size = -1;
    // On failure the path passed in keeps its old value.
    EXPECT_FALSE(pak.FindInPak("none", pakPath, offset, size));
    EXPECT_EQ(pakPath, "untouched");
    ASSERT_TRUE(pak.FindInPak("timed.txt", pakPath, offset, size));
    EXPECT_EQ(pakPath, folder / "p.pak");
    EXPECT_EQ(size, 1);
    // The offset returned counts from the start of the pak file, so it can be used on the file
    // directly, unlike mDataOffset, which counts from the end of the table.
    EXPECT_EQ(ReadDiskFile(pakPath).substr(size_t(offset), 1), "t");
}

TEST(Pak, TableRoundTripAndHeader)
{
    KovaFileTable table;
    table.mHasPakData = true;
    // The initializers give the height fourth, then data offset and stored size, and the width
    // last. Both data offsets start at 0; BuildFileTableBlock fills them in.
    table.SetEntry("b/Image.png", KovaFileTableInfo{0, 99, true, 480, 0, 10, 640});
    table.SetEntry("a.xml", KovaFileTableInfo{300, 5, true, 0, 0, 120, 0});
    table.SetEntry("loose.txt", KovaFileTableInfo{0, 7, false, 0, 0, 0, 0});
    const std::vector<uint8_t> block = BuildFileTableBlock(table, true);
    // Guards the reads of the tag and size below, which need the first 8 bytes.
    ASSERT_GE(block.size(), 8u);
    EXPECT_EQ(std::string(block.begin(), block.begin() + 4), "KVPK");
    int32_t size = 0;
    std::memcpy(&size, &block[4], 4);
    // The size in the header covers the whole block, tag and size field included.
    EXPECT_EQ(size, int32_t(block.size()));
    // "b/Image.png" was added first but comes second by name, so it starts after the 120 stored
    // bytes of "a.xml".
    EXPECT_EQ(table.mEntries["a.xml"].mDataOffset, 0); // laid out in name order
    EXPECT_EQ(table.mEntries["b/Image.png"].mDataOffset, 120);

    TempFolder folder;
    ASSERT_TRUE(SaveFileTable(table, folder / "t.pak", false));
    KovaFileTable read;
    ASSERT_TRUE(LoadFileTable(read, folder / "t.pak", 0));
    ASSERT_EQ(read.mEntries.size(), 3u);
    for (const auto& [name, info] : table.mEntries) {
        const KovaFileTableInfo& back = read.mEntries.at(name);
        EXPECT_EQ(back.mUnpackedSize, info.mUnpackedSize) << name;
        EXPECT_EQ(back.mInPak, info.mInPak) << name;
        EXPECT_EQ(back.mWidth, info.mWidth) << name;
        EXPECT_EQ(back.mHeight, info.mHeight) << name;
        // The pak fields travel only for entries in the pak.
        EXPECT_EQ(back.mFileTime, info.mInPak ? info.mFileTime : 0) << name;
        EXPECT_EQ(back.mDataOffset, info.mInPak ? info.mDataOffset : 0) << name;
        // Needs no case for entries outside the pak, since the loose entry's stored size is 0 to
        // begin with.
        EXPECT_EQ(back.mStoredSize, info.mStoredSize) << name;
    }
}

// mHasPakData is not set here, so time, offset and sizes are left out of the block even for an
// entry marked as in the pak. The mark itself travels in the flags, and the stored size of 10
// reads back as 0.
TEST(Pak, TableWithoutDataCarriesNoPakFields)
{
    KovaFileTable table;
    table.SetEntry("x.png", KovaFileTableInfo{0, 99, true, 20, 5, 10, 30});
    const std::vector<uint8_t> block = BuildFileTableBlock(table, true);
    // tag, size, version, flags, count, name (2 + 5), flags, width, height
    EXPECT_EQ(block.size(), 4u + 4 + 4 + 1 + 4 + 7 + 1 + 2 + 2);
    TempFolder folder;
    ASSERT_TRUE(WriteFileBytes(folder / "t.pak", block.data(), int64_t(block.size())));
    KovaFileTable read;
    ASSERT_TRUE(LoadFileTable(read, folder / "t.pak", 0));
    const KovaFileTableInfo& info = read.mEntries.at("x.png");
    EXPECT_TRUE(info.mInPak);
    EXPECT_EQ(info.mStoredSize, 0);
    EXPECT_EQ(info.mWidth, 30);
    EXPECT_EQ(info.mHeight, 20);
}
