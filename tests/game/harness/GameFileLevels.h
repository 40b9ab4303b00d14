#pragma once
// A game file of the game's data read as the game reads it, for harness runs
// of its real levels: the strings (the catalogue names its choices by string
// ids), the menu-item catalogue, then the file. The catalogue is cleared at
// the end of the scope.

#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelParser.h"
#include "KovaAppFramework/resources/GameStrings.h"

#include <string>

namespace KovaTest {

class GameFileLevels
{
public:
    /// Reads dataDir's strings and the game file (a path the data folder's
    /// files resolve against, e.g. "levels/Game.xml"); Error() says what failed.
    GameFileLevels(const std::string& dataDir, const std::string& gameFile)
    {
        Kova::GameStrings::SetDefine("");
        const std::string strings = dataDir + "/properties/strings.xml";
        if (!Kova::GameStrings::TryLoad(strings)) {
            mError = "cannot read " + strings;
            return;
        }
        Kova::gItemChoiceMgr.BuildItemChoices(nullptr);
        mParser.mChoiceLookup = [](const std::string& name) { return Kova::gItemChoiceMgr.FindChoiceIndex(name); };
        if (!mParser.LoadGameFile(gameFile))
            mError = mParser.GetErrorText().ToNarrow();
    }
    ~GameFileLevels() { Kova::gItemChoiceMgr.Clear(); }
    GameFileLevels(const GameFileLevels&) = delete;
    GameFileLevels& operator=(const GameFileLevels&) = delete;

    bool Ready() const { return mError.empty(); }
    const std::string& Error() const { return mError; }
    Kova::LevelParser& Parser() { return mParser; }

private:
    Kova::LevelParser mParser;
    std::string mError;
};

} // namespace KovaTest
