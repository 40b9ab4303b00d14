/*
 * Runs one set of tests on two kinds of PFILE, a block of memory and a window into a larger disk
 * file, which must behave alike through the shared interface. The Maker functions build both kinds
 * over the same bytes, and the PFileKinds fixture hands them to each TEST_P. The plain tests cover
 * what is special to one kind, such as who owns the memory, bad window arguments and reading
 * ahead. For the last of these, the memory file is the reference that the window is compared with
 * step by step.
 */
#include "OruLib/PFile.h"
#include "OruLib/MemFile.h"
#include "OruLib/StdioFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace Kova;
using Kova::Test::TempFolder;

namespace {

// These 11 bytes hold a line with one carriage return, a line with two, and a last line without an
// end, which starts at offset 7.
const std::string kBytes = "a\r\nb\r\r\nlast";
// No digit occurs in kBytes, so a read that strays outside the window shows up in the result.
const std::string kPadding = "0123456789"; // surrounds the window in its stream

// Builds a file holding kBytes in the given mode.
using Maker = PFILE* (*)(const TempFolder&, const char* mode);

PFILE* MakeMem(const TempFolder&, const char* mode)
{
    // The last argument of Create passes ownership of the block to the file, so it has to be a
    // separate copy made with new[].
    auto* block = new uint8_t[kBytes.size()];
    std::memcpy(block, kBytes.data(), kBytes.size());
    return MemFile::Create(block, int(kBytes.size()), mode, true);
}

PFILE* MakeWindow(const TempFolder& folder, const char* mode)
{
    const std::string path = folder.Write("pak", kPadding + kBytes + kPadding);
    return StdioFilePiece::Open(path, int(kPadding.size()), int(kBytes.size()), mode);
}

std::string ReadAllChars(PFILE& file)
{
    std::string out;
    // The end is reported as a negative number, so the value stays an int until it has been
    // tested.
    for (int ch = file.GetChar(); ch >= 0; ch = file.GetChar())
        out += char(ch);
    return out;
}

std::vector<std::string> ReadAllLines(PFILE& file)
{
    std::vector<std::string> lines;
    char buffer[64];
    // A last line without a newline is still returned; null comes only once nothing is left.
    while (file.GetLine(buffer, sizeof buffer) != nullptr)
        lines.emplace_back(buffer);
    return lines;
}

class PFileKinds : public testing::TestWithParam<Maker> {
protected:
    // Each call gives a new file that stands at its start, so one test can read the same bytes in
    // several ways. The tests keep these files in local variables, so they are gone before mFolder
    // is.
    std::unique_ptr<PFILE> Open(bool text) { return std::unique_ptr<PFILE>(GetParam()(mFolder, text ? "r" : "rb")); }
    TempFolder mFolder;
};

} // namespace

TEST_P(PFileKinds, ReadGivesRawBytesInBothModes)
{
    for (bool text : {false, true}) {
        auto file = Open(text);
        ASSERT_NE(file, nullptr);
        // Has room for 5 bytes more than the file holds, so the read must stop at the end by
        // itself, without running into the padding of a window.
        std::string bytes(kBytes.size() + 5, '\0');
        EXPECT_EQ(file->Read(bytes.data(), 1, int(bytes.size())), int(kBytes.size()));
        bytes.resize(kBytes.size());
        EXPECT_EQ(bytes, kBytes);
        EXPECT_TRUE(file->IsEof());
    }
}

TEST_P(PFileKinds, TextModeDropsCarriageReturnsInCharsAndLines)
{
    auto binary = Open(false);
    EXPECT_EQ(ReadAllChars(*binary), kBytes);
    auto text = Open(true);
    // Both carriage returns before the second newline go, not just the one next to it.
    EXPECT_EQ(ReadAllChars(*text), "a\nb\nlast");

    auto lines = Open(true);
    EXPECT_EQ(ReadAllLines(*lines), (std::vector<std::string>{"a\n", "b\n", "last"}));
    auto rawLines = Open(false);
    EXPECT_EQ(ReadAllLines(*rawLines), (std::vector<std::string>{"a\r\n", "b\r\r\n", "last"}));
}

