// gendump FILE --customer ID [--define SYM]... [--seed N] [--global-seed N] [--batches N]
// Generates batches of customers from a Customer definition of a customer
// file as the level would (the level seed, then the global generator's) and
// prints each customer: type, patience thresholds, hearts and refill, then
// its order lines. Exits 1 with the reason on an error, 2 on bad arguments.

#include "GenDump.h"

#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace Kova;
    GenDumpOptions options;
    std::string error;
    if (!ParseGenDumpArgs(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr,
                     "gendump: %s\nusage: gendump FILE --customer ID [--define SYM]... [--seed N] "
                     "[--global-seed N] [--batches N]\n",
                     error.c_str());
        return 2;
    }
    InitItemDatabase();
    gItemCombiner.CreatePrototypes();
    std::string out;
    const bool ok = RunGenDump(options, out, error);
    std::fputs(out.c_str(), stdout);
    gItemCombiner.Clear();
    if (!ok) {
        std::fprintf(stderr, "gendump: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
