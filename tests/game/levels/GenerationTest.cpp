// Customer generation: seeding, one customer from a definition, the batch
// passes (large orders spread out, no three lookalikes in a row, Mimics),
// the batch budget, and the batches the board asks for during play.

#include "OruLib/TextUtil.h"
#include "game/board/Customer.h"
#include "tools/checks/EvalDump.h"
#include "game/levels/EvalState.h"
#include "game/levels/LevelParser.h"

#include "tests/game/harness/BoardHarness.h"
#include "tests/game/levels/LevelTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Kova;
using KovaTest::LevelFileTest;

// Tests in this group turn small XML definitions into customer batches and compare the result as
// dump text, as customer types or by order size. A test first loads definitions with LoadText or
// LoadFixture, then Use picks one and ties it to a level seed, and Batch evaluates it into a list.
// The outcome depends on three pieces of shared state: the parser's current customer and level,
// the global gEvalState, and the global random generator. SetUp and TearDown put the last two back
// to known values, so a test may reseed them or lower a limit without touching its neighbours.
class GenerationTest : public LevelFileTest {
protected:
    void SetUp() override
    {
        LevelFileTest::SetUp();
        // Both the evaluation state and the global generator outlive a test, so expected orders
        // hold only when each test starts from this same point.
        gEvalState = EvalState();
        RandomSeed(4357);
    }
    void TearDown() override
    {
        // Use stores the address of this fixture's mLevel in the parser, so the pointer is dropped
        // before the level is destroyed.
        mParser.mCurLevel = nullptr;
        gEvalState = EvalState();
        RandomSeed(4357);
        LevelFileTest::TearDown();
    }
    void LoadText(const std::string& text)
    {
        const std::string path = Write("gen.xml", text);
        // An ASSERT in a helper leaves only the helper. After a failed load the calling test runs
        // on, and its later failures follow from this one.
        ASSERT_TRUE(mParser.LoadFile(path, false)) << mParser.GetErrorText().ToNarrow();
    }
    void LoadFixture()
    {
        ASSERT_TRUE(mParser.LoadFile(KovaTest::LevelFixture("cust_gen.xml"), false))
            << mParser.GetErrorText().ToNarrow();
    }
    // Makes the definition current with the level seed.
    void Use(const std::string& id, int seed)
    {
        // With at(), a misspelled id stops the test here, where operator[] on a standard map would
        // quietly add an empty entry.
        mParser.mCurCustomer = mParser.mCustomers.at(id);
        mLevel.mSeed = seed;
        // The parser keeps a pointer, so the level must stay alive through every evaluation that
        // follows; that is why it is a fixture member and not a local.
        mParser.mCurLevel = &mLevel;
    }
    CustomerList Batch()
    {
        CustomerList batch;
        // EXPECT is needed because ASSERT works only in functions that return void. A failed
        // evaluation therefore still returns its list, and callers check the size before they
        // index into it.
        EXPECT_TRUE(mParser.DoEvalCurCustomer(batch)) << mParser.GetErrorText().ToNarrow();
        return batch;
    }
    // Joins the dumps in queue order, so the same customers in another order give a different
    // text.
    static std::string Dump(const CustomerList& batch)
    {
        std::string text;
        for (const RefHandle<Customer>& customer : batch)
            text += DumpCustomer(*customer);
        return text;
    }
    // Reduces a batch to its customer types in queue order, which is all the swapping tests need
    // to compare.
    static std::vector<int> Types(const CustomerList& batch)
    {
        std::vector<int> types;
        for (const RefHandle<Customer>& customer : batch)
            types.push_back(customer->mType);
        return types;
    }
    std::string Error() const { return mParser.GetErrorText().ToNarrow(); }

    LevelSettings mLevel;
};

TEST_F(GenerationTest, FixedSeedRepeatsTheBatch)
{
    LoadFixture();
    Use("Steady", 17);
    const std::string first = Dump(Batch());
    // Without this check, batches that were all empty would also repeat and let the test pass.
    EXPECT_NE(first.find("order: Sandwich"), std::string::npos) << first;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Dump(Batch()), first) << "every batch restarts generator 1";
    Use("Steady", 0);
    const std::string fresh = Dump(Batch());
    // Both batches run with seed 0 and nothing reseeds between them, so the second takes its level
    // seed from a later place in the global generator.
    EXPECT_NE(Dump(Batch()), fresh) << "seed 0: a fresh seed every batch";
    // Spreading large orders draws its offset from the global generator:
    // the same customers, in another order.
    Use("Challenge", 17);
    // A multiset ignores the order but keeps duplicates, so losing one of two identical customers
    // would still show.
    auto sorted = [](const CustomerList& batch) {
        std::multiset<std::string> dumps;
        for (const RefHandle<Customer>& customer : batch)
            dumps.insert(DumpCustomer(*customer));
        return dumps;
    };
    const std::multiset<std::string> spread = sorted(Batch());
    EXPECT_EQ(sorted(Batch()), spread);
}

