#pragma once

#include <compare>
#include <cstdint>
#include <pthread.h>
#include <type_traits>

namespace Kova {

// Adds 1 to *count as one atomic step; returns the new value.
int32_t LockedIncrement(int32_t* count);
// Subtracts 1 from *count as one atomic step; returns the new value.
int32_t LockedDecrement(int32_t* count);

// Initialises a mutex of the recursive kind.
void InitRecursiveMutex(pthread_mutex_t* mutex);
// Destroys a mutex made by InitRecursiveMutex.
void DestroyMutex(pthread_mutex_t* mutex);

// Base of every shared object: an intrusive count changed in atomic steps (the main thread and the loading thread
// both hand objects around). The object deletes itself when a release brings the count to 0 or below.
class RefCount {
public:
    RefCount() = default;
    // A copy is a new object: it starts without references.
    RefCount(const RefCount&) : mRefCount(0) {}
    RefCount& operator=(const RefCount&) { return *this; }
    virtual ~RefCount() = default;

    // Adds one reference.
    void AddRef() { LockedIncrement(&mRefCount); }
    // Drops one reference; deletes the object when none is left (or none was ever added).
    void Release();

    int32_t mRefCount = 0; // references held
};

// Holds one reference to a RefCount object (or nothing). Compared by object address.
template <class T = RefCount> class RefHandle {
public:
    RefHandle() = default;
    RefHandle(T* object) : mObject(object) { AddRefTo(mObject); }
    RefHandle(const RefHandle& other) : RefHandle(other.mObject) {}
    RefHandle(RefHandle&& other) noexcept : mObject(other.mObject) { other.mObject = nullptr; }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefHandle(const RefHandle<U>& other) : RefHandle(other.Get())
    {
    }
    ~RefHandle() { ReleaseOf(mObject); }

    // Holds object instead: the new one gains a reference before the old one is released.
    T* operator=(T* object)
    {
        if (object == mObject)
            return object;
        AddRefTo(object);
        T* old = mObject;
        mObject = object;
        ReleaseOf(old);
        return object;
    }
    RefHandle& operator=(const RefHandle& other)
    {
        *this = other.mObject;
        return *this;
    }
    RefHandle& operator=(RefHandle&& other) noexcept
    {
        if (this != &other) {
            T* old = mObject;
            mObject = other.mObject;
            other.mObject = nullptr;
            ReleaseOf(old);
        }
        return *this;
    }
    // Releases the held object, if any.
    void Reset() { *this = static_cast<T*>(nullptr); }

    T* Get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }
    bool operator==(const RefHandle& other) const { return mObject == other.mObject; }
    std::strong_ordering operator<=>(const RefHandle& other) const { return mObject <=> other.mObject; }

private:
    static void AddRefTo(T* object)
    {
        if (object)
            object->AddRef();
    }
    static void ReleaseOf(T* object)
    {
        if (object)
            object->Release();
    }

    T* mObject = nullptr;
};

} // namespace Kova
