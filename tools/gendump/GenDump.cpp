/*
 * Generates batches of customers from one definition in a customer file and describes them as
 * text, repeatable through two seeds. ParseGenDumpArgs fills the options from the command line,
 * and RunGenDump loads the file, sets the parser's current level and customer, and runs the
 * batches. The generation also depends on process-wide state, the global generator and gEvalState,
 * which is set before the first batch.
 */
#include "GenDump.h"

#include "OruLib/TextUtil.h"
#include "game/board/Customer.h"
#include "tools/checks/EvalDump.h"
#include "game/levels/EvalState.h"
#include "game/levels/LevelParser.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Kova {

// Text is appended batch by batch, so after a failure out still holds the batches finished before
// it.
bool RunGenDump(const GenDumpOptions& options, std::string& out, std::string& error)
{
    LevelParser parser;
    for (const std::string& symbol : options.mDefines)
        parser.AddDefine(symbol);
    if (!parser.LoadFile(options.mFile, false)) {
        error = parser.GetErrorText().ToNarrow();
        return false;
    }
    auto it = parser.mCustomers.find(options.mCustomerId);
    if (it == parser.mCustomers.end()) {
        error = "no Customer definition " + options.mCustomerId + " in " + options.mFile;
        return false;
    }
    // Stands in for a real level and carries just the seed.
    LevelSettings level;
    level.mSeed = options.mLevelSeed;
    parser.mCurLevel = &level;
    parser.mCurCustomer = it->second;
    // Seeded once, not per batch: later batches go on from the state the earlier ones left.
    RandomSeed(options.mGlobalSeed);
    gEvalState.mPickVarDeck = nullptr;
    bool ok = true;
    for (int batch = 1; batch <= options.mBatches && ok; ++batch) {
        CustomerList customers;
        ok = parser.DoEvalCurCustomer(customers);
        if (!ok) {
            error = parser.GetErrorText().ToNarrow();
            break;
        }
        // Works on the complete batch, before the dump, so the text shows the customers as they
        // stand after it.
        LevelParser::ApplyMimicOrders(customers);
        out += "batch " + std::to_string(batch) + "\n";
        for (const RefHandle<Customer>& customer : customers)
            out += DumpCustomer(*customer);
    }
    // level is destroyed before parser, so the parser must not keep pointing at it.
    parser.mCurLevel = nullptr;
    return ok;
}

namespace {

// Takes the text only if the number fills it to the end: "12" passes, "12x" and "" do not. errno
// is cleared first because strtol sets it on overflow but does not reset it.
bool ReadNumber(const std::string& text, long low, long high, long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && errno == 0 && value >= low && value <= high;
}

} // namespace

bool ParseGenDumpArgs(const std::vector<std::string>& args, GenDumpOptions& options, std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        long number = 0;
        // An option without its value, or with a number out of range, matches no branch and ends
        // in the last one. There arg still refers to the option, so "--seed 12x" reports "--seed"
        // although i has moved on.
        if (arg == "--customer" && hasValue)
            options.mCustomerId = args[++i];
        else if (arg == "--define" && hasValue)
            options.mDefines.push_back(args[++i]);
        else if (arg == "--seed" && hasValue && ReadNumber(args[++i], INT_MIN, INT_MAX, number))
            options.mLevelSeed = int(number);
        else if (arg == "--global-seed" && hasValue && ReadNumber(args[++i], 0, UINT_MAX, number))
            options.mGlobalSeed = unsigned(number);
        else if (arg == "--batches" && hasValue && ReadNumber(args[++i], 1, 1000, number))
            options.mBatches = int(number);
        else if (arg.rfind("--", 0) != 0 && options.mFile.empty())
            options.mFile = arg;
        else {
            error = "bad argument: " + arg;
            return false;
        }
    }
    if (options.mFile.empty() || options.mCustomerId.empty()) {
        error = "a customer file and --customer are required";
        return false;
    }
    return true;
}

} // namespace Kova
