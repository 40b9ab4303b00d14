// The game's recurring buttons: pictures, labels and placement of the skin
// buttons, the arrow button's widening for long labels, and the colours the
// outlined and shadowed label buttons really draw with.

#include "game/app/GameButtons.h"
#include "game/app/MyApp.h"
#include "game/resources/StringIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "KovaAppFramework/widgets/controls/SimpleLabelButton.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/app/GameUiSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;
using KovaTest::MakeSolidImage;

// Makes each recurring button through its factory function and compares the picture, label,
// offsets and size it ends up with against expected values; the outlined and red-labelled ones are
// also drawn into a bitmap whose pixels are counted by colour. The fixture loads the strings once
// per suite, then gives every test its own fonts, pictures and skin. Factories that take no
// picture argument find theirs by resource id, so a test must register the picture before it calls
// the factory. The parameterised suites run one body over a table of cases, and each button is
// owned by the unique_ptr that receives it.
class NoListener : public ButtonListener {};

class GameButtonsTest : public ::testing::Test {
protected:
    // Runs once for each suite, including the parameterised suites derived from this fixture,
    // because the static function is inherited. The expected labels come from the same string
    // table the buttons read.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(GameStrings::TryLoad(KOVA_TEST_DIR "/../data/properties/strings.xml"));
    }
    void SetUp() override
    {
        mLabelFont = mFonts.Set(mHost, FONT_LABEL_ID);
        mSmallFont = mFonts.Set(mHost, FONT_SMALL_ID);
        // The language font is a global that outlives the fixture, so the exchange keeps the
        // previous pointer for TearDown to put back. Without that, later tests would go on using
        // this test's small font.
        mOldLanguageFont = gLanguageFont.exchange(mSmallFont);
    }
    void TearDown() override { gLanguageFont.store(mOldLanguageFont); }

    // A button picture of three equal rows, each w x h.
    Image* SetPicture(ResourceId id, int w, int h)
    {
        // The image is three times as tall as one row: w 70 and h 20 give a 70 x 60 picture, and
        // the tests then expect a button of 70 x 20.
        return mPictures.Set(id, MakeSolidImage(w, h * 3, 0xFF3A9AE0));
    }
    static std::string FontLabel(const DialogButton& button) { return button.mLabel.ToNarrow(); }

    // Declared before the fonts that are set up with it, so it is destroyed after them.
    KovaTest::TestFontHost mHost;
    KovaTest::ResourceFonts mFonts;
    KovaTest::ResourcePictures mPictures;
    KovaTest::ScopedSkin mSkin{new DialogSkinDef()};
    NoListener mListener;
    Font* mLabelFont = nullptr;
    Font* mSmallFont = nullptr;
    Font* mOldLanguageFont = nullptr;
};

// A picture 20 wide is narrower than any label plus 50, so the button must widen; one 400 wide has
// room for the label and keeps its own width. Both sides are tried with both widths.
struct ArrowCase {
    bool mLeft;
    int mPictureWidth;
    bool mWidened;  // the label plus 50 is wider than the picture
};

class ArrowButtonTest : public GameButtonsTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowButtonTest, PictureLabelAndWidth)
{
    const ArrowCase& c = GetParam();
    // Both pictures are registered in every case, so a factory that picked the wrong side would
    // return a valid but different pointer and fail the comparison.
    Image* left = SetPicture(IMAGE_DIALOG_BUTTON_LEFT_ID, c.mPictureWidth, 30);
    Image* right = SetPicture(IMAGE_DIALOG_BUTTON_RIGHT_ID, c.mPictureWidth, 30);
    std::unique_ptr<DialogButton> button(MakeArrowButton(4, &mListener, c.mLeft));
    EXPECT_EQ(button->mComponentImage, c.mLeft ? left : right);
    EXPECT_EQ(button->mId, 4);
    EXPECT_EQ(button->mLabel, GameStrings::Get(c.mLeft ? StringId::kArrowLeft : StringId::kArrowRight));
    // The offset is mirrored: the left button's label moves 5 to the right, the right button's 5
    // to the left.
    EXPECT_EQ(button->mTextOffsetX, c.mLeft ? 5 : -5);
    EXPECT_EQ(button->mTextOffsetY, -2);
    EXPECT_EQ(button->mPressOffsetY, 1);
    EXPECT_EQ(button->mHeight, 30);
    const int labelWidth = mLabelFont->StringWidth(button->mLabel);
    // An empty label would measure 0 and the width check would then say nothing about the text.
    ASSERT_GT(labelWidth, 0);
    // With a label 60 wide, a picture of 20 gives a button of 110, while a picture of 400 stays
    // 400.
    EXPECT_EQ(button->mWidth, c.mWidened ? labelWidth + 50 : c.mPictureWidth);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrowButtonTest,
                         ::testing::ValuesIn(std::vector<ArrowCase>{
                             {true, 20, true},
                             {false, 20, true},
                             {true, 400, false},
                             {false, 400, false},
                         }));

