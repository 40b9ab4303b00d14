#include "KovaAppFramework/platform/FileTable.h"
#include "KovaAppFramework/platform/FileTablePak.h"
#include "KovaAppFramework/platform/PakWriter.h"
#include "OruLib/PFile.h"
#include "tests/oru/files/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

using namespace Kova;
using Kova::Test::Bytes;
using Kova::Test::ReadDiskFile;
using Kova::Test::TempFolder;

namespace {

// A small pak with one raw and one compressed entry, as bytes.
std::string SamplePak(const TempFolder& folder)
{
    PakWriter writer;
    writer.AddFile("raw.txt", Bytes("raw bytes here"), 1, PakWriter::Storage::Raw);
    writer.AddFile("zip.txt", Bytes(std::string(300, 'q')), 1, PakWriter::Storage::Compressed);
    std::string error;
    EXPECT_TRUE(writer.Write(folder / "sample.pak", error));
    return ReadDiskFile(folder / "sample.pak");
}

int32_t TableSize(const std::string& pak)
{
    int32_t size = 0;
    std::memcpy(&size, pak.data() + 4, 4);
    return size;
}

// Opens name from the pak file at path with the table read from it.
std::unique_ptr<PFILE> OpenEntry(const std::string& path, const std::string& name)
{
    KovaFileTable table;
    if (!LoadFileTable(table, path, 0))
        return nullptr;
    KovaFileTablePak pak(&table, table.mTableSize, path);
    return std::unique_ptr<PFILE>(pak.Open(name, "rb", true));
}

// Rewrites one entry's record fields in a loaded table and saves the pak
// again with the original data area.
std::string WithEntry(const TempFolder& folder, const std::string& pak, const std::string& name,
                      void (*change)(KovaFileTableInfo&))
{
    KovaFileTable table;
    EXPECT_TRUE(LoadFileTable(table, folder / "sample.pak", 0));
    change(table.mEntries.at(name));
    std::vector<uint8_t> block = BuildFileTableBlock(table, false);
    std::string changed(block.begin(), block.end());
    EXPECT_EQ(changed.size(), size_t(TableSize(pak)));
    return folder.Write("changed.pak", changed + pak.substr(size_t(TableSize(pak))));
}

} // namespace

TEST(PakDamage, EveryTruncationOfTheTableMeansNoPak)
{
    TempFolder folder;
    const std::string pak = SamplePak(folder);
    for (int32_t length = 0; length < TableSize(pak); ++length) {
        const std::string path = folder.Write("cut.pak", pak.substr(0, size_t(length)));
        KovaFileTable table;
        table.SetEntry("earlier", {});
        EXPECT_FALSE(LoadFileTable(table, path, 0)) << length;
        EXPECT_TRUE(table.mEntries.empty()) << "a failed load empties the table, at " << length;
    }
}

// A table that fails to load keeps nothing of an earlier good load: its
// entries would point into a file that no longer holds them.
TEST(PakDamage, AFailedLoadAfterAGoodOneEmptiesTheTable)
{
    TempFolder folder;
    const std::string pak = SamplePak(folder);
    std::string badVersion = pak;
    badVersion[8] = 3;
    for (const std::string& path : {folder.Write("cut.pak", pak.substr(0, size_t(TableSize(pak)) - 1)),
                                    folder.Write("bad.pak", badVersion), folder / "missing.pak"}) {
        KovaFileTable table;
        ASSERT_TRUE(LoadFileTable(table, folder / "sample.pak", 0));
        ASSERT_TRUE(table.mEntries.count("raw.txt"));
        EXPECT_FALSE(LoadFileTable(table, path, 0)) << path;
        EXPECT_TRUE(table.mEntries.empty()) << path;
        EXPECT_EQ(table.FindEntry("raw.txt"), nullptr) << path;
        EXPECT_FALSE(table.mHasPakData) << path;
        EXPECT_EQ(table.mTableSize, 0) << path;
        EXPECT_EQ(table.mFileSize, 0) << path;
    }
}

