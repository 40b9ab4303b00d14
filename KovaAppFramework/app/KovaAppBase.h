#pragma once
// The application object: exactly one per run. It owns the platform, the
// widget manager and the managers of the other subsystems, runs start-up, the
// fixed-rate main loop, input dispatch, dialogs, properties and shutdown.
// Almost every step is virtual so that the game's application can hook in.

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "KovaAppFramework/graphics/SharedImage.h"
#include "KovaAppFramework/platform/AppMessage.h"
#include "KovaAppFramework/platform/CursorNumber.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/widgets/controls/ButtonListener.h"
#include "KovaAppFramework/widgets/dialogs/DialogListener.h"
#include "OruLib/Buffer.h"
#include "OruLib/DualString.h"
#include "OruLib/xml/PropertiesParser.h"

namespace Kova {

class AppFontHost;
class AppGraphicsHost;
class AppPlatformHost;
class AppProfileHost;
class AppResourceHost;
class AppWidgetHost;
class AudioControl;
class Buffer;
class Color;
class Rect;
class FontHost;
class ProfileHost;
class Dialog;
class Font;
class Graphics;
class Image;
class ImageRequest;
class MemoryImage;
class MusicInterface;
class NativeDisplay;
class Platform;
class Localizer;
class ResourceManager;
class SoundManager;
class SysFont;
class StatusOverlay;
class UserDataMgr;
class Widget;
class WidgetManager;

/// Base class of the game's application object.
class KovaAppBase : public ButtonListener, public DialogListener, public PropertyStore {
public:
    KovaAppBase();
    ~KovaAppBase() override;
    KovaAppBase(const KovaAppBase&) = delete;
    KovaAppBase& operator=(const KovaAppBase&) = delete;

    // --- Main loop (timing) ---
    /// One timing step of the main loop; false only when it wanted to sleep without a blocking loop.
    virtual bool Process();
    /// One update pass.
    virtual void UpdateFrames();
    /// One guarded update; true when it ran.
    virtual bool UpdateOnce();
    /// Called with 1.0 after each update step.
    virtual void UpdateFraction(float fraction);
    /// How many coming update passes change nothing on their own: the least
    /// idle count of the widget tree and the music (WidgetContainer::GetIdleUpdates).
    virtual int GetIdleUpdates();
    /// Nothing is dirty, queued, loading, recorded or replayed: the loop may sleep past updates.
    [[nodiscard]] bool IsAtRest();

    // --- Display ---
    /// Creates the display through the platform and sets the scale factors; a DisplayResult.
    virtual int InitDisplay(bool reinit);
    /// Creates the display, falling back to other modes on failure.
    virtual void MakeWindow();
    /// Applies the wanted cursor.
    virtual void UpdateCursor();
    /// Switches 3D drawing; with reinit the display is re-created now.
    void Set3D(bool is3D, bool reinit);
    /// SetScreenMode with the current windowed flag and 3D flag, forced.
    virtual void ReapplyScreenMode();
    /// A user resize of the window: re-creates the display at the new size.
    void ApplyWindowSize(int width, int height, bool force);
    /// Initial window size: the saved size kept inside the desktop.
    virtual void FitWindowToDesktop();
    /// Default window size from the desktop size and mDefaultWindowScale.
    virtual void ComputeDefaultWindowSize();
    /// Presents the screen and recovers a display whose present failed.
    virtual void CheckDisplayLost(int flag);
    /// Prints line on standard output once the next frame has been presented:
    /// how a script driving the real window knows a screen is in view.
    void AnnounceAtNextPresent(const std::string& line);
    /// Frames presented since the start.
    uint64_t GetPresentCount() const { return mPresentCount; }
    /// From now on a SIGUSR1 prints "Frames presented: <count>" at the next present.
    static void ListenForFrameCountRequests();
    /// Drawing-surface size (the application size unless scaled or fixed).
    int GetDisplayWidth() const;
    int GetDisplayHeight() const;
    bool IsResizable() const { return mResizable; }
    bool Is3DAvailable() const;
    bool Is3DRequired() const;
    bool IsAlways3D() const;
    /// Builds the image's 3D textures now (3D only).
    void CreateImageTextures(MemoryImage* image);
    /// Cursor numbers 0-12; an image cursor is drawn by Redraw when custom cursors are on
    /// (SetCustomCursors).
    void SetCursorIfChanged(int number);
    void SetCursorImage(int number, Image* image);
    /// Moves the pointer to an application-space point.
    void WarpMouse(int x, int y, bool onlyWhenFocused);
    /// Image bookkeeping around display changes: each is a pass over every
    /// registered image (ImageRegistry) under the registry's lock.
    /// Restore brings back what a lost display took (pixels held only in a texture).
    virtual void RestoreAllImages();
    /// Drops the premultiplied copies before the display is re-created.
    virtual void FreeAllPremultiplied();
    /// Drops every derived buffer and texture (rebuilt on the next draw).
    virtual void FreeAllDerivedImageData();
    /// Called on the main thread once loading has ended.
    virtual void LoadingCompleted() {}

