// The skin's factories of the standard controls, and the built-in look's
// colours for edit fields and list widgets.

#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/widgets/controls/EditWidget.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"
#include "KovaAppFramework/widgets/controls/SimpleCheckbox.h"
#include "KovaAppFramework/widgets/controls/Slider.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"

namespace Kova {

// The checkbox gets a plain pointer to the image; the skin's SkinOwned keeps the ownership.
SimpleCheckbox* DialogSkin::MakeCheckbox(const DualString& label, int id, CheckboxListener* listener)
{
    auto* checkbox = new SimpleCheckbox(label, id, listener, mCheckboxImage);
    checkbox->mClickSoundId = mClickSoundId;
    return checkbox;
}

SimpleCheckbox* DialogSkin::MakeRadioButton(const DualString& label, int id, CheckboxListener* listener)
{
    // Goes through the virtual MakeCheckbox, so a derived skin's own checkbox also serves as its
    // radio button.
    SimpleCheckbox* checkbox = MakeCheckbox(label, id, listener);
    checkbox->mRadio = true;
    return checkbox;
}

EditWidget* DialogSkin::MakeEditWidget(int id, EditListener* listener)
{
    auto* edit = new EditWidget(id, listener);
    edit->SetFont(mControlFont);
    const int fontHeight = mControlFont ? mControlFont->GetHeight() : 0;
    // A font 16 high gives a field 20 high. The width stays 0 until the dialog places the field,
    // as ProfileNameDialog::Resize does.
    edit->Resize(0, 0, 0, fontHeight + 4);
    return edit;
}

Slider* DialogSkin::MakeSlider(int id, SliderListener* listener)
{
    auto* slider = new Slider(mSliderTrackImage, mSliderThumbImage, id, listener);
    // The built-in thumb makes the slider 24 high; without a thumb the slider keeps the size it
    // was constructed with.
    if (mSliderThumbImage)
        slider->Resize(0, 0, 0, mSliderThumbImage->GetHeight());
    return slider;
}

ListWidget* DialogSkin::MakeListWidget(int id, ListListener* listener)
{
    return new ListWidget(id, mControlFont, listener);
}

EditWidget* DialogSkinDef::MakeEditWidget(int id, EditListener* listener)
{
    // Font and height come from the base factory, and only colours are added here. The qualified
    // name is needed, as a plain call would call this override again.
    EditWidget* edit = DialogSkin::MakeEditWidget(id, listener);
    edit->SetColor(0, Color::White);
    edit->SetColor(1, Color(0x808080u));
    edit->SetColor(2, Color(0, 0, 0));
    edit->SetColor(3, Color(0x000080u));
    edit->SetColor(4, Color::White);
    return edit;
}

ListWidget* DialogSkinDef::MakeListWidget(int id, ListListener* listener)
{
    ListWidget* list = DialogSkin::MakeListWidget(id, listener);
    const Color colours[] = {Color(0x000040u), Color(0, 0, 0),   Color(0xFFFF00u),
                             Color::White,     Color(0x0000FFu), Color::White};
    // The array position is the colour index, so the order of the entries matters and the bound
    // must match their number.
    for (int i = 0; i < 6; ++i)
        list->SetColor(i, colours[i]);
    return list;
}

} // namespace Kova
