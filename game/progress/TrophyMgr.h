#pragma once
// The trophy manager: the table of 120 trophies built from the string table,
// the check that keeps a profile's earned flags equal to the trophies'
// conditions, the queue of newly earned trophies, the 20 relax badges, and
// the composed trophy and badge pictures.

#include "game/progress/RelaxBadgeInfo.h"
#include "game/progress/TrophyInfo.h"
#include "game/resources/ResourceIdTypes.h"
#include "OruLib/DualString.h"
#include "OruLib/RefCount.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Kova {

class Font;
class Graphics;
class Image;
class KovaAppBase;
class LevelParser;
class LocalizerView;
class ResourceManager;
class StringTableView;
class TozzleProfile;

class TrophyMgr
{
public:
    /// Number of trophies of a complete table.
    static constexpr int kTrophyCount = 120;
    /// Number of relax badges.
    static constexpr int kBadgeCount = 20;
    /// The recolourable pictures: bodies, badges and flairs, one block of ids.
    static constexpr int kTintedImageCount = 28;

    /// Takes the application (for its resource manager; none in tests: the
    /// pictures are then the resource globals) and the base game's levels.
    TrophyMgr(KovaAppBase* app, const LevelParser* levelParser);
    virtual ~TrophyMgr();
    TrophyMgr(const TrophyMgr&) = delete;
    TrophyMgr& operator=(const TrophyMgr&) = delete;

    // --- The table ---
    /// Builds the relax badges and the table; false on an error in the
    /// string-table data (GetErrorText), with the trophies before it kept.
    [[nodiscard]] bool LoadTrophies();
    /// Why the last LoadTrophies failed; empty after a success.
    DualString GetErrorText() const { return DualString(mError.c_str()); }
    /// Appends one trophy with the group defaults; kind 0 is the group's kind.
    TrophyInfo* AddTrophy(int picture, int defaultColor, int kind);
    /// The trophy at a position (its picture built when asked); null outside the table.
    TrophyInfo* GetTrophy(int position, bool makePicture);
    int GetTrophyCount() const { return int(mTrophyList.size()); }
    /// Trophies earned at the last check.
    int CountEarned() const;
    /// A built table whose every trophy was earned at the last check.
    bool AreAllEarned() const;
    /// Pages of 8 trophies of the trophy case; 1 for an empty table.
    int GetPageCount() const;

    // --- Checking ---
    /// Re-evaluates the trophies for the profile; mode 0..3 is the level mode
    /// just played (only its trophies, new ones queued), -1 all without queueing.
    void CheckTrophies(TozzleProfile* profile, int mode);
    /// Evaluates one trophy's condition and writes its progress texts.
    bool CheckCondition(TrophyInfo& trophy, TozzleProfile& profile);
    /// The newly earned trophies of the last mode check, in display order.
    const std::vector<RefHandle<TrophyInfo>>& GetNewlyEarned() const { return mNewlyEarned; }
    void ClearNewlyEarned() { mNewlyEarned.clear(); }
    /// Developer aid: queues the trophies at positions 42-45.
    void QueueSampleTrophies();

    // --- Relax badges ---
    /// Makes the 20 badges afresh, without pictures.
    void CreateRelaxBadges();
    /// The badge of the highest threshold not above score, with its picture;
    /// null when none qualifies.
    RelaxBadgeInfo* GetBadgeForScore(int score);
    /// The first threshold above score (0 past the last); previous, when
    /// given, receives the threshold two badges below that one (0 if none).
    int GetNextBadgeThreshold(int score, int* previous) const;
    /// Gives badge number i its picture when it has none.
    void EnsureBadgePicture(RelaxBadgeInfo& badge, int i);
    int GetBadgeCount() const { return int(mRelaxBadges.size()); }

