#include "KovaAppFramework/platform/SaveNotices.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "OruLib/FileUtil.h"
#include "OruLib/Trace.h"

namespace Kova {

namespace {
constexpr int kMaxDamagedCopies = 99;

std::string ToldKey(SaveNotice::Kind kind, const std::string& file)
{
    return std::to_string(static_cast<int>(kind)) + ':' + file;
}

} // namespace

void SaveNotices::Damaged(const std::string& file, const std::string& copy)
{
    const SaveNotice::Kind kind = copy.empty() ? SaveNotice::Kind::Kept : SaveNotice::Kind::Damaged;
    const bool newlyTold = mTold.insert(ToldKey(kind, file)).second;
    if (!copy.empty()) {
        LogText("%s could not be read; it was copied to %s and play goes on fresh", file.c_str(), copy.c_str());
    } else {
        mFailing.insert(file); // nothing of this run will be saved in it
        if (newlyTold)         // a kept file is met again at every load of its player
            LogText("%s could not be read nor copied aside; it is left as it is and not saved over", file.c_str());
    }
    if (newlyTold)
        mPending.push_back({kind, file, copy});
}

void SaveNotices::Unreadable(const std::string& file)
{
    mFailing.insert(file); // nothing of this run will be saved in it
    if (!mTold.insert(ToldKey(SaveNotice::Kind::Unreadable, file)).second)
        return; // met again at every load of its player
    LogText("%s could not be read; it is left as it is and not saved over", file.c_str());
    mPending.push_back({SaveNotice::Kind::Unreadable, file, std::string()});
}

void SaveNotices::WriteResult(const std::string& file, bool ok, int error)
{
    if (ok) {
        mFailing.erase(file);
        return;
    }
    // Logged when the file starts failing: a save retried at every step
    // (several at exit) would repeat the same line.
    const bool newlyFailing = mFailing.insert(file).second;
    if (mLocked)
        return; // not written on purpose: the unreadable folder was told
    const std::string reason = error != 0 ? std::strerror(error) : "unknown error";
    if (newlyFailing)
        LogText("%s could not be written: %s", file.c_str(), reason.c_str());
    if (mTold.insert(ToldKey(SaveNotice::Kind::WriteFailed, file)).second)
        mPending.push_back({SaveNotice::Kind::WriteFailed, file, reason});
}

void SaveNotices::Withheld(const std::string& file)
{
    mFailing.insert(file);
    if (mLocked || !mTold.insert(ToldKey(SaveNotice::Kind::Withheld, file)).second)
        return;
    LogText("%s is left as it is, so the latest progress is not saved in it", file.c_str());
    mPending.push_back({SaveNotice::Kind::Withheld, file, std::string()});
}

void SaveNotices::LinkKept(const std::string& file, const std::string& target)
{
    mFailing.insert(file); // nothing of this run will be saved through it
    if (!mTold.insert(ToldKey(SaveNotice::Kind::LinkKept, file)).second)
        return; // met again at every load of its player
    LogText("%s leads to %s, which holds no save; it is left as it is and not saved over", file.c_str(),
            target.c_str());
    mPending.push_back({SaveNotice::Kind::LinkKept, file, target});
}

void SaveNotices::Unlocked(const std::string& folder)
{
    LogText("The save folder %s cannot be locked: another copy of the game on it would not be noticed", folder.c_str());
    if (!mLocked && mTold.insert(ToldKey(SaveNotice::Kind::Unlocked, folder)).second)
        mPending.push_back({SaveNotice::Kind::Unlocked, folder, std::string()});
}

void SaveNotices::Restored(const std::string& file, const std::string& name)
{
    LogText("%s was not in the player list; it is listed again as %s", file.c_str(), name.c_str());
    if (mTold.insert(ToldKey(SaveNotice::Kind::Restored, file)).second)
        mPending.push_back({SaveNotice::Kind::Restored, file, name});
}

void SaveNotices::Missing(const std::string& file, const std::string& name)
{
    LogText("%s, the saved progress of %s, is missing; %s starts afresh", file.c_str(), name.c_str(), name.c_str());
    if (mTold.insert(ToldKey(SaveNotice::Kind::Missing, file)).second)
        mPending.push_back({SaveNotice::Kind::Missing, file, name});
}

void SaveNotices::FolderUnreadable(const std::string& folder, int error)
{
    const std::string reason = error != 0 ? std::strerror(error) : "unknown error";
    LogText("The save folder %s could not be read (%s); nothing is saved over it in this run", folder.c_str(),
            reason.c_str());
    mLocked = true;
    // Nothing is written now, so a second copy has nothing to save over.
    std::erase_if(mPending, [](const SaveNotice& notice) { return notice.mKind == SaveNotice::Kind::Unlocked; });
    if (!mTold.insert(ToldKey(SaveNotice::Kind::FolderUnreadable, folder)).second)
        return;
    // Before anything else: what follows comes from not seeing the saves.
    const auto firstOther = std::find_if(mPending.begin(), mPending.end(), [](const SaveNotice& notice) {
        return notice.mKind != SaveNotice::Kind::FolderUnreadable;
    });
    mPending.insert(firstOther, {SaveNotice::Kind::FolderUnreadable, folder, reason});
}

bool SaveNotices::TakeNext(SaveNotice& notice)
{
    if (mPending.empty())
        return false;
    notice = mPending.front();
    mPending.erase(mPending.begin());
    return true;
}

void SaveNotices::Clear()
{
    mPending.clear();
    mTold.clear();
    mFailing.clear();
    mLocked = false;
}

SaveNotices& GetSaveNotices()
{
    static SaveNotices notices;
    return notices;
}

std::string FreeDamagedName(const std::string& name, const std::function<bool(const std::string&)>& exists)
{
    for (int number = 1; number <= kMaxDamagedCopies; ++number) {
        const std::string copy = name + ".damaged" + (number == 1 ? std::string() : std::to_string(number));
        if (!exists(copy))
            return copy;
    }
    return std::string();
}

int FileWriteProblem(const std::string& file)
{
    struct stat info;
    if (stat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return EISDIR;
    std::string folder = file;
    do {
        const size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos)
            folder = ".";
        else
            folder.erase(slash == 0 ? 1 : slash);
        if (stat(folder.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                return ENOTDIR;
            return access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
        }
        if (errno != ENOENT)
            return errno;
    } while (folder != "/" && folder != ".");
    return 0;
}

int FileCreateProblem(const std::string& file)
{
    if (const int problem = FileWriteProblem(file))
        return problem;
    const size_t slash = file.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : file.substr(0, std::max<size_t>(slash, 1));
    struct stat info;
    if (stat(folder.c_str(), &info) != 0)
        return 0; // made with the file, below a folder that can be written
    const std::string probe = file + ".probe" + std::to_string(getpid());
    const int descriptor = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return errno == EEXIST ? 0 : errno;
    close(descriptor);
    unlink(probe.c_str());
    return 0;
}

bool NoteIfFolderUnreadable(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (dir != nullptr) {
        closedir(dir);
        return false;
    }
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR)
        return false;
    // A folder that can be searched but not listed gives every save file by
    // its name: the saves are read and may be written as usual.
    if (error == EACCES && access(folder.c_str(), X_OK) == 0)
        return false;
    GetSaveNotices().FolderUnreadable(folder, error);
    return true;
}

bool KeepLinkedFile(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return false;
    std::unique_ptr<char, decltype(&std::free)> target(realpath(path.c_str(), nullptr), &std::free);
    GetSaveNotices().LinkKept(path, target ? target.get() : path);
    return true;
}

bool NoteSaveWrite(const std::string& file, const std::function<bool()>& write)
{
    if (GetSaveNotices().AreSavesLocked()) {
        GetSaveNotices().WriteResult(file, false, 0);
        return false;
    }
    errno = 0;
    const bool ok = write();
    int error = ok ? 0 : errno;
    // A save into a folder that could not be made fails at the file with "No
    // such file or directory"; the reason the player can act on is why the
    // folder could not be made: what its deepest existing folder (the root
    // too) allows.
    if (error == ENOENT)
        if (const int reason = FileWriteProblem(file))
            error = reason;
    GetSaveNotices().WriteResult(file, ok, error);
    return ok;
}

} // namespace Kova
