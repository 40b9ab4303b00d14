/*
 * Stands in for the storage behind profiles, so tests can make writes fail, count them and inspect
 * what was stored. Registry values live in maps in both hosts; user file writes either go on to
 * ProfileHost or stay in a map. The scratch folder works by changing process-wide folder settings
 * for its lifetime, so it must exist before disk access starts and overlapping instances must end
 * in reverse order.
 */
#pragma once
// A host over a scratch user-data folder with settings in memory, one with
// the user files in memory too, and a profile that stores a score and a note.
#include <map>
#include <string>
#include <vector>

#include "KovaAppFramework/widgets/profiles/Profile.h"
#include "KovaAppFramework/widgets/profiles/ProfileHost.h"
#include "OruLib/DataSync.h"
#include "OruLib/FileUtil.h"
#include "tests/oru/files/TempFolder.h"

namespace Kova::Test {

class FakeProfileHost : public ProfileHost {
public:
    bool WriteUserFile(const std::string& name, const uint8_t* data, int32_t size) override
    {
        // Counts attempts, so a write refused through mFailWrites is included; the && then keeps
        // that write from reaching the base class.
        ++mWrites;
        return !mFailWrites && ProfileHost::WriteUserFile(name, data, size);
    }
    bool ReadRegistryText(const std::string& name, DualString& value) override
    {
        // Uses find because operator[] would insert an empty entry on a miss; value is then left
        // untouched.
        auto it = mTexts.find(name);
        if (it == mTexts.end())
            return false;
        value = it->second;
        return true;
    }
    bool ReadRegistryInt(const std::string& name, int32_t& value) override
    {
        auto it = mInts.find(name);
        if (it == mInts.end())
            return false;
        value = it->second;
        return true;
    }
    void WriteRegistryText(const std::string& name, const DualString& value) override { mTexts[name] = value; }
    void WriteRegistryInt(const std::string& name, int32_t value) override { mInts[name] = value; }

    bool mFailWrites = false;
    int mWrites = 0;
    std::map<std::string, DualString> mTexts;
    std::map<std::string, int32_t> mInts;
};

// User files in memory as well, for tests and fuzzing that read and write many.
class MemoryProfileHost : public FakeProfileHost {
public:
    bool ReadUserFile(const std::string& name, std::vector<uint8_t>& bytes, bool& fromOlder) override
    {
        fromOlder = false;
        auto it = mFiles.find(name);
        if (it == mFiles.end())
            return false;
        bytes = it->second;
        return true;
    }
    bool WriteUserFile(const std::string& name, const uint8_t* data, int32_t size) override
    {
        // Counted here because this override bypasses the FakeProfileHost one, which would pass
        // the bytes to ProfileHost.
        ++mWrites;
        if (mFailWrites)
            return false;
        // Replaces the whole content; a size of 0 leaves an empty file that still exists. The size
        // must not be negative.
        mFiles[name].assign(data, data + size);
        return true;
    }
    bool DeleteUserFile(const std::string& name) override { return mFiles.erase(name) > 0; }
    bool RenameUserFile(const std::string& from, const std::string& to) override
    {
        const auto found = mFiles.find(from);
        if (found == mFiles.end())
            return false;
        // The bytes are moved out before erase invalidates the iterator. An existing target is
        // overwritten, and renaming a file to itself keeps it.
        std::vector<uint8_t> bytes = std::move(found->second);
        mFiles.erase(found);
        mFiles[to] = std::move(bytes);
        return true;
    }
    bool UserFileExists(const std::string& name) override { return mFiles.count(name) > 0; }
    void CopyToMirror(const std::string&) override {}
    // The folder needs its trailing slash: for "users/", "users/a" yields "a", while "users/old/b"
    // is skipped for the slash after position 6. Names come back sorted, as the map orders them.
    std::vector<std::string> ListUserFolder(const std::string& folder) override
    {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : mFiles)
            if (name.starts_with(folder) && name.find('/', folder.size()) == std::string::npos)
                names.push_back(name.substr(folder.size()));
        return names;
    }

    std::map<std::string, std::vector<uint8_t>> mFiles;
};

class ScoreProfile : public Profile {
public:
    int32_t GetVersion() const override { return 3; }
    void Reset() override
    {
        mScore = 0;
        mNote = DualString();
    }
    void SyncData(DataSync& sync) override
    {
        // The order of these calls sets the order of the stored fields.
        sync.SyncInt32(mScore);
        sync.SyncWideText(mNote);
    }
    int32_t mScore = 0;
    DualString mNote;
};

// A scratch user-data folder with the profile folder "users/" for one test.
class ProfileFolder {
public:
    ProfileFolder() : mOldUserData(GetUserDataFolder()), mOldProfiles(gProfileFolder)
    {
        SetUserDataFolder(mFolder.Path());
        Profile::SetProfileFolder("users");
    }
    ~ProfileFolder()
    {
        SetUserDataFolder(mOldUserData);
        // Assigned directly, so the saved text returns exactly as it was.
        gProfileFolder = mOldProfiles;
    }
    std::string Read(const std::string& name) const { return ReadDiskFile(mFolder / name); }
    void Write(const std::string& name, const std::string& bytes) const { mFolder.Write(name, bytes); }
    // Removing a file that does not exist is no error.
    void Remove(const std::string& name) const { std::filesystem::remove(mFolder / name); }
    bool Exists(const std::string& name) const { return FileExists(mFolder / name); }

private:
    // Destroyed after the destructor body has restored both settings, so they no longer name this
    // folder when it goes.
    TempFolder mFolder;
    std::string mOldUserData;
    std::string mOldProfiles;
};

} // namespace Kova::Test
