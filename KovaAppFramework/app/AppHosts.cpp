/*
 * Forwards calls from the platform, graphics, sound, display, font, profile, resource and widget
 * code to one KovaAppBase. The adapters hold nothing but a reference to it, so an answer is read
 * from the application at the moment of the call, and a value set through one adapter is seen at
 * once through another that uses the same member. Redraw requests, the resizable flag, the
 * display's windowed flag and the application mutex are shared in this way. A display change runs
 * through DisplayChanging, SetDisplay and DisplayCreated, and the last of these needs the new
 * display to be set already.
 */
#include "KovaAppFramework/app/AppHosts.h"

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/app/SocialLogin.h"
#include "KovaAppFramework/app/UserDataMgr.h"
#include "KovaAppFramework/audio/SoundManager.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/render/NativeDisplay.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "OruLib/Buffer.h"

namespace Kova {

DualString AppPlatformHost::GetTitle() const
{
    return mApp.mTitle;
}

std::string AppPlatformHost::GetCompanyName() const
{
    return mApp.mCompanyName;
}

std::string AppPlatformHost::GetProductName() const
{
    return mApp.mProdName;
}

std::string AppPlatformHost::GetRegistryKey() const
{
    return mApp.mRegKey;
}

bool AppPlatformHost::DefaultIs3D() const
{
    return mApp.mDefaultIs3D;
}

// Asks the application's own Is3D(), while DefaultIs3D reads a stored field, so the two answers
// can differ.
bool AppPlatformHost::Is3D() const
{
    return mApp.Is3D();
}

// mIsWindowed, mWindowedActive and mDisplayWindowed are three separate flags. Setting one through
// this class leaves the other two as they were, so a caller that changes the mode has to set each
// one it means to change.
bool AppPlatformHost::IsWindowed() const
{
    return mApp.mIsWindowed;
}

void AppPlatformHost::SetWindowed(bool windowed)
{
    mApp.mIsWindowed = windowed;
}

bool AppPlatformHost::IsWindowedActive() const
{
    return mApp.mWindowedActive;
}

void AppPlatformHost::SetWindowedActive(bool windowed)
{
    mApp.mWindowedActive = windowed;
}

// Sets the flag that AppDisplayHost::IsWindowed returns. The display goes by this one, not by the
// mIsWindowed that the platform code reads above.
void AppPlatformHost::SetDisplayWindowed(bool windowed)
{
    mApp.mDisplayWindowed = windowed;
}

bool AppPlatformHost::IsRedrawAll() const
{
    return mApp.mRedrawAll;
}

// Works on the same flag that AppDisplayHost::RequestFullRedraw raises, so passing false also
// drops a full redraw the display has asked for.
void AppPlatformHost::SetRedrawAll(bool redrawAll)
{
    mApp.mRedrawAll = redrawAll;
}

bool AppPlatformHost::IsResizable() const
{
    return mApp.mResizable;
}

PlatformPoint AppPlatformHost::GetPreferredPosition() const
{
    return {mApp.mPreferredX, mApp.mPreferredY};
}

void AppPlatformHost::SetPreferredPosition(PlatformPoint position)
{
    mApp.mPreferredX = position.mX;
    mApp.mPreferredY = position.mY;
}

// The application fills both fields through reference arguments, so width and height come from a
// single call and belong together.
PlatformSize AppPlatformHost::GetViewSize()
{
    PlatformSize size;
    mApp.GetViewSize(size.mWidth, size.mHeight);
    return size;
}

void AppPlatformHost::ApplyWindowSize(int width, int height, bool force)
{
    mApp.ApplyWindowSize(width, height, force);
}

int AppPlatformHost::GetMainThreadId() const
{
    return mApp.mMainThreadId;
}

bool AppPlatformHost::IsCtrlDown() const
{
    return mApp.mCtrlDown;
}

void AppPlatformHost::SetWindowFocused(bool focused)
{
    mApp.mWindowFocused = focused;
}

// Tells both the application and its widget manager, so that the two agree that a mouse exists.
// The widget manager must have been created before this is called. Nothing in this class takes the
// notice back.
void AppPlatformHost::SetMousePresent()
{
    mApp.mMouseInput = true;
    mApp.mWidgetManager->mMouseKnown = true;
}

void AppPlatformHost::PostAppMessage(int type, int param, int x, int y)
{
    mApp.PostAppMessage(type, param, x, y);
}

bool AppPlatformHost::IsShutdown() const
{
    return mApp.mShutdown;
}

void AppPlatformHost::Shutdown()
{
    mApp.Shutdown();
}

void AppPlatformHost::SwitchScreenMode(bool windowed)
{
    mApp.SwitchScreenMode(windowed);
}

void AppPlatformHost::SetScreenMode(bool windowed, bool is3D, bool force)
{
    mApp.SetScreenMode(windowed, is3D, force);
}

void AppPlatformHost::Redraw(bool forceAll)
{
    mApp.Redraw(forceAll);
}

// Marks the whole widget tree first and then redraws without force. The marks must come before the
// redraw, because they are what makes an unforced redraw cover every widget.
void AppPlatformHost::RedrawEverything()
{
    mApp.mWidgetManager->MarkTreeDirty();
    mApp.Redraw(false);
}

void AppPlatformHost::UnblockPopupInput()
{
    mApp.mPopupInputBlocked = false;
}

// Makes a new adapter on each call and gives it to the caller. It keeps a reference to the
// application, so it must not outlive it.
std::unique_ptr<DisplayHost> AppPlatformHost::CreateDisplayHost()
{
    return std::make_unique<AppDisplayHost>(mApp);
}

// Stores the pointer only: the display set before is not deleted here. Null is a valid value and
// means there is no display; HasDisplay then answers false, and the graphics host falls back to a
// null interface and a default pixel format.
void AppPlatformHost::SetDisplay(NativeDisplay* display)
{
    mApp.mDisplay = display;
}

bool AppPlatformHost::HasDisplay() const
{
    return mApp.mDisplay != nullptr;
}

// Without a display the answer is false, so a caller need not ask HasDisplay first.
bool AppPlatformHost::DisplayUsesDesktopResolution() const
{
    return mApp.mDisplay && mApp.mDisplay->UsesDesktopResolution();
}

// First half of a display change, with DisplayCreated as the second. The application's hook runs
// before the premultiplied data is freed, so the hook still finds that data in place.
void AppPlatformHost::DisplayChanging()
{
    mApp.BeforeDisplayChange();
    mApp.FreeAllPremultiplied();
}

void AppPlatformHost::RecordDisplayMode(int refreshRate)
{
    mApp.RecordDisplayMode(refreshRate);
}

// The order matters: the images are restored and the widget manager has its new screen image
// before AfterDisplayChange runs, so the application's hook can already rely on both. SetDisplay
// has to come first, since the screen image is taken from mDisplay.
void AppPlatformHost::DisplayCreated()
{
    mApp.RestoreAllImages();
    // With no display the pointer is cleared, so the widget manager does not keep the image of an
    // earlier display.
    mApp.mWidgetManager->mScreenImage = mApp.mDisplay ? mApp.mDisplay->GetScreenImage() : nullptr;
    mApp.mWidgetManager->MarkTreeDirty();
    mApp.AfterDisplayChange();
}

// Goes to a free function of the social login code instead of to mApp, as do the logout and
// request notices below.
void AppPlatformHost::SocialLoginFailed()
{
    SocialOnLoginFailed();
}

void AppPlatformHost::SocialLoggedOut()
{
    SocialOnLoggedOut();
}

void AppPlatformHost::SocialRequestDone(bool success)
{
    SocialOnRequestDone(success);
}

// Null when there is no display, so callers have to check the result before using it.
X3DInterfaceImpl* AppGraphicsHost::GetInterface() const
{
    return mApp.mDisplay ? mApp.mDisplay->Get3DInterface() : nullptr;
}

// Without a display this returns a default-constructed format. The caller gets a value either way
// and cannot tell the two cases apart from the call alone.
DisplayPixelFormat AppGraphicsHost::GetPixelFormat() const
{
    return mApp.mDisplay ? mApp.mDisplay->GetPixelFormat() : DisplayPixelFormat();
}

// Does nothing without a display.
void AppGraphicsHost::RemoveImageTexture(MemoryImage& image)
{
    if (mApp.mDisplay)
        mApp.mDisplay->RemoveImageTexture(&image);
}

// Unlike the removal above, this goes through the application and not straight to the display, so
// the application decides what happens when no display exists.
void AppGraphicsHost::CreateImageTextures(MemoryImage& image)
{
    mApp.CreateImageTextures(&image);
}

// Always passes false for the relax argument; AppWidgetHost::ResetFrameTiming lets its caller
// choose.
void AppGraphicsHost::ResetFrameTiming()
{
    mApp.ResetFrameTiming(false);
}

// Reads the same mWidth that AppDisplayHost and AppWidgetHost report, so the three adapters agree
// on the size of the application area. The height works the same way.
int AppGraphicsHost::GetScreenWidth() const
{
    return mApp.mWidth;
}

int AppGraphicsHost::GetScreenHeight() const
{
    return mApp.mHeight;
}

// Counts as 0 bytes while there is no sound manager, so memory totals can be added up without a
// check. The range query below does the same.
int AppGraphicsHost::GetSoundBytes() const
{
    return mApp.mSoundManager ? mApp.mSoundManager->GetSoundBytes() : 0;
}

int AppGraphicsHost::GetSoundBytesUsedBetween(int from, int to) const
{
    return mApp.mSoundManager ? mApp.mSoundManager->GetSoundBytesUsedBetween(from, to) : 0;
}

int AppGraphicsHost::GetPlatformMemoryLimit() const
{
    return mApp.mPlatform ? mApp.mPlatform->GetMemoryLimit() : 0;
}

// Appends to the list and keeps what is already in it. Sounds are gathered in the sound manager's
// own candidate type first, then each is wrapped as a general candidate with the same priority.
void AppGraphicsHost::CollectPurgeableSounds(std::vector<PurgeCandidate>& list)
{
    if (!mApp.mSoundManager)
        return;
    // The sound manager's lists change under its own mutex (the loading
    // thread registers sounds), so the sounds are found and unloaded under it.
    std::lock_guard lock(SoundAppMutex());
    std::vector<SoundPurgeCandidate> sounds;
    mApp.mSoundManager->CollectPurgeableSounds(sounds);
    // The loop variable is not const so that the purge function can be moved out of the local
    // list, which is dropped at the end.
    for (SoundPurgeCandidate& sound : sounds)
        list.push_back(PurgeCandidate{sound.mPriority, nullptr, [purge = std::move(sound.mPurge)] {
                                          // This function runs later, when the lock taken above is
                                          // long released, so it has to take the mutex again for
                                          // itself. The result is computed before the lock is let
                                          // go.
                                          std::lock_guard unloading(SoundAppMutex());
                                          return purge();
                                      }});
}

void AppGraphicsHost::OnMemoryLow()
{
    if (mApp.mPlatform)
        mApp.mPlatform->OnMemoryLow();
}

// An atomic load, so the count can be read from another thread without taking the mutex.
int AppSoundHost::GetUpdateCount() const
{
    return mApp.mUpdateCount.load();
}

// The same mutex that AppDisplayHost::GetMutex returns, so sound and display work exclude each
// other. It is recursive: a thread that already holds it through one adapter can lock it again
// through the other.
std::recursive_mutex& AppSoundHost::GetMutex()
{
    return mApp.mMutex;
}

std::recursive_mutex& AppDisplayHost::GetMutex()
{
    return mApp.mMutex;
}

// Hands out the application's flag itself, not a copy. What the display writes through the
// reference is what AppPlatformHost::IsResizable returns next.
bool& AppDisplayHost::ResizableFlag()
{
    return mApp.mResizable;
}

int AppDisplayHost::GetWidth() const
{
    return mApp.mWidth;
}

int AppDisplayHost::GetHeight() const
{
    return mApp.mHeight;
}

// Computed by the application, unlike GetWidth and GetWindowWidth, which read stored fields. The
// three widths are separate values and must not be swapped for one another.
int AppDisplayHost::GetDisplayWidth() const
{
    return mApp.GetDisplayWidth();
}

int AppDisplayHost::GetDisplayHeight() const
{
    return mApp.GetDisplayHeight();
}

int AppDisplayHost::GetWindowWidth() const
{
    return mApp.mWindowWidth;
}

int AppDisplayHost::GetWindowHeight() const
{
    return mApp.mWindowHeight;
}

bool AppDisplayHost::IsWindowed() const
{
    return mApp.mDisplayWindowed;
}

bool AppDisplayHost::IsWideScreenStretch() const
{
    return mApp.mWSStretch;
}

int AppDisplayHost::GetPreferredX() const
{
    return mApp.mPreferredX;
}

int AppDisplayHost::GetPreferredY() const
{
    return mApp.mPreferredY;
}

// The display gets the title as narrow text, while AppPlatformHost::GetTitle passes on the
// DualString unchanged.
std::string AppDisplayHost::GetTitle() const
{
    return mApp.mTitle.ToNarrow();
}

// Needs mPlatform to be set: there is no substitute rectangle, unlike the memory queries of the
// graphics host, which answer 0 without a platform.
PlatformRect AppDisplayHost::GetScreenWorkArea() const
{
    return mApp.mPlatform->GetScreenWorkArea();
}

bool AppDisplayHost::IsMinimized() const
{
    return mApp.mMinimized;
}

// Only raises the flag and draws nothing here; the redraw follows when the flag is next looked at.
void AppDisplayHost::RequestFullRedraw()
{
    mApp.mRedrawAll = true;
}

void AppDisplayHost::SetVSyncUnreliable(bool unreliable)
{
    mApp.mVSyncUnreliable = unreliable;
}

// Layer pictures are the application's shared images like every other
// picture: native images in the display's format, '!' names blank.
SharedImageHandle AppFontHost::GetSharedImage(const std::string& path, bool& created)
{
    ImageRequest request(path, true);
    return mApp.GetSharedImage(request, "", created, true);
}

// The false makes this an ordinary box. AppResourceHost::ShowFatalError uses the same call with
// true.
void AppFontHost::ShowFontError(const DualString& text)
{
    mApp.Popup(text, false);
}

// On failure the bytes keep their old contents, so only a true result says that they belong to
// this file.
bool AppProfileHost::ReadUserFile(const std::string& name, std::vector<uint8_t>& bytes, bool& fromOlder)
{
    Buffer buffer;
    // Set before the read so that the caller has a defined answer even when the read fails without
    // touching it.
    fromOlder = false;
    if (!mApp.mUserDataMgr->ReadFile(name, buffer, &fromOlder, false))
        return false;
    const uint8_t* data = buffer.GetDataStart();
    // The bytes are copied because the buffer ends with this function. An empty file gives an
    // empty vector and still returns true.
    bytes.assign(data, data + buffer.ByteSize());
    return true;
}

bool AppProfileHost::WriteUserFile(const std::string& name, const uint8_t* data, int32_t size)
{
    // Writing goes through the application's own operation, while reading, deleting and renaming
    // go straight to the user-data manager.
    return mApp.WriteUserFile(name, data, size, true);
}

bool AppProfileHost::DeleteUserFile(const std::string& name)
{
    return mApp.mUserDataMgr->DeleteFile(name);
}

bool AppProfileHost::RenameUserFile(const std::string& from, const std::string& to)
{
    return mApp.mUserDataMgr->RenameFile(from, to);
}

bool AppProfileHost::UserFileExists(const std::string& name)
{
    return mApp.mUserDataMgr->FileExists(name);
}

void AppProfileHost::CopyToMirror(const std::string& name)
{
    mApp.mUserDataMgr->CopyToMirror(name);
}

std::vector<std::string> AppProfileHost::ListUserFolder(const std::string& folder)
{
    return mApp.mUserDataMgr->ListFolder(folder);
}

bool AppProfileHost::ReadRegistryText(const std::string& name, DualString& value)
{
    return mApp.ReadRegistryText(name, value);
}

bool AppProfileHost::ReadRegistryInt(const std::string& name, int32_t& value)
{
    // Read into a plain int first, because the interface's int32_t reference need not be the type
    // the application takes. The caller's value changes only on success, so a default put there
    // beforehand survives a missing setting.
    int read = 0;
    if (!mApp.ReadRegistryInt(name, read))
        return false;
    value = read;
    return true;
}

void AppProfileHost::WriteRegistryText(const std::string& name, const DualString& value)
{
    mApp.WriteRegistryText(name, value);
}

void AppProfileHost::WriteRegistryInt(const std::string& name, int32_t value)
{
    mApp.WriteRegistryInt(name, value);
}

bool AppProfileHost::SaveSettingsFile()
{
    return mApp.SaveSettingsFile();
}

SharedImageHandle AppResourceHost::GetSharedImage(ImageRequest& request, const std::string& variant, bool& created)
{
    return mApp.GetSharedImage(request, variant, created);
}

Image* AppResourceHost::GetImage(ImageRequest& request)
{
    return mApp.GetImage(request);
}

Image* AppResourceHost::CreateNativeImage(int width, int height)
{
    return mApp.CreateNativeImage(width, height);
}

void AppResourceHost::PurgeUnusedSharedImages()
{
    mApp.PurgeUnusedSharedImages();
}

// The application keeps ownership. Null is possible, as the checks on the same member in
// AppGraphicsHost show.
SoundManager* AppResourceHost::GetSoundManager()
{
    return mApp.mSoundManager;
}

FontHost* AppResourceHost::GetFontHost()
{
    return mApp.GetFontHost();
}

void AppResourceHost::ShowFatalError(const DualString& text)
{
    mApp.Popup(text, true);
}

int AppWidgetHost::GetWidth() const
{
    return mApp.mWidth;
}

int AppWidgetHost::GetHeight() const
{
    return mApp.mHeight;
}

bool AppWidgetHost::HasFocus() const
{
    return mApp.mHasFocus;
}

bool AppWidgetHost::Is3D() const
{
    return mApp.Is3D();
}

bool AppWidgetHost::IsShiftDown() const
{
    return mApp.mShiftDown;
}

bool AppWidgetHost::IsCtrlDown() const
{
    return mApp.mCtrlDown;
}

bool AppWidgetHost::DebugKeysEnabled() const
{
    return mApp.mDebugKeysEnabled;
}

// A borrowed pointer: the application's smart pointer goes on owning the widget manager, so
// callers must not delete it.
WidgetManager* AppWidgetHost::GetWidgetManager()
{
    return mApp.mWidgetManager.get();
}

void AppWidgetHost::SetCursor(int number)
{
    mApp.SetCursor(number);
}

void AppWidgetHost::PlaySample(int id)
{
    mApp.PlaySample(id);
}

// No platform here has an on-screen keyboard, so the field's word is never filled in.
void AppWidgetHost::ShowKeyboard(bool show, const DualString& text, int* /*keyboardData*/)
{
    mApp.ShowKeyboard(show, text);
}

void AppWidgetHost::SetClipboardText(const DualString& text)
{
    mApp.SetClipboardText(text);
}

DualString AppWidgetHost::GetClipboardText()
{
    return mApp.GetClipboardText();
}

bool AppWidgetHost::InterceptKey(int keyCode, int character, bool isDown)
{
    return mApp.InterceptKey(keyCode, character, isDown);
}

bool AppWidgetHost::InterceptTouch(int type, int index, int x, int y)
{
    return mApp.InterceptTouch(type, index, x, y);
}

void AppWidgetHost::HandleAppEvent(int code, AppEvent* event)
{
    mApp.HandleAppEvent(code, event);
}

// The answer is true whatever the application does with the widget. It says that the request was
// passed on, not that the widget is already gone.
bool AppWidgetHost::SafeDeleteWidget(Widget* widget)
{
    mApp.SafeDeleteWidget(widget);
    return true;
}

void AppWidgetHost::BeginDrawHook(Graphics* g)
{
    mApp.BeginDrawHook(g);
}

void AppWidgetHost::EndDrawHook(Graphics* g)
{
    mApp.EndDrawHook(g);
}

void AppWidgetHost::ResetFrameTiming(bool relax)
{
    mApp.ResetFrameTiming(relax);
}

void AppWidgetHost::SetRelaxBacklog(int milliseconds)
{
    mApp.mRelaxBacklogMs = milliseconds;
}

// Runs the application's loop from inside widget code, so widgets and dialogs may have changed by
// the time it returns.
bool AppWidgetHost::StepMainLoop()
{
    return mApp.StepMainLoop();
}

bool AppWidgetHost::ReadRegistryText(const std::string& name, DualString& text)
{
    return mApp.ReadRegistryText(name, text);
}

void AppWidgetHost::WriteRegistryText(const std::string& name, const DualString& text)
{
    // A value that cannot be stored is only not remembered, as for every setting.
    [[maybe_unused]] bool written = mApp.WriteRegistryText(name, text);
}

// The application is itself the listener, so the pointer stays valid for as long as the
// application lives.
DialogListener* AppWidgetHost::GetDialogListener()
{
    return &mApp;
}

// This is the live list, not a copy. A loop over it that adds or kills dialogs may find the list
// changing under its iterator.
const std::list<Dialog*>& AppWidgetHost::GetDialogList()
{
    return mApp.mDialogList;
}

Dialog* AppWidgetHost::GetDialog(int id)
{
    return mApp.GetDialog(id);
}

int AppWidgetHost::GetDialogCount()
{
    return mApp.GetDialogCount();
}

Dialog* AppWidgetHost::NewDialog(int id, bool modal, const DualString& title, const DualString& lines,
                                 const DualString& footer, int buttonMode)
{
    return mApp.NewDialog(id, modal, title, lines, footer, buttonMode);
}

Dialog* AppWidgetHost::DoDialog(int id, bool modal, const DualString& title, const DualString& lines,
                                const DualString& footer, int buttonMode)
{
    return mApp.DoDialog(id, modal, title, lines, footer, buttonMode);
}

void AppWidgetHost::AddDialog(int id, Dialog* dialog)
{
    mApp.AddDialog(id, dialog);
}

void AppWidgetHost::AddDialog(Dialog* dialog)
{
    mApp.AddDialog(dialog);
}

bool AppWidgetHost::KillDialog(int id, bool removeWidget, bool deleteWidget)
{
    return mApp.KillDialog(id, removeWidget, deleteWidget);
}

// Leaves the choice about removing and deleting the widget to the application; the overload above
// lets the caller decide.
bool AppWidgetHost::KillDialog(int id)
{
    return mApp.KillDialog(id);
}

} // namespace Kova
