#include "KovaAppFramework/platform/FileTable.h"
#include "KovaAppFramework/platform/FileTablePak.h"
#include "KovaAppFramework/platform/PakWriter.h"
#include "OruLib/PFile.h"
#include "tests/kova/app/TestApp.h"
#include "tests/oru/files/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <zlib.h>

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
    ASSERT_EQ(mkfifo((folder / "fifo.pak").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "zero.pak");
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
        {"fifo.pak", "it is not a regular file"},
        {"zero.pak", "it is not a regular file"},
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

std::string NoCheckBlock(size_t size)
{
    return "it does not end with the check block that pakpack writes (" + std::to_string(size) +
           " bytes): it is damaged, cut short or packed by another tool";
}

std::string CutShort(size_t size)
{
    return "it is damaged or cut short (" + std::to_string(size) + " bytes)";
}

// One byte of damage anywhere is found when the pak opens, and told naming
// the pak and what is damaged: an entry, the table or the check block itself.
// A pak that must end with its check block is refused without one; one that
// need not opens when the rest of it holds (the table and the data alone are
// a whole pak).
TEST(PakDamage, OneDamagedByteIsToldNamingThePakAndWhatIsDamaged)
{
    TempFolder folder;
    const std::string pak = SamplePak(folder);
    KovaFileTable table;
    ASSERT_TRUE(LoadFileTable(table, folder / "sample.pak", 0));
    const auto inData = [&](const char* name, int32_t at) {
        return size_t(table.mTableSize + table.mEntries.at(name).mDataOffset + at);
    };
    // Table sum, raw.txt's sum, zip.txt's sum, the block's length, its tag.
    const size_t kCheckBlock = 4 + 2 * 4 + 8;
    const size_t tableSum = pak.size() - kCheckBlock, rawSum = tableSum + 4, zipSum = rawSum + 4;
    const size_t sizeField = pak.size() - 8;
    const size_t nameAt = pak.find("zip.txt");
    ASSERT_LT(nameAt, size_t(TableSize(pak)));
    const auto flipped = [&](std::initializer_list<size_t> at) {
        std::string bytes = pak;
        for (size_t i : at)
            bytes[i] ^= 0x01;
        return bytes;
    };
    const std::string rawOrBlock = "its entry raw.txt or its check block is damaged";
    const std::string tableOrBlock = "its file table or its check block is damaged";
    const std::string blockDamaged = "its check block is damaged";
    struct Case {
        const char* what;
        std::string bytes;
        std::string required;  // the reason when the block must be there; empty: the pak opens
        std::string ifPresent; // the reason when it need not
    };
    const Case cases[] = {
        {"raw entry's first byte", flipped({inData("raw.txt", 0)}), rawOrBlock, rawOrBlock},
        {"raw entry's last byte", flipped({inData("raw.txt", table.mEntries.at("raw.txt").mStoredSize - 1)}),
         rawOrBlock, rawOrBlock},
        {"compressed entry's byte", flipped({inData("zip.txt", 3)}), "its entry zip.txt is damaged",
         "its entry zip.txt is damaged"},
        {"a name in the table", flipped({nameAt + 1}), tableOrBlock, tableOrBlock}, // zip.txt -> zhp.txt
        {"an entry's size in the table", flipped({size_t(TableSize(pak)) - 1}), tableOrBlock, tableOrBlock},
        // A sum off in one byte is the sum's damage: a change to the bytes it
        // covers changes the whole sum.
        {"the table's sum", flipped({tableSum + 2}), blockDamaged, blockDamaged},
        {"raw.txt's sum", flipped({rawSum}), blockDamaged, blockDamaged},
        {"raw.txt's whole sum", flipped({rawSum, rawSum + 1, rawSum + 2, rawSum + 3}), rawOrBlock, rawOrBlock},
        // A compressed entry that inflates whole by its own checksum is intact.
        {"zip.txt's whole sum", flipped({zipSum, zipSum + 1, zipSum + 2, zipSum + 3}), blockDamaged, blockDamaged},
        // The length is right, so a block whose size does not fit was damaged, not cut.
        {"the block's size field", flipped({sizeField + 3}), blockDamaged, blockDamaged},
        {"the block's size field's low byte", flipped({sizeField}), blockDamaged, blockDamaged},
        {"the check block's tag", flipped({pak.size() - 1}), blockDamaged, ""},
        {"one byte short", pak.substr(0, pak.size() - 1), NoCheckBlock(pak.size() - 1), ""},
        {"check block gone", pak.substr(0, pak.size() - kCheckBlock), NoCheckBlock(pak.size() - kCheckBlock), ""},
        {"one byte more", pak + "x", NoCheckBlock(pak.size() + 1), ""},
        {"a byte gone from the data", pak.substr(0, inData("raw.txt", 0)) + pak.substr(inData("raw.txt", 1)),
         CutShort(pak.size() - 1), CutShort(pak.size() - 1)},
        {"whole", pak, "", ""}, // last: later tests find no pak problem
    };
    for (const PakCheckBlock need : {PakCheckBlock::Required, PakCheckBlock::IfPresent}) {
        for (const Case& c : cases) {
            const std::string& reason = need == PakCheckBlock::Required ? c.required : c.ifPresent;
            delete gFileTable;
            gFileTable = nullptr;
            const std::string path = folder.Write("damaged.pak", c.bytes);
            EXPECT_EQ(OpenPak(path, 0, need), reason.empty()) << c.what;
            EXPECT_EQ(GetPakProblem(), reason.empty() ? std::string() : path + ": " + reason) << c.what;
            delete gPakInterface;
            gPakInterface = nullptr;
        }
    }
    delete gFileTable;
    gFileTable = nullptr;
}

namespace {

// A pak as another packer makes it from the table format alone: the table
// block, then each entry's bytes, raw or as one zlib stream from zlib's
// compress, and nothing after them.
std::string TableAndDataPak(const std::map<std::string, std::string>& raw,
                            const std::map<std::string, std::string>& compressed)
{
    KovaFileTable table;
    table.mHasPakData = true;
    std::map<std::string, std::string, NoCaseLess> stored;
    for (const auto& [name, bytes] : raw) {
        table.SetEntry(name, KovaFileTableInfo{0, 7, true, 0, 0, int32_t(bytes.size()), 0});
        stored[name] = bytes;
    }
    for (const auto& [name, bytes] : compressed) {
        uLongf size = compressBound(uLong(bytes.size()));
        std::string packed(size, '\0');
        EXPECT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                           uLong(bytes.size())),
                  Z_OK);
        packed.resize(size);
        table.SetEntry(name, KovaFileTableInfo{int32_t(bytes.size()), 7, true, 0, 0, int32_t(size), 0});
        stored[name] = packed;
    }
    const std::vector<uint8_t> block = BuildFileTableBlock(table, true);
    std::string pak(block.begin(), block.end());
    for (const auto& [name, bytes] : stored)
        pak += bytes;
    return pak;
}

