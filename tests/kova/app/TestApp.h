#pragma once
// An application for tests: SDL's dummy video driver, a private data folder,
// no command line, and a platform whose clock only moves when told to.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/platform/sdl/PlatformSDL.h"

namespace KovaTest {

/// Sets the environment before SDL starts.
struct DummyDriverEnvironment {
    DummyDriverEnvironment()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("KOVA_DATA_DIR", (std::string(::testing::TempDir()) + "kova_app_data").c_str(), 0);
    }
};

/// The SDL platform with a clock that advances only through Delay and Advance.
class FakeClockPlatform : public Kova::PlatformSDL {
public:
    explicit FakeClockPlatform(Kova::KovaAppBase* app) : PlatformSDL(app) { SetCommandLineArgs({"test"}); }

    /// The time; a loop that keeps asking without sleeping sees it move on by 1 ms,
    /// as a real clock would while the loop spins out a sub-millisecond wait.
    uint32_t GetTicks() override
    {
        if (mNow != mLastAnswer) {
            mLastAnswer = mNow;
            mSameAnswers = 0;
        } else if (++mSameAnswers >= 20) {
            mLastAnswer = ++mNow;
            mSameAnswers = 0;
        }
        return mNow;
    }
    void Delay(uint32_t ms) override
    {
        mNow += ms;
        mSlept += ms;
    }
    void Advance(uint32_t ms) { mNow += ms; }
    bool IsMouseInWindow(bool /*checkFocus*/) override { return mMouseInside; }
    void CaptureMouse() override { ++mCaptures; }
    void ReleaseMouse() override { ++mReleases; }

    uint32_t mNow = 1000;
    uint32_t mLastAnswer = 0;
    int mSameAnswers = 0;
    uint32_t mSlept = 0;
    bool mMouseInside = true;
    int mCaptures = 0;
    int mReleases = 0;
};

/// A KovaAppBase on the fake clock.
class TestApp : private DummyDriverEnvironment, public Kova::KovaAppBase {
public:
    TestApp()
    {
        mPlatform.reset(); // the old platform goes first, as it must
        mClock = new FakeClockPlatform(this);
        mPlatform.reset(mClock);
        mAutoStartLoadingThread = false;
    }

    FakeClockPlatform* mClock;
};

} // namespace KovaTest
