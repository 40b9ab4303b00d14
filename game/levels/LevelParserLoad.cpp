// Loading a level into the board: the player's menu for the level, the
// customer file read with the meal's symbol, the kitchen built with the
// owned menu's machines switched on, the customer definitions pruned to the
// menu, and the first customers queued.

#include "game/app/TozzleProfile.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/Station.h"
#include "game/kitchen/LayoutParser.h"
#include "game/kitchen/StationFactory.h"
#include "game/kitchen/TipMeter.h"
#include "game/levels/EvalState.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelParser.h"
#include "OruLib/OruException.h"
#include "OruLib/TextUtil.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Kova {

// Takes a level index to a board with its kitchen built and its first customers queued.
// LoadLevelSteps drives the load and stops at the first failure. The order is fixed: symbols are
// defined before the customer file is read, the profile's choices are set before the kitchen
// because AddOwnedItemDefines reads them, and the stations must stand before the choices are
// filtered and the customers pruned and made. The members mBoard, mProfile, mCurLevel and
// mCurCustomer carry the state between these steps.
int gChoiceLevel = -1;
bool gLoadingLevel = false;
std::set<std::string> gNewMachineNames;

namespace {

// Levels of menu choices one stage stands for.
constexpr int kLevelsPerStage = 15;
// The rotating meal of the mode screen.
constexpr int kRotatingMeal = 3;

const char* const kMealSymbols[] = {"Breakfast", "Lunch", "Dinner"};

// The meal's kitchen of the defaults carried by every level record.
const std::string& MealLayout(const LevelSettings& level, int meal)
{
    if (meal == 0)
        return level.mLayoutFileBreakfast;
    return meal == 1 ? level.mLayoutFileLunch : level.mLayoutFileDinner;
}

// The station ids a machine type switches on.
struct MachineDefines
{
    int mType;
    std::array<const char*, 2> mIds;
};

// An id may stand in more than one row: fudgebg comes with type 2 and with type 3. Types without a
// row, 0 among them, switch nothing on.
const MachineDefines kMachineDefines[] = {
    {2, {"milkshake", "fudgebg"}}, {3, {"hotfudge", "fudgebg"}}, {4, {"toaster", nullptr}},
    {5, {"oven1", "oven2"}},       {6, {"pot1", "pot2"}},         {7, {"cola", nullptr}},
    {8, {"orange", nullptr}},      {9, {"lemonlime", nullptr}},   {10, {"coffee", nullptr}},
    {11, {"oj", nullptr}},         {12, {"milk", nullptr}},       {13, {"fries", nullptr}},
    {14, {"onionrings", nullptr}}, {15, {"curlyfries", nullptr}}, {16, {"flakes", nullptr}},
    {17, {"fruityos", nullptr}},   {18, {"oatmeal", nullptr}},    {19, {"chickensoup", nullptr}},
    {20, {"potatosoup", nullptr}}, {21, {"tomatosoup", nullptr}}, {22, {"vanilla", nullptr}},
    {23, {"chocolate", nullptr}},  {24, {"strawberry", nullptr}}, {25, {"ketchup", nullptr}},
    {26, {"mustard", nullptr}},    {27, {"ranch", nullptr}},      {28, {"syrup", nullptr}},
    {29, {"whipcream", nullptr}},  {30, {"gravy", nullptr}},
};

// Clears the loading mark however the load ends.
struct LoadingScope
{
    LoadingScope() { gLoadingLevel = true; }
    ~LoadingScope() { gLoadingLevel = false; }
    // A copy's destructor would clear the flag while the load is still running.
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;
};

} // namespace

// The board has to be stored before LoadLevel runs, since the profile is taken from it. It stays
// in mBoard after the load, so a later plain LoadLevel works on the same board.
bool LevelParser::LoadLevelForBoard(Board& board, int index)
{
    mBoard = &board;
    gMachineShadows = true;
    return LoadLevel(index);
}

bool LevelParser::LoadLevel(int index)
{
    LoadingScope loading;
    return LoadLevelSteps(index);
}

