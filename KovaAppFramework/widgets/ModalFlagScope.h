#pragma once
// The flag bookkeeping every walk of the widget tree shares: a container's
// modifier applies to the flags handed to it and its children and is undone
// when the walk leaves it; passing the base-modal widget switches the walk from
// the below-modal flags to the normal ones for the rest of it.

#include <cstdint>

#include "KovaAppFramework/widgets/WidgetContainer.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

namespace Kova {

/// Applies a container's flag modifier to a walk's flags for one scope; both flag words are
/// restored when the scope ends (having reached the modal widget is kept: it holds for the rest of
/// the walk).
class ModalFlagScope {
public:
    ModalFlagScope(ModalFlagState& state, const FlagModifier& modifier)
        : mState(state), mSavedFlags(state.mFlags), mSavedBelowModalFlags(state.mBelowModalFlags)
    {
        state.mFlags = modifier.Apply(state.mFlags);
        state.mBelowModalFlags = modifier.Apply(state.mBelowModalFlags);
    }
    ~ModalFlagScope()
    {
        mState.mFlags = mSavedFlags;
        mState.mBelowModalFlags = mSavedBelowModalFlags;
    }
    ModalFlagScope(const ModalFlagScope&) = delete;
    ModalFlagScope& operator=(const ModalFlagScope&) = delete;

    /// The flags in force for the container that opened the scope.
    [[nodiscard]] int32_t Current() const { return mState.Current(); }

private:
    ModalFlagState& mState;
    int32_t mSavedFlags;
    int32_t mSavedBelowModalFlags;
};

/// Called before a walk visits a child: from the base-modal widget on, the normal flags apply.
inline void NoteModalChild(ModalFlagState& state, const WidgetManager* manager, const Widget* child)
{
    if (manager && child == manager->mBaseModalWidget)
        state.mReachedModal = true;
}

} // namespace Kova
