// Evaluation of the item and topping kinds: items and dishes with their
// parts, the flags a definition chain gives them, and the toppings put on.

#include "game/items/ComplexItem.h"
#include "game/items/DishHelpers.h"
#include "game/items/ItemCombiner.h"
#include "game/levels/EvalChance.h"
#include "game/levels/EvalState.h"

namespace Kova {

namespace {

const std::string& NameOf(const EvalChance& node)
{
    return node.mConfigId.empty() ? node.mId : node.mConfigId;
}

} // namespace

void EvalItem::EvaluateItems(ItemList& output)
{
    CategoryScope scope(mPruneCategory);
    ScratchScope<ItemList> target(mOutput, &output);
    const size_t first = output.size();
    Evaluate();
    if (mShuffle)
        gEvalState.Shuffle(output, first);
    // The leaf set the flags; enclosing nodes only narrow them.
    for (size_t i = first; i < output.size(); ++i) {
        Item& item = *output[i];
        item.mSecondary = item.mSecondary || mSecondary;
        item.mAllowRearrange = item.mAllowRearrange && mAllowRearrange;
        item.mAllowGroup = item.mAllowGroup && mAllowGroup;
    }
    if (!mFlair)
        return;
    RefHandle<EvalFlair> flair = mFlair;
    for (size_t i = first; i < output.size(); ++i) {
        flair->ApplyTo(output[i]);
        // The toppings held the dish's layout; lay it out once now.
        if (output[i] && output[i]->IsComplex())
            static_cast<ComplexItem&>(*output[i]).EndUpdate(true);
    }
}

void EvalItem::EvaluateChild(EvalChance& child)
{
    auto* item = dynamic_cast<EvalItem*>(&child);
    if (item && mOutput)
        item->EvaluateItems(*mOutput);
}

void EvalItem::ApplyLeaf()
{
    if (!mOutput || mItemType == ITEM_TYPE_NONE)
        return;
    gEvalState.CountItem(mOutput->size());
    RefHandle<Item> item = gItemCombiner.MakeItemOfType(mItemType);
    item->mName = NameOf(*this);
    item->mPruneCategory = gEvalState.mCurCategory;
    if (!mPartTypes.empty() && item->IsComplex()) {
        auto& dish = static_cast<ComplexItem&>(*item);
        dish.BeginUpdate();
        for (ItemType type : mPartTypes) {
            RefHandle<Item> part(new Item(type));
            part->mPruneCategory = gEvalState.mCurCategory;
            (void)dish.AddPart(*part, true); // a part the dish refuses is left out
        }
        dish.FinishParts();
        dish.EndUpdate(false);
    }
    item->mSecondary = mSecondary;
    item->mAllowRearrange = mAllowRearrange;
    item->mAllowGroup = mAllowGroup;
    mOutput->push_back(item);
}

void EvalFlair::ApplyTo(RefHandle<Item>& slot)
{
    CategoryScope scope(mPruneCategory);
    ScratchScope<RefHandle<Item>> target(mTarget, &slot);
    Evaluate();
}

void EvalFlair::EvaluateChild(EvalChance& child)
{
    auto* flair = dynamic_cast<EvalFlair*>(&child);
    if (flair && mTarget)
        flair->ApplyTo(*mTarget);
}

void EvalFlair::ApplyLeaf()
{
    if (mItemType == ITEM_TYPE_NONE || mItemType == ITEM_TYPE_NO_FLAIR || !mTarget || !*mTarget)
        return;
    RefHandle<Item> topping(new Item(mItemType));
    topping->mPruneCategory = gEvalState.mCurCategory;
    topping->mName = NameOf(*this);
    RefHandle<Item> dish = *mTarget;
    if (dish->IsComplex())
        static_cast<ComplexItem&>(*dish).BeginUpdate(); // released when the item's toppings are all on
    const int category = dish->mPruneCategory;
    RefHandle<Item> combined;
    if (CombineItemsGlobal(*topping, *dish, false, combined) && combined)
        *mTarget = combined;
    (*mTarget)->mPruneCategory = category;
}

} // namespace Kova
