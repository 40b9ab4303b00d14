#pragma once
// The user's own files (profiles, high scores) by name: kept in the user-data
// folder and, when a mirror folder is set, moved into the mirror as they are
// used. "userdatamgr.dat" remembers which files still live only in the
// user-data folder.

#include <set>
#include <string>
#include <vector>

#include "KovaAppFramework/platform/FileTable.h"

namespace Kova {

class Buffer;
class DataSync;
class KovaAppBase;

/// The application's user-data files and their mirror folder.
class UserDataMgr {
public:
    explicit UserDataMgr(KovaAppBase* app) : mApp(app) {}
    virtual ~UserDataMgr() = default;

    /// Sets the mirror folder (a trailing slash is added when missing).
    void SetMirrorFolder(const std::string& folder);
    /// The mirror folder, or the user-data folder when none is set.
    std::string GetMirrorFolder() const;
    /// Pending-name bookkeeping; only while enabled.
    void TrackFile(const std::string& name);
    void UntrackFile(const std::string& name);
    bool IsTracked(const std::string& name) const;
    /// Reads a file, from the mirror first; fromUserData (may be null) tells it came from the user-data folder.
    [[nodiscard]] bool ReadFile(const std::string& name, Buffer& buffer, bool* fromUserData, bool bypassDemo);
    /// Writes a file into the mirror, falling back to the user-data folder.
    bool WriteFile(const std::string& name, const void* data, int length, bool throughDemo);
    /// True when the file exists in the mirror or the user-data folder (through the demo).
    bool FileExists(const std::string& name);
    /// The names of the entries of a folder of the user-data folder and the
    /// mirror (each name once), through the demo: a recording keeps the
    /// list, a playback answers with it.
    std::vector<std::string> ListFolder(const std::string& folder);
    /// Deletes both copies; true when either deletion succeeded.
    bool DeleteFile(const std::string& name);
    /// Renames both copies, durably; true when either rename succeeded.
    /// A demo played back touches no file (true).
    bool RenameFile(const std::string& from, const std::string& to);
    /// Copies a user-data file into the mirror when the mirror has none.
    void CopyToMirror(const std::string& name);
    /// Moves every pending file into the mirror.
    void MigrateAll();
    /// Reads "userdatamgr.dat" (only while enabled); a damaged file gives an empty set.
    void Load();
    /// Writes "userdatamgr.dat" when the set changed.
    void Save();
    /// The file's body in either direction: version 1, the count and the names;
    /// reading throws OruException on a name that would leave the folders.
    void Sync(DataSync& sync);
    /// A tracked name is joined to both folders as a path: it must stay inside
    /// them, so it is relative, has no empty, "." or ".." part and no drive
    /// colon or zero byte.
    static bool IsSafeTrackedName(const std::string& name);

    KovaAppBase* mApp;
    std::set<std::string, NoCaseLess> mTracked;
    bool mEnabled = false;
    bool mDirty = false;
    std::string mMirrorFolder;
    bool mKeepUserDataCopy = false;

private:
    /// Erases a pending name, marking the set dirty when it was there (only while enabled).
    void Forget(const std::string& name);
    bool HasMirror() const { return !mMirrorFolder.empty(); }
};

} // namespace Kova
