#pragma once
// What the platform, image, font, profile, sound, widget and display code need of the application, each as a
// small adapter object so that those libraries never see KovaAppBase: the
// application creates one of each and installs the graphics host in the
// image registry for its lifetime.

#include "KovaAppFramework/audio/SoundAppLink.h"
#include "KovaAppFramework/graphics/GraphicsHost.h"
#include "KovaAppFramework/graphics/SoundPurgeSource.h"
#include "KovaAppFramework/graphics/fonts/FontData.h"
#include "KovaAppFramework/platform/DisplayHost.h"
#include "KovaAppFramework/platform/PlatformHost.h"
#include "KovaAppFramework/render/X3DGraphicsHost.h"
#include "KovaAppFramework/resources/ResourceHost.h"
#include "KovaAppFramework/widgets/WidgetHost.h"
#include "KovaAppFramework/widgets/profiles/ProfileHost.h"

namespace Kova {

class KovaAppBase;

/// The display's pixel format and 3D interface, and the frame timing.
class AppGraphicsHost : public X3DGraphicsHost, public SoundPurgeSource {
public:
    explicit AppGraphicsHost(KovaAppBase& app) : mApp(app) {}
    /// The display's interface while it draws in 3D.
    X3DInterfaceImpl* GetInterface() const override;
    DisplayPixelFormat GetPixelFormat() const override;
    void RemoveImageTexture(MemoryImage& image) override;
    void CreateImageTextures(MemoryImage& image) override;
    void ResetFrameTiming() override;
    /// The application area's size, which views are scaled to.
    int GetScreenWidth() const override;
    int GetScreenHeight() const override;
    /// The sound manager's figures and the platform's memory answers.
    int GetSoundBytes() const override;
    int GetSoundBytesUsedBetween(int from, int to) const override;
    int GetPlatformMemoryLimit() const override;
    void OnMemoryLow() override;
    /// The sound manager's idle decoded sounds, unloaded under its mutex.
    void CollectPurgeableSounds(std::vector<PurgeCandidate>& list) override;

private:
    KovaAppBase& mApp;
};

/// The update count and the mutex the sound manager works under.
class AppSoundHost : public SoundAppHost {
public:
    explicit AppSoundHost(KovaAppBase& app) : mApp(app) {}
    int GetUpdateCount() const override;
    std::recursive_mutex& GetMutex() override;

private:
    KovaAppBase& mApp;
};

/// The display's view of the application: sizes, window settings, mutex,
/// the platform's work area, and the redraw and vsync notices.
class AppDisplayHost : public DisplayHost {
public:
    explicit AppDisplayHost(KovaAppBase& app) : mApp(app) {}
    std::recursive_mutex& GetMutex() override;
    bool& ResizableFlag() override;
    int GetWidth() const override;
    int GetHeight() const override;
    int GetDisplayWidth() const override;
    int GetDisplayHeight() const override;
    int GetWindowWidth() const override;
    int GetWindowHeight() const override;
    bool IsWindowed() const override;
    bool IsWideScreenStretch() const override;
    int GetPreferredX() const override;
    int GetPreferredY() const override;
    std::string GetTitle() const override;
    PlatformRect GetScreenWorkArea() const override;
    bool IsMinimized() const override;
    void RequestFullRedraw() override;
    void SetVSyncUnreliable(bool unreliable) override;

private:
    KovaAppBase& mApp;
};

/// The platform's view of the application: names, window flags, input
/// messages, screen modes and the display's creation.
class AppPlatformHost : public PlatformHost {
public:
    explicit AppPlatformHost(KovaAppBase& app) : mApp(app) {}
    DualString GetTitle() const override;
    std::string GetCompanyName() const override;
    std::string GetProductName() const override;
    std::string GetRegistryKey() const override;
    bool DefaultIs3D() const override;
    bool Is3D() const override;
    bool IsWindowed() const override;
    void SetWindowed(bool windowed) override;
    bool IsWindowedActive() const override;
    void SetWindowedActive(bool windowed) override;
    void SetDisplayWindowed(bool windowed) override;
    bool IsRedrawAll() const override;
    void SetRedrawAll(bool redrawAll) override;
    bool IsResizable() const override;
    PlatformPoint GetPreferredPosition() const override;
    void SetPreferredPosition(PlatformPoint position) override;
    PlatformSize GetViewSize() override;
    void ApplyWindowSize(int width, int height, bool force) override;
    int GetMainThreadId() const override;
    bool IsCtrlDown() const override;
    void SetWindowFocused(bool focused) override;
    void SetMousePresent() override;
    void PostAppMessage(int type, int param, int x, int y) override;
    bool IsShutdown() const override;
    void Shutdown() override;
    void SwitchScreenMode(bool windowed) override;
    void SetScreenMode(bool windowed, bool is3D, bool force) override;
    void Redraw(bool forceAll) override;
    void RedrawEverything() override;
    void UnblockPopupInput() override;
    std::unique_ptr<DisplayHost> CreateDisplayHost() override;
    void SetDisplay(NativeDisplay* display) override;
    bool HasDisplay() const override;
    bool DisplayUsesDesktopResolution() const override;
    void DisplayChanging() override;
    void RecordDisplayMode(int refreshRate) override;
    /// Images come back, the widget manager draws onto the new screen image.
    void DisplayCreated() override;
    void SocialLoginFailed() override;
    void SocialLoggedOut() override;
    void SocialRequestDone(bool success) override;

private:
    KovaAppBase& mApp;
};

/// Layer images of fonts through the shared-image map; font errors as boxes.
class AppFontHost : public FontHost {
public:
    explicit AppFontHost(KovaAppBase& app) : mApp(app) {}
    SharedImageHandle GetSharedImage(const std::string& path, bool& created) override;
    void ShowFontError(const DualString& text) override;

private:
    KovaAppBase& mApp;
};

/// Player-profile settings values under the application's settings key
/// (through the application's demo-aware registry operations).
class AppProfileHost : public ProfileHost {
public:
    explicit AppProfileHost(KovaAppBase& app) : mApp(app) {}
    // The user files go through the application's user-data manager, so a
    // recorded demo answers them as it answers every other file operation.
    [[nodiscard]] bool ReadUserFile(const std::string& name, std::vector<uint8_t>& bytes, bool& fromOlder) override;
    [[nodiscard]] bool WriteUserFile(const std::string& name, const uint8_t* data, int32_t size) override;
    bool DeleteUserFile(const std::string& name) override;
    bool RenameUserFile(const std::string& from, const std::string& to) override;
    bool UserFileExists(const std::string& name) override;
    void CopyToMirror(const std::string& name) override;
    [[nodiscard]] std::vector<std::string> ListUserFolder(const std::string& folder) override;
    [[nodiscard]] bool ReadRegistryText(const std::string& name, DualString& value) override;
    [[nodiscard]] bool ReadRegistryInt(const std::string& name, int32_t& value) override;
    void WriteRegistryText(const std::string& name, const DualString& value) override;
    void WriteRegistryInt(const std::string& name, int32_t value) override;
    bool SaveSettingsFile() override;

private:
    KovaAppBase& mApp;
};

/// Image, sound and font loading for the resource manager, and the fatal
/// error box of the string table.
class AppResourceHost : public ResourceHost {
public:
    explicit AppResourceHost(KovaAppBase& app) : mApp(app) {}
    SharedImageHandle GetSharedImage(ImageRequest& request, const std::string& variant, bool& created) override;
    Image* GetImage(ImageRequest& request) override;
    Image* CreateNativeImage(int width, int height) override;
    void PurgeUnusedSharedImages() override;
    SoundManager* GetSoundManager() override;
    FontHost* GetFontHost() override;
    /// The fatal pop-up, then the program ends with a failure status.
    void ShowFatalError(const DualString& text) override;

private:
    KovaAppBase& mApp;
};

/// The widgets' view of the application: cursor, sounds, dialogs, key and
/// touch interception, draw hooks, keyboard, clipboard and frame timing.
/// Each call goes to the application's own (often virtual) operation so that
/// the game's overrides still apply.
class AppWidgetHost : public WidgetHost {
public:
    explicit AppWidgetHost(KovaAppBase& app) : mApp(app) {}
    int GetWidth() const override;
    int GetHeight() const override;
    bool HasFocus() const override;
    bool Is3D() const override;
    bool IsShiftDown() const override;
    bool IsCtrlDown() const override;
    bool DebugKeysEnabled() const override;
    WidgetManager* GetWidgetManager() override;
    void SetCursor(int number) override;
    void PlaySample(int id) override;
    void ShowKeyboard(bool show, const DualString& text, int* keyboardData) override;
    void SetClipboardText(const DualString& text) override;
    DualString GetClipboardText() override;
    bool InterceptKey(int keyCode, int character, bool isDown) override;
    bool InterceptTouch(int type, int index, int x, int y) override;
    void HandleAppEvent(int code, AppEvent* event) override;
    bool SafeDeleteWidget(Widget* widget) override;
    void BeginDrawHook(Graphics* g) override;
    void EndDrawHook(Graphics* g) override;
    void ResetFrameTiming(bool relax) override;
    void SetRelaxBacklog(int milliseconds) override;
    bool StepMainLoop() override;
    bool ReadRegistryText(const std::string& name, DualString& text) override;
    void WriteRegistryText(const std::string& name, const DualString& text) override;
    DialogListener* GetDialogListener() override;
    const std::list<Dialog*>& GetDialogList() override;
    Dialog* GetDialog(int id) override;
    int GetDialogCount() override;
    Dialog* NewDialog(int id, bool modal, const DualString& title, const DualString& lines, const DualString& footer,
                      int buttonMode) override;
    Dialog* DoDialog(int id, bool modal, const DualString& title, const DualString& lines, const DualString& footer,
                     int buttonMode) override;
    void AddDialog(int id, Dialog* dialog) override;
    void AddDialog(Dialog* dialog) override;
    bool KillDialog(int id, bool removeWidget, bool deleteWidget) override;
    bool KillDialog(int id) override;

private:
    KovaAppBase& mApp;
};

} // namespace Kova
