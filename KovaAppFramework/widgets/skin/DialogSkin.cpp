/*
 * Makes buttons, labels and scrollbars in the look of a skin and holds the reference to the
 * current skin. A text button is made through the virtual MakeImageButton, then gets its font,
 * label, cells and sound, so a derived skin can change the button class alone. The button image's
 * row count decides how the image is cut into states and how large the button starts out.
 */
#include "KovaAppFramework/widgets/skin/DialogSkin.h"

#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/widgets/controls/ScrollbarWidget.h"
#include "KovaAppFramework/widgets/controls/SimpleLabel.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"

namespace Kova {

RefHandle<DialogSkin> gDialogSkin;

DialogButton* DialogSkin::MakeImageButton(Image* image, int id, ButtonListener* listener)
{
    return new DialogButton(image, id, listener);
}

DialogButton* DialogSkin::MakeButton(int id, ButtonListener* listener, const DualString& label, Font* font)
{
    DialogButton* button = MakeImageButton(mButtonImage, id, listener);
    button->SetFont(font ? font : mControlFont.Get());
    button->mLabel = label;
    SetButtonCells(button);
    button->mClickSound = mClickSoundId;
    return button;
}

// Without an image, or with a row count other than 1, 2 or 3, the button keeps the cells and size
// it has.
void DialogSkin::SetButtonCells(DialogButton* button)
{
    Image* image = mButtonImage;
    if (!image)
        return;
    if (image->mNumRows == 1 || image->mNumRows == 3) {
        // One or three rows alike: three equal bands (normal, hover, pressed).
        const int w = image->GetWidth();
        // A strip 33 wide and 72 high gives h = 24, with bands starting at 0, 24 and 48.
        const int h = image->GetHeight() / 3;
        button->mNormalRect = Rect(0, 0, w, h);
        button->mOverRect = Rect(0, h, w, h);
        button->mDownRect = Rect(0, 2 * h, w, h);
        button->Resize(button->mX, button->mY, w, h);
    } else if (image->mNumRows == 2) {
        // Two rows have no hover picture, so hovering shows the normal cell.
        const Rect normal = image->GetCellRect(0);
        button->mNormalRect = normal;
        button->mOverRect = normal;
        button->mDownRect = image->GetCellRect(1);
        button->Resize(button->mX, button->mY, normal.mWidth, normal.mHeight);
    }
}

DialogButton* DialogSkin::MakeButtonWithImage(Image* image, int id, ButtonListener* listener, const DualString& label,
                                              Font* font)
{
    // Only the pointer stands in: ownership of the skin's own image is untouched.
    Image* saved = mButtonImage.mObject;
    // Set would delete an owned image here. mOwned still describes the saved image, so
    // mButtonImage must not be replaced until the pointer is back.
    mButtonImage.mObject = image;
    DialogButton* button = MakeButton(id, listener, label, font);
    mButtonImage.mObject = saved;
    return button;
}

SimpleLabel* DialogSkin::MakeLabel(const DualString& text, Font* font)
{
    return new SimpleLabel(font ? font : mControlFont.Get(), text);
}

ScrollbarWidget* DialogSkin::MakeScrollbar(int id, ScrollListener* listener)
{
    auto* scrollbar = new ScrollbarWidget(id, listener);
    scrollbar->Resize(0, 0, 16, 0);
    return scrollbar;
}

void DialogSkin::ReleaseCurrent()
{
    gDialogSkin.Reset();
}

DialogSkin* DialogSkin::GetDefault()
{
    DialogSkin* skin = new DialogSkinDef();
    // The global's reference keeps the new skin alive; a caller who needs the returned pointer
    // beyond the next change of skin must hold a reference too.
    gDialogSkin = skin;
    return skin;
}

} // namespace Kova
