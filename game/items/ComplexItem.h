#pragma once
// A dish: an item made of plain items. It keeps its parts in drawing order
// and counts them over its kind's type set; adding an item counts it in,
// asks the kind's rule and rolls the count back on refusal. The kinds supply
// the rule and the geometry; the base draws, hit-tests, prices, matches
// orders, points out differences and clones.

#include "game/items/Item.h"
#include "game/items/ItemCounts.h"
#include "OruLib/RefCount.h"

#include <initializer_list>
#include <vector>

namespace Kova {

class ItemTypeSet;
class SubItemCoords;

class ComplexItem : public Item
{
public:
    // An empty dish of the type counting over the set (not owned).
    ComplexItem(ItemType dishType, const ItemTypeSet* typeSet);
    ~ComplexItem() override;

    // Element and Item.
    void Draw(Graphics& g) override;
    void Update() override;
    bool CreateHighlightImage() override;
    void LayoutParts() override {}
    bool HitTestPixel(int x, int y) override;
    void ClearHighlight() override;
    bool ContainsPoint(int x, int y) override;
    void RefreshLayout() override;
    Item* Clone() override;
    int GetPrimaryType() override;
    Rect GetHitRect() override;
    int GetTopOffset() override;
    int GetPrice() override;
    bool ContainsNamed(const std::string& name) override;
    bool IsComplex() override { return true; }
    bool Matches(Item& other) override;
    bool IsHighlighted() override;

    // Draws a part that a machine is pouring, faded in by the pour alpha.
    virtual void DrawPouringPart(Graphics& g, Item& part);
    // The kind's rule over the counts (the candidate is already counted in).
    virtual bool IsValidCombination() { return false; }
    // Display types and layers of the parts; leaves them in drawing order.
    virtual void UpdatePartDisplay();
    // A new empty dish of the same kind (reference count 0).
    virtual ComplexItem* CreateEmpty() = 0;
    // The dish an order of this dish type starts from.
    virtual ComplexItem* NewDish() { return CreateEmpty(); }
    // Rewrites the saved counts from variant types for stock matching.
    virtual bool MapVariantCounts(bool onlyTesting);
    // Called by the order generator after it has put an ordered dish's parts in.
    virtual void FinishParts() {}
    virtual void SaveCountSnapshot();
    // Which of the kind's two stock lists the dish joins.
    virtual int GetAvailabilityVariant() { return 0; }
    // Marks a part as being poured.
    virtual void BeginPouringPart(Item& part);

    // Whether the dish accepts the item; see the source for the protocol.
    bool CanAddPart(Item& item, bool onlyTesting);
    // Counts the item in without the rule; false for foreign types.
    bool CountPart(Item& item);
    // With the rule, refused items give false; without it, anything is stored.
    bool AddPart(Item& item, bool applyRule);
    // A new plain item of the type, added with the rule.
    bool AddNewPart(ItemType type, bool withEffects);
    // A counted plain part of the type, without test or layout.
    void AddExtraPart(ItemType type);
    void BeginUpdate() { ++mLayoutLock; }
    // Lifts one lock level (all with force); the last lays out what changed.
    void EndUpdate(bool force);
    // Counts and places every part again after parts changed type.
    void Relayout();
    // Orders the parts by layer; equal layers keep their order.
    void SortPartsByLayer();
    void PlaceCondiments(Item& part);
    // The row of condiment icons around the display type's icon position.
    void PlaceCondimentsAt(ItemType displayType, int x, int y);
    void ClearPouringParts();
    void SetPourAlpha(int alpha) { mPourAlpha = alpha; }

    Item* GetFirstPart() const { return mParts.empty() ? nullptr : mParts.front().Get(); }
    Item* FindLastPartOfType(ItemType type) const;
    Item* FindLastNonIconPart() const;
    bool SharesPartWith(Item& other);
    bool HasPartOfTypeInCategory(ItemType type, int pruneCategory) const;
    bool IsPartHighlightVisible() const { return mHighlightPartBlink > 0 && (mHighlightPartBlink / 20) % 2 == 0; }
    // The prototype test: both items counted in, then the rule; a new empty
    // dish in out (when given) on success. The prototype never gains parts.
    bool TryStartDish(Item& a, Item& b, RefHandle<ComplexItem>* out);
    // Points out the first ingredient by which a (order) and b (served) differ.
    static bool HighlightDifference(Item& a, Item& b);
    bool SetHighlightPart(ItemType type);
    void RefreshParts();

    int GetCount(ItemType type) const { return mIngredientCounts.GetCount(type); }
    int GetPartCount() const { return int(mParts.size()); }

    int32_t mLayoutLock = 0;
    bool mDrawPowerupIcons = true;
    ItemCounts mIngredientCounts;
    ItemType mHighlightPartType = ITEM_TYPE_NONE;
    int32_t mHighlightPartBlink = 0;
    bool mPartsChanged = false;
    std::vector<RefHandle<Item>> mParts;
    int32_t mPourAlpha = 0;

protected:
    // Copies this dish's counts and cloned parts into an empty dish of the kind.
    void CloneInto(ComplexItem& copy);
    // Sum of the counts of the listed types.
    int Sum(std::initializer_list<ItemType> types) const;
    // Puts the part on the stack at (adjustx, adjusty + offset) of its display
    // type; the offset then rises by the display type's height.
    static void StackPart(Item& part, int& stackOffset);

private:
    static bool HighlightPartDifference(ComplexItem& dish, Item& other);
    static bool HighlightDishDifference(ComplexItem& dish, ComplexItem& other);
    void SetHighlightBlink(ItemType type);
    void StoreParts(Item& item);
};

// The record of a type, its named sub-item when the record has one.
const SubItemCoords& SubCoords(ItemType type, const char* id);

} // namespace Kova
