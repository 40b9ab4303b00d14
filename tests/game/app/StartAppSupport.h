#pragma once
// The game's application for tests: SDL's dummy drivers, a private user-data
// folder, no command line, software drawing, and the two ways out of the
// program (the end with a status, the retry box) turned into things a test
// can watch.

#include "KovaAppFramework/audio/DecodedSoundStore.h"
#include "KovaAppFramework/graphics/imagelib/DecodedImageStore.h"
#include "game/app/MyApp.h"
#include "tests/kova/app/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace KovaTest {

/// Thrown where the program would have ended.
struct ProgramEnded {
    int mStatus;
};

/// A retry box that was shown: its text and title.
struct RetryBoxShown {
    std::string mText;
    std::string mTitle;
};

class StartApp : private DummyDriverEnvironment, public Kova::MyApp {
public:
    StartApp()
    {
        mCommandLineParsed = true;
        mDefaultIs3D = false;
        // A test program starts the game many times: each unchanged picture
        // and sound file is decoded once per process, every start gets its own copy.
        Kova::ImageLib::gKeepDecodedImages = true;
        Kova::gKeepDecodedSounds = true;
        KeepFreedMemory();
        // A message box would wait for a person: note it and answer OK.
        Kova::gMessageBoxHook = [this](const Kova::DualString& text, const Kova::DualString&, int) {
            mMessages.push_back(text.ToNarrow());
            return 1;
        };
    }
    ~StartApp() override { Kova::gMessageBoxHook = nullptr; }
    void EndProgram(int status) override { throw ProgramEnded{status}; }
    int AskRetry(const Kova::DualString& text, const Kova::DualString& title) override
    {
        mBoxes.push_back({text.ToNarrow(), title.ToNarrow()});
        return mAnswer ? mAnswer(mBoxes.back()) : Kova::MsgBoxResult_Cancel;
    }

    /// Each start frees and allocates the same large pictures again: freed
    /// memory stays in the process instead of going back to the system and
    /// faulting in anew, page by page, at the next start.
    static void KeepFreedMemory()
    {
        static const bool kept = mallopt(M_MMAP_THRESHOLD, 32 << 20) && mallopt(M_TRIM_THRESHOLD, 1 << 30);
        (void)kept;
    }

    std::vector<RetryBoxShown> mBoxes;
    /// Texts of the plain message boxes shown.
    std::vector<std::string> mMessages;
    /// Answers each retry box; none: Cancel.
    std::function<int(const RetryBoxShown&)> mAnswer;
};

/// Runs the test in a folder and goes back at the end.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder) : mOld(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(mOld); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path mOld;
};

} // namespace KovaTest