struct MenuButtonCase {
    const char* mName;
    // The factories share this signature, which lets one test body serve them all; the id and
    // listener are supplied by the test.
    DialogButton* (*mMake)(int, ButtonListener*);
    ResourceId mPicture;
    int mLabel;
    int mTextOffsetY;
    int mX;
    int mY;
};

class MenuButtonTest : public GameButtonsTest, public ::testing::WithParamInterface<MenuButtonCase> {};

TEST_P(MenuButtonTest, PictureLabelFontAndPlace)
{
    const MenuButtonCase& c = GetParam();
    Image* picture = SetPicture(c.mPicture, 70, 20);
    std::unique_ptr<DialogButton> button(c.mMake(9, &mListener));
    EXPECT_EQ(button->mComponentImage, picture) << c.mName;
    EXPECT_EQ(button->mLabel, GameStrings::Get(c.mLabel)) << c.mName;
    EXPECT_EQ(button->mTextOffsetY, c.mTextOffsetY) << c.mName;
    EXPECT_EQ(button->mPressOffsetY, 1) << c.mName;
    EXPECT_EQ(button->mX, c.mX) << c.mName;
    EXPECT_EQ(button->mY, c.mY) << c.mName;
    EXPECT_EQ(button->mWidth, 70) << c.mName;
    EXPECT_EQ(button->mHeight, 20) << c.mName;
    // Both fonts are the small one here (the board's is the language font).
    ASSERT_NE(button->mFont, nullptr);
    // Compared by measured width and not by pointer, so a button that holds its own copy of the
    // font passes too.
    EXPECT_EQ(button->mFont->StringWidth(button->mLabel), mSmallFont->StringWidth(button->mLabel)) << c.mName;
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuButtonTest,
                         ::testing::ValuesIn(std::vector<MenuButtonCase>{
                             {"small menu", MakeSmallMenuButton, IMAGE_DIALOG_BUTTON_SMALL_ID,
                              StringId::kSmallMenuButton, 0, 708, 559},
                             {"board menu", MakeBoardMenuButton, IMAGE_DIALOG_BUTTON_TINY_ID,
                              StringId::kBoardMenuButton, -1, 737, 1},
                         }));

TEST_F(GameButtonsTest, SkinButtonIsTheCurrentSkinsButton)
{
    std::unique_ptr<DialogButton> button(MakeSkinButton(3, &mListener, DualString("Go")));
    EXPECT_EQ(button->mId, 3);
    EXPECT_EQ(button->mLabel.ToNarrow(), "Go");
    EXPECT_EQ(button->mComponentImage, gDialogSkin->mButtonImage.Get());
}

TEST_F(GameButtonsTest, FacebookButtonGetsIconAndLabel)
{
    // The icon has to be registered before SetupFacebookButton runs, since that call receives
    // nothing but the button.
    Image* icon = mPictures.Set(IMAGE_FACEBOOK_F_ID, MakeSolidImage(8, 8, 0xFF3B5998));
    std::unique_ptr<DialogButton> button(MakeSkinButton(1, &mListener, DualString("x")));
    SetupFacebookButton(button.get());
    EXPECT_EQ(button->mIcon, icon);
    EXPECT_EQ(button->mIconAdjustX, -8);
    EXPECT_EQ(button->mIconAdjustY, 3);
    // The label "x" given at creation must have been replaced.
    EXPECT_EQ(button->mLabel, GameStrings::Get(StringId::kSocialButton));
}

