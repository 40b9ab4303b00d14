/*
 * Keeps the category stack and the work limits of one batch evaluation. BeginGeneration zeroes the
 * counters; after it each EnterNode needs a matching LeaveNode, while the step count only rises,
 * so retried orders use up budget too. Going past a limit throws.
 */
#include "game/levels/EvalState.h"

#include "OruLib/OruException.h"
#include "game/levels/EvalChance.h"

namespace Kova {

EvalState gEvalState;

void EvalState::BeginGeneration()
{
    mCategories.clear();
    mCurCategory = 0;
    mReseedPending = false;
    mNesting = 0;
    mBatchItems = 0;
    mBatchCustomers = 0;
    mBatchSteps = 0;
}

void EvalState::SeedGenerators(uint32_t seed1, uint32_t seed2)
{
    mGenerator1.Seed(seed1);
    mGenerator2.Seed(seed2);
}

void EvalState::EnterNode()
{
    if (mNesting >= kMaxEvalNesting)
        ThrowOruException("Definitions nested too deeply");
    if (++mBatchSteps > mStepLimit)
        ThrowOruException("Customer generation takes more than %lld steps", static_cast<long long>(mStepLimit));
    // Raised only after both checks, so an entry that throws needs no LeaveNode.
    ++mNesting;
}

// With 1990 items in finished customers, a list already holding 9 may take one more, and one
// holding 10 throws.
void EvalState::CountItem(size_t pending) const
{
    if (mBatchItems + int64_t(pending) >= kMaxBatchItems)
        ThrowOruException("More than %d items in one batch of customers", kMaxBatchItems);
}

void EvalState::CountCustomer()
{
    if (mBatchCustomers >= kMaxBatchCustomers)
        ThrowOruException("More than %d customers in one batch", kMaxBatchCustomers);
    ++mBatchCustomers;
}

bool EvalState::PushCategory(int category)
{
    if (category == PRUNE_CATEGORY_NONE)
        return false;
    mCategories.push_back(category);
    mCurCategory = category;
    return true;
}

void EvalState::PopCategory()
{
    if (!mCategories.empty())
        mCategories.pop_back();
    mCurCategory = mCategories.empty() ? 0 : mCategories.back();
}

} // namespace Kova
