#pragma once
// A sound manager for tests that plays nothing and writes down every sound
// that is started or given up, with its volume, pitch and pan and the
// application's update count at the time.

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/audio/SoundManager.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace KovaTest {

/// What happened to one sound instance.
struct SoundRecord
{
    int mSoundId = -1;
    double mVolume = 1.0;
    double mPitch = 0.0;
    int mPan = 0;
    /// The application's update count when it was started or given up.
    int mUpdate = -1;
    bool mPlayed = false;
    bool mReleased = false;
    bool mLooping = false;
    bool mAutoRelease = false;
};

/// Every id answers with an instance unless it is listed as not loaded.
class RecordingSoundManager : public Kova::SoundManager
{
public:
    Kova::SoundInstance* GetSoundInstance(int id) override
    {
        if (id < 0 || mUnloaded.count(id))
            return nullptr;
        mInstances.push_back(std::make_unique<Instance>(id));
        return mInstances.back().get();
    }

    /// The instances handed out, in order.
    std::vector<SoundRecord> Records() const
    {
        std::vector<SoundRecord> out;
        for (const auto& instance : mInstances)
            out.push_back(instance->mRecord);
        return out;
    }

    /// The ids of the sounds started, in order.
    std::vector<int> PlayedIds() const
    {
        std::vector<int> out;
        for (const auto& instance : mInstances)
            if (instance->mRecord.mPlayed)
                out.push_back(instance->mRecord.mSoundId);
        return out;
    }

    /// The started sounds as "id@update" words, for comparing whole runs.
    std::string PlayedLog() const
    {
        std::string out;
        for (const auto& instance : mInstances)
            if (instance->mRecord.mPlayed)
                out += std::to_string(instance->mRecord.mSoundId) + "@" +
                       std::to_string(instance->mRecord.mUpdate) + " ";
        return out;
    }

    void Clear() { mInstances.clear(); }

    /// Ids that have no sound.
    std::set<int> mUnloaded;

private:
    static int Now() { return Kova::gKovaApp ? int(Kova::gKovaApp->mUpdateCount) : -1; }

    class Instance : public Kova::SoundInstance
    {
    public:
        explicit Instance(int id) { mRecord.mSoundId = id; }
        void Release() override
        {
            mRecord.mReleased = true;
            mRecord.mUpdate = Now();
        }
        void SetBaseVolume(double) override {}
        void SetBasePan(int) override {}
        void AdjustPitch(double semitones) override { mRecord.mPitch += semitones; }
        void SetVolume(double volume) override { mRecord.mVolume = volume; }
        void SetPan(int pan) override { mRecord.mPan = pan; }
        bool Play(bool looping, bool autoRelease) override
        {
            mRecord.mPlayed = true;
            mRecord.mLooping = looping;
            mRecord.mAutoRelease = autoRelease;
            mRecord.mUpdate = Now();
            return true;
        }
        bool PlayOnce(bool, bool autoRelease) override { return Play(false, autoRelease); }
        void Stop(bool) override {}
        bool IsPlaying() override { return false; }
        bool IsReleased() override { return mRecord.mReleased; }
        double GetVolume() override { return mRecord.mVolume; }
        void SetAutoRelease(bool autoRelease) override { mRecord.mAutoRelease = autoRelease; }
        bool IsAutoRelease() override { return mRecord.mAutoRelease; }

        SoundRecord mRecord;
    };

    std::vector<std::unique_ptr<Instance>> mInstances;
};

/// Puts a recording sound manager into the application for the length of
/// the scope and takes it out again (the application would delete it).
class ScopedRecordingSounds
{
public:
    explicit ScopedRecordingSounds(Kova::KovaAppBase& app) : mApp(app), mSaved(app.mSoundManager)
    {
        app.mSoundManager = &mSounds;
    }
    ~ScopedRecordingSounds() { mApp.mSoundManager = mSaved; }
    ScopedRecordingSounds(const ScopedRecordingSounds&) = delete;
    ScopedRecordingSounds& operator=(const ScopedRecordingSounds&) = delete;

    RecordingSoundManager mSounds;

private:
    Kova::KovaAppBase& mApp;
    Kova::SoundManager* mSaved;
};

} // namespace KovaTest