// The global generator gives the level seed when there is none, then the
// seed of generator 2; each customer draws two values as it is made, and
// the spreading of large orders one for its offset.
TEST_F(GenerationTest, GlobalDrawsInTheirPlaces)
{
    LoadText("<Item id=\"Cola\">LargeCola</Item><Item id=\"Two\" type=\"list\">LargeCola, SmallCola</Item>"
             "<Customer id=\"Three\" type=\"list\" image=\"Punk\">3 Cola</Customer>"
             "<Customer id=\"Spread\" type=\"list\" image=\"Punk\" SpaceItemNum=\"2\">3 Cola, Two</Customer>");
    struct Case {
        const char* mId;
        int mSeed;
        int mDraws;
    };
    // Worked out: three customers with a level seed take 1 + 6 = 7 draws, the same three without
    // one take 8, and the four of Spread take 1 + 8 + 1 = 10.
    const Case cases[] = {{"Three", 5, 1 + 3 * 2}, {"Three", 0, 2 + 3 * 2}, {"Spread", 5, 1 + 4 * 2 + 1}};
    for (const Case& c : cases) {
        RandomSeed(99);
        Use(c.mId, c.mSeed);
        const CustomerList batch = Batch();
        // A second generator with the same seed skips the expected number of draws. If the batch
        // took one more or one fewer, the two generators stand at different places and their next
        // values disagree.
        MersenneTwister replay(99);
        for (int i = 0; i < c.mDraws; ++i)
            (void)replay.Next();
        EXPECT_EQ(RandomNext(), replay.Next()) << c.mId << " seed " << c.mSeed;
    }
}

TEST_F(GenerationTest, OneCustomerFromItsDefinition)
{
    LoadText("<CustomerTime id=\"T\">time 6000 3 600</CustomerTime>"
             "<Item id=\"Cola\">LargeCola</Item>"
             "<Item id=\"Side\" Secondary=\"true\">LargeFries</Item>"
             "<Item id=\"Both\" type=\"list\">Cola, Side</Item>"
             "<Customer id=\"Timed\" image=\"Cowboy\" time=\"T\" SundaeShakeRestriction=\"false\">Both</Customer>"
             "<Customer id=\"Waits\" wait=\"4000\" decwait=\"500\" image=\"Hippy\">Cola</Customer>"
             "<Customer id=\"NoOrder\"></Customer>");
    Use("Timed", 3);
    CustomerList batch = Batch();
    ASSERT_EQ(batch.size(), 1u);
    // The patience steps are fifths of the time: 6000 / 5 = 1200, then 2400 and so on up to 6000.
    // The 3 and the 600 of the CustomerTime line come out as hearts and refill.
    EXPECT_EQ(DumpCustomer(*batch[0]), "type=4 patience=1200,2400,3600,4800,6000 hearts=3 refill=600\n"
                                       "  order: LargeCola \"Cola\" x1\n"
                                       "  second: LargeFries \"Side\" secondary x1\n");
    // The attribute switches off just this restriction; the shake and drink one, which the
    // definition does not mention, stays on.
    EXPECT_FALSE(batch[0]->mSundaeShakeRestriction);
    EXPECT_TRUE(batch[0]->mShakeDrinkRestriction);
    // The definition named in Use is a parent, and its first child makes the customer. Code that
    // follows mDefinition therefore lands on the child, not on the named entry.
    EXPECT_EQ(batch[0]->mDefinition, mParser.mCustomers["Timed"]->mChildren[0].mChild.Get()) << "the leaf made it";
    Use("Waits", 3);
    batch = Batch();
    ASSERT_EQ(batch.size(), 1u);
    // Here the time comes from attributes: wait 4000 gives steps of 800, decwait 500 becomes the
    // refill, and hearts are 5 without being given.
    EXPECT_EQ(DumpCustomer(*batch[0]), "type=6 patience=800,1600,2400,3200,4000 hearts=5 refill=500\n"
                                       "  order: LargeCola \"Cola\" x1\n");
    Use("NoOrder", 3);
    EXPECT_TRUE(Batch().empty()) << "a definition without an order makes nobody";
}

