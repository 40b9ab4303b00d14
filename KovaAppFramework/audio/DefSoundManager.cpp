/*
 * Keeps a table of sounds by id and a table of instance slots, and connects them. LoadSound
 * registers a path and either decodes the file or, when deferred, only records where it is.
 * GetSoundInstance decodes what is still missing, takes a free slot and builds an instance there.
 * Encoded sources pass through a WAV cache on disk, matched by file time. CreateTables must run
 * first, since ids are refused until then, and finished instances are deleted only when a later
 * call looks for them.
 */
#include "KovaAppFramework/audio/DefSoundManager.h"

#include <cstring>
#include <mutex>

#include "KovaAppFramework/audio/SoundAppLink.h"
#include "OruLib/FileUtil.h"
#include "OruLib/PFile.h"
#include "OruLib/TextUtil.h"

namespace Kova {

int32_t SoundFileTime(const std::string& path)
{
    return gPakInterface ? gPakInterface->GetFileTime(path) : GetFileTime(path);
}

DefSoundManager::~DefSoundManager()
{
    DestroyTables();
}

void DefSoundManager::CreateTables()
{
    // Every id gets its info object here and keeps it until DestroyTables, so code that has
    // checked an id can use the entry without a null test.
    mSounds.resize(size_t(mNumSounds));
    for (DefSoundInfo*& info : mSounds)
        info = CreateSoundInfo();
    mChannels.assign(size_t(mNumChannels), nullptr);
    mMasterVolume = 1.0;
    mLastCleanupTick = 0;
    mInitialized = true;
}

void DefSoundManager::DestroyTables()
{
    // Makes a second call harmless, such as the destructor's after a back end has already torn the
    // tables down.
    if (!mInitialized)
        return;
    // Instances go before the sounds they play. mInitialized must stay true through ReleaseSounds,
    // because ReleaseSound refuses every id once it is false.
    ReleaseChannels();
    ReleaseSounds();
    for (DefSoundInfo* info : mSounds)
        delete info;
    mSounds.clear();
    mChannels.clear();
    mInitialized = false;
}

bool DefSoundManager::LoadSound(int id, const std::string& path)
{
    if (!ValidId(id))
        return false;
    ReleaseSound(id);
    DefSoundInfo* info = mSounds[size_t(id)];
    // Set after ReleaseSound, which clears the name. It stays set when the load fails, so the id
    // then counts as taken; the overload that picks the id releases it again.
    info->mName = path;
    info->mLastUsed = SoundAppUpdateCount();
    return LoadSoundFile(path, info, SoundDeferredLoading());
}

// A failed load frees the id again, so asking for the same path later tries
// anew instead of answering with an id that has no sound.
int DefSoundManager::LoadSound(const std::string& path)
{
    if (!mInitialized)
        return -1;
    // Held over both the search and the registration, so two threads asking here for one path
    // cannot register it twice or take the same free id.
    std::lock_guard lock(SoundAppMutex());
    for (int id = 0; id < mNumSounds; ++id)
        if (mSounds[size_t(id)]->mName == path)
            return id;
    // Searches from the top down while GetFreeSoundId searches from the bottom up, so the two draw
    // from opposite ends of the table.
    for (int id = mNumSounds - 1; id >= 0; --id) {
        if (!mSounds[size_t(id)]->mName.empty())
            continue;
        if (LoadSound(id, path))
            return id;
        ReleaseSound(id);
        return -1;
    }
    return -1;
}

bool DefSoundManager::LoadSoundFile(const std::string& path, DefSoundInfo* info, bool deferred)
{
    deferred = deferred && mAllowDeferredLoad;
    std::string folder, name, extension;
    PathSplit(path, folder, name, extension, true);
    const std::string base = folder + name;
    if (extension.empty()) {
        // An Ogg file is preferred when both kinds exist under the same name.
        if (SoundFileTime(base + ".ogg") != 0)
            extension = ".ogg";
        else if (SoundFileTime(base + ".wav") != 0)
            extension = ".wav";
        else
            return false;
    }
    const std::string full = base + extension;
    // A WAV file needs no decoded copy. This test also ends the recursion from LoadThroughCache,
    // whose cache paths end in .wav.
    if (mUseWavCache && extension != ".wav")
        return LoadThroughCache(base, full, info, deferred);
    if (!deferred)
        return info->LoadAndRemember(full);
    // Only existence is checked here. mLoaded stays false, which makes GetSoundInstance decode the
    // file on first use.
    if (SoundFileTime(full) == 0)
        return false;
    info->mFilePath = full;
    return true;
}

// The cached WAV is used while its time equals the source's; otherwise the
// source is decoded now and the cache (re)written.
bool DefSoundManager::LoadThroughCache(const std::string& base, const std::string& full, DefSoundInfo* info,
                                       bool deferred)
{
    const std::string cache = CachePathFor(base);
    const int32_t sourceTime = SoundFileTime(full);
    if (sourceTime == 0)
        return false;
    // The cache time is read from disk directly, not through the pak. If the cached file cannot be
    // loaded, control falls through to decoding the source.
    if (GetFileTime(cache) == sourceTime && LoadSoundFile(cache, info, deferred))
        return true;
    if (!info->LoadAndRemember(full))
        return false;
    // Once the copy is written, a reload after Unload reads the WAV instead of decoding again. A
    // failed write still counts as a successful load, and mFilePath stays at the source.
    if (WriteWavFile(info, cache, sourceTime))
        info->mFilePath = cache;
    return true;
}

// Splits at both kinds of slash and drops empty, "." and ".." parts, so the result cannot climb
// out of the cache folder. For example, "../sounds//hit" becomes "sounds/hit.wav" below that
// folder.
std::string DefSoundManager::CachePathFor(const std::string& base)
{
    std::string relative;
    size_t start = 0;
    while (start <= base.size()) {
        size_t end = base.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = base.size();
        std::string part = base.substr(start, end - start);
        if (!part.empty() && part != "." && part != "..")
            relative += (relative.empty() ? "" : "/") + part;
        start = end + 1;
    }
    return GetCacheFolder() + relative + ".wav";
}

namespace {

// Writes byte by byte, low byte first, so the result does not depend on the machine's byte order.
void Put16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v)
{
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

// The 44-byte RIFF header of a PCM WAV file, little-endian.
void MakeWavHeader(uint8_t* h, uint32_t length, int channels, int frequency, int bits)
{
    // Bytes per sample frame: 16 bits in 2 channels give 32 / 8 = 4, so at 44100 Hz the byte rate
    // below is 176400.
    const uint32_t blockAlign = uint32_t(bits * channels) / 8;
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 header bytes plus the data.
    Put32(h + 4, length + 36);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);
    Put16(h + 22, uint32_t(channels));
    Put32(h + 24, uint32_t(frequency));
    Put32(h + 28, uint32_t(frequency) * (blockAlign & 0xFFFF));
    Put16(h + 32, blockAlign);
    Put16(h + 34, uint32_t(bits));
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, length);
}

} // namespace

