#include "KovaAppFramework/platform/SaveFolderLock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "OruLib/FileUtil.h"

namespace Kova {

namespace {

struct FileKey {
    dev_t mDevice;
    ino_t mInode;
    auto operator<=>(const FileKey&) const = default;
};

struct SharedLock {
    int mDescriptor;
    int mUsers;
};

// The locks this process holds, one per locked file, shared by every
// SaveFolderLock of it: a process never refuses itself. Used from one thread.
std::map<FileKey, SharedLock>& HeldLocks()
{
    static std::map<FileKey, SharedLock> locks;
    return locks;
}

// A child made by fork (a message box's own process) shares the parent's open
// files and with them their locks: it lets go of its copies, so that a parent
// that ends leaves the folder free whatever the child still does.
void ForgetInChild()
{
    for (const auto& [key, lock] : HeldLocks())
        close(lock.mDescriptor);
    HeldLocks().clear();
}

// Locks what the descriptor has open, or joins this process's lock of it;
// held is then the lock's descriptor. The descriptor is closed unless it
// became the lock's. flock, not a record lock: it belongs to this one open
// file, so a close of another descriptor of the same file (a read of it by
// name) never lets it go, and it needs no right to write.
SaveFolderLock::Result LockOpened(int descriptor, int& held)
{
    using Result = SaveFolderLock::Result;
    struct stat info;
    if (descriptor < 0)
        return Result::Unavailable;
    if (fstat(descriptor, &info) != 0) {
        close(descriptor);
        return Result::Unavailable;
    }
    const FileKey key{info.st_dev, info.st_ino};
    if (const auto found = HeldLocks().find(key); found != HeldLocks().end()) {
        close(descriptor);
        ++found->second.mUsers;
        held = found->second.mDescriptor;
        return Result::Held;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(descriptor);
        return error == EWOULDBLOCK ? Result::HeldByAnother : Result::Unavailable;
    }
    HeldLocks()[key] = {descriptor, 1};
    held = descriptor;
    return Result::Held;
}

void LetGo(int& held)
{
    for (auto lock = HeldLocks().begin(); held >= 0 && lock != HeldLocks().end(); ++lock) {
        if (lock->second.mDescriptor != held)
            continue;
        if (--lock->second.mUsers == 0) {
            close(lock->second.mDescriptor);
            HeldLocks().erase(lock);
        }
        break;
    }
    held = -1;
}

// The lock file, made when missing; never through a link, never waiting on a
// FIFO. Opened for writing where it may be (an NFS server grants an
// exclusive lock only to a file open for writing), else read-only, which is
// enough for a local lock. -1 when no regular file is there.
int OpenLockFile(const std::string& path)
{
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int descriptor = open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    if (descriptor < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        descriptor = open(path.c_str(), O_RDONLY | kFlags);
    struct stat info;
    if (descriptor >= 0 && (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

// The folder's path with "." and empty components dropped and each ".."
// taking the component before it: what a write makes of it (it makes the
// missing folders on the way).
std::string FoldedFolder(const std::string& folder)
{
    std::vector<std::string> kept;
    size_t start = 0;
    while (start <= folder.size()) {
        const size_t end = std::min(folder.find_first_of("/\\", start), folder.size());
        const std::string component = folder.substr(start, end - start);
        if (component == ".." && !kept.empty() && kept.back() != "..")
            kept.pop_back();
        else if (!component.empty() && component != ".")
            kept.push_back(component);
        start = end + 1;
    }
    std::string folded = !folder.empty() && folder[0] == '/' ? "/" : "";
    for (const std::string& component : kept)
        folded += component + "/";
    return folded;
}

bool IsSameFolder(const std::string& a, const std::string& b)
{
    if (FoldedFolder(a) == FoldedFolder(b))
        return true;
    struct stat first, second;
    return stat(a.empty() ? "." : a.c_str(), &first) == 0 && stat(b.empty() ? "." : b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace

SaveFolderLock::Result SaveFolderLock::Take(const std::string& folder)
{
    Release();
    static std::once_flag registered;
    std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, ForgetInChild); });
    // Writers make a missing save folder; the lock goes there first.
    [[maybe_unused]] bool made = CreateFolders(folder);
    // The folder itself is locked, so whatever lies at the lock file's name
    // (a folder, a FIFO, a link, a file the user may not write, or nothing
    // after a cleaner removed it) cannot let a second copy in. The lock file
    // serves where the folder cannot be opened (one that can be searched but
    // not listed), also against a copy of another user who can open it.
    const Result onFolder = LockOpened(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), mFolder);
    const Result onFile = LockOpened(OpenLockFile(folder + kFileName), mFile);
    if (onFolder == Result::HeldByAnother || onFile == Result::HeldByAnother) {
        Release();
        return Result::HeldByAnother;
    }
    return onFolder == Result::Held || onFile == Result::Held ? Result::Held : Result::Unavailable;
}

void SaveFolderLock::Release()
{
    LetGo(mFolder);
    LetGo(mFile);
}

bool SaveFolderLock::IsLockFile(const std::string& folder, const std::string& path)
{
    if (PathFileName(path) == kFileName && IsSameFolder(PathFolder(path, true), folder))
        return true;
    struct stat named, lock;
    return stat(path.c_str(), &named) == 0 && stat((folder + kFileName).c_str(), &lock) == 0 &&
           named.st_dev == lock.st_dev && named.st_ino == lock.st_ino;
}

} // namespace Kova
