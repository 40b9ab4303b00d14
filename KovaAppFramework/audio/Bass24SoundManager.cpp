/*
 * Loads sound effects as library samples and plays them through channels. Bass24SoundInfo owns a
 * sample, and CreateInstance takes a channel from it for a Bass24SoundInstance, which frees that
 * channel when destroyed but only borrows the sample handle. An instance keeps its own pause flag
 * next to the channel's state, and Play and Stop use it to choose between resuming and restarting.
 * The manager holds one use of the shared output for its whole life.
 */
#include "KovaAppFramework/audio/Bass24SoundManager.h"

#include <cmath>
#include <vector>

#include "KovaAppFramework/audio/Bass24Audio.h"
#include "OruLib/MemFile.h"
#include "OruLib/PFile.h"

namespace Kova {
namespace {

constexpr int kMaxPlaybacks = 1000;

// Reads a whole pak file into a sample; a memory file that owns its block
// hands it over without a copy.
AudioSample LoadFromPakFile(PFILE* file)
{
    MemFile* memory = file->AsMemFile();
    if (memory && memory->mOwnsData) {
        uint8_t* data = memory->mData;
        auto size = uint32_t(memory->mSize);
        // Ownership is taken before the close so that closing the file leaves the block alive; it
        // is then deleted here once the sample is loaded. The block must come from new[].
        memory->mOwnsData = false;
        PFileClose(file);
        AudioSample sample = AudioSampleLoad(data, size, kMaxPlaybacks);
        delete[] data;
        return sample;
    }
    file->Seek(0, SEEK_END);
    int size = file->Tell();
    file->Seek(0, SEEK_SET);
    std::vector<uint8_t> bytes(size_t(std::max(size, 0)));
    // An empty file or a short read gives 0, so no partial sample is loaded.
    bool ok = size > 0 && file->Read(bytes.data(), 1, size) == size;
    PFileClose(file);
    return ok ? AudioSampleLoad(bytes.data(), uint32_t(size), kMaxPlaybacks) : 0;
}

} // namespace

Bass24SoundInfo::~Bass24SoundInfo()
{
    FreeData();
}

void Bass24SoundInfo::FreeData()
{
    if (mSample)
        AudioSampleFree(mSample);
    // Clearing the handle makes a second call harmless, such as the destructor's after an explicit
    // FreeData.
    mSample = 0;
}

bool Bass24SoundInfo::LoadFile(const std::string& path)
{
    PFILE* file = gPakInterface ? gPakInterface->Open(path, "rb", true) : nullptr;
    mSample = file ? LoadFromPakFile(file) : AudioSampleLoadFile(path, kMaxPlaybacks);
    return mSample != 0;
}

int Bass24SoundInfo::GetByteSize()
{
    AudioSampleInfo info;
    return mSample && AudioSampleGetInfo(mSample, info) ? int(info.mLength) : 0;
}

bool Bass24SoundInfo::GetFormat(uint32_t& length, int& channels, int& frequency, int& bits)
{
    AudioSampleInfo info;
    if (!mSample || !AudioSampleGetInfo(mSample, info))
        return false;
    length = info.mLength;
    channels = info.mChannels;
    frequency = info.mFrequency;
    bits = info.mEightBit ? 8 : info.mFloat ? 32 : 16;
    return true;
}

bool Bass24SoundInfo::WritePcmData(std::FILE* file, uint32_t length)
{
    AudioSampleInfo info;
    // AudioSampleGetData is given no buffer size, so the length must match the sample exactly
    // before the buffer is made from it.
    if (!AudioSampleGetInfo(mSample, info) || info.mLength != length)
        return false;
    std::vector<uint8_t> data(length);
    if (!AudioSampleGetData(mSample, data.data()))
        return false;
    return std::fwrite(data.data(), 1, length, file) == length;
}

Bass24SoundInstance::Bass24SoundInstance(Bass24SoundManager* manager, AudioChannel channel, AudioSample sample)
    : mManager(manager), mChannel(channel), mSample(sample)
{
}

Bass24SoundInstance::~Bass24SoundInstance()
{
    AudioChannelFree(mChannel);
}

void Bass24SoundInstance::AdjustPitch(double semitones)
{
    AudioSampleInfo info;
    if (!AudioSampleGetInfo(mSample, info))
        return;
    // The factor is the twelfth root of two, one semitone: 12 semitones turn 22050 Hz into about
    // 44100 Hz. It starts from the sample's own rate, so repeated calls do not add up.
    float frequency = float(info.mFrequency) * std::pow(1.0594631f, float(semitones));
    AudioChannelSetAttribute(mChannel, AudioAttribute::Frequency, frequency);
}

// After Stop(false) this resumes in place and keeps the earlier loop setting; otherwise it
// restarts and applies the new one. mAutoRelease is set after Stop, which clears it.
bool Bass24SoundInstance::Play(bool looping, bool autoRelease)
{
    const bool resume = mPaused;
    if (resume)
        mPaused = false;
    else
        Stop(true);
    mAutoRelease = autoRelease;
    mHasPlayed = true;
    if (!resume)
        AudioChannelSetLoop(mChannel, looping);
    AudioChannelPlay(mChannel, !resume);
    return true;
}

// Both forms only pause the channel. With rewind, mPaused stays false, and the next Play does the
// actual return to the start.
void Bass24SoundInstance::Stop(bool rewind)
{
    mPaused = !rewind;
    mAutoRelease = false;
    AudioChannelPause(mChannel);
}

bool Bass24SoundInstance::IsPlaying()
{
    if (!mHasPlayed || mPaused)
        return false;
    ChannelState state = AudioChannelIsActive(mChannel);
    // A stalled channel is short of data but not at its end, so it still counts as playing.
    return state == ChannelState::Playing || state == ChannelState::Stalled;
}

void Bass24SoundInstance::ApplyVolume()
{
    // The three volumes multiply: 0.5 * 0.8 * 0.5 gives 0.2. A change to one of them reaches the
    // channel only through this call.
    float volume = float(mBaseVolume * mVolume * mManager->mMasterVolume);
    AudioChannelSetAttribute(mChannel, AudioAttribute::Volume, volume);
}

bool Bass24SoundInstance::UsesSound(DefSoundInfo* info)
{
    return mSample == static_cast<Bass24SoundInfo*>(info)->mSample;
}

Bass24SoundManager::Bass24SoundManager()
{
    if (Bass24Startup())
        CreateTables();
}

Bass24SoundManager::~Bass24SoundManager()
{
    DestroyTables(); // before the output stops: instances and samples free their channels
    Bass24Shutdown();
}

DefSoundInstance* Bass24SoundManager::CreateInstance(DefSoundInfo* info)
{
    auto* bassInfo = static_cast<Bass24SoundInfo*>(info);
    AudioChannel channel = AudioSampleGetChannel(bassInfo->mSample);
    // Without a channel no instance is made, so callers must expect null.
    return channel ? new Bass24SoundInstance(this, channel, bassInfo->mSample) : nullptr;
}

void Bass24SoundManager::PauseAll(bool paused)
{
    Bass24PauseAll(paused);
}

} // namespace Kova
