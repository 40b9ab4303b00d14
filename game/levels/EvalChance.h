#pragma once
// The nodes of the customer-file language: every definition of a customer
// file (an item or dish, a topping, a customer, a patience set, a customer
// picture, a pick count) is a weighted choice among its entries. Nodes are
// shared through references: the reader's maps, the entries of other nodes
// and, later, the customers made from them.

#include "game/items/ItemTypes.h"
#include "OruLib/RefCount.h"

#include <array>
#include <string>
#include <vector>

namespace Kova {

class EvalChance;
class EvalFlair;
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
};

/// An item or dish, with its parts and toppings, or a choice among such.
class EvalItem : public EvalChance
{
public:
    const char* KindName() const override { return "Item"; }
    void AppendLinks(std::vector<EvalChance*>& out) const override;

    bool mAllowGroup = true;
    bool mAllowPrune = true;
    bool mAllowRearrange = true;
    RefHandle<EvalFlair> mFlair;
    bool mFlairRequired = false;
    bool mPrune = true;
    bool mSecondary = false;
    std::vector<ItemType> mPartTypes;
    ItemType mItemType = ITEM_TYPE_NONE;
};

/// A topping, or a choice among toppings.
class EvalFlair : public EvalChance
{
public:
    const char* KindName() const override { return "Flair"; }

    ItemType mItemType = ITEM_TYPE_NONE; ///< ITEM_TYPE_NO_FLAIR: no topping
};

/// A customer: picture, patience, order and restrictions, or a choice among customers.
class EvalCustomer : public EvalChance
{
public:
    const char* KindName() const override { return "Customer"; }
    void AppendLinks(std::vector<EvalChance*>& out) const override;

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
};

/// A customer picture, or a choice among pictures.
class EvalCustomerImage : public EvalChance
{
public:
    const char* KindName() const override { return "CustomerImage"; }

    int mImageType = 0; ///< a CustomerType
};

/// Up to four patience values, or a choice among such sets.
class EvalCustomerTime : public EvalChance
{
public:
    static constexpr int kMaxValues = 4;
    const char* KindName() const override { return "CustomerTime"; }

    int mValueCount = 0;
    std::array<float, kMaxValues> mValues{1000.0f, 1000.0f, 1000.0f, 1000.0f};
};

/// A number, or a weighted choice of a number.
class EvalPickNum : public EvalChance
{
public:
    const char* KindName() const override { return "PickNum"; }

    int mCount = 1;
};

} // namespace Kova