// A definition whose orders are never accepted makes 1000 attempts and
// keeps the last one's items.
TEST_F(GenerationTest, ThousandAttemptsKeepTheLast)
{
    // None of these items is marked secondary, so SecondaryRequired can't be met and each attempt
    // is refused.
    LoadText("<Item id=\"Any\">LargeCola, SmallCola, LargeFries, SmallFries, LargeOnionRings</Item>"
             "<Customer id=\"Picky\" image=\"Punk\" SecondaryRequired=\"true\">Any</Customer>");
    Use("Picky", 11);
    const CustomerList batch = Batch();
    ASSERT_EQ(batch.size(), 1u);
    // Restarts the generators with the level seed the batch used, so the loop below repeats its
    // item choices one for one.
    gEvalState.SeedGenerators(11, 1);
    ItemList last;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // Cleared for each attempt, so that after the loop the list holds the items of attempt
        // 1000 alone.
        last.clear();
        mParser.mItems["Any"]->EvaluateItems(last);
    }
    ASSERT_EQ(batch[0]->mOrder.size(), 1u);
    EXPECT_EQ(DescribeMadeItem(*batch[0]->mOrder[0].mItem), DescribeMadeItem(*last[0]));
    // This value marks where generator 1 stands after 1000 attempts. The next batch restarts it
    // from seed 11, so the value that follows must be the same; stopping at 999 attempts would
    // give a different one.
    const uint32_t afterAttempts = gEvalState.mGenerator1.Next();
    (void)Batch();
    EXPECT_EQ(gEvalState.mGenerator1.Next(), afterAttempts) << "the batch made as many draws";
}

TEST_F(GenerationTest, LargeOrdersLandEvenlySpaced)
{
    LoadText("<Item id=\"Cola\">LargeCola</Item><Item id=\"Two\" type=\"list\">LargeCola, SmallCola</Item>"
             "<Customer id=\"Small\" image=\"Punk\">Cola</Customer>"
             "<Customer id=\"Big\" image=\"Cowboy\">Two</Customer>"
             "<Customer id=\"Eight\" type=\"list\" SpaceItemNum=\"2\">2 Big, 6 Small</Customer>");
    // Eight customers with two large orders leave a step of 8 / 2 = 4, so the offset can be 0 to
    // 3. Forty global seeds are tried so that each of the four turns up.
    std::set<int> offsets;
    for (uint32_t global = 1; global <= 40; ++global) {
        RandomSeed(global);
        Use("Eight", 3);
        const CustomerList batch = Batch();
        ASSERT_EQ(batch.size(), 8u);
        std::vector<int> large;
        // SpaceItemNum is 2, so an order counts as large from two items on; the single Cola of
        // Small stays below that.
        for (size_t i = 0; i < batch.size(); ++i)
            if (batch[i]->mOrder.size() >= 2)
                large.push_back(int(i));
        ASSERT_EQ(large.size(), 2u);
        // One step apart: with offset 1, for example, the large orders stand at places 1 and 5.
        EXPECT_EQ(large[1], large[0] + 4);
        offsets.insert(large[0]);
    }
    EXPECT_EQ(offsets, (std::set<int>{0, 1, 2, 3}));
}

// The guard of the spreading never fires: the places are distinct and in range.
TEST_F(GenerationTest, LargeOrderPositionsAreDistinct)
{
    for (int n = 1; n <= kMaxBatchCustomers; ++n)
        for (int b = 1; b <= n; ++b) {
            const int step = n / b;
            // Offsets run below the step: 7 customers with 3 large orders have step 2 and offsets
            // 0 and 1. As b is at most n, the step is at least 1.
            for (int offset = 0; offset < std::max(step, 1); ++offset) {
                const std::vector<int> positions = LargeOrderPositions(n, b, offset);
                const std::set<int> distinct(positions.begin(), positions.end());
                // The set drops repeated places, so a size below b means that two large orders
                // were given the same one.
                ASSERT_EQ(distinct.size(), size_t(b)) << n << " " << b << " " << offset;
                // The set is sorted, so checking its first and last element covers all the places
                // between them.
                ASSERT_GE(*distinct.begin(), 0);
                ASSERT_LT(*distinct.rbegin(), n) << n << " " << b << " " << offset;
            }
        }
}