// Blocks of every size give what GetChar gives, the carriage returns of
// text mode dropped; a count of 0 reads nothing.
TEST_P(PFileKinds, ReadCharsGivesWhatGetCharGives)
{
    for (bool text : {false, true}) {
        for (int block : {0, 1, 2, 3, 64}) {
            auto byChar = Open(text);
            auto byBlock = Open(text);
            const std::string expected = ReadAllChars(*byChar);
            std::string got;
            uint8_t buffer[64];
            // Only a count of 0 ends the loop, so a block may come back shorter than asked for
            // before the end.
            for (int n; block > 0 && (n = byBlock->ReadChars(buffer, block)) > 0;)
                got.append(reinterpret_cast<const char*>(buffer), size_t(n));
            EXPECT_EQ(got, block == 0 ? "" : expected) << "text " << text << " block " << block;
            if (block == 0) {
                EXPECT_EQ(byBlock->ReadChars(buffer, 0), 0);
            }
        }
    }
}

TEST_P(PFileKinds, ReadCountsWholeElementsOnly)
{
    auto file = Open(false);
    char buffer[16];
    // The 3 bytes left over are not consumed: the position stays at 8, and asking for one more
    // element gives 0.
    EXPECT_EQ(file->Read(buffer, 4, 4), 2); // 11 bytes hold two whole 4-byte elements
    EXPECT_EQ(file->Tell(), 8);
    EXPECT_EQ(file->Read(buffer, 4, 1), 0);
}

TEST_P(PFileKinds, SeekTellAndSizeAreRelativeToTheFile)
{
    auto file = Open(false);
    EXPECT_EQ(file->GetSize(), int(kBytes.size()));
    // Four back from the end of 11 bytes is offset 7, the l of "last".
    EXPECT_EQ(file->Seek(-4, SEEK_END), 0);
    EXPECT_EQ(file->Tell(), int(kBytes.size()) - 4);
    EXPECT_EQ(file->GetChar(), 'l');
    EXPECT_EQ(file->UngetChar('l'), 'l');
    EXPECT_EQ(file->GetChar(), 'l');
    EXPECT_EQ(file->Seek(2, SEEK_SET), 0);
    // Asking for the size must not move the position, which the next line finds still at 2.
    EXPECT_EQ(file->GetSize(), int(kBytes.size()));
    EXPECT_EQ(file->Tell(), 2);
    EXPECT_EQ(file->Seek(-5, SEEK_SET), 0); // clamped to the start
    EXPECT_EQ(file->Tell(), 0);
    EXPECT_EQ(file->Seek(10, SEEK_END), 0); // clamped to the end
    EXPECT_EQ(file->Tell(), int(kBytes.size()));
    EXPECT_TRUE(file->IsEof());
    EXPECT_EQ(file->GetChar(), -1);
}

TEST_P(PFileKinds, LineBufferOfOneHoldsOnlyTheTerminator)
{
    auto file = Open(true);
    file->Seek(0, SEEK_END);
    char buffer[4] = "xyz";
    // A buffer of 1 has no room for a character, so GetLine returns an empty text even at the end
    // of the file. With room for characters it notices the end, returns null and leaves the buffer
    // alone.
    EXPECT_EQ(file->GetLine(buffer, 1), buffer);
    EXPECT_EQ(buffer[0], '\0');
    char untouched[4] = "xyz";
    EXPECT_EQ(file->GetLine(untouched, 4), nullptr);
    EXPECT_STREQ(untouched, "xyz");
}

TEST_P(PFileKinds, LongLinesAreSplitAtTheBuffer)
{
    auto file = Open(false);
    // Offset 7 is the start of "last". A buffer of 3 takes two characters and the terminator, so
    // the word arrives as "la" and "st".
    file->Seek(7, SEEK_SET);
    char buffer[3];
    EXPECT_STREQ(file->GetLine(buffer, 3), "la");
    EXPECT_STREQ(file->GetLine(buffer, 3), "st");
    EXPECT_EQ(file->GetLine(buffer, 3), nullptr);
}

TEST_P(PFileKinds, CloseTwiceReportsTheSecond)
{
    auto file = Open(false);
    EXPECT_EQ(file->Close(), 0);
    // The destructor later meets a file that is already closed, so closing must be remembered and
    // not done twice.
    EXPECT_EQ(file->Close(), -1);
    EXPECT_EQ(file->GetChar(), -1);
    char buffer[4];
    EXPECT_EQ(file->Read(buffer, 1, 4), 0);
}

