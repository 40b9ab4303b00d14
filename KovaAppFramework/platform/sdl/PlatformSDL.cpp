// Life of the SDL platform: start-up, folders, the window, shutdown deferral,
// threads and the clock.

#include "KovaAppFramework/platform/sdl/PlatformSDL.h"

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

#include "KovaAppFramework/audio/Bass24MusicInterface.h"
#include "KovaAppFramework/audio/Bass24SoundManager.h"
#include "KovaAppFramework/graphics/fonts/SysFont.h"
#include "KovaAppFramework/platform/CursorNumber.h"
#include "KovaAppFramework/platform/PlatformHost.h"
#include "KovaAppFramework/platform/Registry.h"
#include "KovaAppFramework/platform/SaveNotices.h"
#include "KovaAppFramework/render/SDLDisplay.h"
#include "OruLib/FileUtil.h"
#include "OruLib/Trace.h"

namespace Kova {

namespace {
/// The path with a trailing '/' unless it already ends in a separator.
std::string PathWithSlash(const std::string& path)
{
    return path.empty() ? std::string("/") : Kova::PathWithSlash(path, false);
}

/// A home or data folder a save folder may go below: absolute, and not the
/// root of the file system (a save folder there would sit at its top).
bool IsUsableHome(const char* path)
{
    return path && path[0] == '/' && !IsFileSystemRoot(path);
}

/// The user's home folder: HOME, else the password database's entry for the
/// user; empty when neither names a usable one.
std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); IsUsableHome(home))
        return home;
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? size_t(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    constexpr size_t kLargestEntry = 1 << 20;
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < kLargestEntry)
        buffer.resize(buffer.size() * 2);
    return found && IsUsableHome(found->pw_dir) ? std::string(found->pw_dir) : std::string();
}

/// Why the save folder (its path ends in '/') is not there and cannot be made
/// (made here when it can): the first thing a player without one must hear,
/// before the lock and the saves each fail and blame themselves; empty when
/// it is there.
std::string SaveFolderMakingProblem(const std::string& folder)
{
    const std::filesystem::path path = std::filesystem::path(folder).parent_path();
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (!error && std::filesystem::is_directory(path, error))
        return {};
    return "There is no folder to save the game in: " + folder + " cannot be made (" +
           (error ? error.message() : std::string(std::strerror(ENOTDIR))) +
           "), so nothing can be saved in this run. Set HOME (or XDG_DATA_HOME) to a folder you can write in "
           "and start the game again.";
}

/// A hang-up (the terminal the game was started from closed) by default kills
/// the game on the spot, losing what is saved only at the end: it is taken as
/// the SIGTERM that SDL turns into a quit (or that ends the game outright
/// while a box is up). A game started to ignore it (nohup) plays on.
void HangUpAsTerm(int)
{
    raise(SIGTERM);
}

void EndOnHangUpAsOnTerm()
{
    struct sigaction hangUp = {};
    if (sigaction(SIGHUP, nullptr, &hangUp) != 0 || hangUp.sa_handler == SIG_IGN)
        return;
    hangUp.sa_handler = HangUpAsTerm;
    sigemptyset(&hangUp.sa_mask);
    hangUp.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &hangUp, nullptr);
}

/// The folder the program started in with a '/', or empty when it cannot be told.
std::string StartFolder()
{
    std::vector<char> buffer(4096);
    return getcwd(buffer.data(), buffer.size()) ? PathWithSlash(buffer.data()) : std::string();
}

/// A video driver was asked for by name (SDL_VIDEODRIVER).
bool IsDriverNamed()
{
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    return wanted && *wanted;
}

/// SDL's video drivers that show nothing on any screen.
bool HasNoScreen(const char* driver)
{
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0 ||
                      std::strcmp(driver, "offscreen") == 0);
}

/// What the player is told when no window system can be reached.
std::string NoScreenText()
{
    const char* display = std::getenv("DISPLAY");
    const std::string why = display && *display ? std::string("the X display ") + display + " does not answer"
                                                : std::string("DISPLAY is not set");
    return "No screen could be opened: " + why +
           ", and no other window system is there. Start the game in a desktop session.";
}

/// The process's own arguments, NUL-separated in /proc/self/cmdline.
std::vector<std::string> ReadProcessArgs()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

