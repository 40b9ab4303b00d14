#include "tests/game/items/CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int> gOpenScopes{0};
std::atomic<long> gAllocations{0};

} // namespace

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

namespace KovaTest {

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
