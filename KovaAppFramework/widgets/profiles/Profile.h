#pragma once
// One player's saved progress. The player file is named by the profile's id
// and holds an int32 data version, the subclass's data and, only when
// mUseDigest is set, a 16-byte keyed MD5 of what precedes it. The digest is an
// integrity checksum against accidental damage, keyed with a fixed constant of
// the program; it protects nothing against a deliberate edit. Nothing turns it on.
#include <cstdint>
#include <string>
#include <vector>

#include "OruLib/DualString.h"
#include "OruLib/RefCount.h"

namespace Kova {

class DataSync;
class ProfileHost;

// Folder of "users.dat" and the player files, relative to the user-data
// folder, with a trailing slash ("users/" in the game).
extern std::string gProfileFolder;

// Why the last Load did not take the file's data.
enum class ProfileLoadProblem {
    None,       // read, or the file did not exist yet
    Unreadable, // the file exists but cannot be read
    Damaged,    // the file ends early or holds malformed data
    Newer,      // written by a later version of the game
};

class Profile : public RefCount {
public:
    Profile() = default;
    ~Profile() override = default;

    // Makes a plain profile: the factory used when a manager is given none.
    static Profile* CreatePlain();
    // Sets gProfileFolder (with a trailing slash) and, unless a demo is
    // being played back, creates that folder in the user-data folder and
    // tells when it is there but cannot be read.
    static void SetProfileFolder(const std::string& path, bool playingDemo = false);

    // Removes the player file, then Initialize. True when the file is gone.
    virtual bool DeleteFile();
    // Hook after the file is removed; nothing here.
    virtual void Initialize() {}
    // Data version written at the head of the file.
    virtual int32_t GetVersion() const { return 1; }
    // Start of the player file's name.
    virtual std::string GetFilePrefix() const { return "user"; }
    // Reads the player file; on any failure the profile is reset. A file that
    // exists but could not be taken is copied aside (and the player told);
    // the fresh profile is then dirty and its next Save replaces the file.
    // When even the copy fails, the file is kept: Save leaves it alone until
    // AllowOverwrite.
    virtual void Load();
    // Back to defaults; nothing here.
    virtual void Reset() {}
    // Writes the player file. False when the write failed (the player is
    // told) or the file is kept (mDirty then stays set).
    [[nodiscard]] virtual bool Save();
    // The subclass's data, read or written; the file's version is sync.mVersion.
    virtual void SyncData(DataSync& sync);
    // int32 id, then the name as wide-capable text.
    virtual void SyncIdAndName(DataSync& sync);
    // Writes or checks the trailing digest when mUseDigest is set.
    virtual void SyncDigest(DataSync& sync);

    // The player file, relative to the user-data folder (users/user3.dat).
    std::string GetFileName() const;
    // Where a deleted player's file waits (users/user3.dat.deleted) until
    // the list without the player is on the disk.
    std::string GetDeletedFileName() const;
    // The bytes Save writes: the version, the data and the digest.
    std::vector<uint8_t> SaveBytes();
    // Save when dirty; false when that save failed.
    [[nodiscard]] bool SaveIfDirty();
    // True while a player file that could not be read nor copied aside is
    // kept from being overwritten.
    bool IsFileKept() const { return mKeepFile; }
    // The player chose to start over: the next Save may replace the kept file.
    void AllowOverwrite() { mKeepFile = false; }

    bool mDirty = false;                                        // changed since the last save
    bool mNoSave = false;                                       // Save only clears mDirty
    int32_t mId = 0;                                            // 1 and up; names the file
    bool mUseDigest = false;                                    // the file ends with the integrity digest
    DualString mName;                                           // shown name, unique ignoring letter case
    ProfileHost* mHost = nullptr;                               // user files; set by the manager
    ProfileLoadProblem mLoadProblem = ProfileLoadProblem::None; // of the last Load
    bool mKeepFile = false;                                     // Save leaves the unread file alone
    bool mNeverSaved = false;                                   // listed, but its file is not written yet

private:
    void ReadFileBytes(const std::vector<uint8_t>& bytes);
};

} // namespace Kova
