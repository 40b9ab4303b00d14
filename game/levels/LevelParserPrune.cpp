// Pruning a level's customer definitions to the player's menu: every order
// alternative that needs an item, part, topping or key the menu lacks, or
// that is too advanced for the level, goes, and the weights follow. The
// trees change for good; the customer file is read anew at the next load.

#include "game/levels/EvalState.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelParser.h"

namespace Kova {

namespace {

// The weird-orders switch: the order being pruned belongs to a customer that
// may order plain parts of dishes.
bool gAllowWeirdOrders = false;

// First dish kind among the item types; below it a node is one item.
constexpr ItemType kFirstDishType = 246;

bool IsPrunedNode(ItemType type, const EvalChance& node)
{
    return type == ITEM_TYPE_NONE && node.mChildren.empty();
}

void ClearEntries(EvalChance& node)
{
    node.mChildren.clear();
    node.mWeightSum = 0;
}

void RemoveEntry(EvalChance& node, size_t i)
{
    node.mWeightSum -= node.mChildren[i].mWeight;
    node.mChildren.erase(node.mChildren.begin() + std::ptrdiff_t(i));
}

const std::string& NodeKey(const EvalChance& node)
{
    return node.mConfigId.empty() ? node.mId : node.mConfigId;
}

bool IsOwned(ItemType type)
{
    return gItemChoiceMgr.IsItemOwned(type, gEvalState.mCurCategory);
}

// The owned test of an item type, with the looser rules of weird orders:
// buns, patties and the like stay, pre-shakes stand for their shakes.
bool IsItemTypeServed(ItemType type)
{
    if (!gAllowWeirdOrders)
        return IsOwned(type);
    switch (type) {
    case ITEM_LargeVanillaShakePre: return IsOwned(ITEM_LargeVanillaShake);
    case 109: return IsOwned(115);
    case 111: return IsOwned(117);
    case 4:
    case 5:
    case 8:
    case 9:
    case 10: return IsOwned(type);
    default: return type > 90 ? IsOwned(type) : true;
    }
}

} // namespace

void LevelParser::PruneCustomerTree(EvalCustomer& node)
{
    mVisited.clear();
    PruneCustomerNode(node);
    mVisited.clear();
}

void LevelParser::PruneCustomerNode(EvalCustomer& node)
{
    gEvalState.mCategories.clear();
    gEvalState.mCurCategory = 0;
    if (!mVisited.emplace(&node, -1, false).second)
        return;
    if (!node.mChildren.empty()) {
        for (size_t i = 0; i < node.mChildren.size();) {
            auto* child = dynamic_cast<EvalCustomer*>(node.mChildren[i].mChild.Get());
            if (child)
                PruneCustomerNode(*child);
            if (child && !child->mOrderNode && child->mChildren.empty())
                RemoveEntry(node, i);
            else
                ++i;
        }
        return;
    }
    if (!node.mOrderNode)
        return;
    gAllowWeirdOrders = node.mAllowWeirdOrders;
    RefHandle<EvalItem> order = node.mOrderNode;
    PruneItemNode(order.Get());
    if (IsPrunedNode(order->mItemType, *order))
        node.mOrderNode = nullptr;
}

void LevelParser::PruneItemNode(EvalItem* node)
{
    if (!node || !node->mPrune)
        return;
    if (gChoiceLevel >= 0 && int64_t(gChoiceLevel) < 3 * int64_t(node->mMinLevel)) {
        node->mItemType = ITEM_TYPE_NONE;
        return;
    }
    if (node->mItemChoose) {
        if (!gItemChoiceMgr.IsKeyOwned(NodeKey(*node))) {
            node->mItemType = ITEM_TYPE_NONE;
            ClearEntries(*node);
        }
        (void)PruneFlair(*node);
        return;
    }
    CategoryScope scope(node->mPruneCategory);
    // A shared definition met again in the same context is already pruned.
    if (!mVisited.emplace(node, gEvalState.mCurCategory, gAllowWeirdOrders).second)
        return;
    if (PruneFlair(*node))
        return;
    if (node->mChildren.empty()) {
        if (node->mItemType < kFirstDishType) {
            if (!IsItemTypeServed(node->mItemType))
                node->mItemType = ITEM_TYPE_NONE;
            return;
        }
        for (ItemType part : node->mPartTypes) {
            if (!IsOwned(part)) {
                node->mItemType = ITEM_TYPE_NONE;
                return;
            }
        }
        return;
    }
    for (size_t i = 0; i < node->mChildren.size();) {
        auto* child = dynamic_cast<EvalItem*>(node->mChildren[i].mChild.Get());
        PruneItemNode(child);
        if (!child || !IsPrunedNode(child->mItemType, *child)) {
            ++i;
            continue;
        }
        if (!node->mAllowPrune || node->mChildren[i].mRequired) {
            ClearEntries(*node);
            return;
        }
        RemoveEntry(*node, i);
        if (int(node->mChildren.size()) < node->mPickCount) {
            ClearEntries(*node);
            return;
        }
    }
}

bool LevelParser::PruneFlair(EvalItem& node)
{
    if (!node.mFlair)
        return false;
    CategoryScope scope(node.mPruneCategory);
    RefHandle<EvalFlair> flair = node.mFlair;
    PruneFlairNode(*flair);
    if (!IsPrunedNode(flair->mItemType, *flair))
        return false;
    node.mFlair = nullptr;
    if (!node.mFlairRequired)
        return false;
    ClearEntries(node);
    node.mItemType = ITEM_TYPE_NONE;
    return true;
}

void LevelParser::PruneFlairNode(EvalFlair& node)
{
    CategoryScope scope(node.mPruneCategory);
    if (node.mItemChoose) {
        if (!gItemChoiceMgr.IsKeyOwned(NodeKey(node))) {
            node.mItemType = ITEM_TYPE_NONE;
            ClearEntries(node);
        }
        return;
    }
    if (node.mChildren.empty()) {
        if (node.mItemType != ITEM_TYPE_NONE && node.mItemType != ITEM_TYPE_NO_FLAIR && !IsOwned(node.mItemType))
            node.mItemType = ITEM_TYPE_NONE;
        return;
    }
    if (!mVisited.emplace(&node, gEvalState.mCurCategory, false).second)
        return;
    for (size_t i = 0; i < node.mChildren.size();) {
        auto* child = dynamic_cast<EvalFlair*>(node.mChildren[i].mChild.Get());
        if (child)
            PruneFlairNode(*child);
        if (!child || !IsPrunedNode(child->mItemType, *child)) {
            ++i;
            continue;
        }
        if (node.mChildren[i].mRequired) {
            ClearEntries(node);
            return;
        }
        RemoveEntry(node, i);
    }
}

} // namespace Kova
