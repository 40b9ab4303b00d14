#pragma once
// Listener of a scrollbar's value.

namespace Kova {

/// Told every value a scrollbar takes.
class ScrollListener {
public:
    virtual ~ScrollListener() = default;
    /// The scrollbar's id and its new value.
    virtual void ScrollValueChanged(int id, double value) = 0;
};

} // namespace Kova
