// The game's dialog skin: the sparkles placed once at the first size with
// room for them and kept in the side margins of every size, the dialog
// without decorations, the robots beside a title, the title too wide for the
// screen, the button font under localisation, and the layout of the skin's
// list box and scroll bar.

#include "game/app/MyApp.h"
#include "game/app/MyDialogSkin.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "KovaAppFramework/widgets/controls/EditWidget.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"
#include "KovaAppFramework/widgets/controls/Listbox.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"
#include "KovaAppFramework/widgets/controls/SimpleScrollbar.h"
#include "KovaAppFramework/widgets/controls/ScrollbuttonWidget.h"
#include "OruLib/TextUtil.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/app/GameUiSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;
using KovaTest::MakeSolidImage;

// Builds dialogs and controls through the game's skin and checks their fields, positions and drawn
// pixels. Pictures are plain colours of known sizes, so the expected numbers can be worked out
// from SetUp: a changed picture size there moves the results in the tests below. The two robot
// colours differ from those of the other pictures, which lets a test find a robot by counting
// pixels or by reading one. Some tests swap in fonts from the game's data and are skipped when the
// build made none.
constexpr uint32_t kRobotLeft = 0xFF00C000;
constexpr uint32_t kRobotRight = 0xFFC000C0;

// Adds nothing to the base class; it stands in where the list box factory takes a listener and the
// test has no interest in the notices.
class SilentListListener : public ListListener {};

/// The skin over pictures and fonts made by the test.
class MyDialogSkinTest : public ::testing::Test {
protected:
    // Fonts and pictures are in place before the skin is made. The seed comes last, so the random
    // sparkles of a test start from the same state whatever ran before.
    void SetUp() override
    {
        for (ResourceId id : {FONT_SMALL_ID, FONT_LABEL_ID, FONT_TITLE_ID, FONT_LABEL_SMALL_ID,
                              FONT_MAINMENU_BUTTON_ID})
            mFonts.Set(mHost, id);
        Picture(IMAGE_DIALOG_BACK_ID, 30, 30, 0xFFFFF6E0);
        Picture(IMAGE_DIALOG_BUTTON_ID, 120, 120, 0xFF3A9AE0);
        Picture(IMAGE_SLIDER_BAR_ID, 30, 12, 0xFF808080);
        Picture(IMAGE_SLIDER_ID, 24, 24, 0xFFE0402A);
        Picture(IMAGE_CHECKBOX_ID, 52, 26, 0xFFFFFFFF)->mNumCols = 2;
        Picture(IMAGE_DIALOG_INNER_WINDOW_ID, 48, 48, 0xFFFFFFFF);
        // Six columns make cells of 120 / 6 = 20 by 20 pixels. The overlap test relies on that
        // size, and the placement test on cell numbers 0 to 5.
        Picture(IMAGE_DIALOG_SPARKLE_ID, 120, 20, 0xFFFFF6A0)->mNumCols = 6;
        Picture(IMAGE_DIALOG_ROBO_LEFT_ID, 40, 40, kRobotLeft);
        Picture(IMAGE_DIALOG_ROBO_RIGHT_ID, 40, 40, kRobotRight);
        Picture(IMAGE_SCROLLBAR_BAR_ID, 10, 30, 0xFFC0C0C0);
        Picture(IMAGE_SCROLLBAR_THUMB_ID, 20, 30, 0xFFE0402A);
        // Two rows of 44 / 2 = 22 pixels: the upper for the normal arrow, the lower for the
        // pressed one.
        Picture(IMAGE_SCROLLBAR_UPARROW_ID, 22, 44, 0xFFE0402A)->mNumRows = 2;
        Picture(IMAGE_SCROLLBAR_DOWNARROW_ID, 22, 44, 0xFFE0402A)->mNumRows = 2;
        Picture(IMAGE_EDITBORDER_ID, 24, 24, 0xFFFFFFFF);
        mSkin = std::make_unique<KovaTest::ScopedSkin>(new MyDialogSkin());
        RandomSeed(1);
    }
    // Ends the skin's scope while the pictures and fonts are still there.
    void TearDown() override { mSkin.reset(); }

