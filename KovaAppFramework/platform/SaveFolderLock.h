#pragma once
// Two copies of the program on one save folder would each save over the
// other's progress. A copy holds advisory locks on its save folder for its
// whole run; the kernel drops them when the process ends, however it ends,
// so a killed copy never leaves the folder locked.

#include <string>

namespace Kova {

/// The lock of one save folder, held from Take until Release or destruction.
class SaveFolderLock {
public:
    enum class Result {
        Held,          // this process holds the folder
        HeldByAnother, // another process holds it: nothing there may be touched
        Unavailable,   // no lock can be made there (a folder that cannot be made, or neither opened nor
                       // given a lock file)
    };

    /// The lock file's name in the save folder; no save file is ever named so.
    static constexpr const char* kFileName = "instance.lock";

    SaveFolderLock() = default;
    ~SaveFolderLock() { Release(); }
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    /// Locks the folder (its path ends in '/'), making it and the lock file
    /// when they are missing. Another process's lock is waited for never.
    /// Within one process every lock of a folder is held at once.
    [[nodiscard]] Result Take(const std::string& folder);
    /// Lets the folder go (nothing when it is not held).
    void Release();

    /// True when path names the lock file of folder: that name in that folder
    /// (whatever lies there), or the same file reached another way. No file
    /// of the game's is read or written under it.
    static bool IsLockFile(const std::string& folder, const std::string& path);

private:
    int mFolder = -1; // the process's lock of the folder itself, or -1
    int mFile = -1;   // the process's lock of the lock file, or -1
};

} // namespace Kova
