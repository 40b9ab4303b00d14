/*
 * Runs a normal draw walk of a widget tree over a PrecacheImage, so that every image the tree
 * draws passes through it.
 */
#include "KovaAppFramework/widgets/PrecacheWidget.h"

#include "KovaAppFramework/graphics/PrecacheImage.h"
#include "KovaAppFramework/widgets/WidgetContainer.h"

namespace Kova {

void PrecacheWidget(WidgetContainer* widget)
{
    PrecacheImage image;
    PrecacheWidget(widget, image);
}

void PrecacheWidget(WidgetContainer* widget, PrecacheImage& image)
{
    if (widget == nullptr)
        return;
    Graphics g(&image);
    PrecacheImage::SetHugeClip(g);
    // The two filter switches stay opposite: an enabled image gets bilinear, a disabled one
    // nearest.
    g.SetNearestStretch(!image.mEnabled);
    g.SetBilinear(image.mEnabled);
    g.Translate(widget->mX, widget->mY);
    // Draw and clip, for widgets above and below the base-modal one alike.
    ModalFlagState state{WidgetFlagDraw | WidgetFlagClip, WidgetFlagDraw | WidgetFlagClip, false};
    widget->DrawTree(state, &g);
}

} // namespace Kova
