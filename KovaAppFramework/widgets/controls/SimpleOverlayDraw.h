#pragma once
// A child that draws its owner's overlay. A list box adds one as its last
// child so that its frame is drawn over the list and the scrollbar.

#include "KovaAppFramework/widgets/Widget.h"

namespace Kova {

/// Draws the owner's deferred drawing in the owner's coordinates.
class SimpleOverlayDraw : public Widget {
public:
    /// owner: the list box whose overlay this draws (not owned).
    explicit SimpleOverlayDraw(Widget* owner);

    void Draw(Graphics* g) override;

    Widget* mOwner;
};

} // namespace Kova
