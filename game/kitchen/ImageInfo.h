#pragma once
// A picture part of a machine: a strip of cels placed at a screen position,
// with the rules that turn a fill's progress into the cel to draw (a plain
// run, a countdown, or an intro, a loop stretched to fit and an outro).

#include "KovaAppFramework/graphics/Rect.h"
#include "OruLib/RefCount.h"

namespace Kova {

class Graphics;
class Image;

class ImageInfo : public RefCount
{
public:
    /// No picture, one cel, no loop.
    ImageInfo() = default;
    /// A strip at (x, y) with the cel count (also given to the picture's grid)
    /// and the loop [loopFirst, loopEnd); see SetLoop.
    ImageInfo(Image* image, int x, int y, int cels, int loopFirst, int loopEnd, bool showWhenIdle);

    /// Sets the cel count and gives it to the picture's grid along its strip.
    void SetCelCount(int cels);
    /// -1 first keeps no loop; -1 end means the cel count; first >= end clears both.
    void SetLoop(int first, int end);
    /// The whole picture with fewer than 2 cels, else cel 0, at (mX, mY).
    void Draw(Graphics& g) const;
    /// The cel when it is a cel of the strip (0 <= cel < mCelCount).
    void DrawCel(Graphics& g, int cel) const;
    /// Cel n modulo the cel count.
    void DrawCelWrapped(Graphics& g, int n) const;
    /// Cel (int)(count * f), at most the last.
    void DrawFraction(Graphics& g, float f) const;
    /// That part of the picture at (mX, mY).
    void DrawPart(Graphics& g, const Rect& part) const;
    /// The cel for tick t of a progress of `total` ticks; -1 when nothing is drawn.
    [[nodiscard]] int ProgressCel(int t, int total) const;
    /// Draws ProgressCel(t, total) when there is one.
    void DrawProgress(Graphics& g, int t, int total) const;
    /// Cel 0's rectangle at (mX, mY); empty (width -1) without a picture.
    [[nodiscard]] Rect GetRect() const;
    /// Grows the rectangle to include this part; a rectangle of negative width
    /// is replaced. A part without a picture adds nothing.
    void AddToRect(Rect& rect) const;
    /// Moves the part.
    void MoveBy(int dx, int dy)
    {
        mX += dx;
        mY += dy;
    }

    bool mShowWhenIdle = false; ///< the owner draws cel 0 while idle
    int mSpeed = 60;            ///< cels per 100 ticks in loop and reverse mode
    Image* mImage = nullptr;    ///< not owned (a resource global)
    int mCelCount = 1;
    bool mReverse = false;      ///< the cels count down from the end
    int mLoopFirst = -1;        ///< -1 = no loop
    int mLoopEnd = -1;          ///< exclusive
    int mLeadTicks = 0;         ///< ticks cut from the end of the progress length
    int mX = 0;
    int mY = 0;
};

/// The part's picture (cel 0) in the shadow colour, while shadows are on.
void DrawShadowAnim(Graphics& g, const ImageInfo& info);

} // namespace Kova