bool LevelParser::LoadLevelSteps(int index)
{
    mProfile = mBoard ? mBoard->GetProfile() : nullptr;
    // Results of an earlier load are dropped before the first check that can fail, so a failed
    // load leaves no old choice level or machine names behind.
    gChoiceLevel = -1;
    gNewMachineNames.clear();
    mMarkNewMachines = false;
    if (index < 0 || index >= GetLevelCount())
        return Fail(DualString(FormatNarrow("Level not found: %d", index).c_str()));
    // The menu and the kitchen come from the player's profile and go onto a board.
    if (!mBoard || !mProfile)
        return Fail(DualString("A level needs a board and a player"));
    // A reference into the stored record, not a copy: the kitchen file that DefineMealSymbols
    // picks is written there, and BuildKitchen reads it back through mCurLevel.
    LevelSettings& level = mLevels[size_t(index)];
    mCurLevel = &level;
    gEvalState.mPickVarDeck = nullptr;
    mCurCustomer = nullptr;
    gMachineShadows = level.mSpecialDraw != 1;
    ClearDefines();
    DefineMealSymbols(level);
    if (!LoadFile("levels/" + level.mCustomerFile, false))
        return false;
    auto customer = mCustomers.find(level.mCustomerId);
    if (customer == mCustomers.end())
        return Fail(DualString("Need customers"));
    mCurCustomer = customer->second;
    SetUpLevelMenu(level);
    // Only the adventure level the player stands at, in game 0, marks new machines; an earlier
    // level played again does not.
    if (level.mMode == LEVEL_MODE_ADVENTURE && mProfile->GetCurrentLevel() == level.mLevelIndex &&
        mProfile->mCurGame == 0)
        mMarkNewMachines = true;
    LayoutParser layout(mBoard);
    layout.SetLevelSettings(&level);
    if (!BuildKitchen(layout))
        return false;
    // BuildKitchen clears the board itself when it fails, so the clearing below is for a kitchen
    // that was built but whose customers failed.
    if (GenerateFirstCustomers(layout))
        return true;
    layout.ClearBoardKitchen();
    return false;
}

int LevelParser::RunMeal(const TozzleProfile& profile)
{
    // A meal the mode screen does not offer (a damaged profile) rotates, as the screen shows it.
    const int meal = profile.mRunModeMeal;
    if (meal >= 0 && meal < kRotatingMeal)
        return meal;
    // Level 7 gives 7 % 3 = 1, lunch. A negative level counts as 0, because its remainder could be
    // negative and would index before the start of kMealSymbols.
    return std::max(profile.mRunModeLevel, 0) % 3;
}

// Adventure takes the meal from the level index: index 4 gives 4 % 3 = 1, Lunch, unless the level
// prunes by layout. Test levels get no symbol and keep their own layout file. Requires mProfile,
// which LoadLevelSteps has checked.
void LevelParser::DefineMealSymbols(LevelSettings& level)
{
    if (level.mMode == LEVEL_MODE_ADVENTURE) {
        AddDefine(level.mPruneByLayout ? "All" : kMealSymbols[level.mLevelIndex % 3]);
        return;
    }
    if (level.mMode != LEVEL_MODE_CHALLENGE && level.mMode != LEVEL_MODE_RELAX)
        return;
    // The run's copies of the choices: a Challenge start sets rotating meals
    // without the option, whatever Relax choices the profile remembers.
    if (mProfile->mRunModeOption) {
        AddDefine("All");
        level.mPruneByLayout = true;
    }
    if (mProfile->mRunModeLevel < 0)
        mProfile->mRunModeLevel = 0;
    const int meal = RunMeal(*mProfile);
    if (!mProfile->mRunModeOption)
        AddDefine(kMealSymbols[meal]);
    level.mLayoutFile = MealLayout(level, meal);
}

// Decides which choices count as owned for this level, by putting the profile into replay or by
// giving it the whole menu. AddOwnedItemDefines then reads the result through ActiveChoices, so
// this must run before BuildKitchen.
void LevelParser::SetUpLevelMenu(const LevelSettings& level)
{
    TozzleProfile& profile = *mProfile;
    // Stage 2 stands for 15 * 2 = 30 levels, and its last level has index 29, which Relax and
    // Challenge put into gChoiceLevel.
    const int stageLevels = kLevelsPerStage * level.mStageLevel;
    switch (level.mMode) {
    case LEVEL_MODE_TEST:
        if (level.mTestLevelNum > 0) {
            profile.mReplaying = true;
            profile.mReplayChoices.clear();
            gItemChoiceMgr.AutoPickChoices(profile, level.mTestLevelNum);
            gItemChoiceMgr.ApplyChoices(profile, level.mTestLevelNum);
        } else {
            gItemChoiceMgr.OwnAllChoices(profile);
        }
        return;
    case LEVEL_MODE_ADVENTURE:
        if (profile.mCurGame != 0) {
            gItemChoiceMgr.OwnAllChoices(profile);
        } else {
            profile.BeginChoiceReplay(level.mLevelIndex + 1);
            gChoiceLevel = level.mLevelIndex + 1;
        }
        return;
    case LEVEL_MODE_RELAX:
        // A player who has come at least as far as the stage replays his own choices; one who has
        // not breaks out to the mode's item list below.
        if (profile.GetCurrentLevel() >= stageLevels) {
            gChoiceLevel = stageLevels - 1;
            profile.BeginChoiceReplay(stageLevels);
            return;
        }
        break;
    default: break;
    }
    profile.mReplaying = true;
    const std::vector<uint8_t>* mode = GetModeItems(level.mModeItems);
    profile.mReplayChoices = mode ? *mode : profile.mLevelChoices;
    gChoiceLevel = stageLevels - 1;
}