    // --- Start-up and shutdown hooks ---
    /// Creates the sound manager and music interface (silent ones when they do not start); returns the sound manager.
    virtual SoundManager* InitSoundManager();
    /// The platform's music player (null gives the silent one).
    virtual MusicInterface* CreateMusicInterface();
    /// Stops the music and deletes the sound manager and music player.
    void ReleaseAudio();
    /// Last step of Init.
    virtual void InitHook() {}
    /// Called by SaveBeforeExit when asked.
    virtual void ShutdownHook() {}
    /// Called by FinishMainLoop.
    virtual void PreTerminate() {}
    /// Body of the loading thread (runs on that thread).
    virtual void LoadingThreadProc() {}
    virtual void EnterBackground();
    virtual void EnterForeground();
    /// Saving of the game's own data.
    virtual void SaveUserState() {}
    /// Writes the framework's settings under the registry key.
    virtual void WriteSettings();
    /// Writes the settings (WriteSettings, the run still marked as going) and
    /// puts registry.bin on the disk now, as when the options dialog closes
    /// with Ok; false when the file was not written (the player is told).
    /// While a demo records or plays the values are left to the exit, so the
    /// recorded settings writes stay the same.
    virtual bool SaveSettingsFile();
    /// Reads the framework's settings (clamped to usable values) and marks the run as in progress.
    virtual void ReadSettings();
    /// A new dialog (not added anywhere).
    virtual Dialog* NewDialog(int id, bool modal, const DualString& title, const DualString& lines,
                              const DualString& footer, int buttonMode);
    virtual void SettingsLoaded() {}
    virtual void DataLoaded() {}
    /// Marks the whole widget tree dirty, then runs its refresh pass.
    virtual void RefreshAllWidgets();
    /// Application event: sound pause/resume, then broadcast to every widget.
    virtual void HandleAppEvent(int code, AppEvent* event);

    // --- Pop-ups and dialogs ---
    virtual void BeginPopup();
    virtual void EndPopup();
    /// Native message box; answers a MessageBoxResult.
    virtual int MsgBox(const DualString& text, const DualString& title, int flags);
    /// Error box; a fatal one ends the process with a failure status.
    virtual void Popup(const DualString& text, bool fatal);
    /// Queues the widget for deletion once no running loop level can be inside it.
    virtual void SafeDeleteWidget(Widget* widget);
    virtual void LogMessage(const DualString& /*text*/) {}
    virtual void URLOpenFailed(const std::string& url);
    virtual void URLOpenSucceeded(const std::string& url);
    virtual bool OpenURL(const std::string& url, bool shutdownAfter);
    virtual void HideApp();
    virtual DualString GetInfoText() { return {}; }
    /// Shuts the application down (from another thread only requests it).
    virtual void Shutdown();

    // --- Command line ---
    virtual void ParseCommandLine();
    virtual void SplitCommandLine(const std::string& text);
    virtual void HandleCommandLineParam(const std::string& name, const std::string& value);
    /// One of the process's arguments as one item: the name up to its first
    /// '=', the value (every character, '=' and quotes too) after it.
    void HandleCommandLineArg(const std::string& arg);
    /// Tells an option that cannot be used (with why, when there is more to
    /// say than its name) and ends the run with status 1: a usage error.
    void RefuseCommandLineParam(const std::string& param, const std::string& why = std::string());

    virtual void BringToFront(bool skip);
    virtual void ExitIfAlreadyRunning();
    virtual void Start();
    virtual void Init();
    virtual void BeforeDisplayChange() {}
    virtual void AfterDisplayChange() {}
    /// Returns true when the game changed folder itself.
    virtual bool ChangeDirHook(const std::string& /*folder*/) { return false; }

    // --- Audio (the audio subsystem completes these) ---
    virtual void PlaySample(int id);
    virtual void PlaySample(int id, int pan);
    virtual double GetMusicVolume();
    virtual double GetSfxVolume();
    virtual bool IsMuted();
    /// False when no sound device opened: the game runs silently.
    bool HasSoundOutput() const;
    virtual void SetMusicVolume(double volume);
    virtual void SetSfxVolume(double volume);
    virtual void Mute(bool autoMute);
    virtual void Unmute(bool autoMute);
    /// Pauses or resumes the music and every sound.
    virtual void SetAudioPaused(bool paused);

