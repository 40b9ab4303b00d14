#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AudioTestAccess.h"
#include "AudioTestSounds.h"
#include "KovaAppFramework/audio/AudioLibrary.h"
#include "OruLib/FileUtil.h"
#include "OruLib/MemFile.h"
#include "OruLib/PFile.h"

namespace Kova::AudioTest {

// A pak held in memory: entries are handed out as memory files that own a
// copy of their bytes, the way compressed pak entries are.
class MemoryPak : public PakInterface {
public:
    std::map<std::string, std::vector<uint8_t>> mFiles;
    int mTime = 1000;

    PFILE* Open(const std::string& path, const char* mode, bool noFallback) override
    {
        auto it = mFiles.find(path);
        if (it == mFiles.end())
            return noFallback ? nullptr : PFileOpenDisk(path, mode);
        auto* copy = new uint8_t[it->second.size()];
        std::memcpy(copy, it->second.data(), it->second.size());
        return MemFile::Create(copy, int(it->second.size()), mode, true);
    }
    int GetFileTime(const std::string& path) override { return mFiles.count(path) ? mTime : Kova::GetFileTime(path); }
    bool FindInPak(const std::string&, std::string&, int&, int&) override { return false; }

private:
    static PFILE* PFileOpenDisk(const std::string& path, const char* mode)
    {
        PakInterface* saved = gPakInterface;
        gPakInterface = nullptr;
        PFILE* file = PFileOpen(path, mode);
        gPakInterface = saved;
        return file;
    }
};

// Deviceless output (pulled with Pull), a scratch folder for sound files and
// the decoded-sound cache, and no pak unless a test installs one.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        AudioSetDeviceless(true);
        mDir = testing::TempDir() + "kova_audio_" + std::to_string(getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir + "sounds");
        SetCacheFolder(mDir + "cache/");
    }
    void TearDown() override
    {
        gPakInterface = nullptr;
        AudioSetDeviceless(false);
        std::filesystem::remove_all(mDir);
    }

    // Pulls stereo frames from the output.
    static std::vector<int16_t> Pull(int frames)
    {
        std::vector<int16_t> out(size_t(frames) * 2);
        AudioRender(out.data(), frames);
        return out;
    }

    std::string mDir;
};

} // namespace Kova::AudioTest