bool DefSoundManager::WriteWavFile(DefSoundInfo* info, const std::string& path, int32_t sourceTime)
{
    uint32_t length = 0;
    int channels = 0, frequency = 0, bits = 0;
    // Asked before the file is opened, so a sound without decoded data leaves no empty file
    // behind.
    if (!info->GetFormat(length, channels, frequency, bits))
        return false;
    CreateFolders(PathFolder(path, false));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    uint8_t header[44];
    MakeWavHeader(header, length, channels, frequency, bits);
    bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header && info->WritePcmData(file, length);
    // fclose stands first so that it runs even after a failed write. Its own result counts too,
    // because buffered data may fail to reach the disk only then.
    ok = std::fclose(file) == 0 && ok;
    // The time is stamped last, after closing, since writing would change it. LoadThroughCache
    // accepts the file by this time alone, so a copy that is incomplete or cannot be stamped is
    // removed.
    if (ok && SetFileTime(path, sourceTime))
        return true;
    (void)RemoveFile(path);
    return false;
}

void DefSoundManager::ReleaseSound(int id)
{
    if (!ValidId(id))
        return;
    DefSoundInfo* info = mSounds[size_t(id)];
    // A free id is not reset, so a base volume or pan set before its first LoadSound survives that
    // load.
    if (!info->mName.empty() || info->mLoaded)
        info->Reset();
}

