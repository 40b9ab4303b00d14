#pragma once
// The program-wide state of the order generator: two seeded generators (one
// for every pick, so that a fixed level seed repeats the picks; one for the
// shuffles and reseeds), the pickvar deck in force, the pick-count register,
// the prune-category stack, and the budget that keeps one batch of customers
// from growing without end on a hostile customer file.

#include "OruLib/MersenneTwister.h"

#include <cstdint>
#include <vector>

namespace Kova {

/// Deepest nesting of definitions an evaluation follows before it gives up.
inline constexpr int kMaxEvalNesting = 256;
/// Most items one batch of customers may hold in their orders.
inline constexpr int kMaxBatchItems = 2000;
/// Most customers one batch may hold.
inline constexpr int kMaxBatchCustomers = 200;
/// Most node evaluations one batch may take by default, rejected attempts included.
inline constexpr int64_t kMaxBatchSteps = 2000000;

class EvalState {
public:
    /// Empties the category stack and the scratch of an evaluation, and
    /// restarts the batch budget; the generators and the deck are kept.
    void BeginGeneration();
    /// Seeds generator 1 with the seed and generator 2 with the second value.
    void SeedGenerators(uint32_t seed1, uint32_t seed2);

    /// Enters one more definition level; throws past kMaxEvalNesting.
    void EnterNode();
    void LeaveNode() { --mNesting; }
    /// Counts an item about to join an order list of `pending` items.
    void CountItem(size_t pending) const;
    /// Counts a customer about to be made; throws past the batch budget.
    void CountCustomer();
    /// Adds a finished customer's items to the batch.
    void AddBatchItems(size_t count) { mBatchItems += int64_t(count); }

    /// Pushes a category (PRUNE_CATEGORY_NONE pushes nothing); true when pushed.
    bool PushCategory(int category);
    void PopCategory();

    /// The standard random-shuffle order from index `from` on, with generator 2.
    template <class T> void Shuffle(std::vector<T>& values, size_t from)
    {
        for (size_t i = from + 1; i < values.size(); ++i)
            std::swap(values[i], values[from + mGenerator2.Next() % uint32_t(i - from + 1)]);
    }

    MersenneTwister mGenerator1;              ///< every draw of the pick algorithm
    MersenneTwister mGenerator2;              ///< shuffles, and reseeds of generator 1
    std::vector<int>* mPickVarDeck = nullptr; ///< the deck pickvar nodes draw from
    int mPickCount = 1;                       ///< the pick-count register of a PickNum evaluation
    bool mReseedPending = false;              ///< the next child visit reseeds generator 1
    bool mSampleMode = false;                 ///< a sample dish is built: single picks take the first entry
    std::vector<int> mCategories;             ///< the prune-category stack
    int mCurCategory = 0;                     ///< its top; 0 (Generic) when empty
    int mNesting = 0;                         ///< definition levels entered
    int64_t mBatchItems = 0;                  ///< items in the finished customers of the batch
    int mBatchCustomers = 0;                  ///< customers made in the batch
    int64_t mBatchSteps = 0;                  ///< node evaluations of the batch
    int64_t mStepLimit = kMaxBatchSteps;      ///< most node evaluations of one batch
};

/// The one evaluation state of the program.
extern EvalState gEvalState;

/// Holds one prune category on the stack for a scope.
class CategoryScope {
public:
    explicit CategoryScope(int category) : mPushed(gEvalState.PushCategory(category)) {}
    ~CategoryScope()
    {
        if (mPushed)
            gEvalState.PopCategory();
    }
    CategoryScope(const CategoryScope&) = delete;
    CategoryScope& operator=(const CategoryScope&) = delete;

private:
    bool mPushed;
};

/// Points a node's scratch field at a value for a scope, then back at what it held.
template <class T> class ScratchScope {
public:
    ScratchScope(T*& field, T* value) : mField(field), mSaved(field) { field = value; }
    ~ScratchScope() { mField = mSaved; }
    ScratchScope(const ScratchScope&) = delete;
    ScratchScope& operator=(const ScratchScope&) = delete;

private:
    T*& mField;
    T* mSaved;
};

} // namespace Kova
