/*
 * Gives elements their default drawing and the geometry helpers built on the virtual position and
 * rectangle. Scaling is about the position, both in the drawing hooks and in the rectangle
 * arithmetic. The shadow-free draws clear a global flag for one call and put its old value back,
 * so they may nest.
 */
#include "game/items/Element.h"

#include "game/app/GameGlobals.h"
#include "game/app/GameQueries.h"
#include "KovaAppFramework/graphics/Graphics.h"

namespace Kova {

namespace {

// Switches shadow passes off for a scope.
class NoShadowScope
{
public:
    NoShadowScope() : mSaved(gShadowsOn) { gShadowsOn = false; }
    ~NoShadowScope() { gShadowsOn = mSaved; }
    NoShadowScope(const NoShadowScope&) = delete;
    NoShadowScope& operator=(const NoShadowScope&) = delete;

private:
    bool mSaved;
};

} // namespace

void Element::Draw(Graphics&) {}

void Element::DrawAll(Graphics& g)
{
    Draw(g);
}

Rect Element::GetDisplayRect()
{
    return GetRect();
}

void Element::ResetPosition() {}

void Element::Update() {}

void Element::DrawScaled(Graphics& g)
{
    if (mScale == 1.0f)
    {
        DrawAll(g);
        return;
    }
    const FPoint p = GetPosition();
    BeginScaledDrawHook(p.mX + g.mOffsetX, p.mY + g.mOffsetY, mScale);
    DrawAll(g);
    EndScaledDrawHook();
}

void Element::DrawScaledNoShadow(Graphics& g)
{
    NoShadowScope scope;
    DrawScaled(g);
}

void Element::DrawNoShadow(Graphics& g)
{
    NoShadowScope scope;
    DrawAll(g);
}

Rect Element::GetScaledRect()
{
    const Rect r = GetRect();
    if (mScale == 1.0f)
        return r;
    const FPoint p = GetPosition();
    const float s = mScale;
    // An edge's distance from the position is multiplied by the scale: with position 100, left 90
    // and scale 1.5, left becomes 85.
    const float left = (float(r.mX) - p.mX) * s + p.mX;
    const float top = (float(r.mY) - p.mY) * s + p.mY;
    const float right = (float(r.mX + r.mWidth) - p.mX) * s + p.mX;
    const float bottom = (float(r.mY + r.mHeight) - p.mY) * s + p.mY;
    return Rect(int(left), int(top), int(right - left), int(bottom - top));
}

FPoint Element::GetRectOffset()
{
    const Rect r = GetRect();
    const FPoint p = GetPosition();
    return FPoint(float(int(p.mX - float(r.mX))), float(int(p.mY - float(r.mY))));
}

void Element::SetRectPosition(int x, int y)
{
    const Rect r = GetRect();
    const FPoint p = GetPosition();
    // The corner's offset is measured before the move and taken from the target: with corner 90
    // and position 100 it is -10, so x = 50 moves the position to 60. This relies on the rectangle
    // moving with the position.
    SetPosition(float(x - int(float(r.mX) - p.mX)), float(y - int(float(r.mY) - p.mY)));
}

void Element::SetScaledRectPosition(int x, int y)
{
    const Rect r = GetScaledRect();
    const FPoint p = GetPosition();
    SetPosition(float(x - int(float(r.mX) - p.mX)), float(y - int(float(r.mY) - p.mY)));
}

} // namespace Kova
