// The demo stream's bit packing and the demo file's header checks.

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "KovaAppFramework/app/DemoStream.h"
#include "OruLib/FileUtil.h"
#include "tests/kova/settings/SettingsTestApp.h"

namespace {

using namespace Kova;

/// Reads every header of a recorded stream, skipping the payloads.
std::vector<std::string> Headers(Buffer stream)
{
    // The stream comes in by value, so rewinding and reading here leave the caller's read position
    // alone and a test can go on using its own buffer afterwards.
    std::vector<std::string> out;
    stream.RewindRead();
    while (DemoHeaderFits(stream)) {
        DemoCommandHeader h = ReadDemoCommandHeader(stream);
        // The payload is checked before it is skipped, and a command whose payload is cut short
        // ends the list without being added. A test therefore sees complete commands alone.
        if (!DemoPayloadFits(stream, h.mShortForm, h.mCommand) || !SkipDemoPayload(stream, h.mShortForm, h.mCommand))
            break;
        // Each entry is the delta in updates, s or l for the short or long form, then the command
        // number. A long command 3 that comes 10 updates after the one before it reads "10l3".
        out.push_back(std::to_string(h.mDelta) + (h.mShortForm ? "s" : "l") + std::to_string(h.mCommand));
    }
    return out;
}

// Recording is on from the start of each test, so RecordAppMessage and the registry calls append
// to mDemoBuffer. Tests that need playback switch over with PlayBackWhatWasRecorded and must then
// repeat the same calls in the recorded order, because the answers are read from the stream one
// after another.
class DemoRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KovaTest::FreshDataFolder();
        mApp = std::make_unique<KovaTest::SettingsApp>();
        mApp->mRecordingDemo = true;
    }
    /// Stops recording and plays the recorded stream back from its start.
    void PlayBackWhatWasRecorded()
    {
        Buffer recorded = mApp->mDemoBuffer;
        mApp->mRecordingDemo = false;
        mApp->mPlayingDemo = true;
        mApp->mDemoBuffer = recorded;
        // Without this the read position that came along with the copy would stand, and the first
        // call in playback might not meet the first recorded command.
        mApp->mDemoBuffer.RewindRead();
        mApp->mDemoNextUpdate = 0;
    }
    std::unique_ptr<KovaTest::SettingsApp> mApp;
};

TEST_F(DemoRecordTest, MovesOf32PixelsAreAbsolutePositionsAndShorterOnesDeltas)
{
    struct Case {
        int mX, mY;
        const char* mHeader;
    };
    // The limit applies to each axis by itself. A move of (-31, 31) is longer than 32 pixels as
    // the crow flies and still takes the short form, while 32 on one axis is enough for the long
    // one.
    const Case cases[] = {{32, 0, "0l0"}, {31, 0, "0s0"}, {0, -32, "0l0"}, {-31, 31, "0s0"}};
    for (const Case& c : cases) {
        KovaTest::SettingsApp& app = *mApp;
        // The buffer and the last known position are set anew for each case. Otherwise the second
        // case would be measured from where the first one ended, and its header would follow the
        // earlier one.
        app.mDemoBuffer.Reset();
        app.mDemoMouseX = 100;
        app.mDemoMouseY = 100;
        app.RecordAppMessage(AppMsg_MouseMove, 0, 100 + c.mX, 100 + c.mY);
        EXPECT_EQ(Headers(app.mDemoBuffer), std::vector<std::string>{c.mHeader}) << c.mX << "," << c.mY;
    }
}