// Steps 10 and 11: the kitchen read into the board with the menu's machines on.
bool LevelParser::BuildKitchen(LayoutParser& layout)
{
    const LevelSettings& level = *mCurLevel;
    layout.mActiveLayout = level.mActiveLayout;
    layout.mActiveIds.clear();
    const bool ownsWholeMenu = level.mMode == LEVEL_MODE_TEST && level.mTestLevelNum <= 0;
    if (level.mActiveLayout.empty() && !ownsWholeMenu) {
        (void)layout.AddDefine("nothing");
        AddOwnedItemDefines(layout);
    }
    if (layout.LoadFile("levels/" + level.mLayoutFile, false))
        return true;
    Fail(layout.GetErrorText());
    layout.ClearBoardKitchen();
    return false;
}

// Steps 12 and 13: slots, the menu the kitchen can make, pruning, and the
// first batch of customers into the queue.
bool LevelParser::GenerateFirstCustomers(LayoutParser& layout)
{
    const LevelSettings& level = *mCurLevel;
    mBoard->SetupCustomerSlots(level.mCustomerSlots);
    gSeatDelay = level.mSlotWaitMin;
    // Filtering reads the stations just built, and FindPromotedChoice may take an owned item away,
    // so both come before the pruning, and the pruning before the first customers are made.
    FilterChoicesByStations();
    FindPromotedChoice();
    PruneCustomerTree(*mCurCustomer);
    CustomerList batch;
    if (!DoEvalCurCustomer(batch))
        return false;
    // The begin-level screen divides by the number of customers of a level that has no top-up.
    const bool topsUp = level.mMode == LEVEL_MODE_CHALLENGE || level.mMode == LEVEL_MODE_RELAX;
    if (batch.empty() && !topsUp)
        return Fail(DualString("No customers generated"));
    try {
        PromoteChoice(batch);
    } catch (const OruException& e) {
        // PromoteChoice resets this pointer on its last line, which an exception skips.
        gPromotedChoice = nullptr;
        return Fail(e.mMessage);
    }
    if (mMarkNewMachines)
        MarkNewMachines(layout);
    // Mimics copy another customer's order, so this waits until promotion has finished swapping
    // customers.
    ApplyMimicOrders(batch);
    mBoard->mQueue.clear();
    for (const RefHandle<Customer>& customer : batch) {
        mBoard->mQueue.push_back(customer);
        customer->OnLevelStart(mBoard);
    }
    if (mBoard->mTipMeter)
        mBoard->mTipMeter->ApplyLevelSettings(level);
    return true;
}

void LevelParser::AddOwnedItemDefines(LayoutParser& layout)
{
    const std::vector<uint8_t>& choices = ActiveChoices(*mProfile);
    // The last entry counts as the newest: with five choices that is index 4. An id for which
    // GetChoice gives null is skipped and passes the mark to no other.
    for (size_t i = 0; i < choices.size(); ++i) {
        const ItemChoice* choice = gItemChoiceMgr.GetChoice(choices[i]);
        if (choice)
            AddChoiceDefines(layout, *choice, i + 1 == choices.size());
    }
    AddTrackedDefine(layout, "workstation", false);
}

void LevelParser::AddChoiceDefines(LayoutParser& layout, const ItemChoice& choice, bool newest)
{
    if (choice.mUpgrade == 1 || choice.mUpgrade == 3)
        AddTrackedDefine(layout, "tipmeter", newest);
    else if (choice.mUpgrade == 2)
        AddTrackedDefine(layout, "samples", newest);
    else if (choice.mUpgrade == 18)
        AddTrackedDefine(layout, "milkshake", newest);
    // Added before the mAnyMachine check, so it comes on even for a choice that leaves its three
    // machines out.
    AddMachineDefines(layout, choice.mAlsoMachine, newest);
    if (choice.mAnyMachine)
        return;
    for (int machine : {choice.mMachine1, choice.mMachine2, choice.mMachine3})
        AddMachineDefines(layout, machine, newest);
}

void LevelParser::AddMachineDefines(LayoutParser& layout, int machineType, bool newest)
{
    for (const MachineDefines& row : kMachineDefines) {
        if (row.mType != machineType)
            continue;
        for (const char* id : row.mIds)
            if (id)
                AddTrackedDefine(layout, id, newest);
        return;
    }
}

void LevelParser::AddTrackedDefine(LayoutParser& layout, const std::string& id, bool newest)
{
    // AddDefine stands first so that it runs for older choices too; with the tests swapped, just
    // the newest choice would get its machines.
    if (layout.AddDefine(id) && newest)
        gNewMachineNames.insert(id);
}

void LevelParser::MarkNewMachines(const LayoutParser& layout)
{
    for (const std::string& name : gNewMachineNames) {
        Station* station = layout.GetStationById(name);
        if (!station)
            continue;
        station->mBlinkAtLevelStart = true;
        gNewMachine = true;
    }
}

void LevelParser::FilterChoicesByStations()
{
    std::set<int> machines;
    for (const RefHandle<Station>& station : mBoard->mTargets)
        if (station->mMachineType != 0)
            machines.insert(station->mMachineType);
    gItemChoiceMgr.FilterChoicesByMachines(*mProfile, machines);
}

} // namespace Kova