    /// 0 before loading started, the share of tasks done, 1 once loading was handled.
    virtual double GetLoadingProgress();
    /// Drawing-surface size.
    virtual int GetViewWidth();
    virtual int GetViewHeight();
    virtual void GetViewSize(int& width, int& height);
    virtual bool MuteWhenInactive() { return false; }
    /// The largest window content that fits the usable screen (Platform::GetDesktopSize(true)).
    virtual PlatformSize GetDesktopSize();
    virtual void SwitchScreenMode(bool windowed);
    virtual void SetScreenMode(bool windowed, bool is3D, bool force);

    virtual Dialog* DoDialog(int id, bool modal, const DualString& title, const DualString& lines,
                             const DualString& footer, int buttonMode);
    virtual Dialog* GetDialog(int id);
    virtual void AddDialog(int id, Dialog* dialog);
    virtual void AddDialog(Dialog* dialog);
    virtual bool KillDialog(int id, bool removeWidget, bool deleteWidget);
    virtual bool KillDialog(int id);
    virtual bool KillDialog(Dialog* dialog);
    virtual int GetDialogCount();
    virtual void ModalOpened() {}
    virtual void ModalClosed() {}
    void DialogButtonDown(int dialogId, int buttonId) override;
    void DialogButtonActivated(int dialogId, int buttonId) override;

    /// Shuts down when close is true.
    virtual void RequestClose(bool close);
    virtual void GotFocus();
    virtual void LostFocus() {}
    virtual bool IsReservedAltKey(int ch);
    /// Runs a developer command (function keys); true when the key was taken.
    virtual bool HandleDebugKey(int key);
    /// The application's first look at key presses, keys and touches; true consumes them.
    virtual bool PreviewKey(int /*key*/, bool /*ctrl*/, bool /*alt*/) { return false; }
    virtual bool InterceptKey(int /*keyCode*/, int /*character*/, bool /*isDown*/) { return false; }
    virtual bool InterceptTouch(int /*type*/, int /*index*/, int /*x*/, int /*y*/) { return false; }
    /// Called when a close message is posted.
    virtual void CloseRequested() {}
    virtual DualString GetExtraInfoText() { return {}; }
    virtual void WindowResized() {}
    virtual void ReturnToFullscreen();
    /// Signature check of a properties file.
    virtual bool CheckSignature(const Buffer& data, const std::string& fileName);
    /// Draws the dirty widgets and presents (the display subsystem completes this).
    virtual bool Redraw(bool forceAll);
    /// Called by the widget manager around each drawing pass.
    virtual void BeginDrawHook(Graphics* /*g*/) {}
    virtual void EndDrawHook(Graphics* /*g*/) {}
    /// Start-up steps: the game opens its pak file and loads its data here.
    virtual void InitFileSystem() {}
    virtual void LoadData() {}
    /// Runs steps until shutdown.
    virtual void MainLoop();
    /// One step of the loop's state machine; false only when mExitLoop is set.
    virtual bool StepMainLoop(bool* updated = nullptr);
    /// Steps until a step ran an update (true) or the loop level must end (false).
    virtual bool RunFrame();
    virtual bool IsAwake() { return true; }

    // --- Demo recording and playback (KovaAppDemo*.cpp) ---
    /// Executes the recorded commands due now.
    virtual void ReplayDemoCommands();
    /// Stores one dispatched message in the demo stream.
    virtual void RecordAppMessage(int type, int param, int x, int y);
    /// Stores a mouse enter (true) or exit (false) in the demo stream.
    virtual void RecordMouseInside(bool inside);
    /// Stores the end of loading in the demo stream.
    virtual void RecordLoadingComplete();
    /// Stores the display's refresh rate and, while recording, the display mode.
    virtual void RecordDisplayMode(int refreshRate);
    /// Playback keys typed while a demo plays.
    virtual void HandleDemoPlaybackKey(int ch);
    /// Switches the demo's sound off (volumes saved) or back on.
    void ToggleDemoSound();
    /// Sets back the volumes ToggleDemoSound saved.
    void RestoreDemoSound();
    /// Recording: notes a named point; playing: ends a fast-forward to the next marker.
    void AddDemoMarker(const std::string& name);
    /// Writes the recorded demo file (only while recording); false when it could not be written.
    bool WriteDemoFile();
    /// Reads mDemoFileName for playback; on failure error holds the reason.
    [[nodiscard]] bool ReadDemoFile(std::string& error);
    /// Writes the update delta (with fillers) of a command about to be written.
    void WriteDemoFrameDelta();
    /// Reads the pending command's header when needed; true when it is due now.
    bool ReadDemoFrameDelta();
    /// Recording names the next numbered demo; playing names one counted back from the highest.
    void MakeRecordDemoName();
    /// A demo file named by no option (or by a name of no folder) is in the
    /// save folder, like every file the game writes.
    void PlaceDemoFileInUserData();
    void MakePlayDemoName(int index);
    /// Highest numbered demo present (none are searched on this platform: 0).
    int GetHighestDemoNumber() { return 0; }
    /// Values passed through the demo stream: recorded, or replaced by the recorded ones.
    void DemoSyncBuffer(Buffer& buffer);
    void DemoSyncString(std::string& text);
    void DemoSyncText(DualString& text);
    void DemoSyncInt(int& value);
    void DemoSyncBool(bool& value);
    /// Notes in the stream that playback reads and drops.
    void DemoNoteText(const std::string& text);
    void DemoNoteInt(int value);