TEST_F(DemoRecordTest, LongGapsTakeFillersAndOneUpdateSharesDeltaZero)
{
    // A delta goes up to 15 here, so a gap of 40 updates is split into 15 + 15 + 10: two fillers
    // (command 31) carry the first 30 and the key press carries the other 10. The release falls in
    // the same update and gets delta 0.
    mApp->mUpdateCount = 40;
    mApp->RecordAppMessage(AppMsg_KeyDown, 'A', 0, 0);
    mApp->RecordAppMessage(AppMsg_KeyUp, 'A', 0, 0);
    EXPECT_EQ(Headers(mApp->mDemoBuffer), (std::vector<std::string>{"15l31", "15l31", "10l3", "0l4"}));
    EXPECT_EQ(mApp->mDemoBuffer.BitSize(), 10 + 10 + 18 + 18) << "fillers are 10 bits, key commands 18";
}

TEST_F(DemoRecordTest, EachMessageTypeBecomesItsCommand)
{
    mApp->RecordAppMessage(AppMsg_Activate, 0, 0, 0);
    mApp->RecordAppMessage(AppMsg_RightDoubleClick, 0, 0, 0);
    mApp->RecordAppMessage(AppMsg_Char, 0x263A, 0, 0);
    mApp->RecordAppMessage(AppMsg_Close, 0, 0, 0);
    mApp->RecordAppMessage(AppMsg_MouseWheel, -240, 0, 0);
    mApp->RecordAppMessage(AppMsg_Focus, 1, 0, 0);
    mApp->RecordAppMessage(AppMsg_Timer, 0, 0, 0);
    mApp->RecordAppMessage(AppMsg_WindowMoved, 0, 0, 0);
    // Eight messages give six commands, in the order they were sent. The timer and window-moved
    // messages at the end add nothing to the stream.
    EXPECT_EQ(Headers(mApp->mDemoBuffer), (std::vector<std::string>{"0l2", "0s1", "0l5", "0l6", "0l21", "0l1"}));
    Buffer stream = mApp->mDemoBuffer;
    stream.RewindRead();
    // Reading a header leaves the stream at the payload. From here on every payload must be read
    // with its exact widths, or the next header would start at the wrong bit.
    ReadDemoCommandHeader(stream);
    EXPECT_EQ(stream.ReadUInt8(), 1) << "activate with param 0 is a minimise";
    ReadDemoCommandHeader(stream);
    // The double click has four payload bits: a single one, then a signed three-bit number in
    // which the bits 110 mean -2.
    EXPECT_EQ(stream.ReadBits(1, false), 1);
    EXPECT_EQ(stream.ReadBits(3, true), -2) << "right double click";
    ReadDemoCommandHeader(stream);
    EXPECT_EQ(stream.ReadBits(1, false), 1) << "characters are always recorded wide";
    EXPECT_EQ(stream.ReadBits(16, false), 0x263A);
    // Two headers are read in a row because the close command has no payload. The second one
    // belongs to the mouse wheel.
    ReadDemoCommandHeader(stream);
    ReadDemoCommandHeader(stream);
    EXPECT_EQ(stream.ReadBits(8, true), -2) << "wheel delta -240 is -2 notches";
}

TEST_F(DemoRecordTest, PositionsOutsideTheTwelveBitFieldStayInStep)
{
    // The coordinates are clamped to 0 and 4095, the largest value twelve bits hold. The
    // remembered position has to be the clamped one, since short moves are recorded as differences
    // from it; keeping -100 would shift the next delta by 100 against what playback has.
    mApp->RecordAppMessage(AppMsg_MouseMove, 0, -100, 5000);
    EXPECT_EQ(mApp->mDemoMouseX, 0);
    EXPECT_EQ(mApp->mDemoMouseY, 4095);
}

TEST_F(DemoRecordTest, PlaybackRefusesRecordedValuesLargerThanTheCallersBuffer)
{
    KovaTest::SettingsApp& app = *mApp;
    // The write and the read below are both recorded, in this order, so playback has to make the
    // write again before it can get at the read.
    ASSERT_TRUE(app.WriteRegistryString("Name", std::string(40, 'n')));
    char big[64];
    int type = 0;
    int length = sizeof big;
    ASSERT_TRUE(app.RegistryRead("Name", &type, big, &length));
    PlayBackWhatWasRecorded();
    char small[8] = {};
    // The length goes in as the buffer's size and comes out as the value's size, so it must be set
    // again after the first read. With 40 recorded characters against 8 bytes the read fails and
    // leaves the 8 as it was.
    length = sizeof small;
    EXPECT_TRUE(app.WriteRegistryString("Name", "x")) << "the write was recorded first";
    EXPECT_FALSE(app.RegistryRead("Name", &type, small, &length));
    EXPECT_EQ(length, 8);
    app.mPlayingDemo = false;
}

