#pragma once
// The test program's global operator new counts its calls while a scope of
// this kind is open: tests use it to show that a path allocates nothing.

namespace KovaTest {

class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    /// Whether this build counts (not under the address sanitizer).
    static bool IsAvailable();
    /// Allocations since the scope opened.
    long Count() const;
};

} // namespace KovaTest
