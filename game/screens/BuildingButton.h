#pragma once
// An invisible button over a restaurant (or the billboard) on the level map:
// a click on the building shows its story, except near an open marker,
// where the click belongs to the marker.

#include "KovaAppFramework/widgets/controls/ButtonWidget.h"

namespace Kova {

class MapScreen;

class BuildingButton : public ButtonWidget {
public:
    /// The map screen listens; hand cursor and the dialog skin's click sound.
    BuildingButton(MapScreen* screen, int id);

    void Draw(Graphics* /*g*/) override {}
    void MouseEnter() override;
    void MouseLeave() override;
    /// Everywhere in the rectangle except within 20 pixels of an open marker.
    bool IsHitAt(int x, int y) override;

    MapScreen* mScreen;
};

} // namespace Kova
