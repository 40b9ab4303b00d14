#include "OruLib/RefCount.h"

#include <atomic>

namespace Kova {

// Atomic steps rather than a lock: shared objects change hands thousands of
// times while a level file is read.
int32_t LockedIncrement(int32_t* count)
{
    return std::atomic_ref<int32_t>(*count).fetch_add(1) + 1;
}

int32_t LockedDecrement(int32_t* count)
{
    return std::atomic_ref<int32_t>(*count).fetch_sub(1) - 1;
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
    if (LockedDecrement(&mRefCount) <= 0)
        delete this;
}

} // namespace Kova
