#pragma once
// The reader of the level files. One class reads both languages: a game file
// ("levels/Game.xml", "levels/GameExp.xml") lists the levels with their
// defaults, stages and menus; a customer file (and "levels/ComplexItems.xml")
// defines in weighted-choice trees what a level's customers may order. The
// application owns three of them and the board loads levels through the
// current game's one.

#include "game/board/BoardHost.h"
#include "game/levels/EvalChance.h"
#include "game/levels/LevelSettings.h"
#include "OruLib/xml/OruParser.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace Kova {

class Customer;
class Item;
class LayoutParser;
class TozzleProfile;
struct ItemChoice;

/// Number of levels whose menu choices are in force for the level being
/// loaded; -1 none (every choice owned).
extern int gChoiceLevel;
/// On while a level loads.
extern bool gLoadingLevel;
/// Station ids that the newest menu choice brought into the kitchen.
extern std::set<std::string> gNewMachineNames;
/// The menu choice the level's customers should order; null none.
extern const ItemChoice* gPromotedChoice;
/// On while customers are regenerated to order the promoted choice.
extern bool gPromotingChoice;

/// Finds a menu item's choice index by its name; -1 when unknown.
using ChoiceIndexLookup = std::function<int(const std::string& name)>;

class LevelParser : public OruParser, public BoardLevelSource
{
public:
    /// Most levels a stage number may name; stages run 0..kMaxStage.
    static constexpr int kMaxStage = 99;
    /// Largest count taken from data: list weights, pick counts, pickvar numbers.
    static constexpr int kMaxCount = 1000;
    /// Longest pickvar deck one definition may hold.
    static constexpr int kMaxDeckSize = 10000;

    LevelParser();
    ~LevelParser() override;

    /// Reads a game file: levels, stages and modes are rebuilt; the customer
    /// definitions stay. False with the reason in GetErrorText.
    [[nodiscard]] bool LoadGameFile(const std::string& path);
    /// Copies the room pictures, clouds, shadow colour and special drawing
    /// level by level while both files have a level.
    void CopyRoomVisualsTo(LevelParser& other) const;

    /// The level at index, clamped to the list; null without levels.
    LevelSettings* GetLevel(int index);
    const LevelSettings* GetLevel(int index) const;
    /// Number of levels read.
    int GetLevelCount() const { return int(mLevels.size()); }
    /// Index of the stage's first level; -1 when no level has that stage.
    int GetStageFirstLevel(int stage) const;
    /// The stage of a level and its number within the stage; false when the level has no stage.
    bool GetStageAndLevel(int level, int& stage, int& number) const;
    /// The stage of a level; 1 when none qualifies.
    int GetStageOfLevel(int level) const;
    /// Number of levels of the stage; 0 for an unknown stage.
    int GetStageLevelCount(int stage) const;
    /// Index of the stage's last level; 0 for an unknown stage.
    int GetStageLastLevel(int stage) const;
    /// Index of the first level of a mode (LEVEL_MODE_*); -1 when none.
    int GetFirstLevelOfMode(int mode) const;
    /// The mode's list of choice ids; null when there is no such mode.
    const std::vector<uint8_t>* GetModeItems(const std::string& id) const;

    /// The Item definition with the id: with ignoreCase the first of the kept
    /// list equal without regard to case, otherwise the exact map entry.
    EvalItem* FindItemDef(const std::string& id, bool ignoreCase) const;
    /// The Flair definition with the id, looked up in the same way.
    EvalFlair* FindFlairDef(const std::string& id, bool ignoreCase) const;

    // BoardLevelSource: level loading comes with customer generation.
    /// Machine shadows on, then LoadLevel into the board.
    [[nodiscard]] bool LoadLevelForBoard(Board& board, int index) override;
    /// Loads level `index` into mBoard: the owned menu, the customer file, the
    /// kitchen, the counter slots and the first customers. False with the
    /// reason in GetErrorText; a failed load leaves no kitchen on the board.
    [[nodiscard]] bool LoadLevel(int index);
    DualString GetLoadErrorText() const override { return GetErrorText(); }
    const LevelSettings& GetCurrentSettings() const override;
    bool HasLevel(int index) const override { return index >= 0 && index < GetLevelCount(); }
    /// Generates a further batch from the current Customer definition and
    /// appends it to the board's queue; false when there is none or it fails.
    bool QueueMoreCustomers(Board& board) override;
    /// Seeds the generators (the level's seed, or a fresh one below 1) and
    /// generates a batch from mCurCustomer; false with the reason in the error text.
    [[nodiscard]] bool DoEvalCurCustomer(CustomerList& output);
    /// A leading Mimic changes places with the first other customer; every
    /// later Mimic copies the order of the customer before it.
    static void ApplyMimicOrders(CustomerList& batch);
    /// The meal (0 breakfast, 1 lunch, 2 dinner) a Challenge or Relax level of
    /// the running session is played with: the chosen one, or the mode level's
    /// when the meals rotate.
    static int RunMeal(const TozzleProfile& profile);
    /// The owned menu's upgrades (the item-choice database).
    bool IsUpgradeOwned(int upgradeKind) const override;
    /// The catalogue record's main item type and upgrade kind.
    bool GetChoiceKinds(int choice, ItemType& mainType, int& upgradeKind) const override;
    /// A copy of the game file's level at `index`; false outside the list (no clamping).
    bool GetLevelSettingsAt(int index, LevelSettings& out) const override;
    /// The catalogue's random picks for every level up to `lastLevel`.
    void AutoPickChoices(TozzleProfile& profile, int lastLevel) override;

