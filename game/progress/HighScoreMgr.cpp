#include "game/progress/HighScoreMgr.h"

#include "game/app/TozzleProfile.h"
#include "KovaAppFramework/widgets/profiles/Profile.h"
#include "KovaAppFramework/widgets/profiles/ProfileHost.h"
#include "KovaAppFramework/widgets/profiles/ProfileMgr.h"
#include "OruLib/DataSync.h"
#include "OruLib/OruException.h"
#include "OruLib/Trace.h"

#include <map>

namespace Kova {

namespace {

constexpr std::array<const char*, HighScoreMgr::kDefaultNameCount> kDefaultNames = {
    "Mira", "Tobias", "Greta", "Anselm", "Lena", "Ruben", "Ines", "Kasimir", "Nora", "Emil"};

/// Initial capacity of the file's writer.
constexpr int32_t kWriterCapacity = 1024;

bool SameEntry(const HighScoreInfo& entry, int32_t profileId, int32_t playThrough, uint8_t game)
{
    return entry.mProfileId == profileId && entry.mGame == game &&
           (playThrough == -1 || entry.mPlayThrough == playThrough);
}

/// The index after every entry scoring at least score.
size_t PlaceOf(const HighScoreList& list, int32_t score)
{
    size_t place = 0;
    while (place < list.mEntries.size() && list.mEntries[place]->mScore >= score)
        ++place;
    return place;
}

} // namespace

HighScoreMgr::HighScoreMgr(ProfileHost* host) : mApp(host), mDefaultNames(kDefaultNames) {}

std::string HighScoreMgr::GetFileName()
{
    return gProfileFolder + "highscores.dat";
}

bool HighScoreMgr::LoadWithDefaults()
{
    const bool loaded = LoadHighScores();
    if (mAdventureList.IsShort())
        FillAdventureDefaults();
    if (mRelaxList.IsShort())
        FillRelaxDefaults();
    for (HighScoreList& list : mChallengeLists)
        if (list.IsShort())
            FillChallengeDefaults(list);
    return loaded;
}

bool HighScoreMgr::LoadHighScores()
{
    Clear();
    mKeepFile = false;
    std::vector<uint8_t> bytes;
    bool fromOlder = false;
    if (!mApp)
        return false;
    if (!mApp->ReadUserFile(GetFileName(), bytes, fromOlder)) {
        // A file that is there but cannot be read cannot be copied aside either.
        if (mApp->UserFileExists(GetFileName())) {
            mKeepFile = true;
            mApp->NoteUnreadable(GetFileName());
        }
        return false;
    }
    if (ReadFromBytes(bytes.data(), static_cast<int32_t>(bytes.size())))
        return true;
    KeepDamagedFile(bytes);
    return false;
}

// A damaged file is copied aside before anything can overwrite it, so a
// reader that is wrong about it loses nothing; the lists are then dirty, so
// the next save puts a file this game reads in its place. When even the copy
// fails the file is left alone and the lists are not saved in this run.
void HighScoreMgr::KeepDamagedFile(const std::vector<uint8_t>& bytes)
{
    mKeepFile = !mApp->SetAsideDamaged(GetFileName(), bytes);
    mDirty = !mKeepFile;
}

bool HighScoreMgr::ReadFromBytes(const uint8_t* data, int32_t size)
{
    Clear();
    DataSync sync;
    sync.InitRead(data, size, false);
    try {
        SyncLists(sync);
    } catch (const OruException& error) {
        LogText("%s: %s", GetFileName().c_str(), error.what());
        Clear();
        return false;
    }
    return true;
}

std::vector<uint8_t> HighScoreMgr::WriteToBytes()
{
    DataSync sync;
    sync.InitWrite(kWriterCapacity);
    SyncLists(sync);
    DataWriter* writer = sync.GetWriter();
    return std::vector<uint8_t>(writer->GetData(), writer->GetData() + writer->GetLength());
}

// A file of another version is not read: like a damaged file it is copied
// aside, and the lists start from the defaults.
void HighScoreMgr::SyncLists(DataSync& sync)
{
    int32_t version = kFileVersion;
    sync.SyncInt32(version);
    if (version != kFileVersion)
        ThrowOruException("unknown version %d", version);
    sync.mVersion = kFileVersion;
    mAdventureList.Sync(sync);
    mRelaxList.Sync(sync);
    for (HighScoreList& list : mChallengeLists)
        list.Sync(sync);
}

// The dirty flag is lowered only by a write that worked, so a failed one is
// tried again at the next save.
bool HighScoreMgr::SaveHighScores()
{
    if (!mApp)
        return false;
    if (mKeepFile) {
        mApp->NoteWithheld(GetFileName());
        return false;
    }
    const std::vector<uint8_t> bytes = WriteToBytes();
    if (!mApp->WriteSaveFile(GetFileName(), bytes.data(), static_cast<int32_t>(bytes.size())))
        return false; // told to the player; tried again at the next save
    mDirty = false;
    return true;
}

void HighScoreMgr::SaveIfDirty()
{
    if (mDirty)
        (void)SaveHighScores(); // a failure is told and stays dirty
}

// The same player's old entry is taken out only when the new one is placed,
// so a score that misses the list keeps the old entry.
HighScoreInfo* HighScoreMgr::InsertHighScore(HighScoreList& list, int32_t score, int32_t profileId,
                                             int32_t playThrough, uint8_t game)
{
    auto& entries = list.mEntries;
    auto old = entries.end();
    if (profileId != -1) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (SameEntry(**it, profileId, playThrough, game)) {
                old = it;
                break;
            }
        }
    }
    RefHandle<HighScoreInfo> oldEntry;
    size_t oldIndex = 0;
    if (old != entries.end()) {
        if ((*old)->mScore > score)
            return nullptr;
        oldEntry = *old;
        oldIndex = static_cast<size_t>(old - entries.begin());
        entries.erase(old);
    }
    const size_t place = PlaceOf(list, score);
    if (place >= static_cast<size_t>(list.mCapacity)) {
        if (oldEntry)
            entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(oldIndex), oldEntry);
        return nullptr;
    }
    RefHandle<HighScoreInfo> entry(new HighScoreInfo());
    entry->mScore = score;
    entry->mProfileId = profileId;
    entry->mPlayThrough = playThrough;
    entry->mGame = game;
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(place), entry);
    return entry.Get();
}