    // Returns the stored picture so that SetUp can give it columns or rows in the same statement.
    MemoryImage* Picture(ResourceId id, int w, int h, uint32_t argb)
    {
        return mPictures.Set(id, MakeSolidImage(w, h, argb));
    }
    static MyDialogSkinInst& Inst(SimpleDialog& dialog)
    {
        auto* inst = dynamic_cast<MyDialogSkinInst*>(dialog.mSkinInst.Get());
        EXPECT_NE(inst, nullptr);
        return *inst;
    }
    // Pixels of the colour in the dialog drawn at its size.
    static int CountColor(SimpleDialog& dialog, uint32_t argb)
    {
        // Drawn on opaque black, which is neither robot colour. The count takes exact matches of
        // all 32 bits, so a pixel blended with another colour is left out.
        auto image = MakeSolidImage(dialog.mWidth, dialog.mHeight, 0xFF000000);
        Graphics g(image.get());
        dialog.Draw(&g);
        const uint32_t* bits = image->GetBits();
        return static_cast<int>(std::count(bits, bits + dialog.mWidth * dialog.mHeight, argb));
    }

    KovaTest::TestFontHost mHost;
    KovaTest::ResourceFonts mFonts;
    KovaTest::ResourcePictures mPictures;
    // Declared last, so it is destroyed first, before the pictures, the fonts and the font host
    // above it.
    std::unique_ptr<KovaTest::ScopedSkin> mSkin;
};

TEST_F(MyDialogSkinTest, SparklesArePlacedOnceAtTheFirstSizeWithRoom)
{
    struct Step {
        int mWidth;
        int mHeight;
        size_t mSparkles;
    };
    // At most 160 wide or 180 high there is no room; after that they keep
    // their heights and pictures, and stand in the side margins of each size.
    const Step steps[] = {{160, 400, 0}, {400, 180, 0}, {161, 181, 2}, {600, 500, 2}, {100, 100, 2}};
    // One dialog goes through all the sizes, since the point is what it keeps from one to the
    // next. 160x400 fails on its width and 400x180 on its height; 161x181 is one pixel over both
    // limits and gets the pair, which even 100x100 then keeps.
    SimpleDialog dialog(1, false, DualString("Title"), DualString("Body"), DualString(), 3);
    std::vector<DialogSparkle> placed;
    for (const Step& step : steps) {
        dialog.Resize(0, 0, step.mWidth, step.mHeight);
        const auto& sparkles = Inst(dialog).mSparkles;
        ASSERT_EQ(sparkles.size(), step.mSparkles) << step.mWidth << "x" << step.mHeight;
        if (sparkles.empty())
            continue;
        if (placed.empty()) {
            placed = sparkles;
            for (const DialogSparkle& s : placed) {
                EXPECT_EQ(s.mY, 100);  // the range of heights is 1 pixel
                EXPECT_GE(s.mCell, 0);
                EXPECT_LT(s.mCell, 6);
            }
        }
        // The order in the list matters: the first sparkle stands at the left and the second at
        // the right. The left one stays put while the right one follows the width, from 161 to 600
        // to 100, less the inset.
        EXPECT_EQ(sparkles[0].mX, MyDialogSkinInst::kSparkleInset) << step.mWidth;
        EXPECT_EQ(sparkles[1].mX, step.mWidth - MyDialogSkinInst::kSparkleInset) << step.mWidth;
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(sparkles[i].mY, placed[i].mY);
            EXPECT_EQ(sparkles[i].mCell, placed[i].mCell);
        }
    }
}