struct ThreadStart {
    PlatformThreadProc mProcedure;
    void* mArgument;
};

int ThreadTrampoline(void* data)
{
    auto* start = static_cast<ThreadStart*>(data);
    ThreadStart copy = *start;
    delete start;
    return copy.mProcedure(copy.mArgument);
}
} // namespace

PlatformSDL::PlatformSDL(KovaAppBase* app) : Platform(app), mStartFolder(StartFolder())
{
    // The support library's log reaches the system log from here on (it stays
    // installed: the writer is a plain function that outlives every platform).
    SetSystemLogWriter(LogToSystem);
    SDL_SetHint(SDL_HINT_VIDEO_MAC_FULLSCREEN_SPACES, "0");
    // The software display writes into the window's surface: kept in plain
    // memory that goes to the window system as it is, not an OpenGL texture
    // that a (software) GL driver would upload and draw again every frame.
    // It must be set before a window makes its surface; 3D windows do not use one.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The OpenGL driver loads while SDL starts and the application reads its data.
    if (WillUseX11())
        StartGLWarmUp();
    // Without a video subsystem no window can open (no X connection, a driver
    // that cannot start): the reason is kept for the display's failure. When no
    // window system answers, SDL may fall back on a driver without a screen,
    // where the game would run unseen until killed; only a driver asked for by
    // name (the tests' dummy one) may have no screen.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        mVideoStartError = IsDriverNamed() ? std::string("SDL video could not start: ") + SDL_GetError()
                                           : NoScreenText();
    } else if (!IsDriverNamed() && HasNoScreen(SDL_GetCurrentVideoDriver())) {
        mVideoStartError = NoScreenText();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    EndOnHangUpAsOnTerm();
    // Drivers without a window system (the dummy one) can only poll their queue every
    // millisecond while waiting: a plain sleep costs less there. The driver is fixed from here on.
    const char* driver = SDL_GetCurrentVideoDriver();
    mWaitBlocks = driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
    if (!driver || std::strcmp(driver, "x11") != 0)
        mGLWarmUp.reset(); // SDL chose otherwise: its windows never use this driver
    InitCursors();
    if (mCursors[CURSOR_POINTER])
        SDL_SetCursor(mCursors[CURSOR_POINTER]);
    SetCommandLineArgs(ReadProcessArgs());
}

bool PlatformSDL::WillUseX11()
{
    // SDL takes X11 first when an X display is named, unless told otherwise.
    const char* display = std::getenv("DISPLAY");
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    return display && *display && (!wanted || !*wanted || std::strcmp(wanted, "x11") == 0);
}

void PlatformSDL::StartGLWarmUp()
{
    try {
        mGLWarmUp = std::make_unique<GLDriverWarmUp>();
    } catch (const std::system_error&) {
        // No thread to spare: the display loads the driver itself.
    }
}

PlatformSDL::~PlatformSDL()
{
    mGLWarmUp.reset();
    if (mDisplay)
        DestroyDisplay(); // the display's window and context go before SDL does
    for (SDL_Cursor*& cursor : mCursors) {
        if (cursor)
            SDL_FreeCursor(cursor);
        cursor = nullptr;
    }
    SDL_Quit();
    // Settings written during the run reach registry.bin only here.
    SaveRegistry();
    UnloadRegistry();
}

void PlatformSDL::SetCommandLineArgs(const std::vector<std::string>& args)
{
    mCommandLineArgs = args;
}

std::vector<std::string> PlatformSDL::GetCommandLineArgs()
{
    return mCommandLineArgs;
}

void PlatformSDL::Init()
{
    SetWindowTitle(Host().GetTitle());
    Host().SetWindowFocused(true);
    Host().SetMousePresent();
    SetupFolders();
    // Without a save folder, or with another copy running on it, nothing there
    // is read or written: the application ends this copy.
    if (!mSaveFolderProblem.empty())
        return;
    // A save folder that cannot be made has nothing to lock either: the game
    // runs on (each save then says it failed), and the first word is the real one.
    if (const std::string missing = SaveFolderMakingProblem(GetUserDataFolder()); !missing.empty())
        LogText("%s", missing.c_str());
    else if (TakeSaveFolderLock() == SaveFolderLock::Result::HeldByAnother)
        return;
    (void)NoteIfFolderUnreadable(GetUserDataFolder());
    LoadRegistryFile(GetUserDataFolder() + "registry.bin");
    PlatformSize decoration = GetWindowDecorationSize();
    mDecorationWidth = decoration.mWidth;
    mDecorationHeight = decoration.mHeight;
}