bool HighScoreMgr::Placed(HighScoreInfo* entry, const Profile& profile)
{
    entry->mName = profile.mName;
    entry->mProfileId = profile.mId;
    mDirty = true;
    (void)SaveHighScores(); // a failure is told and stays dirty
    return true;
}

HighScoreList* HighScoreMgr::GetChallengeList(int level)
{
    if (level < 1 || level > kChallengeLevels)
        return nullptr;
    return &mChallengeLists[static_cast<size_t>(level - 1)];
}

// Challenge results are entered without the player's id, so one player may
// hold several places of a level's list.
bool HighScoreMgr::AddChallengeScore(const Profile& profile, int level, int32_t score, int32_t round,
                                     int32_t served)
{
    HighScoreList* list = GetChallengeList(level);
    if (!list)
        return false;
    HighScoreInfo* entry = InsertHighScore(*list, score, -1, -1, 0);
    if (!entry)
        return false;
    entry->mLevel = round;
    entry->mServed = served;
    return Placed(entry, profile);
}

bool HighScoreMgr::AddAdventureScore(const TozzleProfile& profile)
{
    const uint8_t game = profile.mCurGame != 0 ? 1 : 0;
    HighScoreInfo* entry =
        InsertHighScore(mAdventureList, profile.GetTotal(), profile.mId, profile.GetRestartCount(), game);
    if (!entry)
        return false;
    entry->mLevel = profile.GetCurrentLevel();
    entry->mRating = profile.GetAverageRating();
    return Placed(entry, profile);
}

bool HighScoreMgr::AddRelaxScore(const TozzleProfile& profile)
{
    HighScoreInfo* entry = InsertHighScore(mRelaxList, profile.GetRelaxMoney2(), profile.mId, -1, 0);
    if (!entry)
        return false;
    entry->mServed = profile.GetRelaxServed2();
    entry->mTime = profile.GetRelaxTime();
    return Placed(entry, profile);
}

void HighScoreMgr::RefreshNames(const ProfileMgr& profiles)
{
    std::map<int32_t, DualString> names;
    for (const auto& profile : profiles.mProfiles)
        names[profile->mId] = profile->mName;
    auto rename = [&](HighScoreList& list) {
        for (RefHandle<HighScoreInfo>& entry : list.mEntries) {
            if (entry->mProfileId == -1)
                continue;
            auto it = names.find(entry->mProfileId);
            if (it != names.end() && it->second != entry->mName) {
                entry->mName = it->second;
                mDirty = true;
            }
        }
    };
    rename(mAdventureList);
    rename(mRelaxList);
    for (HighScoreList& list : mChallengeLists)
        rename(list);
}

void HighScoreMgr::Clear()
{
    mAdventureList.mEntries.clear();
    mRelaxList.mEntries.clear();
    for (HighScoreList& list : mChallengeLists)
        list.mEntries.clear();
}

} // namespace Kova
