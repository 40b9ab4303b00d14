// The skin's list box and combo box factories belong with those controls,
// which are built on top of the skin; until they are in the framework the
// skin makes neither.

#include "KovaAppFramework/widgets/DialogSkin.h"

namespace Kova {

ComboBox* DialogSkin::MakeComboBox(int /*id*/, ListListener* /*listener*/)
{
    return nullptr;
}

Listbox* DialogSkin::MakeListbox(int /*id*/, ListListener* /*listener*/)
{
    return nullptr;
}

} // namespace Kova