TEST_F(MyDialogSkinTest, OwnSparklesStopTheRandomPlacement)
{
    SimpleDialog dialog(1, false, DualString("Title"), DualString("Body"), DualString(), 3);
    MyDialogSkinInst& inst = Inst(dialog);
    // Added before the first Resize. 400x400 has room for the random pair, so a list of one shows
    // that a sparkle already present stops the placement.
    inst.AddSparkle(100, 120, 3);
    dialog.Resize(0, 0, 400, 400);
    ASSERT_EQ(inst.mSparkles.size(), 1u);
    EXPECT_EQ(inst.mSparkles[0].mCell, 3);
    // The sparkle's cell is 20 x 20: boxes overlap while the centres are less than a cell apart.
    struct Case {
        int mX;
        int mY;
        bool mOverlaps;
    };
    // Measured from the sparkle at (100,120): (119,139) is 19 away both ways and overlaps, as does
    // (81,101) on the other side. (120,120) and (100,100) are exactly 20 away in one direction,
    // where the boxes touch without sharing a pixel, and this does not count.
    for (const Case& c : {Case{100, 120, true}, Case{119, 139, true}, Case{120, 120, false}, Case{100, 100, false},
                          Case{81, 101, true}})
        EXPECT_EQ(inst.SparkleOverlaps(c.mX, c.mY), c.mOverlaps) << c.mX << "," << c.mY;

    SimpleDialog other(2, false, DualString("Title"), DualString("Body"), DualString(), 3);
    // Must come before Resize, which would place the pair at this size.
    Inst(other).DisableSparkles();
    other.Resize(0, 0, 400, 400);
    EXPECT_TRUE(Inst(other).mSparkles.empty());
    EXPECT_FALSE(Inst(other).SparkleOverlaps(60, 100));
}

TEST_F(MyDialogSkinTest, RobotsAndSparklesByIdAndTitle)
{
    struct Case {
        int mId;
        const char* mTitle;
        bool mRobots;
        bool mSparkles;
    };
    // The same title under ids 1 and 7 shows that the id decides about both decorations; id 1 with
    // an empty title loses the robots and keeps the sparkles.
    const Case cases[] = {{1, "Title", true, true}, {7, "Title", false, false}, {1, "", false, true}};
    for (const Case& c : cases) {
        SimpleDialog dialog(c.mId, false, DualString(c.mTitle), DualString("Body"), DualString(), 3);
        dialog.Resize(0, 0, 500, 400);
        EXPECT_EQ(!Inst(dialog).mSparkles.empty(), c.mSparkles) << c.mId << " " << c.mTitle;
        EXPECT_EQ(CountColor(dialog, kRobotLeft) > 0, c.mRobots) << c.mId << " " << c.mTitle;
        EXPECT_EQ(CountColor(dialog, kRobotRight) > 0, c.mRobots) << c.mId << " " << c.mTitle;
        if (!c.mRobots)
            continue;
        // Beside the centred title, 15 pixels away from it, at y 40.
        auto image = MakeSolidImage(500, 400, 0xFF000000);
        Graphics g(image.get());
        dialog.Draw(&g);
        const int t = dialog.mTitleFont->StringWidth(dialog.mTitle);
        const int x = (500 - t) / 2;
        // A pixel's index is row * 500 + column. The left robot is 40 wide and ends 15 pixels
        // before the title, so it covers columns x - 55 to x - 16; these two lines read both ends
        // of its top row.
        EXPECT_EQ(image->GetBits()[40 * 500 + x - 15 - 40], kRobotLeft);
        EXPECT_EQ(image->GetBits()[40 * 500 + x - 16], kRobotLeft);
        EXPECT_EQ(image->GetBits()[40 * 500 + x + t + 15], kRobotRight);
        // The far corner of the right robot: columns run from x + t + 15 to x + t + 54 and rows
        // from 40 to 79, so this pixel and the one above pin down its place and size.
        EXPECT_EQ(image->GetBits()[79 * 500 + x + t + 54], kRobotRight);
    }
}

TEST_F(MyDialogSkinTest, DialogIsWidenedForItsTitle)
{
    SimpleDialog dialog(1, false, DualString("Short"), DualString(), DualString(), 3);
    // With an empty body the title alone sets the width, plus 48 + 48 + 80 = 176 pixels; a title
    // 100 pixels wide would make a dialog of 276. The other width tests use the same 176.
    EXPECT_EQ(dialog.mWidth, dialog.mTitleFont->StringWidth(dialog.mTitle) + 48 + 48 + 80);
    EXPECT_FALSE(Inst(dialog).mBigTitleFont);
}

