// Evaluation of the customer kinds: one customer with its order, patience
// and picture from a Customer definition, the batch passes of a Customer
// choice (large orders spread out, no three of one type in a row), and the
// picture, patience and pick-count kinds it uses.

#include "OruLib/OruException.h"
#include "OruLib/TextUtil.h"
#include "game/board/Customer.h"
#include "game/items/Item.h"
#include "game/levels/EvalChance.h"
#include "game/levels/EvalState.h"
#include "game/levels/LevelParser.h"

#include <climits>
#include <cmath>

namespace Kova {

namespace {

// Orders are tried this often for one customer before the last try is kept.
constexpr int kOrderAttempts = 1000;
// The customer type before the first of a batch: matches none.
constexpr int kNoCustomerType = -1;

// The integer part of a patience value, held to the int range.
int TruncateValue(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= float(INT_MAX))
        return INT_MAX;
    if (value <= float(INT_MIN))
        return INT_MIN;
    return int(value);
}

// At least one item is a main order, and one is a second order when required.
bool IsAcceptedOrder(const ItemList& items, bool secondaryRequired)
{
    bool main = false, secondary = false;
    for (const RefHandle<Item>& item : items)
        (item->mSecondary ? secondary : main) = true;
    return main && (secondary || !secondaryRequired);
}

} // namespace

std::vector<int> LargeOrderPositions(int count, int large, int offset)
{
    std::vector<int> positions;
    for (int j = 0; j < large; ++j)
        positions.push_back(int(int64_t(j) * count / large) + offset);
    return positions;
}

void EvalCustomer::GenerateCustomers(CustomerList& output)
{
    ScratchScope<CustomerList> target(mOutput, &output);
    const size_t first = output.size();
    Evaluate();
    if (mShuffle)
        gEvalState.Shuffle(output, first);
    if (mSpaceItemNum > 0)
        SpaceLargeOrders(output, first);
    if (mSpaceCustomerNum > 0)
        SpaceCustomerTypes(output, first);
}

bool EvalCustomer::HasLargeOrder(const Customer& customer) const
{
    return int64_t(customer.mOrder.size()) >= mSpaceItemNum;
}

// The customers with large orders go to evenly spaced places, shifted by a
// random offset below the spacing; the others fill the rest in their order.
void EvalCustomer::SpaceLargeOrders(CustomerList& output, size_t from) const
{
    const int n = int(output.size() - from);
    CustomerList large, others;
    for (size_t i = from; i < output.size(); ++i)
        (HasLargeOrder(*output[i]) ? large : others).push_back(output[i]);
    const int b = int(large.size());
    if (b == 0)
        return;
    const int step = n / b;
    const int offset = step >= 2 ? int(RandomNext() % uint32_t(step)) : 0;
    CustomerList placed(static_cast<size_t>(n));
    const std::vector<int> positions = LargeOrderPositions(n, b, offset);
    for (int j = 0; j < b; ++j) {
        const int at = positions[size_t(j)];
        if (at < 0 || at >= n || placed[size_t(at)])
            ThrowOruException("Internal error using SpaceNumItem parameter");
        placed[size_t(at)] = large[size_t(j)];
    }
    size_t next = 0;
    for (RefHandle<Customer>& slot : placed)
        if (!slot)
            slot = others[next++];
    for (int i = 0; i < n; ++i)
        output[from + size_t(i)] = placed[size_t(i)];
}

// A third customer of one type in a row changes places with the first later
// customer of another type (of the same large-order status when orders are
// spread too); without one the run goes on.
void EvalCustomer::SpaceCustomerTypes(CustomerList& output, size_t from) const
{
    int previous = kNoCustomerType;
    int run = 0;
    for (size_t i = from; i < output.size(); ++i) {
        if (output[i]->mType != previous) {
            previous = output[i]->mType;
            run = 1;
            continue;
        }
        if (++run < 3)
            continue;
        for (size_t j = i + 1; j < output.size(); ++j) {
            const bool sameSize = mSpaceItemNum <= 0 || HasLargeOrder(*output[j]) == HasLargeOrder(*output[i]);
            if (output[j]->mType != previous && sameSize) {
                std::swap(output[i], output[j]);
                previous = output[i]->mType;
                run = 1;
                break;
            }
        }
    }
}

void EvalCustomer::EvaluateChild(EvalChance& child)
{
    auto* customer = dynamic_cast<EvalCustomer*>(&child);
    if (customer && mOutput)
        customer->GenerateCustomers(*mOutput);
}

// Up to kOrderAttempts orders until one is accepted; the last one otherwise.
void EvalCustomer::EvaluateOrder(ItemList& items)
{
    RefHandle<EvalItem> order = mOrderNode;
    for (int attempt = 0; attempt < kOrderAttempts; ++attempt) {
        items.clear();
        order->EvaluateItems(items);
        if (IsAcceptedOrder(items, mSecondaryRequired))
            return;
    }
}

void EvalCustomer::ApplyLeaf()
{
    gEvalState.mCategories.clear();
    gEvalState.mCurCategory = 0;
    if (!mOrderNode || !mOutput)
        return;
    gEvalState.CountCustomer();
    if (mImageNode) {
        RefHandle<EvalCustomerImage> image = mImageNode;
        ScratchScope<int> chosen(image->mOutput, &mImageType);
        image->Evaluate();
    }
    ItemList items;
    EvaluateOrder(items);
    gEvalState.AddBatchItems(items.size());
    RefHandle<Customer> customer(new Customer());
    customer->mDefinition = this;
    customer->mSundaeShakeRestriction = mSundaeShakeRestriction;
    customer->mShakeDrinkRestriction = mShakeDrinkRestriction;
    customer->mSideSnackRestriction = mSideSnackRestriction;
    customer->mSnackFlairRestriction = mSnackFlairRestriction;
    for (const RefHandle<Item>& item : items)
        customer->AddOrderItem(item.Get(), gPromotingChoice && LevelParser::ItemHoldsChoice(*item));
    if (mTimeNode) {
        RefHandle<EvalCustomerTime> time = mTimeNode;
        ScratchScope<Customer> target(time->mTarget, customer.Get());
        time->Evaluate();
    } else
        customer->SetPatience(TruncateValue(mWait), TruncateValue(mDecWait));
    if (mImageType >= 0)
        customer->mType = mImageType;
    mOutput->push_back(customer);
}

void EvalCustomerImage::EvaluateChild(EvalChance& child)
{
    auto* image = dynamic_cast<EvalCustomerImage*>(&child);
    if (!image)
        return;
    ScratchScope<int> chosen(image->mOutput, mOutput);
    image->Evaluate();
}

void EvalCustomerImage::ApplyLeaf()
{
    if (mOutput)
        *mOutput = mImageType;
}

void EvalCustomerTime::EvaluateChild(EvalChance& child)
{
    auto* time = dynamic_cast<EvalCustomerTime*>(&child);
    if (!time)
        return;
    ScratchScope<Customer> target(time->mTarget, mTarget);
    time->Evaluate();
}

void EvalCustomerTime::ApplyLeaf()
{
    if (mValueCount != 3 || !mTarget)
        return;
    mTarget->SetPatience(TruncateValue(mValues[0]), TruncateValue(mValues[2]));
    mTarget->SetHeartCount(TruncateValue(mValues[1]));
}

void EvalPickNum::EvaluateChild(EvalChance& child)
{
    child.Evaluate();
}

void EvalPickNum::ApplyLeaf()
{
    gEvalState.mPickCount = mCount;
}

} // namespace Kova
