#pragma once
// The single seam between the framework and the operating system. Every
// operation has a do-nothing default so that a back end overrides only what
// it has; the SDL back end is PlatformSDL, chosen by CreatePlatform.

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "KovaAppFramework/platform/DisplayResult.h"
#include "OruLib/DualString.h"

namespace Kova {

class KovaAppBase;
class Image;
class MusicInterface;
class PlatformHost;
class SoundManager;
class SysFont;
struct SocialPost;

/// A width and height in pixels.
struct PlatformSize {
    int mWidth = 0;
    int mHeight = 0;
};

/// A position in pixels.
struct PlatformPoint {
    int mX = 0;
    int mY = 0;
};

/// A rectangle in top-left-origin screen pixels.
struct PlatformRect {
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
};

/// Opaque handle of a platform thread (null = none).
using PlatformThread = void*;
/// Body of a platform thread; its result is the thread's exit code.
using PlatformThreadProc = int (*)(void* argument);

/// Message-box button sets (the third argument of MessageBox).
enum MessageBoxButtons : int {
    MsgBoxButtons_Notice = 0,
    MsgBoxButtons_OkCancel = 1,
    MsgBoxButtons_AbortRetryIgnore = 2,
    MsgBoxButtons_YesNoCancel = 3,
    MsgBoxButtons_YesNo = 4,
    MsgBoxButtons_RetryCancel = 5
};

/// Message-box results in the conventional dialog numbering.
enum MessageBoxResult : int {
    MsgBoxResult_Ok = 1,
    MsgBoxResult_Cancel = 2,
    MsgBoxResult_Abort = 3,
    MsgBoxResult_Retry = 4,
    MsgBoxResult_Ignore = 5,
    MsgBoxResult_Yes = 6,
    MsgBoxResult_No = 7
};

/// Operating-system services of the application.
class Platform {
public:
    explicit Platform(KovaAppBase* app) : mApp(app) {}
    virtual ~Platform() = default;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    /// Starts the platform: folders, the registry file, window decorations.
    virtual void Init() {}
    /// Empty hook run by the application's destructor.
    virtual void ReservedA() {}
    /// True when another copy of the program runs on this copy's save folder.
    virtual bool IsAnotherInstanceRunning() { return false; }
    /// Brings another running copy to the front.
    virtual void ActivateOtherInstance() {}
    /// Sets the user-data and resource folders.
    virtual void SetupFolders() {}
    /// Why the program has no folder to save in; empty when it has one.
    virtual std::string GetSaveFolderProblem() { return {}; }
    /// Makes pending user data durable.
    virtual void FlushUserData() {}
    /// Told when the tracked memory passed its limit (nothing to free on the desktop).
    virtual void OnMemoryLow() {}
    /// The platform's own memory figure in bytes (0: none on the desktop).
    virtual int GetMemoryLimit() { return 0; }
    /// True when the platform postpones this shutdown (it comes back later).
    virtual bool DeferShutdown() { return false; }
    /// Creates (or re-creates) the window and drawing surface.
    virtual int CreateDisplay() { return RESULT_DD_CREATE_FAIL; }
    /// Deletes the display and forgets it.
    virtual void DestroyDisplay() {}
    /// Last words before the application shuts down.
    virtual void BeforeShutdown() {}
    /// Ends every subsystem just before the process exits directly.
    virtual void QuitSubsystems() {}
    /// True when a 3D switch needs the whole screen mode applied again.
    virtual bool Needs3DModeReset() { return false; }
    /// Shows the finished frame; false when presenting failed.
    virtual bool PresentScreen(int /*flags*/) { return true; }
    /// Empty hook run by the redraw about once a second.
    virtual void ReservedE() {}
    /// Selects one of the built-in cursors (0-12).
    virtual void SetCursor(int /*number*/) {}
    /// Shows or hides the mouse cursor.
    virtual void ShowCursor(bool /*show*/) {}
    /// Installs an image as the cursor; false when unsupported.
    virtual bool SetImageCursor(Image* /*image*/) { return false; }
    /// Moves the pointer inside the window.
    virtual void WarpMouse(int /*x*/, int /*y*/) {}
    /// Shows an on-screen keyboard (inert on the desktop).
    virtual void ShowKeyboard(bool /*show*/, const DualString& /*text*/) {}
    /// True while the window is in exclusive full screen (never without a display).
    virtual bool IsExclusiveFullscreen();
    /// True when a screen has more than one pixel per point.
    virtual bool HasHighResolutionScreen() { return false; }
    /// Shows, hides, restores the window (inert here).
    virtual void ShowWindow(int /*how*/) {}
    /// Shows a modal message box and answers with a MessageBoxResult.
    virtual int MessageBox(const DualString& /*text*/, const DualString& /*title*/, int /*buttons*/) { return 0; }
    /// Would show a system dialog; 0 = not available.
    virtual int ShowNativeDialog() { return 0; }
    /// Called before a native pop-up opens.
    virtual void BeginPopup() {}
    /// Called after a native pop-up closed.
    virtual void EndPopup() {}
    /// True when the window is minimised.
    virtual bool IsMinimized() { return false; }
    /// Pointer capture around presses (inert here).
    virtual void CaptureMouse() {}
    virtual void ReleaseMouse() {}
    /// Activates the window.
    virtual void ActivateWindow() {}
    /// Notification after the window moved.
    virtual void OnWindowMoved() {}
    /// True while the pointer is inside the window.
    virtual bool IsMouseInWindow(bool /*checkFocus*/) { return true; }
    /// Largest window content (workArea) or largest display mode.
    virtual PlatformSize GetDesktopSize(bool /*workArea*/) { return {10000, 10000}; }
    /// Pointer position in window pixels.
    virtual PlatformPoint GetMouseState() { return {}; }
    /// Pointer position as the platform reports it.
    virtual PlatformPoint GetMousePosition() { return GetMouseState(); }
    /// Called before the developer overlay is drawn onto the screen image.
    virtual void BeginOverlayDraw() {}
    /// Empty hook run after a display was made.
    virtual void ReservedG() {}
    /// The usable rectangle of the screen showing the window (empty when unknown).
    virtual PlatformRect GetScreenWorkArea() { return {}; }
    /// Sets the window title.
    virtual void SetWindowTitle(const DualString& /*title*/) {}
    /// Notification after the screen mode changed.
    virtual void ScreenModeChanged() {}
    /// Turns pending system events into application messages.
    virtual void PumpEvents() {}
    /// Applies a window resize once it has settled.
    virtual void CheckPendingResize() {}
    /// Factories for the music player and sound manager (null = silent ones).
    virtual MusicInterface* CreateMusicInterface() { return nullptr; }
    virtual SoundManager* CreateSoundManager() { return nullptr; }
    /// Clipboard text.
    virtual void SetClipboardText(const DualString& /*text*/) {}
    virtual std::string GetClipboardText() { return {}; }
    /// A new image in the display's format.
    virtual Image* CreateImage() { return nullptr; }
    /// A new system font; the caller owns it.
    virtual SysFont* CreateSysFont(const DualString& /*face*/, int /*size*/, bool /*bold*/, bool /*italic*/,
                                   bool /*underline*/)
    {
        return nullptr;
    }
    /// The program's path; its folder part is the start-up folder.
    virtual const std::string& GetPlatformString() { return mProgramPath; }
    /// The application version text.
    virtual std::string GetAppVersion() { return {}; }
    /// The whole command line, program name first.
    virtual std::string GetCommandLine() { return {}; }
    /// The process's arguments as it got them, program name first; empty where
    /// the platform has only the text of GetCommandLine.
    virtual std::vector<std::string> GetCommandLineArgs() { return {}; }
    /// Id of the calling thread.
    virtual int GetCurrentThreadId() { return 0; }
    /// Starts a thread running procedure(argument); null on failure.
    virtual PlatformThread CreateThread(PlatformThreadProc /*procedure*/, void* /*argument*/) { return nullptr; }
    /// Waits for a thread to end (nothing for null).
    virtual void WaitForThread(PlatformThread /*thread*/) {}
    /// Thread priorities (inert on this platform).
    virtual void SetThreadPriority(int /*thread*/, int /*level*/) {}
    /// The work of the application's second worker thread (none on this platform).
    virtual void ThreadTaskHook() {}
    /// The millisecond tick clock (wraps around after 49 days).
    virtual uint32_t GetTicks() { return 0; }
    /// Sleeps the calling thread.
    virtual void Delay(uint32_t /*ms*/) {}
    /// Sleeps up to ms, ending early when an event arrives (the base only sleeps).
    virtual void WaitForEvent(uint32_t ms) { Delay(ms); }
    /// Milliseconds until an idle wait must end so that the event pump posts its
    /// next timer message on time (INT_MAX: never, events end the wait for all it watches).
    virtual int GetMsUntilTimer() { return INT_MAX; }
    /// Social-network service. There is none on this platform: a login or a
    /// post is answered at once as failed, a logout as done (PlatformSocial.cpp).
    virtual void SocialLogin();
    virtual void SocialLogout();
    virtual void SocialRequest(const SocialPost& post);
    /// The service's state; 0 = none.
    virtual int GetSocialState() { return 0; }

protected:
    /// The application's side (the installed host, or an inert one).
    [[nodiscard]] static PlatformHost& Host();

    KovaAppBase* mApp; ///< the application, never looked into here: it answers through Host()
    std::string mProgramPath;
};

} // namespace Kova
