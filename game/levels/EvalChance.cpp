/*
 * Evaluates a tree of weighted choices. Evaluate enters a node, makes its deck current, then
 * applies a leaf, goes through the entries one by one, or picks a number of them. Children are
 * reached through the virtual EvaluateChild, so each kind decides what a result means. Random
 * draws, the nesting level, the current deck and the pick count live in the shared gEvalState, so
 * the order of draws and visits decides the outcome for a given seed.
 */
#include "game/levels/EvalChance.h"

#include "game/levels/EvalState.h"
#include "OruLib/OruException.h"

#include <algorithm>

namespace Kova {

bool gItemChoose = false;

// The switch is copied when the node is made; changing it later doesn't affect existing nodes.
EvalChance::EvalChance() : mItemChoose(gItemChoose) {}

EvalChance::~EvalChance() = default;

namespace {

// One definition level of an evaluation, left on every way out.
class NestingGuard
{
public:
    // Pairing the calls through a destructor keeps the level right when an exception, such as one
    // about a pickvar, leaves the evaluation.
    NestingGuard() { gEvalState.EnterNode(); }
    ~NestingGuard() { gEvalState.LeaveNode(); }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

// Makes a node's own deck current below it and restores the one before.
class DeckScope
{
public:
    explicit DeckScope(std::vector<int>& own) : mSaved(gEvalState.mPickVarDeck)
    {
        // The deck is shared by pointer, so cards drawn further down leave the owner's own vector.
        // A node with an empty deck keeps the outer one current.
        if (!own.empty())
            gEvalState.mPickVarDeck = &own;
    }
    ~DeckScope() { gEvalState.mPickVarDeck = mSaved; }
    DeckScope(const DeckScope&) = delete;
    DeckScope& operator=(const DeckScope&) = delete;

private:
    std::vector<int>* mSaved;
};

uint32_t Draw1()
{
    return gEvalState.mGenerator1.Next();
}

} // namespace

void EvalChance::Evaluate()
{
    NestingGuard nesting;
    DeckScope deck(mPickVarDeck);
    if (mChildren.empty())
        ApplyLeaf();
    else if (mMulti)
        EvaluateMulti();
    else
        EvaluatePick();
}

void EvalChance::VisitChild(EvalChance& child)
{
    if (gEvalState.mReseedPending)
    {
        // Only the first visit after the flag is set reseeds, because the flag is cleared before
        // the child runs.
        gEvalState.mGenerator1.Seed(gEvalState.mGenerator2.Next());
        gEvalState.mReseedPending = false;
    }
    EvaluateChild(child);
}

int EvalChance::EvaluateForCount()
{
    // The register starts at 1, so a tree that reaches no leaf still gives a count.
    gEvalState.mPickCount = 1;
    Evaluate();
    return gEvalState.mPickCount;
}

// pickmult and PickOneOrMore draw for each entry; list and shufflelist take
// every entry its weight times.
void EvalChance::EvaluateMulti()
{
    bool picked = false;
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        const EvalEntry entry = mChildren[i]; // a copy: the child keeps its reference while it runs
        if (!entry.mChild)
            continue;
        if (!mTakeAll)
        {
            // A weight of 30 passes for remainders 0 to 29, 0 never passes, and 100 or more always
            // does. The signed cast keeps a negative weight from turning into a huge unsigned
            // number.
            if (int64_t(Draw1() % 100) < entry.mWeight)
            {
                VisitChild(*entry.mChild);
                picked = true;
            }
        }
        else if (!entry.mRepeatSame)
        {
            // The generator runs on between repetitions, so each one makes its own picks.
            for (int k = 0; k < entry.mWeight; ++k)
                VisitChild(*entry.mChild);
        }
        else
        {
            // Every repetition starts from one generator state.
            const uint32_t state = Draw1();
            for (int k = 0; k < entry.mWeight; ++k)
            {
                // EvaluateChild is called directly, not VisitChild, so the reseed waits one level.
                // The entry's own draws up to its first child visit repeat, while what lies below
                // varies.
                gEvalState.mReseedPending = entry.mReseed;
                gEvalState.mGenerator1.Seed(state);
                EvaluateChild(*entry.mChild);
            }
            // A leaf visits no child and would leave the flag set, which would reseed an unrelated
            // later visit.
            gEvalState.mReseedPending = false;
        }
    }
    // The sum must be above zero because it is the divisor.
    if (mOneOrMore && !picked && mWeightSum > 0)
        VisitWeighted(int(Draw1() % uint32_t(mWeightSum)));
}

// The first entry whose running weight sum exceeds r.
void EvalChance::VisitWeighted(int r)
{
    // With weights 20, 30 and 50, r from 0 to 19 gives the first entry, 20 to 49 the second and 50
    // to 99 the third.
    int sum = 0;
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        sum += mChildren[i].mWeight;
        if (sum > r)
        {
            RefHandle<EvalChance> child = mChildren[i].mChild;
            if (child)
                VisitChild(*child);
            return;
        }
    }
}

