#pragma once
// Base of everything that stands on the play area or in a picture layout:
// items, dishes, stations, customers and the text pieces of recipe pages.
// Reference counted, with a position, a rectangle, a scale and a tick.

#include "KovaAppFramework/graphics/Point.h"
#include "KovaAppFramework/graphics/Rect.h"
#include "OruLib/RefCount.h"

namespace Kova {

class Graphics;

class Element : public RefCount
{
public:
    Element() = default;
    ~Element() override = default;

    // Draws the element; nothing by default.
    virtual void Draw(Graphics& g);
    // Every drawing pass; Draw by default.
    virtual void DrawAll(Graphics& g);
    virtual FPoint GetPosition() const = 0;
    virtual Rect GetRect() = 0;
    // The rectangle the element shows in; GetRect by default.
    virtual Rect GetDisplayRect();
    virtual void ResetPosition();
    virtual void SetPosition(float x, float y) = 0;
    // One game tick, called by the element's owner.
    virtual void Update();

    // DrawAll, between the scaled-drawing hooks when the scale is not 1.
    void DrawScaled(Graphics& g);
    // DrawScaled with shadow passes switched off for the call.
    void DrawScaledNoShadow(Graphics& g);
    // DrawAll with shadow passes switched off for the call.
    void DrawNoShadow(Graphics& g);
    // GetRect scaled about the position.
    Rect GetScaledRect();
    // The position minus the rectangle's corner, each truncated.
    FPoint GetRectOffset();
    // Moves the element so that its rectangle's corner lands on (x, y).
    void SetRectPosition(int x, int y);
    // The same with the scaled rectangle.
    void SetScaledRectPosition(int x, int y);

    float mScale = 1.0f; // scale about the position
};

} // namespace Kova