TEST_F(DemoRecordTest, SizeQueriesAreRecordedAndReplayed)
{
    KovaTest::SettingsApp& app = *mApp;
    ASSERT_TRUE(app.WriteRegistryData("Blob", "12345", 5));
    int length = 0;
    int type = 0;
    // A null buffer asks for the size alone: the call succeeds and reports 5 although the length
    // passed in is 0.
    ASSERT_TRUE(app.RegistryRead("Blob", &type, nullptr, &length));
    EXPECT_EQ(length, 5);
    PlayBackWhatWasRecorded();
    EXPECT_TRUE(app.WriteRegistryData("Blob", "x", 1));
    // Both are cleared so that the 5 and the type below can come only from the replayed answer.
    // The write just above passed a single byte, so a live read would report 1.
    length = 0;
    type = 0;
    ASSERT_TRUE(app.RegistryRead("Blob", &type, nullptr, &length));
    EXPECT_EQ(length, 5);
    EXPECT_EQ(type, 3);
    EXPECT_FALSE(app.mDemoAborted);
    app.mPlayingDemo = false;
}

TEST(DemoStreamTest, CountsAreBoundedByTheBitsLeft)
{
    Buffer stream;
    stream.WriteBits(1, 1);
    stream.WriteInt32(0x7FFFFFFF);
    stream.WriteText("only one");
    std::vector<std::string> names;
    bool ok = false;
    // The stream claims 2147483647 names and holds one. The whole list is refused and the one
    // readable name is not handed out either.
    EXPECT_FALSE(ReadDemoNames(stream, ok, names));
    EXPECT_TRUE(names.empty());

    Buffer data;
    data.WriteBits(1, 1);
    data.WriteInt32(4);
    data.WriteInt32(1000000);
    data.WriteRaw("abc", 3);
    int type = 0;
    std::vector<uint8_t> bytes;
    // Three bytes stand behind a claimed length of 1000000.
    EXPECT_FALSE(ReadDemoData(data, true, ok, type, bytes));
    Buffer negative;
    // A negative length is smaller than any number of bits left, so a check against the upper
    // bound alone would let it through.
    negative.WriteInt32(-5);
    EXPECT_FALSE(ReadDemoBlock(negative, bytes));
}

// One damaged or foreign file: a label shown when a check fails, the complete bytes, and the exact
// error text that ParseDemoFile must give for them.
struct FileCase {
    const char* mWhat;
    std::vector<uint8_t> mBytes;
    std::string mError;
};

std::vector<uint8_t> ValidFile(uint32_t version, const std::string& text)
{
    DemoFileContents contents;
    contents.mVersionText = text;
    contents.mMarkers = {{"start", 3}};
    contents.mLength = 77;
    contents.mStream = {0x12, 0x34};
    std::vector<uint8_t> file = BuildDemoFile(contents);
    // The version is a little-endian number right after the four magic bytes, so patching byte 4
    // sets any version up to 255 and leaves the rest of the file as BuildDemoFile made it.
    file[4] = uint8_t(version);
    return file;
}

