#pragma once
// Builders of the game's recurring buttons: the arrow, menu and skin buttons
// made through the current dialog skin, and the label buttons of the menus
// with their outline or shadow text.

#include "OruLib/DualString.h"

namespace Kova {

class ButtonListener;
class DialogButton;
class Font;
class Image;
class SimpleLabelButton;

/// The left or right arrow button, wide enough for its label plus 50 pixels.
DialogButton* MakeArrowButton(int id, ButtonListener* listener, bool left);
/// The current skin's plain button with the label.
DialogButton* MakeSkinButton(int id, ButtonListener* listener, const DualString& label);
/// The small menu button in the bottom-right corner of the fame, map and mode screens.
DialogButton* MakeSmallMenuButton(int id, ButtonListener* listener);
/// The board's menu button in the top-right corner.
DialogButton* MakeBoardMenuButton(int id, ButtonListener* listener);
/// A skin button on the picture with the empty label in the font, its label
/// offsets and pressed shifts cleared.
DialogButton* MakePictureButton(int id, ButtonListener* listener, Image* picture, Font* font);
/// A dialog button drawn straight from the picture's cells: cell 0 normal,
/// 1 hovered, 2 pressed, each falling back to the last cell the picture has.
DialogButton* MakeCellButton(int id, ButtonListener* listener, Image* picture);
/// A label button in the font's outline style, widened by extraWidth:
/// white text (light grey while pressed) on a dark outline that turns red on hover.
/// The menus pass their own fonts, so the skin's button font is not put over it.
SimpleLabelButton* MakeOutlinedLabelButton(Font* font, int id, ButtonListener* listener, const DualString& text,
                                           int extraWidth);
/// A button drawn from the image's cels: 0 normal, 1 hovered, 2 pressed and,
/// when the image has a fourth, 3 disabled; the cel's size and the skin's font.
DialogButton* MakeImageButton(int id, ButtonListener* listener, Image* image);
/// MakeOutlinedLabelButton whose shadow layer is drawn at the given alpha (0..255).
SimpleLabelButton* MakeShadowedLabelButton(Font* font, int id, ButtonListener* listener, const DualString& text,
                                           int extraWidth, int alpha);
/// Dresses a dialog button as the social-network button: its icon and label.
void SetupFacebookButton(DialogButton* button);
/// Red text with a white outline that turns dark red on hover and press.
void SetRedLabelColors(SimpleLabelButton* button);

} // namespace Kova