    // --- Pictures ---
    /// The picture of a resource id, recoloured for colour 1 or 2 when it is
    /// one of the trophy block (cached). A missing picture gives the
    /// manager's empty 10 x 10 placeholder, never recoloured.
    Image* GetTintedImage(ResourceId id, int color);
    /// One flair of a trophy for a pass (-1 behind the body, 1 in front, 0
    /// both): its image and top-left corner, or false.
    bool GetFlairPlacement(const TrophyInfo& trophy, int flairBit, int pass, Image*& image, int& x, int& y);
    /// Composes a new picture of the trophy; sets mPictureHeight.
    std::unique_ptr<MemoryImage> BuildPicture(TrophyInfo& trophy);
    /// Builds the trophy's picture when it has none.
    void EnsurePicture(TrophyInfo& trophy);
    /// Forgets every trophy and badge picture and every cached recolouring.
    void ReleasePictures();

private:
    friend struct TrophyMgrTestAccess;

    struct Group;
    static const std::vector<Group>& Groups();
    void AddGroup(const Group& group);
    DualString FormatCountText(int stringId, int count) const;
    void ParseItemRangeKeys(TrophyInfo& trophy, int stringId);
    int ParseItemKey(int stringId, const char* key, bool required) const;
    void ParseTypeKey(TrophyInfo& trophy, int stringId);
    void ParseFlairs(TrophyInfo& trophy, int stringId) const;
    [[noreturn]] void ThrowDataError(int stringId, const std::string& message) const;
    int GetInt(int stringId, const char* key, int defaultValue) const;
    std::string GetParam(int stringId, const char* key) const;
    DualString GetText(int stringId) const;
    DualString Format(int stringId, const DualString& arg1, const DualString& arg2 = DualString()) const;

    bool IsCheckedForMode(const TrophyInfo& trophy, int mode, int game) const;
    int MedalOfLevel(int firstLevel, int offset, int score) const;
    bool CheckChallengeMedal(TrophyInfo& trophy, TozzleProfile& profile);
    bool CheckRelaxMedal(TrophyInfo& trophy, TozzleProfile& profile);
    bool CheckStageLevels(TrophyInfo& trophy, TozzleProfile& profile);
    bool CheckModeMedals(TrophyInfo& trophy, TozzleProfile& profile);
    bool CheckServedType(TrophyInfo& trophy, TozzleProfile& profile);
    bool CheckItemsServed(TrophyInfo& trophy, TozzleProfile& profile);
    bool CheckFiveStarLevels(TrophyInfo& trophy, TozzleProfile& profile);
    bool CheckTotalServed(TrophyInfo& trophy, TozzleProfile& profile);
    bool CheckBestTotal(TrophyInfo& trophy, TozzleProfile& profile);
    static int SumItemsServed(const TozzleProfile& profile, int first, int last);
    void OrderNewlyEarned();

    Image* GetResourceImage(ResourceId id);
    Image* GetMissingImage();
    std::unique_ptr<MemoryImage> BuildBadgeTextPicture();
    static void DrawCaption(Graphics& g, Font* font, const DualString& title, int centreX, int bodyHeight);

    ResourceManager* mResources;
    std::array<std::array<std::unique_ptr<MemoryImage>, kTintedImageCount>, 2> mTintCache; ///< colour 1, colour 2
    int mChallengeFirstLevel = -1;
    int mGroupKind = 0;
    int mGroupCount = 0;
    int mGroupParam = 0;
    int mGroupPriority = 0;
    int mGroupMode = -1;
    int mGroupGame = 0;
    int mNextStringId = 0;
    std::string mError;
    RefHandle<TrophyInfo> mLastAdded;
    const LevelParser* mLevelParser;
    std::vector<RefHandle<TrophyInfo>> mNewlyEarned;
    std::vector<RefHandle<RelaxBadgeInfo>> mRelaxBadges;
    int mRelaxFirstLevel = -1;
    std::vector<RefHandle<TrophyInfo>> mTrophyList;
    bool mShowCaptions = true;

    std::unique_ptr<LocalizerView> mGameTable;
    const StringTableView* mStrings; ///< the game's table (mGameTable), or a test's
    std::unique_ptr<MemoryImage> mMissingImage; ///< one placeholder for every missing picture
};

} // namespace Kova