std::vector<FileCase> FileCases()
{
    std::vector<FileCase> cases;
    std::vector<uint8_t> magic = ValidFile(2, "1.0.test");
    magic[0] ^= 1;
    cases.push_back({"wrong magic", magic, "Invalid demo file."});
    cases.push_back({"other application version", ValidFile(2, "0.9"), "This demo file appears to be for '0.9'"});
    // An overlong version text is still reported as another version's demo, but only its first 255
    // characters are put in the message.
    cases.push_back({"300-byte version text", ValidFile(2, std::string(300, 'v')),
                     "This demo file appears to be for '" + std::string(255, 'v') + "'"});
    std::vector<uint8_t> truncated = ValidFile(2, "1.0.test");
    // The two bytes cut off are the entire stream, 0x12 and 0x34. A file whose header is whole but
    // which has nothing to play is refused as well.
    truncated.resize(truncated.size() - 2);
    cases.push_back({"no stream", truncated, "Invalid demo file."});
    std::vector<uint8_t> block = ValidFile(2, "1.0.test");
    // The index adds up to 22: magic, version and seed of four bytes each, two bytes of text
    // length and the eight characters of "1.0.test". A version text of another length would move
    // the marker block, and this index with it.
    block[4 + 4 + 4 + 2 + 8] = 200; // marker block longer than the file
    cases.push_back({"marker block too long", block, "Invalid demo file."});
    std::vector<uint8_t> count = ValidFile(2, "1.0.test");
    count[4 + 4 + 4 + 2 + 8 + 4] = 2; // two markers claimed, one present
    cases.push_back({"missing marker", count, "Invalid demo file."});
    cases.push_back({"empty file", {}, "Invalid demo file."});
    // One changed byte makes the version text reach into the binary data
    // after it: that is no version to show.
    std::vector<uint8_t> longText = ValidFile(2, "1.0.test");
    // The length at offset 12 grows from 8 to 20, which draws in the twelve bytes after the text.
    longText[4 + 4 + 4] = 20;
    cases.push_back({"version text length changed", longText, "Invalid demo file."});
    return cases;
}

TEST(DemoFileTest, DamagedOrForeignFilesAreRefusedWithTheirMessage)
{
    for (const FileCase& c : FileCases()) {
        DemoFileContents out;
        // The -1 is a value no file here contains, so finding it afterwards shows that a failed
        // parse did not touch the result.
        out.mLength = -1;
        std::string error;
        // For the empty file data() may be null with a size of 0, so the size has to be looked at
        // before the first byte.
        EXPECT_FALSE(ParseDemoFile(c.mBytes.data(), c.mBytes.size(), "1.0.test", out, error)) << c.mWhat;
        EXPECT_EQ(error, c.mError) << c.mWhat;
        EXPECT_EQ(out.mLength, -1) << c.mWhat << ": nothing is committed";
    }
}

TEST(DemoFileTest, CurrentAndVersionOneFilesAreRead)
{
    DemoFileContents out;
    std::string error;
    for (int version : {2, 3}) { // a later version is read as version 2
        std::vector<uint8_t> file = ValidFile(version, "1.0.test");
        ASSERT_TRUE(ParseDemoFile(file.data(), file.size(), "1.0.test", out, error)) << error;
        EXPECT_EQ(out.mLength, 77);
        // The result object is used again for the second version, so a single marker also shows
        // that parsing replaces the old list and does not append to it.
        EXPECT_EQ(out.mMarkers, (std::vector<std::pair<std::string, int>>{{"start", 3}}));
        EXPECT_EQ(out.mStream, (std::vector<uint8_t>{0x12, 0x34}));
    }

    // Version 1 has no marker block: the length follows the version text.
    std::vector<uint8_t> v1 = {0x78, 0xEF, 0xBE, 0x42, 1, 0, 0, 0, 9, 0, 0, 0, 3, 0, 'a', 'b', 'c', 5, 0, 0, 0, 0xAA};
    // After magic and version come the seed 9, the text length 3 with "abc", the length 5 and one
    // stream byte. The markers left in the result by the files above must be gone afterwards.
    ASSERT_TRUE(ParseDemoFile(v1.data(), v1.size(), "abc", out, error)) << error;
    EXPECT_EQ(out.mSeed, 9u);
    EXPECT_EQ(out.mLength, 5);
    EXPECT_TRUE(out.mMarkers.empty());
    EXPECT_EQ(out.mStream, std::vector<uint8_t>{0xAA});
}

