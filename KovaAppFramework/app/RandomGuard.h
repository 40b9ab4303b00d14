#pragma once
// A scope in which no random number should be drawn (drawing and deferred
// deletion): a demo must replay the same sequence however often frames are
// drawn or widgets die.

#include "OruLib/MersenneTwister.h"

namespace Kova {

/// Opens a no-random-numbers section for its lifetime.
class NoRandomNumbers {
public:
    NoRandomNumbers() { AllowRandomNumbers(false); }
    ~NoRandomNumbers() { AllowRandomNumbers(true); }
    NoRandomNumbers(const NoRandomNumbers&) = delete;
    NoRandomNumbers& operator=(const NoRandomNumbers&) = delete;
};

} // namespace Kova