    // --- Registry under mRegKey, demo-aware (KovaAppSettings.cpp) ---
    /// Stores a value (type 1 text, 3 bytes, 4 int32); a name may hold subkeys before its last backslash.
    bool RegistryWrite(const std::string& name, int type, const void* data, int length);
    /// Reads a value; length holds the capacity and receives the stored size.
    [[nodiscard]] bool RegistryRead(const std::string& name, int* type, void* data, int* length);
    /// Deletes the key name below the application key with all it holds.
    bool RegistryErase(const DualString& name);
    /// Deletes one value (not demo-aware).
    bool RegistryEraseValue(const std::string& name);
    /// Lists the subkeys of keyName below the application key (empty: the key itself).
    [[nodiscard]] bool RegistryEnumerate(const std::string& keyName, std::vector<std::string>& names);
    bool WriteRegistryString(const std::string& name, const std::string& text);
    /// 8-bit text as type 1, 16-bit text as type 3 (low byte first).
    bool WriteRegistryText(const std::string& name, const DualString& text);
    bool WriteRegistryInt(const std::string& name, int value);
    bool WriteRegistryBool(const std::string& name, bool value);
    bool WriteRegistryData(const std::string& name, const void* data, int length);
    /// Typed reads; false (output untouched) when missing, of another type or too large.
    [[nodiscard]] bool ReadRegistryString(const std::string& name, std::string& text);
    [[nodiscard]] bool ReadRegistryText(const std::string& name, DualString& text);
    [[nodiscard]] bool ReadRegistryInt(const std::string& name, int& value);
    /// ReadRegistryInt as a flag: value becomes whether the integer is not 0.
    [[nodiscard]] bool ReadRegistryBool(const std::string& name, bool& value);
    [[nodiscard]] bool ReadRegistryData(const std::string& name, void* data, int& length);

    // --- Whole files, demo-aware (KovaAppSettings.cpp) ---
    /// Writes a file crash-safely, creating its folders; throughDemo records or replays the result.
    /// Virtual so that a check of a demo can see what its playback saves: playback itself
    /// writes nothing to the disk.
    virtual bool WriteFileBytes(const std::string& path, const void* data, int length, bool throughDemo);
    bool WriteBufferToFile(const std::string& path, const Buffer& buffer);
    /// Reads a file (pak or disk) into buffer; note the inverted flag: bypassDemo skips the demo.
    [[nodiscard]] bool ReadFileToBuffer(const std::string& path, Buffer& buffer, bool bypassDemo);
    /// True when the pak or the disk has the file.
    bool FileExists(const std::string& path, bool throughDemo);
    /// Removes a file; during playback nothing is removed and the answer is true.
    bool DeleteFile(const std::string& path);
    /// The user's files by name (UserDataMgr).
    [[nodiscard]] bool ReadUserFile(const std::string& name, Buffer& buffer, bool bypassDemo);
    bool WriteUserFile(const std::string& name, const void* data, int length, bool throughDemo);
    /// Stores the custom-cursor setting and applies the cursor.
    void SetCustomCursors(bool on);

    // --- Developer overlay and diagnostics (KovaAppDevKeys.cpp) ---
    /// Switches the overlay; mode 0 frame rate, 1 mouse, 2 memory, 3 draw counter (others: 0).
    void SetShowOverlay(bool on, int mode, bool memorySinceNow);
    /// Redraws the overlay images that are due (the display's Redraw calls it first).
    void RefreshStatusOverlay();
    /// Draws the overlay images at the lower right of the surface g draws on.
    void DrawStatusOverlay(Graphics& g);
    /// Writes the image memory list "_pal.txt" into the working folder; false when it cannot be created.
    virtual bool DumpPaletteMemory();
    /// Replaces the overlay font by a copy of font (both overlay images are remade) and returns it.
    Font* SetOverlayFont(const Font& font);
    /// The overlay font (made on first use; null when the platform has none).
    Font* GetOverlayFont();
    /// The overlay images (null until drawn).
    Image* GetOverlayImage(int index);
    /// The draw count the overlay's mode 3 shows (the 3D interface supplies it).
    virtual int GetOverlayDrawCount();