std::string ReadWhole(const std::string& name)
{
    std::unique_ptr<PFILE> file(PFileOpen(name, "rb"));
    if (!file)
        return "(does not open)";
    std::string bytes(size_t(std::max(file->GetSize(), 0)), '\0');
    EXPECT_EQ(file->Read(bytes.data(), 1, int(bytes.size())), int(bytes.size())) << name;
    return bytes;
}

void ClosePak()
{
    delete gPakInterface;
    gPakInterface = nullptr;
    delete gFileTable;
    gFileTable = nullptr;
}

} // namespace

// The pak format is the table and the data: a pak made by another packer,
// without our check block, opens through the framework at the start of its
// file and inside a larger one, and every entry reads back byte for byte.
TEST(PakDamage, APakOfTableAndDataAloneOpensAndReadsBackByteForByte)
{
    TempFolder folder;
    std::string binary(70000, '\0');
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 131 + i / 7) & 0xFF);
    const std::map<std::string, std::string> raw = {{"images/pic.bin", binary}, {"empty.txt", ""}};
    const std::map<std::string, std::string> compressed = {{"properties/text.xml", std::string(5000, 'k') + "end"},
                                                           {"b.dat", binary}};
    const std::string pak = TableAndDataPak(raw, compressed);
    const std::string before(1234, 'H'), after(77, 'T');
    struct Case {
        const char* what;
        std::string file;
        int32_t offset;
    };
    const Case cases[] = {
        {"at offset 0", pak, 0},
        {"inside a larger file", before + pak + after, int32_t(before.size())},
        {"at the end of a larger file", before + pak, int32_t(before.size())},
    };
    for (const Case& c : cases) {
        ClosePak();
        const std::string path = folder.Write("other.pak", c.file);
        ASSERT_TRUE(OpenPak(path, c.offset)) << c.what << ": " << GetPakProblem();
        for (const auto* entries : {&raw, &compressed})
            for (const auto& [name, bytes] : *entries)
                EXPECT_TRUE(ReadWhole(name) == bytes) << c.what << ": " << name;
        EXPECT_EQ(PakHolding("B.DAT"), path) << c.what;
    }
    // The game insists on the block its packer writes, and says why it refuses.
    ClosePak();
    const std::string path = folder.Write("other.pak", pak);
    EXPECT_FALSE(OpenPak(path, 0, PakCheckBlock::Required));
    EXPECT_EQ(GetPakProblem(), path + ": " + NoCheckBlock(pak.size()));
    EXPECT_EQ(gPakInterface, nullptr);
    ClosePak();
}