TEST_F(GenerationTest, NoThreeLookalikesInARow)
{
    LoadText("<Item id=\"Cola\">LargeCola</Item><Item id=\"Two\" type=\"list\">LargeCola, SmallCola</Item>"
             "<Customer id=\"A\" image=\"Punk\">Cola</Customer><Customer id=\"B\" image=\"Cowboy\">Cola</Customer>"
             "<Customer id=\"BigB\" image=\"Cowboy\">Two</Customer>"
             "<Customer id=\"AAAB\" type=\"list\" SpaceCustomerNum=\"1\">3 A, B</Customer>"
             "<Customer id=\"AAAAB\" type=\"list\" SpaceCustomerNum=\"1\">4 A, B</Customer>"
             "<Customer id=\"Sized\" type=\"list\" SpaceCustomerNum=\"1\" SpaceItemNum=\"9\">3 A, B</Customer>"
             "<Customer id=\"Unsized\" type=\"list\" SpaceCustomerNum=\"1\" SpaceItemNum=\"2\">3 A, BigB</Customer>"
             "<Customer id=\"Off\" type=\"list\">3 A, B</Customer>");
    const int A = 8, B = 4;
    struct Case {
        const char* mId;
        std::vector<int> mTypes;
    };
    // The third lookalike trades places with a later customer that differs. In AAAAB the A at
    // index 2 swaps with the B at index 4, which gives A, A, B, A, A.
    const Case cases[] = {
        {"AAAB", {A, A, B, A}},    {"AAAAB", {A, A, B, A, A}},
        {"Sized", {A, A, B, A}},   // both small: the same large-order status
        {"Unsized", {A, A, A, B}}, // B's large order differs: no swap
        {"Off", {A, A, A, B}},
    };
    for (const Case& c : cases) {
        Use(c.mId, 2);
        EXPECT_EQ(Types(Batch()), c.mTypes) << c.mId;
    }
}

TEST_F(GenerationTest, MimicsCopyTheCustomerBefore)
{
    LoadText("<Item id=\"Cola\">LargeCola</Item><Item id=\"Fries\">LargeFries</Item>"
             "<Customer id=\"M\" image=\"Mimic\">Cola</Customer><Customer id=\"X\" image=\"Punk\">Fries</Customer>"
             "<Customer id=\"MMX\" type=\"list\">2 M, X</Customer>"
             "<Customer id=\"MM\" type=\"list\">2 M</Customer>");
    Use("MMX", 2);
    CustomerList batch = Batch();
    // Copying orders is a separate step after the batch is made. It first needs a customer who is
    // not a Mimic at the front, so X moves there from the last place.
    LevelParser::ApplyMimicOrders(batch);
    ASSERT_EQ(batch.size(), 3u);
    EXPECT_EQ(Types(batch), (std::vector<int>{8, CUSTOMER_MIMIC, CUSTOMER_MIMIC}));
    // Each Mimic takes the order of the one before it, so the fries of X pass through the first
    // Mimic to the second and replace the Cola both were made with.
    for (const RefHandle<Customer>& customer : batch) {
        ASSERT_EQ(customer->mOrder.size(), 1u);
        EXPECT_EQ(customer->mOrder[0].mItem->mType, GetItemIdByName("LargeFries"));
    }
    EXPECT_NE(batch[1]->mOrder[0].mItem.Get(), batch[0]->mOrder[0].mItem.Get()) << "a copy of its own";
    Use("MM", 2);
    batch = Batch();
    LevelParser::ApplyMimicOrders(batch);
    EXPECT_EQ(Types(batch), (std::vector<int>{CUSTOMER_MIMIC, CUSTOMER_MIMIC})) << "all Mimics: no swap";
    CustomerList none;
    // An empty batch has no front customer to look at, and the call must cope with that.
    LevelParser::ApplyMimicOrders(none);
}

TEST_F(GenerationTest, PickVarDeckAcrossBatches)
{
    LoadText("<Item id=\"Var\" type=\"pickvar\">LargeCola, SmallCola, LargeFries, SmallFries</Item>"
             "<Item id=\"ThreeVar\" type=\"list\">3 Var</Item><Item id=\"FourVar\" type=\"list\">4 Var</Item>"
             "<Customer id=\"Once\" pickvar=\"0,2,1\" image=\"Punk\">Var</Customer>"
             "<Customer id=\"Four\" pickvar=\"0,2,1\" image=\"Punk\">FourVar</Customer>");
    Use("Four", 4);
    CustomerList batch;
    // The deck 0,2,1 holds 0 + 2 + 1 = 3 cards, while FourVar asks for Var four times within one
    // order.
    EXPECT_FALSE(mParser.DoEvalCurCustomer(batch));
    EXPECT_EQ(Error(), "Not enough entries in pickvar empty.");
    EXPECT_TRUE(batch.empty()) << "a failed batch leaves nothing behind";
    Use("Once", 4);
    // The order of the cards is random, so the sizes are collected without it. The place in the
    // list is the number of items: no order of one, two orders of two, one of three.
    std::multiset<size_t> counts;
    for (int i = 0; i < 3; ++i) {
        const CustomerList one = Batch();
        ASSERT_EQ(one.size(), 1u);
        counts.insert(one[0]->mOrder.size());
    }
    EXPECT_EQ(counts, (std::multiset<size_t>{2, 2, 3}));
    // The deck lasts across batches and is not refilled, so the fourth batch finds it used up.
    EXPECT_FALSE(mParser.DoEvalCurCustomer(batch));
    EXPECT_EQ(Error(), "No pickvar defined.");
}