    // --- Non-virtual operations ---
    /// Writes what must survive the run.
    void SaveBeforeExit(bool runHook);
    /// Ends the process now with the status.
    [[noreturn]] void ExitNow(int status);
    void StartLoadingThread();
    void FinishMainLoop();
    void ApplyChangeDir();
    void SetTitle(const DualString& text);
    void SetupFolders();
    bool IsScreenSaver() const { return mIsScreenSaver; }
    /// Restamps the frame timer; with relax no catch-up during the next second.
    void ResetFrameTiming(bool relax);
    /// Deletes the queued widgets that no running loop level can still hold.
    void ProcessDeferredDeletes();
    /// Deletes every queued widget, whatever level queued it (the application's end).
    void DeleteQueuedWidgets();
    /// Stores the wanted cursor and applies it.
    void SetCursor(int number);
    int GetCursor() const { return mCursorNum; }
    /// True while drawing goes through the 3D interface.
    bool Is3D() const;

    // --- Messages ---
    /// Entry for the platform; true when the platform must not pass the event on.
    bool PostAppMessage(int type, int param, int x, int y, int* passOn = nullptr);
    bool QueueAppMessage(const AppMessage& message);
    /// Dispatches one message (oneOnly: answers whether more remain) or all of them.
    bool ProcessAppMessages(bool oneOnly);
    void UpdateFocusState();
    void SetMinimized(bool minimized);
    void PauseAudio(bool paused);

    // --- Properties ---
    [[nodiscard]] bool LoadProperties(const std::string& path, bool required, bool verifySignature, bool bypassDemo);
    [[nodiscard]] bool LoadDefaultProperties();
    void LoadResourceManifest();
    /// Shows the resource manager's error on the main thread; from any other
    /// thread it is handed to the main loop, which shows it and shuts down.
    void ShowResourceError(bool exit);
    /// The resource manager's last error text.
    virtual DualString GetResourceErrorText();
    /// Parses the resource manifest into the resource manager; false on failure.
    virtual bool ParseResourceManifest(const std::string& path);
    bool GetBoolean(const std::string& id) const;
    bool GetBoolean(const std::string& id, bool def) const;
    void SetBoolean(const std::string& id, bool value) override;
    int GetInteger(const std::string& id) const;
    int GetInteger(const std::string& id, int def) const;
    void SetInteger(const std::string& id, int value) override;
    double GetDouble(const std::string& id) const;
    double GetDouble(const std::string& id, double def) const;
    void SetDouble(const std::string& id, double value) override;
    DualString GetString(const std::string& id) const;
    DualString GetString(const std::string& id, const DualString& def) const;
    void SetString(const std::string& id, const DualString& text) override;
    std::string GetNarrowString(const std::string& id) const;
    std::string GetNarrowString(const std::string& id, const std::string& def) const;

    /// What fonts, player profiles and resources need of the application.
    FontHost* GetFontHost();
    ProfileHost* GetProfileHost();

    // --- Images for resources ---
    /// A new image of its own (display format) loaded from the request's
    /// file; null when it cannot be loaded. The caller owns it.
    virtual Image* GetImage(ImageRequest& request, bool scanTransparency = true, bool useCache = false);
    /// The shared image of the request's file and variant (compared without
    /// case), loaded when its entry is new (created then tells so); a name
    /// starting with '!' gets a blank image. Empty when it cannot be loaded.
    virtual SharedImageHandle GetSharedImage(ImageRequest& request, const std::string& variant, bool& created,
                                             bool useCache = false);
    /// A new blank image of the size in the display's format; the caller owns it.
    Image* CreateNativeImage(int width, int height);
    /// A new system font of the platform (Platform::CreateSysFont); the caller
    /// owns it. The extra flag is the platform's; this one ignores it.
    SysFont* CreateSysFont(const DualString& face, int size, bool bold, bool italic, bool underline, bool extra);
    /// Frees the shared images no handle holds any more.
    void PurgeUnusedSharedImages();
    /// Colour conversions of the integer HSL model (ImageFilters.h): the opaque
    /// colour of a hue, saturation and lightness (0-255 each), and a colour's
    /// packed HSL (lightness bits 16-23, saturation 8-15, hue 0-7, alpha 255).
    /// The array forms convert count packed values and keep each one's alpha.
    static uint32_t HSLToRGB(int hue, int saturation, int lightness);
    static uint32_t RGBToHSL(int r, int g, int b);
    static void HSLToRGB(const uint32_t* source, uint32_t* dest, int count);
    static void RGBToHSL(const uint32_t* source, uint32_t* dest, int count);
    /// New native images (the caller owns them): a plain copy of an image or of
    /// a rectangle of its bits, a blend of two equal-sized rectangles by weight
    /// (0 all of a, 1 all of b; BlendImageRects) and a copy tinted by a colour
    /// (TintColor). Null when the source holds no pixels or the rectangles do
    /// not fit. The in-place edits are in ImageEdits.h.
    Image* CopyImage(MemoryImage* image);
    Image* CopyImage(MemoryImage* image, const Rect& rect);
    Image* CreateBlendedImage(MemoryImage* a, const Rect& rectA, MemoryImage* b, const Rect& rectB, double weight);
    Image* CreateTintedImage(MemoryImage* image, const Color& color);
    /// A string lookup by index over a string table, for the widgets'
    /// LoadStrings and LoadProfileStrings (which never see the table itself).
    static std::function<DualString(int)> StringLookup(const Localizer& table);