void DefSoundManager::ReleaseSounds()
{
    for (int id = 0; id < mNumSounds; ++id)
        ReleaseSound(id);
}

void DefSoundManager::ReleaseChannels()
{
    for (DefSoundInstance*& instance : mChannels) {
        delete instance;
        instance = nullptr;
    }
}

void DefSoundManager::SetVolume(double volume)
{
    mMasterVolume = volume;
    for (DefSoundInstance* instance : mChannels)
        if (instance)
            instance->ApplyVolume();
}

bool DefSoundManager::SetBaseVolume(int id, double volume)
{
    if (!ValidId(id))
        return false;
    // Reaches only instances created later; GetSoundInstance copies the value into each new one.
    mSounds[size_t(id)]->mBaseVolume = volume;
    return true;
}

bool DefSoundManager::SetBasePan(int id, int pan)
{
    if (!ValidId(id))
        return false;
    mSounds[size_t(id)]->mBasePan = pan;
    return true;
}

SoundInstance* DefSoundManager::GetSoundInstance(int id)
{
    if (!ValidId(id))
        return nullptr;
    // The slot is found before anything is decoded, so no decoding is wasted when all slots are
    // busy.
    int slot = FindFreeChannel();
    DefSoundInfo* info = mSounds[size_t(id)];
    if (slot < 0 || info->mName.empty())
        return nullptr;
    info->mLastUsed = SoundAppUpdateCount();
    if (!info->mLoaded) {
        if (info->mFilePath.empty())
            return nullptr;
        // Passes false for deferred, since the data is needed now. mLoaded is tested as well
        // because a successful return may mean only that the file was recorded.
        if (!LoadSoundFile(info->mFilePath, info, false) || !info->mLoaded)
            return nullptr;
    }
    DefSoundInstance* instance = CreateInstance(info);
    if (!instance)
        return nullptr;
    instance->mSoundId = id;
    instance->SetBasePan(info->mBasePan);
    instance->SetBaseVolume(info->mBaseVolume);
    mChannels[size_t(slot)] = instance;
    return instance;
}

// Reclaims finished instances at most once a second, then takes the first
// empty or released slot.
int DefSoundManager::FindFreeChannel()
{
    uint32_t now = TickCount();
    // Unsigned subtraction stays right when the tick counter wraps: from 4294967000 to 500 it
    // gives 796, so no cleanup is due yet.
    if (now - mLastCleanupTick > 1000) {
        ReleaseFinishedInstances();
        mLastCleanupTick = now;
    }
    for (size_t slot = 0; slot < mChannels.size(); ++slot) {
        DefSoundInstance*& instance = mChannels[slot];
        // IsReleased can itself release an instance that has finished playing, so its slot is
        // usable even between the cleanups.
        if (instance && !instance->IsReleased())
            continue;
        delete instance;
        instance = nullptr;
        return int(slot);
    }
    return -1;
}

void DefSoundManager::ReleaseFinishedInstances()
{
    for (DefSoundInstance*& instance : mChannels) {
        if (!instance || !instance->IsReleased())
            continue;
        delete instance;
        instance = nullptr;
    }
}

void DefSoundManager::ReleaseAutoReleaseInstances(int id)
{
    if (!ValidId(id))
        return;
    for (DefSoundInstance*& instance : mChannels) {
        if (!instance || instance->mSoundId != id || !instance->IsAutoRelease())
            continue;
        instance->Release();
        delete instance;
        instance = nullptr;
    }
}

