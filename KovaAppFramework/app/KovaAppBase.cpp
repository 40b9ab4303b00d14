// Life of the application object: construction, Init, Start, shutdown and
// destruction, the loading thread and the typed property maps.

#include "KovaAppFramework/app/KovaAppBase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "KovaAppFramework/app/AppHosts.h"
#include "KovaAppFramework/app/AudioControl.h"
#include "KovaAppFramework/app/StatusOverlay.h"
#include "KovaAppFramework/app/UserDataMgr.h"
#include "KovaAppFramework/audio/MusicInterface.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/imagelib/DecodeAhead.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/platform/SaveNotices.h"
#include "KovaAppFramework/platform/sdl/PlatformFactory.h"
#include "KovaAppFramework/raster/RasterTable.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "OruLib/FileUtil.h"
#include "OruLib/MersenneTwister.h"
#include "OruLib/PFile.h"
#include "OruLib/SplinePath.h"
#include "OruLib/xml/OruParser.h"

namespace Kova {

KovaAppBase* gKovaApp = nullptr;

void SendAppEvent(int code, AppEvent* event)
{
    if (gKovaApp)
        gKovaApp->HandleAppEvent(code, event);
}

KovaAppBase::KovaAppBase() : mTitle("KovaApp")
{
    GetSaveNotices().Clear(); // a new run tells its own notices
    mPlatformHost = std::make_unique<AppPlatformHost>(*this);
    SetPlatformHost(mPlatformHost.get());
    mPlatform = CreatePlatform(this);
    gKovaApp = this;
    // A data file loaded with its errors shown asks in the application's box
    // until it loads; a cancel ends the program as other failed loads do.
    SetParserRetryBox([this](const DualString& text, const DualString& title, int kind) {
        const int answer = MsgBox(text, title, kind);
        if (answer == MsgBoxResult_Cancel)
            ExitNow(1);
        return answer;
    });
    // Path files are written and read like the application's other files,
    // so a demo records them and answers them when played.
    SetPathFileAccess({[this](const std::string& path, const void* data, int32_t size) {
                           return WriteFileBytes(path, data, size, true);
                       },
                       [this](const std::string& path, Buffer& buffer, bool bypassDemo) {
                           return ReadFileToBuffer(path, buffer, bypassDemo);
                       }});
    SetSoundAppHost(std::make_unique<AppSoundHost>(*this));
    mWidgetHost = std::make_unique<AppWidgetHost>(*this);
    SetWidgetHost(mWidgetHost.get());
    mUserDataMgr = std::make_unique<UserDataMgr>(this);
    RegisterImageReaders();
    InitRasterTable();
    mProductVersion = mPlatform->GetAppVersion();
    const std::string& programPath = mPlatform->GetPlatformString();
    size_t sep = programPath.find_last_of("/\\");
    mChangeDirTo = sep == std::string::npos ? std::string() : programPath.substr(0, sep);
    for (int i = 0; i < 512; ++i)
        mAddTable[i] = static_cast<uint8_t>(std::min(i, 255));
    RegisterDefaultStrings();
    mLastPresentTime = mPlatform->GetTicks();
    mNextPresentTime = mLastPresentTime;
    mWidgetManager = std::make_unique<WidgetManager>(this);
    mAudio = std::make_unique<AudioControl>();
    mGraphicsHost = std::make_unique<AppGraphicsHost>(*this);
    mFontHost = std::make_unique<AppFontHost>(*this);
    mProfileHost = std::make_unique<AppProfileHost>(*this);
    mResourceHost = std::make_unique<AppResourceHost>(*this);
    mResourceManager = new ResourceManager(*mResourceHost);
    ImageRegistry::Get().SetHost(mGraphicsHost.get());
    mMainThreadId = 0;
}

void KovaAppBase::RegisterDefaultStrings()
{
    static const char* const kDefaults[][2] = {
        {"DIALOG_BUTTON_OK", "OK"},
        {"DIALOG_BUTTON_CANCEL", "CANCEL"},
        {"UPDATE_CHECK_TITLE", "Update Check"},
        {"UPDATE_CHECK_BODY", "Checking if there are any updates available for this product ..."},
        {"UP_TO_DATE_TITLE", "Up to Date"},
        {"UP_TO_DATE_BODY", "There are no updates available for this product at this time."},
        {"NEW_VERSION_TITLE", "New Version"},
        {"NEW_VERSION_BODY",
         "There is an update available for this product.  Would you like to visit the web site to download it?"},
    };
    for (const auto& entry : kDefaults)
        SetString(entry[0], DualString(entry[1]));
}

KovaAppBase::~KovaAppBase()
{
    Shutdown();
    // Pictures still decoding ahead read the pak, which goes below.
    DecodeAhead::Stop();
    mPlatform->ReservedA();
    if (m3DChangedThisRun)
        WriteRegistryInt("Is3D", Is3D() ? 1 : 0);
    DeleteAllDialogs();
    DeleteQueuedWidgets();
    mWidgetManager.reset();
    mStatusOverlay.reset();
    // The resources release their sounds into the sound manager and their
    // images while the image host is still installed; the loading thread
    // must be done with them first.
    if (mLoadingThread) {
        mPlatform->WaitForThread(mLoadingThread);
        mLoadingThread = nullptr;
    }
    delete mResourceManager;
    mResourceManager = nullptr;
    ImageRegistry::Get().FreeSharedImages();
    ShutdownImageLibrary(); // the last decoded pictures are gone
    ReleaseAudio();
    mPlatform->DestroyDisplay();
    ImageRegistry::Get().SetHost(nullptr);
    if (mLoadingThread) {
        mPlatform->WaitForThread(mLoadingThread);
        mLoadingThread = nullptr;
    }
    gKovaApp = nullptr;
    SetParserRetryBox(nullptr);
    SetPathFileAccess({});
    SetSoundAppHost(nullptr);
    SetWidgetHost(nullptr);
    // A recording that cannot be written is said on standard error (the window is gone).
    [[maybe_unused]] bool written = WriteDemoFile();
    delete gPakInterface;
    gPakInterface = nullptr;
    mPlatform.reset();
    SetPlatformHost(nullptr);
    mUserDataMgr.reset();
}

void KovaAppBase::Init()
{
    mMainThreadId = mPlatform->GetCurrentThreadId();
    if (mShutdown)
        return;
    mPlatform->Init();
    // With nowhere to save, the run's progress would be lost: said, and the run ends.
    if (const std::string problem = mPlatform->GetSaveFolderProblem(); !problem.empty())
        Popup(DualString(problem), true);
    if (!mCommandLineParsed)
        ParseCommandLine();
    if (mIsScreenSaver)
        mOnlyAllowOneCopyToRun = false;
    ApplyChangeDir();
    InitFileSystem();
    if (mPlatform->IsAnotherInstanceRunning())
        ExitIfAlreadyRunning();
    mRandomSeed = static_cast<int>(std::time(nullptr));
    GlobalRandom().Seed(static_cast<uint32_t>(mRandomSeed));
    LoadData();
    DataLoaded();
    SetupDemo();
    ReadSettings();
    FitWindowToDesktop();
    mUserDataMgr->Load();
    // The run's seed is the seconds clock, or a played demo's seed: the numbers of the
    // standard generator (visual jitter, default high scores) then repeat with the demo too.
    std::srand(static_cast<unsigned>(mRandomSeed));
    SettingsLoaded();
    mWidgetManager->SetViewRects(Rect(0, 0, mWidth, mHeight), Rect(0, 0, mWidth, mHeight));
    MakeWindow();
    ReplayDemoDisplayMode();
    InitSoundManager();
    SetSfxVolume(mSfxVolume);
    SetMusicVolume(mMusicVolume);
    if (mIsScreenSaver) {
        mCursorNum = CURSOR_BLANK;
        UpdateCursor();
    }
    InitHook();
    mInitialized = true;
}

FontHost* KovaAppBase::GetFontHost()
{
    return mFontHost.get();
}

ProfileHost* KovaAppBase::GetProfileHost()
{
    return mProfileHost.get();
}

void KovaAppBase::ApplyChangeDir()
{
    if (mChangeDirDone)
        return;
    mChangeDirDone = true;
    if (!ChangeDirHook(mChangeDirTo) && !mChangeDirTo.empty()) {
        // A folder that cannot be entered leaves the working folder as it was.
        [[maybe_unused]] bool changed = ChangeFolder(mChangeDirTo);
    }
}

void KovaAppBase::Start()
{
    if (mShutdown)
        return;
    mRunning = true;
    if (mAutoStartLoadingThread)
        StartLoadingThread();
    mPlatform->ShowWindow(1);
    mLoopActive = true;
    if (mBlockingMainLoop) {
        MainLoop();
        FinishMainLoop();
    }
}

void KovaAppBase::FinishMainLoop()
{
    if (!mRunning)
        return;
    mRunning = false;
    ProcessDeferredDeletes();
    mLoopActive = false;
    if (mLoadingThread) {
        mPlatform->WaitForThread(mLoadingThread);
        mLoadingThread = nullptr;
    }
    PreTerminate();
    WriteSettings();
}

int KovaAppBase::LoadingThreadEntry(void* app)
{
    auto* self = static_cast<KovaAppBase*>(app);
    self->LoadingThreadProc();
    self->mLoadingThreadDone = true;
    return 0;
}

void KovaAppBase::StartLoadingThread()
{
    if (mLoadingThreadStarted)
        return;
    if (mLoadingThread) {
        mPlatform->WaitForThread(mLoadingThread);
        mLoadingThread = nullptr;
    }
    mYieldToLoader = true;
    mPlatform->SetThreadPriority(0, 3);
    mLoadingThreadStarted = true;
    mLoadingThread = mPlatform->CreateThread(&KovaAppBase::LoadingThreadEntry, this);
    // Without it the loading screen would wait for ever.
    if (!mLoadingThread)
        Popup(DualString("The game could not start the thread that loads its data: the system refused it "
                         "(too little memory or a limit on threads), so the game ends."),
              true);
}

void KovaAppBase::HandleLoadingEnded()
{
    mLoaded = true;
    mPlatform->SetThreadPriority(0, 2);
    mYieldToLoader = false;
    // The loaded data is in memory now: the overlay's figures start from here.
    (void)ImageRegistry::Get().GetMemoryStats();
    LoadingCompleted();
}

double KovaAppBase::GetLoadingProgress()
{
    if (mLoaded)
        return 1.0;
    int total = mNumLoadingThreadTasks;
    if (!mLoadingThreadStarted || total == 0)
        return 0.0;
    return std::min(1.0, static_cast<double>(mCompletedLoadingThreadTasks) / total);
}

void KovaAppBase::Shutdown()
{
    if (mMainThreadId != 0 && mPlatform->GetCurrentThreadId() != mMainThreadId) {
        // Never act on another thread: the main loop performs the shutdown.
        mShutdownRequested = true;
        return;
    }
    if (mShutdown || mPlatform->DeferShutdown())
        return;
    mShutdown = true;
    mExitLoop = true;
    if (mLoadingThread) {
        mPlatform->WaitForThread(mLoadingThread);
        mLoadingThread = nullptr;
    }
    if (mPlayingDemo)
        RestoreDemoSound();
    if (mMusicInterface)
        mMusicInterface->StopAllMusic();
    mPlatform->BeforeShutdown();
    SaveBeforeExit(true);
}

void KovaAppBase::SaveBeforeExit(bool runHook)
{
    SaveUserState();
    if (runHook)
        ShutdownHook();
    if (mSettingsRead)
        WriteSettings();
    mUserDataMgr->Save();
    mPlatform->FlushUserData();
}

void KovaAppBase::ExitNow(int status)
{
    mPlatform->QuitSubsystems();
    std::fflush(nullptr);
    std::_Exit(status);
}

void KovaAppBase::ExitIfAlreadyRunning()
{
    // Two copies on one save folder would each save over the other's progress:
    // this one ends before it reads or writes anything there. A copy that may
    // run beside another (a screen saver) ends too, only without a word.
    if (mOnlyAllowOneCopyToRun) {
        mPlatform->ActivateOtherInstance();
        DualString text = mTitle;
        text += " is already running with this save folder:\n";
        text += GetUserDataFolder();
        text += "\n\nOnly one copy of the game at a time can use a save folder, so this one closes.";
        MsgBox(text, mTitle, MsgBoxButtons_Notice);
    }
    ExitNow(0);
}

void KovaAppBase::SetTitle(const DualString& text)
{
    mTitle = text;
    mPlatform->SetWindowTitle(text);
}

void KovaAppBase::SetupFolders()
{
    mPlatform->SetupFolders();
}

void KovaAppBase::EnterBackground()
{
    mSuspended = true;
    AppEvent event;
    HandleAppEvent(AppEvent_EnterBackground, &event);
}

void KovaAppBase::EnterForeground()
{
    mSuspended = false;
    AppEvent event;
    HandleAppEvent(AppEvent_EnterForeground, &event);
}

void KovaAppBase::GotFocus()
{
    AppEvent event;
    HandleAppEvent(AppEvent_FocusGained, &event);
}

void KovaAppBase::RequestClose(bool close)
{
    if (close)
        Shutdown();
}

bool KovaAppBase::IsReservedAltKey(int ch)
{
    return ch == 'r' || ch == 'R' || ch == '\r';
}

void KovaAppBase::HideApp()
{
    SetMusicVolume(0);
    mPlatform->ShowWindow(0);
    mHidden = true;
    UpdateCursor();
}

void KovaAppBase::BringToFront(bool skip)
{
    if (skip)
        return;
    if (mPlatform->IsMinimized())
        mPlatform->ShowWindow(9);
    mPlatform->ActivateWindow();
}

void KovaAppBase::RefreshAllWidgets()
{
    mWidgetManager->MarkTreeDirty();
    mWidgetManager->RefreshTree();
}

void KovaAppBase::SetCursor(int number)
{
    mCursorNum = number;
    UpdateCursor();
}

// --- Typed property maps ---

namespace {
template <typename Map, typename T> T Lookup(const Map& map, const std::string& id, const T& def)
{
    auto it = map.find(id);
    return it == map.end() ? def : it->second;
}
} // namespace

bool KovaAppBase::GetBoolean(const std::string& id) const
{
    return Lookup(mBoolProperties, id, false);
}
bool KovaAppBase::GetBoolean(const std::string& id, bool def) const
{
    return Lookup(mBoolProperties, id, def);
}
void KovaAppBase::SetBoolean(const std::string& id, bool value)
{
    mBoolProperties[id] = value;
}
int KovaAppBase::GetInteger(const std::string& id) const
{
    return Lookup(mIntProperties, id, 0);
}
int KovaAppBase::GetInteger(const std::string& id, int def) const
{
    return Lookup(mIntProperties, id, def);
}
void KovaAppBase::SetInteger(const std::string& id, int value)
{
    mIntProperties[id] = value;
}
double KovaAppBase::GetDouble(const std::string& id) const
{
    return Lookup(mDoubleProperties, id, 0.0);
}
double KovaAppBase::GetDouble(const std::string& id, double def) const
{
    return Lookup(mDoubleProperties, id, def);
}
void KovaAppBase::SetDouble(const std::string& id, double value)
{
    mDoubleProperties[id] = value;
}
DualString KovaAppBase::GetString(const std::string& id) const
{
    return Lookup(mStringProperties, id, DualString());
}

DualString KovaAppBase::GetString(const std::string& id, const DualString& def) const
{
    return Lookup(mStringProperties, id, def);
}

void KovaAppBase::SetString(const std::string& id, const DualString& text)
{
    mStringProperties[id] = text;
}

std::string KovaAppBase::GetNarrowString(const std::string& id) const
{
    return GetNarrowString(id, std::string());
}

std::string KovaAppBase::GetNarrowString(const std::string& id, const std::string& def) const
{
    auto it = mStringProperties.find(id);
    return it == mStringProperties.end() ? def : it->second.ToNarrow();
}

} // namespace Kova
