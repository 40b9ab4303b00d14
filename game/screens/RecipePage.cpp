#include "game/screens/RecipePage.h"

#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"
#include "game/levels/ItemChoice.h"
#include "game/resources/StringIds.h"

namespace Kova {

namespace {

/// The recipe page's dialog id.
constexpr int kRecipePageId = 16;

} // namespace

Dialog* MakeRecipePage(const ItemChoice& choice, bool twoButtons)
{
    if (!choice.mHasRecipe)
        return nullptr;
    // Until the recipe formulas are drawn, the page names the item and
    // describes it; its buttons already answer as the full page's do.
    auto* page = new SimpleDialog(kRecipePageId, true, choice.mName, choice.mDescription,
                                  GameStrings::Get(StringId::kOk), twoButtons ? 2 : 3);
    page->Resize(0, 0, 420, page->MeasureHeight(420));
    return page;
}

} // namespace Kova
