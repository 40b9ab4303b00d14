#include "KovaAppFramework/widgets/profiles/ProfileMgr.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

#include "KovaAppFramework/widgets/profiles/ProfileHost.h"
#include "OruLib/DataSync.h"
#include "OruLib/FileUtil.h"
#include "OruLib/OruException.h"
#include "OruLib/TextUtil.h"

namespace Kova {

namespace {

std::array<DualString, ProfileMgr::kStringCount>& StringTable()
{
    static std::array<DualString, ProfileMgr::kStringCount> table = {
        "Delete Player?",
        "Are you sure that you want to delete %s1?",
        "Delete",
        "Rename",
        "Enter Name",
        "Enter your name to create a new player profile for storing saved games.",
        "Name Conflict",
        "The name you entered is already being used.",
        "Please enter your name.",
        "Rename Player",
        "New Player",
        "Select Player",
        "Create New Player",
    };
    return table;
}

bool HasOnly8Bit(const DualString& text)
{
    for (int32_t i = 0; i < text.Length(); ++i)
        if (text.CharAt(i) > 255)
            return false;
    return true;
}

bool IsDebugName(const DualString& name)
{
    static const DualString prefix("DebugProfile");
    return HasOnly8Bit(name) && name.Length() >= prefix.Length() &&
           name.Substr(0, prefix.Length()).CompareNoCase(prefix) == 0;
}

// The id in a player file's name, prefix + id + suffix with the id written
// as the game writes it (no sign, no leading zero); 0 for any other name.
int32_t IdInFileName(const std::string& name, const std::string& prefix, const std::string& suffix)
{
    if (!name.starts_with(prefix) || !name.ends_with(suffix) || name.size() <= prefix.size() + suffix.size())
        return 0;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const long long id = std::stoll(digits);
    return id <= INT32_MAX && std::to_string(id) == digits ? static_cast<int32_t>(id) : 0;
}

} // namespace

ProfileMgr::ProfileMgr(ProfileHost* host, Factory factory) : mHost(host), mFactory(std::move(factory))
{
    ClearProfiles();
}

ProfileMgr::~ProfileMgr() = default;

DualString ProfileMgr::GetString(int32_t index) const
{
    if (index < 0 || index >= kStringCount)
        return DualString();
    return StringTable()[static_cast<size_t>(index)];
}

DualString ProfileMgr::GetProfileString(const ProfileMgr* mgr, int32_t index)
{
    if (mgr)
        return mgr->GetString(index);
    if (index < 0 || index >= kStringCount)
        return DualString();
    return StringTable()[static_cast<size_t>(index)];
}

void ProfileMgr::LoadProfileStrings(const std::function<DualString(int32_t)>& lookup, int32_t first, int32_t last)
{
    for (int64_t id = first; id <= last && id - first < kStringCount; ++id)
        StringTable()[static_cast<size_t>(id - first)] = lookup(static_cast<int32_t>(id));
}

std::string ProfileMgr::MakeKeyName(const std::string& text) const
{
    return GetKeyPrefix() + text;
}

std::string ProfileMgr::GetUsersFileName() const
{
    return gProfileFolder + MakeKeyName("users.dat");
}

Profile* ProfileMgr::MakeProfile()
{
    Profile* profile = mFactory ? mFactory() : nullptr;
    if (!profile)
        profile = Profile::CreatePlain();
    profile->mHost = mHost;
    return profile;
}

void ProfileMgr::ClearProfiles()
{
    mCurrentProfile.Reset();
    mPendingProfile.Reset();
    mProfiles.clear();
    mNextId = 0;
    mUsersDirty = true;
}

void ProfileMgr::SyncUsers(DataSync& sync)
{
    const bool reading = sync.IsReading();
    if (reading)
        ClearProfiles();
    int32_t format = kUsersFormat;
    sync.SyncInt32(format);
    // A format this game does not know is not read: the file is set aside
    // like a damaged one and the list comes back from the player files.
    if (reading && (format < 1 || format > kUsersFormat))
        ThrowOruException("users.dat: unknown format %d", format);
    sync.SyncInt32(mNextId);
    int32_t count = static_cast<int32_t>(mProfiles.size());
    sync.SyncInt32(count);
    if (reading) {
        // A count beyond the data ends in OruException at the first missing record.
        for (int32_t i = 0; i < count; ++i) {
            ProfileRef profile(MakeProfile());
            profile->SyncIdAndName(sync);
            mProfiles.push_back(profile);
        }
    } else {
        for (const ProfileRef& profile : mProfiles)
            profile->SyncIdAndName(sync);
    }
    if (format < 2)
        return;
    int32_t version = GetDataVersion();
    sync.SyncInt32(version);
    SyncExtraData(sync);
}

bool ProfileMgr::ParseUsers(const std::vector<uint8_t>& bytes)
{
    // Commit on success: the list read before is set aside and comes back
    // whole when these bytes turn out damaged.
    std::vector<ProfileRef> profiles = std::exchange(mProfiles, {});
    ProfileRef current = mCurrentProfile;
    ProfileRef pending = mPendingProfile;
    const int32_t nextId = mNextId;
    const bool dirty = mUsersDirty;
    try {
        DataSync sync;
        sync.InitRead(bytes);
        SyncUsers(sync);
    } catch (const OruException&) {
        mProfiles = std::move(profiles);
        mCurrentProfile = current;
        mPendingProfile = pending;
        mNextId = nextId;
        mUsersDirty = dirty;
        return false;
    }
    return true;
}

// New ids start above every id in the list (and at 1 at least, whatever a
// damaged list said); AddProfile also passes over the ids whose player files
// exist, so a stale list never leads to another player's file being reused.
void ProfileMgr::RaiseNextIdAboveList()
{
    mNextId = std::max(mNextId, 0);
    for (const ProfileRef& profile : mProfiles)
        mNextId = std::max(mNextId, profile->mId);
}

bool ProfileMgr::PlayerFileExists(int32_t id)
{
    ProfileRef probe(MakeProfile());
    probe->mId = id;
    return mHost->UserFileExists(probe->GetFileName());
}

DualString ProfileMgr::GetRebuiltName(const Profile& profile) const
{
    DualString name = FormatText("Player %d", profile.mId);
    for (int32_t n = 2; FindNamed(name); ++n)
        name = FormatText("Player %d (%d)", profile.mId, n);
    return name;
}

const Profile* ProfileMgr::FindNamed(const DualString& name) const
{
    for (const ProfileRef& profile : mProfiles)
        if (profile->mName.CompareNoCase(name) == 0)
            return profile.Get();
    return nullptr;
}

// The players' folder is read through the host (whose listing a demo records
// and replays): ids are not probed, since deletes leave gaps of any length.
std::vector<int32_t> ProfileMgr::FindPlayerFileIds()
{
    std::vector<int32_t> ids;
    const std::string prefix = ProfileRef(MakeProfile())->GetFilePrefix();
    for (const std::string& name : mHost->ListUserFolder(gProfileFolder))
        if (const int32_t id = IdInFileName(name, prefix, ".dat"); id > 0)
            ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// With tell, each player brought back is told (a lost or damaged list is
// told on its own).
void ProfileMgr::RebuildFromPlayerFiles(bool tell)
{
    for (const int32_t id : FindPlayerFileIds()) {
        if (FindProfileById(id, false))
            continue;
        ProfileRef profile(MakeProfile());
        profile->mId = id;
        profile->Load(); // a damaged file is set aside and told here
        if (profile->mLoadProblem != ProfileLoadProblem::None)
            continue;
        // Above the last id the list handed out and never played: an add
        // killed before the list naming the player was written. The name
        // was never saved, so the add is undone rather than the player
        // brought back nameless.
        if (tell && id > mNextId && IsUnplayed(*profile)) {
            (void)mHost->DeleteUserFile(profile->GetFileName());
            continue;
        }
        profile->mName = GetRebuiltName(*profile);
        mProfiles.push_back(profile);
        mUsersDirty = true;
        if (tell)
            mHost->NoteRestored(profile->GetFileName(), profile->mName);
    }
}

bool ProfileMgr::IsUnplayed(Profile& profile)
{
    return profile.SaveBytes() == ProfileRef(MakeProfile())->SaveBytes();
}

// The list names only players whose files were written (AddProfile and
// WriteUsersFile save a new player before the list that names it), so a
// listed player without a file lost its progress. The player is told and
// starts afresh; the fresh file is written with the next list, so it is
// told once. A listed player whose file waits aside was being deleted when
// the game stopped, before the list without the player was written: the
// delete is finished. But while a player file the list does not name is on
// the disk, the list most likely had a player's id changed by damage: the
// progress is not lost, the list is wrong, and false is returned untold.
bool ProfileMgr::NoteMissingPlayerFiles()
{
    std::vector<ProfileRef> gone;
    const std::vector<ProfileRef> listed = mProfiles;
    for (const ProfileRef& profile : listed) {
        if (PlayerFileExists(profile->mId))
            continue;
        if (mHost->UserFileExists(profile->GetDeletedFileName())) {
            std::erase(mProfiles, profile);
            mDeleted.push_back(profile);
            mUsersDirty = true;
            continue;
        }
        gone.push_back(profile);
    }
    if (gone.empty())
        return true;
    const std::vector<int32_t> ids = FindPlayerFileIds();
    if (std::any_of(ids.begin(), ids.end(), [this](int32_t id) { return !FindProfileById(id, false); })) {
        for (const ProfileRef& profile : gone) // their ids are not to be trusted
            std::erase(mProfiles, profile);
        return false;
    }
    for (const ProfileRef& profile : gone) {
        mHost->NoteMissing(profile->GetFileName(), profile->mName);
        profile->mNeverSaved = true;
        mUsersDirty = true;
    }
    return true;
}

bool ProfileMgr::ReadUsersFile()
{
    mUsersKept = mUsersMissing = false;
    const std::string name = GetUsersFileName();
    std::vector<uint8_t> bytes;
    bool fromOlder = false;
    bool ok = mHost->ReadUserFile(name, bytes, fromOlder);
    bool listTold = false; // the list's own notice covers the players brought back
    if (!ok) {
        ClearProfiles();
        if (mHost->UserFileExists(name)) { // there but unreadable: cannot be copied aside
            mUsersKept = listTold = true;
            mHost->NoteUnreadable(name);
        } else {
            mUsersMissing = true;
        }
    } else if (!ParseUsers(bytes)) {
        mUsersKept = !mHost->SetAsideDamaged(name, bytes);
        mUsersDirty = true; // the next save puts a list this game reads in its place
        ok = false;
        listTold = true;
    } else {
        mUsersDirty = false; // until a player is found missing or brought back
        if (!NoteMissingPlayerFiles()) {
            // Kept aside like a damaged list; the files it did not name come back.
            mUsersKept = !mHost->SetAsideDamaged(name, bytes);
            mUsersDirty = true;
            ok = false;
            listTold = true;
        }
    }
    RebuildFromPlayerFiles(!listTold);
    RaiseNextIdAboveList();
    if (!ok)
        return false;
    if (fromOlder)
        MigrateFiles();
    return true;
}

void ProfileMgr::MigrateFiles()
{
    mUsersDirty = true;
    (void)SaveUsers(); // a failure stays dirty and is retried at the next save
    for (const ProfileRef& profile : mProfiles)
        mHost->CopyToMirror(profile->GetFileName());
}

Profile* ProfileMgr::Loaded(Profile* profile)
{
    if (profile)
        profile->Load();
    return profile;
}

bool ProfileMgr::LoadUsers(const DualString& defaultName)
{
    const bool ok = ReadUsersFile();
    if (!ok && defaultName.IsEmpty() && mProfiles.empty())
        return false;
    mCurrentProfile = ChooseCurrent(defaultName);
    return true;
}

Profile* ProfileMgr::ChooseCurrent(const DualString& defaultName)
{
    DualString name;
    if (mHost->ReadRegistryText(MakeKeyName("UserProfile"), name) && !name.IsEmpty())
        if (Profile* profile = FindProfile(name, true))
            return profile;
    int32_t id = 0;
    if (mHost->ReadRegistryInt(MakeKeyName("UserProfileInt"), id))
        if (Profile* profile = FindProfileById(id, true))
            return profile;
    if (!mProfiles.empty())
        return Loaded(mProfiles.back().Get());
    if (!defaultName.IsEmpty())
        return AddProfile(defaultName, true);
    return nullptr;
}

bool ProfileMgr::RecreateLostPlayer()
{
    DualString name;
    if (!mUsersMissing || mCurrentProfile || !mHost->ReadRegistryText(MakeKeyName("UserProfile"), name) ||
        name.IsEmpty())
        return false;
    int32_t id = 0;
    const bool hasId = mHost->ReadRegistryInt(MakeKeyName("UserProfileInt"), id);
    Profile* profile = AddProfile(name, true);
    if (!profile)
        return false;
    ProfileRef former(MakeProfile());
    former->mId = hasId && id > 0 ? id : profile->mId;
    mHost->NoteMissing(former->GetFileName(), name);
    mCurrentProfile = profile;
    return true;
}

bool ProfileMgr::WriteUsersFile()
{
    if (mUsersKept) {
        mHost->NoteWithheld(GetUsersFileName());
        return false;
    }
    // A player goes into the list only with a file: a listed player without
    // one is a loss to tell at the next start.
    for (const ProfileRef& profile : mProfiles)
        if (profile->mNeverSaved)
            (void)profile->Save(); // a failure is told; the list is still written
    // A deleted player's file goes aside first: a list naming the player
    // and a file aside is a delete the next start finishes, and no file a
    // list does not name is left to come back as a player.
    for (const ProfileRef& profile : mDeleted)
        (void)mHost->RenameUserFile(profile->GetFileName(), profile->GetDeletedFileName());
    DataSync sync;
    sync.InitWrite(1024);
    SyncUsers(sync);
    const DataWriter* writer = sync.GetWriter();
    const bool ok = mHost->WriteSaveFile(GetUsersFileName(), writer->GetData(), writer->GetLength());
    mUsersDirty = !ok;
    if (ok)
        RemoveDeletedFiles();
    return ok;
}

// Only once the list on the disk no longer names them: a list naming a
// player without a file would tell the player at the next start that the
// progress was lost.
void ProfileMgr::RemoveDeletedFiles()
{
    for (const ProfileRef& profile : mDeleted) {
        profile->DeleteFile();
        (void)mHost->DeleteUserFile(profile->GetDeletedFileName());
    }
    mDeleted.clear();
}

void ProfileMgr::RemoveLeftoverDeletedFiles()
{
    std::vector<std::string> names;
    ListFolder(GetUserDataFolder() + gProfileFolder, names, false);
    const std::string prefix = ProfileRef(MakeProfile())->GetFilePrefix();
    for (const std::string& name : names) {
        const int32_t id = IdInFileName(name, prefix, ".dat.deleted");
        if (id <= 0)
            continue;
        const bool pending = std::any_of(mDeleted.begin(), mDeleted.end(),
                                         [id](const ProfileRef& profile) { return profile->mId == id; });
        if (!pending && !FindProfileById(id, false))
            (void)mHost->DeleteUserFile(gProfileFolder + name);
    }
}

void ProfileMgr::WriteCurrentChoice()
{
    if (!mCurrentProfile)
        return;
    mHost->WriteRegistryInt(MakeKeyName("UserProfileInt"), mCurrentProfile->mId);
    mHost->WriteRegistryText(MakeKeyName("UserProfile"), mCurrentProfile->mName);
}

bool ProfileMgr::SaveUsers()
{
    if (gProfileFolder.empty())
        return true;
    bool ok = true;
    WriteCurrentChoice();
    if (mCurrentProfile)
        ok = mCurrentProfile->SaveIfDirty();
    if (mUsersDirty)
        ok = WriteUsersFile() && ok;
    return ok;
}

Profile* ProfileMgr::AddProfile(const DualString& name, bool failIfExists)
{
    if (Profile* existing = FindProfile(name, false))
        return failIfExists ? nullptr : existing;
    // An id whose player file exists belongs to a player the list lost.
    int32_t id = mNextId;
    do {
        if (id == INT32_MAX)
            return nullptr;
        ++id;
    } while (PlayerFileExists(id));
    Profile* profile = MakeProfile();
    profile->mName = name;
    profile->mId = mNextId = id;
    profile->mNeverSaved = true;
    mProfiles.emplace_back(profile);
    mUsersDirty = true;
    if (mAutoSaveUsers)
        (void)SaveUsers(); // a failed write stays dirty and is retried at the next save
    return profile;
}

Profile* ProfileMgr::FindProfile(const DualString& name, bool load)
{
    for (const ProfileRef& profile : mProfiles)
        if (profile->mName.CompareNoCase(name) == 0)
            return load ? Loaded(profile.Get()) : profile.Get();
    return nullptr;
}

Profile* ProfileMgr::FindProfileById(int32_t id, bool load)
{
    for (const ProfileRef& profile : mProfiles)
        if (profile->mId == id)
            return load ? Loaded(profile.Get()) : profile.Get();
    return nullptr;
}

Profile* ProfileMgr::GetLastProfile()
{
    return mProfiles.empty() ? nullptr : Loaded(mProfiles.back().Get());
}

bool ProfileMgr::RenameProfile(Profile* profile, const DualString& newName)
{
    for (const ProfileRef& other : mProfiles)
        if (other.Get() != profile && other->mName.CompareNoCase(newName) == 0)
            return false;
    profile->mName = newName;
    mUsersDirty = true;
    return true;
}

// The player's file is set aside, the list without the player written and
// the file removed, so a kill at any moment leaves either the player whole,
// a delete the next start finishes (the list names the player, whose file
// waits aside), or the player gone. A list that cannot be written keeps the
// file aside until a later list is written.
void ProfileMgr::DeleteProfile(Profile* profile)
{
    const ProfileRef keep(profile);
    if (mCurrentProfile.Get() == profile)
        mCurrentProfile.Reset();
    std::erase(mProfiles, keep);
    if (std::find(mDeleted.begin(), mDeleted.end(), keep) == mDeleted.end())
        mDeleted.push_back(keep);
    mUsersDirty = true;
    if (mAutoSaveUsers)
        (void)SaveUsers(); // a failed write stays dirty and is retried at the next save
}

void ProfileMgr::SetCurrentProfile(Profile* profile)
{
    (void)SaveCurrentIfDirty(); // a failed save stays dirty on the outgoing profile
    mCurrentProfile = profile;
}

bool ProfileMgr::SaveCurrentIfDirty()
{
    return !mCurrentProfile || mCurrentProfile->SaveIfDirty();
}

void ProfileMgr::DebugProfiles(bool create)
{
    if (create) {
        for (int32_t i = 0; i < 20; ++i)
            AddProfile(FormatText("DebugProfile%02d", i), true);
        return;
    }
    std::vector<ProfileRef> doomed;
    for (const ProfileRef& profile : mProfiles)
        if (IsDebugName(profile->mName))
            doomed.push_back(profile);
    for (const ProfileRef& profile : doomed)
        DeleteProfile(profile.Get());
}

} // namespace Kova