// The names depend on the order of the Values list: index 0 is MakeMem, and any other index is
// called Window.
INSTANTIATE_TEST_SUITE_P(Files, PFileKinds, testing::Values(&MakeMem, &MakeWindow),
                         [](const auto& info) { return info.index == 0 ? "Memory" : "Window"; });

TEST(PFile, ModeChoosesTheTextClass)
{
    uint8_t byte = 'x';
    // The false keeps the file from freeing byte, a local variable. The letter b is accepted in
    // either case, so "rB" gives a binary file.
    std::unique_ptr<MemFile> text(MemFile::Create(&byte, 1, "r", false));
    std::unique_ptr<MemFile> binary(MemFile::Create(&byte, 1, "rB", false));
    EXPECT_NE(dynamic_cast<MemFileAscii*>(text.get()), nullptr);
    EXPECT_EQ(dynamic_cast<MemFileAscii*>(binary.get()), nullptr);
    EXPECT_EQ(text->AsMemFile(), text.get());
}

TEST(PFile, TakenBlockOutlivesTheFile)
{
    auto* block = new uint8_t[3]{1, 2, 3};
    PFILE* file = MemFile::Create(block, 3, "rb", true);
    MemFile* mem = file->AsMemFile();
    ASSERT_NE(mem, nullptr);
    // Taking the block needs both steps before the close. If mOwnsData stayed true, the file and
    // taken would each free the same memory.
    std::unique_ptr<uint8_t[]> taken(mem->mData);
    mem->mOwnsData = false;
    EXPECT_EQ(PFileClose(file), 0);
    EXPECT_EQ(taken[2], 3);
}

TEST(PFile, WindowRejectsUnknownWhence)
{
    TempFolder folder;
    std::unique_ptr<PFILE> file(MakeWindow(folder, "rb"));
    file->Seek(3, SEEK_SET);
    // 7 is none of the three seek origins, and a refused seek must leave the position where it
    // was.
    EXPECT_EQ(file->Seek(0, 7), -1);
    EXPECT_EQ(file->Tell(), 3);
}

TEST(PFile, WindowOpenFailsCleanly)
{
    TempFolder folder;
    EXPECT_EQ(StdioFilePiece::Open(folder / "missing", 0, 4, "rb"), nullptr);
    const std::string path = folder.Write("f", "abc");
    // In this call only the offset is negative and in the next only the length, so each check is
    // tested by itself.
    EXPECT_EQ(StdioFilePiece::Open(path, -1, 4, "rb"), nullptr);
    EXPECT_EQ(StdioFilePiece::Open(path, 0, -4, "rb"), nullptr);
}

TEST(PFile, DiskFileThroughPFileOpen)
{
    TempFolder folder;
    // PFileOpen is meant to reach the disk here, so the test relies on no pak interface being
    // installed.
    ASSERT_EQ(gPakInterface, nullptr);
    const std::string path = folder.Write("disk.txt", "line1\nline2\n");
    PFILE* file = PFileOpen(path, "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->AsMemFile(), nullptr);
    char buffer[16];
    EXPECT_STREQ(file->GetLine(buffer, sizeof buffer), "line1\n");
    const int pos = file->Tell();
    // Six characters have been read by now. The size must still be the full 12, and finding it
    // must not move the position.
    EXPECT_EQ(file->GetSize(), 12);
    EXPECT_EQ(file->Tell(), pos);
    uint8_t block[16];
    EXPECT_EQ(file->ReadChars(block, sizeof block), 6); // the rest, as GetChar hands it out
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block), 6), "line2\n");
    EXPECT_EQ(PFileClose(file), 0);
    EXPECT_EQ(PFileOpen(folder / "none.txt", "rb"), nullptr);
    EXPECT_EQ(PFileClose(nullptr), -1);
}

