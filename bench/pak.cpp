// Reading every entry of a pak through PFileOpen against a plain read of
// the same bytes from loose files. The data: 200 files of 48 KiB, half text
// that compresses well and half noise, packed three times: raw, every entry
// compressed, and compressed only where that saves bytes (as pakpack packs
// data files, so the noise stays raw). The text and noise halves are also
// timed apart. Every side opens each file anew and reads it whole from the
// page cache: the first pass of a benchmark warms it.
//
// The game's own data (`BM_Game...`): the entries the game's pak stores
// compressed (XML, font descriptions), read from a pak of just those entries
// compressed as the game's pak stores them, from one with them raw, and as
// loose files from the data folder the pak was packed from; all of them and
// by size class, since small entries are mostly fixed costs.
#include "KovaAppFramework/platform/FileTable.h"
#include "KovaAppFramework/platform/FileTablePak.h"
#include "KovaAppFramework/platform/PakWriter.h"
#include "OruLib/FileUtil.h"
#include "OruLib/PFile.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Kova;

namespace {

constexpr int kFiles = 200;
constexpr size_t kFileSize = 48 * 1024;

std::vector<uint8_t> FileBytes(int index)
{
    std::vector<uint8_t> bytes(kFileSize);
    uint32_t noise = 12345u + uint32_t(index);
    for (size_t i = 0; i < bytes.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        bytes[i] = index % 2 ? uint8_t(noise >> 24) : uint8_t("<item name=\"x\" value=\"42\"/>\r\n"[i % 30]);
    }
    return bytes;
}

// Which files a benchmark reads.
enum class Half { All, Text, Noise };

// The loose files and the paks, made once in a scratch folder.
struct Fixture {
    Fixture()
    {
        char pattern[] = "/tmp/kova-bench-pak-XXXXXX";
        mFolder = mkdtemp(pattern);
        PakWriter raw, packed, smaller;
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = "data/file" + std::to_string(i) + ".xml";
            const std::vector<uint8_t> bytes = FileBytes(i);
            if (!WriteFileBytes(mFolder + "/" + name, bytes.data(), int64_t(bytes.size())))
                std::abort();
            mNames[int(Half::All)].push_back(name);
            mNames[int(i % 2 ? Half::Noise : Half::Text)].push_back(name);
            raw.AddFile(name, bytes, 1, PakWriter::Storage::Raw);
            packed.AddFile(name, bytes, 1, PakWriter::Storage::Compressed);
            smaller.AddFile(name, bytes, 1, PakWriter::Storage::Smaller);
        }
        std::string error;
        if (!raw.Write(mFolder + "/raw.pak", error) || !packed.Write(mFolder + "/packed.pak", error) ||
            !smaller.Write(mFolder + "/smaller.pak", error))
            std::abort();
    }
    ~Fixture() { std::filesystem::remove_all(mFolder); }

