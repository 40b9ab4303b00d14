// The weighted-choice evaluation: picks, weights, pick counts and decks,
// repetitions, seeds, the flags and categories of made items, toppings, and
// the guards against trees that nest too deeply.

#include "OruLib/OruException.h"
#include "game/board/Customer.h"
#include "tools/checks/EvalDump.h"
#include "game/levels/EvalState.h"
#include "game/levels/LevelParser.h"

#include "tests/game/levels/LevelTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Kova;
using KovaTest::LevelFileTest;

// Evaluation works on the global gEvalState, so the fixture replaces it with a fresh one both
// before and after each test. Seeds, sample mode or a leftover nesting level therefore can't leak
// into the next test, even when an assertion leaves a test early.
class EvaluationTest : public LevelFileTest {
protected:
    void SetUp() override
    {
        LevelFileTest::SetUp();
        gEvalState = EvalState();
    }
    void TearDown() override
    {
        gEvalState = EvalState();
        LevelFileTest::TearDown();
    }
    void LoadText(const std::string& text)
    {
        const std::string path = Write("eval.xml", text);
        // A failed ASSERT leaves only this helper, and it needs a function that returns void,
        // which is why the helper hands nothing back.
        ASSERT_TRUE(mParser.LoadFile(path, false)) << mParser.GetErrorText().ToNarrow();
    }
    // The items of one evaluation of a definition with generator 1 seeded.
    ItemList Evaluate(const std::string& id, uint32_t seed1, uint32_t seed2 = 1)
    {
        // Both generators are seeded on every call, so the result doesn't depend on how many
        // evaluations ran before. The definitions are not restored, though: a pickvar deck used up
        // or zero weights rewritten by one call stay that way for the next.
        gEvalState.SeedGenerators(seed1, seed2);
        gEvalState.BeginGeneration();
        ItemList items;
        mParser.mItems.at(id)->EvaluateItems(items);
        return items;
    }
    static std::string Describe(const ItemList& items)
    {
        // The order of the items is kept, so two results with the same items in another order give
        // different texts. The shuffle tests rely on that.
        std::string text;
        for (const RefHandle<Item>& item : items)
            text += (text.empty() ? "" : ", ") + DescribeMadeItem(*item);
        return text;
    }
    // The message an evaluation of the definition throws; empty when none.
    std::string ErrorOf(const std::string& id, uint32_t seed)
    {
        // Only an OruException becomes text. Anything else passes through and fails the test, and
        // items made before the throw are lost with Evaluate's local list.
        try {
            (void)Evaluate(id, seed);
        } catch (const OruException& e) {
            return e.what();
        }
        return "";
    }
};

// A pick node over four plain items; which of them one evaluation took.
std::set<std::string> Names(const ItemList& items)
{
    // Equal descriptions collapse in the set. A size below the item count therefore means that
    // some entry was taken twice, as long as the entries of the definition have different
    // descriptions.
    std::set<std::string> names;
    for (const RefHandle<Item>& item : items)
        names.insert(DescribeMadeItem(*item));
    return names;
}

