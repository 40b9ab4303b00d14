// The support library's hot paths: DataSync write and read throughput, our MD5
// against OpenSSL's, and what one AddRef/Release pair costs under the global
// recursive lock compared with an atomic count.
#define OPENSSL_SUPPRESS_DEPRECATED // the plain MD5 calls, not the EVP layer
#include <openssl/md5.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "OruLib/DataSync.h"
#include "OruLib/Md5.h"
#include "OruLib/RefCount.h"

using namespace Kova;

namespace {

std::vector<uint8_t> Noise(size_t size)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = 2463534242u;
    for (uint8_t& b : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        b = static_cast<uint8_t>(state);
    }
    return bytes;
}

void Md5OpenSslDigest(const std::vector<uint8_t>& data, uint8_t digest[16])
{
    MD5_CTX context;
    MD5_Init(&context);
    MD5_Update(&context, data.data(), data.size());
    MD5_Final(digest, &context);
}

/// Both sides give the same digest of the data, checked before timing.
bool SameMd5(benchmark::State& state, const std::vector<uint8_t>& data)
{
    uint8_t ours[16];
    uint8_t peer[16];
    Md5Buffer(data.data(), static_cast<int32_t>(data.size()), ours);
    Md5OpenSslDigest(data, peer);
    if (std::memcmp(ours, peer, sizeof(ours)) == 0)
        return true;
    state.SkipWithError("our MD5 differs from OpenSSL's");
    return false;
}

void Md5Ours(benchmark::State& state)
{
    const std::vector<uint8_t> data = Noise(static_cast<size_t>(state.range(0)));
    if (!SameMd5(state, data))
        return;
    uint8_t digest[16];
    for (auto _ : state) {
        Md5Buffer(data.data(), static_cast<int32_t>(data.size()), digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Md5Ours)->Arg(64)->Arg(64 * 1024);

void Md5OpenSsl(benchmark::State& state)
{
    const std::vector<uint8_t> data = Noise(static_cast<size_t>(state.range(0)));
    if (!SameMd5(state, data))
        return;
    uint8_t digest[16];
    for (auto _ : state) {
        Md5OpenSslDigest(data, digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Md5OpenSsl)->Arg(64)->Arg(64 * 1024);

// One saved record: a version, a tag, packed and plain integers, flags, texts
// and a vector, as the save files mix them.
struct Record {
    int32_t mScore = 123456;
    int32_t mLevel = 17;
    std::string mName = "player one";
    DualString mTitle = DualString(U"Chef \u263A");
    std::vector<int32_t> mStats = std::vector<int32_t>(60, 42);
    bool mFlags[6] = {true, false, true, true, false, true};
    float mSpeed = 1.5f;

    void Sync(DataSync& sync)
    {
        (void)sync.SyncVersion(3);
        (void)sync.SyncTag("REC");
        sync.SyncPackedInt(mScore);
        sync.SyncInt32(mLevel);
        sync.SyncText(mName);
        sync.SyncWideText(mTitle);
        sync.SyncVector(mStats, [](DataSync& s, int32_t& v) { s.SyncPackedInt(v); });
        for (bool& flag : mFlags)
            sync.SyncFlag(flag);
        sync.AlignBits();
        sync.SyncFloat32(mSpeed);
    }
};

constexpr int kRecords = 1000;

void DataSyncWrite(benchmark::State& state)
{
    Record record;
    DataSync sync;
    int64_t bytes = 0;
    for (auto _ : state) {
        sync.InitWrite(1024);
        for (int i = 0; i < kRecords; ++i)
            record.Sync(sync);
        bytes += sync.GetWriter()->GetLength();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(DataSyncWrite);

// The same into a writer whose block has already grown: the pure encoding cost.
void DataSyncWriteReused(benchmark::State& state)
{
    Record record;
    DataSync sync;
    sync.InitWrite(1024);
    int64_t bytes = 0;
    for (auto _ : state) {
        sync.ResetWrite();
        for (int i = 0; i < kRecords; ++i)
            record.Sync(sync);
        bytes += sync.GetWriter()->GetLength();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(DataSyncWriteReused);

void DataSyncRead(benchmark::State& state)
{
    Record record;
    DataSync writer;
    writer.InitWrite(1024);
    for (int i = 0; i < kRecords; ++i)
        record.Sync(writer);
    const int32_t length = writer.GetWriter()->GetLength();
    DataSync reader;
    for (auto _ : state) {
        reader.InitRead(writer);
        for (int i = 0; i < kRecords; ++i)
            record.Sync(reader);
    }
    state.SetBytesProcessed(state.iterations() * length);
}
BENCHMARK(DataSyncRead);

struct Counted : RefCount {};

// One AddRef and one Release under the global recursive lock.
void RefCountAddRelease(benchmark::State& state)
{
    static Counted* object = [] {
        Counted* made = new Counted;
        made->AddRef(); // kept alive for the whole run
        return made;
    }();
    for (auto _ : state) {
        object->AddRef();
        object->Release();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RefCountAddRelease)->Threads(1)->Threads(2)->Threads(4);

// What the same pair costs as an atomic count (the alternative, not in use).
void AtomicAddRelease(benchmark::State& state)
{
    static std::atomic<int32_t> count{1};
    for (auto _ : state) {
        count.fetch_add(1, std::memory_order_relaxed);
        if (count.fetch_sub(1, std::memory_order_acq_rel) == 1)
            benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AtomicAddRelease)->Threads(1)->Threads(2)->Threads(4);

// A RefHandle copy and destruction, the form most callers pay.
void RefHandleCopy(benchmark::State& state)
{
    RefHandle<Counted> handle(new Counted);
    for (auto _ : state) {
        RefHandle<Counted> copy(handle);
        benchmark::DoNotOptimize(copy.Get());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RefHandleCopy);

} // namespace
