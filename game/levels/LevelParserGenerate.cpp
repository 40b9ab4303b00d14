// Generation of a level's customers from its Customer definition: the
// seeding of the two generators, the batch handed to the board, and the
// Mimic's copied orders.

#include "OruLib/OruException.h"
#include "OruLib/TextUtil.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/levels/EvalState.h"
#include "game/levels/LevelParser.h"

#include <algorithm>

namespace Kova {

bool LevelParser::DoEvalCurCustomer(CustomerList& output)
{
    if (!mCurCustomer)
        return Fail(DualString("DoEvalCurCustomer: mCurCustomer is null."));
    int seed = mCurLevel ? mCurLevel->mSeed : 0;
    if (seed < 1)
        seed = int(RandomNext());
    // With a fixed seed every batch starts generator 1 from the same state.
    const uint32_t second = RandomNext();
    gEvalState.SeedGenerators(uint32_t(seed), second);
    gEvalState.BeginGeneration();
    const size_t before = output.size();
    RefHandle<EvalCustomer> definition = mCurCustomer;
    try {
        definition->GenerateCustomers(output);
    } catch (const OruException& e) {
        output.resize(before);
        return Fail(e.mMessage);
    }
    return true;
}

void LevelParser::ApplyMimicOrders(CustomerList& batch)
{
    auto isMimic = [](const RefHandle<Customer>& customer) { return customer->mType == CUSTOMER_MIMIC; };
    if (batch.empty())
        return;
    if (isMimic(batch.front())) {
        auto other = std::find_if_not(batch.begin(), batch.end(), isMimic);
        if (other != batch.end())
            std::swap(batch.front(), *other);
    }
    for (size_t i = 1; i < batch.size(); ++i)
        if (isMimic(batch[i]))
            batch[i]->CopyOrderFrom(*batch[i - 1]);
}

bool LevelParser::QueueMoreCustomers(Board& board)
{
    if (!mCurCustomer)
        return false;
    board.ClearPowerupBlocks();
    gEvalState.mPickVarDeck = nullptr;
    CustomerList batch;
    if (!DoEvalCurCustomer(batch) || batch.empty())
        return false;
    ApplyMimicOrders(batch);
    // The board's top-up adds the batch to its customer count.
    for (const RefHandle<Customer>& customer : batch) {
        board.mQueue.push_back(customer);
        customer->OnLevelStart(&board);
    }
    return true;
}

} // namespace Kova
