/*
 * Turns definition trees, made items and generated customers into plain text by appending
 * fragments to one string stream per call. For a tree, control alternates between DumpNode, which
 * writes a node's line and walks its entries, and DumpLink, which decides whether a child is
 * expanded or only named. The text of a single node is put together by DescribeNode from a
 * kind-specific part and a part common to all nodes. Optional fragments bring their own leading
 * space, so any of them can be left out without upsetting the spacing.
 */
#include "tools/checks/EvalDump.h"

#include "game/board/Customer.h"
#include "game/items/ComplexItem.h"
#include "game/items/ItemDatabase.h"
#include "game/levels/EvalChance.h"
#include "OruLib/TextUtil.h"

#include <sstream>

namespace Kova {

namespace {

// Falls back to the number when the lookup gives null or an empty name, so a type never prints as
// nothing. The no-flair type is answered before the lookup.
std::string ItemTypeText(ItemType type)
{
    if (type == ITEM_TYPE_NO_FLAIR)
        return "noflair";
    const char* name = GetItemName(type);
    return name && *name ? name : std::to_string(type);
}

// The count is separate from the container because a caller may have fewer valid values than
// storage; it must not exceed what can be indexed. Values 3, 5, 8 with "," give "3,5,8", and a
// count of 0 gives an empty string.
template <class Values>
std::string JoinNumbers(const Values& values, size_t count, const char* separator)
{
    std::ostringstream out;
    for (size_t i = 0; i < count; ++i)
        out << (i ? separator : "") << values[i];
    return out.str();
}

void DescribeBase(const EvalChance& node, std::ostringstream& out)
{
    if (node.mPickCount != 1)
        out << " pick=" << node.mPickCount;
    if (node.mPickNumNode)
        out << " picknum=" << node.mPickNumNode->mId;
    if (!node.mPickVarDeck.empty())
        out << " deck=" << JoinNumbers(node.mPickVarDeck, node.mPickVarDeck.size(), ",");
    if (node.mTakeAll)
        out << " take-all";
    if (node.mMulti)
        out << " multi";
    if (node.mOneOrMore)
        out << " one-or-more";
    if (node.mShuffle)
        out << " shuffle";
    if (node.mPruneCategory != PRUNE_CATEGORY_NONE)
        out << " cat=" << node.mPruneCategory;
    if (!node.mConfigId.empty())
        out << " config=" << node.mConfigId;
    if (node.mMinLevel != 0)
        out << " minlevel=" << node.mMinLevel;
    if (node.mItemChoose)
        out << " choose";
}

void DescribeItem(const EvalItem& item, std::ostringstream& out)
{
    if (item.mItemType != ITEM_TYPE_NONE)
        out << " type=" << ItemTypeText(item.mItemType);
    if (!item.mPartTypes.empty())
    {
        out << " parts=";
        for (size_t i = 0; i < item.mPartTypes.size(); ++i)
            out << (i ? "+" : "") << ItemTypeText(item.mPartTypes[i]);
    }
    // Each bool is the condition for printing, already negated where the text says "no-":
    // mAllowGroup == false yields " no-group".
    const std::pair<bool, const char*> flags[] = {
        {!item.mAllowGroup, " no-group"},     {!item.mAllowPrune, " no-allow-prune"},
        {!item.mAllowRearrange, " no-rearrange"}, {item.mFlairRequired, " flair-required"},
        {!item.mPrune, " no-prune"},           {item.mSecondary, " secondary"}};
    for (const auto& [set, text] : flags)
        if (set)
            out << text;
}

void DescribeCustomer(const EvalCustomer& customer, std::ostringstream& out)
{
    out << " wait=" << customer.mWait << " decwait=" << customer.mDecWait;
    // Zero is a real image type here; only negative values count as unset. An image node adds a
    // second "image=" holding its id instead of a number.
    if (customer.mImageType >= 0)
        out << " image=" << customer.mImageType;
    if (customer.mImageNode)
        out << " image=" << customer.mImageNode->mId;
    if (customer.mTimeNode)
        out << " time=" << customer.mTimeNode->mId;
    if (customer.mOrderNode)
        out << " order=" << customer.mOrderNode->mId;
    // One non-zero value is enough to print both, so 0 and 2 read "space=0,2".
    if (customer.mSpaceItemNum || customer.mSpaceCustomerNum)
        out << " space=" << customer.mSpaceItemNum << "," << customer.mSpaceCustomerNum;
    const std::pair<bool, const char*> flags[] = {
        {customer.mAllowWeirdOrders, " weird"},          {customer.mSecondaryRequired, " secondary-required"},
        {!customer.mShakeDrinkRestriction, " no-shake-drink"}, {!customer.mSideSnackRestriction, " no-side-snack"},
        {!customer.mSnackFlairRestriction, " no-snack-flair"}, {!customer.mSundaeShakeRestriction, " no-sundae-shake"}};
    for (const auto& [set, text] : flags)
        if (set)
            out << text;
}

std::string DescribeNode(const EvalChance& node)
{
    std::ostringstream out;
    out << node.KindName();
    if (!node.mId.empty())
        out << " \"" << node.mId << "\"";
    // The first cast that succeeds wins, so a class derived from another one tested here must come
    // before its base. A kind that matches none still gets the common part below.
    if (auto* item = dynamic_cast<const EvalItem*>(&node))
        DescribeItem(*item, out);
    else if (auto* flair = dynamic_cast<const EvalFlair*>(&node))
        out << (flair->mItemType != ITEM_TYPE_NONE ? " type=" + ItemTypeText(flair->mItemType) : "");
    else if (auto* customer = dynamic_cast<const EvalCustomer*>(&node))
        DescribeCustomer(*customer, out);
    else if (auto* image = dynamic_cast<const EvalCustomerImage*>(&node))
        out << " type=" << image->mImageType;
    else if (auto* time = dynamic_cast<const EvalCustomerTime*>(&node))
        out << " values=" << JoinNumbers(time->mValues, size_t(time->mValueCount), ",");
    else if (auto* pickNum = dynamic_cast<const EvalPickNum*>(&node))
        out << " count=" << pickNum->mCount;
    DescribeBase(node, out);
    // The sum is the node's stored value, not one added up here, so it can be compared with the
    // entry weights printed below it.
    if (!node.mChildren.empty())
        out << " sum=" << node.mWeightSum;
    return out.str();
}

// Declared ahead because DumpLink and DumpNode call each other.
void DumpNode(const EvalChance& node, int depth, std::ostringstream& out);

// A named node below the root is a reference: shown by name, not expanded.
void DumpLink(const EvalChance& child, int depth, std::ostringstream& out)
{
    // The internal marker id counts as unnamed, so such a node is expanded in place. Stopping at
    // named nodes is also what ends the recursion if definitions refer back to each other.
    if (!child.mId.empty() && child.mId != "@@@INTERNAL@@@")
        out << "-> " << child.KindName() << " \"" << child.mId << "\"\n";
    else
        DumpNode(child, depth, out);
}

// The first line gets no indent because the caller has already written the prefix it continues,
// such as "30+!: ". Only the entries are indented: at depth 1 they start after four spaces.
void DumpNode(const EvalChance& node, int depth, std::ostringstream& out)
{
    const std::string indent(size_t(depth) * 2, ' ');
    out << DescribeNode(node) << "\n";
    for (const EvalEntry& entry : node.mChildren)
    {
        out << indent << "  " << entry.mWeight << (entry.mRepeatSame ? "+" : "") << (entry.mReseed ? "*" : "")
            << (entry.mRequired ? "!" : "") << ": ";
        if (entry.mChild)
            DumpLink(*entry.mChild, depth + 1, out);
        else
            out << "(none)\n";
    }
    // The flair hangs off the item rather than among its children, so the loop above does not
    // reach it.
    if (auto* item = dynamic_cast<const EvalItem*>(&node); item && item->mFlair)
    {
        out << indent << "  flair: ";
        DumpLink(*item->mFlair, depth + 1, out);
    }
}

} // namespace

std::string DumpEvalTree(const EvalChance& root)
{
    std::ostringstream out;
    // Starts with DumpNode rather than DumpLink, since a named root would otherwise print as a
    // bare reference.
    DumpNode(root, 0, out);
    return out.str();
}

std::string DescribeMadeItem(Item& item)
{
    std::ostringstream out;
    out << ItemTypeText(item.mType);
    if (!item.mName.empty())
        out << " \"" << item.mName << "\"";
    if (item.IsComplex())
    {
        // The cast is unchecked and relies on IsComplex() being true only for a ComplexItem.
        const auto& dish = static_cast<ComplexItem&>(item);
        // The label doubles as the first separator, so a dish without parts prints no "parts=" at
        // all. Every part pointer must be non-null.
        for (size_t i = 0; i < dish.mParts.size(); ++i)
            out << (i ? "+" : " parts=") << ItemTypeText(dish.mParts[i]->mType);
    }
    if (item.mSecondary)
        out << " secondary";
    return out.str();
}

std::string DumpCustomer(const Customer& customer)
{
    std::ostringstream out;
    out << "type=" << customer.mType
        << " patience=" << JoinNumbers(customer.mThresholds, customer.mThresholds.size(), ",")
        << " hearts=" << customer.mHeartCount << " refill=" << customer.mPatienceRefill << "\n";
    // The pairs hold pointers, so neither order list is copied. A line without an item still shows
    // its wanted count, as "(none) x2".
    for (const auto& [label, order] : {std::pair{"order", &customer.mOrder}, {"second", &customer.mSecondOrder}})
        for (const OrderLine& line : *order)
            out << "  " << label << ": " << (line.mItem ? DescribeMadeItem(*line.mItem) : "(none)") << " x"
                << line.mWanted << "\n";
    return out.str();
}

} // namespace Kova
