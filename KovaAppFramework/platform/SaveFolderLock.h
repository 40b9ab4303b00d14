#pragma once
// Two copies of the program on one save folder would each save over the
// other's progress. A copy holds an advisory lock on a file in its save folder
// for its whole run; the kernel drops the lock when the process ends, however
// it ends, so a killed copy never leaves the folder locked.

#include <string>

namespace Kova {

/// The lock of one save folder, held from Take until Release or destruction.
class SaveFolderLock {
public:
    enum class Result {
        Held,          // this process holds the folder
        HeldByAnother, // another process holds it: nothing there may be touched
        Unavailable,   // no lock can be made there (a folder or file that cannot be written)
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

private:
    int mDescriptor = -1;
};

} // namespace Kova