TEST(DemoFileTest, MissingFileIsNamed)
{
    std::string folder = KovaTest::FreshDataFolder();
    KovaTest::SettingsApp app;
    app.mDemoFileName = folder + "none.dmo";
    std::string error;
    EXPECT_FALSE(app.ReadDemoFile(error));
    EXPECT_EQ(error, "Demo file not found: " + folder + "none.dmo");
}

/// A playback that cannot start: what is on the disk, the -demofile value and what is told.
struct StartCase {
    const char* mWhat;
    std::function<void(const std::string& folder)> mMake;
    std::string mDemoFile;
    std::string mTold; ///< followed by the demo file's path (when one is named)
};

std::vector<StartCase> StartCases()
{
    // The inner lambda runs long after this call has returned, so it keeps its own copy of the
    // bytes; a reference would point at a ValidFile result that no longer exists.
    auto writeFile = [](const char* name, const std::vector<uint8_t>& bytes) {
        return [name, bytes](const std::string& folder) {
            std::ofstream(folder + name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        };
    };
    std::vector<uint8_t> cut = ValidFile(2, "1.0.test");
    cut.resize(cut.size() / 2);
    // The expected text stops where the path begins: messages about the content put the path on a
    // new line, the others put it after a colon. The system's reasons come from strerror so that
    // they match the wording of the platform. Names of 5000 characters exceed what the file system
    // takes, and a read of /dev/zero would never come to an end.
    return {
        {"another version's demo", writeFile("foreign.dmo", ValidFile(2, "0.9")), "foreign.dmo",
         "This demo file appears to be for '0.9'\n"},
        {"a demo cut in its header", writeFile("cut.dmo", cut), "cut.dmo", "Invalid demo file.\n"},
        {"no file", [](const std::string&) {}, "none.dmo", "Demo file not found: "},
        {"a folder", [](const std::string& folder) { CreateFolders(folder + "folder.dmo"); }, "folder.dmo",
         "Demo file is a folder: "},
        // Opening a pipe would wait for a writer for ever.
        {"a pipe", [](const std::string& folder) { mkfifo((folder + "pipe.dmo").c_str(), 0600); }, "pipe.dmo",
         "Demo file is not a regular file: "},
        {"no file named", [](const std::string&) {}, "", "Invalid command line parameter: -demofile="},
        // The name is there, or could never be: "not found" would not be so.
        {"a loop of links",
         [](const std::string& folder) { (void)symlink((folder + "loop.dmo").c_str(), (folder + "loop.dmo").c_str()); },
         "loop.dmo", std::string("Demo file could not be opened (") + std::strerror(ELOOP) + "): "},
        {"a link that leads nowhere",
         [](const std::string& folder) { (void)symlink((folder + "gone").c_str(), (folder + "dangling.dmo").c_str()); },
         "dangling.dmo", "Demo file is a link that leads nowhere: "},
        {"a name too long", [](const std::string&) {}, std::string(5000, 'n'),
         std::string("Demo file could not be opened (") + std::strerror(ENAMETOOLONG) + "): "},
        {"a link to a device",
         [](const std::string& folder) { (void)symlink("/dev/zero", (folder + "zero.dmo").c_str()); }, "zero.dmo",
         "Demo file is not a regular file: "},
    };
}

// The run was asked to play a demo and cannot: it says why (naming the file)
// and ends with a failure status, within a time limit.
TEST(DemoFileDeathTest, APlaybackThatCannotStartIsToldAndEndsTheRunWithStatusOne)
{
    // In this style the child process starts the test program again and runs this test from its
    // top to its own EXPECT_EXIT. The setup before it is therefore done twice and must be
    // repeatable, and the child's folder must have the same path as the parent's, since the parent
    // looks for that path in the message.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const StartCase& c : StartCases()) {
        std::string folder = KovaTest::FreshDataFolder();
        c.mMake(folder);
        const std::string told = c.mTold + (c.mDemoFile.empty() ? "" : folder + c.mDemoFile);
        // There are three ways out of the child, and only a refusal gives status 1. If Init
        // returns, the exit below gives 0; if it hangs, the alarm's signal kills the process,
        // which does not count as an exit with a code.
        EXPECT_EXIT(
            {
                alarm(20);
                KovaTest::SettingsApp app({"test", "-play", "-demofile=" + c.mDemoFile}, false);
                app.Init();
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), ::testing::HasSubstr(told))
            << c.mWhat;
    }
}