TEST_F(EvaluationTest, PickCountsAndWeights)
{
    // mCounts is compared for equality at the end, so it states two things at once: no other count
    // may turn up, and each listed count must turn up for at least one seed.
    struct Case {
        const char* mDefinition;
        std::set<size_t> mCounts;      // every count of items seen over the seeds
        std::set<std::string> mAlways; // items in every result
        std::set<std::string> mNever;  // items in no result
    };
    const Case cases[] = {
        // Weights of 100 or more are certain and count against the pick count.
        {"<Item id=\"T\">100 LargeCola, 100 SmallCola, 5 LargeFries</Item>",
         {2},
         {"LargeCola", "SmallCola"},
         {"LargeFries"}},
        // A zero weight is never drawn while another entry can be.
        {"<Item id=\"T\" picknum=\"2\">0 LargeCola, 1 SmallCola, 1 LargeFries</Item>",
         {2},
         {"SmallCola", "LargeFries"},
         {"LargeCola"}},
        // All-zero weights are equal chances: two distinct of three.
        {"<Item id=\"T\" picknum=\"2\">0 LargeCola, 0 SmallCola, 0 LargeFries</Item>", {2}, {}, {}},
        // Pick count 0: between one and all four.
        {"<Item id=\"T\" picknum=\"0\">LargeCola, SmallCola, LargeFries, SmallFries</Item>", {1, 2, 3, 4}, {}, {}},
        // pickmult draws each entry alone: none, one or both.
        {"<Item id=\"T\" type=\"pickmult\">50 LargeCola, 50 SmallCola</Item>", {0, 1, 2}, {}, {}},
        // PickOneOrMore always takes one at least.
        {"<Item id=\"T\" type=\"PickOneOrMore\">50 LargeCola, 50 SmallCola</Item>", {1, 2}, {}, {}},
        // pickmult: a weight of 100 is always taken, 0 never.
        {"<Item id=\"T\" type=\"pickmult\">100 LargeCola, 0 SmallCola</Item>", {1}, {"LargeCola"}, {"SmallCola"}},
        // A list takes every entry its weight times.
        {"<Item id=\"T\" type=\"list\">2 LargeCola, SmallCola</Item>", {3}, {"LargeCola", "SmallCola"}, {}},
        // More certain entries than picks: only the certain ones.
        {"<Item id=\"T\" picknum=\"1\">100 LargeCola, 100 SmallCola, 100 LargeFries, 50 SmallFries</Item>",
         {3},
         {},
         {"SmallFries"}},
    };
    for (const Case& c : cases) {
        // All cases define the same id T, so each load has to replace the T of the case before for
        // the expected values to hold.
        LoadText(c.mDefinition);
        std::set<size_t> counts;
        // The seeds are fixed, so the outcome repeats from run to run. 200 of them are plenty to
        // see each count: with two even chances "none" comes up about one time in four, and
        // missing it 200 times in a row is practically impossible.
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            const ItemList items = Evaluate("T", seed);
            const std::set<std::string> names = Names(items);
            counts.insert(items.size());
            // A take-all list repeats entries on purpose, so the check for distinct names can't
            // apply to it. The 3 belongs to the single list case above, 2 LargeCola plus 1
            // SmallCola; another list case with a different total would need its own number here.
            if (mParser.mItems["T"]->mTakeAll)
                EXPECT_EQ(items.size(), 3u);
            else
                EXPECT_EQ(names.size(), items.size()) << c.mDefinition << ": an entry taken twice";
            for (const std::string& name : c.mAlways)
                EXPECT_EQ(names.count(name), 1u) << c.mDefinition << " seed " << seed;
            for (const std::string& name : c.mNever)
                EXPECT_EQ(names.count(name), 0u) << c.mDefinition << " seed " << seed;
        }
        EXPECT_EQ(counts, c.mCounts) << c.mDefinition;
    }
}

// The evaluation writes to the definition itself: weights 0, 0, 0 turn into 1, 1, 1 and the sum
// goes from 0 to 3. Weights and sum have to change together, since a draw over the entries depends
// on both.
TEST_F(EvaluationTest, AllZeroWeightsBecomeOnesForGood)
{
    LoadText("<Item id=\"T\" picknum=\"2\">0 LargeCola, 0 SmallCola, 0 LargeFries</Item>");
    (void)Evaluate("T", 3);
    const EvalItem& node = *mParser.mItems["T"];
    EXPECT_EQ(node.mWeightSum, 3);
    for (const EvalEntry& entry : node.mChildren)
        EXPECT_EQ(entry.mWeight, 1);
}

TEST_F(EvaluationTest, EqualSeedsGiveEqualItems)
{
    // The list mixes a single entry, a '*' repeat and a plain count, so that shuffling, reseeding
    // and ordinary draws all have to be repeatable from the two seeds.
    LoadText("<Item id=\"In\">LargeCola, SmallCola, LargeFries, SmallFries</Item>"
             "<Item id=\"T\" type=\"shufflelist\">In, 2* In, 3 In</Item>");
    for (uint32_t seed = 1; seed < 20; ++seed)
        EXPECT_EQ(Describe(Evaluate("T", seed, 9)), Describe(Evaluate("T", seed, 9))) << seed;
    // Only two different results among the 19 seeds are asked for, because two given seeds may
    // well agree by chance.
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed < 20; ++seed)
        seen.insert(Describe(Evaluate("T", seed, 9)));
    EXPECT_GT(seen.size(), 1u) << "other seeds, other items";
}

