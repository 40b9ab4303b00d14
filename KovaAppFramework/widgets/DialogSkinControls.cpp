// The skin's factories of the standard controls still being added to the
// framework (checkbox, slider, edit field, list widget); each makes its
// control here once that control's class exists, and none until then.

#include "KovaAppFramework/widgets/DialogSkin.h"

namespace Kova {

SimpleCheckbox* DialogSkin::MakeCheckbox(const DualString& /*label*/, int /*id*/, CheckboxListener* /*listener*/)
{
    return nullptr;
}

SimpleCheckbox* DialogSkin::MakeRadioButton(const DualString& /*label*/, int /*id*/,
                                            CheckboxListener* /*listener*/)
{
    return nullptr;
}

EditWidget* DialogSkin::MakeEditWidget(int /*id*/, EditListener* /*listener*/)
{
    return nullptr;
}

Slider* DialogSkin::MakeSlider(int /*id*/, SliderListener* /*listener*/)
{
    return nullptr;
}

ListWidget* DialogSkin::MakeListWidget(int /*id*/, ListListener* /*listener*/)
{
    return nullptr;
}

} // namespace Kova