SaveFolderLock::Result PlatformSDL::TakeSaveFolderLock()
{
    const SaveFolderLock::Result result = mSaveFolderLock.Take(GetUserDataFolder());
    mAnotherCopyRuns = result == SaveFolderLock::Result::HeldByAnother;
    // Two copies on a folder without a lock could save over each other's
    // progress: the player is told in the window. A folder that could not be
    // made holds nothing to lose, and its first save tells why.
    if (result == SaveFolderLock::Result::Unavailable && FileExists(GetUserDataFolder()))
        GetSaveNotices().Unlocked(GetUserDataFolder());
    return result;
}

bool PlatformSDL::IsAnotherInstanceRunning()
{
    return mAnotherCopyRuns;
}

void PlatformSDL::SetupFolders()
{
    // KOVA_DATA_DIR replaces the whole folder (tests); a relative one is taken
    // from the folder the program started in, whatever folder it changed to
    // since (this runs again once the start-up folder change is made).
    // Otherwise the XDG data folder, then company and product.
    mSaveFolderProblem.clear();
    if (const char* dir = std::getenv("KOVA_DATA_DIR"); dir && *dir) {
        mAppDataFolder = PathWithSlash(dir[0] == '/' ? std::string(dir) : mStartFolder + dir);
        if (IsFileSystemRoot(mAppDataFolder)) {
            mSaveFolderProblem = "There is no folder to save the game in: KOVA_DATA_DIR names the root of the file "
                                 "system, where nothing is saved. Set KOVA_DATA_DIR to a folder you can write in "
                                 "and start the game again.";
            mAppDataFolder.clear();
        }
        SetUserDataFolder(mAppDataFolder);
        return;
    }
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); IsUsableHome(xdg)) {
        base = PathWithSlash(xdg);
    } else if (const std::string home = HomeFolder(); !home.empty()) {
        base = PathWithSlash(home) + ".local/share/";
    } else {
        mSaveFolderProblem = "There is no folder to save the game in: HOME names no home folder and the system "
                             "knows none for this user, so nothing could be saved. Set HOME (or XDG_DATA_HOME) to "
                             "a folder you can write in and start the game again.";
        mAppDataFolder.clear();
        SetUserDataFolder(mAppDataFolder);
        return;
    }
    mAppDataFolder = base + Host().GetCompanyName() + "/" + Host().GetProductName() + "/";
    SetUserDataFolder(mAppDataFolder);
}

std::string PlatformSDL::GetSaveFolderProblem()
{
    return mSaveFolderProblem;
}

bool PlatformSDL::DeferShutdown()
{
    if (Host().IsWindowed() || mShutdownDeferred)
        return false;
    // Leave full screen first; the pump performs the shutdown at its next timer tick.
    mShutdownDeferred = true;
    Host().SwitchScreenMode(true);
    return true;
}

SDL_Window* PlatformSDL::GetWindow() const
{
    return mDisplay ? mDisplay->mWindow : nullptr;
}

bool PlatformSDL::ReadIs3DSetting()
{
    std::string regKey = Host().GetRegistryKey();
    std::string key = "SOFTWARE\\" + regKey;
    if (!key.empty() && (key.back() == '\\' || key.back() == '/'))
        key.pop_back();
    bool is3D = Host().DefaultIs3D();
    if (!regKey.empty() && RegistryReadBool(key, "Is3D", is3D))
        return is3D;
    return Host().DefaultIs3D();
}

