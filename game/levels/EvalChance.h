#pragma once
// The nodes of the customer-file language: every definition of a customer
// file (an item or dish, a topping, a customer, a patience set, a customer
// picture, a pick count) is a weighted choice among its entries. Nodes are
// shared through references: the reader's maps, the entries of other nodes
// and, later, the customers made from them. Evaluating a node makes its
// picks with the generators of the evaluation state (EvalState.h) and turns
// the leaves it reaches into items, toppings, customers and numbers.

#include "game/items/ItemTypes.h"
#include "OruLib/RefCount.h"

#include <array>
#include <string>
#include <vector>

namespace Kova {

class Customer;
class EvalChance;
class EvalFlair;
class Item;
class EvalPickNum;
class EvalItem;
class EvalCustomerImage;
class EvalCustomerTime;

/// The item type of a topping entry that means "no topping".
inline constexpr ItemType ITEM_TYPE_NO_FLAIR = 264;
/// The prune category of a node without "prunecat".
inline constexpr int PRUNE_CATEGORY_NONE = 16;
/// Deepest tree the reader builds: evaluation and release walk it recursively.
inline constexpr int kMaxEvalDepth = 100;

/// The program-wide ItemChoose switch: nodes made while it is set are menu
/// choices the loader may prune. Cleared at the start of every customer file.
extern bool gItemChoose;

/// Where evaluated items and generated customers go.
using ItemList = std::vector<RefHandle<Item>>;
using CustomerList = std::vector<RefHandle<Customer>>;

/// One entry of a node's list: a child with its weight and marks.
struct EvalEntry
{
    RefHandle<EvalChance> mChild;
    int mWeight = 1;
    bool mRepeatSame = false; ///< '+' or '*' on the weight: repetitions start from one generator state
    bool mReseed = false;     ///< '*' on the weight: each repetition reseeds below the entry
    bool mPicked = false;     ///< scratch of a pick
    bool mRequired = false;   ///< the entry was one leaf token marked '+'
};

/// A weighted choice among entries; the base of every definition kind.
class EvalChance : public RefCount
{
public:
    EvalChance();
    ~EvalChance() override;

    /// Makes the node's picks and evaluates what they reach; a node without
    /// entries applies itself. Throws OruException on a bad definition.
    virtual void Evaluate();
    /// Evaluates a child, first reseeding generator 1 when a reseed is pending.
    void VisitChild(EvalChance& child);
    /// Evaluates the node as a count (a PickNum tree): the count it gives, 1 by default.
    int EvaluateForCount();

    /// Appends an entry and keeps mDepth; the caller adds the weight to mWeightSum.
    void AddChild(EvalChance* child, int weight, bool repeatSame, bool reseed, bool required);
    /// The kind's name as the files spell the element ("Item", "Flair", ...).
    virtual const char* KindName() const { return "Chance"; }
    /// Every node this one leads to: the entries' children, then the kind's own links.
    virtual void AppendLinks(std::vector<EvalChance*>& out) const;
    /// Raises mDepth to hold a link to the node.
    void NoteLink(const EvalChance* linked);

    std::string mConfigId;
    RefHandle<EvalPickNum> mPickNumNode;
    bool mOneOrMore = false;
    std::string mId;
    bool mTakeAll = false;
    bool mMulti = false;
    bool mItemChoose;
    std::vector<EvalEntry> mChildren;
    int mMinLevel = 0;
    int mPickCount = 1; ///< 0: mPickNumNode decides; -1: drawn from the pickvar deck
    std::vector<int> mPickVarDeck;
    int mPruneCategory = PRUNE_CATEGORY_NONE;
    bool mShuffle = false;
    int mWeightSum = 0;
    /// Height of the tree below the node (1 for a leaf), kept by the reader.
    int mDepth = 1;

protected:
    /// The kind's evaluation of one of its entries' children.
    virtual void EvaluateChild(EvalChance& child) { (void)child; }
    /// The kind's leaf: what a node without entries makes.
    virtual void ApplyLeaf() {}

private:
    void EvaluateMulti();
    void EvaluatePick();
    void VisitWeighted(int r);
    int DrawPickCount();
    void MarkAndDraw(int n);
};

/// An item or dish, with its parts and toppings, or a choice among such.
class EvalItem : public EvalChance
{
public:
    const char* KindName() const override { return "Item"; }
    void AppendLinks(std::vector<EvalChance*>& out) const override;
    /// Evaluates the node into items appended to the output, with the node's
    /// flags and toppings applied to each.
    void EvaluateItems(ItemList& output);