    // --- Native services ---
    void SetClipboardText(const DualString& text);
    DualString GetClipboardText();
    void ShowKeyboard(bool show, const DualString& text);

    // Identity and folders
    std::string mCompanyName;
    std::string mFullCompanyName;
    std::string mProdName = "Product";
    DualString mTitle;
    std::string mRegKey;
    std::string mChangeDirTo;
    std::string mProductVersion;
    int mRandomSeed = 0;

    // Window and screen
    int mWidth = 640;
    int mHeight = 480;
    int mWindowWidth = 0;
    int mWindowHeight = 0;
    int mFixedDisplayWidth = 0;
    int mFixedDisplayHeight = 0;
    int mPreferredX = -1;
    int mPreferredY = -1;
    int mPreferredWidth = 0;
    int mPreferredHeight = 0;
    int mColorDepth = 32;
    float mDefaultWindowScale = 0.0f;
    bool mIsWindowed = true;
    bool mWindowedActive = true;
    bool mForceFullscreen = false;
    bool mForceWindowed = false;
    bool mResizable = false;
    bool mKeepAspect = true;
    bool mResizeChangesSize = false;
    bool mAllowWindowScaling = true;
    bool mScaleSurfaceToWindow = false;
    bool mReturnToFullscreen = true;
    bool mDefaultIs3D = false;
    bool mDisplayWindowed = true; ///< the windowed flag the display was last created with
    bool mRedrawAll = false;      ///< 3D back buffers are not kept: repaint everything
    bool mMouseInput = false;     ///< a mouse is present (hover effects)
    bool mVSyncUnreliable = false;
    /// The display; the platform owns it (Platform::CreateDisplay / DestroyDisplay).
    NativeDisplay* mDisplay = nullptr;

    // Owned objects and collections
    std::unique_ptr<Platform> mPlatform;
    std::unique_ptr<UserDataMgr> mUserDataMgr;
    std::unique_ptr<WidgetManager> mWidgetManager;
    ResourceManager* mResourceManager = nullptr;
    SoundManager* mSoundManager = nullptr;
    MusicInterface* mMusicInterface = nullptr;
    std::map<int, Dialog*> mDialogMap;
    std::list<Dialog*> mDialogList;
    std::list<std::pair<int, Widget*>> mDeferredDeletes;
    std::list<AppMessage> mMessageQueue;
    Image* mCursorImages[CURSOR_COUNT] = {};
    std::map<std::string, bool> mBoolProperties;
    std::map<std::string, int> mIntProperties;
    std::map<std::string, double> mDoubleProperties;
    std::map<std::string, DualString> mStringProperties;
    /// Saturation table: entry i is min(i, 255); adding two channels and looking the sum up saturates.
    uint8_t mAddTable[512];
    /// Guards the image set, the shared-image map, the memory counters and the purge.
    std::recursive_mutex mMutex;

    // Run state
    int mMainThreadId = 0;
    bool mInitialized = false;
    bool mRunning = false;
    bool mLoopActive = false;
    bool mShutdown = false;
    bool mExitLoop = false;
    /// Another thread asked for a shutdown; the main loop performs it.
    std::atomic<bool> mShutdownRequested{false};
    /// Error text left by another thread; written before mShutdownRequested is raised.
    DualString mPendingErrorText;
    bool mDemoAborted = false;
    bool mCommandLineParsed = false;
    bool mChangeDirDone = false;
    bool mIsScreenSaver = false;
    bool mOnlyAllowOneCopyToRun = true;
    bool mBlockingMainLoop = true;
    bool mHidden = false;
    bool mSuspended = false;
    bool mSettingsRead = false;
    bool mPrevRunEndedCleanly = true;
    bool mSaveMuteState = false;        ///< store the user's mute in "Muted" (nothing sets it)
    bool mWSStretch = false;            ///< setting "WSStretch"
    bool mCustomCursorsEnabled = false; ///< setting "CustomCursors"
    bool mWaitForVSync = false;         ///< setting "WaitForVSync"
    int mRefreshRate = 100;             ///< display refresh rate in Hz