void DefSoundManager::PreloadSound(int id)
{
    // Getting an instance forces the decoding; releasing it at once lets its slot be reused. This
    // needs a free slot, so with all of them busy nothing is loaded.
    if (SoundInstance* instance = GetSoundInstance(id))
        instance->Release();
}

void DefSoundManager::StopAllSounds()
{
    for (DefSoundInstance* instance : mChannels) {
        if (!instance)
            continue;
        // Saved and put back so that each instance keeps its setting whatever the back end's Stop
        // does to it.
        bool autoRelease = instance->IsAutoRelease();
        instance->Stop(true);
        instance->SetAutoRelease(autoRelease);
    }
}

int DefSoundManager::GetFreeSoundId()
{
    for (int id = 0; id < int(mSounds.size()); ++id)
        if (mSounds[size_t(id)]->mName.empty())
            return id;
    return -1;
}

int DefSoundManager::GetNumSounds()
{
    int count = 0;
    for (DefSoundInfo* info : mSounds)
        count += info->mName.empty() ? 0 : 1;
    return count;
}

int DefSoundManager::GetSoundBytes()
{
    int bytes = 0;
    for (DefSoundInfo* info : mSounds)
        bytes += info->GetByteSize();
    return bytes;
}

bool DefSoundManager::IsSoundInUse(DefSoundInfo* info)
{
    for (DefSoundInstance* instance : mChannels)
        if (instance && instance->UsesSound(info) && instance->IsPlaying())
            return true;
    return false;
}

// Each sound counts once: when last used inside the range, or when the range
// reaches the present and the sound is playing now.
int DefSoundManager::GetSoundBytesUsedBetween(int from, int to)
{
    // With a range of 100 to 200 and the count at 200, a sound last used at 50 still counts if it
    // is playing. At count 300 it would not.
    const bool reachesNow = to >= SoundAppUpdateCount();
    int bytes = 0;
    for (DefSoundInfo* info : mSounds) {
        bool inRange = info->mLastUsed >= from && info->mLastUsed < to;
        if (inRange || (reachesNow && IsSoundInUse(info)))
            bytes += info->GetByteSize();
    }
    return bytes;
}

// A sound held by any live instance stays: unloading it would cut off a
// paused loop that its owner means to resume.
void DefSoundManager::CollectPurgeableSounds(std::vector<SoundPurgeCandidate>& list)
{
    if (!mAllowDeferredLoad || !mInitialized)
        return;
    // Even a finished instance would hold its sound, so those are cleared away first.
    ReleaseFinishedInstances();
    for (DefSoundInfo* info : mSounds) {
        if (!info->mLoaded || info->GetByteSize() == 0)
            continue;
        bool held = false;
        for (DefSoundInstance* instance : mChannels)
            held = held || (instance && instance->UsesSound(info));
        if (held)
            continue;
        // The callback keeps a plain pointer to the info, so it must not run after DestroyTables.
        // It reads the size before Unload frees the data, and the id stays registered, so the next
        // use loads the sound again.
        list.push_back({info->mLastUsed, info, [info] {
                            int bytes = info->GetByteSize();
                            info->Unload();
                            return bytes;
                        }});
    }
}

bool DefSoundManager::CopySoundsFrom(SoundManager* other)
{
    auto* source = dynamic_cast<DefSoundManager*>(other);
    if (!mInitialized || !source)
        return false;
    // Registers the same paths under the same ids, with this manager's own cache and deferral
    // settings. A sound that fails to load does not stop the rest.
    for (size_t id = 0; id < source->mSounds.size() && int(id) < mNumSounds; ++id)
        if (!source->mSounds[id]->mName.empty())
            (void)LoadSound(int(id), source->mSounds[id]->mName);
    return true;
}

} // namespace Kova
