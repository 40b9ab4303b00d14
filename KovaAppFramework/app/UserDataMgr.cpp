// User-data files and their mirror folder. Every file operation goes through
// the application's demo-aware file operations.

#include "KovaAppFramework/app/UserDataMgr.h"

#include <algorithm>

#include "KovaAppFramework/app/KovaAppBase.h"
#include "OruLib/Buffer.h"
#include "OruLib/DataSync.h"
#include "OruLib/FileUtil.h"

namespace Kova {

namespace {
constexpr const char* kTrackFileName = "userdatamgr.dat";
constexpr int32_t kTrackFileVersion = 1;
} // namespace

bool UserDataMgr::IsSafeTrackedName(const std::string& name)
{
    // The explicit length of 2 keeps the zero byte in the set; without it the string would end
    // after the colon.
    static const std::string kRefused(":\0", 2);
    if (name.empty() || name.find_first_of(kRefused) != std::string::npos)
        return false;
    size_t start = 0;
    // The <= lets the loop see an empty last part, so "a/" is refused just like "/a" and "a//b",
    // while "users/a.dat" passes. After the last part, start is size + 1 and the loop ends.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

void UserDataMgr::SetMirrorFolder(const std::string& folder)
{
    mMirrorFolder = folder;
    // "saves" becomes "saves/", so names can simply be appended. An empty folder stays empty,
    // because that is what HasMirror takes as no mirror.
    if (!mMirrorFolder.empty() && mMirrorFolder.back() != '/' && mMirrorFolder.back() != '\\')
        mMirrorFolder += '/';
}

std::string UserDataMgr::GetMirrorFolder() const
{
    return HasMirror() ? mMirrorFolder : GetUserDataFolder();
}

void UserDataMgr::TrackFile(const std::string& name)
{
    // The insertion reports whether the name was new, so tracking it twice does not cause another
    // save.
    if (mEnabled && mTracked.insert(name).second)
        mDirty = true;
}

void UserDataMgr::UntrackFile(const std::string& name)
{
    Forget(name);
}

void UserDataMgr::Forget(const std::string& name)
{
    if (mEnabled && mTracked.erase(name) != 0)
        mDirty = true;
}

bool UserDataMgr::IsTracked(const std::string& name) const
{
    return mEnabled && mTracked.count(name) != 0;
}

bool UserDataMgr::ReadFile(const std::string& name, Buffer& buffer, bool* fromUserData, bool bypassDemo)
{
    if (fromUserData)
        *fromUserData = false;
    // A tracked name skips the mirror: its current contents are in the user-data folder, and a
    // mirror copy could be older.
    if (HasMirror() && !IsTracked(name) && mApp->ReadFileToBuffer(mMirrorFolder + name, buffer, bypassDemo))
        return true;
    if (!mApp->ReadFileToBuffer(GetUserDataFolder() + name, buffer, bypassDemo))
        return false;
    if (HasMirror()) {
        // A caller that passes fromUserData is told where the data came from, and nothing is
        // copied. With null the file is moved on into the mirror here, and its name is forgotten
        // only once that write succeeded.
        if (fromUserData)
            *fromUserData = true;
        else if (mApp->WriteFileBytes(mMirrorFolder + name, buffer.GetDataStart(), buffer.ByteSize(), true))
            Forget(name);
    }
    return true;
}

bool UserDataMgr::WriteFile(const std::string& name, const void* data, int length, bool throughDemo)
{
    if (HasMirror() && mApp->WriteFileBytes(mMirrorFolder + name, data, length, throughDemo)) {
        Forget(name);
        // The extra copy is optional and its result is ignored, because the mirror already holds
        // the data.
        if (mKeepUserDataCopy)
            mApp->WriteFileBytes(GetUserDataFolder() + name, data, length, throughDemo);
        return true;
    }
    if (!mApp->WriteFileBytes(GetUserDataFolder() + name, data, length, throughDemo))
        return false;
    // Reached without a mirror or when the mirror write failed. Tracking makes later reads prefer
    // this copy until it can be migrated.
    TrackFile(name);
    return true;
}

bool UserDataMgr::FileExists(const std::string& name)
{
    if (HasMirror() && !IsTracked(name) && mApp->FileExists(mMirrorFolder + name, true))
        return true;
    return mApp->FileExists(GetUserDataFolder() + name, true);
}

std::vector<std::string> UserDataMgr::ListFolder(const std::string& folder)
{
    std::vector<std::string> names;
    Buffer listed; // the names, each ended by a zero byte (which no name holds)
    if (!mApp->mPlayingDemo) {
        ListFolderNames(GetUserDataFolder() + folder, names);
        if (HasMirror())
            ListFolderNames(mMirrorFolder + folder, names);
        // Sorting puts equal names side by side, which unique needs to drop a name found in both
        // folders.
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        for (const std::string& name : names)
            listed.WriteRaw(name.c_str(), static_cast<int32_t>(name.size() + 1));
    }
    // In playback the buffer arrives here empty and the recorded list is expected from this call,
    // so the names are always rebuilt from the buffer, whichever way it was filled.
    mApp->DemoSyncBuffer(listed);
    const uint8_t* bytes = listed.GetDataStart();
    const std::string all = bytes ? std::string(bytes, bytes + listed.ByteSize()) : std::string();
    names.clear();
    // Splits at the zero bytes: "a", zero, "bc", zero gives the two names "a" and "bc".
    for (size_t start = 0, end; (end = all.find('\0', start)) != std::string::npos; start = end + 1)
        names.push_back(all.substr(start, end - start));
    return names;
}

bool UserDataMgr::DeleteFile(const std::string& name)
{
    bool deleted = mApp->DeleteFile(GetUserDataFolder() + name);
    Forget(name);
    if (HasMirror() && mApp->DeleteFile(mMirrorFolder + name))
        deleted = true;
    return deleted;
}

bool UserDataMgr::RenameFile(const std::string& from, const std::string& to)
{
    if (mApp->mPlayingDemo)
        return true;
    // The Kova:: prefix is required: inside the class the plain name means this member function,
    // not the free one.
    bool renamed = Kova::RenameFile(GetUserDataFolder() + from, GetUserDataFolder() + to);
    Forget(from);
    if (HasMirror() && Kova::RenameFile(mMirrorFolder + from, mMirrorFolder + to))
        renamed = true;
    return renamed;
}

void UserDataMgr::CopyToMirror(const std::string& name)
{
    // A copy already in the mirror is left as it is, so this does not overwrite it.
    if (!HasMirror() || mApp->FileExists(mMirrorFolder + name, true) ||
        !mApp->FileExists(GetUserDataFolder() + name, true))
        return;
    Buffer buffer;
    if (mApp->ReadFileToBuffer(GetUserDataFolder() + name, buffer, false) &&
        mApp->WriteFileBytes(mMirrorFolder + name, buffer.GetDataStart(), buffer.ByteSize(), true))
        Forget(name);
}

void UserDataMgr::MigrateAll()
{
    if (!HasMirror() || mTracked.empty() || !mEnabled)
        return;
    // Names are erased while walking, so walk a copy.
    const std::set<std::string, NoCaseLess> pending = mTracked;
    for (const std::string& name : pending) {
        Buffer buffer;
        if (!mApp->ReadFileToBuffer(GetUserDataFolder() + name, buffer, false)) {
            // There is nothing to move for a file that cannot be read, so its name leaves the set.
            mTracked.erase(name);
            continue;
        }
        // When the write fails the name stays pending, and a later migration can try again.
        if (mApp->WriteFileBytes(mMirrorFolder + name, buffer.GetDataStart(), buffer.ByteSize(), true))
            Forget(name);
    }
}

void UserDataMgr::Sync(DataSync& sync)
{
    int32_t version = kTrackFileVersion;
    sync.SyncInt32(version);
    int32_t count = int32_t(mTracked.size());
    sync.SyncInt32(count);
    if (!sync.IsReading()) {
        // Elements of a set are const, while SyncText serves both reading and writing, so it is
        // given a copy.
        for (std::string name : mTracked)
            sync.SyncText(name);
        return;
    }
    // Every name takes at least its two length bytes: a larger count is damage.
    if (count < 0 || count > sync.GetReader()->BytesLeft() / 2)
        throw OruException("userdatamgr.dat: bad name count");
    // Names gather in a local set and replace mTracked only at the end, so an exception halfway
    // leaves the old set whole.
    std::set<std::string, NoCaseLess> names;
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        sync.SyncText(name);
        if (!IsSafeTrackedName(name))
            throw OruException("userdatamgr.dat: a name leaves the user-data folder");
        names.insert(name);
    }
    mTracked = std::move(names);
}

void UserDataMgr::Load()
{
    // Cleared first, because MigrateAll below may set it again when files move, and Save then
    // writes the shorter list.
    mDirty = false;
    if (!mEnabled)
        return;
    Buffer buffer;
    if (!mApp->ReadFileToBuffer(GetUserDataFolder() + kTrackFileName, buffer, true)) {
        mTracked.clear();
        return;
    }
    try {
        DataSync sync;
        sync.InitRead(buffer);
        Sync(sync);
        MigrateAll();
    } catch (const OruException&) {
        mTracked.clear();
    }
}

void UserDataMgr::Save()
{
    if (!mDirty)
        return;
    DataSync sync;
    sync.InitWrite(1024);
    Sync(sync);
    DataWriter* writer = sync.GetWriter();
    // The flag falls only after a successful write, so the next Save tries again after a failure.
    if (mApp->WriteFileBytes(GetUserDataFolder() + kTrackFileName, writer->GetData(), writer->GetLength(), true))
        mDirty = false;
}

} // namespace Kova
