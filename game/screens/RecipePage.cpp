/*
 * Builds the recipe dialog for a menu-item record, refusing a record without a recipe before
 * anything is allocated.
 */
#include "game/screens/RecipePage.h"

#include "game/levels/ItemChoice.h"
#include "game/screens/TutorialDialog.h"

namespace Kova {

Dialog* MakeRecipePage(const ItemChoice& choice, bool twoButtons)
{
    if (!choice.mHasRecipe)
        return nullptr;
    auto* page = new TutorialDialog(twoButtons);
    page->ShowRecipe(choice);
    return page;
}

} // namespace Kova