    std::string mFolder;
    std::vector<std::string> mNames[3]; // by Half
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

// Reads every entry whole through PFileOpen; returns the bytes read.
int64_t ReadAllEntries(const std::vector<std::string>& names, const std::string& prefix, std::vector<uint8_t>& buffer)
{
    int64_t total = 0;
    for (const std::string& name : names) {
        PFILE* file = PFileOpen(prefix + name, "rb");
        const int size = file->GetSize();
        total += file->Read(buffer.data(), 1, size);
        PFileClose(file);
    }
    return total;
}

// The same bytes from loose files the plainest way: open, fstat for the
// size, one read into the caller's buffer, close (stdio's fopen, fseek and
// ftell would add a FILE's buffer and three calls for nothing).
int64_t ReadAllLoose(const std::vector<std::string>& names, const std::string& prefix, std::vector<uint8_t>& buffer)
{
    int64_t total = 0;
    for (const std::string& name : names) {
        const int fd = ::open((prefix + name).c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0 || size_t(info.st_size) > buffer.size())
            std::abort();
        const ssize_t got = ::read(fd, buffer.data(), size_t(info.st_size));
        ::close(fd);
        if (got != info.st_size)
            std::abort();
        total += got;
    }
    return total;
}

// Character by character, as the XML reader consumes a file.
int64_t CharsOfAllEntries(const std::vector<std::string>& names, const std::string& prefix)
{
    int64_t total = 0;
    for (const std::string& name : names) {
        PFILE* file = PFileOpen(prefix + name, "r");
        for (int ch = file->GetChar(); ch >= 0; ch = file->GetChar())
            ++total;
        PFileClose(file);
    }
    return total;
}

// The peer per character: stdio's unlocked getc, the fastest per-character
// read it has; our reader takes no lock per character either.
int64_t CharsOfAllLoose(const std::vector<std::string>& names, const std::string& prefix)
{
    int64_t total = 0;
    for (const std::string& name : names) {
        FILE* file = std::fopen((prefix + name).c_str(), "r");
        for (int ch = getc_unlocked(file); ch >= 0; ch = getc_unlocked(file))
            total += ch != '\r';
        std::fclose(file);
    }
    return total;
}

// Installs the reader of one pak for the length of a benchmark.
class InstalledPak {
public:
    explicit InstalledPak(const std::string& path)
    {
        if (!LoadFileTable(mTable, path, 0))
            std::abort();
        mPak = std::make_unique<KovaFileTablePak>(&mTable, mTable.mTableSize, path);
        gPakInterface = mPak.get();
    }
    ~InstalledPak() { gPakInterface = nullptr; }

private:
    KovaFileTable mTable;
    std::unique_ptr<KovaFileTablePak> mPak;
};

// Where the game's pak and the data folder it was packed from are.
std::string GamePath(const char* variable, const char* built)
{
    const char* chosen = std::getenv(variable);
    return chosen != nullptr && *chosen != 0 ? chosen : built;
}

// The game's entries by unpacked size: small ones are mostly the fixed
// costs of an open, large ones mostly inflating and copying.
enum class SizeClass { All, Small, Medium, Large };
constexpr int32_t kSmallBelow = 8 * 1024;
constexpr int32_t kLargeFrom = 16 * 1024;

SizeClass ClassOf(int32_t size)
{
    return size < kSmallBelow ? SizeClass::Small : size < kLargeFrom ? SizeClass::Medium : SizeClass::Large;
}

// Every entry the game's pak stores compressed, packed again from the data
// folder twice: compressed (the writer is the one pakpack uses, so the
// streams are the game's; the fixture checks their sizes) and raw.
struct GameFixture {
    GameFixture()
        : mPak(GamePath("KOVA_BENCH_GAME_PAK", KOVA_BENCH_GAME_PAK)),
          mData(GamePath("KOVA_BENCH_GAME_DATA", KOVA_BENCH_GAME_DATA))
    {
        KovaFileTable game;
        if (!LoadFileTable(game, mPak, 0)) {
            mProblem = "cannot read the game's pak " + mPak;
            return;
        }
        char pattern[] = "/tmp/kova-bench-gamepak-XXXXXX";
        mFolder = mkdtemp(pattern);
        PakWriter raw, packed;
        for (const auto& [name, info] : game.mEntries)
            if (info.mInPak && info.mUnpackedSize > 0 && !AddEntry(name, info, raw, packed))
                return;
        std::string error;
        if (!raw.Write(mFolder + "/raw.pak", error) || !packed.Write(mFolder + "/packed.pak", error))
            mProblem = error;
        else
            CheckStreams(game, packed.GetTable());
    }
    ~GameFixture()
    {
        if (!mFolder.empty())
            std::filesystem::remove_all(mFolder);
    }

    bool AddEntry(const std::string& name, const KovaFileTableInfo& info, PakWriter& raw, PakWriter& packed)
    {
        std::vector<uint8_t> bytes;
        int64_t size = 0;
        if (!ReadFileRange(mData + "/" + name, bytes, 0, 0, size) || size != info.mUnpackedSize) {
            mProblem = mData + "/" + name + " is missing or not the pak's entry";
            return false;
        }
        raw.AddFile(name, bytes, info.mFileTime, PakWriter::Storage::Raw);
        packed.AddFile(name, bytes, info.mFileTime, PakWriter::Storage::Compressed);
        mNames[int(SizeClass::All)].push_back(name);
        mNames[int(ClassOf(info.mUnpackedSize))].push_back(name);
        mLargest = std::max(mLargest, size_t(size));
        return true;
    }

    // The compressed side must inflate the streams the game ships.
    void CheckStreams(const KovaFileTable& game, const KovaFileTable& packed)
    {
        for (const auto& [name, info] : packed.mEntries)
            if (game.FindEntry(name)->mStoredSize != info.mStoredSize)
                mProblem = name + " packs to another stream than the game's pak holds";
    }

    std::string mPak, mData, mFolder, mProblem;
    std::vector<std::string> mNames[4]; // by SizeClass
    size_t mLargest = 0;
};

GameFixture& GetGameFixture()
{
    static GameFixture fixture;
    return fixture;
}

void Report(benchmark::State& state, int64_t bytesPerPass)
{
    state.SetBytesProcessed(state.iterations() * bytesPerPass);
}

void BM_PlainRead(benchmark::State& state, Half half)
{
    Fixture& f = GetFixture();
    std::vector<uint8_t> buffer(kFileSize);
    int64_t bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = ReadAllLoose(f.mNames[int(half)], f.mFolder + "/", buffer));
    Report(state, bytes);
}

