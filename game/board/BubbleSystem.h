#pragma once
// Fizz: bubbles rising inside a rectangle (soda cups and drink machines).
// Its random numbers come from the C library's rand, not from the game's
// generator, so that fizz never changes the order generation.

#include "OruLib/RefCount.h"

#include <vector>

namespace Kova {

class Graphics;

class BubbleSystem : public RefCount
{
public:
    /// A rectangle kept filled with the given numbers of small and big bubbles.
    BubbleSystem(int x, int y, int width, int height, int smallCount, int bigCount, float riseBase, float riseRange,
                 int greyBase, int greyRange);
    ~BubbleSystem() override = default;

    /// Every bubble additively in its grey.
    virtual void Draw(Graphics& g);
    /// Bubbles rise and sway; those at the top go, new ones start at the bottom.
    virtual void Update();
    /// Shifts the rectangle and every bubble.
    void Move(int dx, int dy);

    struct Bubble
    {
        float mX = 0;
        float mY = 0;
        float mRise = 0; ///< negative: upwards
        bool mBig = false;
        int mGrey = 0;
        int mPhase = 0;
    };

    std::vector<Bubble> mBubbles;
    int mBigTarget;
    int mSmallTarget;
    int mGreyBase;
    int mGreyRange;
    float mRiseBase;
    float mRiseRange;
    int mBigCount = 0;
    int mSmallCount = 0;
    int mX;
    int mY;
    int mWidth;
    int mHeight;

private:
    void Spawn(bool big, bool anywhere);
};

} // namespace Kova
