#pragma once
// Stand-in of the level-file reader: it keeps the calls the application
// makes and reads nothing yet.

#include "game/app/StandIn.h"
#include "OruLib/xml/OruParser.h"

namespace Kova {

class LevelParser : public OruParser, public StandIn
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

    bool mComplexItems = false; ///< reads the ComplexItems.xml language
    std::string mLastPath;      ///< the last file asked for
};

} // namespace Kova