TEST_F(GameButtonsTest, ImageButtonTakesItsLooksAndSizeFromTheCels)
{
    struct Case {
        int mRows;
        bool mDisabledCel;
    };
    for (const Case c : {Case{3, false}, Case{4, true}}) {
        SCOPED_TRACE(c.mRows);
        // The image is declared before the button, so it is destroyed after the button that points
        // to it.
        auto image = MakeSolidImage(40, 16 * c.mRows, 0xFF3A9AE0);
        // The row count is set by hand because the helper is told only the overall size. The
        // height divided by the rows gives one cel: 48 / 3 and 64 / 4 are both 16.
        image->mNumRows = c.mRows;
        std::unique_ptr<DialogButton> button(MakeImageButton(6, &mListener, image.get()));
        EXPECT_EQ(button->mId, 6);
        EXPECT_EQ(button->mComponentImage, image.get());
        EXPECT_EQ(button->mNormalRect, Rect(0, 0, 40, 16));
        EXPECT_EQ(button->mOverRect, Rect(0, 16, 40, 16));
        EXPECT_EQ(button->mDownRect, Rect(0, 32, 40, 16));
        // Only a fourth row supplies a disabled cel, starting at 3 * 16 = 48; with three rows the
        // rectangle stays empty.
        EXPECT_EQ(button->mDisabledRect, c.mDisabledCel ? Rect(0, 48, 40, 16) : Rect());
        EXPECT_EQ(button->mWidth, 40);
        EXPECT_EQ(button->mHeight, 16);
        ASSERT_NE(button->mFont, nullptr);
        const DualString probe("Probe");
        EXPECT_EQ(button->mFont->StringWidth(probe), gDialogSkin->mControlFont->StringWidth(probe)) << "the skin's font";
    }
}

TEST_F(GameButtonsTest, PictureButtonHasNoLabelOffsetsOrShifts)
{
    Image* picture = SetPicture(IMAGE_DIALOG_BUTTON_SMALL_ID, 40, 16);
    std::unique_ptr<DialogButton> button(MakePictureButton(6, &mListener, picture, mLabelFont));
    EXPECT_EQ(button->mId, 6);
    EXPECT_EQ(button->mComponentImage, picture);
    EXPECT_TRUE(button->mLabel.IsEmpty());
    ASSERT_NE(button->mFont, nullptr);
    EXPECT_EQ(button->mFont->GetHeight(), mLabelFont->GetHeight());
    // Unlike the arrow and menu buttons, this one neither shifts its text nor moves when pressed.
    EXPECT_EQ(button->mTextOffsetX, 0);
    EXPECT_EQ(button->mTextOffsetY, 0);
    EXPECT_EQ(button->mPressOffsetX, 0);
    EXPECT_EQ(button->mPressOffsetY, 0);
}

TEST_F(GameButtonsTest, CellButtonTakesACellPerStateWhenThePictureHasThem)
{
    struct Case {
        int mRows;
        int mOverRow;
        int mDownRow;
    };
    // With one row every state shows row 0; with two, hovered and pressed share row 1; from three
    // on, pressed has row 2 to itself. A fourth row changes none of these three rectangles.
    for (const Case& c : {Case{1, 0, 0}, Case{2, 1, 1}, Case{3, 1, 2}, Case{4, 1, 2}}) {
        std::unique_ptr<MemoryImage> picture = MakeSolidImage(30, 10 * c.mRows, 0xFF3A9AE0);
        picture->mNumRows = c.mRows;
        std::unique_ptr<DialogButton> button(MakeCellButton(8, &mListener, picture.get()));
        EXPECT_EQ(button->mId, 8);
        EXPECT_EQ(button->mButtonImage, picture.get());
        EXPECT_EQ(button->mOverImage, picture.get());
        EXPECT_EQ(button->mDownImage, picture.get());
        EXPECT_EQ(button->mNormalRect, Rect(0, 0, 30, 10)) << c.mRows;
        EXPECT_EQ(button->mOverRect, Rect(0, 10 * c.mOverRow, 30, 10)) << c.mRows;
        EXPECT_EQ(button->mDownRect, Rect(0, 10 * c.mDownRow, 30, 10)) << c.mRows;
        EXPECT_EQ(button->mWidth, 30);
        EXPECT_EQ(button->mHeight, 10);
    }
    // A null picture is accepted and still yields a button, just one without an image.
    std::unique_ptr<DialogButton> bare(MakeCellButton(1, &mListener, nullptr));
    EXPECT_EQ(bare->mButtonImage, nullptr);
}

// The test font is small and smoothed, so colours are told apart by kind.
bool IsDarkGrey(uint32_t p)
{
    // Red and green must match exactly, while blue may exceed green by up to 15, which leaves room
    // for the blue background showing through smoothed edges. 0x383838 passes; the plain
    // background 0x0000FF fails because its red is below 0x28.
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r == g && b - g < 16 && r >= 0x28 && r <= 0x48;
}
bool IsRedOnBlue(uint32_t p)
{
    // Blue is left out of the test because the background supplies it. White and the bare
    // background both have equal red and green, so neither counts.
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF;
    return r - g >= 0x60;
}
bool IsWhite(uint32_t p)
{
    return (p & 0xFFFFFF) == 0xFFFFFF;
}
bool IsPureRed(uint32_t p)
{
    // Stricter than the red-on-blue test: blue is limited as well, so only pixels almost fully
    // covered by red text count.
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r >= 0xC0 && g <= 0x50 && b <= 0x50;
}

