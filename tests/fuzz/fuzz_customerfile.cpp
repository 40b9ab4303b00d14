// Feeds arbitrary bytes to the customer-file reader, with the definition
// lists kept when the first byte is odd (as for ComplexItems.xml), a level
// current for Level elements, then dumps every definition tree it read.
// Second stage: every Customer definition read is generated with fixed
// seeds, as a level's batch, under the generator's budget (nesting, items
// and customers per batch, and a small step limit so one input stays quick).
// Third stage: each is pruned to a small menu, asked whether it can make a
// promoted item (which favours entries), and generated once more as a
// promotion does.
#include "FuzzTarget.h"
#include "FuzzXml.h"

#include "game/board/Customer.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "tools/checks/EvalDump.h"
#include "game/levels/EvalState.h"
#include "game/levels/ItemChoice.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelParser.h"
#include "tools/checks/LevelReport.h"
#include "OruLib/TextUtil.h"

namespace {

// Node evaluations one generated batch may take here.
constexpr int64_t kFuzzStepLimit = 20000;

template <class Map>
size_t DumpAll(const Map& map)
{
    size_t sum = 0;
    for (const auto& [id, node] : map)
        sum += Kova::DumpEvalTree(*node).size();
    return sum;
}

size_t GenerateAll(Kova::LevelParser& parser, Kova::LevelSettings& level)
{
    size_t sum = 0;
    level.mSeed = 7;
    Kova::RandomSeed(1);
    Kova::gEvalState = Kova::EvalState();
    Kova::gEvalState.mStepLimit = kFuzzStepLimit;
    // A copy: generation leaves the maps alone, but the definitions stay held.
    const auto customers = parser.mCustomers;
    for (const auto& [id, definition] : customers)
    {
        parser.mCurCustomer = definition;
        Kova::gEvalState.mPickVarDeck = nullptr;
        Kova::CustomerList batch;
        if (!parser.DoEvalCurCustomer(batch))
        {
            sum += parser.GetErrorText().ToNarrow().size();
            continue;
        }
        Kova::LevelParser::ApplyMimicOrders(batch);
        for (const Kova::RefHandle<Kova::Customer>& customer : batch)
            sum += Kova::DumpCustomer(*customer).size();
    }
    parser.mCurCustomer = nullptr;
    Kova::gEvalState = Kova::EvalState();
    return sum;
}

// A menu of colas, fries, plain sandwich parts and one key; the level's
// choice count, the promoted item and its category come from the input.
size_t PruneAndPromoteAll(Kova::LevelParser& parser, uint8_t flags)
{
    size_t sum = 0;
    Kova::gItemChoiceMgr.mOwnedKeys = {"San_Chicken"};
    for (auto& set : Kova::gItemChoiceMgr.mOwnedItems)
        set.clear();
    for (Kova::ItemType type : {93, 101, 0, 1, 7, 119})
        Kova::gItemChoiceMgr.AddOwnedItem(type, Kova::PRUNE_Generic);
    Kova::gChoiceLevel = (flags & 2) ? 6 : -1;
    Kova::ItemChoice choice;
    choice.mMainType = (flags & 4) ? 101 : 119;
    choice.mPruneCategory = (flags & 8) ? Kova::PRUNE_Sundae : Kova::PRUNE_Generic;
    choice.mKey = (flags & 16) ? "San_Chicken" : "";
    Kova::gEvalState = Kova::EvalState();
    Kova::gEvalState.mStepLimit = kFuzzStepLimit;
    const auto customers = parser.mCustomers;
    for (const auto& [id, definition] : customers)
    {
        parser.PruneCustomerTree(*definition);
        Kova::gPromotedChoice = &choice;
        sum += size_t(parser.CanProduceChoice(*definition));
        parser.mCurCustomer = definition;
        Kova::gPromotingChoice = true;
        Kova::CustomerList batch;
        if (parser.DoEvalCurCustomer(batch))
            for (const Kova::RefHandle<Kova::Customer>& customer : batch)
                sum += size_t(Kova::LevelParser::CountChoiceItems(*customer));
        Kova::gPromotingChoice = false;
        Kova::gPromotedChoice = nullptr;
    }
    parser.mCurCustomer = nullptr;
    Kova::gChoiceLevel = -1;
    Kova::gItemChoiceMgr.mOwnedKeys.clear();
    Kova::gItemChoiceMgr.ResetOwnedItems();
    Kova::gEvalState = Kova::EvalState();
    return sum;
}

} // namespace

KOVA_FUZZ_TARGET(customerfile)
{
    static Kova::Fuzz::NamedInput input("cust.xml");
    static const bool ready = (Kova::InitItemDatabase(), Kova::gItemCombiner.CreatePrototypes(), true);
    (void)ready;
    if (size == 0)
        return 0;
    input.Set(data + 1, size - 1);
    Kova::LevelParser parser;
    parser.mKeepDefinitionLists = data[0] & 1;
    parser.AddDefine("Lunch");
    Kova::LevelSettings level;
    parser.mCurLevel = &level;
    (void)parser.LoadFile(input.Folder() + "cust.xml", false);
    size_t sum = DumpAll(parser.mItems) + DumpAll(parser.mFlairs) + DumpAll(parser.mCustomers) +
                 DumpAll(parser.mCustomerTimes) + DumpAll(parser.mCustomerImages) + DumpAll(parser.mPickNums);
    sum += Kova::DescribeDefinitionCounts(parser).size() + Kova::DescribeLevel(level).size();
    sum += size_t(parser.FindItemDef("cola", true) != nullptr) + size_t(parser.FindFlairDef("Top", false) != nullptr);
    sum += GenerateAll(parser, level);
    sum += PruneAndPromoteAll(parser, data[0]);
    parser.mCurLevel = nullptr;
    Kova::gItemChoose = false;
    return sum == 42 ? 0 : 0;
}