TEST(PakDamage, TruncatedDataOpensAsNull)
{
    TempFolder folder;
    const std::string pak = SamplePak(folder);
    for (size_t length = size_t(TableSize(pak)); length < pak.size(); ++length) {
        const std::string path = folder.Write("cut.pak", pak.substr(0, length));
        KovaFileTable table;
        ASSERT_TRUE(LoadFileTable(table, path, 0));
        KovaFileTablePak reader(&table, table.mTableSize, path);
        for (const char* name : {"raw.txt", "zip.txt"}) {
            const KovaFileTableInfo& info = table.mEntries.at(name);
            const bool whole = size_t(table.mTableSize + info.mDataOffset + info.mStoredSize) <= length;
            std::unique_ptr<PFILE> file(reader.Open(name, "rb", false));
            EXPECT_EQ(file != nullptr, whole) << name << " cut at " << length;
            EXPECT_EQ(reader.GetFileTime(name) != 0, whole) << name << " cut at " << length;
        }
    }
}

// The reader keeps the pak open: a pak cut short under a running game must
// give null for what it no longer holds, and read again once it is whole.
TEST(PakDamage, APakCutShortWhileOpenReadsWhatItStillHolds)
{
    TempFolder folder;
    const std::string pak = SamplePak(folder);
    const std::string path = folder / "sample.pak";
    KovaFileTable table;
    ASSERT_TRUE(LoadFileTable(table, path, 0));
    KovaFileTablePak reader(&table, table.mTableSize, path);
    const KovaFileTableInfo& zip = table.mEntries.at("zip.txt");
    const size_t zipEnd = size_t(table.mTableSize + zip.mDataOffset + zip.mStoredSize);
    for (const size_t length : {zipEnd - 1, size_t(table.mTableSize), size_t(0)}) {
        folder.Write("sample.pak", pak.substr(0, length));
        EXPECT_EQ(std::unique_ptr<PFILE>(reader.Open("zip.txt", "rb", true)), nullptr) << length;
    }
    folder.Write("sample.pak", pak);
    std::unique_ptr<PFILE> file(reader.Open("zip.txt", "rb", true));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSize(), 300);
}

TEST(PakDamage, WrongTagOrVersionMeansNoPak)
{
    TempFolder folder;
    const std::string pak = SamplePak(folder);
    std::string badTag = pak;
    badTag[0] = 'X';
    std::string badVersion = pak;
    badVersion[8] = 3;
    std::string hugeSize = pak;
    hugeSize[7] = 0x7F;
    for (const std::string& bytes : {badTag, badVersion, hugeSize}) {
        KovaFileTable table;
        EXPECT_FALSE(LoadFileTable(table, folder.Write("bad.pak", bytes), 0));
        EXPECT_TRUE(table.mEntries.empty());
    }
    KovaFileTable table;
    EXPECT_FALSE(LoadFileTable(table, folder / "missing.pak", 0));
}

TEST(PakDamage, ANegativeTableSizeLeavesNoDataArea)
{
    TempFolder folder;
    std::string pak = SamplePak(folder);
    const int32_t negative = -8;
    std::memcpy(pak.data() + 4, &negative, 4); // "up to the end of the file"
    const std::string path = folder.Write("negative.pak", pak);
    KovaFileTable table;
    ASSERT_TRUE(LoadFileTable(table, path, 0));
    KovaFileTablePak reader(&table, table.mTableSize, path);
    EXPECT_EQ(std::unique_ptr<PFILE>(reader.Open("raw.txt", "rb", false)), nullptr);
    EXPECT_EQ(reader.GetFileTime("raw.txt"), 0);
}

TEST(PakDamage, EntriesPointingOutsideThePakOpenAsNull)
{
    TempFolder folder;
    const std::string pak = SamplePak(folder);
    using Change = void (*)(KovaFileTableInfo&);
    const Change changes[] = {
        [](KovaFileTableInfo& i) { i.mDataOffset = 1 << 30; },
        [](KovaFileTableInfo& i) { i.mDataOffset = -5; },
        [](KovaFileTableInfo& i) { i.mStoredSize += 100000; },
        [](KovaFileTableInfo& i) { i.mStoredSize = -1; },
    };
    for (const char* name : {"raw.txt", "zip.txt"}) {
        for (Change change : changes) {
            const std::string path = WithEntry(folder, pak, name, change);
            EXPECT_EQ(OpenEntry(path, name), nullptr) << name;
            EXPECT_NE(OpenEntry(path, name == std::string("raw.txt") ? "zip.txt" : "raw.txt"), nullptr);
        }
    }
}

