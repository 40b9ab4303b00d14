// The recipe formulas: which rows of ingredients, machines and results, and
// which texts between them, show how a menu item is made.

#include "game/screens/TutorialDialog.h"

#include "KovaAppFramework/resources/GameStrings.h"
#include "game/items/ComplexItem.h"
#include "game/items/ItemTypeUtils.h"
#include "game/items/SmallDishes.h"
#include "game/kitchen/FillingStation.h"
#include "game/kitchen/ImageStation.h"
#include "game/kitchen/MachineType.h"
#include "game/kitchen/StationFactory.h"
#include "game/levels/ItemChoice.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/ElementText.h"

#include <utility>

namespace Kova {

namespace {

using namespace StringId;

constexpr int kPeasCarrotsCategory = 24;
constexpr int kPastaCategory = 25;
constexpr int kPizzaCategory = 26;
constexpr int kShakeUpgrade = 18;
constexpr const char* kPeasCarrotsKey = "Veg_PeasCarrots";

/// Toppings that come out of a machine: the formula shows the machine.
constexpr std::pair<ItemType, int> kToppingMachines[] = {
    {ITEM_HotFudge, MACHINE_HotFudge},
    {ITEM_Gravy, MACHINE_Gravy},
    {ITEM_Syrup, MACHINE_Syrup},
    {ITEM_WhipCream, MACHINE_WhipCream},
};

/// Items made by one machine from the item before them.
constexpr std::pair<ItemType, int> kMachineItems[] = {
    {ITEM_LargeCola, MACHINE_Cola},
    {ITEM_LargeOrangeSoda, MACHINE_Orange},
    {ITEM_LargeLemonLimeSoda, MACHINE_LemonLime},
    {ITEM_LargeFries, MACHINE_Fries},
    {ITEM_LargeOnionRings, MACHINE_OnionRings},
    {ITEM_LargeCurlyFries, MACHINE_CurlyFries},
    {ITEM_LargeVanillaSundae, MACHINE_Vanilla},
    {ITEM_LargeChocolateSundae, MACHINE_Chocolate},
    {ITEM_LargeStrawberrySundae, MACHINE_Strawberry},
    {ITEM_Coffee, MACHINE_Coffee},
    {ITEM_MilkGlass, MACHINE_Milk},
    {ITEM_OJ, MACHINE_OJ},
    {ITEM_Toast, MACHINE_Toaster},
    {ITEM_Waffle, MACHINE_Toaster},
    {ITEM_EnglishMuffin, MACHINE_Toaster},
    {ITEM_CarrotsBoiled, MACHINE_Pot},
    {ITEM_PeasBoiled, MACHINE_Pot},
    {ITEM_PotatoMashed, MACHINE_Pot},
    {ITEM_PastaBoiled, MACHINE_Pot},
    {ITEM_PotatoBaked, MACHINE_Oven},
    {ITEM_ChickenGrilled, MACHINE_Oven},
    {ITEM_HamGrilled, MACHINE_Oven},
    {ITEM_RibSteakGrilled, MACHINE_Oven},
    {ITEM_SalmonGrilled, MACHINE_Oven},
    {ITEM_SteakGrilled, MACHINE_Oven},
    {ITEM_ChickenSoup, MACHINE_ChickenSoup},
    {ITEM_PotatoSoup, MACHINE_PotatoSoup},
    {ITEM_TomatoSoup, MACHINE_TomatoSoup},
};

// Searches from first up to, but not including, last, and returns the first match. MACHINE_None
// means the type is not in the table, and both callers take it as the sign to go another way.
int FindMachine(const std::pair<ItemType, int>* first, const std::pair<ItemType, int>* last, ItemType type)
{
    for (; first != last; ++first)
        if (first->first == type)
            return first->second;
    return MACHINE_None;
}

/// The muffin's top half: the dish puts it on with the muffin, no player does.
bool IsMuffinTop(ItemType type)
{
    return type == ITEM_EnglishMuffinTopRaw || type == ITEM_EnglishMuffinTop;
}

// Null and simple items both give null, so callers need a single test. The cast is sound only
// after IsComplex has said yes.
ComplexItem* AsDish(Item* item)
{
    return item && item->IsComplex() ? static_cast<ComplexItem*>(item) : nullptr;
}

} // namespace

// A negative id stands for "no text here", which lets choices leave out the text before or after
// their row.
void TutorialDialog::AddStringLine(int id)
{
    if (id >= 0)
        AddTextLine(GameStrings::Get(id));
}

void TutorialDialog::AddOperator(const char* symbol)
{
    AddSymbol(DualString(symbol), 0x000000);
}

// Adds the rows for one choice and tells whether it had a formula. The special recipes are asked
// first because the general path could catch them too: ITEM_PastaBoiled and ITEM_PeasBoiled are
// also in kMachineItems, and a choice with such a main type would get the plain one-machine row
// instead.
bool TutorialDialog::BuildFormula(const ItemChoice& choice)
{
    if (choice.mStringIndex == kChoiceJam) {
        AddMuffinJamRecipe(choice);
        return true;
    }
    if (choice.mStringIndex == kChoiceGroupRecipe) {
        AddGroupRecipe(choice);
        return true;
    }
    if (choice.mUpgrade == kShakeUpgrade) {
        AddShakeRecipe();
        return true;
    }
    // The category alone is not enough: another choice of category 24 has a different key and goes
    // on to the general recipes.
    if (choice.mCategory == kPeasCarrotsCategory && choice.mKey == kPeasCarrotsKey) {
        AddPeasCarrotsRecipe(choice);
        return true;
    }
    if (choice.mCategory == kPastaCategory) {
        AddPastaRecipe(choice);
        return true;
    }
    if (choice.mCategory == kPizzaCategory) {
        AddPizzaRecipe(choice);
        return true;
    }
    // The dish recipe is tried only when no machine recipe fits. That is clean to do because
    // AddMachineRecipe adds nothing before it returns false.
    return AddMachineRecipe(choice) || AddDishRecipe(choice);
}

bool TutorialDialog::AddDishRecipe(const ItemChoice& choice)
{
    const ComplexItem* dish = AsDish(choice.mSample.Get());
    if (!dish)
        return false;
    // A group of dishes is a choice: customers order one of them, so each
    // gets a row of its own rather than one row adding them all together.
    if (dish->mType == ITEM_GroupDish) {
        // AddGroupRecipe writes the texts before and after by itself, so this must return before
        // the lines below would add them a second time.
        AddGroupRecipe(choice);
        return true;
    }
    AddStringLine(choice.mTextBefore);
    (void)AddFormulaFromDish(choice.mSample.Get());
    AddStringLine(choice.mTextAfter);
    return true;
}

void TutorialDialog::AddDishPart(ComplexItem& result, Item& part)
{
    // The part joins the result before it is known how it will be shown, so a topping drawn as its
    // machine still appears on the finished dish.
    result.AddNewPart(part.mType, true);
    const int machine = FindMachine(std::begin(kToppingMachines), std::end(kToppingMachines), part.mType);
    if (machine != MACHINE_None) {
        AddMachine(machine);
        return;
    }
    // The display name is changed on a clone, because the part itself belongs to the choice's
    // sample dish and has to keep its own.
    RefHandle<Item> copy(part.Clone());
    copy->SetDisplayName("belt", "");
    AddPiece(copy.Get());
}

// Adds one row, "part + part = dish". The result is not the given dish but an empty one of its
// kind, filled part by part as the row grows. A dish holding a vanilla sundae and hot fudge reads:
// sundae + fudge machine = sundae with fudge. Anything that is not a dish adds nothing and returns
// false.
bool TutorialDialog::AddFormulaFromDish(Item* item)
{
    ComplexItem* dish = AsDish(item);
    if (!dish)
        return false;
    RefHandle<ComplexItem> result(dish->CreateEmpty());
    size_t next = 0;
    bool first = true;
    const auto& parts = dish->mParts;
    // Bowl and lettuce are shown as one piece, and the loop goes on from the third part. At least
    // three parts are needed, or the row would show a bowl of lettuce equal to itself. Clearing
    // first makes the loop put a plus before the third part.
    if (dish->mType == ITEM_Salad && parts.size() >= 3 && parts[0]->mType == ITEM_Bowl &&
        parts[1]->mType == ITEM_Lettuce) {
        AddCombinedItem(ITEM_Bowl, ITEM_Lettuce);
        result->AddNewPart(ITEM_Bowl, false);
        result->AddNewPart(ITEM_Lettuce, false);
        next = 2;
        first = false;
    }
    // Every part the dish holds is shown as often as it holds it, the plate
    // too: what the row adds up is what the customer gets.
    for (; next < parts.size(); ++next) {
        Item& part = *parts[next];
        // The top goes onto the result without a piece of its own. Skipping it before the operator
        // is added, with first untouched, keeps a stray plus out of the row.
        if (IsMuffinTop(part.mType)) {
            result->AddNewPart(part.mType, false);
            continue;
        }
        // The plus goes before each shown part but the first, so three parts get two of them and
        // none is left hanging before the equals sign.
        if (!first)
            AddOperator("+");
        first = false;
        AddDishPart(*result, part);
    }
    AddOperator("=");
    AddPiece(result.Get());
    return true;
}

// The row reads: item before, machine, item made. The choice supplies the texts, and the plating
// row comes after the closing text.
void TutorialDialog::AddMachineItemRecipe(const ItemChoice& choice, int machineType)
{
    const ItemType made = choice.mMainType;
    AddStringLine(choice.mTextBefore);
    AddCombinedItem(GetPreviousItemType(made, made));
    AddOperator("+");
    AddMachine(machineType);
    AddOperator("=");
    AddCombinedItem(made);
    AddStringLine(choice.mTextAfter);
    AddPlatingRow(choice);
}

// Customers get these on a plate, as often as the dish holds them.
void TutorialDialog::AddPlatingRow(const ItemChoice& choice)
{
    ComplexItem* dish = AsDish(choice.mSample.Get());
    // A sample that is missing, simple or without the small plate gets no second row.
    if (dish && dish->GetCount(ITEM_PlateEntreeSmall) > 0)
        (void)AddFormulaFromDish(dish);
}

// The types in the switch need a formula of their own, with two machines or a burger to put the
// sauce on. They are not in kMachineItems, so a type taken out of the switch would count as not
// made by a machine. Returns false, with nothing added, when neither place knows the type.
bool TutorialDialog::AddMachineRecipe(const ItemChoice& choice)
{
    const ItemType type = choice.mMainType;
    switch (type) {
    case ITEM_Ketchup:
    case ITEM_Mustard:
    case ITEM_Ranch: AddCondimentRecipe(type); return true;
    case ITEM_LargeVanillaColaFloat: AddFloatRecipe(type); return true;
    case ITEM_FlakesMilkBowl:
    case ITEM_FruityOsMilkBowl:
    case ITEM_OatmealMilkBowl: AddCerealRecipe(type); return true;
    case ITEM_HotChocolate: AddHotChocolateRecipe(type); return true;
    default: break;
    }
    const int machine = FindMachine(std::begin(kMachineItems), std::end(kMachineItems), type);
    if (machine == MACHINE_None)
        return false;
    AddMachineItemRecipe(choice, machine);
    return true;
}

void TutorialDialog::AddCondimentRecipe(ItemType type)
{
    // Ketchup is what remains when the type is neither ranch nor mustard. A new condiment in
    // AddMachineRecipe needs its own test here, or it would be shown with the ketchup machine.
    const int machine = type == ITEM_Ranch ? MACHINE_Ranch : type == ITEM_Mustard ? MACHINE_Mustard : MACHINE_Ketchup;
    AddStringLine(kRecipeCondimentAbove);
    // The same plain burger stands in for whatever the sauce is ordered on; the choice's sample is
    // not looked at.
    AddCombinedItem(ITEM_BottomBun, ITEM_BeefPatty, ITEM_TopBun);
    AddOperator("+");
    AddMachine(machine);
    AddOperator("=");
    AddCombinedItem(ITEM_BottomBun, ITEM_BeefPatty, ITEM_TopBun, type);
    AddStringLine(kRecipeCondimentBelow);
}

// One cup visits two machines, so the row has three terms before the result. The texts are fixed
// ones, not those of the choice.
void TutorialDialog::AddFloatRecipe(ItemType type)
{
    AddStringLine(kRecipeFloatAbove);
    AddCombinedItem(ITEM_LargeDrinkCont);
    AddOperator("+");
    AddMachine(MACHINE_Vanilla);
    AddOperator("+");
    AddMachine(MACHINE_Cola);
    AddOperator("=");
    AddCombinedItem(type);
    AddStringLine(kRecipeFloatBelow);
}

void TutorialDialog::AddCerealRecipe(ItemType type)
{
    // Fruity O's is the fallback here, so another cereal needs a test of its own as well as a case
    // in AddMachineRecipe.
    const int machine = type == ITEM_OatmealMilkBowl  ? MACHINE_Oatmeal
                        : type == ITEM_FlakesMilkBowl ? MACHINE_Flakes
                                                      : MACHINE_FruityOs;
    AddStringLine(kRecipeCerealAbove);
    AddCombinedItem(ITEM_Bowl);
    AddOperator("+");
    AddMachine(machine);
    AddOperator("+");
    AddMachine(MACHINE_Milk);
    AddOperator("=");
    AddCombinedItem(type);
    AddStringLine(kRecipeCerealBelow);
}

void TutorialDialog::AddHotChocolateRecipe(ItemType type)
{
    AddStringLine(kRecipeHotChocolateAbove);
    AddCombinedItem(ITEM_CoffeeMug);
    AddOperator("+");
    AddMachine(MACHINE_Milk);
    AddOperator("+");
    // This is the machine that kToppingMachines gives for the hot fudge topping; here it fills the
    // mug after the milk.
    AddMachine(MACHINE_HotFudge);
    AddOperator("=");
    AddCombinedItem(type);
    AddStringLine(kRecipeHotChocolateBelow);
}

// Takes no choice: whichever choice carries the shake upgrade gets this vanilla shake row with its
// fixed texts.
void TutorialDialog::AddShakeRecipe()
{
    AddStringLine(kRecipeShakeAbove);
    AddCombinedItem(ITEM_LargeDrinkCont);
    AddOperator("+");
    AddMachine(MACHINE_Vanilla);
    AddOperator("+");
    AddShakeMixer();
    AddOperator("=");
    AddCombinedItem(ITEM_LargeVanillaShake);
    AddStringLine(kRecipeShakeBelow);
}

// The mixer as the kitchen shows it: its arm and sign belong to the counter
// unit it stands in, which the kitchen draws as a picture of its own.
void TutorialDialog::AddShakeMixer()
{
    RefHandle<Station> station = CreateStation(MACHINE_Milkshake);
    // The cast gives null both for a missing station and for one of another kind, so this one test
    // covers the two.
    auto* mixer = dynamic_cast<FillingStation*>(station.Get());
    if (!mixer)
        return;
    // The unit is made just for its picture and let go when the function ends. The picture goes in
    // ahead of the mixer's own back parts.
    const RefHandle<ImageStation> unit(MakeFudgeBase());
    if (unit->mPicture)
        mixer->mBackParts.insert(mixer->mBackParts.begin(), unit->mPicture);
    AddPiece(mixer);
}

// Both vegetables share one pot, so the row has two raw items but a single machine, and the result
// is the pair as one piece. The closing text comes before the plating row.
void TutorialDialog::AddPeasCarrotsRecipe(const ItemChoice& choice)
{
    AddStringLine(kRecipePeasCarrotsAbove);
    AddCombinedItem(ITEM_PeasRaw);
    AddOperator("+");
    AddCombinedItem(ITEM_CarrotsRaw);
    AddOperator("+");
    AddMachine(MACHINE_Pot);
    AddOperator("=");
    AddCombinedItem(ITEM_PeasBoiled, ITEM_CarrotsBoiled);
    AddStringLine(kRecipePeasCarrotsBelow);
    AddPlatingRow(choice);
}

void TutorialDialog::AddPastaRecipe(const ItemChoice& choice)
{
    const ComplexItem* sample = AsDish(choice.mSample.Get());
    // A sample without cheese, or no sample at all, counts as tomato pasta.
    const bool cheese = sample && sample->GetCount(ITEM_DinnerCheese) > 0;
    // Each pasta has three texts with ids in a row: the first above the boiling row, text + 1
    // between the rows, text + 2 below the plate row. The ids of both sets have to stay
    // consecutive and in that order.
    const int text = cheese ? kRecipeCheesePasta : kRecipeTomatoPasta;
    AddStringLine(text);
    AddCombinedItem(ITEM_PastaRaw);
    AddOperator("+");
    AddMachine(MACHINE_Pot);
    AddOperator("=");
    AddCombinedItem(ITEM_PastaBoiled);
    AddStringLine(text + 1);
    // The sauce goes on the pasta on its plate, as the customer gets it.
    (void)AddFormulaFromDish(choice.mSample.Get());
    AddStringLine(text + 2);
}

void TutorialDialog::AddPizzaRecipe(const ItemChoice& choice)
{
    // Dough as the main type means the plain cheese pizza, which is shown in two rows, putting
    // together and baking. Any other main type is taken as the topping and gets a single row.
    if (choice.mMainType != ITEM_PizzaDough) {
        AddToppingPizzaRecipe(choice.mMainType);
        return;
    }
    AddStringLine(kRecipePizzaAbove);
    AddCombinedItem(ITEM_PizzaDough);
    AddOperator("+");
    AddCombinedItem(ITEM_TomatoSauce);
    AddOperator("+");
    AddCombinedItem(ITEM_DinnerCheese);
    AddOperator("=");
    AddCombinedItem(ITEM_PizzaDough, ITEM_TomatoSauce, ITEM_DinnerCheese);
    AddStringLine(kRecipePizzaBelow);
    // The second row starts with the very piece the first one ended on, so the two read as one
    // sequence.
    AddCombinedItem(ITEM_PizzaDough, ITEM_TomatoSauce, ITEM_DinnerCheese);
    AddOperator("+");
    AddMachine(MACHINE_Oven);
    AddOperator("=");
    // The raw pizza can be shown from its list of types, but the baked one needs its baked flag,
    // so it is built by hand with the same three parts.
    RefHandle<PizzaItem> baked(new PizzaItem(true));
    for (ItemType part : {ITEM_PizzaDough, ITEM_TomatoSauce, ITEM_DinnerCheese})
        baked->AddNewPart(part, false);
    AddPiece(baked.Get());
}

void TutorialDialog::AddToppingPizzaRecipe(ItemType topping)
{
    AddStringLine(kRecipeToppingPizzaAbove);
    AddCombinedItem(ITEM_PizzaDough, ITEM_TomatoSauce, ITEM_DinnerCheese);
    AddOperator("+");
    AddCombinedItem(topping);
    AddOperator("+");
    AddMachine(MACHINE_Oven);
    AddOperator("=");
    RefHandle<PizzaItem> baked = MakePizzaItem(topping, true);
    // MakePizzaItem may give nothing for a topping; the row then goes without its result piece.
    if (baked)
        AddPiece(baked.Get());
    AddStringLine(kRecipeToppingPizzaBelow);
}

void TutorialDialog::AddMuffinJamRecipe(const ItemChoice& choice)
{
    (void)AddDishRecipe(choice);
    // The muffin's own dish formula, with the choice's texts, comes first. Its return value is
    // ignored, so the jam row is added even if the sample is not a dish.
    AddStringLine(kRecipeMuffinJam);
    AddCombinedItem(ITEM_EnglishMuffin);
    AddOperator("+");
    AddCombinedItem(ITEM_Jam);
    AddOperator("=");
    AddCombinedItem(ITEM_EnglishMuffin, ITEM_Jam);
}

// Reached straight from BuildFormula and also from AddDishRecipe for a group dish. Each dish in
// the group gets its own row, and without a group just the two texts are added.
void TutorialDialog::AddGroupRecipe(const ItemChoice& choice)
{
    AddStringLine(choice.mTextBefore);
    if (ComplexItem* group = AsDish(choice.mSample.Get()))
        for (const RefHandle<Item>& part : group->mParts)
            if (AddFormulaFromDish(part.Get())) {
                // The spacing has to be set before NewRow, while the last row is still the one
                // just filled. Parts that are not dishes skip both steps and so leave no empty
                // row.
                mRows.back().mSpacing = 20;
                NewRow();
            }
    AddStringLine(choice.mTextAfter);
}

} // namespace Kova