// '+' repeats start from one generator state: identical results. '*' also
// reseeds at the first visit inside: the repeated pick node agrees in its
// own choice, the nodes below it may differ.
TEST_F(EvaluationTest, RepeatSameAndReseed)
{
    LoadText("<Item id=\"Drinks\">LargeCola, SmallCola, LargeOrangeSoda, SmallOrangeSoda</Item>"
             "<Item id=\"Sides\">LargeFries, SmallFries, LargeOnionRings, SmallOnionRings</Item>"
             "<Item id=\"Pick\">Drinks, Sides</Item>"
             "<Item id=\"Same\" type=\"list\">3+ Pick</Item>"
             "<Item id=\"Reseed\" type=\"list\">3* Pick</Item>");
    // Three picks can agree by chance for one seed, so a difference is demanded only once over the
    // whole loop, while the agreements are checked for every seed.
    bool reseedDiffered = false;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        const ItemList same = Evaluate("Same", seed);
        ASSERT_EQ(same.size(), 3u);
        EXPECT_EQ(DescribeMadeItem(*same[0]), DescribeMadeItem(*same[1])) << seed;
        EXPECT_EQ(DescribeMadeItem(*same[0]), DescribeMadeItem(*same[2])) << seed;
        // The second generator gets a seed of its own in each round, 7, 14, 21 and so on, instead
        // of the default 1, so the reseeding is tried from many states.
        const ItemList reseed = Evaluate("Reseed", seed, seed * 7);
        ASSERT_EQ(reseed.size(), 3u);
        // Tells which branch Pick took from the name alone: every entry of Sides contains "Fries"
        // or "Rings", and no entry of Drinks does. A new entry in either definition must keep to
        // this.
        auto isDrink = [](const RefHandle<Item>& item) {
            return DescribeMadeItem(*item).find("Fries") == std::string::npos &&
                   DescribeMadeItem(*item).find("Rings") == std::string::npos;
        };
        EXPECT_EQ(isDrink(reseed[0]), isDrink(reseed[1])) << seed;
        EXPECT_EQ(isDrink(reseed[0]), isDrink(reseed[2])) << seed;
        reseedDiffered = reseedDiffered || Names(reseed).size() > 1;
    }
    EXPECT_TRUE(reseedDiffered);
}

TEST_F(EvaluationTest, PickVarDeckIsConsumed)
{
    LoadText("<Item id=\"Var\" type=\"pickvar\">LargeCola, SmallCola, LargeFries, SmallFries</Item>"
             "<Item id=\"Three\" type=\"list\" pickvar=\"0,2,1\">3 Var</Item>"
             "<Item id=\"Four\" type=\"list\" pickvar=\"0,2,1\">4 Var</Item>");
    // The numbers in pickvar say how many cards of each pick count the deck holds, starting at
    // count 1. So "0,2,1" means no 1, two 2s and one 3, which gives 2, 2, 3.
    EXPECT_EQ(mParser.mItems["Three"]->mPickVarDeck, (std::vector<int>{2, 2, 3}));
    // Each of the three visits to Var uses one card as its pick count, so the total is 7 whatever
    // the order. The cards come out of the node's own deck, which is left empty.
    const ItemList items = Evaluate("Three", 5);
    EXPECT_EQ(items.size(), 7u) << "2 + 2 + 3 in some order";
    EXPECT_TRUE(mParser.mItems["Three"]->mPickVarDeck.empty());
    // The two messages mark different states. Four has a current deck of three cards and runs out
    // at the fourth visit, while Var evaluated alone has no enclosing deck at all. The last check
    // needs the evaluation above to have emptied the deck of Three first.
    EXPECT_EQ(ErrorOf("Four", 5), "Not enough entries in pickvar empty.");
    EXPECT_EQ(ErrorOf("Var", 5), "No pickvar defined.");
    EXPECT_EQ(ErrorOf("Three", 5), "No pickvar defined.") << "an empty deck is not made current";
}