TEST(PakDamage, CompressedEntriesMustInflateToTheirSize)
{
    TempFolder folder;
    const std::string pak = SamplePak(folder);
    using Change = void (*)(KovaFileTableInfo&);
    const Change changes[] = {
        [](KovaFileTableInfo& i) { i.mUnpackedSize += 1; },
        [](KovaFileTableInfo& i) { i.mUnpackedSize -= 1; },
        [](KovaFileTableInfo& i) { i.mUnpackedSize = 0x7FFFFFFF; }, // must not be allocated
        [](KovaFileTableInfo& i) { i.mUnpackedSize = -300; },
    };
    for (Change change : changes)
        EXPECT_EQ(OpenEntry(WithEntry(folder, pak, "zip.txt", change), "zip.txt"), nullptr);

    KovaFileTable table;
    ASSERT_TRUE(LoadFileTable(table, folder / "sample.pak", 0));
    const KovaFileTableInfo& zip = table.mEntries.at("zip.txt");
    // A byte of the deflate data, and the last byte of the stream's checksum.
    for (const int offset : {3, zip.mStoredSize - 1}) {
        std::string damaged = pak;
        damaged[size_t(table.mTableSize + zip.mDataOffset + offset)] ^= 0x55;
        EXPECT_EQ(OpenEntry(folder.Write("damaged.pak", damaged), "zip.txt"), nullptr) << offset;
    }
}