// A recording aimed at a file that holds no demo (a save file named by
// mistake) is refused at the start, and the file is left as it was; an
// older demo or an empty file in its place is recorded over as before.
TEST(DemoFileDeathTest, ARecordingAimedAtAFileThatIsNoDemoIsRefusedAtTheStart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<uint8_t> demo = ValidFile(2, "1.0.test");
    // The bytes are held in a std::string built from iterators, because a demo contains zero bytes
    // that would end a C string. "abc" is shorter than the four magic bytes, so a file too short
    // to be compared counts as no demo, except when it is empty.
    const struct {
        const char* what;
        std::string bytes;
        bool refused;
    } cases[] = {
        {"the settings", "settings a demo must not replace", true},
        {"three bytes", "abc", true},
        {"an older demo", std::string(demo.begin(), demo.end()), false},
        {"an empty file", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = KovaTest::FreshDataFolder();
        ASSERT_TRUE(WriteFileBytes(folder + "registry.bin", c.bytes.data(), int64_t(c.bytes.size())));
        const auto start = [] {
            alarm(20);
            KovaTest::SettingsApp app({"test", "-record", "-demofile=registry.bin"}, false);
            app.Init();
            std::exit(0);
        };
        // An accepted recording gets past Init and leaves through the exit with 0. The empty
        // pattern puts no condition on what it prints.
        if (c.refused)
            EXPECT_EXIT(start(), ::testing::ExitedWithCode(1),
                        ::testing::HasSubstr("The demo file " + folder +
                                             "registry.bin holds something other than a demo, so nothing is "
                                             "recorded over it."));
        else
            EXPECT_EXIT(start(), ::testing::ExitedWithCode(0), "");
        // This is checked for the accepted cases too. std::exit does not destroy the local app, so
        // the child ends straight after Init, and Init alone must not have replaced the file.
        std::ifstream file(folder + "registry.bin", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), c.bytes) << "left as it was";
    }
}

// The save folder's lock file is never opened for a demo, whatever name
// reaches it: recording and playing are refused at the start with status 1,
// and the lock file is left as it was.
TEST(DemoFileDeathTest, ADemoNamingTheLockFileIsRefusedAtTheStart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* mode : {"-record", "-play"}) {
        // All three spellings lead to the same file, so comparing the name as typed would catch
        // only the first. This test creates no demos folder, so the last one has to be recognised
        // without it.
        for (const char* name : {"instance.lock", "./instance.lock", "demos/../instance.lock"}) {
            SCOPED_TRACE(std::string(mode) + " " + name);
            const std::string folder = KovaTest::FreshDataFolder();
            ASSERT_TRUE(WriteFileBytes(folder + "instance.lock", "", 0));
            EXPECT_EXIT(
                {
                    alarm(20);
                    KovaTest::SettingsApp app({"test", mode, std::string("-demofile=") + name}, false);
                    app.Init();
                    std::exit(0);
                },
                ::testing::ExitedWithCode(1), ::testing::HasSubstr("is the lock of the save folder"));
            EXPECT_EQ(FileSize(folder + "instance.lock"), 0u) << "left as it was";
        }
    }
}

} // namespace
