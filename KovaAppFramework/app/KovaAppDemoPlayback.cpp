// Demo playback: the recorded commands are replayed at the updates they were
// recorded at, and the application's demo-aware operations take their results
// from the stream. A stream that ends before the run does, or that no longer
// matches what the run asks of it, ends the run with status 1 and says where:
// no answer made up without the stream reaches the game (which would then
// report whole save files as unreadable, or wait for ever for the next command).

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "KovaAppFramework/app/DemoPlayback.h"
#include "KovaAppFramework/app/DemoStream.h"
#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/platform/SaveNotices.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "OruLib/FileUtil.h"
#include "OruLib/MersenneTwister.h"

namespace Kova {

std::string DemoEndsText(const KovaAppBase& app)
{
    // The update count never passes the recorded length while the stream
    // lasts: ending there, only the last update's own commands are lost.
    if (app.mUpdateCount >= app.mDemoLength)
        return "It is cut short: the last commands it recorded, those of its last update " +
               std::to_string(app.mDemoLength) + ", are missing.";
    return "It ends at update " + std::to_string(app.mUpdateCount.load()) + " of the " +
           std::to_string(app.mDemoLength) + " it recorded.";
}

std::string DemoOutOfStepText(const KovaAppBase& app)
{
    return "It does not match the game at update " + std::to_string(app.mUpdateCount.load()) + " of the " +
           std::to_string(app.mDemoLength) + " it recorded.";
}

void FailDemoPlayback(KovaAppBase& app, const std::string& why)
{
    if (!app.mPlayingDemo || app.mDemoAborted)
        return;
    app.mDemoAborted = true;
    const std::string text = "Invalid demo file: " + app.mDemoFileName + "\n" + why;
    // No box while shutting down (nor off the main thread): standard error tells it.
    const bool mainThread = app.mMainThreadId == 0 || app.mPlatform->GetCurrentThreadId() == app.mMainThreadId;
    if (app.mShutdown || !mainThread)
        std::fprintf(stderr, "%s\n", text.c_str());
    else
        app.Popup(DualString(text), false);
    app.ExitNow(1);
}

namespace {
/// The playback keys 4 to 9: seconds before the end of the demo to run to.
int SecondsBeforeEnd(int ch)
{
    static const int kSeconds[] = {120, 90, 60, 30, 10, 5};
    return kSeconds[ch - '4'];
}

// Why a demo file that is no folder nor other non-regular file could not be
// read, in the words of the system's reason: the name may be there (a link
// that leads nowhere, a loop of links) or never reachable (a name too long).
std::string DemoOpenProblem(const std::string& path)
{
    const int descriptor = OpenRegularFile(path);
    const int error = descriptor < 0 ? errno : EIO;
    if (descriptor >= 0)
        close(descriptor);
    struct stat info;
    if (error == ENOENT && lstat(path.c_str(), &info) == 0)
        return "Demo file is a link that leads nowhere: ";
    if (error == ENOENT)
        return "Demo file not found: ";
    return std::string("Demo file could not be opened (") + std::strerror(error) + "): ";
}

// A recording replaces its file at exit: a file already there that holds no
// demo (a save file, anything else named by mistake) is never replaced.
bool HoldsSomethingElse(const std::string& path)
{
    const int descriptor = OpenRegularFile(path);
    if (descriptor < 0)
        return false;
    uint8_t head[4] = {};
    const int64_t got = ReadAtOffset(descriptor, head, sizeof head, 0);
    close(descriptor);
    const uint32_t magic = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 |
                           uint32_t(head[3]) << 24;
    return got > 0 && (got < 4 || magic != kDemoMagic);
}
} // namespace

bool KovaAppBase::ReadDemoFrameDelta()
{
    if (mDemoNeedHeader) {
        mDemoHeaderBitPos = mDemoBuffer.mReadBitPos;
        DemoCommandHeader header = ReadDemoCommandHeader(mDemoBuffer);
        mDemoNextUpdate += header.mDelta;
        mDemoShortForm = header.mShortForm;
        mDemoCommand = header.mCommand;
        mDemoNeedHeader = false;
        ++mDemoCommandCount;
        // The recording ended at its length: a command after it is not from the recording.
        if (mDemoNextUpdate > mDemoLength) {
            FailDemoPlayback(*this, DemoOutOfStepText(*this));
            return false;
        }
    }
    return mUpdateCount == mDemoNextUpdate;
}

bool KovaAppBase::TakeDemoCommand(int command)
{
    if (!DemoAnswersIO())
        return false;
    if (mDemoNeedHeader && !DemoHeaderFits(mDemoBuffer)) {
        FailDemoPlayback(*this, DemoEndsText(*this));
        return false;
    }
    if (ReadDemoFrameDelta() && !mDemoShortForm && mDemoCommand == command) {
        if (DemoPayloadFits(mDemoBuffer, false, command)) {
            mDemoNeedHeader = true;
            return true;
        }
        FailDemoPlayback(*this, DemoEndsText(*this));
        return false;
    }
    // A header read from the last byte's padding, or one whose command the
    // stream ends inside, is the end of the stream, not another command.
    if (int64_t(mDemoBuffer.mDataBitSize) - mDemoHeaderBitPos < 8 ||
        !DemoPayloadFits(mDemoBuffer, mDemoShortForm, mDemoCommand)) {
        FailDemoPlayback(*this, DemoEndsText(*this));
        return false;
    }
    std::fprintf(stderr, "Demo playback out of step at update %d: wanted command %d, the stream has %d\n",
                 mUpdateCount.load(), command, mDemoCommand);
    FailDemoPlayback(*this, DemoOutOfStepText(*this));
    return false;
}

bool KovaAppBase::ReplayDemoBit(int command)
{
    // Without the stream (after an abort) every one-bit result reports success.
    if (!TakeDemoCommand(command))
        return true;
    return mDemoBuffer.ReadBits(1, false) != 0;
}

void KovaAppBase::ReplayDemoCommands()
{
    // The run waits at an update whose commands are not all replayed: without
    // a next command (the stream is used up: a header in the padding of the
    // last byte has no room for its payload) the run can go no further.
    while (mPlayingDemo && !mDemoAborted && !mShutdown && mUpdateCount == mDemoNextUpdate) {
        if ((mDemoNeedHeader && !DemoHeaderFits(mDemoBuffer)) ||
            (ReadDemoFrameDelta() && !DemoPayloadFits(mDemoBuffer, mDemoShortForm, mDemoCommand))) {
            FailDemoPlayback(*this, DemoEndsText(*this));
            return;
        }
        if (mUpdateCount != mDemoNextUpdate)
            return;
        mDemoNeedHeader = true;
        ExecuteDemoCommand();
    }
}

void KovaAppBase::ExecuteDemoCommand()
{
    WidgetManager& wm = *mWidgetManager;
    if (!mDemoShortForm) {
        ExecuteDemoLongCommand();
        return;
    }
    if (mDemoCommand == DemoShort_MouseMove) {
        mDemoMouseX += mDemoBuffer.ReadBits(6, true);
        mDemoMouseY += mDemoBuffer.ReadBits(6, true);
    }
    int down = mDemoCommand == DemoShort_MouseButton ? mDemoBuffer.ReadBits(1, false) : 0;
    int button = mDemoCommand == DemoShort_MouseButton ? mDemoBuffer.ReadBits(3, true) : 0;
    // The recorded positions are window positions, mapped as live input is.
    wm.SetWindowMousePos(mDemoMouseX, mDemoMouseY);
    int x = mDemoMouseX;
    int y = mDemoMouseY;
    wm.WindowToApp(x, y);
    if (mDemoCommand == DemoShort_MouseMove) {
        wm.MouseMove(x, y);
        // Playback draws the cursor itself: the next frame must show it moved
        // even when no widget changed.
        mCustomCursorDirty = true;
    } else if (down)
        wm.MouseDown(x, y, button);
    else
        wm.MouseUp(x, y, button);
}

void KovaAppBase::ExecuteDemoLongCommand()
{
    WidgetManager& wm = *mWidgetManager;
    switch (mDemoCommand) {
    case DemoCmd_MousePosition: {
        mDemoMouseX = mDemoBuffer.ReadBits(12, false);
        mDemoMouseY = mDemoBuffer.ReadBits(12, false);
        wm.SetWindowMousePos(mDemoMouseX, mDemoMouseY);
        int x = mDemoMouseX;
        int y = mDemoMouseY;
        wm.WindowToApp(x, y);
        wm.MouseMove(x, y);
        break;
    }
    case DemoCmd_Focus: {
        mWindowFocused = mDemoBuffer.ReadBits(1, false) != 0;
        UpdateFocusState();
        if (mWindowFocused && !mIsWindowed)
            wm.MarkTreeDirty();
        if (!mWindowFocused && mUrlPending)
            URLOpenSucceeded(mUrlPendingAddress);
        break;
    }
    case DemoCmd_Minimize:
        SetMinimized(mDemoBuffer.ReadUInt8() != 0);
        break;
    case DemoCmd_KeyDown:
        wm.KeyDown(mDemoBuffer.ReadBits(8, false));
        break;
    case DemoCmd_KeyUp:
        wm.KeyUp(mDemoBuffer.ReadBits(8, false));
        break;
    case DemoCmd_Char: {
        bool wide = mDemoBuffer.ReadBits(1, false) != 0;
        wm.KeyChar(uint16_t(mDemoBuffer.ReadBits(wide ? 16 : 8, false)));
        break;
    }
    case DemoCmd_Close:
        Shutdown();
        break;
    case DemoCmd_MouseEnter:
        mMouseIn = true;
        UpdateCursor();
        break;
    case DemoCmd_MouseLeave:
        wm.SetWindowMousePos(mDemoMouseX, mDemoMouseY);
        wm.MouseExit();
        mMouseIn = false;
        UpdateCursor();
        break;
    case DemoCmd_LoadingComplete:
        mDemoLoadingComplete = true;
        break;
    case DemoCmd_Wheel:
        wm.MouseWheel(mDemoBuffer.ReadBits(8, true));
        break;
    case DemoCmd_DisplayMode:
        mIsWindowed = mDemoBuffer.ReadUInt8() != 0;
        mRefreshRate = mDemoBuffer.ReadUInt8();
        break;
    default:
        // Results whose operation was not asked for, notes and fillers: their
        // payload is skipped so the next header is read where it starts.
        if (!SkipDemoPayload(mDemoBuffer, false, mDemoCommand))
            FailDemoPlayback(*this, DemoEndsText(*this));
        break;
    }
}

void KovaAppBase::ReplayDemoDisplayMode()
{
    if (!DemoAnswersIO() || (mDemoNeedHeader && !DemoHeaderFits(mDemoBuffer)))
        return;
    if (ReadDemoFrameDelta() && !mDemoShortForm && mDemoCommand == DemoCmd_DisplayMode &&
        DemoPayloadFits(mDemoBuffer, false, DemoCmd_DisplayMode)) {
        mDemoNeedHeader = true;
        ExecuteDemoLongCommand();
    }
}

void KovaAppBase::HandleDemoPlaybackKey(int ch)
{
    if (ch >= 'a' && ch <= 'z')
        ch -= 'a' - 'A';
    if (ch == '+') {
        mUpdateMultiplier *= 1.5;
    } else if (ch == '-') {
        mUpdateMultiplier /= 1.5;
    } else if (ch == '=') {
        mUpdateMultiplier = 1.0;
    } else if (ch == '0') {
        mFastForwardToUpdateNum = mDemoLength;
    } else if (ch >= '4' && ch <= '9') {
        mFastForwardToUpdateNum = mDemoLength - SecondsBeforeEnd(ch) * 1000 / mFrameTime;
    } else if (ch == 'M') {
        mFastForwardToMarker = true;
    } else if (ch == 'N') {
        mFastForwardToUpdateNum = mUpdateCount + 1;
        mFastForwardStep = true;
    } else if (ch == 'P') {
        mPaused = !mPaused;
        ResetFrameTiming(false);
    } else if (ch == 'S') {
        ToggleDemoSound();
    }
}

void KovaAppBase::ToggleDemoSound()
{
    if (GetMusicVolume() != 0) {
        mDemoSavedMusicVolume = GetMusicVolume();
        SetMusicVolume(0);
    } else if (mDemoSavedMusicVolume >= 0) {
        SetMusicVolume(mDemoSavedMusicVolume);
    }
    if (GetSfxVolume() != 0) {
        mDemoSavedSfxVolume = GetSfxVolume();
        SetSfxVolume(0);
    } else if (mDemoSavedSfxVolume >= 0) {
        SetSfxVolume(mDemoSavedSfxVolume);
    }
}

void KovaAppBase::RestoreDemoSound()
{
    if (mDemoSavedMusicVolume >= 0)
        SetMusicVolume(mDemoSavedMusicVolume);
    if (mDemoSavedSfxVolume >= 0)
        SetSfxVolume(mDemoSavedSfxVolume);
}

bool KovaAppBase::ReadDemoFile(std::string& error)
{
    // Only a regular file is opened: a folder cannot be read, and a pipe would
    // block the start until something writes to it.
    struct stat info;
    if (stat(mDemoFileName.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        error = (S_ISDIR(info.st_mode) ? "Demo file is a folder: " : "Demo file is not a regular file: ") +
                mDemoFileName;
        return false;
    }
    Buffer file;
    if (!Kova::ReadFileToBuffer(mDemoFileName, file)) {
        error = DemoOpenProblem(mDemoFileName) + mDemoFileName;
        return false;
    }
    DemoFileContents contents;
    if (!ParseDemoFile(file.GetDataStart(), size_t(file.ByteSize()), mProductVersion, contents, error)) {
        error += "\n" + mDemoFileName;
        return false;
    }
    mRandomSeed = int(contents.mSeed);
    GlobalRandom().Seed(contents.mSeed);
    mDemoMarkers = std::move(contents.mMarkers);
    mDemoLength = contents.mLength;
    mDemoBuffer.Reset();
    mDemoBuffer.AssignVector(contents.mStream);
    mDemoBuffer.RewindRead();
    return true;
}

void KovaAppBase::SetupDemo()
{
    if (mRecordingDemo) {
        mPlayingDemo = false;
        if (mRecordDemoNumber > 0)
            MakeRecordDemoName();
        PlaceDemoFileInUserData();
        if (HoldsSomethingElse(mDemoFileName)) {
            mRecordingDemo = false;
            Popup(DualString("The demo file " + mDemoFileName +
                             " holds something other than a demo, so nothing is recorded over it. Name another "
                             "file with -demofile."),
                  false);
            ExitNow(1);
            return;
        }
        // The recording is written at exit, too late to say it failed: a
        // place it cannot be written to is told now. Only the demo is lost:
        // the player's progress is saved as always.
        if (const int problem = mDemoFileName.empty() ? 0 : FileCreateProblem(mDemoFileName))
            MsgBox(DualString("The demo file " + mDemoFileName + " cannot be written (" + std::strerror(problem) +
                              "). The demo is not saved; your progress is saved as usual."),
                   DualString("Demo Not Saved"), 16);
        return;
    }
    if (!mPlayingDemo)
        return;
    if (mPlayDemoNumber >= 0)
        MakePlayDemoName(mPlayDemoNumber);
    PlaceDemoFileInUserData();
    std::string error;
    if (ReadDemoFile(error))
        return;
    mPlayingDemo = false;
    Popup(DualString(error), false);
    // The run was asked to play the demo and cannot: a failure, status 1.
    ExitNow(1);
}

} // namespace Kova
