#pragma once
// Reads a level's kitchen layout file and builds its stations straight into
// the board: the machines, the work station, trays, trash can, tip meter,
// picture stations, and the one conveyor belt with its assembly robot. The
// file lists its elements at the top level; OruParser's include, IfDef and
// DefSub directives work in it. An active list chooses which named stations
// the level uses; inactive ones are still built (so that a later machine
// can copy their fill times) but never reach the board.

#include "KovaAppFramework/graphics/Point.h"
#include "OruLib/RefCount.h"
#include "OruLib/xml/OruParser.h"

#include <map>
#include <set>
#include <string>

namespace Kova {

class Board;
class FillingStation;
class ImageStation;
class LevelSettings;
class Station;

/// The station elements of a layout file.
enum LayoutStationKind : int
{
    LAYOUT_NONE = 0,
    LAYOUT_WORKSTATION = 1,
    LAYOUT_TRASHCAN = 2,
    LAYOUT_ICECREAM = 3,
    LAYOUT_SODA = 4,
    LAYOUT_SIDES = 5,
    LAYOUT_TOPPING = 6,
    LAYOUT_MILKSHAKE = 7,
    LAYOUT_CONDIMENT = 8,
    LAYOUT_TIPMETER = 9,
    LAYOUT_TREATTRAY = 10,
    LAYOUT_FUDGEBG = 11,
    LAYOUT_TOASTER = 12,
    LAYOUT_OVEN = 13,
    LAYOUT_BOILINGPOT = 14,
};

/// Reads `click` attributes into click areas while set; nothing in the game sets it.
extern bool gLayoutClickAreas;

class LayoutParser : public OruParser
{
public:
    /// A reader that builds into the board (not owned).
    explicit LayoutParser(Board* board);
    ~LayoutParser() override;

    /// Marks a station id active; true when it was new.
    bool AddDefine(const std::string& id);
    /// The active station built with that id, or null.
    [[nodiscard]] Station* GetStationById(const std::string& id) const;
    /// The level's settings (the tray's single-treat switch); null: defaults.
    void SetLevelSettings(const LevelSettings* settings) { mSettings = settings; }
    /// Takes every station, the belt, the robot and the ice-cream tank off the
    /// board (what a read puts on it), so that a failed level load leaves no
    /// half-built kitchen behind.
    void ClearBoardKitchen();
    /// The offset of an automatic position from the previous station element.
    [[nodiscard]] Point GetAutoOffset(int kind) const;
    /// The small-screen layout's extra shift of a station of the kind with the id:
    /// the kind's adjustment plus its flavour family's spacing (all 0 unless set).
    [[nodiscard]] Point GetSmallScreenShift(int kind, const std::string& id) const;

    /// The small-screen adjustment values; empty at the start of every document.
    XMLNode mSmallScreenAdjust;

    std::string mActiveLayout;
    std::set<std::string> mActiveIds;

protected:
    void ParseDocument() override;

private:
    /// One document: every top-level element, then the belt check.
    void ParseLayout();
    void ResetDocument();
    void ParseTopElement();
    void ParseConveyorBelt();
    void ParseActiveList();
    void ParseTrans();
    void ParseLayoutStation(int kind);
    RefHandle<Station> CreateStation(int kind, bool active);
    /// The hot-fudge machine for "hotfudge" (any case); otherwise an error.
    RefHandle<Station> ParseToppingType(const std::string& text);
    RefHandle<Station> MakeFudgeBG(bool active);
    void ParseMachineChildren(FillingStation& machine, int kind, bool active, bool linkPrevious);
    void ParseDrawBackground(FillingStation& machine);
    void ParseDrawForeground(FillingStation& machine);
    void ParseTimes(FillingStation& machine);
    void ParseClickArea(Station& station, int x, int y);
    void SkipElement();
    void AddStation(Station& station, int kind, bool active, const std::string& id);
    [[nodiscard]] bool IsActive(const std::string& id) const;
    [[nodiscard]] std::string ReadText();
    Station* FindById(const std::string& id) const;

    Board* mBoard;
    RefHandle<Station> mPrevStation;
    std::map<int, RefHandle<Station>> mLastOfKind;
    int mPrevKind = LAYOUT_NONE;
    int mPrevX = 0;
    int mPrevY = 0;
    std::map<std::string, RefHandle<Station>> mStationsById;
    int mTransX = 0;
    int mTransY = 0;
    const LevelSettings* mSettings = nullptr;
};

} // namespace Kova
