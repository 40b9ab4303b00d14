#pragma once
// The local high-score lists shared by every player of the machine: one per
// challenge level, one of relax results and one of adventure results, kept in
// "highscores.dat" in the players' folder and filled with default entries
// under ten default names while they are short.

#include "game/progress/HighScoreList.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Kova {

class Profile;
class ProfileHost;
class ProfileMgr;
class TozzleProfile;

class HighScoreMgr
{
public:
    /// Number of challenge levels, each with its own list.
    static constexpr int kChallengeLevels = 8;
    /// Data version of the file.
    static constexpr int32_t kFileVersion = 6;
    /// Number of default player names.
    static constexpr int kDefaultNameCount = 10;

    /// Reads and writes the file through the host (none: nothing is read or written).
    explicit HighScoreMgr(ProfileHost* host);
    virtual ~HighScoreMgr() = default;
    HighScoreMgr(const HighScoreMgr&) = delete;
    HighScoreMgr& operator=(const HighScoreMgr&) = delete;

    /// The file's name relative to the user-data folder.
    static std::string GetFileName();

    /// Loads the file, then fills every list holding fewer than ten entries
    /// with defaults (adventure, relax, challenge 1..8); the load's result.
    [[nodiscard]] bool LoadWithDefaults();
    /// Reads the file; false, with every list empty, when it cannot be read
    /// or is damaged or of another version (such a file is first copied
    /// aside and the player told).
    [[nodiscard]] bool LoadHighScores();
    /// Writes the file; the lists stay dirty when the write fails (the player is told).
    [[nodiscard]] bool SaveHighScores();
    /// Writes the file when a list changed since the last good write.
    void SaveIfDirty();

    /// Reads the file's bytes into the lists; false (lists empty) on damaged data.
    [[nodiscard]] bool ReadFromBytes(const uint8_t* data, int32_t size);
    /// The file's bytes for the lists as they are.
    std::vector<uint8_t> WriteToBytes();

    /// Places a score in a list: null when it ranks at or past the tenth
    /// place, or the same player (profileId not -1) holds a higher entry of
    /// the same game and play-through (playThrough -1: any), which is
    /// otherwise replaced. The new entry is returned for the caller to fill.
    HighScoreInfo* InsertHighScore(HighScoreList& list, int32_t score, int32_t profileId, int32_t playThrough,
                                   uint8_t game);
    /// A finished challenge level 1..8; true when placed (the file is written).
    bool AddChallengeScore(const Profile& profile, int level, int32_t score, int32_t round, int32_t served);
    /// The profile's adventure result of its current game; true when placed.
    bool AddAdventureScore(const TozzleProfile& profile);
    /// The profile's relax result; true when placed.
    bool AddRelaxScore(const TozzleProfile& profile);
    /// Gives every entry of a known player that player's current name.
    void RefreshNames(const ProfileMgr& profiles);
    /// Empties all ten lists.
    void Clear();

    /// Fills the list of a challenge level up to ten default entries.
    void FillChallengeDefaults(HighScoreList& list);
    /// Shuffles the default names, then fills the relax list.
    void FillRelaxDefaults();
    /// Fills the adventure list from the table of default rows.
    void FillAdventureDefaults();

    /// The list of challenge level 1..8; null outside.
    HighScoreList* GetChallengeList(int level);

    ProfileHost* mApp;
    std::array<HighScoreList, kChallengeLevels> mChallengeLists;
    bool mDirty = false;
    HighScoreList mRelaxList;
    HighScoreList mAdventureList;
    /// The default names in their current order (the relax defaults shuffle them).
    std::array<const char*, kDefaultNameCount> mDefaultNames;

private:
    void SyncLists(DataSync& sync);
    void KeepDamagedFile(const std::vector<uint8_t>& bytes);
    bool Placed(HighScoreInfo* entry, const Profile& profile);

    bool mKeepFile = false; ///< a damaged file that could not be copied aside is never overwritten
};

} // namespace Kova
