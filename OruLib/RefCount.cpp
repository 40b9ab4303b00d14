#include "OruLib/RefCount.h"

#include <mutex>

namespace Kova {

namespace {

// Made on first use and never destroyed, so that counted objects held in
// static storage of any module can be released at any time, even at exit.
std::recursive_mutex& RefCountLock()
{
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

// Created at static initialisation, before any thread other than main can exist.
[[maybe_unused]] const bool kLockReady = (RefCountLock(), true);

} // namespace

int32_t LockedIncrement(int32_t* count)
{
    std::lock_guard<std::recursive_mutex> guard(RefCountLock());
    return ++*count;
}

int32_t LockedDecrement(int32_t* count)
{
    std::lock_guard<std::recursive_mutex> guard(RefCountLock());
    return --*count;
}

void InitRecursiveMutex(pthread_mutex_t* mutex)
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

void DestroyMutex(pthread_mutex_t* mutex)
{
    pthread_mutex_destroy(mutex);
}

void RefCount::Release()
{
    // The lock is already released here, so a destructor that releases
    // further objects takes it afresh.
    if (LockedDecrement(&mRefCount) <= 0)
        delete this;
}

} // namespace Kova
