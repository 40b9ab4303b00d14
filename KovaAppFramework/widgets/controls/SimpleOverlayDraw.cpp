#include "KovaAppFramework/widgets/controls/SimpleOverlayDraw.h"

#include "KovaAppFramework/graphics/Graphics.h"

namespace Kova {

SimpleOverlayDraw::SimpleOverlayDraw(Widget* owner) : mOwner(owner)
{
    mClip = false;
}

void SimpleOverlayDraw::Draw(Graphics* g)
{
    // Back to the owner's origin for the call, then restored.
    g->Translate(-mX, -mY);
    mOwner->DrawDeferred(g);
    g->Translate(mX, mY);
}

} // namespace Kova