void EvalChance::EvaluatePick()
{
    const int n = mPickCount;
    // A lone entry, or the first one in sample mode, is taken whatever its weight and without
    // using up a random number.
    if (n == 1 && (mChildren.size() == 1 || gEvalState.mSampleMode))
    {
        RefHandle<EvalChance> child = mChildren.front().mChild;
        if (child)
            VisitChild(*child);
        return;
    }
    MarkAndDraw(DrawPickCount());
    // Handles are collected before any child runs, since the marks are scratch data on the
    // entries. Visits follow list order, not the order of the draws.
    std::vector<RefHandle<EvalChance>> marked;
    for (const EvalEntry& entry : mChildren)
        if (entry.mPicked && entry.mChild)
            marked.push_back(entry.mChild);
    for (const RefHandle<EvalChance>& child : marked)
        VisitChild(*child);
}

// The number of entries to take: the node's own, a PickNum's, a card of the
// pickvar deck, or (below 1) a random number from 1 to the entry count.
int EvalChance::DrawPickCount()
{
    int n = mPickCount;
    if (mPickNumNode)
        n = mPickNumNode->EvaluateForCount();
    else if (n < 0)
    {
        std::vector<int>* deck = gEvalState.mPickVarDeck;
        if (!deck)
            ThrowOruException("No pickvar defined.");
        if (deck->empty())
            ThrowOruException("Not enough entries in pickvar empty.");
        // The last card fills the gap: drawing index 0 from 2, 3, 5 gives 2 and leaves 5, 3. Order
        // doesn't matter, as the index is random.
        const size_t i = Draw1() % uint32_t(deck->size());
        n = (*deck)[i];
        (*deck)[i] = deck->back();
        deck->pop_back(); // decks are consumed for good
    }
    // Also covers a PickNum or a card that gave less than 1.
    if (n < 1)
        n = int(Draw1() % uint32_t(mChildren.size())) + 1;
    return n;
}

// Weights of 100 and more are certain and count against n; all-zero weights
// become ones for good; the rest is drawn without replacement.
void EvalChance::MarkAndDraw(int n)
{
    // Relies on mWeightSum matching the entries. With weights 100, 30, 70 and n = 2, the first is
    // certain, which leaves n = 1 and 100 available; one draw then gives the second for 0 to 29,
    // else the third.
    int available = mWeightSum;
    bool allZero = true;
    for (EvalEntry& entry : mChildren)
    {
        // This also clears marks from an earlier evaluation. Certain entries are all taken, even
        // when there are more of them than n.
        entry.mPicked = entry.mWeight >= 100;
        if (entry.mPicked)
        {
            available -= entry.mWeight;
            --n;
        }
        allZero = allZero && entry.mWeight == 0;
    }
    if (allZero)
    {
        for (EvalEntry& entry : mChildren)
            entry.mWeight = 1;
        // The sum was zero, so adding the entry count keeps it equal to the new weights.
        mWeightSum += int(mChildren.size());
        available = mWeightSum;
    }
    // The loop also ends when no weight is left, so n may be larger than the number of entries.
    for (int draws = 0; draws < n && available > 0; ++draws)
    {
        const int r = int(Draw1() % uint32_t(available));
        int sum = 0;
        for (EvalEntry& entry : mChildren)
        {
            if (entry.mPicked)
                continue;
            sum += entry.mWeight;
            if (sum > r)
            {
                entry.mPicked = true;
                available -= entry.mWeight;
                break;
            }
        }
    }
}

void EvalChance::AddChild(EvalChance* child, int weight, bool repeatSame, bool reseed, bool required)
{
    EvalEntry entry;
    entry.mChild = child;
    entry.mWeight = weight;
    entry.mRepeatSame = repeatSame;
    entry.mReseed = reseed;
    entry.mRequired = required;
    mChildren.push_back(std::move(entry));
    NoteLink(child);
}

void EvalChance::NoteLink(const EvalChance* linked)
{
    // The linked node's depth is read now, so links it gains later don't raise this one. A child
    // of depth 3 makes this node at least 4.
    if (linked)
        mDepth = std::max(mDepth, linked->mDepth + 1);
}

void EvalChance::AppendLinks(std::vector<EvalChance*>& out) const
{
    // The pointers don't own their nodes, and a node shared by two entries is listed twice.
    for (const EvalEntry& entry : mChildren)
        if (entry.mChild)
            out.push_back(entry.mChild.Get());
    if (mPickNumNode)
        out.push_back(mPickNumNode.Get());
}

void EvalItem::AppendLinks(std::vector<EvalChance*>& out) const
{
    EvalChance::AppendLinks(out);
    if (mFlair)
        out.push_back(mFlair.Get());
}

void EvalCustomer::AppendLinks(std::vector<EvalChance*>& out) const
{
    EvalChance::AppendLinks(out);
    // The casts give the three links one common type, which the braced list needs.
    for (EvalChance* link : {static_cast<EvalChance*>(mImageNode.Get()), static_cast<EvalChance*>(mOrderNode.Get()),
                             static_cast<EvalChance*>(mTimeNode.Get())})
        if (link)
            out.push_back(link);
}

} // namespace Kova