    // Loading thread
    bool mAutoStartLoadingThread = true;
    void* mLoadingThread = nullptr;
    bool mLoadingThreadStarted = false;
    /// Written by the loading thread when its body returned.
    std::atomic<bool> mLoadingThreadDone{false};
    bool mLoaded = false;
    bool mYieldToLoader = false;
    std::atomic<int> mNumLoadingThreadTasks{0};
    std::atomic<int> mCompletedLoadingThreadTasks{0};

    // Timing
    int mFrameTime = 10;
    double mUpdateMultiplier = 1.0;
    /// Also read by the loading thread (sound bookkeeping).
    std::atomic<int> mUpdateCount{0};
    int mLoopState = 0;
    int mLoopDepth = 0;
    int mUpdatesSinceDraw = 0;
    bool mUpdatedSinceDraw = true;
    bool mIdleCatchUp = false; ///< an idle wait ended: the missed updates run first
    /// At rest the loop sleeps past the updates the widgets call idle. For an
    /// application whose widgets answer GetIdleUpdates truly: updates then run late.
    bool mIdleWaits = false;
    double mUpdateTimeAcc = 0.0;
    uint32_t mLastTimeCheck = 0;
    int mRelaxBacklogMs = 0;
    int mStepMode = 0;
    bool mPaused = false;
    bool mAppPaused = false;
    int mFastForwardToUpdateNum = 0;
    bool mFastForwardToMarker = false;
    bool mFastForwardStep = false;
    bool mFastForwardMuted = false;

    // Redraw and presentation
    bool m3DChangedThisRun = false;
    bool mNoPartialRedraw = false;
    bool mDrawing = false;
    uint32_t mLastPresentTime = 0;
    uint32_t mNextPresentTime = 0;
    uint64_t mPresentCount = 0;
    std::string mAnnounceAtPresent;
    uint32_t mLastReservedETime = 0;
    uint32_t mLastRecoveryTime = 0;
    /// Display re-creations in a row that did not bring presenting back.
    int mFailedRecoveries = 0;
    bool mCustomCursorDirty = false;

    // Input, focus and cursor
    bool mShiftDown = false;
    bool mCtrlDown = false;
    bool mAltDown = false;
    bool mPopupInputBlocked = false;
    bool mWindowFocused = false;
    bool mMinimized = false;
    bool mHasFocus = false;
    bool mMouseIn = false;
    bool mDebugKeysEnabled = false;
    bool mShowOverlay = false;
    int mOverlayMode = 0;
    bool mOverlayMemorySinceNow = false;
    bool mMuteOnLostFocus = true;
    int mCursorNum = CURSOR_POINTER;

    // Audio
    double mMusicVolume = 0.85;
    double mSfxVolume = 0.85;
    /// Volumes, mute count and sample playback; owns the sound manager and music player.
    std::unique_ptr<AudioControl> mAudio;

