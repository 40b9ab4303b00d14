#pragma once
// A node of the widget tree that can be drawn, hit, hovered, pressed and
// focused. Screens, controls and dialogs derive from it.

#include <cstdint>
#include <vector>

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/widgets/WidgetContainer.h"
#include "OruLib/DualString.h"

namespace Kova {

class Image;

/// Layout bits of PlaceRelative, applied from the lowest upwards.
enum PlaceFlag : int {
    PlaceWidthFromRef = 0x1,
    PlaceHeightFromRef = 0x2,
    PlaceLeftAt = 0x10,
    PlaceTopAt = 0x20,
    PlaceWidthAt = 0x40,
    PlaceHeightAt = 0x80,
    PlaceAboveRef = 0x100,
    PlaceBelowRef = 0x200,
    PlaceRightOfRef = 0x400,
    PlaceLeftOfRef = 0x800,
    PlaceAlignLeft = 0x1000,
    PlaceAlignRight = 0x2000,
    PlaceAlignTop = 0x4000,
    PlaceAlignBottom = 0x8000,
    PlaceStretchToRefRight = 0x10000,
    PlaceStretchToRefLeft = 0x20000,
    PlaceStretchToRefTop = 0x40000,
    PlaceStretchToRefBottom = 0x80000,
    PlaceCenterX = 0x100000,
    PlaceCenterY = 0x200000
};

/// Shrinks an area by left, top, right, bottom.
struct Insets {
    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mBottom = 0;

    /// Adds the four deltas field by field.
    void Add(int left, int top, int right, int bottom)
    {
        mLeft += left;
        mTop += top;
        mRight += right;
        mBottom += bottom;
    }
    bool IsZero() const { return mLeft == 0 && mTop == 0 && mRight == 0 && mBottom == 0; }
};

/// Base class of every screen, control and dialog.
class Widget : public WidgetContainer {
public:
    Widget() = default;
    ~Widget() override = default;

    /// Called after BringToFront, SendToBack, MoveBehind, MoveInFront.
    virtual void OrderChanged() {}
    virtual void SetVisible(bool visible);
    /// Replaces the colour table with count opaque (r, g, b) triples.
    virtual void SetColors(const int* rgb, int count);
    /// Replaces the colour table with count (r, g, b, a) quadruples.
    virtual void SetColorsRGBA(const int* rgba, int count);
    virtual void SetColor(int index, const Color& color);
    /// The entry, or opaque black past the end.
    virtual const Color& GetColor(int index);
    /// The entry, or fallback past the end.
    virtual Color GetColor(int index, const Color& fallback);
    virtual void SetDisabled(bool disabled);
    /// Shows the hand (true) or the arrow cursor.
    virtual void ShowHandCursor(bool hand);
    virtual void Resize(int x, int y, int w, int h);
    virtual void Resize(const Rect& rect) { Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }
    virtual void Move(int x, int y) { Resize(x, y, mWidth, mHeight); }
    virtual bool AcceptsFocus() { return mWantsFocus; }
    virtual void DrawDeferred(Graphics* /*g*/) {}
    /// The form the manager calls.
    virtual void DrawDeferred(Graphics* g, int /*priority*/) { DrawDeferred(g); }
    virtual void DrawPage(Graphics* /*g*/, int /*pageSet*/, int /*page*/) {}
    virtual void GotFocus() { mHasFocus = true; }
    virtual void LostFocus() { mHasFocus = false; }
    virtual void KeyChar(uint16_t /*ch*/) {}
    /// Tab moves the focus to mTabNext (mTabPrev with Shift held).
    virtual void KeyDown(int keyCode);
    virtual void KeyUp(int /*keyCode*/) {}
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    virtual void MouseMove(int /*x*/, int /*y*/) {}
    /// clickCount: negative = right button, 3 = middle, else left with that many clicks.
    virtual void MouseDown(int x, int y, int clickCount);
    /// button 0 left, 1 right, 2 middle.
    virtual void MouseDown(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/) {}
    virtual void MouseUp(int /*x*/, int /*y*/) {}
    virtual void MouseUp(int x, int y, int clickCount);
    virtual void MouseUp(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/) {}
    virtual void MouseDrag(int /*x*/, int /*y*/) {}
    /// Forwards to mWheelTarget when set.
    virtual void MouseWheel(int delta);
    /// Refines hit tests (for example by pixels).
    virtual bool IsHitAt(int /*x*/, int /*y*/) { return true; }
    virtual void SetHovered(bool hovered) { mHovered = hovered; }
    virtual void SetPressed(bool pressed) { mPressed = pressed; }
    /// Draws the text centred across the widget with its baseline at y; answers the text's box.
    virtual Rect DrawCenteredLine(Graphics* g, int y, const DualString& text);
    /// The same line over its shadow: the text in shadowColor moved by shadowOffset, then in
    /// textColor (left set); answers the box of both.
    virtual Rect DrawCenteredLine(Graphics* g, int y, const DualString& text, const Color& textColor,
                                  const Color& shadowColor, const Point& shadowOffset);
    /// Graphics::DrawStringJustified (colour codes per WidgetColorCodesDefault, a code's end restoring
    /// the current colour); answers the width drawn or measured.
    virtual int DrawStringJustified(Graphics* g, const DualString& text, int x, int y, int width, int justification,
                                    bool draw, int first, int length);
    /// Word-wraps the text into the area (colour codes per WidgetColorCodesDefault); answers the height.
    virtual int DrawWordWrapped(Graphics* g, const Rect& area, const DualString& text, int lineSpacing,
                                int justification);
    /// The height DrawWordWrapped would take at this width.
    virtual int MeasureWordWrappedHeight(Graphics* g, int width, const DualString& text, int lineSpacing);
    /// Digits of n (1 for anything below 10).
    virtual int CountDigits(int n);
    /// Draws a number from 0 upwards from a strip of the ten digits 0 to 9 in
    /// equal cells, the most significant digit at x, each next one a cell plus
    /// spacing further right.
    virtual void DrawNumberFromStrip(Graphics* g, int number, int x, int y, Image* digitStrip, int spacing);
    /// Inside the rectangle, in the parent's coordinates.
    virtual bool Contains(int x, int y);
    /// Inside the rectangle shrunk by mInsets.
    virtual bool ContainsInsideInsets(int x, int y);

    /// Asks the manager to call DrawDeferred after this frame's normal drawing.
    void RequestDeferredDraw(int priority);
    /// Positions and sizes the widget from PlaceFlag bits against a parent or sibling.
    void PlaceRelative(int placeFlags, Widget* reference, int x, int y, int w, int h);
    /// The index is in the table and its alpha is above 0.
    bool HasColor(int index) const;

    /// Whether the text helpers above interpret colour codes.
    static bool WidgetColorCodesDefault;

    bool mVisible = true;
    bool mAcceptsMouse = true;
    bool mDisabled = false;
    bool mHasFocus = false;
    bool mPressed = false;
    bool mHovered = false;
    std::vector<Color> mColors;
    Insets mInsets;
    bool mHandCursor = false;
    bool mWantsFocus = false;
    Widget* mTabPrev = nullptr;
    Widget* mTabNext = nullptr;
    Widget* mWheelTarget = nullptr;
};

} // namespace Kova
