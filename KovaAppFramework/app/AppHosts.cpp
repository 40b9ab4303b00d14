#include "KovaAppFramework/app/AppHosts.h"

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/app/UserDataMgr.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/render/NativeDisplay.h"
#include "OruLib/Buffer.h"

namespace Kova {

X3DInterfaceImpl* AppGraphicsHost::GetInterface() const
{
    return mApp.mDisplay ? mApp.mDisplay->Get3DInterface() : nullptr;
}

DisplayPixelFormat AppGraphicsHost::GetPixelFormat() const
{
    return mApp.mDisplay ? mApp.mDisplay->GetPixelFormat() : DisplayPixelFormat();
}

void AppGraphicsHost::RemoveImageTexture(MemoryImage& image)
{
    if (mApp.mDisplay)
        mApp.mDisplay->RemoveImageTexture(&image);
}

void AppGraphicsHost::CreateImageTextures(MemoryImage& image)
{
    mApp.CreateImageTextures(&image);
}

void AppGraphicsHost::ResetFrameTiming()
{
    mApp.ResetFrameTiming(false);
}

int AppGraphicsHost::GetScreenWidth() const
{
    return mApp.mWidth;
}

int AppGraphicsHost::GetScreenHeight() const
{
    return mApp.mHeight;
}

int AppSoundHost::GetUpdateCount() const
{
    return mApp.mUpdateCount.load();
}

std::recursive_mutex& AppSoundHost::GetMutex()
{
    return mApp.mMutex;
}

std::recursive_mutex& AppDisplayHost::GetMutex()
{
    return mApp.mMutex;
}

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

std::string AppDisplayHost::GetTitle() const
{
    return mApp.mTitle.ToNarrow();
}

PlatformRect AppDisplayHost::GetScreenWorkArea() const
{
    return mApp.mPlatform->GetScreenWorkArea();
}

bool AppDisplayHost::IsMinimized() const
{
    return mApp.mMinimized;
}

void AppDisplayHost::RequestFullRedraw()
{
    mApp.mRedrawAll = true;
}

void AppDisplayHost::SetVSyncUnreliable(bool unreliable)
{
    mApp.mVSyncUnreliable = unreliable;
}

SharedImageHandle AppFontHost::GetSharedImage(const std::string& path, bool& created)
{
    return LoadSharedImage(path, created);
}

void AppFontHost::ShowFontError(const DualString& text)
{
    mApp.Popup(text, false);
}

bool AppProfileHost::ReadUserFile(const std::string& name, std::vector<uint8_t>& bytes, bool& fromOlder)
{
    Buffer buffer;
    fromOlder = false;
    if (!mApp.mUserDataMgr->ReadFile(name, buffer, &fromOlder, false))
        return false;
    const uint8_t* data = buffer.GetDataStart();
    bytes.assign(data, data + buffer.ByteSize());
    return true;
}

bool AppProfileHost::WriteUserFile(const std::string& name, const uint8_t* data, int32_t size)
{
    return mApp.WriteUserFile(name, data, size, true);
}

bool AppProfileHost::DeleteUserFile(const std::string& name)
{
    return mApp.mUserDataMgr->DeleteFile(name);
}

void AppProfileHost::CopyToMirror(const std::string& name)
{
    mApp.mUserDataMgr->CopyToMirror(name);
}

bool AppProfileHost::ReadRegistryText(const std::string& name, DualString& value)
{
    return mApp.ReadRegistryText(name, value);
}

bool AppProfileHost::ReadRegistryInt(const std::string& name, int32_t& value)
{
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

} // namespace Kova
