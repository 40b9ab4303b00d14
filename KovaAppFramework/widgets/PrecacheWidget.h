#pragma once

namespace Kova {

class PrecacheImage;
class WidgetContainer;

/// Draws a whole widget tree into a PrecacheImage at the widget's position,
/// with the filters real 3D drawing uses, so that in 3D every software image
/// it draws has its textures built before the first real frame.
void PrecacheWidget(WidgetContainer* widget);
/// The same into a given PrecacheImage, which sees every image the tree draws.
void PrecacheWidget(WidgetContainer* widget, PrecacheImage& image);

} // namespace Kova