    bool mAllowGroup = true;
    bool mAllowPrune = true;
    bool mAllowRearrange = true;
    RefHandle<EvalFlair> mFlair;
    bool mFlairRequired = false;
    bool mPrune = true;
    bool mSecondary = false;
    std::vector<ItemType> mPartTypes;
    ItemType mItemType = ITEM_TYPE_NONE;
    ItemList* mOutput = nullptr; ///< scratch: where the evaluation appends items

protected:
    void EvaluateChild(EvalChance& child) override;
    /// Makes one item of mItemType with its parts; an item of no type makes nothing.
    void ApplyLeaf() override;
};

/// A topping, or a choice among toppings.
class EvalFlair : public EvalChance
{
public:
    const char* KindName() const override { return "Flair"; }
    /// Evaluates the node onto the item in the slot; a topping may replace it.
    void ApplyTo(RefHandle<Item>& slot);

    ItemType mItemType = ITEM_TYPE_NONE;  ///< ITEM_TYPE_NO_FLAIR: no topping
    RefHandle<Item>* mTarget = nullptr; ///< scratch: the slot toppings go on

protected:
    void EvaluateChild(EvalChance& child) override;
    /// Puts one topping of mItemType on the target.
    void ApplyLeaf() override;
};

/// A customer: picture, patience, order and restrictions, or a choice among customers.
class EvalCustomer : public EvalChance
{
public:
    const char* KindName() const override { return "Customer"; }
    void AppendLinks(std::vector<EvalChance*>& out) const override;
    /// Evaluates the node into customers appended to the output, then spreads
    /// large orders and breaks runs of one customer type as the node asks.
    void GenerateCustomers(CustomerList& output);
    /// Whether a customer's first order has at least mSpaceItemNum lines.
    bool HasLargeOrder(const Customer& customer) const;

    bool mAllowWeirdOrders = false;
    float mDecWait = 0.0f;
    RefHandle<EvalCustomerImage> mImageNode;
    RefHandle<EvalItem> mOrderNode;
    RefHandle<EvalCustomerTime> mTimeNode;
    int mImageType = -1; ///< a CustomerType; -1 none
    bool mSecondaryRequired = false;
    bool mShakeDrinkRestriction = true;
    bool mSideSnackRestriction = true;
    bool mSnackFlairRestriction = true;
    int mSpaceCustomerNum = 0;
    int mSpaceItemNum = 0;
    bool mSundaeShakeRestriction = true;
    float mWait = 0.0f;
    CustomerList* mOutput = nullptr; ///< scratch: where generated customers go

protected:
    void EvaluateChild(EvalChance& child) override;
    /// Builds one customer with its order, patience and picture.
    void ApplyLeaf() override;

private:
    void SpaceLargeOrders(CustomerList& output, size_t from) const;
    void SpaceCustomerTypes(CustomerList& output, size_t from) const;
    void EvaluateOrder(ItemList& items);
};

/// The places of the large orders among `count` new customers when `large`
/// of them have one: j x count / large + offset for the j-th.
std::vector<int> LargeOrderPositions(int count, int large, int offset);

/// A customer picture, or a choice among pictures.
class EvalCustomerImage : public EvalChance
{
public:
    const char* KindName() const override { return "CustomerImage"; }

    int mImageType = 0;      ///< a CustomerType
    int* mOutput = nullptr; ///< scratch: receives the chosen type

protected:
    void EvaluateChild(EvalChance& child) override;
    void ApplyLeaf() override;
};

/// Up to four patience values, or a choice among such sets.
class EvalCustomerTime : public EvalChance
{
public:
    static constexpr int kMaxValues = 4;
    const char* KindName() const override { return "CustomerTime"; }

    int mValueCount = 0;
    std::array<float, kMaxValues> mValues{1000.0f, 1000.0f, 1000.0f, 1000.0f};
    Customer* mTarget = nullptr; ///< scratch: the customer the values go to

protected:
    void EvaluateChild(EvalChance& child) override;
    /// Three values set patience (first, third) and hearts (second); any other count nothing.
    void ApplyLeaf() override;
};

/// A number, or a weighted choice of a number.
class EvalPickNum : public EvalChance
{
public:
    const char* KindName() const override { return "PickNum"; }

    int mCount = 1;

protected:
    void EvaluateChild(EvalChance& child) override;
    /// Puts mCount into the pick-count register.
    void ApplyLeaf() override;
};

} // namespace Kova
