#pragma once

#include "OruLib/RefCount.h"

namespace Kova {

// A reference-counted holder of an object that is not itself counted
// (image fonts keep their layer images this way); it deletes the object
// with itself when it owns it.
template <class T> class RefCountWrap : public RefCount {
public:
    T* mObject = nullptr;
    bool mOwns = false;

    RefCountWrap(T* object, bool owns) : mObject(object), mOwns(owns) {}
    RefCountWrap(const RefCountWrap&) = delete;
    RefCountWrap& operator=(const RefCountWrap&) = delete;
    ~RefCountWrap() override
    {
        if (mOwns)
            delete mObject;
    }

    // Points *holder at a new wrapper of object (one reference), releasing
    // the old one; nothing when it already wraps that object.
    static void Set(RefCountWrap** holder, T* object, bool owns)
    {
        if (*holder ? (*holder)->mObject == object : object == nullptr)
            return;
        if (*holder) {
            (*holder)->Release();
            *holder = nullptr;
        }
        if (object) {
            *holder = new RefCountWrap(object, owns);
            (*holder)->AddRef();
        }
    }
};

} // namespace Kova
