#pragma once
// The platform over SDL2: folders, window, event pump, cursors, message
// boxes, clipboard, screen geometry and threads.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/platform/SaveFolderLock.h"
#include "KovaAppFramework/platform/sdl/GLDriverWarmUp.h"

union SDL_Event;
struct SDL_Cursor;
struct SDL_KeyboardEvent;
struct SDL_MouseButtonEvent;
struct SDL_TextInputEvent;
struct SDL_Window;
struct SDL_WindowEvent;

namespace Kova {

class SDLDisplay;

/// Answers a message box instead of showing it (tests); receives text, title and button set.
using MessageBoxHook = std::function<int(const DualString& text, const DualString& title, int buttons)>;
/// The hook message boxes go to while it is set (empty: they are shown).
extern MessageBoxHook gMessageBoxHook;

/// The SDL back end of the platform.
class PlatformSDL : public Platform {
public:
    explicit PlatformSDL(KovaAppBase* app);
    ~PlatformSDL() override;

    void Init() override;
    bool IsAnotherInstanceRunning() override;
    void SetupFolders() override;
    std::string GetSaveFolderProblem() override;
    bool DeferShutdown() override;
    int CreateDisplay() override;
    void DestroyDisplay() override;
    void QuitSubsystems() override;
    bool PresentScreen(int flags) override;
    void SetCursor(int number) override;
    void ShowCursor(bool show) override;
    void WarpMouse(int x, int y) override;
    bool IsExclusiveFullscreen() override;
    bool HasHighResolutionScreen() override;
    int MessageBox(const DualString& text, const DualString& title, int buttons) override;
    void BeginPopup() override;
    bool IsMouseInWindow(bool checkFocus) override;
    PlatformSize GetDesktopSize(bool workArea) override;
    PlatformPoint GetMouseState() override;
    void SetWindowTitle(const DualString& title) override;
    void PumpEvents() override;
    void CheckPendingResize() override;
    MusicInterface* CreateMusicInterface() override;
    SoundManager* CreateSoundManager() override;
    void SetClipboardText(const DualString& text) override;
    std::string GetClipboardText() override;
    SysFont* CreateSysFont(const DualString& face, int size, bool bold, bool italic, bool underline) override;
    std::string GetAppVersion() override;
    std::vector<std::string> GetCommandLineArgs() override;
    int GetCurrentThreadId() override;
    PlatformThread CreateThread(PlatformThreadProc procedure, void* argument) override;
    void WaitForThread(PlatformThread thread) override;
    uint32_t GetTicks() override;
    void Delay(uint32_t ms) override;
    void WaitForEvent(uint32_t ms) override;
    int GetMsUntilTimer() override;

    /// The usable screen rectangle (top-left origin) of the window's screen.
    PlatformRect GetScreenWorkArea() override;
    /// Size the window frame adds around the content.
    PlatformSize GetWindowDecorationSize();
    /// Minimum content size and aspect of a resizable window.
    void ApplyWindowConstraints();
    /// The display's SDL window, or null.
    SDL_Window* GetWindow() const;
    /// The window system's handle of the window (an X11 window id, a Wayland
    /// surface), or null without a display, a window or window-system information.
    void* GetNativeWindow();

    SDL_Cursor* mCursors[13] = {};
    SDL_Cursor* mCurrentCursor = nullptr;
    bool mCursorHasImage = true;
    bool mCursorShown = true;
    int mDoubleClickTime = 300;
    bool mMovedSinceClick = false;
    uint32_t mLastClickTick[3] = {}; ///< left, middle, right
    uint32_t mResizeTick = 0;
    int mDecorationWidth = 0;
    int mDecorationHeight = 0;

protected:
    /// Handles one SDL event of the pump.
    void HandleEvent(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void TranslateKey(const SDL_KeyboardEvent& event);
    void PostTextInput(const SDL_TextInputEvent& event);
    void PostMouseDown(const SDL_MouseButtonEvent& event, int button);
    void PostMouseUp(const SDL_MouseButtonEvent& event, int button);
    void OnWindowMovedSDL(int x, int y);
    void OnWindowResized(int width, int height);
    void ApplyPendingResize();
    /// The "Is3D" setting, or the application's default when it is missing.
    bool ReadIs3DSetting();
    void InitCursors();
    /// SDL is going to choose its X11 driver (decided before it starts).
    static bool WillUseX11();
    /// Starts loading the OpenGL driver on a thread of its own.
    void StartGLWarmUp();
    /// Applies the cursor visibility rule after a flag changed.
    void SetCursorFlag(bool& flag, bool value);
    /// Locks the save folder for this copy's run; notes whether another copy holds it.
    SaveFolderLock::Result TakeSaveFolderLock();

    /// Replaces the command line (program name first); by default the process's own arguments.
    void SetCommandLineArgs(const std::vector<std::string>& args);
    /// The application-data folder chosen by SetupFolders (ends in '/').
    const std::string& GetAppDataFolder() const { return mAppDataFolder; }

private:
    /// The application's display (the application owns it).
    std::unique_ptr<SDLDisplay> mDisplay; ///< the one owner of the display; the application holds a view
    std::vector<std::string> mCommandLineArgs;
    std::string mAppDataFolder;
    /// The folder the program started in (ends in '/'; empty when it cannot be told).
    std::string mStartFolder;
    /// Why there is no save folder (no home folder); empty when there is one.
    std::string mSaveFolderProblem;
    /// Held for the whole run, so that a second copy on the folder ends untouched.
    SaveFolderLock mSaveFolderLock;
    bool mAnotherCopyRuns = false;
    bool mDisplayCreatedOnce = false;
    bool mFullscreenPending = false;
    bool mShutdownDeferred = false;
    uint32_t mLastTimerTick = 0;
    bool mTimerStarted = false;
    /// The video driver can sleep in a wait for events (a window system); decided at start.
    bool mWaitBlocks = false;
    /// Why SDL's video subsystem did not start (empty when it did); no window is made then.
    std::string mVideoStartError;
    /// Loads the OpenGL driver until the display is made (X11 only; null otherwise).
    std::unique_ptr<GLDriverWarmUp> mGLWarmUp;
};

/// Writes the text to the system log (standard error here).
void LogToSystem(const char* text);

} // namespace Kova
