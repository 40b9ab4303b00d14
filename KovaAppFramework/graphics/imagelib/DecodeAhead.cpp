#include "KovaAppFramework/graphics/imagelib/DecodeAhead.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/platform/FileTable.h"

namespace Kova {

namespace {

constexpr int kMaxThreads = 8;

// The loader's process-wide settings that change what a request decodes to.
struct LoaderSettings {
    std::string mLocalizedPrefix;
    std::string mHighResPrefix;
    const KovaFileTable* mTable = nullptr;
    bool mPakOnly = false;
    bool mDirUnderscoreAlpha = false;
    bool operator==(const LoaderSettings&) const = default;

    static LoaderSettings Now()
    {
        return {GetLocalizedImagePrefix(), GetHighResImagePrefix(), gFileTable, ImageLoaderPakOnly.load(),
                gAllowDirUnderscoreAlpha.load()};
    }
};

enum class EntryState { Queued, Decoding, Done, Taken };

struct Entry {
    ImageRequest mRequest;
    EntryState mState = EntryState::Queued;
    std::unique_ptr<ImageLib::Image> mResult;
    LoaderSettings mSettings;
    bool mSettingsHeld = false; // unchanged from the decode's start to its end
};

struct AheadState {
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<std::thread> mWorkers;
    std::vector<Entry> mEntries;
    std::unordered_map<std::string, size_t> mIndex;
    size_t mNext = 0;
    int mGeneration = 0; // counts the starts, so a wait never outlives its entries
    bool mPlanned = false;
    bool mStopping = false;
};

AheadState gState;
// Starts and stops, one at a time.
std::mutex gStartStopMutex;
std::atomic<bool> gRunning{false};
// Workers load companions through the public loader too; they never wait on
// the list themselves.
thread_local bool tIsWorker = false;

// Every input of a request that the loader reads.
std::string KeyOf(const ImageRequest& r)
{
    std::string key = r.mFileName;
    key += '\x01';
    key += r.mAlphaFileName;
    key += '\x01';
    key += std::to_string(r.mAlphaGridCols) + ',' + std::to_string(r.mAlphaGridRows) + ',' +
           std::to_string(r.mAlphaColor) + ',';
    key += r.mLookForAlphaImage ? '1' : '0';
    key += r.mAllowLocalizedFolder ? '1' : '0';
    key += r.mAllowHighResFolder ? '1' : '0';
    key += r.mSizeOnly ? '1' : '0';
    return key;
}

void Enqueue(std::vector<ImageRequest> requests)
{
    std::lock_guard lock(gState.mMutex);
    for (ImageRequest& request : requests) {
        if (gState.mIndex.try_emplace(KeyOf(request), gState.mEntries.size()).second)
            gState.mEntries.emplace_back().mRequest = std::move(request);
    }
    gState.mPlanned = true;
    gState.mChanged.notify_all();
}

// The next queued entry, marked as being decoded; null when stopping or done.
Entry* ClaimNext()
{
    std::unique_lock lock(gState.mMutex);
    gState.mChanged.wait(lock, [] { return gState.mPlanned || gState.mStopping; });
    while (!gState.mStopping && gState.mNext < gState.mEntries.size()) {
        Entry& entry = gState.mEntries[gState.mNext++];
        if (entry.mState == EntryState::Queued) {
            entry.mState = EntryState::Decoding;
            return &entry;
        }
    }
    return nullptr;
}

void Decode(Entry& entry)
{
    // The entry's request is the worker's alone until it is marked done.
    const LoaderSettings before = LoaderSettings::Now();
    std::unique_ptr<ImageLib::Image> result = LoadImageFileNow(entry.mRequest);
    const bool held = LoaderSettings::Now() == before;
    std::lock_guard lock(gState.mMutex);
    entry.mResult = std::move(result);
    entry.mSettings = before;
    entry.mSettingsHeld = held;
    entry.mState = EntryState::Done;
    gState.mChanged.notify_all();
}

void RunWorker(const DecodeAhead::Plan* plan)
{
    tIsWorker = true;
    if (plan != nullptr) {
        std::vector<ImageRequest> planned;
        try {
            planned = (*plan)();
        } catch (const std::exception&) {
            // Nothing is decoded ahead: every load decodes for itself.
        }
        Enqueue(std::move(planned));
    }
    while (Entry* entry = ClaimNext())
        Decode(*entry);
}

/// Adds a worker running plan (none: only decoding); false when the system
/// has no thread to spare, and the workers already there decode on alone.
bool AddWorker(const std::shared_ptr<DecodeAhead::Plan>& plan)
{
    try {
        gState.mWorkers.emplace_back([plan] { RunWorker(plan.get()); });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void StopAtExit()
{
    DecodeAhead::Stop();
}

} // namespace

bool DecodeAhead::Start(Plan plan, int threads)
{
    std::lock_guard startLock(gStartStopMutex);
    if (gRunning.load())
        return false;
    static const bool atExit = std::atexit(StopAtExit) == 0;
    (void)atExit;
    {
        std::lock_guard lock(gState.mMutex);
        gState.mEntries.clear();
        gState.mIndex.clear();
        gState.mNext = 0;
        gState.mPlanned = false;
        gState.mStopping = false;
        ++gState.mGeneration;
    }
    // The plan lives as long as the first worker, which alone reads it.
    auto shared = std::make_shared<Plan>(std::move(plan));
    threads = std::clamp(threads, 1, kMaxThreads);
    // Without the worker that plans nothing is decoded ahead: every load decodes for itself.
    if (!AddWorker(shared))
        return false;
    for (int i = 1; i < threads && AddWorker(nullptr); ++i) {
    }
    gRunning = true;
    return true;
}

void DecodeAhead::Widen(int threads)
{
    std::lock_guard startLock(gStartStopMutex);
    if (!gRunning.load())
        return;
    const size_t wanted = static_cast<size_t>(std::clamp(threads, 1, kMaxThreads));
    std::lock_guard lock(gState.mMutex);
    while (gState.mWorkers.size() < wanted && AddWorker(nullptr)) {
    }
}

void DecodeAhead::Stop()
{
    std::lock_guard startLock(gStartStopMutex);
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(gState.mMutex);
        gState.mStopping = true;
        gState.mChanged.notify_all();
        workers.swap(gState.mWorkers);
    }
    for (std::thread& worker : workers)
        worker.join();
    std::lock_guard lock(gState.mMutex);
    gState.mEntries.clear();
    gState.mIndex.clear();
    gState.mNext = 0;
    gRunning = false;
}

std::unique_ptr<ImageLib::Image> DecodeAhead::Take(ImageRequest& request, bool& found)
{
    found = false;
    if (!gRunning.load() || tIsWorker)
        return nullptr;
    const std::string key = KeyOf(request);
    std::unique_lock lock(gState.mMutex);
    const int generation = gState.mGeneration;
    gState.mChanged.wait(lock, [] { return gState.mPlanned || gState.mStopping; });
    const auto it = gState.mIndex.find(key);
    if (gState.mStopping || it == gState.mIndex.end())
        return nullptr;
    Entry& entry = gState.mEntries[it->second];
    // A stop clears the entries (and a start makes new ones): those are read first.
    const auto settled = [&] {
        return gState.mStopping || gState.mGeneration != generation || entry.mState != EntryState::Decoding;
    };
    gState.mChanged.wait(lock, settled);
    if (gState.mGeneration != generation)
        return nullptr;
    const bool done = entry.mState == EntryState::Done;
    if (gState.mStopping || entry.mState == EntryState::Taken)
        return nullptr;
    entry.mState = EntryState::Taken;
    if (!done || !entry.mSettingsHeld || entry.mSettings != LoaderSettings::Now())
        return nullptr;
    found = true;
    request.mErrorText = entry.mRequest.mErrorText;
    request.mFoundName = entry.mRequest.mFoundName;
    return std::move(entry.mResult);
}

int DecodeAhead::DefaultThreads()
{
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, kMaxThreads);
}

} // namespace Kova
