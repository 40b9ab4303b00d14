// Drawing of the story dialog: the panel picture with its clock and frame,
// the bubbles and narration texts, and the ship scene of the ending.

#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/StoryDialog.h"

#include <numbers>

namespace Kova {

namespace {

/// Dark text on bubbles and tinted boxes.
constexpr uint32_t kBubbleText = 0x202020;
/// The bubble area's top in the dialog.
constexpr int kBubbleTop = 120;
/// The porthole shows from this panel of the last story on, first game only.
constexpr int kPortholeStory = 8;
// Panels count from 0, so this is the ninth one.
constexpr int kPortholePanel = 8;

// The frame around a panel of w x h at x px. The game's inner-window
// picture is an opaque box, so it goes under the panel as its mat.
void DrawPanelFrame(Graphics* g, int px, int w, int h)
{
    // The mat shows 9 pixels at the left and top and 12 at the right and bottom: a panel of 475 x
    // 318 gets a mat of 496 x 339.
    g->DrawImageTiledBox(Rect(px - 9, kStoryPanelTop - 9, w + 21, h + 21), IMAGE_DIALOG_INNER_WINDOW);
}

} // namespace

void StoryDialog::Draw(Graphics* g)
{
    SimpleDialog::Draw(g);
    DrawPanel(g);
}

// Without a picture the default area stands in, at x (600 - 475) / 2 = 62, so texts and bubbles
// still have a place. The ship scene takes another path, which draws bubbles but no narration
// texts.
void StoryDialog::DrawPanel(Graphics* g)
{
    if (mAliensEnding) {
        DrawAliens(g);
        return;
    }
    int w = kStoryPanelWidth;
    int h = kStoryPanelHeight;
    int px = (kWidth - w) / 2;
    if (mPanelImage) {
        w = mPanelImage->mWidth;
        h = mPanelImage->mHeight;
        px = (kWidth - w) / 2;
        DrawPanelFrame(g, px, w, h);
        g->DrawImage(mPanelImage, px, kStoryPanelTop);
        if (mShowClock) {
            // One full turn, negative so that the hands run clockwise. At 1300 minutes the hour
            // hand has made 1300 / 60 / 12 = 1.81 turns and the minute hand 21.67, which reads as
            // 9:40.
            constexpr double kTurn = -2.0 * std::numbers::pi;
            Image* hour = IMAGE_STORY_CLOCK_HOUR;
            Image* minute = IMAGE_STORY_CLOCK_MINUTE;
            // The last two arguments put the pivot at the middle of the hand's lower edge, so it
            // swings about its foot.
            g->DrawImageRotated(hour, float(px + 321), 129.0f, mClockTime / 60.0 * kTurn / 12.0,
                                float(hour->mWidth) / 2.0f, float(hour->mHeight));
            g->DrawImageRotated(minute, float(px + 322), 125.0f, mClockTime * kTurn / 60.0,
                                float(minute->mWidth) / 2.0f, float(minute->mHeight));
        }
    }
    g->SetFont(mBubbleFont.get());
    // Bubbles are laid out relative to this origin, while PlaceStoryText works in dialog
    // coordinates, so the shift is undone before the texts.
    g->Translate(px, kBubbleTop);
    for (const StoryBubbleItem& bubble : mBubbles)
        DrawBubble(g, bubble);
    g->Translate(-px, -kBubbleTop);
    for (const StoryTextItem& text : mTexts)
        DrawText(g, text, px, w, h);
}

void StoryDialog::DrawText(Graphics* g, const StoryTextItem& item, int px, int w, int h)
{
    Font* font = item.mFont ? item.mFont : FONT_MEDIUM;
    g->SetFont(font);
    // Measuring with FONT_MEDIUM also fits tinted text, because the bubble font is its duplicate
    // with only the outline recoloured.
    const StoryTextPlace place = PlaceStoryText(item, px, w, h, font);
    const Rect box(place.mLeft, place.mTop, place.mBoxWidth, place.mHeight);
    if (item.mTint) {
        // The box reaches 10 pixels past the text on both sides, 2 above it and 8 below it.
        g->DrawImageTiledBox(Rect(place.mLeft - 10, place.mTop - 2, place.mBoxWidth + 20, place.mHeight + 10),
                             IMAGE_STORY_SPEECHBUBBLE);
        g->SetColor(Color(kBubbleText));
        if (!item.mFont)
            g->SetFont(mBubbleFont.get());
    } else {
        // The shadow is the same text drawn first, 2 pixels right and down, so the real text lies
        // over it.
        if (item.mOutlineColor != -1) {
            g->SetColor(item.mOutlineColor == 0 ? Color(0, 0, 0, 150) : Color(uint32_t(item.mOutlineColor)));
            const Rect shadow(box.mX + 2, box.mY + 2, box.mWidth, box.mHeight);
            g->DrawStringWrapped(shadow, item.mText, kStoryLineSpacing, item.mJustify);
        }
        // Zero is taken for white, so a story can't ask for pure black with it.
        g->SetColor(item.mColor == 0 ? Color(0xFFFFFFu) : Color(uint32_t(item.mColor)));
    }
    g->DrawStringWrapped(box, item.mText, kStoryLineSpacing, item.mJustify);
}

// The sign of mPx1 selects the pointers. Positive values put up to three on the top or bottom
// edge, at each nonzero x: 100, 200, 0 draws two. Of the negative ones, -1 means left, -2 both
// sides and -3 right; -10 and 0 draw none.
void StoryDialog::DrawBubble(Graphics* g, const StoryBubbleItem& item)
{
    g->SetColor(Color(kBubbleText));
    g->DrawImageTiledBox(Rect(item.mX, item.mY, item.mWidth, item.mHeight), IMAGE_STORY_SPEECHBUBBLE);
    int textShift = 0;
    if (item.mPx1 > 0) {
        const bool onTop = item.mPy < 0;
        Image* pointer = onTop ? IMAGE_STORY_SPEECHBUBBLE_POINTER_UP : IMAGE_STORY_SPEECHBUBBLE_POINTER_DOWN;
        // The bottom pointer starts 8 pixels inside the bubble so that it covers the border; the
        // side pointers below overlap by 8 in the same way.
        const int y = onTop ? item.mY - 13 : item.mY + item.mHeight - 8;
        for (int x : {item.mPx1, item.mPx2, item.mPx3})
            if (x != 0)
                g->DrawImage(pointer, x - pointer->mWidth / 2, y);
    } else if (item.mPx1 < 0) {
        if (item.mPx1 == -1 || item.mPx1 == -2) {
            Image* left = IMAGE_STORY_SPEECHBUBBLE_POINTER_LEFT;
            g->DrawImage(left, item.mX + 8 - left->mWidth, item.mPy - left->mHeight / 2);
        }
        if (item.mPx1 == -2 || item.mPx1 == -3) {
            Image* right = IMAGE_STORY_SPEECHBUBBLE_POINTER_RIGHT;
            g->DrawImage(right, item.mX + item.mWidth - 8, item.mPy - right->mHeight / 2);
        }
        // With a negative mPx1, mPx2 is no position but a text shift: the -5 that MakeStoryBubble
        // sets for a single line moves it 5 pixels down.
        if (item.mPx2 < 0)
            textShift = -item.mPx2;
    }
    // The 10 pixels left free on each side match the width less 20 with which the height was
    // measured.
    const Rect box(item.mX + 10, item.mY + 2 + textShift, item.mWidth - 20, item.mHeight);
    g->DrawStringWrapped(box, item.mText, kStoryLineSpacing, item.mJustify);
}

void StoryDialog::DrawAliens(Graphics* g)
{
    Image* background = IMAGE_STORYEND_BACKGROUND;
    Image* space = IMAGE_STORYEND_SPACE;
    const int bx = (kWidth - background->mWidth) / 2;
    DrawPanelFrame(g, bx, background->mWidth, background->mHeight);
    // The saved state takes back both the shift and the clip at the end, so the scrolling picture
    // can't run over the rest of the dialog.
    g->PushState();
    g->Translate(bx, kStoryPanelTop);
    g->IntersectClip(0, 0, background->mWidth, background->mHeight);
    // Two copies a picture width apart make the scroll endless. With a width of 400 and a scroll
    // of 450, s is 50 and they start at 88 and -311; they overlap by one pixel, so no gap opens
    // between them.
    const int s = int(mSpaceScroll) % space->mWidth;
    g->DrawImage(space, s + 38, 27);
    g->DrawImage(space, s + 39 - space->mWidth, 27);
    // Drawn over the stars, so they show only where this picture lets them through.
    g->DrawImage(background, 0, 0);
    if (mStory == kPortholeStory && mPanel >= kPortholePanel && !mSecondGame)
        g->DrawImage(IMAGE_STORYEND_SAUCERWINDOW, 331, 21);
    for (const AnimHelper& eyes : mEyes)
        eyes.Draw(*g);
    // The origin here is the panel's own top, so a bubble stands 10 pixels higher than with the
    // same y over an ordinary picture.
    g->SetFont(mBubbleFont.get());
    for (const StoryBubbleItem& bubble : mBubbles)
        DrawBubble(g, bubble);
    g->PopState();
}

} // namespace Kova
