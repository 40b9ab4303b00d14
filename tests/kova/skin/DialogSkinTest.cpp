// The skin: the built-in look drawn in code, the cut of button strips, fonts
// and sounds handed to controls, owned and borrowed resources, and the
// lifetime of a replaced skin.

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/widgets/controls/ComboBox.h"
#include "KovaAppFramework/widgets/controls/ListListener.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"
#include "KovaAppFramework/widgets/controls/Listbox.h"
#include "KovaAppFramework/widgets/controls/ScrollbarWidget.h"
#include "KovaAppFramework/widgets/controls/SimpleLabel.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"
#include "tests/kova/skin/SkinTestSupport.h"

namespace KovaTest {
namespace {

using namespace Kova;

// Checks what the built-in skin draws, how a skin's makers pass images, fonts and sounds to new
// controls, and who deletes what. Pixel reads drawn images row by row; it works only for images
// that really are a MemoryImage and for points inside them. The makers cut the skin's button strip
// into rectangles and copy the skin's settings to the control. Skins are reference counted, so a
// replaced one lives on while a dialog holds it, and each resource slot records whether it owns
// its object.
uint32_t Pixel(Image* image, int x, int y)
{
    auto* memory = static_cast<MemoryImage*>(image);
    return memory->GetBits()[y * memory->GetWidth() + x];
}

TEST(DialogSkinDefTest, DrawsItsImagesInCode)
{
    RefHandle<DialogSkin> skin(new DialogSkinDef());
    ASSERT_NE(skin->mDialogBackImage.Get(), nullptr);
    EXPECT_EQ(skin->mDialogBackImage->mFilePath, "@DialogBack.png");
    // The outline is white at both corners and the middle is black, so the far corner shows that
    // the frame reaches column and row 99.
    EXPECT_EQ(Pixel(skin->mDialogBackImage, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(skin->mDialogBackImage, 99, 99), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(skin->mDialogBackImage, 50, 50), 0xFF000000u);
    // Three button cells: outline white, insides 0x404040, 0x808080, 0xFFFFFF.
    Image* button = skin->mButtonImage;
    EXPECT_EQ(button->GetWidth(), 33);
    EXPECT_EQ(button->GetHeight(), 72);
    const uint32_t insides[] = {0xFF404040u, 0xFF808080u, 0xFFFFFFFFu};
    // Cells are 72 / 3 = 24 high, so the samples lie in rows 10, 34 and 58. Column 32 is the last
    // of 33 and belongs to the outline.
    for (int cell = 0; cell < 3; ++cell) {
        EXPECT_EQ(Pixel(button, 10, cell * 24 + 10), insides[cell]) << cell;
        EXPECT_EQ(Pixel(button, 32, cell * 24 + 10), 0xFFFFFFFFu) << cell;
    }
    EXPECT_EQ(Pixel(skin->mSliderTrackImage, 0, 0), 0u); // outside the bar: transparent
    EXPECT_EQ(Pixel(skin->mSliderTrackImage, 5, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(skin->mSliderTrackImage, 5, 3), 0xFF808080u);
    EXPECT_EQ(Pixel(skin->mSliderThumbImage, 5, 5), 0xFF000080u);
    EXPECT_EQ(Pixel(skin->mSliderThumbImage, 23, 5), 0xFFFFFFFFu);
    // The built-in look has no image for these two and no click sound, so code that uses a skin
    // must cope with null images and a sound of -1.
    EXPECT_EQ(skin->mCheckboxImage.Get(), nullptr);
    EXPECT_EQ(skin->mListboxImage.Get(), nullptr);
    EXPECT_EQ(skin->mClickSoundId, -1);
    // Owned resources are deleted along with the skin.
    EXPECT_TRUE(skin->mTitleFont.IsOwned());
    EXPECT_TRUE(skin->mButtonImage.IsOwned());
}

TEST(DialogSkinDefTest, ButtonsGetTheDefaultLabelColours)
{
    RefHandle<DialogSkin> skin(new DialogSkinDef());
    ButtonLog log;
    std::unique_ptr<DialogButton> button(skin->MakeButton(5, &log, "Go", nullptr));
    // Index 0 is the white one, 1 and 6 are black and 7 is grey; an index that moved would give a
    // button the wrong colours.
    EXPECT_EQ(button->GetColor(0), Color::White);
    EXPECT_EQ(button->GetColor(1), Color(0, 0, 0));
    EXPECT_EQ(button->GetColor(6), Color(0, 0, 0));
    EXPECT_EQ(button->GetColor(7), Color(0x808080u));
    EXPECT_EQ(button->mLabel, DualString("Go"));
    EXPECT_NE(button->mFont, nullptr) << "a null font means the control font";
    EXPECT_NE(button->mFont.get(), skin->mControlFont.Get()) << "the button keeps its own copy";
}

// One strip and the expected cut. The width is not listed because the test makes each strip 40
// wide; empty rectangles and a height of 0 mean the button was left uncut.
struct StripCase {
    int rows;
    int height;
    Rect normal, over, down;
    int buttonHeight;
};

class ButtonStripTest : public ::testing::TestWithParam<StripCase> {};

// A one-row strip is still cut into three bands, as a three-row one is;
// two rows give the grid cells; other counts leave the cells alone.
TEST_P(ButtonStripTest, CutsTheStripByRows)
{
    const StripCase& c = GetParam();
    DialogSkin skin;
    // The skin lives on the stack. The extra reference keeps its count above zero, so a handle
    // taken and dropped meanwhile can't delete it.
    skin.AddRef();
    auto* strip = new MemoryImage();
    strip->Create(40, c.height);
    strip->mNumRows = c.rows;
    // Passing true hands the strip to the skin, so the test must not delete it.
    skin.mButtonImage.Set(strip, true);
    ButtonLog log;
    std::unique_ptr<DialogButton> button(skin.MakeButton(1, &log, "x", nullptr));
    EXPECT_EQ(button->mNormalRect, c.normal);
    EXPECT_EQ(button->mOverRect, c.over);
    EXPECT_EQ(button->mDownRect, c.down);
    EXPECT_EQ(button->mHeight, c.buttonHeight);
    EXPECT_EQ(button->mFont, nullptr) << "no control font, no font";
}

// Three bands of 72 are 24 high. With 61 the division gives 20 and the last pixel row goes unused.
// Two rows of 60 are 30 high, with the normal and over states sharing the upper one. Four rows fit
// neither rule, so the rectangles stay empty and the height 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, ButtonStripTest,
    ::testing::Values(StripCase{1, 72, Rect(0, 0, 40, 24), Rect(0, 24, 40, 24), Rect(0, 48, 40, 24), 24},
                      StripCase{3, 61, Rect(0, 0, 40, 20), Rect(0, 20, 40, 20), Rect(0, 40, 40, 20), 20},
                      StripCase{2, 60, Rect(0, 0, 40, 30), Rect(0, 0, 40, 30), Rect(0, 30, 40, 30), 30},
                      StripCase{4, 80, Rect(), Rect(), Rect(), 0}));

TEST(DialogSkinTest, MakersUseTheSkinsFontsAndSound)
{
    DialogSkin skin;
    skin.AddRef();
    CellFont control;
    // Set as borrowed, because the font is a local variable and deleting it would be an error.
    skin.mControlFont.Set(&control, false);
    skin.mClickSoundId = 9;
    ButtonLog log;
    std::unique_ptr<DialogButton> button(skin.MakeButton(1, &log, "ab", nullptr));
    EXPECT_EQ(button->mClickSound, 9);
    // The test font is 6 wide for each character: "ab" gives 12 and "abc" below gives 18, at a
    // height of 12.
    EXPECT_EQ(button->GetLabelWidth(), 12);
    std::unique_ptr<SimpleLabel> label(skin.MakeLabel("abc", nullptr));
    EXPECT_EQ(label->mWidth, 18);
    EXPECT_EQ(label->mHeight, 12);
    // A label lets clicks pass to whatever lies behind it.
    EXPECT_FALSE(label->mAcceptsMouse);
    // The scrollbar needs a listener, but no test step scrolls it, so the body stays empty.
    struct NoScroll : ScrollListener {
        void ScrollValueChanged(int, double) override {}
    } listener;
    std::unique_ptr<ScrollbarWidget> bar(skin.MakeScrollbar(3, &listener));
    EXPECT_EQ(bar->mWidth, 16);
    ListListener lists;
    std::unique_ptr<Listbox> listbox(skin.MakeListbox(4, &lists));
    ASSERT_NE(listbox, nullptr);
    // The id goes to the list inside the listbox, while the combo box below carries its own.
    EXPECT_EQ(listbox->mList->mId, 4);
    std::unique_ptr<ComboBox> combo(skin.MakeComboBox(5, &lists));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->mId, 5);
    // The borrowed font outlives the skin's use of it: releasing the skin must not delete it.
}

TEST(DialogSkinTest, MakeButtonWithImageRestoresTheStrip)
{
    DialogSkin skin;
    skin.AddRef();
    auto* own = new MemoryImage();
    own->Create(30, 60);
    skin.mButtonImage.Set(own, true);
    // On the stack, so the skin may use it for this one call but never own it.
    MemoryImage arrow;
    arrow.Create(12, 36);
    ButtonLog log;
    std::unique_ptr<DialogButton> button(skin.MakeButtonWithImage(&arrow, 1, &log, "", nullptr));
    EXPECT_EQ(button->mComponentImage, &arrow);
    // The cut follows the given image and not the skin's strip: 36 / 3 = 12 high, where the skin's
    // own image would give 20.
    EXPECT_EQ(button->mNormalRect, Rect(0, 0, 12, 12));
    EXPECT_EQ(skin.mButtonImage.Get(), own);
    // The ownership flag has to come back with the pointer; if it were lost, the skin would no
    // longer delete its strip.
    EXPECT_TRUE(skin.mButtonImage.IsOwned());
}

/// Counts its destructions so that its lifetime can be watched.
class CountedSkin : public DialogSkinDef {
public:
    explicit CountedSkin(int* deaths) : mDeaths(deaths) {}
    ~CountedSkin() override { ++*mDeaths; }
    int* mDeaths;
};

TEST_F(SkinTest, ReleasedSkinLivesAsLongAsItsDialogs)
{
    int deaths = 0;
    auto* skin = new CountedSkin(&deaths);
    // From here the global handle keeps the skin alive, and the dialog takes a reference of its
    // own when it is made.
    gDialogSkin = skin;
    auto* dialog = new SimpleDialog(1, false, "T", "", "", OkCancelButtons);
    DialogSkin::ReleaseCurrent();
    EXPECT_EQ(gDialogSkin.Get(), nullptr);
    EXPECT_EQ(deaths, 0) << "the dialog still holds it";
    // Reading through the raw pointer is allowed only because the dialog's reference still holds
    // the skin.
    EXPECT_EQ(dialog->mComponentImage, skin->mDialogBackImage.Get());
    // Drops the last reference, and the skin goes with it.
    delete dialog;
    EXPECT_EQ(deaths, 1);
}

TEST(SkinOwnedTest, DeletesOnlyWhatItOwns)
{
    int deaths = 0;
    struct Probe {
        explicit Probe(int* d) : mD(d) {}
        ~Probe() { ++*mD; }
        int* mD;
    };
    // Declared after deaths, so the counter still exists when this destructor raises it. That
    // happens after the last check and does not disturb the count.
    Probe borrowed(&deaths);
    {
        SkinOwned<Probe> slot;
        slot.Set(new Probe(&deaths), true);
        slot.Set(&borrowed, false);
        EXPECT_EQ(deaths, 1) << "the owned one goes when replaced";
        // Setting the same borrowed object again must not delete it either.
        slot.Set(&borrowed, false);
        EXPECT_EQ(deaths, 1);
    }
    EXPECT_EQ(deaths, 1) << "a borrowed one is never deleted";
}

// Despite its name GetDefault is no plain getter: a call makes a new DialogSkinDef and installs it
// as the current skin.
TEST_F(SkinTest, GetDefaultReplacesTheCurrentSkin)
{
    // Only compared, never used, since the replaced skin may be gone by then.
    DialogSkin* before = gDialogSkin.Get();
    DialogSkin* made = DialogSkin::GetDefault();
    EXPECT_NE(made, before);
    EXPECT_EQ(gDialogSkin.Get(), made);
    EXPECT_NE(dynamic_cast<DialogSkinDef*>(made), nullptr);
}

} // namespace
} // namespace KovaTest
