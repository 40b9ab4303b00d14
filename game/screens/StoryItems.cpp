/*
 * Turns parsed story elements into items ready for drawing. A bubble gets its final size and place
 * once, when it is made, whereas narration is placed at drawing time because that depends on the
 * size of the panel's picture. Both measure through MeasureStoryText, which uses the line spacing
 * that the drawing code uses too.
 */
#include "game/screens/StoryItems.h"

#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "game/progress/StoryElement.h"

#include <algorithm>

namespace Kova {

namespace {

/// The "px1" value that says no pointer was given.
constexpr int kNoPointer = -10;

// The element's attributes, where a malformed number reads as the default.
XMLNode LenientNode(const StoryElement& element)
{
    // A copy, so turning strict reading off leaves the parser's own element as it was.
    XMLNode node = element.mNode;
    node.mStrict = false;
    return node;
}

} // namespace

int MeasureStoryText(Font* font, int width, const DualString& text)
{
    Graphics g;
    g.SetFont(font);
    return g.MeasureWrappedHeight(width, text, kStoryLineSpacing);
}

StoryTextItem MakeStoryText(const StoryElement& element)
{
    const XMLNode node = LenientNode(element);
    StoryTextItem item;
    item.mText = element.mText;
    item.mX = node.GetAttrInt("x", 0);
    item.mY = node.GetAttrInt("y", 0);
    item.mWidth = node.GetAttrInt("width", 0);
    item.mColor = node.GetAttrInt("color", 0);
    item.mOutlineColor = node.GetAttrInt("outlinecolor", 0);
    item.mTint = node.GetAttrBool("tint", false);
    item.mValign = node.GetAttrInt("valign", 0);
    item.mJustify = node.GetAttrInt("justify", -1);
    return item;
}

StoryBubbleItem MakeStoryBubble(const StoryElement& element, Font* font)
{
    const XMLNode node = LenientNode(element);
    StoryBubbleItem item;
    item.mText = element.mText;
    item.mX = node.GetAttrInt("x", 0);
    item.mY = node.GetAttrInt("y", 0);
    item.mWidth = node.GetAttrInt("width", 300);
    item.mHeight = node.GetAttrInt("height", 0);
    item.mJustify = node.GetAttrInt("justify", 0);
    item.mValign = node.GetAttrInt("valign", -1);
    item.mPx1 = node.GetAttrInt("px1", kNoPointer);
    item.mPx2 = node.GetAttrInt("px2", 0);
    item.mPx3 = node.GetAttrInt("px3", 0);
    item.mPy = node.GetAttrInt("py", 0);
    const int middle = node.GetAttrInt("pymid", 0);

    // A positive "pymid" replaces "py" and, further down, "y" as well.
    if (middle > 0)
        item.mPy = middle;
    // A positive "py" without "px1" means a pointer on the left side.
    if (item.mPy > 0 && item.mPx1 == kNoPointer)
        item.mPx1 = -1;
    // A height from the file is kept. Otherwise a single line without top or bottom pointers gets
    // 10 pixels more than longer text and a 5 pixel shift, which centres it better in the bubble.
    if (item.mHeight == 0) {
        const int textHeight = MeasureStoryText(font, item.mWidth - 20, item.mText);
        if (item.mPx1 >= 0) {
            item.mHeight = textHeight + 11;
        } else if (textHeight > font->GetHeight()) {
            item.mHeight = textHeight + 11;
            item.mPx2 = 0;
        } else {
            item.mHeight = textHeight + 21;
            item.mPx2 = -5;
        }
    }
    // This needs the finished height: a middle of 150 and a height of 60 put the top at 120.
    if (middle > 0)
        item.mY = middle - item.mHeight / 2;
    else if (item.mPx1 < 0 && item.mPy == 0)
        item.mPy = item.mY + item.mHeight / 2;
    // Here y counts up from 300: with y 20 and height 60 the top lands at 220.
    if (item.mValign == 1)
        item.mY = 300 - item.mHeight - item.mY;
    return item;
}

StoryTextPlace PlaceStoryText(const StoryTextItem& item, int px, int w, int h, Font* font)
{
    StoryTextPlace place;
    // Zero reads as not given, so the text falls back to the margin, which is wider for tinted
    // text.
    place.mLeft = item.mX != 0 ? px + item.mX : px + (item.mTint ? 20 : 10);
    place.mTop = item.mY != 0 ? kStoryPanelTop + item.mY : (item.mTint ? 120 : kStoryPanelTop);
    const int rightLimit = px + w - (item.mTint ? 20 : 10);
    // Zero fills the room up to the right margin. A negative width on tinted text adds to the
    // text's own width: -30 on a text 200 wide gives 230, or the room if that is less.
    if (item.mWidth > 0 || (item.mWidth < 0 && !item.mTint))
        place.mBoxWidth = item.mWidth;
    else if (item.mWidth == 0)
        place.mBoxWidth = rightLimit - place.mLeft;
    else
        place.mBoxWidth = std::min(rightLimit - place.mLeft, font->StringWidth(item.mText) - item.mWidth);
    place.mHeight = MeasureStoryText(font, place.mBoxWidth, item.mText);
    if (item.mValign == 1) {
        const int base = (item.mTint && item.mY == 0) ? 120 : kStoryPanelTop;
        // Mirrors the top so that y counts up from the panel's bottom. Untinted, with y 0, h 318
        // and a text 40 high: 110 + 428 - 40 - 110 - 16 = 372, which ends 16 pixels above the
        // bottom at 428.
        place.mTop = base + (kStoryPanelTop + h) - place.mHeight - place.mTop + (item.mTint ? 0 : 5) - 16;
    }
    return place;
}

} // namespace Kova