TEST_F(EvaluationTest, SampleModeTakesTheFirstEntry)
{
    LoadText("<Item id=\"T\">LargeCola, SmallCola, LargeFries</Item>");
    // The flag has to survive the seeding and BeginGeneration inside Evaluate. Without it, three
    // equal entries would hardly give LargeCola for 29 seeds in a row.
    gEvalState.mSampleMode = true;
    for (uint32_t seed = 1; seed < 30; ++seed)
        EXPECT_EQ(Describe(Evaluate("T", seed)), "LargeCola");
    gEvalState.mSampleMode = false;
}

TEST_F(EvaluationTest, FlagsCategoriesAndNames)
{
    // Cola has no category of its own and Side has one, which shows both sides of the rule: the
    // innermost category wins, and the enclosing one fills in where there is none. A configid
    // replaces the id as the item's name.
    LoadText("<Item id=\"Cola\" configid=\"ColaKey\" AllowGroup=\"false\">LargeCola</Item>"
             "<Item id=\"Side\" Secondary=\"true\" prunecat=\"Potato\">LargeFries</Item>"
             "<Item id=\"T\" type=\"list\" prunecat=\"Drink\" AllowRearrange=\"false\">Cola, Side</Item>");
    const ItemList items = Evaluate("T", 1);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->mName, "ColaKey");
    EXPECT_EQ(items[0]->mPruneCategory, 6) << "the enclosing Drink category";
    EXPECT_FALSE(items[0]->mAllowGroup);
    EXPECT_FALSE(items[0]->mAllowRearrange) << "narrowed by the enclosing node";
    EXPECT_FALSE(items[0]->mSecondary);
    EXPECT_EQ(items[1]->mName, "Side");
    EXPECT_EQ(items[1]->mPruneCategory, 9) << "its own Potato category";
    EXPECT_TRUE(items[1]->mSecondary);
    EXPECT_TRUE(items[1]->mAllowGroup);
    // Categories are entered and left in pairs during evaluation. Leftovers here would leak into
    // whatever is evaluated next.
    EXPECT_TRUE(gEvalState.mCategories.empty());
    EXPECT_EQ(gEvalState.mCurCategory, 0);
}

TEST_F(EvaluationTest, DishPartsAndToppings)
{
    LoadText("<Flair id=\"Sauce\">Ketchup</Flair>"
             "<Flair id=\"None\">noflair</Flair>"
             "<Item id=\"Plain\">Sandwich BottomBun BeefPatty TopBun</Item>"
             "<Item id=\"Sauced\" flair=\"Sauce\">Sandwich BottomBun BeefPatty TopBun</Item>"
             "<Item id=\"Bare\" flair=\"None\">Sandwich BottomBun BeefPatty TopBun</Item>");
    // A dish is described with its name and parts, unlike a plain item, which is just its type
    // name. Plain and Bare must come out alike but for the name, as noflair adds nothing.
    EXPECT_EQ(Describe(Evaluate("Plain", 1)), "Sandwich \"Plain\" parts=BottomBun+BeefPatty+TopBun");
    EXPECT_EQ(Describe(Evaluate("Bare", 1)), "Sandwich \"Bare\" parts=BottomBun+BeefPatty+TopBun");
    const ItemList sauced = Evaluate("Sauced", 1);
    ASSERT_EQ(sauced.size(), 1u);
    EXPECT_NE(DescribeMadeItem(*sauced[0]).find("Ketchup"), std::string::npos) << DescribeMadeItem(*sauced[0]);
    // The cast is unchecked and holds only because Sandwich makes a ComplexItem. The lock must be
    // back at 0, or the finished dish would stay locked.
    EXPECT_EQ(static_cast<ComplexItem&>(*sauced[0]).mLayoutLock, 0) << "the toppings' lock is released";
}

