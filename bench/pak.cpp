// Reading every entry of a pak through PFileOpen against a plain read of
// the same bytes from loose files. The data: 200 files of 48 KiB, half text
// that compresses well and half noise, packed three times: raw, every entry
// compressed, and compressed only where that saves bytes (as pakpack packs
// data files, so the noise stays raw). The text and noise halves are also
// timed apart. Every side opens each file anew and reads it whole from the
// page cache: the first pass of a benchmark warms it.
#include "KovaAppFramework/platform/FileTable.h"
#include "KovaAppFramework/platform/FileTablePak.h"
#include "KovaAppFramework/platform/PakWriter.h"
#include "OruLib/FileUtil.h"
#include "OruLib/PFile.h"

#include <benchmark/benchmark.h>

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

// The same bytes with plain standard-library calls.
int64_t ReadAllLoose(const std::vector<std::string>& names, const std::string& prefix, std::vector<uint8_t>& buffer)
{
    int64_t total = 0;
    for (const std::string& name : names) {
        FILE* file = std::fopen((prefix + name).c_str(), "rb");
        std::fseek(file, 0, SEEK_END);
        const long size = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        total += int64_t(std::fread(buffer.data(), 1, size_t(size), file));
        std::fclose(file);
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