// Pixels of a kind in the button drawn over a blue background.
int CountPixels(SimpleLabelButton& button, bool hovered, bool (*kind)(uint32_t))
{
    // The bitmap is exactly the button's size and starts out opaque blue, so pixels the button
    // leaves alone match none of the kinds above.
    auto image = MakeSolidImage(button.mWidth, button.mHeight, 0xFF0000FF);
    Graphics g(image.get());
    // Set on every call, because the same button is drawn several times and keeps the state of the
    // previous call.
    button.SetHovered(hovered);
    button.Draw(&g);
    int count = 0;
    const uint32_t* bits = image->GetBits();
    for (int i = 0; i < button.mWidth * button.mHeight; ++i)
        count += kind(bits[i]);
    return count;
}

TEST_F(GameButtonsTest, OutlinedButtonWidthAndColours)
{
    const DualString text("Play");
    std::unique_ptr<SimpleLabelButton> button(MakeOutlinedLabelButton(mLabelFont, 2, &mListener, text, 20));
    EXPECT_EQ(button->mId, 2);
    // The last factory argument is padding added to the measured text width.
    EXPECT_EQ(button->mWidth, mLabelFont->StringWidth(text) + 20);
    EXPECT_EQ(button->mHeight, mLabelFont->GetHeight());
    // The disabled text colour is left as the button had it.
    EXPECT_EQ(button->mTextColors[3].mAlpha, 0);
    // Normal: a dark outline and no red; hovered: the outline turns red.
    EXPECT_GT(CountPixels(*button, false, IsDarkGrey), 10);
    EXPECT_EQ(CountPixels(*button, false, IsRedOnBlue), 0);
    EXPECT_GT(CountPixels(*button, false, IsWhite), 0);
    EXPECT_GT(CountPixels(*button, true, IsRedOnBlue), 10);
    EXPECT_EQ(CountPixels(*button, true, IsDarkGrey), 0);
    EXPECT_GT(CountPixels(*button, true, IsWhite), 0);
}

TEST_F(GameButtonsTest, ShadowedButtonFadesItsShadow)
{
    std::unique_ptr<SimpleLabelButton> button(
        MakeShadowedLabelButton(mLabelFont, 0, &mListener, DualString("Map"), 10, 128));
    EXPECT_EQ(button->mWidth, mLabelFont->StringWidth(DualString("Map")) + 10);
    EXPECT_EQ(button->mLayerMultName.ToNarrow(), "Shadow");
    // Only the first three states are checked; each must be white with the alpha passed to the
    // factory.
    for (int state = 0; state < 3; ++state) {
        // The mask drops the alpha byte, which is compared separately below.
        EXPECT_EQ(button->mLayerMultColors[state].ToInt() & 0xFFFFFF, 0xFFFFFFu) << state;
        EXPECT_EQ(button->mLayerMultColors[state].mAlpha, 128) << state;
    }
}

TEST_F(GameButtonsTest, RedLabelColoursLeaveTheDisabledTextColour)
{
    std::unique_ptr<SimpleLabelButton> button(MakeOutlinedLabelButton(mLabelFont, 0, &mListener, DualString("A"), 0));
    // An unusual colour in the disabled slot, so that any write to it would show; it must come
    // back as 0x010203.
    button->mTextColors[3] = Color(1, 2, 3);
    SetRedLabelColors(button.get());
    const uint32_t text[] = {0xFF0000, 0xFFFFFF, 0x808080, 0x010203};
    // Three entries against four text colours: the disabled state's layer colour is not checked.
    const uint32_t layer[] = {0xFFFFFF, 0xA00000, 0x800000};
    for (int state = 0; state < 4; ++state)
        EXPECT_EQ(button->mTextColors[state].ToInt() & 0xFFFFFF, text[state]) << state;
    for (int state = 0; state < 3; ++state)
        EXPECT_EQ(button->mLayerColors[state].ToInt() & 0xFFFFFF, layer[state]) << state;
    // Red text on the blue background.
    EXPECT_GT(CountPixels(*button, false, IsPureRed), 0);
}

} // namespace
