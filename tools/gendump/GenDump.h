#pragma once
// What gendump does, as a function: reads a customer file with the given
// symbols defined, makes one Customer definition current with a level seed,
// seeds the global generator, generates batches as the board would ask for
// them and describes every customer.

#include <string>
#include <vector>

namespace Kova {

struct GenDumpOptions {
    std::string mFile;                 ///< the customer file
    std::vector<std::string> mDefines; ///< symbols for its IfDef elements
    std::string mCustomerId;           ///< the Customer definition
    int mLevelSeed = 0;                ///< the level's "Seed"; below 1 a fresh seed each batch
    unsigned mGlobalSeed = 4357;       ///< the global generator's seed
    int mBatches = 1;                  ///< batches to generate
};

/// Appends the description of the batches to out: a line "batch N" per
/// batch, then each customer as DumpCustomer gives it. False with the reason
/// in error when the file cannot be read, the definition is missing or a
/// generation fails. Needs the item database and the combiner's prototypes.
[[nodiscard]] bool RunGenDump(const GenDumpOptions& options, std::string& out, std::string& error);

/// Reads the command line (FILE --customer ID [--define SYM]... [--seed N]
/// [--global-seed N] [--batches N]); false with the reason in error.
[[nodiscard]] bool ParseGenDumpArgs(const std::vector<std::string>& args, GenDumpOptions& options, std::string& error);

} // namespace Kova
