// Every standard control in its states, drawn by the software Graphics into
// one picture and compared with a golden picture pixel for pixel. Set
// KOVA_UPDATE_GOLDEN=1 to rewrite it after an intended change of the looks.

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/ImageFont.h"
#include "KovaAppFramework/widgets/controls/ButtonWidget.h"
#include "KovaAppFramework/widgets/controls/Checkbox.h"
#include "KovaAppFramework/widgets/controls/EditWidget.h"
#include "KovaAppFramework/widgets/controls/HyperlinkWidget.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"
#include "KovaAppFramework/widgets/controls/ScrollbarWidget.h"
#include "KovaAppFramework/widgets/controls/Slider.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "tests/kova/fonts/FontTestHost.h"
#include "tests/kova/graphics/GoldenPicture.h"
#include "tests/kova/graphics/GraphicsTestUtil.h"

namespace {

using namespace Kova;

// Lays out one panel of controls with fixed states, draws it once over a plain background and
// hands the pixels to the golden comparison. ControlPanel builds the widgets in its constructor,
// keeps them alive and draws the whole tree with flags it fills in itself, so no widget manager
// takes part. Hover, press, focus and cursor are written straight into the widgets, which keeps
// the picture free of input and timing. The size here also fixes the picture's size, so changing
// it, or any position below, calls for a new golden picture.
constexpr int kWidth = 260;
constexpr int kHeight = 220;

// One object serves as the listener for every control. The calls do nothing, because only the
// looks matter here.
struct Listeners : ButtonListener, CheckboxListener, SliderListener, ScrollListener, EditListener, ListListener {
    void CheckboxToggled(int, bool) override {}
    void SliderMoved(int, double) override {}
    void ScrollValueChanged(int, double) override {}
};

/// A square image with a one-pixel darker border, for boxes drawn in three by three pieces.
std::unique_ptr<MemoryImage> BoxImage(int size, uint32_t fill, uint32_t border)
{
    auto image = KovaTest::MakeImage(size, size, fill);
    uint32_t* bits = image->GetBits();
    for (int i = 0; i < size; ++i) {
        // The first line sets the top and bottom rows, the next the left and right columns;
        // corners are written twice with the same colour.
        bits[i] = bits[(size - 1) * size + i] = border;
        bits[i * size] = bits[i * size + size - 1] = border;
    }
    // The pixels were changed directly through the pointer, so the image has to be told.
    image->MarkBitsChanged();
    return image;
}

/// The controls, laid out on a panel.
class ControlPanel {
public:
    // The skin, track and thumb images have default initialisers, so they exist before this body
    // runs and hands out pointers to them.
    explicit ControlPanel(Font* font) : mFont(font)
    {
        mPanel.Resize(0, 0, kWidth, kHeight);
        AddButtons();
        AddSmallControls();
        AddEditFields();
        AddListAndScrollbars();
        AddDialog();
    }
    // The panel holds only raw pointers, so it lets go of its children before mOwned deletes them.
    ~ControlPanel() { mPanel.RemoveAllChildren(false, false); }

