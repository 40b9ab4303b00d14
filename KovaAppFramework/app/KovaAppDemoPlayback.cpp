// Demo playback: the recorded commands are replayed at the updates they were
// recorded at, and the application's demo-aware operations take their results
// from the stream. A stream that ends inside a command, or that no longer
// matches what the run asks of it, stops playback's use of the stream, as a
// live close does: nothing then touches the disk or the registry.

#include <cstdio>

#include "KovaAppFramework/app/DemoStream.h"
#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/platform/SaveNotices.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "OruLib/FileUtil.h"
#include "OruLib/MersenneTwister.h"

namespace Kova {

namespace {
/// The playback keys 4 to 9: seconds before the end of the demo to run to.
int SecondsBeforeEnd(int ch)
{
    static const int kSeconds[] = {120, 90, 60, 30, 10, 5};
    return kSeconds[ch - '4'];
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
    }
    return mUpdateCount == mDemoNextUpdate;
}

bool KovaAppBase::TakeDemoCommand(int command)
{
    if (!DemoAnswersIO())
        return false;
    bool readable = !mDemoNeedHeader || DemoHeaderFits(mDemoBuffer);
    if (readable && ReadDemoFrameDelta() && !mDemoShortForm && mDemoCommand == command &&
        DemoPayloadFits(mDemoBuffer, false, command)) {
        mDemoNeedHeader = true;
        return true;
    }
    std::fprintf(stderr, "Demo playback out of step at update %d: wanted command %d, the stream has %d\n",
                 mUpdateCount.load(), command, readable ? mDemoCommand : -1);
    mDemoAborted = true;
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
    while (mPlayingDemo && !mDemoAborted && !mShutdown && mUpdateCount == mDemoNextUpdate) {
        if (mDemoNeedHeader && !DemoHeaderFits(mDemoBuffer))
            return;
        if (!ReadDemoFrameDelta())
            return;
        // Bits too few for the command's payload are the padding of the last byte.
        if (!DemoPayloadFits(mDemoBuffer, mDemoShortForm, mDemoCommand))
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
            mDemoAborted = true;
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
    Buffer file;
    if (!Kova::ReadFileToBuffer(mDemoFileName, file)) {
        error = "Demo file not found: " + mDemoFileName;
        return false;
    }
    DemoFileContents contents;
    if (!ParseDemoFile(file.GetDataStart(), size_t(file.ByteSize()), mProductVersion, contents, error))
        return false;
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
        // The recording is written at exit, too late to say it failed: a
        // place it cannot be written to is told now, like a save.
        if (const int problem = mDemoFileName.empty() ? 0 : FileCreateProblem(mDemoFileName))
            GetSaveNotices().Unwritable(mDemoFileName, problem);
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
    // A demo that cannot be played is not a failure of the program: status 0.
    ExitNow(0);
}

} // namespace Kova
