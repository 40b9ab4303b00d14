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
#include <string>
#include <vector>

namespace Kova {

class TozzleProfile;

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
    [[nodiscard]] bool LoadLevelForBoard(Board& board, int index) override;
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
    /// The owned menu's upgrades (the item-choice database).
    bool IsUpgradeOwned(int upgradeKind) const override;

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
    /// The game file last given to LoadGameFile (the base's mFileName is the
    /// file read last, customer files included).
    std::string mGameFileName;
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
    /// Makes an entry's node from a token, or adds the token to the current node.
    using LeafMaker = RefHandle<EvalChance> (LevelParser::*)(EvalChance& owner, EvalChance* current,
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
    RefHandle<EvalChance> MakeItemLeaf(EvalChance& owner, EvalChance* current, const std::string& token,
                                       const LeafMarks& marks);
    RefHandle<EvalChance> AddItemPart(EvalItem& item, ItemType part, const std::string& token);
    RefHandle<EvalChance> AddTopping(EvalChance& owner, EvalChance* current, const std::string& token,
                                     const LeafMarks& marks);
    RefHandle<EvalChance> MakeFlairLeaf(EvalChance& owner, EvalChance* current, const std::string& token,
                                        const LeafMarks& marks);
    RefHandle<EvalChance> MakeCustomerLeaf(EvalChance& owner, EvalChance* current, const std::string& token,
                                           const LeafMarks& marks);
    RefHandle<EvalChance> MakeTimeLeaf(EvalChance& owner, EvalChance* current, const std::string& token,
                                       const LeafMarks& marks);
    RefHandle<EvalChance> MakeImageLeaf(EvalChance& owner, EvalChance* current, const std::string& token,
                                        const LeafMarks& marks);
    RefHandle<EvalChance> MakePickNumLeaf(EvalChance& owner, EvalChance* current, const std::string& token,
                                          const LeafMarks& marks);
    /// Raises the node's depth for a link, failing when the tree grows too deep.
    void LinkDepth(EvalChance& node, const EvalChance* linked) const;

    LevelSettings mNoLevel; ///< what GetCurrentSettings gives before a level is current
};

} // namespace Kova