TEST_F(MyDialogSkinTest, TitleTooWideSwitchesToTheMenuFontOnce)
{
#ifndef PELMORRA_TEST_DATA_DIR
    GTEST_SKIP() << "this build makes no game data";
#else
    // A narrower menu font than the title font, as in the game's data.
    mFonts.Set(mHost, FONT_TITLE_ID, PELMORRA_TEST_DATA_DIR "/fonts/label_big.txt");
    Font* menu = mFonts.Set(mHost, FONT_MAINMENU_BUTTON_ID, PELMORRA_TEST_DATA_DIR "/fonts/label_small.txt");
    // The reset ends the old skin's scope before the new one begins. With the assignment alone,
    // the new scope would be built first and the old one ended after it.
    mSkin.reset();
    mSkin = std::make_unique<KovaTest::ScopedSkin>(new MyDialogSkin());
    std::string words;
    // Adds words until the dialog would need at least 801 pixels, one more than the 800 of the
    // screen, which means a title of 625 or more in the title font.
    while (FONT_TITLE->StringWidth(DualString(words)) + 176 < 801)
        words += "Wide title ";
    const DualString title(words);
    // The case depends on the menu font being narrower; otherwise the switch could not be told
    // from the widths below.
    ASSERT_LT(menu->StringWidth(title), FONT_TITLE->StringWidth(title));
    SimpleDialog dialog(1, false, title, DualString(), DualString(), 3);
    EXPECT_TRUE(Inst(dialog).mBigTitleFont);
    EXPECT_EQ(dialog.mTitleFont->StringWidth(title), menu->StringWidth(title));
    EXPECT_EQ(dialog.mWidth, menu->StringWidth(title) + 176);

    // Still too wide in the menu font: widened beyond the screen's width.
    words += words;
    // The doubled text is too wide for the menu font as well. There is no further font to fall
    // back on, so the width grows past 800 instead of being cut to it.
    SimpleDialog wide(1, false, DualString(words), DualString(), DualString(), 3);
    EXPECT_TRUE(Inst(wide).mBigTitleFont);
    EXPECT_GT(wide.mWidth, 800);
    EXPECT_EQ(wide.mWidth, menu->StringWidth(DualString(words)) + 176);
#endif
}

TEST_F(MyDialogSkinTest, ButtonFontUnderLocalisation)
{
#ifndef PELMORRA_TEST_DATA_DIR
    GTEST_SKIP() << "this build makes no game data";
#else
    struct Case {
        bool mLocalize;
        bool mExplicit;
        Font* mExpected;
    };
    Font* big = mFonts.Set(mHost, FONT_TITLE_ID, PELMORRA_TEST_DATA_DIR "/fonts/label_big.txt");
    Font* small = mFonts.Set(mHost, FONT_LABEL_SMALL_ID, PELMORRA_TEST_DATA_DIR "/fonts/label_small.txt");
    // A font passed by the caller wins with localisation on or off. Without one, localisation
    // chooses between the small label font and the normal one.
    const Case cases[] = {{false, false, FONT_LABEL}, {true, false, small}, {true, true, big}, {false, true, big}};
    const bool saved = gLocalize;
    const DualString label("Some label");
    for (const Case& c : cases) {
        gLocalize = c.mLocalize;
        std::unique_ptr<DialogButton> button(
            gDialogSkin->MakeButton(1, nullptr, label, c.mExplicit ? big : nullptr));
        // Fonts are compared by the width they give the label, not by pointer, so the fonts in the
        // table need different widths for the check to tell them apart.
        EXPECT_EQ(button->mFont->StringWidth(label), c.mExpected->StringWidth(label))
            << c.mLocalize << " " << c.mExplicit;
        EXPECT_EQ(button->mTextOffsetY, -3);
        EXPECT_EQ(button->mPressOffsetY, 2);
    }
    // The switch is a global, so later tests need its old value back. The checks in the loop are
    // EXPECTs, which carry on after a failure, and so this line is still reached.
    gLocalize = saved;
#endif
}

