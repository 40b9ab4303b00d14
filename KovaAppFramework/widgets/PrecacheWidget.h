#pragma once

namespace Kova {

class WidgetContainer;

/// Draws a whole widget tree into a PrecacheImage at the widget's position,
/// with the filters real 3D drawing uses, so that in 3D every software image
/// it draws has its textures built before the first real frame.
void PrecacheWidget(WidgetContainer* widget);

} // namespace Kova
