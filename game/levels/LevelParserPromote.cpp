// Promotion of the menu item the player has just chosen: after the first
// batch is made, customers who order none of it are made anew from their
// own definitions (favoured towards the item), or from the "Random"
// definition, until three order items hold it.

#include "game/app/TozzleProfile.h"
#include "game/board/Customer.h"
#include "game/board/Board.h"
#include "game/items/DishHelpers.h"
#include "game/levels/EvalState.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelParser.h"
#include "OruLib/OruException.h"
#include "OruLib/TextUtil.h"

namespace Kova {

// Gets the newly chosen menu item into the first orders. PromoteChoice counts the order items in
// the batch that hold the choice, then swaps customers without it for fresh ones, first from their
// own definitions and then from Random. Before a definition is used, CanProduceChoice walks its
// tree, and that walk also raises weights towards the choice, so it changes the definition as well
// as answering. gPromotedChoice is the shared input of these tests: while it is null they answer
// no, and PromoteChoice nulls it when done.
const ItemChoice* gPromotedChoice = nullptr;
bool gPromotingChoice = false;

namespace {

// Customer types that keep their order: the Mimic copies another's, the
// BizDude's is his own.
constexpr int kBizDudeType = 2;
// More order items than this holding the choice end the promotion.
constexpr int kPromotedItems = 2;

bool IsMimic(const Customer& customer)
{
    return customer.mType == CUSTOMER_MIMIC;
}

// Turns the promoting switch on for one generation.
struct PromotingScope
{
    PromotingScope() { gPromotingChoice = true; }
    ~PromotingScope() { gPromotingChoice = false; }
    PromotingScope(const PromotingScope&) = delete;
    PromotingScope& operator=(const PromotingScope&) = delete;
};

// One generation from the definition with the promoting switch on; its first customer, or null.
RefHandle<Customer> GeneratePromoting(EvalCustomer& definition)
{
    PromotingScope promoting;
    gEvalState.BeginGeneration();
    CustomerList fresh;
    definition.GenerateCustomers(fresh);
    return fresh.empty() ? RefHandle<Customer>() : fresh.front();
}

// The choice names a prune category other than Generic and the node works in another.
bool IsCategoryMismatch(const ItemChoice& choice)
{
    return choice.mPruneCategory != PRUNE_Generic && choice.mPruneCategory != gEvalState.mCurCategory;
}

bool IsChoiceKey(const ItemChoice& choice, const EvalChance& node)
{
    // A config id hides the plain id. An empty choice key matches no node, which keeps nodes
    // without an id from matching it.
    const std::string& key = node.mConfigId.empty() ? node.mId : node.mConfigId;
    return !choice.mKey.empty() && CompareNoCase(choice.mKey.c_str(), key.c_str()) == 0;
}

} // namespace

void LevelParser::FindPromotedChoice()
{
    gPromotedChoice = nullptr;
    // A last choice key of 0 or more wins over the one stored for the level; the stored one counts
    // only at the adventure level the player stands at, in game 0.
    if (gLastChoiceKey >= 0) {
        gPromotedChoice = gItemChoiceMgr.GetChoice(gLastChoiceKey);
    } else if (mCurLevel && mProfile && mCurLevel->mMode == LEVEL_MODE_ADVENTURE && mProfile->mCurGame == 0 &&
               mProfile->GetCurrentLevel() == mCurLevel->mLevelIndex) {
        // 0 is the byte of a level without a choice.
        const int id = mProfile->GetLevelChoice(mCurLevel->mLevelIndex);
        gPromotedChoice = id > 0 ? gItemChoiceMgr.GetChoice(id) : nullptr;
    }
    // This side effect on the owned items is why the search runs before PruneCustomerTree.
    if (gPromotedChoice && (gPromotedChoice->mPruneCategory == PRUNE_Donut || gPromotedChoice->mMainType == ITEM_Donut))
        gItemChoiceMgr.RemoveOwnedItem(ITEM_Cheese, PRUNE_Donut);
}

void LevelParser::FindPromotedChoiceAndPrune(EvalCustomer& node)
{
    FindPromotedChoice();
    PruneCustomerTree(node);
}

// Tests one criterion, the first the choice has: key, then main type, then extra types. A choice
// with a key is judged by the key alone. Category -1 stands for the Generic choice, which names
// none.
bool LevelParser::ItemHoldsChoice(Item& item)
{
    const ItemChoice* choice = gPromotedChoice;
    if (!choice)
        return false;
    if (!choice->mKey.empty())
        return item.ContainsNamed(choice->mKey);
    const int category = choice->mPruneCategory == PRUNE_Generic ? -1 : choice->mPruneCategory;
    if (choice->mMainType != ITEM_TYPE_NONE)
        return ItemHasType(item, choice->mMainType, category);
    if (!choice->mExtraTypes.empty())
        return ItemHasAnyType(item, choice->mExtraTypes.data(), int(choice->mExtraTypes.size()), category);
    return false;
}

int LevelParser::CountChoiceItems(const Customer& customer)
{
    int count = 0;
    for (const std::vector<OrderLine>* lines : {&customer.mOrder, &customer.mSecondOrder})
        for (const OrderLine& line : *lines)
            if (line.mItem && ItemHoldsChoice(*line.mItem))
                count += line.mWanted;
    return count;
}

void LevelParser::PromoteChoice(CustomerList& batch)
{
    FindPromotedChoice();
    if (gPromotedChoice && gPromotedChoice->mCategory > 1) {
        int total = 0;
        std::vector<size_t> candidates;
        // With counts 1, 0, 1, 0 the total is 2 and places 1 and 3 become candidates; one swap
        // that brings a single item makes 3 and ends the work. A batch that reaches 3 by itself is
        // left alone.
        for (size_t i = 0; i < batch.size() && total <= kPromotedItems; ++i) {
            if (IsMimic(*batch[i]))
                continue;
            const int k = CountChoiceItems(*batch[i]);
            if (k > 0)
                total += k;
            else
                candidates.push_back(i);
        }
        if (total <= kPromotedItems && !candidates.empty()) {
            gEvalState.Shuffle(candidates, 0);
            PromoteWithDefinitions(batch, candidates, total);
            if (total <= kPromotedItems)
                PromoteWithRandom(batch, candidates, total);
        }
    }
    gPromotedChoice = nullptr;
}

void LevelParser::PromoteWithDefinitions(CustomerList& batch, const std::vector<size_t>& candidates, int& total)
{
    for (size_t at : candidates) {
        const Customer& customer = *batch[at];
        EvalCustomer* definition = customer.mDefinition;
        if (!definition || IsMimic(customer) || customer.mType == kBizDudeType || !CanProduceChoice(*definition))
            continue;
        // The raised weights make the choice likelier, not certain, so the fresh order is counted
        // and the old customer stays when the new one holds none.
        RefHandle<Customer> fresh = GeneratePromoting(*definition);
        const int k = fresh ? CountChoiceItems(*fresh) : 0;
        if (k <= 0)
            continue;
        // The old customer may be freed here, so the customer reference must not be used after
        // this line.
        batch[at] = fresh;
        total += k;
        if (total > kPromotedItems)
            return;
    }
}

void LevelParser::PromoteWithRandom(CustomerList& batch, const std::vector<size_t>& candidates, int& total)
{
    auto found = mCustomers.find("Random");
    if (found == mCustomers.end())
        return;
    RefHandle<EvalCustomer> random = found->second;
    PruneCustomerTree(*random);
    if (!CanProduceChoice(*random))
        return;
    for (size_t at : candidates) {
        if (CountChoiceItems(*batch[at]) != 0)
            continue;
        RefHandle<Customer> fresh = GeneratePromoting(*random);
        if (!fresh)
            continue;
        const int k = CountChoiceItems(*fresh);
        // A fresh customer without the choice ends the pass, whereas an empty generation just
        // moves on to the next place.
        if (k == 0)
            return;
        batch[at] = fresh;
        total += k;
        if (total > kPromotedItems)
            return;
    }
}

// The stored answers hold for one choice and one walk: they are keyed by node address and depend
// on gPromotedChoice, so they are dropped before and after. The category state is reset so that
// the walk starts from category 0 whatever the last generation left.
bool LevelParser::CanProduceChoice(EvalCustomer& node)
{
    mProduceAnswers.clear();
    gEvalState.mCategories.clear();
    gEvalState.mCurCategory = 0;
    const bool can = CanProduceNode(node);
    mProduceAnswers.clear();
    return can;
}

bool LevelParser::CanProduceNode(EvalCustomer& node)
{
    if (!gPromotedChoice)
        return false;
    if (node.mChildren.empty())
        return node.mOrderNode && ItemNodeCanProduce(node.mOrderNode.Get());
    const auto context = std::pair<const EvalChance*, int>(&node, -1);
    if (auto known = mProduceAnswers.find(context); known != mProduceAnswers.end())
        return known->second;
    // Every child is asked, so that each favours its way to the choice.
    bool can = false;
    // The recursive call stands left of the ||, since a child found first would otherwise keep the
    // rest from being walked and favoured.
    for (const EvalEntry& entry : node.mChildren)
        if (auto* child = dynamic_cast<EvalCustomer*>(entry.mChild.Get()))
            can = CanProduceNode(*child) || can;
    mProduceAnswers[context] = can;
    return can;
}

bool LevelParser::ItemNodeCanProduce(EvalItem* node)
{
    if (!node || !gPromotedChoice)
        return false;
    const ItemChoice& choice = *gPromotedChoice;
    // The scope must open before the lookup key is built: the same node reached under another
    // category can have another answer.
    CategoryScope scope(node->mPruneCategory);
    const auto context = std::pair<const EvalChance*, int>(node, gEvalState.mCurCategory);
    if (auto known = mProduceAnswers.find(context); known != mProduceAnswers.end())
        return known->second;
    bool can = false;
    const bool mismatch = IsCategoryMismatch(choice);
    if (IsChoiceKey(choice, *node) && !mismatch) {
        can = true;
    } else if (node->mChildren.empty()) {
        if (!mismatch && (choice.mMainType != ITEM_TYPE_NONE || !choice.mExtraTypes.empty())) {
            can = choice.HasItemType(node->mItemType);
            for (ItemType part : node->mPartTypes)
                can = can || choice.HasItemType(part);
        }
    } else {
        // Stops at the first child that can produce the choice, so a node favours one entry, not
        // several competing ones.
        for (size_t i = 0; i < node->mChildren.size() && !can; ++i) {
            if (ItemNodeCanProduce(dynamic_cast<EvalItem*>(node->mChildren[i].mChild.Get()))) {
                FavourEntry(*node, i);
                can = true;
            }
        }
    }
    if (!can)
        can = FlairNodeCanProduce(node->mFlair.Get());
    mProduceAnswers[context] = can;
    return can;
}

bool LevelParser::FlairNodeCanProduce(EvalFlair* node)
{
    if (!node || !gPromotedChoice)
        return false;
    const ItemChoice& choice = *gPromotedChoice;
    CategoryScope scope(node->mPruneCategory);
    const bool match = !IsCategoryMismatch(choice);
    if (IsChoiceKey(choice, *node) && match)
        return true;
    if (node->mChildren.empty())
        return match && choice.HasItemType(node->mItemType);
    const auto context = std::pair<const EvalChance*, int>(node, gEvalState.mCurCategory);
    if (auto known = mProduceAnswers.find(context); known != mProduceAnswers.end())
        return known->second;
    bool can = false;
    for (size_t i = 0; i < node->mChildren.size() && !can; ++i) {
        if (FlairNodeCanProduce(dynamic_cast<EvalFlair*>(node->mChildren[i].mChild.Get()))) {
            FavourEntry(*node, i);
            can = true;
        }
    }
    mProduceAnswers[context] = can;
    return can;
}

// Weights 30, 100, 50 with sum 180: favouring entry 0 lifts the sum by 70 to 250, then zeroes the
// 100, leaving 100, 0, 50 and a sum of 150. mWeightSum moves with each change so that it stays the
// total. Nodes that take all entries need no favouring, and multi nodes keep their other weights.
void LevelParser::FavourEntry(EvalChance& node, size_t entry)
{
    EvalEntry& favoured = node.mChildren[entry];
    if (node.mTakeAll || favoured.mWeight >= 100)
        return;
    node.mWeightSum += 100 - favoured.mWeight;
    favoured.mWeight = 100;
    if (node.mMulti)
        return;
    for (size_t i = 0; i < node.mChildren.size(); ++i) {
        EvalEntry& other = node.mChildren[i];
        // An entry with the same child also leads to the choice, so it keeps its weight.
        if (i == entry || other.mChild.Get() == favoured.mChild.Get() || other.mWeight < 100)
            continue;
        node.mWeightSum -= other.mWeight;
        other.mWeight = 0;
    }
}

namespace {

bool FlairContainsAnyType(const EvalFlair& node, const std::set<ItemType>& types, int depth)
{
    if (types.count(node.mItemType) != 0)
        return true;
    // The node's own type is tested before the limit; anything deeper is taken as absent, which
    // also ends the recursion should the flair nodes form a loop.
    if (depth > kMaxEvalDepth)
        return false;
    for (const EvalEntry& entry : node.mChildren) {
        const auto* child = dynamic_cast<const EvalFlair*>(entry.mChild.Get());
        if (child && FlairContainsAnyType(*child, types, depth + 1))
            return true;
    }
    return false;
}

} // namespace

// Looks at the item's parts and its flair tree, not at its own mItemType or its child entries.
bool LevelParser::ContainsAnyType(const EvalItem& node, const std::set<ItemType>& types)
{
    for (ItemType part : node.mPartTypes)
        if (types.count(part) != 0)
            return true;
    return node.mFlair && FlairContainsAnyType(*node.mFlair, types, 0);
}

} // namespace Kova