TEST_F(GenerationTest, FailuresGiveTheReason)
{
    LoadText("<Item id=\"Cola\">LargeCola</Item>"
             "<Customer id=\"C\" image=\"Punk\">Cola</Customer>"
             "<Customer id=\"Crowd\" type=\"list\">201 C</Customer>"
             "<Customer id=\"Most\" type=\"list\">200 C</Customer>");
    CustomerList batch;
    mParser.mCurCustomer = nullptr;
    EXPECT_FALSE(mParser.DoEvalCurCustomer(batch));
    EXPECT_EQ(Error(), "DoEvalCurCustomer: mCurCustomer is null.");
    // The definition asks for 201 customers, one over the limit; Most below asks for exactly 200
    // and must still pass.
    Use("Crowd", 1);
    EXPECT_FALSE(mParser.DoEvalCurCustomer(batch));
    EXPECT_EQ(Error(), "More than 200 customers in one batch");
    EXPECT_TRUE(batch.empty());
    Use("Most", 1);
    EXPECT_EQ(Batch().size(), 200u);
    // The definition with 200 customers was fine a moment ago, so the lowered step limit alone
    // makes this batch fail.
    gEvalState.mStepLimit = 50;
    EXPECT_FALSE(mParser.DoEvalCurCustomer(batch));
    EXPECT_EQ(Error(), "Customer generation takes more than 50 steps");
}

TEST_F(GenerationTest, DeepChainBecomesTheParserError)
{
    LoadText("<Item id=\"Cola\">LargeCola</Item><Customer id=\"C\" image=\"Punk\">Cola</Customer>");
    RefHandle<EvalItem> chain(mParser.mItems["Cola"]);
    // Wraps the item in one parent per round. With the item itself the chain is one level deeper
    // than kMaxEvalNesting, whatever value that constant has.
    for (int i = 0; i < kMaxEvalNesting; ++i) {
        RefHandle<EvalItem> parent(new EvalItem());
        parent->AddChild(chain.Get(), 1, false, false, false);
        parent->mWeightSum = 1;
        chain = parent;
    }
    // The Item token made an anonymous customer below C, which holds the order.
    static_cast<EvalCustomer&>(*mParser.mCustomers["C"]->mChildren[0].mChild).mOrderNode = chain;
    Use("C", 1);
    CustomerList batch;
    EXPECT_FALSE(mParser.DoEvalCurCustomer(batch));
    EXPECT_EQ(Error(), "Definitions nested too deeply");
    // The depth counter must return to 0 on the failing path as well, or later evaluations would
    // start part of the way to the limit.
    EXPECT_EQ(gEvalState.mNesting, 0);
}

TEST_F(GenerationTest, BoardBatches)
{
    LoadFixture();
    KovaTest::BoardHarness h;
    Board& board = *h.mBoard;
    EXPECT_FALSE(mParser.QueueMoreCustomers(board)) << "no current definition";
    Use("Challenge", 9);
    // All entries are blocked beforehand, so that the check below shows the new batch clearing
    // them.
    board.mPowerupBlocked.fill(true);
    const int counted = board.mCustomerCount;
    ASSERT_TRUE(mParser.QueueMoreCustomers(board));
    EXPECT_EQ(board.mQueue.size(), 10u);
    EXPECT_EQ(board.mCustomerCount, counted) << "the board's top-up counts the batch";
    for (bool blocked : board.mPowerupBlocked)
        EXPECT_FALSE(blocked);
    // A second call adds its ten customers behind the first ten and replaces nothing.
    ASSERT_TRUE(mParser.QueueMoreCustomers(board));
    EXPECT_EQ(board.mQueue.size(), 20u);
    // A Mimic never leads a batch while another customer is in it.
    CustomerList first(board.mQueue.begin(), std::next(board.mQueue.begin(), 10));
    EXPECT_TRUE(first[0]->mType != CUSTOMER_MIMIC);
    board.mQueue.clear();
}

} // namespace