namespace {

// Bytes longer than a window reads ahead at once, with carriage returns at
// both sides of each read-ahead boundary and lone ones in between.
std::string LongBytes()
{
    std::string bytes;
    // The length exceeds two read-ahead blocks, so a window read from start to end has to refill
    // at least twice.
    for (int i = 0; int(bytes.size()) < 2 * StdioFilePiece::kReadAhead + 100; ++i)
        bytes += i % 5 == 0 ? "\r\r\n" : "ab\rc\n";
    // Read from the start, these two are the last byte of the first block and the first byte of
    // the second.
    bytes[StdioFilePiece::kReadAhead - 1] = '\r';
    bytes[StdioFilePiece::kReadAhead] = '\r';
    return bytes;
}

// One reading step applied to a file; what it gave, as text.
using Step = std::string (*)(PFILE& file);

// Writes the values as numbers, so that the -1 at the end can be compared like any character.
std::string Chars(PFILE& file, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += std::to_string(file.GetChar()) + ",";
    return out;
}

// Each step returns its result together with what it read, so one string comparison covers both.
// Sizes such as 997, 333 and 500 let the calls end at uneven places within the blocks.
const Step kSteps[] = {
    [](PFILE& f) { return Chars(f, 1); },
    [](PFILE& f) { return Chars(f, 997); },
    [](PFILE& f) {
        std::string block(333, '\0');
        // Only whole elements of 3 bytes count, so just got * 3 bytes are compared and whatever
        // lies behind them is ignored.
        const int got = f.Read(block.data(), 3, 111);
        return std::to_string(got) + ":" + block.substr(0, size_t(got) * 3);
    },
    [](PFILE& f) {
        uint8_t block[500];
        const int got = f.ReadChars(block, 500);
        return std::string(reinterpret_cast<const char*>(block), size_t(got));
    },
    [](PFILE& f) { return std::to_string(f.UngetChar('x')) + Chars(f, 1); },
    [](PFILE& f) { return std::to_string(f.Seek(-700, SEEK_CUR)) + "@" + std::to_string(f.Tell()); },
    [](PFILE& f) { return std::to_string(f.Seek(StdioFilePiece::kReadAhead - 2, SEEK_SET)); },
    [](PFILE& f) {
        char line[40];
        return std::string(f.GetLine(line, sizeof line) ? line : "null");
    },
    [](PFILE& f) { return std::to_string(f.Tell()) + (f.IsEof() ? "eof" : "") + std::to_string(f.GetSize()); },
};

} // namespace

// A window reads ahead in blocks of its own; whatever mix of calls crosses
// their boundaries, it gives exactly what the memory file of the same bytes
// gives, in both modes.
TEST(PFile, WindowReadAheadMatchesMemoryFile)
{
    TempFolder folder;
    const std::string bytes = LongBytes();
    const std::string path = folder.Write("pak", kPadding + bytes + kPadding);
    for (const char* mode : {"rb", "r"}) {
        std::unique_ptr<PFILE> window(StdioFilePiece::Open(path, int(kPadding.size()), int(bytes.size()), mode));
        // The memory file works directly on the characters of bytes and does not own them, so
        // bytes must outlive it.
        std::unique_ptr<PFILE> memory(MemFile::Create(reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data())),
                                                      int(bytes.size()), mode, false));
        ASSERT_NE(window, nullptr);
        // The fixed start value gives the same order of steps in each run and for both modes, so a
        // failure can be repeated.
        uint32_t pick = 7;
        for (int i = 0; i < 400 && !memory->IsEof(); ++i) {
            pick = pick * 1103515245u + 12345u;
            // The upper bits are used because the low bits of such a generator repeat after a few
            // steps.
            const Step step = kSteps[(pick >> 16) % std::size(kSteps)];
            // Stops at the first difference, since afterwards the two files may stand at different
            // places and later steps would say nothing.
            ASSERT_EQ(step(*window), step(*memory)) << mode << " step " << i;
        }
        // If the loop stopped at the end of the file, this checks that both also agree on reads
        // beyond it.
        EXPECT_EQ(Chars(*window, 3), Chars(*memory, 3));
    }
}

// A pak cut short after its table was written: the window ends where the
// file does, without an error.
TEST(PFile, WindowOverAShortFileEndsEarly)
{
    TempFolder folder;
    const std::string path = folder.Write("pak", kPadding + "abc");
    for (const char* mode : {"rb", "r"}) {
        std::unique_ptr<PFILE> chars(StdioFilePiece::Open(path, int(kPadding.size()), 100, mode));
        EXPECT_EQ(ReadAllChars(*chars), "abc");
        std::unique_ptr<PFILE> block(StdioFilePiece::Open(path, int(kPadding.size()), 100, mode));
        char buffer[100];
        // The window claims 100 bytes, but only 3 follow the padding. The count and the position
        // both go by the bytes really read.
        EXPECT_EQ(block->Read(buffer, 1, 100), 3);
        EXPECT_EQ(block->Tell(), 3);
    }
}
