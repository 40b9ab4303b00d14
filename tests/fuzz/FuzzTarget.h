#pragma once
// Every fuzz target lives in one program (kova_fuzz) and is run through a
// link named after it: fuzz_xml runs the target KOVA_FUZZ_TARGET(xml). One
// program is linked once, where a program per target linked the whole
// framework forty times over.

#include <cstddef>
#include <cstdint>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace Kova::Fuzz {

using TargetFn = int (*)(const uint8_t* data, size_t size);
using MutatorFn = size_t (*)(uint8_t* data, size_t size, size_t maxSize, unsigned int seed);

/// Makes `run` the target of the link named `name`; true, for a static's initialiser.
bool RegisterTarget(const char* name, TargetFn run);
/// Gives the target of that name its own mutator (the default mutation otherwise).
bool RegisterMutator(const char* name, MutatorFn mutate);

} // namespace Kova::Fuzz

/// Opens the body of the target fuzz_<name>: `data` and `size` are the input.
#define KOVA_FUZZ_TARGET(name)                                                                                         \
    static int FuzzTarget_##name(const uint8_t* data, size_t size);                                                    \
    [[maybe_unused]] static const bool kFuzzTargetRegistered_##name =                                                  \
        Kova::Fuzz::RegisterTarget("fuzz_" #name, FuzzTarget_##name);                                                  \
    static int FuzzTarget_##name(const uint8_t* data, size_t size)

/// Opens the body of fuzz_<name>'s own mutator: `data`, `size`, `maxSize`, `seed`.
#define KOVA_FUZZ_MUTATOR(name)                                                                                        \
    static size_t FuzzMutator_##name(uint8_t* data, size_t size, size_t maxSize, unsigned int seed);                   \
    [[maybe_unused]] static const bool kFuzzMutatorRegistered_##name =                                                 \
        Kova::Fuzz::RegisterMutator("fuzz_" #name, FuzzMutator_##name);                                                \
    static size_t FuzzMutator_##name(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
