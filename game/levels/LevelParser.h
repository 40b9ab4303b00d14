#pragma once
// Stand-in of the level-file reader: it keeps the calls the application
// makes and reads nothing yet.

#include "game/app/StandIn.h"
#include "game/board/BoardHost.h"
#include "game/levels/LevelSettings.h"
#include "OruLib/xml/OruParser.h"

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

    LevelSettings mCurrentSettings; ///< the level last loaded
    bool mComplexItems = false; ///< reads the ComplexItems.xml language
    std::string mLastPath;      ///< the last file asked for
};

} // namespace Kova