TEST_F(EvaluationTest, TimeNodeSetsPatienceOnlyWithThreeValues)
{
    LoadText("<CustomerTime id=\"Three\">time 5000 4 700</CustomerTime>"
             "<CustomerTime id=\"Two\">time 5000 4</CustomerTime>"
             "<CustomerTime id=\"Huge\">time 1e30 1e30 -1e30</CustomerTime>");
    RefHandle<Customer> customer(new Customer());
    customer->SetPatience(3000, 800);
    const auto before = customer->mThresholds;
    // The target has to be set before Evaluate, since the node writes to that customer. The
    // two-value node runs first, while the customer still has the values of SetPatience, so any
    // change it made would show against the saved thresholds.
    mParser.mCustomerTimes["Two"]->mTarget = customer.Get();
    mParser.mCustomerTimes["Two"]->Evaluate();
    EXPECT_EQ(customer->mThresholds, before);
    EXPECT_EQ(customer->mHeartCount, 5);
    mParser.mCustomerTimes["Three"]->mTarget = customer.Get();
    mParser.mCustomerTimes["Three"]->Evaluate();
    EXPECT_EQ(customer->mThresholds[0], 1000);
    EXPECT_EQ(customer->mHeartCount, 4);
    EXPECT_EQ(customer->mPatienceRefill, 700);
    mParser.mCustomerTimes["Huge"]->mTarget = customer.Get();
    // Converting a float outside the int range is undefined in C++, so 1e30 has to be limited
    // before the conversion. It ends as INT_MAX.
    mParser.mCustomerTimes["Huge"]->Evaluate(); // held to the int range, no overflow
    EXPECT_EQ(customer->mHeartCount, INT_MAX);
}

TEST_F(EvaluationTest, PickNumGivesTheCount)
{
    // Each entry is a weight followed by the count it yields: "60 1, 40 3" gives 1 with weight 60
    // and 3 with weight 40. A 2 can't come out of Mixed, and 59 seeds are ample to see both
    // values.
    LoadText("<PickNum id=\"Two\">1 2</PickNum><PickNum id=\"Mixed\">60 1, 40 3</PickNum>"
             "<Item id=\"T\" picknum=\"Two\">LargeCola, SmallCola, LargeFries</Item>");
    gEvalState.SeedGenerators(1, 1);
    EXPECT_EQ(mParser.mPickNums["Two"]->EvaluateForCount(), 2);
    std::set<int> counts;
    for (uint32_t seed = 1; seed < 60; ++seed) {
        gEvalState.SeedGenerators(seed, 1);
        counts.insert(mParser.mPickNums["Mixed"]->EvaluateForCount());
    }
    EXPECT_EQ(counts, (std::set<int>{1, 3}));
    EXPECT_EQ(Evaluate("T", 4).size(), 2u);
}

// Evaluation follows one definition level per call; a chain deeper than
// the reader allows (built here by hand) fails cleanly instead of running
// the stack out.
TEST_F(EvaluationTest, DeepChainFailsCleanly)
{
    // The vector keeps a handle on every level: chain[0] is the leaf and chain[i] has i parents'
    // worth of levels down to it. The loop adds kMaxEvalNesting + 10 parents, so the last node
    // lies well past the limit.
    std::vector<RefHandle<EvalItem>> chain;
    chain.emplace_back(new EvalItem());
    chain.back()->mItemType = GetItemIdByName("LargeCola");
    for (int i = 0; i < kMaxEvalNesting + 10; ++i) {
        RefHandle<EvalItem> parent(new EvalItem());
        parent->AddChild(chain.back().Get(), 1, false, false, false);
        // The sum is kept by hand next to AddChild and must match the weights of the children,
        // here the single 1.
        parent->mWeightSum = 1;
        chain.push_back(parent);
    }
    ItemList items;
    gEvalState.BeginGeneration();
    try {
        chain.back()->EvaluateItems(items);
        FAIL() << "no error";
    } catch (const OruException& e) {
        EXPECT_STREQ(e.what(), "Definitions nested too deeply");
    }
    // The throw passes through every open level, and each has to count itself out on the way.
    EXPECT_EQ(gEvalState.mNesting, 0) << "every level left";
    EXPECT_TRUE(gEvalState.mCategories.empty());
    items.clear();
    // BeginGeneration is not called again, so this also shows that the state is usable right after
    // the failure. The node at kMaxEvalNesting - 1 heads a chain of exactly kMaxEvalNesting nodes,
    // leaf included.
    chain[kMaxEvalNesting - 1]->EvaluateItems(items);
    EXPECT_EQ(items.size(), 1u) << "a chain within the limit evaluates";
}

