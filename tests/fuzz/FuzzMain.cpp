// The entry points libFuzzer calls, handing each call to the target the
// program was started as (the name of the link it was run through).
#include "FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Kova::Fuzz {
namespace {

struct Entry {
    TargetFn mRun = nullptr;
    MutatorFn mMutate = nullptr;
};

std::map<std::string, Entry>& Registry()
{
    static std::map<std::string, Entry> registry;
    return registry;
}

const Entry* gChosen = nullptr;

// The program defines a custom mutator for the one target that has its own,
// and libFuzzer then stops growing inputs gradually for every target. The
// others get that growth back as a first option, which their own options
// still override.
void RestoreLengthControl(int* argc, char*** argv)
{
    static std::vector<char*> withOption;
    static char option[] = "-len_control=100";
    withOption.assign(*argv, *argv + *argc);
    withOption.insert(withOption.begin() + 1, option);
    withOption.push_back(nullptr);
    *argv = withOption.data();
    ++*argc;
}

} // namespace

bool RegisterTarget(const char* name, TargetFn run)
{
    Registry()[name].mRun = run;
    return true;
}

bool RegisterMutator(const char* name, MutatorFn mutate)
{
    Registry()[name].mMutate = mutate;
    return true;
}

} // namespace Kova::Fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    using Kova::Fuzz::Registry;
    const char* path = (*argv)[0];
    const char* slash = std::strrchr(path, '/');
    const std::string name = slash ? slash + 1 : path;
    const auto found = Registry().find(name);
    if (found == Registry().end() || !found->second.mRun) {
        std::fprintf(stderr, "%s: no fuzz target has this name; run one of these links:\n", name.c_str());
        for (const auto& [target, entry] : Registry())
            std::fprintf(stderr, "  %s\n", target.c_str());
        std::exit(2);
    }
    Kova::Fuzz::gChosen = &found->second;
    if (!found->second.mMutate)
        Kova::Fuzz::RestoreLengthControl(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Kova::Fuzz::gChosen->mRun(data, size);
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    const Kova::Fuzz::Entry& chosen = *Kova::Fuzz::gChosen;
    return chosen.mMutate ? chosen.mMutate(data, size, maxSize, seed) : LLVMFuzzerMutate(data, size, maxSize);
}