int PlatformSDL::CreateDisplay()
{
    PlatformHost& host = Host();
    SetWindowTitle(host.GetTitle());
    mCurrentCursor = nullptr;
    host.SetRedrawAll(false);
    host.SetWindowedActive(host.IsWindowed());
    bool created = false;
    if (!mDisplay) {
        std::unique_ptr<DisplayHost> displayHost = host.CreateDisplayHost();
        if (!displayHost)
            return RESULT_DD_CREATE_FAIL;
        mDisplay = std::make_unique<SDLDisplay>(std::move(displayHost));
        mGLWarmUp.reset(); // the display has loaded the driver for itself
        host.SetDisplay(mDisplay.get());
        // 3D only where the display has a 3D drawing interface.
        mDisplay->mIs3D = mDisplay->Is3DSupported() && ReadIs3DSetting();
        created = true;
    }
    if (!mVideoStartError.empty()) {
        mDisplay->mErrorText = mVideoStartError;
        return RESULT_DD_CREATE_FAIL;
    }
    if (!mDisplayCreatedOnce && !host.IsWindowedActive() && !mDisplay->CanRenderScaled()) {
        host.SetWindowed(true);
        host.SetWindowedActive(true);
        mFullscreenPending = true;
    }
    host.SetDisplayWindowed(host.IsWindowedActive());
    host.DisplayChanging();
    int result = mDisplay->CreateWindowAndContext();
    host.RecordDisplayMode(mDisplay->mRefreshRate);
    if (result != RESULT_OK)
        return result;
    mDisplayCreatedOnce = true;
    host.DisplayCreated();
    ApplyWindowConstraints();
    if (created && !host.IsWindowedActive())
        SDL_Delay(1000);
    return RESULT_OK;
}

void PlatformSDL::DestroyDisplay()
{
    Host().SetDisplay(nullptr);
    mDisplay.reset();
}

MusicInterface* PlatformSDL::CreateMusicInterface()
{
    return new Bass24MusicInterface();
}

SoundManager* PlatformSDL::CreateSoundManager()
{
    return new Bass24SoundManager();
}

SysFont* PlatformSDL::CreateSysFont(const DualString& face, int size, bool bold, bool italic, bool underline)
{
    // No system offers a substitute font here: the font asked for is the answer.
    return new SysFont(face.ToNarrow().c_str(), size, bold, italic, underline);
}

void PlatformSDL::QuitSubsystems()
{
    SDL_Quit();
}

bool PlatformSDL::PresentScreen(int /*flags*/)
{
    return mDisplay && mDisplay->Present();
}

void PlatformSDL::WarpMouse(int x, int y)
{
    if (SDL_Window* window = GetWindow())
        SDL_WarpMouseInWindow(window, x, y);
}

bool PlatformSDL::IsExclusiveFullscreen()
{
    return mFullscreenPending || Platform::IsExclusiveFullscreen();
}

void PlatformSDL::BeginPopup()
{
    SDL_Window* window = GetWindow();
    bool fullscreen = window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    PlatformHost& host = Host();
    if (host.IsWindowedActive() || !fullscreen || GetCurrentThreadId() != host.GetMainThreadId())
        return;
    host.SwitchScreenMode(true);
    host.UnblockPopupInput();
    host.RedrawEverything();
}

bool PlatformSDL::IsMouseInWindow(bool /*checkFocus*/)
{
    return SDL_GetMouseFocus() != nullptr;
}

PlatformPoint PlatformSDL::GetMouseState()
{
    PlatformPoint p;
    SDL_GetMouseState(&p.mX, &p.mY);
    return p;
}

void PlatformSDL::SetWindowTitle(const DualString& title)
{
    if (SDL_Window* window = GetWindow())
        SDL_SetWindowTitle(window, title.ToNarrow().c_str());
}

std::string PlatformSDL::GetAppVersion()
{
    return KOVA_APP_VERSION;
}

int PlatformSDL::GetCurrentThreadId()
{
    return static_cast<int>(SDL_ThreadID());
}

PlatformThread PlatformSDL::CreateThread(PlatformThreadProc procedure, void* argument)
{
    auto* start = new ThreadStart{procedure, argument};
    SDL_Thread* thread = SDL_CreateThread(&ThreadTrampoline, "thread", start);
    if (!thread)
        delete start;
    return thread;
}

void PlatformSDL::WaitForThread(PlatformThread thread)
{
    if (thread)
        SDL_WaitThread(static_cast<SDL_Thread*>(thread), nullptr);
}

uint32_t PlatformSDL::GetTicks()
{
    return SDL_GetTicks();
}

void PlatformSDL::Delay(uint32_t ms)
{
    SDL_Delay(ms);
}

void LogToSystem(const char* text)
{
    std::fprintf(stderr, "%s", text);
}

} // namespace Kova
