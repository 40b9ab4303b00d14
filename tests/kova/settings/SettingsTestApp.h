#pragma once
// The test application for settings, user files and demos: a data folder of
// its own per test (so parallel tests never share registry.bin), a registry
// key, and a command line the test chooses.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OruLib/FileUtil.h"
#include "tests/kova/app/TestApp.h"

namespace KovaTest {

/// The fake-clock platform with a chosen command line and clipboard.
class ScriptPlatform : public FakeClockPlatform {
public:
    using FakeClockPlatform::FakeClockPlatform;
    using PlatformSDL::SetCommandLineArgs;
    std::string GetClipboardText() override
    {
        ++mClipboardReads;
        return mClipboard;
    }

    std::string mClipboard;
    int mClipboardReads = 0;
};

/// The data folder of the running test, emptied; KOVA_DATA_DIR points at it.
inline std::string FreshDataFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    std::string folder = std::string(::testing::TempDir()) + "kova_settings_" + name + "/";
    Kova::CreateFolders(folder);
    Kova::DeleteFolderFiles(folder);
    setenv("KOVA_DATA_DIR", folder.c_str(), 1);
    return folder;
}

/// The whole file's bytes; empty when it cannot be read.
inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A test application with a registry key. Making a platform ends the
/// previous one, which saves and unloads the registry, so unless the test runs
/// Init itself (startPlatform false) the platform is started here and the
/// registry read again.
class SettingsApp : public TestApp {
public:
    explicit SettingsApp(const std::vector<std::string>& args = {"test"}, bool startPlatform = true)
    {
        mPlatform.reset(); // the old platform goes first, as it must
        mScript = new ScriptPlatform(this);
        mScript->SetCommandLineArgs(args);
        mClock = mScript;
        mPlatform.reset(mScript);
        mRegKey = "Kelvo\\SettingsTest";
        mProductVersion = "1.0.test";
        if (startPlatform)
            mPlatform->Init();
    }

    ScriptPlatform* mScript;
};

} // namespace KovaTest
