#pragma once
// The layout of a story panel's narration texts and speech bubbles: each
// element of the story file becomes an item with its attributes read
// leniently (a malformed number reads as the default), and a bubble's height,
// pointers and place are worked out from its text.

#include "KovaAppFramework/graphics/Rect.h"
#include "OruLib/DualString.h"

namespace Kova {

class Font;
class StoryElement;

/// Line spacing of every story text.
inline constexpr int kStoryLineSpacing = 17;
/// The panel area used when a panel has no picture.
inline constexpr int kStoryPanelWidth = 475;
inline constexpr int kStoryPanelHeight = 318;
/// The panel's top edge in the dialog.
inline constexpr int kStoryPanelTop = 110;

/// A narration text.
struct StoryTextItem {
    DualString mText;
    int mX = 0;
    int mY = 0;
    int mValign = 0;
    int mWidth = 0;
    int mColor = 0;        ///< 0xRRGGBB; 0 white
    int mOutlineColor = 0; ///< 0 black at alpha 150; -1 no shadow
    int mJustify = -1;
    bool mTint = false;
    Font* mFont = nullptr; ///< null: the story font
};

/// A speech bubble, in the bubble area's coordinates.
struct StoryBubbleItem {
    DualString mText;
    int mX = 0;
    int mY = 0;
    int mWidth = 300;
    int mHeight = 0;
    int mJustify = 0;
    int mPx1 = -10;
    int mPx2 = 0;
    int mPx3 = 0;
    int mPy = 0;
    int mValign = -1;
};

/// Where a narration text goes in the dialog: its wrapped block and height.
struct StoryTextPlace {
    int mLeft = 0;
    int mTop = 0;
    int mBoxWidth = 0;
    int mHeight = 0;
};

/// The text item of an element.
[[nodiscard]] StoryTextItem MakeStoryText(const StoryElement& element);
/// The bubble item of an element, measured with the font.
[[nodiscard]] StoryBubbleItem MakeStoryBubble(const StoryElement& element, Font* font);
/// Places a text over a panel at x px, w x h pixels, measured with the font.
[[nodiscard]] StoryTextPlace PlaceStoryText(const StoryTextItem& item, int px, int w, int h, Font* font);
/// The wrapped height of the text in the width with the story line spacing.
[[nodiscard]] int MeasureStoryText(Font* font, int width, const DualString& text);

} // namespace Kova