TEST_F(MyDialogSkinTest, ListboxStandsInsideItsFrame)
{
    SilentListListener listener;
    std::unique_ptr<Listbox> listbox(gDialogSkin->MakeListbox(3, &listener));
    const int w = 20;  // the thumb picture's width
    // The positions below are worked out from this width, so a wrong one ends the test here.
    ASSERT_EQ(listbox->mScrollbar->mWidth, w);
    listbox->Resize(0, 0, 200, 150);
    ListWidget* list = listbox->mList;
    EXPECT_EQ(list->mX, 9);
    EXPECT_EQ(list->mY, 10);
    EXPECT_EQ(list->mHeight, 150 - 22);
    // The bar stands 11 pixels inside the right edge: 200 - 20 - 11 = 169. Its height and the
    // list's are both 150 - 22 = 128.
    EXPECT_EQ(listbox->mScrollbar->mX, 200 - w - 11);
    EXPECT_EQ(listbox->mScrollbar->mY, 10);
    EXPECT_EQ(listbox->mScrollbar->mHeight, 150 - 22);
    // Whether an empty list shows its bar is left open: the list is 180 wide without it and 180 -
    // 20 = 160 beside it.
    EXPECT_EQ(list->mWidth, listbox->mScrollbar->mVisible ? 180 - w : 180);
    for (int i = 0; i < 40; ++i)
        list->AddLine(DualString("line"), false);
    // The same size again, to lay the box out anew now that 40 lines need the bar. The assertion
    // that follows makes sure the narrow case is really the one measured.
    listbox->Resize(0, 0, 200, 150);
    ASSERT_TRUE(listbox->mScrollbar->mVisible);
    EXPECT_EQ(list->mWidth, 180 - w);
}

TEST_F(MyDialogSkinTest, ScrollbarPicturesAndArrowAreas)
{
    std::unique_ptr<ScrollbarWidget> made(gDialogSkin->MakeScrollbar(0, nullptr));
    // The factory returns the base type, while the insets, margins and arrow rectangles are read
    // through SimpleScrollbar. The bar pointer only borrows; made keeps the ownership.
    auto* bar = dynamic_cast<SimpleScrollbar*>(made.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->mWidth, 20);
    // The 10-pixel track centred under the 20-pixel thumb.
    EXPECT_EQ(bar->mTrackInsets, Rect(5, 0, 5, 0));
    EXPECT_EQ(bar->mMinThumbSize, 20);
    // The track leaves 22 pixels free at the top and at the bottom, the height of one arrow cell.
    EXPECT_EQ(bar->mTrackMargins, Rect(0, 22, 0, 22));
    EXPECT_EQ(bar->mUpButtonRect, Rect(5, 2, 38, 34));
    EXPECT_EQ(bar->mDownButtonRect, Rect(5, -20, 38, 34));
    for (ButtonWidget* arrow : {static_cast<ButtonWidget*>(bar->mUpButton.get()),
                                static_cast<ButtonWidget*>(bar->mDownButton.get())}) {
        // The rectangles pick a cell of the 22 by 44 arrow picture: the upper one at rest, the
        // lower one, starting at y 22, while pressed.
        EXPECT_EQ(arrow->mNormalRect, Rect(0, 0, 22, 22));
        EXPECT_EQ(arrow->mDownRect, Rect(0, 22, 22, 22));
        EXPECT_TRUE(arrow->mHandCursor);
        EXPECT_EQ(arrow->mImageOffsetX, 8);
    }
    EXPECT_EQ(bar->mUpButton->mImageOffsetY, 8);
    EXPECT_EQ(bar->mDownButton->mImageOffsetY, 4);
}

TEST_F(MyDialogSkinTest, EditFieldIsLargerForItsBorder)
{
    // A field from the base skin serves as the yardstick, so the checks state the difference of 2
    // pixels on each side and still hold if the base insets change.
    std::unique_ptr<EditWidget> plain(DialogSkin().MakeEditWidget(0, nullptr));
    std::unique_ptr<EditWidget> edit(gDialogSkin->MakeEditWidget(0, nullptr));
    EXPECT_EQ(edit->mBorderImage, IMAGE_EDITBORDER);
    EXPECT_EQ(edit->mHeight, FONT_LABEL->GetHeight() + 8);
    EXPECT_EQ(edit->mTextInsets.mLeft, plain->mTextInsets.mLeft + 2);
    EXPECT_EQ(edit->mTextInsets.mTop, plain->mTextInsets.mTop + 2);
    EXPECT_EQ(edit->mTextInsets.mRight, plain->mTextInsets.mRight + 2);
    EXPECT_EQ(edit->mTextInsets.mBottom, plain->mTextInsets.mBottom + 2);
}

} // namespace