    // Demo state
    bool mRecordingDemo = false;
    bool mPlayingDemo = false;
    int mRecordDemoNumber = -1;
    int mPlayDemoNumber = -1;
    std::string mDemoPrefix = "kovaapp";
    std::string mDemoFileName = "kovaapp.dmo";
    Buffer mDemoBuffer;  ///< the command stream
    int mDemoLength = 0; ///< playing: the recorded run's length in updates
    int mDemoMouseX = 0;
    int mDemoMouseY = 0;
    int mDemoNextUpdate = 0; ///< recording: stamp of the last command; playing: when the pending one is due
    bool mDemoNeedHeader = true;
    bool mDemoShortForm = false;
    int mDemoCommand = 0;
    int mDemoCommandCount = -1;
    int mDemoHeaderBitPos = 0;
    bool mDemoLoadingComplete = false;
    std::vector<std::pair<std::string, int>> mDemoMarkers;
    double mDemoSavedMusicVolume = -1.0; ///< saved by ToggleDemoSound (-1: nothing saved)
    double mDemoSavedSfxVolume = -1.0;

protected:
    /// Handles the end of loading on the main thread.
    void HandleLoadingEnded();
    /// Adds the time since the last check to the update-time accumulator (capped).
    void AccumulateUpdateTime(uint32_t now);
    /// The draw branch of the timing step; false when the host must drive the timing.
    bool ProcessDraw(double period, uint32_t start, int& slept);
    /// At rest, sleeps past the idle updates until input, the platform's timer,
    /// the second's present or the first update that may change something; false when not at rest.
    bool IdleWait(double period);
    /// After an idle wait: true while missed updates are due (they run before input is read).
    bool CatchingUpAfterIdle();
    /// The loader throttle that ends a timing step; false when the host drives timing.
    bool ThrottleForLoader(uint32_t start, int slept);
    /// Demo fast-forward; true when it finished the step.
    bool ProcessFastForward();
    /// Hands one message to the widget manager or handles it.
    void DispatchAppMessage(const AppMessage& msg);
    void DispatchMouseMessage(const AppMessage& msg);
    void DispatchKeyDown(const AppMessage& msg);
    void DispatchTimer();
    void DispatchFocus();
    void ClearKeyState();
    /// Parses a properties document into the maps; shows the parser's error on failure.
    [[nodiscard]] bool ParseProperties(const Buffer& buffer);
    /// True while demo-aware operations take their answers from the demo stream.
    bool DemoAnswersIO() const { return mPlayingDemo && !mDemoAborted; }
    /// Recording: writes the header of a long-form command stamped with the current update.
    void BeginDemoCommand(int command);
    /// Playing: readies the pending command; true when it is the wanted one and due now.
    /// A stream that ends, or is out of step, ends the run (FailDemoPlayback).
    bool TakeDemoCommand(int command);
    /// A one-bit result: recorded while recording, answered from the stream while playing.
    void RecordDemoBit(int command, bool value);
    bool ReplayDemoBit(int command);
    /// The key path of a value name: the application key plus the name's subkeys.
    [[nodiscard]] bool SplitRegistryName(const std::string& name, std::string& keyPath, std::string& valueName) const;
    /// The application key path ("SOFTWARE\" + mRegKey without a trailing slash).
    std::string RegistryKeyPath() const;
    /// Recording: the pointer position as a short move or an absolute position.
    void RecordMousePosition(int x, int y);
    /// Executes one replayed command whose header was just taken.
    void ExecuteDemoCommand();
    void ExecuteDemoLongCommand();
    /// Playing, right after the window exists: the recorded display mode.
    void ReplayDemoDisplayMode();
    /// Keeps the window size and position settings on the desktop.
    void ClampWindowSettings();
    /// Init's demo step: names the file, or reads the demo and ends the run when it cannot be played.
    void SetupDemo();

private:
    /// F9: the stepping and speed keys.
    void HandleDebugStepKey(bool shift, bool ctrl, bool alt);
    /// F8 with its modifiers: the 3D switch and the 3D interface's switches.
    void HandleDebug3DKey(bool shift, bool ctrl, bool alt);
    void HandleDebugInterfaceKey(bool shift, bool ctrl);
    /// Switches 3D on or off for this run (the choice is saved at exit).
    void Toggle3D();
    StatusOverlay& Overlay();
    void RefreshDemoClock(StatusOverlay& overlay, uint32_t now);

    std::unique_ptr<StatusOverlay> mStatusOverlay;
    static int LoadingThreadEntry(void* app);
    void RegisterDefaultStrings();
    void DeleteAllDialogs();
    /// Retries the display with scaling off (unscaled window).
    void ScalingFallback();
    /// "Failed to initialize" text with the result's name and the display's error.
    DualString DisplayFailureText(int result);
    /// A failed 3D or 2D set-up: one clear message, then the process ends.
    void DisplayFatal(int result);
    /// A display that could not be made: again in 2D while 3D is on, else DisplayFatal.
    void RetryIn2DOrFatal(int result);
    /// The part of Redraw that presents a drawn frame.
    void PresentFrame(bool partial, bool drew, uint32_t start);
    /// Counts a presented frame and prints what waited for it.
    void NoteFramePresented();
    /// Draws the developer overlay (frame rate, memory, playback clock) over the finished screen.
    void DrawOverlayOnScreen();
    /// Draws the software cursor centred on the pointer.
    void DrawSoftwareCursor();
    /// One attempt to re-create a lost display.
    void TryDisplayRecovery();

    std::unique_ptr<AppPlatformHost> mPlatformHost;
    std::unique_ptr<AppGraphicsHost> mGraphicsHost;
    std::unique_ptr<AppFontHost> mFontHost;
    std::unique_ptr<AppProfileHost> mProfileHost;
    std::unique_ptr<AppResourceHost> mResourceHost;
    std::unique_ptr<AppWidgetHost> mWidgetHost;
    bool mUrlPending = false;
    bool mUrlShutdownAfter = false;
    std::string mUrlPendingAddress;
};

/// The one application object (null outside its lifetime).
extern KovaAppBase* gKovaApp;

/// Drawing-surface size at the last InitDisplay and the scale factors
/// between the application size and it.
extern int gDisplayWidth;
extern int gDisplayHeight;
extern float gAppToDisplayScaleX;
extern float gAppToDisplayScaleY;
extern float gDisplayToAppScaleX;
extern float gDisplayToAppScaleY;
/// The last present failed; Redraw only retries presenting while set.
extern bool gDisplayLost;

/// Sends an application event to the application when it exists.
void SendAppEvent(int code, AppEvent* event);

} // namespace Kova
