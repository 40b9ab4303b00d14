// Feeds arbitrary bytes to the reader of the defined dishes' part lists and
// builds every dish it reads through the combiner's prototypes.
#include "FuzzXml.h"

#include "game/items/ComplexItem.h"
#include "game/items/DishDefinitions.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Kova::Fuzz::NamedInput input("ComplexItems.xml");
    // Built on the first input and kept for the whole process, so later inputs skip the cost of
    // filling the database and creating the prototypes.
    static Kova::ItemCombiner* combiner = [] {
        Kova::InitItemDatabase();
        auto* made = new Kova::ItemCombiner();
        made->CreatePrototypes();
        return made;
    }();
    input.Set(data, size);
    std::vector<Kova::DishDefinition> defs;
    std::string error;
    if (!Kova::ReadDishDefinitions(input.Folder() + "ComplexItems.xml", defs, error))
        return 0;
    for (const Kova::DishDefinition& def : defs)
        for (const Kova::DishRecipe& recipe : def.mRecipes)
        {
            // Each recipe starts from its own new dish, so parts added for one recipe don't carry
            // over to the next.
            Kova::RefHandle<Kova::Item> dish = combiner->MakeItemOfType(recipe.mDishType);
            // The cast gives null for an empty handle or an item that isn't a ComplexItem, and the
            // recipe's parts are then skipped.
            if (auto* complex = dynamic_cast<Kova::ComplexItem*>(dish.Get()))
                for (Kova::ItemType part : recipe.mParts)
                    (void)complex->AddNewPart(part, false);
        }
    return 0;
}
