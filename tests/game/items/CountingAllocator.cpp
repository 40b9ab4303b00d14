#include "tests/game/items/CountingAllocator.h"

#include "tests/game/AddressSanitizer.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int> gOpenScopes{0};
std::atomic<long> gAllocations{0};

} // namespace

// The address sanitizer brings its own operator new (all its variants must
// match), so the count is only kept in plain builds.
#ifndef KOVA_TEST_ASAN

void* operator new(std::size_t size)
{
    if (gOpenScopes.load(std::memory_order_relaxed) > 0)
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

#endif

namespace KovaTest {

bool AllocationCounter::IsAvailable()
{
#ifdef KOVA_TEST_ASAN
    return false;
#else
    return true;
#endif
}

AllocationCounter::AllocationCounter()
{
    gAllocations = 0;
    ++gOpenScopes;
}

AllocationCounter::~AllocationCounter()
{
    --gOpenScopes;
}

long AllocationCounter::Count() const
{
    return gAllocations.load();
}

} // namespace KovaTest