// Without a check block the table is all there is to go by: a pak whose
// entries run past the end of its file is refused as cut short.
TEST(PakDamage, APakOfTableAndDataWhoseEntriesRunPastTheEndIsRefused)
{
    TempFolder folder;
    const std::string pak = TableAndDataPak({{"a.txt", "first entry"}, {"z.txt", "last entry"}}, {});
    for (const size_t cut : {size_t(1), size_t(5), std::string("last entry").size()}) {
        ClosePak();
        const std::string path = folder.Write("cut.pak", pak.substr(0, pak.size() - cut));
        EXPECT_FALSE(OpenPak(path, 0)) << cut;
        EXPECT_EQ(GetPakProblem(), path + ": " + CutShort(pak.size() - cut)) << cut;
        EXPECT_EQ(gFileTable, nullptr) << cut;
    }
    // Inside a larger file the entries are placed from the table's offset.
    ClosePak();
    const std::string inside = folder.Write("inside.pak", std::string(40, 'H') + pak.substr(0, pak.size() - 1));
    EXPECT_FALSE(OpenPak(inside, 40));
    ClosePak();
}

// A data file the game cannot start without is missing because of the pak:
// the box says what is wrong with the pak first, then which file it stopped.
TEST(PakDamage, TheBoxOfADataFileThePakStoppedSaysThePaksReasonFirst)
{
    TempFolder folder;
    std::string pak = SamplePak(folder);
    pak[pak.size() - 8] ^= 0x01; // the check block's size field
    const std::string damaged = folder.Write("damaged.pak", pak);
    const std::string params = "properties/params.xml";
    std::string entryPak = TableAndDataPak({}, {{params, std::string(400, 'p')}});
    entryPak[entryPak.size() - 2] ^= 0x01; // inside the stream's own checksum
    const std::string holding = folder.Write("holding.pak", entryPak);

    KovaTest::TestApp app;
    app.mMainThreadId = app.mPlatform->GetCurrentThreadId(); // boxes show on the main thread only
    std::vector<std::string> shown;
    gMessageBoxHook = [&](const DualString& text, const DualString&, int) {
        shown.push_back(text.ToNarrow());
        return 1;
    };
    ::testing::internal::CaptureStderr();
    ClosePak();
    EXPECT_FALSE(OpenPak(damaged, 0, PakCheckBlock::Required));
    EXPECT_FALSE(app.LoadProperties(params, true, false, true));
    ClosePak();
    ASSERT_TRUE(OpenPak(holding, 0)) << GetPakProblem();
    EXPECT_FALSE(app.LoadProperties(params, true, false, true));
    ClosePak();
    ::testing::internal::GetCapturedStderr();
    gMessageBoxHook = nullptr;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "The data pak could not be read: " + damaged +
                            ": its check block is damaged\nUnable to open properties file " + params);
    EXPECT_EQ(shown[1], "The data pak " + holding + " holds a damaged or cut short copy of " + params +
                            ".\nUnable to open properties file " + params);
}
