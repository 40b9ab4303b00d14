#include "game/app/GameButtons.h"

#include "game/app/GameTexts.h"
#include "game/app/MyApp.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "KovaAppFramework/widgets/controls/SimpleLabelButton.h"

#include <algorithm>

namespace Kova {

namespace {

// The label is drawn this far from centre and the face moves down by one
// pixel while the button is held.
void SetLabelPlacement(DialogButton* button, int offsetX, int offsetY)
{
    button->mTextOffsetX = offsetX;
    button->mTextOffsetY = offsetY;
    button->mPressOffsetY = 1;
}

// Colour slots of a label button: 0..3 the text per state (normal, hovered,
// pressed, disabled), 4..7 the named layer per state.
void SetLabelColor(SimpleLabelButton* button, int slot, uint32_t rgb)
{
    Color color(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
    if (slot < 4)
        button->mTextColors[slot] = color;
    else
        button->mLayerColors[slot - 4] = color;
}

} // namespace

DialogButton* MakeArrowButton(int id, ButtonListener* listener, bool left)
{
    Image* image = left ? IMAGE_DIALOG_BUTTON_LEFT : IMAGE_DIALOG_BUTTON_RIGHT;
    const DualString& label = GameStrings::Get(left ? StringId::kArrowLeft : StringId::kArrowRight);
    DialogButton* button = gDialogSkin->MakeButtonWithImage(image, id, listener, label, FONT_LABEL);
    SetLabelPlacement(button, left ? 5 : -5, -2);
    const int needed = button->GetLabelWidth() + 50;
    if (button->mWidth < needed)
        button->Resize(button->mX, button->mY, needed, button->mHeight);
    return button;
}

DialogButton* MakeSkinButton(int id, ButtonListener* listener, const DualString& label)
{
    return gDialogSkin->MakeButton(id, listener, label, nullptr);
}

DialogButton* MakeSmallMenuButton(int id, ButtonListener* listener)
{
    DialogButton* button = gDialogSkin->MakeButtonWithImage(
        IMAGE_DIALOG_BUTTON_SMALL, id, listener, GameStrings::Get(StringId::kSmallMenuButton), FONT_SMALL);
    SetLabelPlacement(button, button->mTextOffsetX, 0);
    button->Resize(708, 559, button->mWidth, button->mHeight);
    return button;
}

DialogButton* MakeBoardMenuButton(int id, ButtonListener* listener)
{
    // Latin scripts take the tiny font, whose dark rim lets the white word
    // read on the light blue button; the plain one it replaces does not.
    Font* language = gLanguageFont.load();
    Font* font = language == FONT_NANO && FONT_TINY ? FONT_TINY : language;
    DialogButton* button = gDialogSkin->MakeButtonWithImage(IMAGE_DIALOG_BUTTON_TINY, id, listener,
                                                            GameStrings::Get(StringId::kBoardMenuButton), font);
    SetLabelPlacement(button, button->mTextOffsetX, -1);
    button->Resize(737, 1, button->mWidth, button->mHeight);
    return button;
}

DialogButton* MakePictureButton(int id, ButtonListener* listener, Image* picture, Font* font)
{
    DialogButton* button = gDialogSkin->MakeButtonWithImage(picture, id, listener, gEmptyText, font);
    button->mTextOffsetX = 0;
    button->mTextOffsetY = 0;
    button->mPressOffsetX = 0;
    button->mPressOffsetY = 0;
    return button;
}

DialogButton* MakeCellButton(int id, ButtonListener* listener, Image* picture)
{
    auto* button = new DialogButton(nullptr, id, listener);
    if (!picture)
        return button;
    const int lastCell = std::max(picture->mNumRows * picture->mNumCols, 1) - 1;
    button->mButtonImage = picture;
    button->mOverImage = picture;
    button->mDownImage = picture;
    button->mNormalRect = picture->GetCellRect(0);
    button->mOverRect = picture->GetCellRect(std::min(1, lastCell));
    button->mDownRect = picture->GetCellRect(std::min(2, lastCell));
    button->Resize(button->mX, button->mY, button->mNormalRect.mWidth, button->mNormalRect.mHeight);
    return button;
}

SimpleLabelButton* MakeOutlinedLabelButton(Font* font, int id, ButtonListener* listener, const DualString& text,
                                           int extraWidth)
{
    // The button draws its label in the font it was given (the menus pass
    // their own big fonts), so the skin's button font is not put over it.
    auto* button = new SimpleLabelButton(font, text, id, listener, false);
    button->Resize(button->mX, button->mY, button->mWidth + extraWidth, button->mHeight);
    button->mLayerName = "Outline";
    // Pointed at or pressed, the rim turns red.
    static const uint32_t kColors[][2] = {{0, 0xFFFFFF}, {1, 0xFFFFFF}, {2, 0xC0C0C0},
                                          {4, 0x383838}, {5, 0xB83838}, {6, 0xB83838}};
    for (const auto& entry : kColors)
        SetLabelColor(button, static_cast<int>(entry[0]), entry[1]);
    return button;
}

DialogButton* MakeImageButton(int id, ButtonListener* listener, Image* image)
{
    auto* button = new DialogButton(image, id, listener);
    button->SetFont(gDialogSkin->mControlFont.Get());
    button->mNormalRect = image->GetCellRect(0);
    button->mOverRect = image->GetCellRect(1);
    button->mDownRect = image->GetCellRect(2);
    if (image->GetCellCount() > 3)
        button->mDisabledRect = image->GetCellRect(3);
    button->Resize(button->mX, button->mY, image->GetCellWidth(), image->GetCellHeight());
    return button;
}

SimpleLabelButton* MakeShadowedLabelButton(Font* font, int id, ButtonListener* listener, const DualString& text,
                                           int extraWidth, int alpha)
{
    SimpleLabelButton* button = MakeOutlinedLabelButton(font, id, listener, text, extraWidth);
    // The shadow layer keeps its own colour and is faded by a white multiplier.
    button->mLayerMultName = "Shadow";
    for (int state = 0; state < 3; ++state)
        button->mLayerMultColors[state] = Color(255, 255, 255, alpha);
    return button;
}

void SetupFacebookButton(DialogButton* button)
{
    button->mIcon = IMAGE_FACEBOOK_F;
    button->mIconAdjustX = -8;
    button->mIconAdjustY = 3;
    button->mLabel = GameStrings::Get(StringId::kSocialButton);
}

void SetRedLabelColors(SimpleLabelButton* button)
{
    static const uint32_t kColors[][2] = {{0, 0xFF0000}, {1, 0xFFFFFF}, {2, 0x808080},
                                          {4, 0xFFFFFF}, {5, 0xA00000}, {6, 0x800000}};
    for (const auto& entry : kColors)
        SetLabelColor(button, static_cast<int>(entry[0]), entry[1]);
}

} // namespace Kova
