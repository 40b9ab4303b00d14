#pragma once
// Stand-in of the level-file reader: it keeps the calls the application
// makes and reads nothing yet.

#include "game/app/StandIn.h"
#include "game/board/BoardHost.h"
#include "game/levels/LevelSettings.h"
#include "OruLib/xml/OruParser.h"

#include <map>
#include <vector>

namespace Kova {

class LevelParser : public OruParser, public StandIn, public BoardLevelSource
{
public:
    LevelParser() = default;
    const char* StandInName() const override { return "LevelParser"; }
    /// Nothing is read yet: always loads.
    bool LoadFile(const std::string& path, bool showErrors) override;
    /// Reads a game file (levels and stages); nothing is read yet.
    [[nodiscard]] bool LoadGameFile(const std::string& path);
    /// Copies the room pictures, clouds, shadow colour and special draw level by level.
    void CopyRoomVisualsTo(LevelParser& other) const;

    /// No level is read yet: the load fails with a text saying so.
    [[nodiscard]] bool LoadLevelForBoard(Board& board, int index) override;
    DualString GetLoadErrorText() const override { return GetErrorText(); }
    const LevelSettings& GetCurrentSettings() const override { return mCurrentSettings; }
    /// No level is read yet.
    bool HasLevel(int) const override { return false; }
    /// No customer is generated yet.
    bool QueueMoreCustomers(Board&) override { return false; }
    /// The owned menu's upgrades (the item-choice database).
    bool IsUpgradeOwned(int upgradeKind) const override;

    LevelSettings mCurrentSettings; ///< the level last loaded

    /// Index of the stage's first level; -1 when no level has that stage.
    int GetStageFirstLevel(int stage) const;
    /// The stage of a level and its number within the stage; false when the level has no stage.
    bool GetStageAndLevel(int level, int& stage, int& number) const;
    /// The stage of a level; 1 when none qualifies.
    int GetStageOfLevel(int level) const;
    /// Index of the first level of a mode (LEVEL_MODE_*); -1 when none.
    int GetFirstLevelOfMode(int mode) const;

    bool mComplexItems = false; ///< reads the ComplexItems.xml language
    std::string mLastPath;      ///< the last file asked for
    /// First level index of each stage, by stage; filled by the game file (tests set it).
    std::map<int, int> mStageFirstLevel;
    /// Mode of each level (tests set it).
    std::vector<int> mLevelModes;
};

} // namespace Kova
