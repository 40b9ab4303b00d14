// The framework's own settings under the application's registry key, and the
// application's whole-file operations (demo-aware like the registry ones).

#include <algorithm>

#include "KovaAppFramework/app/AudioControl.h"
#include "KovaAppFramework/app/DemoPlayback.h"
#include "KovaAppFramework/app/DemoStream.h"
#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/app/UserDataMgr.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/platform/Registry.h"
#include "OruLib/FileUtil.h"
#include "OruLib/PFile.h"

namespace Kova {

namespace {
/// A volume as stored: hundredths, truncated.
int VolumeToSetting(double volume)
{
    // The cast drops the remainder: 0.857 is stored as 85 and comes back as 0.85.
    return static_cast<int>(volume * 100);
}

/// A stored volume back, clamped so a hand-edited file cannot silence or overdrive the game.
double SettingToVolume(int value)
{
    // A stored 250 gives 1.0 and a stored -5 gives 0.0.
    return std::clamp(value, 0, 100) / 100.0;
}

/// A window extent: 0 (none) or at most the desktop's.
int ClampExtent(int value, int desktop)
{
    return value <= 0 ? 0 : std::min(value, desktop);
}

/// A window position: -1 (none) or where a window of that extent stays on the desktop.
int ClampPosition(int value, int extent, int desktop)
{
    if (value == -1)
        return -1;
    // On a desktop 1920 wide, a window 800 wide asked for at 1500 moves to 1120. The inner max
    // keeps the upper bound at 0 or more when the window is larger than the desktop, since
    // std::clamp requires bounds in order.
    return std::clamp(value, 0, std::max(0, desktop - extent));
}
} // namespace

void KovaAppBase::SetCustomCursors(bool on)
{
    mCustomCursorsEnabled = on;
    UpdateCursor();
}

void KovaAppBase::ReadSettings()
{
    // SaveSettingsFile checks this flag, so a save before the first read cannot replace stored
    // values with the built-in defaults.
    mSettingsRead = true;
    // The key must be settled before the reads below, which depend on it. The current key is
    // passed as the fallback, and an empty one means the application keeps no settings.
    mRegKey = GetNarrowString("RegistryKey", mRegKey);
    if (mRegKey.empty())
        return;
    // One variable serves all the reads. A member changes only when its own read succeeds, so a
    // missing value leaves the default in place.
    int value = 0;
    if (ReadRegistryInt("MusicVolume", value))
        mMusicVolume = SettingToVolume(value);
    if (ReadRegistryInt("SfxVolume", value))
        mSfxVolume = SettingToVolume(value);
    if (mSaveMuteState && ReadRegistryInt("Muted", value))
        mAudio->mMuteCount = std::max(value, 0);
    // The stored sense is reversed: 0 is windowed, anything else full screen. WriteSettings uses
    // the same mapping.
    if (ReadRegistryInt("ScreenMode", value))
        mIsWindowed = value == 0;
    if (ReadRegistryInt("WSStretch", value))
        mWSStretch = value != 0;
    if (ReadRegistryInt("PreferredX", value))
        mPreferredX = value;
    if (ReadRegistryInt("PreferredY", value))
        mPreferredY = value;
    if (ReadRegistryInt("PreferredWidth", value))
        mPreferredWidth = value;
    if (ReadRegistryInt("PreferredHeight", value))
        mPreferredHeight = value;
    // This has to follow all four reads, because the allowed position depends on the window's
    // extent.
    ClampWindowSettings();
    if (ReadRegistryInt("CustomCursors", value))
        SetCustomCursors(value != 0);
    if (ReadRegistryInt("WaitForVSync", value))
        mWaitForVSync = value != 0;
    // The old mark must be read before the 1 is written below, or each run would look as if the
    // one before it had been cut short. WriteSettings puts back the 0.
    if (ReadRegistryInt("InProgress", value))
        mPrevRunEndedCleanly = value == 0;
    if (!mIsScreenSaver)
        WriteRegistryInt("InProgress", 1);
}

void KovaAppBase::ClampWindowSettings()
{
    PlatformSize desktop = mPlatform->GetDesktopSize(false);
    // Without a usable desktop size there is nothing to clamp against, so the stored values stay
    // as they are.
    if (desktop.mWidth <= 0 || desktop.mHeight <= 0)
        return;
    mPreferredWidth = ClampExtent(mPreferredWidth, desktop.mWidth);
    mPreferredHeight = ClampExtent(mPreferredHeight, desktop.mHeight);
    // With no preferred width, the application's own width, cut to the desktop, is used to limit
    // the position. It is not stored, so the preference stays 0.
    int width = mPreferredWidth > 0 ? mPreferredWidth : std::min(mWidth, desktop.mWidth);
    int height = mPreferredHeight > 0 ? mPreferredHeight : std::min(mHeight, desktop.mHeight);
    mPreferredX = ClampPosition(mPreferredX, width, desktop.mWidth);
    mPreferredY = ClampPosition(mPreferredY, height, desktop.mHeight);
}

void KovaAppBase::WriteSettings()
{
    if (mRegKey.empty())
        return;
    WriteRegistryInt("MusicVolume", VolumeToSetting(mMusicVolume));
    WriteRegistryInt("SfxVolume", VolumeToSetting(mSfxVolume));
    // Only mutes beyond the automatic ones are kept: a mute count of 3 with 2 automatic stores 1,
    // while 2 with 2 stores 0. Otherwise a temporary mute would come back at the next start.
    if (mSaveMuteState)
        WriteRegistryInt("Muted", mAudio->mMuteCount > mAudio->mAutoMuteCount ? 1 : 0);
    WriteRegistryInt("ScreenMode", mIsWindowed ? 0 : 1);
    WriteRegistryBool("WSStretch", mWSStretch);
    WriteRegistryInt("PreferredX", mPreferredX);
    WriteRegistryInt("PreferredY", mPreferredY);
    WriteRegistryInt("PreferredWidth", mPreferredWidth);
    WriteRegistryInt("PreferredHeight", mPreferredHeight);
    WriteRegistryBool("CustomCursors", mCustomCursorsEnabled);
    WriteRegistryInt("InProgress", 0);
    WriteRegistryBool("WaitForVSync", mWaitForVSync);
}

bool KovaAppBase::SaveSettingsFile()
{
    // While a demo plays or is recorded the framework's values are not refreshed, but the registry
    // file below is still saved.
    if (mSettingsRead && !mPlayingDemo && !mRecordingDemo) {
        WriteSettings();
        if (!mIsScreenSaver)
            WriteRegistryInt("InProgress", 1); // WriteSettings marks a finished run
    }
    return SaveRegistryFile();
}

// --- Whole files ---

bool KovaAppBase::WriteFileBytes(const std::string& path, const void* data, int length, bool throughDemo)
{
    // During playback nothing reaches the disk, and the caller gets the result noted when the demo
    // was recorded.
    if (mPlayingDemo && throughDemo)
        return ReplayDemoBit(DemoCmd_FileWrite);
    // The bytes reach a temporary file first, so a failed write keeps the old file whole.
    bool ok = length >= 0 && Kova::WriteFileBytes(path, data, length);
    // The result is recorded after the write, so playback repeats a failure as well as a success.
    if (throughDemo)
        RecordDemoBit(DemoCmd_FileWrite, ok);
    return ok;
}

bool KovaAppBase::WriteBufferToFile(const std::string& path, const Buffer& buffer)
{
    return WriteFileBytes(path, buffer.GetDataStart(), buffer.ByteSize(), true);
}

bool KovaAppBase::ReadFileToBuffer(const std::string& path, Buffer& buffer, bool bypassDemo)
{
    if (mPlayingDemo && !bypassDemo) {
        // The buffer is emptied first, so a read the demo cannot answer leaves no old content
        // behind.
        buffer.Reset();
        if (!DemoAnswersIO() || !TakeDemoCommand(DemoCmd_FileRead))
            return false;
        bool ok = false;
        int type = 0;
        std::vector<uint8_t> bytes;
        // Data that cannot be decoded ends the playback with an error, while a recorded failure
        // only returns false through ok.
        if (!ReadDemoData(mDemoBuffer, false, ok, type, bytes)) {
            FailDemoPlayback(*this, DemoEndsText(*this));
            return false;
        }
        buffer.AssignVector(bytes);
        return ok;
    }
    bool ok = Kova::ReadFileToBuffer(path, buffer);
    // The record is the command, one success bit and, after a success, a 32-bit size followed by
    // the bytes. Playback consumes it through ReadDemoData, so the two layouts must change
    // together.
    if (mRecordingDemo && !bypassDemo) {
        BeginDemoCommand(DemoCmd_FileRead);
        mDemoBuffer.WriteBits(ok ? 1 : 0, 1);
        if (ok) {
            mDemoBuffer.WriteInt32(buffer.ByteSize());
            mDemoBuffer.WriteRaw(buffer.GetDataStart(), buffer.ByteSize());
        }
    }
    return ok;
}

bool KovaAppBase::FileExists(const std::string& path, bool throughDemo)
{
    if (mPlayingDemo && throughDemo)
        return ReplayDemoBit(DemoCmd_FileExists);
    // With a pak interface present, a file exists when its time is not 0; the plain disk check
    // serves only without one.
    bool exists = gPakInterface ? gPakInterface->GetFileTime(path) != 0 : Kova::FileExists(path);
    if (throughDemo)
        RecordDemoBit(DemoCmd_FileExists, exists);
    return exists;
}

bool KovaAppBase::DeleteFile(const std::string& path)
{
    // Playback reports success and leaves the real file alone.
    if (mPlayingDemo)
        return true;
    return RemoveFile(path);
}

bool KovaAppBase::ReadUserFile(const std::string& name, Buffer& buffer, bool bypassDemo)
{
    return mUserDataMgr->ReadFile(name, buffer, nullptr, bypassDemo);
}

bool KovaAppBase::WriteUserFile(const std::string& name, const void* data, int length, bool throughDemo)
{
    return mUserDataMgr->WriteFile(name, data, length, throughDemo);
}

} // namespace Kova