    void Draw(Graphics* g)
    {
        ModalFlagState state;
        // The draw and clip flags go into both sets, the normal one and the one for widgets below
        // a modal, and the modal counts as reached.
        state.mFlags = state.mBelowModalFlags = WidgetFlagDraw | WidgetFlagClip;
        state.mReachedModal = true;
        mPanel.DrawTree(state, g);
    }

private:
    // Sizes the widget, adds it to the panel and stores its ownership. The raw pointer is taken
    // before the move, which leaves the unique_ptr empty, and stays valid while the panel lives.
    template <typename T> T* Add(std::unique_ptr<T> widget, int x, int y, int w, int h)
    {
        widget->Resize(x, y, w, h);
        T* raw = widget.get();
        mPanel.AddChild(raw);
        mOwned.push_back(std::move(widget));
        return raw;
    }
    ButtonWidget* AddButton(const char* label, int x, bool hovered, bool pressed, bool disabled)
    {
        auto* b = Add(std::make_unique<ButtonWidget>(1, &mListeners), x, 4, 60, 22);
        b->SetFont(mFont);
        b->mLabel = label;
        b->SetColor(1, Color(0, 0, 160));
        b->SetColor(6, Color(160, 0, 0));
        b->SetColor(7, Color(150, 150, 150));
        b->mHovered = hovered;
        b->mPressed = pressed;
        b->mDisabled = disabled;
        return b;
    }
    void AddButtons()
    {
        // Buttons are 60 wide and placed every 64 pixels, so the fourth ends at 256 and leaves 4
        // pixels of the panel free, as on the left.
        AddButton("Normal", 4, false, false, false);
        AddButton("Over", 68, true, false, false);
        // Down needs hovered as well as pressed; a pressed button without the pointer over it is
        // drawn as up.
        AddButton("Down", 132, true, true, false);
        AddButton("Off", 196, false, false, true);
        for (int i = 0; i < 2; ++i) {
            auto* b = Add(std::make_unique<DialogButton>(mSkin.get(), 2, &mListeners), 4 + i * 64, 30, 60, 22);
            b->SetFont(mFont);
            b->mLabel = i ? "Down" : "Ok";
            b->mHovered = b->mPressed = i == 1;
        }
        for (int i = 0; i < 2; ++i) {
            auto* link = Add(std::make_unique<HyperlinkWidget>(3, &mListeners), 132 + i * 64, 30, 60, 22);
            link->SetFont(mFont);
            link->mLabel = "Link";
            link->mColor = Color(0, 0, 200);
            link->mOverColor = Color(200, 0, 0);
            link->mHovered = i == 1;
        }
    }
    void AddSmallControls()
    {
        // Null images select the checkbox's own drawing. The first box is unchecked and the second
        // checked.
        for (int i = 0; i < 2; ++i)
            Add(std::make_unique<Checkbox>(nullptr, nullptr, 4, &mListeners), 4 + i * 20, 58, 14, 14)->mChecked = i ==
                                                                                                                  1;
        auto* slider = Add(std::make_unique<Slider>(mTrack.get(), mThumb.get(), 5, &mListeners), 48, 56, 120, 18);
        slider->SetValue(0.3);
        slider->SetFont(mFont, 4);
    }
    void AddEditFields()
    {
        auto* edit = Add(std::make_unique<EditWidget>(6, &mListeners), 4, 80, 124, 20);
        edit->SetFont(mFont);
        edit->SetText("Hello world");
        // The cursor at 6 and the other end of the selection at 11 mark "world", characters 6 to
        // 10 of the text.
        edit->mCursorPos = 6;
        edit->mHilitePos = 11;
        // No manager hands out focus here, and the cursor is switched on by hand so that the
        // picture does not depend on the blink.
        edit->mHasFocus = true;
        edit->mShowingCursor = true;
        auto* password = Add(std::make_unique<EditWidget>(7, &mListeners), 132, 80, 124, 20);
        password->SetFont(mFont);
        password->mPasswordChar = '*';
        password->SetText("secret");
    }
    void AddListAndScrollbars()
    {
        auto* list = Add(std::make_unique<ListWidget>(8, mFont, &mListeners), 4, 106, 100, 70);
        list->SetColor(1, Color(0, 0, 0));
        for (const char* line : {"Apple", "Banana", "Cherry", "Damson", "Elder", "Fig"})
            list->AddLine(line, false);
        // Indices count from 0, so Banana is highlighted and Cherry selected, which shows the two
        // looks on different lines.
        list->mHiliteIdx = 1;
        list->mSelectIdx = 2;
        auto* bar = Add(std::make_unique<ScrollbarWidget>(9, &mListeners), 104, 106, 16, 70);
        bar->ResizeScrollbar(104, 106, 16, 70);
        // Six units with a page of three match the list's six lines, and value 1 moves the thumb
        // off the start.
        bar->SetMaxValue(6);
        bar->SetPageSize(3);
        bar->SetValue(1);
        bar->mPressedOnPage = 2;
        auto* across = Add(std::make_unique<ScrollbarWidget>(10, &mListeners), 4, 180, 116, 16);
        // The orientation is set before ResizeScrollbar, so that the parts are laid out along the
        // right axis.
        across->SetHorizontal(true);
        across->ResizeScrollbar(4, 180, 116, 16);
        across->SetMaxValue(10);
        across->SetPageSize(2);
        across->mDownButton->mPressed = across->mDownButton->mHovered = true;
        // Nothing to scroll: disabled arrows and a full-length thumb.
        auto* empty = Add(std::make_unique<ScrollbarWidget>(11, &mListeners), 4, 200, 116, 16);
        empty->SetHorizontal(true);
        empty->ResizeScrollbar(4, 200, 116, 16);
    }
    void AddDialog()
    {
        // The dialog takes the lower right part, x 128 to 255 and y 106 to 215, and ends 4 pixels
        // short of both panel edges.
        auto* dialog = Add(std::make_unique<Dialog>(nullptr, nullptr, 12, false, "Note", "Saved.", "", NoButtons), 128,
                           106, 128, 110);
        dialog->SetTitleFont(mFont);
        dialog->SetBodyFont(mFont);
    }

    Font* mFont;
    Listeners mListeners;
    Widget mPanel;
    // Owns the widgets that mPanel refers to.
    std::vector<std::unique_ptr<Widget>> mOwned;
    std::unique_ptr<MemoryImage> mSkin = BoxImage(9, 0xFF3060A0u, 0xFF102040u);
    std::unique_ptr<MemoryImage> mTrack = BoxImage(6, 0xFFB0B0B0u, 0xFF606060u);
    std::unique_ptr<MemoryImage> mThumb = BoxImage(10, 0xFFE08020u, 0xFF804010u);
};

TEST(ControlsScreenshot, EveryControlInEachStateMatchesTheGolden)
{
    FontTest::TestHost host;
    ImageFont font(&host, FontTest::FixtureFontPath());
    // Without a loaded font the labels would be missing and the comparison would only report pixel
    // differences, so the test stops here.
    ASSERT_TRUE(font.mFontData->mInitialized);
    font.SetLayerEnabled("SHADOW", false);
    MemoryImage dest;
    dest.Create(kWidth, kHeight);
    // Every pixel gets a known opaque colour first, since the controls do not cover the whole
    // panel.
    std::fill(dest.GetBits(), dest.GetBits() + kWidth * kHeight, 0xFF6A8A6Au);
    {
        // The inner scope destroys the panel and the Graphics before the comparison, while the
        // font and the destination image, which they use, live on outside it.
        ControlPanel panel(&font);
        Graphics g(&dest);
        panel.Draw(&g);
    }
    KovaTest::ExpectMatchesGoldenPng(dest.GetBits(), kWidth, kHeight,
                                     std::string(KOVA_TEST_DIR) + "/kova/widgets/fixtures/controls_golden.png");
}

} // namespace
