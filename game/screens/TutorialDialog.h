#pragma once
// How a menu item is made: rows of pictures joined by "+" and "=" (the
// ingredients, the machines that process them and the finished dish) with
// explanations between the rows. Opened for one menu choice from the choice
// dialog between levels, or as the recipe index from the options, where two
// index pages of links and arrows walk through every recipe.

#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"
#include "game/items/ItemTypes.h"
#include "OruLib/DualString.h"
#include "OruLib/RefCount.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kova {

class ComplexItem;
class Element;
class Font;
class Item;
class RecipeIndex;
class TozzleProfile;
struct ItemChoice;

/// One row of the recipe display.
struct FormulaRow
{
    std::vector<RefHandle<Element>> mPieces; ///< pictures and texts in drawing order
    int mWidth = 0;
    int mHeight = 0;
    int mSpacing = 0; ///< space below the row
};

/// One entry of the recipe index.
struct RecipeEntry
{
    DualString mName;
    int mChoice = 0; ///< ItemChoice index
};

class TutorialDialog : public SimpleDialog
{
public:
    static constexpr int kId = 16;
    /// Button ids of the index mode.
    static constexpr int kNextId = 1;
    static constexpr int kPrevId = 2;
    static constexpr int kIndexId = 3;
    static constexpr int kCloseId = 4;
    /// Positions of the two index pages in the stepping order.
    static constexpr int kIndexPage1 = -2;
    static constexpr int kIndexPage2 = -1;

    /// With twoButtons the dialog has a first (1000) and a second (1001) button, else one.
    explicit TutorialDialog(bool twoButtons);
    ~TutorialDialog() override;

    // ---- Piece builders of the formulas ----
    void NewRow();
    /// Appends the element to the current row; an own-line text stands alone on its row.
    void AddPiece(Element* element);
    /// An own-line text; font null = FONT_SMALL, colour -1 = the page's brown.
    void AddTextLine(const DualString& text, bool ownLine = true, int32_t color = -1, Font* font = nullptr);
    /// A "+", "=" or heading in the label font on the current row.
    void AddSymbol(const DualString& text, uint32_t color);
    /// The picture of an item built from up to five types (ITEM_TYPE_NONE ends the list).
    void AddCombinedItem(ItemType t1, ItemType t2 = ITEM_TYPE_NONE, ItemType t3 = ITEM_TYPE_NONE,
                         ItemType t4 = ITEM_TYPE_NONE, ItemType t5 = ITEM_TYPE_NONE);
    /// The picture of a machine 2..30; nothing for another type.
    void AddMachine(int machineType);

    // ---- Formulas ----
    /// Adds the rows of the choice's recipe; false when it has none.
    [[nodiscard]] bool BuildFormula(const ItemChoice& choice);
    /// Text above, the formula of the sample dish, text below; false without a dish.
    [[nodiscard]] bool AddDishRecipe(const ItemChoice& choice);
    /// One row from a dish's parts to the dish; false for a missing or simple item.
    [[nodiscard]] bool AddFormulaFromDish(Item* item);

    // ---- Display ----
    /// Shows the recipe of the choice (with its name as heading in index mode).
    void ShowRecipe(const ItemChoice& choice);
    /// Sizes the rows and the dialog and centres it on the 800 x 600 screen.
    void Layout();
    /// Developer stepping through the whole catalogue by delta (0 re-shows).
    void StepChoice(int delta);

    // ---- Index mode ----
    /// The recipe index of the profile; false without a profile.
    [[nodiscard]] bool ShowRecipeIndex(TozzleProfile* profile);
    /// Fills the recipe list and shows the starting recipe; false without a profile.
    [[nodiscard]] bool BuildRecipeList(TozzleProfile* profile);
    /// The choice a step by delta lands on; null for an index page or no step.
    const ItemChoice* SelectRecipe(int delta);
    /// Steps by delta and shows what it lands on; true when a recipe is shown.
    bool ShowAt(int delta);
    /// Shows the recipe at a list position; other positions are ignored.
    void ShowRecipeAtPosition(int position);

    void Update() override;
    /// Its own update steps what it shows: the loop wakes for each one.
    int GetIdleUpdates() override { return 0; }
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int w, int h) override;
    using SimpleDialog::Resize;
    void KeyChar(uint16_t ch) override;
    void ButtonActivated(int id) override;

    int mDevChoice = 0;
    std::unique_ptr<DialogButton> mCloseButton;
    int mContentHeight = 0;
    std::vector<FormulaRow> mRows;
    std::unique_ptr<DialogButton> mIndexButton;
    int mWrapPosition = kIndexPage1;
    std::unique_ptr<DialogButton> mNextButton;
    std::unique_ptr<DialogButton> mPrevButton;
    std::unique_ptr<RecipeIndex> mIndexPage1;
    std::unique_ptr<RecipeIndex> mIndexPage2;
    // Dark ink in a white rim for the recipe texts and names: the small
    // fonts' black rim swallows dark letters.
    std::unique_ptr<Font> mInkSmall;
    std::unique_ptr<Font> mInkLabel;
    int mPosition = 0;
    std::vector<RecipeEntry> mRecipes;
    bool mLaidOut = false;
    bool mIndexMode = false;

private:
    void AddMachineItemRecipe(const ItemChoice& choice, int machineType);
    [[nodiscard]] bool AddMachineRecipe(const ItemChoice& choice);
    void AddCondimentRecipe(ItemType type);
    void AddFloatRecipe(ItemType type);
    void AddCerealRecipe(ItemType type);
    void AddHotChocolateRecipe(ItemType type);
    void AddShakeRecipe();
    /// The shake mixer in front of its counter unit.
    void AddShakeMixer();
    void AddPeasCarrotsRecipe(const ItemChoice& choice);
    /// For a dish served on a plate: plate + each part = the dish as ordered.
    void AddPlatingRow(const ItemChoice& choice);
    void AddPastaRecipe(const ItemChoice& choice);
    void AddPizzaRecipe(const ItemChoice& choice);
    void AddToppingPizzaRecipe(ItemType topping);
    void AddMuffinJamRecipe(const ItemChoice& choice);
    void AddGroupRecipe(const ItemChoice& choice);
    /// Text n of the string table as an own-line text; nothing for a negative id.
    void AddStringLine(int id);
    /// A "+" or "=" in black.
    void AddOperator(const char* symbol);
    /// Adds a plain item of the type to the dish and the picture of a copy of the part.
    void AddDishPart(ComplexItem& result, Item& part);
    void MeasureRow(FormulaRow& row);
    /// A row wider than maxWidth: its items shrink alike until it fits; its machines (drawn
    /// past their frames), signs and gaps stay.
    void FitRow(FormulaRow& row, int maxWidth);
    void FillIndexPage(RecipeIndex& page, int pageNumber, int first, int end, const std::vector<uint8_t>& chosen);
    void PlaceIndexWidgets();
};

/// The index name of a choice: its display name, or the cereal's own index name.
DualString RecipeIndexName(const ItemChoice& choice);

} // namespace Kova
