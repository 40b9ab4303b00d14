// Reads arbitrary bytes as users.dat and as a player file's envelope (version,
// data, optional digest), then saves and reads the list back, which must then
// agree with the player files (none to bring back, none missing). The same player
// bytes, behind a version word the game reads, then go through the game
// profile's Load; what it takes must save, read back and save again to the
// same bytes; what it refuses is set aside, and the fresh profile then saves
// a file that reads back cleanly. The users.dat bytes also name player files
// for a lost list to find. Malformed input may only be refused;
// nothing may crash or leak.
#include "FuzzTarget.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "KovaAppFramework/platform/SaveNotices.h"
#include "KovaAppFramework/widgets/profiles/ProfileMgr.h"
#include "OruLib/DataSync.h"
#include "game/app/TozzleProfile.h"
#include "tests/kova/profiles/ProfileTestSupport.h"

namespace {

class NoteProfile : public Kova::Profile
{
public:
    int32_t GetVersion() const override { return 5; }
    void Reset() override { mNotes.clear(); }
    void SyncData(Kova::DataSync& sync) override
    {
        sync.SyncVector(mNotes, [](Kova::DataSync& s, Kova::DualString& note) { s.SyncWideText(note); });
    }
    std::vector<Kova::DualString> mNotes;
};

/// The game profile's player file: a version word from 102..111 chosen by
/// the flags byte, then the bytes. What loads must survive a save and reload.
void RunGameProfile(uint8_t flags, const uint8_t* data, size_t size)
{
    const int32_t version = 102 + (flags >> 1) % 10;
    Kova::Test::MemoryProfileHost host;
    std::vector<uint8_t>& file = host.mFiles["users/user1.dat"];
    for (int i = 0; i < 4; ++i)
        file.push_back(static_cast<uint8_t>(version >> (8 * i)));
    file.insert(file.end(), data, data + size);
    const std::vector<uint8_t> original = file;

    Kova::RefHandle<Kova::TozzleProfile> profile(new Kova::TozzleProfile());
    profile->mHost = &host;
    profile->mId = 1;
    profile->Load();
    if (profile->IsFileKept())
        return;
    // A refused file is copied aside whole before anything may replace it.
    if (profile->mLoadProblem != Kova::ProfileLoadProblem::None && host.mFiles["users/user1.dat.damaged"] != original)
        __builtin_trap();
    if (!profile->Save())
        __builtin_trap();
    const std::vector<uint8_t> first = file;
    Kova::RefHandle<Kova::TozzleProfile> again(new Kova::TozzleProfile());
    again->mHost = &host;
    again->mId = 1;
    again->Load();
    if (again->mLoadProblem != Kova::ProfileLoadProblem::None || !again->Save() || file != first)
        __builtin_trap();
}

/// Player files under names made of the bytes (split at zero bytes) and no
/// list: the players come back from the names the players' folder lists, and
/// each one brought back has a file under the name the game gives it.
void RunListedNames(const uint8_t* data, size_t size)
{
    Kova::GetSaveNotices().Clear();
    Kova::Test::MemoryProfileHost host;
    const std::string all(reinterpret_cast<const char*>(data), size);
    for (size_t start = 0; start <= all.size();) {
        const size_t end = std::min(all.find('\0', start), all.size());
        host.mFiles["users/" + all.substr(start, end - start)] = {5, 0, 0, 0, 0, 0, 0, 0};
        start = end + 1;
    }
    Kova::RefHandle<Kova::ProfileMgr> mgr(new Kova::ProfileMgr(&host, [] { return new NoteProfile(); }));
    (void)mgr->LoadUsers("");
    for (const Kova::ProfileMgr::ProfileRef& profile : mgr->mProfiles)
        if (host.mFiles.count(profile->GetFileName()) == 0)
            __builtin_trap();
}

} // namespace

// Input: one byte of flags, two bytes giving the users.dat length, users.dat,
// then the player file of profile 1. Bit 0 of the flags turns the digest on;
// the other bits choose the game profile's data version.
KOVA_FUZZ_TARGET(profile)
{
    if (size < 3)
        return 0;
    const bool digest = (data[0] & 1) != 0;
    const size_t usersSize = std::min<size_t>(data[1] | (data[2] << 8), size - 3);
    const uint8_t* users = data + 3;
    Kova::gProfileFolder = "users/";
    Kova::GetSaveNotices().Clear();
    Kova::Test::MemoryProfileHost host;
    host.mInts["UserProfileInt"] = 1; // profile 1 is the remembered player
    host.mFiles["users/users.dat"].assign(users, users + usersSize);
    host.mFiles["users/user1.dat"].assign(users + usersSize, data + size);
    const auto makeProfile = [digest] {
        auto* profile = new NoteProfile();
        profile->mUseDigest = digest;
        return profile;
    };
    Kova::RefHandle<Kova::ProfileMgr> mgr(new Kova::ProfileMgr(&host, makeProfile));
    (void)mgr->LoadUsers("Player");
    if (mgr->mCurrentProfile)
        mgr->mCurrentProfile->mDirty = true;
    mgr->mUsersDirty = true;
    (void)mgr->SaveUsers();
    // Once saved, the list and the player files agree: the next start has
    // no player to bring back and none whose file is missing.
    Kova::GetSaveNotices().Clear();
    Kova::RefHandle<Kova::ProfileMgr> again(new Kova::ProfileMgr(&host, makeProfile));
    (void)again->LoadUsers("");
    for (Kova::SaveNotice notice; Kova::GetSaveNotices().TakeNext(notice);)
        if (notice.mKind == Kova::SaveNotice::Kind::Restored || notice.mKind == Kova::SaveNotice::Kind::Missing)
            __builtin_trap();
    RunGameProfile(data[0], users + usersSize, static_cast<size_t>(data + size - (users + usersSize)));
    RunListedNames(users, usersSize);
    return 0;
}