void BM_PakRead(benchmark::State& state, const char* pak, Half half)
{
    Fixture& f = GetFixture();
    InstalledPak installed(f.mFolder + "/" + pak);
    std::vector<uint8_t> buffer(kFileSize);
    int64_t bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = ReadAllEntries(f.mNames[int(half)], "", buffer));
    Report(state, bytes);
}

void BM_PlainChars(benchmark::State& state)
{
    Fixture& f = GetFixture();
    int64_t chars = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(chars = CharsOfAllLoose(f.mNames[int(Half::All)], f.mFolder + "/"));
    Report(state, int64_t(kFiles) * int64_t(kFileSize));
}

void BM_PakChars(benchmark::State& state, const char* pak)
{
    Fixture& f = GetFixture();
    InstalledPak installed(f.mFolder + "/" + pak);
    int64_t chars = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(chars = CharsOfAllEntries(f.mNames[int(Half::All)], ""));
    Report(state, int64_t(kFiles) * int64_t(kFileSize));
}

void BM_GamePlainRead(benchmark::State& state, SizeClass sizes)
{
    GameFixture& f = GetGameFixture();
    if (!f.mProblem.empty()) {
        state.SkipWithError(f.mProblem.c_str());
        return;
    }
    std::vector<uint8_t> buffer(f.mLargest);
    int64_t bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = ReadAllLoose(f.mNames[int(sizes)], f.mData + "/", buffer));
    Report(state, bytes);
}

void BM_GamePakRead(benchmark::State& state, const char* pak, SizeClass sizes)
{
    GameFixture& f = GetGameFixture();
    if (!f.mProblem.empty()) {
        state.SkipWithError(f.mProblem.c_str());
        return;
    }
    InstalledPak installed(f.mFolder + "/" + pak);
    std::vector<uint8_t> buffer(f.mLargest);
    int64_t bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = ReadAllEntries(f.mNames[int(sizes)], "", buffer));
    Report(state, bytes);
}

} // namespace

BENCHMARK_CAPTURE(BM_PlainRead, all, Half::All);
BENCHMARK_CAPTURE(BM_PakRead, raw, "raw.pak", Half::All);
BENCHMARK_CAPTURE(BM_PakRead, compressed, "packed.pak", Half::All);
BENCHMARK_CAPTURE(BM_PakRead, smaller, "smaller.pak", Half::All);
BENCHMARK_CAPTURE(BM_PlainRead, text, Half::Text);
BENCHMARK_CAPTURE(BM_PakRead, raw_text, "raw.pak", Half::Text);
BENCHMARK_CAPTURE(BM_PakRead, compressed_text, "packed.pak", Half::Text);
BENCHMARK_CAPTURE(BM_PlainRead, noise, Half::Noise);
BENCHMARK_CAPTURE(BM_PakRead, raw_noise, "raw.pak", Half::Noise);
BENCHMARK_CAPTURE(BM_PakRead, compressed_noise, "packed.pak", Half::Noise);
BENCHMARK(BM_PlainChars);
BENCHMARK_CAPTURE(BM_PakChars, raw, "raw.pak");
BENCHMARK_CAPTURE(BM_PakChars, compressed, "packed.pak");
BENCHMARK_CAPTURE(BM_GamePlainRead, all, SizeClass::All);
BENCHMARK_CAPTURE(BM_GamePakRead, raw, "raw.pak", SizeClass::All);
BENCHMARK_CAPTURE(BM_GamePakRead, compressed, "packed.pak", SizeClass::All);
BENCHMARK_CAPTURE(BM_GamePlainRead, small, SizeClass::Small);
BENCHMARK_CAPTURE(BM_GamePakRead, small_raw, "raw.pak", SizeClass::Small);
BENCHMARK_CAPTURE(BM_GamePakRead, small_compressed, "packed.pak", SizeClass::Small);
BENCHMARK_CAPTURE(BM_GamePlainRead, medium, SizeClass::Medium);
BENCHMARK_CAPTURE(BM_GamePakRead, medium_raw, "raw.pak", SizeClass::Medium);
BENCHMARK_CAPTURE(BM_GamePakRead, medium_compressed, "packed.pak", SizeClass::Medium);
BENCHMARK_CAPTURE(BM_GamePlainRead, large, SizeClass::Large);
BENCHMARK_CAPTURE(BM_GamePakRead, large_raw, "raw.pak", SizeClass::Large);
BENCHMARK_CAPTURE(BM_GamePakRead, large_compressed, "packed.pak", SizeClass::Large);