TEST_F(EvaluationTest, ItemBudgetOfABatch)
{
    // Most lands exactly on the limit, 1000 + 1000 = 2000, and Many goes one over it. A new
    // kMaxBatchItems means changing both definitions and the number in the message.
    LoadText("<Item id=\"Many\" type=\"list\">1000 LargeCola, 1000 SmallCola, 1 LargeFries</Item>"
             "<Item id=\"Most\" type=\"list\">1000 LargeCola, 1000 SmallCola</Item>");
    EXPECT_EQ(Evaluate("Most", 1).size(), size_t(kMaxBatchItems));
    EXPECT_EQ(ErrorOf("Many", 1), "More than 2000 items in one batch of customers");
}

// Property: a pick node never visits an entry twice, takes at most n
// entries besides the certain ones, and takes every entry of weight 100 or
// more; over random small trees and seeds.
class Probe : public EvalChance {
public:
    // Children record their index in a vector owned by the test, which must outlive them. The root
    // keeps -1, which can't be used to look up a weight, but with at least one child it doesn't
    // act as a leaf.
    explicit Probe(std::vector<int>* visits, int index = -1) : mVisits(visits), mIndex(index) {}

protected:
    void EvaluateChild(EvalChance& child) override { child.Evaluate(); }
    void ApplyLeaf() override { mVisits->push_back(mIndex); }

private:
    std::vector<int>* mVisits;
    int mIndex;
};

TEST_F(EvaluationTest, PickPropertyOverRandomTrees)
{
    // The fixed seed builds the same trees in every run, so the round number in a failure message
    // is enough to find the tree again.
    MersenneTwister shapes(77);
    for (int round = 0; round < 2000; ++round) {
        std::vector<int> visits;
        RefHandle<Probe> node(new Probe(&visits));
        const int entries = 1 + int(shapes.NextRange(6));
        std::vector<int> weights;
        for (int i = 0; i < entries; ++i) {
            // A quarter of the entries get weight 0, a quarter are certain with 100 or more, and
            // the rest stay below 100, so mixed, all-zero and all-certain nodes all come up.
            const int kind = int(shapes.NextRange(4));
            const int weight = kind == 0 ? 0 : kind == 1 ? 100 + int(shapes.NextRange(60)) : int(shapes.NextRange(99));
            weights.push_back(weight);
            node->AddChild(new Probe(&visits, i), weight, false, false, false);
            node->mWeightSum += weight;
        }
        // The count may exceed the number of entries, which the node has to cope with. It starts
        // at 1 because 0 means a random number of picks and would break the limit checked below.
        node->mPickCount = 1 + int(shapes.NextRange(uint32_t(entries) + 1));
        gEvalState.SeedGenerators(shapes.Next(), shapes.Next());
        node->Evaluate();
        int certainCount = 0, others = 0;
        for (int weight : weights)
            certainCount += weight >= 100 ? 1 : 0;
        std::set<int> seen;
        for (int index : visits) {
            EXPECT_TRUE(seen.insert(index).second) << "entry " << index << " visited twice, round " << round;
            others += weights[size_t(index)] >= 100 ? 0 : 1;
        }
        // Certain entries use up picks first. With a pick count of 3 and one certain entry at most
        // 2 others may follow; with a pick count of 1 and three certain ones, none.
        EXPECT_LE(others, std::max(0, node->mPickCount - certainCount)) << "round " << round;
        for (int i = 0; i < entries; ++i)
            EXPECT_TRUE(weights[size_t(i)] < 100 || seen.count(i) == 1)
                << "certain entry " << i << " not taken, round " << round;
    }
}

} // namespace