TEST(PakDamage, OpenPakInstallsOnlyAPakWithData)
{
    delete gFileTable;
    gFileTable = nullptr;
    TempFolder folder;
    SamplePak(folder);
    EXPECT_FALSE(OpenPak(folder / "missing.pak", 0));
    EXPECT_EQ(gFileTable, nullptr);
    EXPECT_EQ(gPakInterface, nullptr);

    KovaFileTable tableOnly;
    tableOnly.SetEntry("x.png", KovaFileTableInfo{0, 0, false, 8, 0, 0, 16});
    ASSERT_TRUE(SaveFileTable(tableOnly, folder / "table.pak", false));
    EXPECT_FALSE(OpenPak(folder / "table.pak", 0));
    ASSERT_NE(gFileTable, nullptr); // kept for lookups
    EXPECT_EQ(gFileTable->FindEntry("X.PNG")->mWidth, 16);
    EXPECT_EQ(gPakInterface, nullptr);
    EXPECT_FALSE(OpenPak(folder / "sample.pak", 0)); // one table per run

    delete gFileTable;
    gFileTable = nullptr;
    ASSERT_TRUE(OpenPak(folder / "sample.pak", 0));
    ASSERT_NE(gPakInterface, nullptr);
    std::unique_ptr<PFILE> file(PFileOpen("ZIP.txt", "rb"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSize(), 300);
    delete gPakInterface;
    gPakInterface = nullptr;
    delete gFileTable;
    gFileTable = nullptr;
}

// A pak that does not open is told with its full path and why: the message
// box of a game that cannot start shows it.
TEST(PakDamage, APakThatDoesNotOpenSaysWhereAndWhy)
{
    TempFolder folder;
    const std::string pak = SamplePak(folder);
    KovaFileTable tableOnly;
    ASSERT_TRUE(SaveFileTable(tableOnly, folder / "table.pak", false));
    std::filesystem::create_directory(folder / "folder.pak");
    struct Case {
        std::string file;
        std::string reason;
    };
    const Case cases[] = {
        {"missing.pak", "No such file or directory"},
        {folder.Write("random.pak", std::string(64, '\x5a')), "it is damaged or cut short (64 bytes)"},
        {folder.Write("cut.pak", pak.substr(0, 10)), "it is damaged or cut short (10 bytes)"},
        {folder.Write("empty.pak", ""), "it is damaged or cut short (0 bytes)"},
        {"folder.pak", "it is a folder"},
        {"table.pak", "it holds no data"},
        {"sample.pak", ""},
    };
    for (const Case& c : cases) {
        delete gFileTable;
        gFileTable = nullptr;
        const std::string name = c.file.find('/') == std::string::npos ? folder / c.file : c.file;
        EXPECT_EQ(OpenPak(name, 0), c.reason.empty()) << name;
        EXPECT_EQ(GetPakProblem(), c.reason.empty() ? std::string() : name + ": " + c.reason);
    }
    EXPECT_EQ(PakHolding("raw.txt"), folder / "sample.pak");
    EXPECT_EQ(PakHolding("zip.txt"), folder / "sample.pak");
    EXPECT_EQ(PakHolding("elsewhere.txt"), "");
    // Cut short after its table: not read from at all, and said so.
    delete gPakInterface;
    gPakInterface = nullptr;
    delete gFileTable;
    gFileTable = nullptr;
    const std::string shortPak = folder.Write("short.pak", pak.substr(0, size_t(TableSize(pak)) + 2));
    EXPECT_FALSE(OpenPak(shortPak, 0));
    EXPECT_EQ(GetPakProblem(),
              shortPak + ": it is damaged or cut short (" + std::to_string(TableSize(pak) + 2) + " bytes)");
    EXPECT_EQ(std::unique_ptr<PFILE>(PFileOpen("zip.txt", "rb")), nullptr);
    EXPECT_EQ(PakHolding("zip.txt"), "");
    EXPECT_EQ(gFileTable, nullptr);
    // A pak that opens clears the problem: later tests find no pak told.
    ASSERT_TRUE(OpenPak(folder / "sample.pak", 0));
    EXPECT_EQ(GetPakProblem(), "");
    delete gPakInterface;
    gPakInterface = nullptr;
    delete gFileTable;
    gFileTable = nullptr;
}

// One byte of damage anywhere is found when the pak opens, and told naming
// the pak and, when it lies in an entry's bytes, the entry: a raw entry has
// no stream checksum of its own to catch it when it is read.
TEST(PakDamage, OneDamagedByteIsToldNamingThePakAndTheEntry)
{
    TempFolder folder;
    const std::string pak = SamplePak(folder);
    KovaFileTable table;
    ASSERT_TRUE(LoadFileTable(table, folder / "sample.pak", 0));
    const auto inData = [&](const char* name, int32_t at) {
        return size_t(table.mTableSize + table.mEntries.at(name).mDataOffset + at);
    };
    const size_t kCheckBlock = 4 + 2 * 4 + 8; // table and two entry checksums, length, tag
    const size_t nameAt = pak.find("zip.txt");
    ASSERT_LT(nameAt, size_t(TableSize(pak)));
    const auto flipped = [&](size_t at) {
        std::string bytes = pak;
        bytes[at] ^= 0x01;
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::string reason; // empty: the pak opens
    };
    const Case cases[] = {
        {"raw entry's first byte", flipped(inData("raw.txt", 0)), "its entry raw.txt is damaged"},
        {"raw entry's last byte", flipped(inData("raw.txt", table.mEntries.at("raw.txt").mStoredSize - 1)),
         "its entry raw.txt is damaged"},
        {"compressed entry's byte", flipped(inData("zip.txt", 3)), "its entry zip.txt is damaged"},
        {"a name in the table", flipped(nameAt + 1), "its file table is damaged"}, // zip.txt -> zhp.txt
        {"an entry's size in the table", flipped(size_t(TableSize(pak)) - 1), "its file table is damaged"},
        {"one byte short", pak.substr(0, pak.size() - 1),
         "it is damaged or cut short (" + std::to_string(pak.size() - 1) + " bytes)"},
        {"check block gone", pak.substr(0, pak.size() - kCheckBlock),
         "it is damaged or cut short (" + std::to_string(pak.size() - kCheckBlock) + " bytes)"},
        {"one byte more", pak + "x", "it is damaged or cut short (" + std::to_string(pak.size() + 1) + " bytes)"},
        {"the check block's tag", flipped(pak.size() - 1),
         "it is damaged or cut short (" + std::to_string(pak.size()) + " bytes)"},
        {"whole", pak, ""}, // last: later tests find no pak problem
    };
    for (const Case& c : cases) {
        delete gFileTable;
        gFileTable = nullptr;
        const std::string path = folder.Write("damaged.pak", c.bytes);
        EXPECT_EQ(OpenPak(path, 0), c.reason.empty()) << c.what;
        EXPECT_EQ(GetPakProblem(), c.reason.empty() ? std::string() : path + ": " + c.reason) << c.what;
        delete gPakInterface;
        gPakInterface = nullptr;
    }
    delete gFileTable;
    gFileTable = nullptr;
}
