// The map's developer keys (cheat mode only) and its report of the
// player's menu choices.

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/widgets/dialogs/SimpleInputDialog.h"
#include "OruLib/FileUtil.h"
#include "OruLib/MiscUtil.h"
#include "game/app/GameQueries.h"
#include "game/app/GameTexts.h"
#include "game/app/MyApp.h"
#include "game/app/TozzleProfile.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelParser.h"
#include "game/screens/MapDialog.h"
#include "game/screens/MapScreen.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace Kova {

namespace {

// A letter typed with Ctrl arrives as its place in the alphabet, so C is 3 and S is 19.
constexpr uint16_t kCtrlC = 3;
constexpr uint16_t kCtrlS = 19;

} // namespace

void MapScreen::KeyChar(uint16_t ch)
{
    if (IsCheatModeOn())
        DeveloperKey(ch);
}

// Runs in three stages: the digits 0 to 5 set a result and go on, a number of 10 or more from
// DigitKeyToNumber jumps to a stage and returns, and what is left reaches the switch.
void MapScreen::DeveloperKey(uint16_t ch)
{
    const int selectedLevel = MarkerLevel(mSelected);
    if (ch >= '0' && ch <= '5' && selectedLevel >= 0 && mProfile) {
        const int digit = ch - '0';
        // The key '3' stores a result of 3.0 and 300.
        mProfile->SetLevelResult(selectedLevel, float(digit), digit * 100);
        RebuildCache();
    }
    const int shifted = DigitKeyToNumber(ch, 1000);
    // Stages are offset by 10: 12 means stage 2, and numbers below 10 fall through to the switch.
    if (shifted >= 10 && mProfile) {
        const int stage = shifted - 10;
        const int first = mLevelParser ? mLevelParser->GetStageFirstLevel(stage) : -1;
        // Without a parser, or for a stage with no first level, the -1 becomes level 0.
        mProfile->SetCurrentLevel(std::max(first, 0));
        Refresh(-1);
        StartBuildingReveal(stage);
        return;
    }
    switch (ch) {
    case 'n':
    case 'm':
        StepSelection(ch == 'n' ? 1 : -1, true);
        break;
    case 'a':
        mDialog->ZoomFromMarker();
        break;
    case '.':
    case ',':
        ChangeRankPreview(ch == '.');
        break;
    case kCtrlC:
        (void)WriteChoicesFile();
        break;
    case kCtrlS:
        if (selectedLevel >= 0 && mProfile) {
            mProfile->SetCurrentLevel(selectedLevel);
            Refresh(-1);
        }
        break;
    case 'd':
        gMapDialogPreview = !gMapDialogPreview;
        break;
    case 'f':
        mClock += 100;
        break;
    case 's':
        AskForLevel();
        break;
    default:
        break;
    }
}

// Up goes from -1 to 0 and then from threshold to threshold. Down first drops to the start of the
// current rank, then to the one before: with current 500 and previous 200, a preview of 700
// becomes 500, and 500 becomes 200. From 0 it returns to -1.
void MapScreen::ChangeRankPreview(bool up)
{
    const int game = mProfile ? mProfile->mCurGame : 0;
    if (up) {
        if (gMapRankPreview < 0) {
            gMapRankPreview = 0;
            return;
        }
        // If no next threshold is reported this stays -1 and the preview keeps its value.
        int next = -1;
        (void)GetRankTitle(game, gMapRankPreview, &next, nullptr, nullptr, nullptr);
        if (next >= 0)
            gMapRankPreview = next;
        return;
    }
    if (gMapRankPreview <= 0) {
        gMapRankPreview = -1;
        return;
    }
    int previous = 0, current = 0;
    (void)GetRankTitle(game, gMapRankPreview, nullptr, nullptr, &previous, &current);
    gMapRankPreview = current < gMapRankPreview ? current : previous;
}

void MapScreen::AskForLevel()
{
    DualString text;
    if (!ShowInputDialog(text, DualString("Input Level"), DualString("Input Stage-Level"), 0, DualString(), 300))
        return;
    int stage = 0, number = 0;
    // Below 1 covers text with no leading number as well as empty text, where sscanf returns EOF.
    // A stage alone, such as "2", is enough.
    if (std::sscanf(text.ToUtf8().c_str(), "%d-%d", &stage, &number) < 1 || !mLevelParser || !mProfile)
        return;
    const int first = mLevelParser->GetStageFirstLevel(stage);
    // For "2-5" with the stage's first level at 20 this gives 20 + 5 - 1 = 24. A missing number
    // counts as 1.
    int level = (first >= 0 ? first : 0) + std::max(number, 1) - 1;
    // Whatever was typed, the level stays one of the game's levels.
    level = std::clamp(level, 0, std::max(mLevelParser->GetLevelCount() - 1, 0));
    mProfile->SetCurrentLevel(level);
    Refresh(-1);
    // A level without a marker is still made current, but nothing is selected.
    if (level < int(mMarkers.size()))
        SelectMarker(&mMarkers[size_t(level)]);
}

// Opening the file replaces an earlier report. An empty choice list leaves an empty file and still
// counts as success.
bool MapScreen::WriteChoicesFile()
{
    if (mApp->mPlayingDemo || !mProfile)
        return false;
    // The report goes beside the player's saved data, never into the working folder.
    std::ofstream out(GetUserDataFolder() + "_choices.txt");
    if (!out)
        return false;
    for (uint8_t index : mProfile->mLevelChoices) {
        const ItemChoice* choice = gItemChoiceMgr.GetChoice(index);
        if (choice && !choice->mName.IsEmpty())
            out << choice->mName.ToUtf8() << "\n";
    }
    return bool(out);
}

} // namespace Kova
