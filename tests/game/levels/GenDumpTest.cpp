// gendump's output on the level fixtures against a committed golden text:
// a change in how customers are generated shows up as a readable diff.
// KOVA_UPDATE_GOLDEN=1 rewrites the golden file.

#include "GenDump.h"

#include "OruLib/TextUtil.h"
#include "game/levels/EvalState.h"

#include "tests/game/levels/LevelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace Kova;

struct DumpCase {
    const char* mArgs;
};

// Fixed level seeds, a fresh seed each batch, shuffles and reseeds, IfDef symbols.
const DumpCase kCases[] = {
    {"cust_gen.xml --customer Challenge --seed 17 --batches 2"},
    {"cust_gen.xml --customer Shuffled --global-seed 99 --batches 2"},
    {"cust_full.xml --define Lunch --customer Regular --seed 5"},
    {"cust_small.xml --customer Quick --seed 3"},
};

std::string DumpAll()
{
    std::string out;
    for (const DumpCase& c : kCases) {
        std::vector<std::string> args;
        std::istringstream words(c.mArgs);
        for (std::string word; words >> word;)
            args.push_back(word);
        // The first word of a case is a fixture name and becomes a full path here. The header line
        // below prints the original words instead, so the golden text doesn't depend on where the
        // tests lie.
        args[0] = KovaTest::LevelFixture(args[0]);
        GenDumpOptions options;
        std::string error;
        // ASSERT can't be used in a function that returns a string, so a failure is only noted and
        // the run goes on.
        EXPECT_TRUE(ParseGenDumpArgs(args, options, error)) << error;
        out += std::string("== ") + c.mArgs + "\n";
        // A failed run leaves its error in the text and shows up in the comparison with the golden
        // file.
        if (!RunGenDump(options, out, error))
            out += "error: " + error + "\n";
    }
    return out;
}

class GenDumpTest : public KovaTest::LevelFileTest {
protected:
    void TearDown() override
    {
        // The dumps change both the evaluation state and the global random generator, so both are
        // set back for the tests that follow.
        gEvalState = EvalState();
        RandomSeed(4357);
        LevelFileTest::TearDown();
    }
};

TEST_F(GenDumpTest, FixturesMatchTheGolden)
{
    const std::string golden = std::string(KOVA_TEST_DIR) + "/game/levels/golden/gendump.txt";
    const std::string first = DumpAll();
    // Equal texts show that one run leaves nothing behind that alters the next.
    EXPECT_EQ(DumpAll(), first) << "a second run in the same process";
    // The temporary stream is closed at the end of the statement, so the read below sees the
    // complete new file. Binary mode keeps line endings from being translated.
    if (const char* update = std::getenv("KOVA_UPDATE_GOLDEN"); update && *update == '1')
        std::ofstream(golden, std::ios::binary) << first;
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << golden;
    std::ostringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(first, expected.str());
}

TEST_F(GenDumpTest, ArgumentsAndErrors)
{
    struct Case {
        std::vector<std::string> mArgs;
        const char* mError;
    };
    const Case cases[] = {
        {{"f.xml"}, "a customer file and --customer are required"},
        {{"f.xml", "--customer", "C", "--seed", "x"}, "bad argument: --seed"},
        {{"f.xml", "--customer", "C", "--batches", "0"}, "bad argument: --batches"},
        {{"f.xml", "g.xml", "--customer", "C"}, "bad argument: g.xml"},
    };
    for (const Case& c : cases) {
        GenDumpOptions options;
        std::string error;
        EXPECT_FALSE(ParseGenDumpArgs(c.mArgs, options, error));
        EXPECT_EQ(error, c.mError);
    }
    GenDumpOptions options;
    std::string error, out;
    // The arguments are well formed, so parsing succeeds; the unknown definition is found only by
    // the run.
    ASSERT_TRUE(ParseGenDumpArgs({KovaTest::LevelFixture("cust_small.xml"), "--customer", "Nobody"}, options, error));
    EXPECT_FALSE(RunGenDump(options, out, error));
    EXPECT_EQ(error, "no Customer definition Nobody in " + KovaTest::LevelFixture("cust_small.xml"));
}

} // namespace