    // Pruning to the owned menu, and promotion of the newest choice.
    /// Removes every order alternative of the Customer tree the menu cannot serve.
    void PruneCustomerTree(EvalCustomer& node);
    /// Prunes an Item tree to the owned menu and the level.
    void PruneItemNode(EvalItem* node);
    /// Prunes the item's toppings; true when a required topping pruned the item.
    bool PruneFlair(EvalItem& node);
    /// Prunes a topping tree to the owned menu.
    void PruneFlairNode(EvalFlair& node);
    /// Sets gPromotedChoice: the developer's pick, or the choice made for the
    /// newest level of the base game; none otherwise.
    void FindPromotedChoice();
    /// Finds the choice to promote, then prunes the Customer tree to the owned
    /// menu (the donut choice's cheese already taken out of it).
    void FindPromotedChoiceAndPrune(EvalCustomer& node);
    /// Regenerates customers of the batch until three order items hold the
    /// promoted choice or the candidates are used up.
    void PromoteChoice(CustomerList& batch);
    /// The order lines of the customer that hold the promoted choice, counted by units.
    static int CountChoiceItems(const Customer& customer);
    /// The item, or a part of it, is the promoted choice.
    static bool ItemHoldsChoice(Item& item);
    /// The Customer tree can order the promoted choice; favours the entries that lead to it.
    bool CanProduceChoice(EvalCustomer& node);
    bool ItemNodeCanProduce(EvalItem* node);
    bool FlairNodeCanProduce(EvalFlair* node);
    /// Makes the entry certain to be picked (weight 100); other certain entries of a single pick lose theirs.
    static void FavourEntry(EvalChance& node, size_t entry);
    /// A part type of the node, or an item type anywhere in its topping tree, is in the set.
    static bool ContainsAnyType(const EvalItem& node, const std::set<ItemType>& types);

    Board* mBoard = nullptr;
    bool mMarkNewMachines = false;
    RefHandle<EvalCustomer> mCurCustomer;
    LevelSettings* mCurLevel = nullptr;
    std::map<std::string, RefHandle<EvalCustomerImage>> mCustomerImages;
    std::map<std::string, RefHandle<EvalCustomer>> mCustomers;
    std::map<std::string, RefHandle<EvalCustomerTime>> mCustomerTimes;
    float mDecWaitCarry = 0.0f; ///< "decwait" carried from one Customer element to the next
    float mWaitCarry = 0.0f;    ///< "wait" carried likewise
    LevelSettings mDefaults;
    std::list<RefHandle<EvalFlair>> mFlairList;
    std::map<std::string, RefHandle<EvalFlair>> mFlairs;
    /// The game file last given to LoadGameFile. It hides the base's field of
    /// the same name, which holds the file read last, customer files included.
    std::string mFileName;
    bool mIgnoreCustomers = false;
    std::list<RefHandle<EvalItem>> mItemList;
    std::map<std::string, RefHandle<EvalItem>> mItems;
    std::vector<LevelSettings> mLevels;
    std::map<std::string, std::vector<uint8_t>> mModes;
    std::vector<int> mStageLevelCounts;
    bool mReadingGameFile = false;
    std::map<std::string, RefHandle<EvalPickNum>> mPickNums;
    TozzleProfile* mProfile = nullptr;
    std::map<int, int> mStageFirstLevel;
    /// Keep mItemList and mFlairList (the ComplexItems.xml reader).
    bool mKeepDefinitionLists = false;
    /// Resolves the menu items of Mode elements; unset, every item is unknown.
    ChoiceIndexLookup mChoiceLookup;

protected:
    void ParseDocument() override;

private:
    /// What the list reader tells a leaf maker about the token.
    struct LeafMarks
    {
        bool mPlus = false;        ///< the token ended in '+'
        bool mSingleEntry = false; ///< the list is one entry of a single pick
    };
    /// Makes an entry's node from a token into current, or adds the token to
    /// the node current holds (a part or a value added leaves the handle as
    /// it is: no reference changes hands).
    using LeafMaker = void (LevelParser::*)(EvalChance& owner, RefHandle<EvalChance>& current,
                                            const std::string& token, const LeafMarks& marks);

