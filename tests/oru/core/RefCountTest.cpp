/*
 * Tests reference counting in which the object carries its own count: handles raise and lower it,
 * and the object is destroyed when the last reference goes. Counted reports its end by adding one
 * to an int that belongs to the test, so that int must outlive the object; Holder nests one
 * counted object in another. The tests read mRefCount directly between steps, and one of them has
 * four threads copy the same handle.
 */
#include "OruLib/RefCount.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct Counted : Kova::RefCount {
    explicit Counted(int* destroyed) : mDestroyed(destroyed) {}
    // Adds one rather than setting a flag, so a second destruction would show as 2 and a leaked
    // object as 0.
    ~Counted() override { ++*mDestroyed; }
    int* mDestroyed;
};

// Holds another object and releases it from its destructor, which takes the
// reference-count lock again while a release is under way.
struct Holder : Kova::RefCount {
    Kova::RefHandle<Counted> mInner;
};

} // namespace

TEST(RefCount, DestructorRunsOnceAtLastRelease)
{
    int destroyed = 0;
    Kova::RefHandle<Counted> first(new Counted(&destroyed));
    Kova::RefHandle<Counted> second(first);
    EXPECT_EQ(first->mRefCount, 2);
    first.Reset();
    EXPECT_EQ(destroyed, 0);
    second.Reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(RefCount, HandleAssignment)
{
    int destroyed = 0;
    Counted* object = new Counted(&destroyed);
    Kova::RefHandle<Counted> handle(object);
    // Assigning the raw pointer already held must leave the count at 1. Dropping the old reference
    // before taking the new one would destroy the object here.
    EXPECT_EQ(handle = object, object);
    EXPECT_EQ(object->mRefCount, 1);
    Kova::RefHandle<Counted>& alias = handle;
    handle = alias; // assigning the held object keeps the count
    EXPECT_EQ(object->mRefCount, 1);

    int otherDestroyed = 0;
    handle = new Counted(&otherDestroyed);
    EXPECT_EQ(destroyed, 1);
    handle = nullptr;
    EXPECT_EQ(otherDestroyed, 1);
    EXPECT_FALSE(handle);
}

TEST(RefCount, ReleasingFreshObjectDeletesIt)
{
    // No handle ever holds this object, so a single Release must be enough to delete it.
    int destroyed = 0;
    (new Counted(&destroyed))->Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(RefCount, NestedReleaseFromDestructor)
{
    int destroyed = 0;
    Kova::RefHandle<Holder> holder(new Holder);
    holder->mInner = new Counted(&destroyed);
    holder.Reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(RefCount, ConcurrentHandlesKeepCountExact)
{
    int destroyed = 0;
    Kova::RefHandle<Counted> shared(new Counted(&destroyed));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&shared] {
            for (int i = 0; i < 20000; ++i) {
                // Each pass takes one reference and drops it, so 4 times 20000 pairs must cancel
                // out. A lost update would leave a count other than 1 or destroy the object early.
                Kova::RefHandle<Counted> copy(shared);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(shared->mRefCount, 1);
    shared.Reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(RefCount, HandlesConvertToBase)
{
    int destroyed = 0;
    Kova::RefHandle<Counted> derived(new Counted(&destroyed));
    Kova::RefHandle<> base(derived);
    EXPECT_EQ(derived->mRefCount, 2);
    // The handle made from the raw pointer holds a third reference until the end of the statement.
    EXPECT_TRUE(base == Kova::RefHandle<>(derived.Get()));
}

TEST(RefCount, RecursiveMutexHelpers)
{
    pthread_mutex_t mutex;
    Kova::InitRecursiveMutex(&mutex);
    EXPECT_EQ(pthread_mutex_lock(&mutex), 0);
    EXPECT_EQ(pthread_mutex_lock(&mutex), 0); // recursive: no deadlock
    // A recursive mutex needs one unlock for each lock before it may be destroyed.
    pthread_mutex_unlock(&mutex);
    pthread_mutex_unlock(&mutex);
    Kova::DestroyMutex(&mutex);
}
