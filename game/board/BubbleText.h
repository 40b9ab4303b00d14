#pragma once
// A speech bubble with a text, rendered once into a cached picture and shown
// with a pop-in and a shrinking close (tutorial hints, map buildings).

#include "OruLib/RefCount.h"

#include <memory>
#include <string>

namespace Kova {

class Graphics;
class MemoryImage;

class BubbleText : public RefCount
{
public:
    BubbleText();
    ~BubbleText() override;

    /// Sets the text and box (height 0 measures it) and renders the picture.
    /// Sizes are kept within 0..800 x 0..600: a negative size gives an empty box.
    void SetText(const std::string& text, int x, int y, int width, int height);
    /// Moves the top-left corner; the centre follows.
    void SetPosition(int x, int y);
    /// Moves the centre; the top-left corner follows.
    void SetCenter(int x, int y);
    void Offset(int dx, int dy);
    /// Starts showing after n ticks.
    void SetDelay(int n) { mAge = -n; }
    void Update() { ++mAge; }
    /// Starts the closing animation (at once when not yet shown).
    void Close();
    bool IsFinished() const { return mEndTime > 0 && mAge >= mEndTime; }
    bool IsAnimating() const;
    /// The picture scaled by the pop-in or close about the centre.
    void Draw(Graphics& g);
    /// The drawing scale of this tick: pop-in, 1, or the close; 0 draws nothing.
    float CurrentScale() const;

    bool mFade = true;
    int mEndTime = 0; ///< 0: open-ended
    bool mBigFont = true;
    std::unique_ptr<MemoryImage> mImage;
    int mJustify = 0;
    int mMaxWidth = 0; ///< 0: none
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    std::string mText;
    int mAge = 0;
    int mCenterX = 0;
    int mCenterY = 0;

private:
    void MeasureBox(int& width, int& height) const;
};

} // namespace Kova