    // Game files.
    void ReadGameDocument();
    void ReadLevelElement(bool defVals);
    void ReadCommonLevelAttributes(LevelSettings& level);
    void ReadOptionalLevelGroups(LevelSettings& level);
    void CheckNewLevel(LevelSettings& level);
    void ReadLevelContent(LevelSettings& level);
    void ReadMode();
    void BuildStageTables();

    // Customer files.
    void ReadCustomerDocument();
    bool ReadDefinitionElement(const std::string& name);
    void ReadPickAttributes(EvalChance& node);
    void ReadPickType(EvalChance& node);
    void ReadPickVar(EvalChance& node, const std::string& text);
    void ReadItem();
    void ReadFlair();
    void ReadCustomer();
    void ReadCustomerTime();
    void ReadCustomerImage();
    void ReadPickNum();
    void ReadSwitchElement(bool& target);
    void ReadLevelOverride();
    void SkipCustomer();
    void ReplaceItem();
    void CheckedIncludeFile();
    /// The element's required text, then its end element.
    std::string ReadRequiredText();

    // Lists.
    void ReadChoiceList(EvalChance& node, const std::string& text, LeafMaker maker);
    void MakeItemLeaf(EvalChance& owner, RefHandle<EvalChance>& current, const std::string& token,
                      const LeafMarks& marks);
    void AddItemPart(EvalItem& item, ItemType part, const std::string& token);
    void AddTopping(EvalChance& owner, RefHandle<EvalChance>& current, const std::string& token,
                    const LeafMarks& marks);
    void MakeFlairLeaf(EvalChance& owner, RefHandle<EvalChance>& current, const std::string& token,
                       const LeafMarks& marks);
    void MakeCustomerLeaf(EvalChance& owner, RefHandle<EvalChance>& current, const std::string& token,
                          const LeafMarks& marks);
    void MakeTimeLeaf(EvalChance& owner, RefHandle<EvalChance>& current, const std::string& token,
                      const LeafMarks& marks);
    void MakeImageLeaf(EvalChance& owner, RefHandle<EvalChance>& current, const std::string& token,
                       const LeafMarks& marks);
    void MakePickNumLeaf(EvalChance& owner, RefHandle<EvalChance>& current, const std::string& token,
                         const LeafMarks& marks);
    /// Raises the node's depth for a link, failing when the tree grows too deep.
    void LinkDepth(EvalChance& node, const EvalChance* linked) const;

    void PruneCustomerNode(EvalCustomer& node);
    bool CanProduceNode(EvalCustomer& node);

    // Level loading.
    [[nodiscard]] bool LoadLevelSteps(int index);
    void DefineMealSymbols(LevelSettings& level);
    void SetUpLevelMenu(const LevelSettings& level);
    [[nodiscard]] bool BuildKitchen(LayoutParser& layout);
    [[nodiscard]] bool GenerateFirstCustomers(LayoutParser& layout);
    void AddOwnedItemDefines(LayoutParser& layout);
    void AddChoiceDefines(LayoutParser& layout, const ItemChoice& choice, bool newest);
    void AddMachineDefines(LayoutParser& layout, int machineType, bool newest);
    void AddTrackedDefine(LayoutParser& layout, const std::string& id, bool newest);
    void MarkNewMachines(const LayoutParser& layout);
    void FilterChoicesByStations();
    void PromoteWithDefinitions(CustomerList& batch, const std::vector<size_t>& candidates, int& total);
    void PromoteWithRandom(CustomerList& batch, const std::vector<size_t>& candidates, int& total);

    /// Nodes already pruned or asked, with the context they were visited in:
    /// a definition shared by many entries is walked once per context.
    std::set<std::tuple<const EvalChance*, int, bool>> mVisited;
    /// What CanProduceChoice answered for a node in a prune category.
    std::map<std::pair<const EvalChance*, int>, bool> mProduceAnswers;

    LevelSettings mNoLevel; ///< what GetCurrentSettings gives before a level is current
};

} // namespace Kova
