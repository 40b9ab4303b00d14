/*
 * Keeps a dish as two parallel records: a list of parts in drawing order and a table of ingredient
 * counts. An added item is counted first, judged by the kind's IsValidCombination, and then stored
 * and laid out, unless the layout lock puts the layout off until EndUpdate. Matching and
 * difference hints read the counts, while drawing, pricing and hit tests walk the parts, so a
 * change to one record needs the same change to the other. Part positions are relative to the
 * dish, and each screen-space method adds or removes the dish position itself.
 */
#include "game/items/ComplexItem.h"

#include "game/app/DrawUtils.h"
#include "game/items/ItemCoords.h"
#include "game/items/ItemTypeSet.h"
#include "game/items/ItemTypeUtils.h"
#include "KovaAppFramework/graphics/Graphics.h"

#include <algorithm>

namespace Kova {

namespace {

// Spacing of the condiment icons in their row.
constexpr int kCondimentSpacing = 15;

// PlaceCondimentsAt sums these same three types to know how many icons to place, so a type added
// here must join that sum too.
bool IsCondiment(ItemType type)
{
    return type == ITEM_Ketchup || type == ITEM_Mustard || type == ITEM_Ranch;
}

// Gives null for a plain item, which callers use to choose between the plain and the dish path.
ComplexItem* AsDish(Item& item)
{
    return item.IsComplex() ? dynamic_cast<ComplexItem*>(&item) : nullptr;
}

} // namespace

const SubItemCoords& SubCoords(ItemType type, const char* id)
{
    // The lookup result is dereferenced at once, so it must yield a record for every type and id
    // passed in.
    return *GetItemCoords(type).FindSubItem(id, false);
}

ComplexItem::ComplexItem(ItemType dishType, const ItemTypeSet* typeSet)
    : Item(dishType), mIngredientCounts(typeSet)
{
    // The saved copy is written on every drop test: room for it now keeps
    // the tests free of allocation.
    mIngredientCounts.mSavedCounts.reserve(mIngredientCounts.mCounts.size());
}

ComplexItem::~ComplexItem() = default;

int ComplexItem::Sum(std::initializer_list<ItemType> types) const
{
    return mIngredientCounts.SumCounts(types.begin(), int(types.size()));
}

void ComplexItem::StackPart(Item& part, int& stackOffset)
{
    // Screen y grows downwards, so a lower offset means higher on the stack. With an adjust y of 3
    // and a height of 10 for both parts, the first lands at y 3, the offset goes from 0 to -10,
    // and the second lands at -7.
    const Point adjust = GetItemAdjust(part.mDisplayType);
    part.SetXY(float(adjust.mX), float(adjust.mY + stackOffset));
    stackOffset -= GetItemHeight(part.mDisplayType);
}

// ---- adding parts ----

bool ComplexItem::CanAddPart(Item& item, bool onlyTesting)
{
    const ItemTypeSet& set = *mIngredientCounts.GetTypeSet();
    const ItemType t = item.mType;
    if (set.IndexOf(t) >= 0)
    {
        // The rule judges totals, so the candidate has to be counted before asking. The count
        // stays only when the item is accepted for real, and AddPart relies on that by not
        // counting again.
        mIngredientCounts.Increment(t);
        const bool ok = IsValidCombination();
        if (onlyTesting || !ok)
            mIngredientCounts.Decrement(t);
        return ok;
    }
    ComplexItem* dish = AsDish(item);
    // Another dish is taken in only if it is of this same kind or its type is listed as nested in
    // the set.
    if (!dish || (t != mType && !set.HasNestedDishType(t)))
        return false;
    // A dish changes many counts at once, and AddCounts may fail, so the whole table is saved and
    // put back rather than undone type by type.
    mIngredientCounts.Backup();
    bool ok = mIngredientCounts.AddCounts(dish->mIngredientCounts);
    if (ok)
        ok = IsValidCombination();
    if (onlyTesting || !ok)
        mIngredientCounts.Restore();
    return ok;
}

// Unlike CanAddPart this neither asks the rule nor rolls anything back; a caller that gives up has
// to clear the counts itself, as TryStartDish does on its next call.
bool ComplexItem::CountPart(Item& item)
{
    const ItemTypeSet& set = *mIngredientCounts.GetTypeSet();
    const ItemType t = item.mType;
    if (set.IndexOf(t) >= 0)
    {
        mIngredientCounts.Increment(t);
        return true;
    }
    ComplexItem* dish = AsDish(item);
    if (!dish || (t != mType && !set.HasNestedDishType(t)))
        return false;
    return mIngredientCounts.AddCounts(dish->mIngredientCounts);
}

// Dishes are flattened: the inner parts are stored and the inner dish itself is not. Its own list
// is left as it was, so both dishes then hold handles to the same part objects.
void ComplexItem::StoreParts(Item& item)
{
    auto store = [this](Item& part) {
        part.mIsPart = true;
        // Storing resets the pouring flag, so BeginPouringPart has to come after the part was
        // added.
        part.mBeingPoured = false;
        mParts.emplace_back(&part);
    };
    if (ComplexItem* dish = AsDish(item))
    {
        // Copy the handles first: the inner dish may be this dish's own part list.
        const std::vector<RefHandle<Item>> inner = dish->mParts;
        for (const RefHandle<Item>& part : inner)
            store(*part);
    }
    else
        store(item);
    mPartsChanged = true;
}

bool ComplexItem::AddPart(Item& item, bool applyRule)
{
    if (applyRule)
    {
        // A successful call has already counted the item, so only the branch without the rule
        // calls CountPart.
        if (!CanAddPart(item, false))
            return false;
    }
    else
        (void)CountPart(item);
    StoreParts(item);
    AddPowerupsFrom(item);
    // Under a lock only the list and counts change here; the flag set by StoreParts tells
    // EndUpdate that a layout is due.
    if (mLayoutLock == 0)
    {
        ClearCachedImage();
        UpdatePartDisplay();
        LayoutParts();
    }
    return true;
}

bool ComplexItem::AddNewPart(ItemType type, bool withEffects)
{
    // The handle owns the new item during the test: a refused part is released on return, an
    // accepted one lives on through the part list.
    RefHandle<Item> part(new Item(type));
    if (withEffects)
        part->InitEffects();
    return AddPart(*part, true);
}

// Leaves mPartsChanged alone, so EndUpdate does not lay out on account of this part; a caller
// outside a display update has to refresh the dish itself.
void ComplexItem::AddExtraPart(ItemType type)
{
    RefHandle<Item> part(new Item(type));
    part->mIsPart = true;
    part->mBeingPoured = false;
    mParts.push_back(part);
    mIngredientCounts.Increment(type);
}

void ComplexItem::EndUpdate(bool force)
{
    if (force)
        mLayoutLock = 0;
    else
    {
        // A surplus call at level zero does nothing, which keeps the lock from going negative.
        if (mLayoutLock == 0)
            return;
        if (--mLayoutLock != 0)
            return;
    }
    if (!mPartsChanged)
        return;
    mPartsChanged = false;
    ClearCachedImage();
    UpdatePartDisplay();
    LayoutParts();
}

// The parts move to a local list that keeps them alive while the dish is rebuilt from nothing. The
// rule is not asked, so no part is lost even if the changed types no longer make a valid dish.
void ComplexItem::Relayout()
{
    std::vector<RefHandle<Item>> parts;
    parts.swap(mParts);
    mIngredientCounts.Clear();
    ClearCachedImage();
    // Holding the lock gives one layout at the end instead of one per part; if a caller already
    // holds it, the layout waits for that caller's EndUpdate.
    ++mLayoutLock;
    for (const RefHandle<Item>& part : parts)
        AddPart(*part, false);
    EndUpdate(false);
}

// The base sets layers from the part types and leaves the display types as they are.
void ComplexItem::UpdatePartDisplay()
{
    for (const RefHandle<Item>& part : mParts)
        part->mLayer = GetItemLayer(part->mType);
    SortPartsByLayer();
}

void ComplexItem::SortPartsByLayer()
{
    // The sort must be stable, because parts on one layer would otherwise change their order
    // between updates.
    std::stable_sort(mParts.begin(), mParts.end(),
                     [](const RefHandle<Item>& a, const RefHandle<Item>& b) { return a->mLayer < b->mLayer; });
}

void ComplexItem::RefreshLayout()
{
    ClearCachedImage();
    LayoutParts();
}

void ComplexItem::RefreshParts()
{
    ClearCachedImage();
    UpdatePartDisplay();
    LayoutParts();
}

// ---- condiments and pouring ----

void ComplexItem::PlaceCondiments(Item& part)
{
    PlaceCondimentsAt(part.mDisplayType, TruncPos(part.mX), TruncPos(part.mY));
}

void ComplexItem::PlaceCondimentsAt(ItemType displayType, int x, int y)
{
    const int n = Sum({ITEM_Ketchup, ITEM_Mustard, ITEM_Ranch});
    if (n <= 0)
        return;
    const ItemCoords& c = GetItemCoords(displayType);
    // The row is centred with integer division and filled from the right. One icon starts at an
    // offset of 15 - 7 - 15 = -7; two sit at 0 and -15; three at 8, -7 and -22, each relative to x
    // plus the icon position.
    int cx = x + n * kCondimentSpacing + c.mCondimentIconX - (n * kCondimentSpacing) / 2 - kCondimentSpacing;
    const int cy = y + c.mCondimentIconY - 8;
    int placed = 0;
    // Walking from the back gives the condiment drawn last the rightmost place.
    for (auto it = mParts.rbegin(); it != mParts.rend() && placed < n; ++it)
    {
        Item& part = **it;
        if (!IsCondiment(part.mType))
            continue;
        // In a row of three the middle icon sits 4 pixels higher.
        const int py = (placed == 1 && n == 3) ? cy - 4 : cy;
        part.SetXY(float(cx), float(py));
        cx -= kCondimentSpacing;
        ++placed;
    }
}

void ComplexItem::DrawPouringPart(Graphics& g, Item& part)
{
    // At zero alpha the part is invisible, which is its state from BeginPouringPart until
    // SetPourAlpha raises the value.
    if (mPourAlpha <= 0)
        return;
    const Color saved = g.GetColor();
    g.SetTintImages(true);
    g.SetColor(Color(0xFFFFFFu, mPourAlpha));
    part.Draw(g);
    g.SetTintImages(false);
    g.SetColor(saved);
}

void ComplexItem::BeginPouringPart(Item& part)
{
    part.mBeingPoured = true;
    mPourAlpha = 0;
}

void ComplexItem::ClearPouringParts()
{
    for (const RefHandle<Item>& part : mParts)
        part->mBeingPoured = false;
}

bool ComplexItem::MapVariantCounts(bool)
{
    return false;
}

void ComplexItem::SaveCountSnapshot()
{
    mIngredientCounts.SaveSnapshot();
}

// ---- drawing and hit tests ----

void ComplexItem::Draw(Graphics& g)
{
    // Parts are drawn in dish coordinates, so the origin moves by whole pixels here and back by
    // the same amounts below.
    const int tx = TruncPos(mX), ty = TruncPos(mY);
    g.Translate(tx, ty);
    Item* marked = nullptr;
    if (IsPartHighlightVisible())
    {
        auto shows = [this](const RefHandle<Item>& p) {
            return p->mType == mHighlightPartType && p->mDisplayType != ITEM_TYPE_NONE;
        };
        // Shrimp is marked at its first visible part, other types at their last, which is the one
        // drawn on top.
        if (mHighlightPartType == ITEM_Shrimp)
        {
            auto it = std::find_if(mParts.begin(), mParts.end(), shows);
            marked = it != mParts.end() ? it->Get() : nullptr;
        }
        else
        {
            auto it = std::find_if(mParts.rbegin(), mParts.rend(), shows);
            marked = it != mParts.rend() ? it->Get() : nullptr;
        }
        if (marked)
        {
            // The flags change just for this draw, so that the part shows its own highlight; they
            // are set back below.
            marked->mHighlighted = true;
            marked->mIsPart = false;
            marked->mBeingPoured = false;
        }
    }
    if (IsHighlightedOrBrightened())
    {
        if (CreateHighlightImage())
        {
            // The rectangle includes the dish position, which the translation has already applied,
            // so it is taken off again.
            const Rect r = GetDrawRect();
            DrawImageHighlight(g, mCachedImage, r.mX - tx, r.mY - ty, GetHighlightWidth(), mHighlighted, 255);
        }
        for (const RefHandle<Item>& part : mParts)
        {
            part->mBrightened = true;
            part->Draw(g);
            part->mBrightened = false;
        }
    }
    else
        for (const RefHandle<Item>& part : mParts)
        {
            if (part->mBeingPoured)
                DrawPouringPart(g, *part);
            else
                part->Draw(g);
        }
    if (marked)
    {
        marked->mIsPart = true;
        marked->mBeingPoured = false;
        marked->mHighlighted = false;
    }
    // The power-up icons are drawn after the origin is back, outside dish coordinates.
    g.Translate(-tx, -ty);
    if (mDrawPowerupIcons)
        DrawPowerups(g);
}

bool ComplexItem::CreateHighlightImage()
{
    RenderHighlightImage();
    return true;
}

bool ComplexItem::HitTestPixel(int x, int y)
{
    // The point is moved into dish coordinates once, and parts without a display type cannot be
    // hit.
    const int rx = TruncPos(float(x) - mX), ry = TruncPos(float(y) - mY);
    for (const RefHandle<Item>& part : mParts)
        if (part->mDisplayType != ITEM_TYPE_NONE && part->HitTestPixel(rx, ry))
            return true;
    return false;
}

Rect ComplexItem::GetHitRect()
{
    // Starting from zero keeps the dish origin inside the box. A single part at (10, 5) sized 20
    // by 20 gives a 30 by 25 box from the origin, and an empty dish gives an empty box at its
    // position.
    int left = 0, top = 0, right = 0, bottom = 0;
    for (const RefHandle<Item>& part : mParts)
    {
        if (part->mDisplayType == ITEM_TYPE_NONE)
            continue;
        const Rect r = part->GetHitRect();
        left = std::min(left, r.mX);
        top = std::min(top, r.mY);
        right = std::max(right, r.mX + r.mWidth);
        bottom = std::max(bottom, r.mY + r.mHeight);
    }
    return Rect(left + TruncPos(mX), top + TruncPos(mY), right - left, bottom - top);
}

bool ComplexItem::ContainsPoint(int x, int y)
{
    return Item::ContainsPoint(x, y);
}

void ComplexItem::Update()
{
    Item::Update();
    // Brightening the dish ends the blink at once; otherwise it runs down by one per update.
    if (mHighlightPartBlink > 0)
        mHighlightPartBlink = mBrightened ? 0 : mHighlightPartBlink - 1;
}

void ComplexItem::ClearHighlight()
{
    Item::ClearHighlight();
    mHighlightPartBlink = 0;
    mHighlightPartType = ITEM_TYPE_NONE;
}

bool ComplexItem::IsHighlighted()
{
    return mHighlighted || IsPartHighlightVisible();
}

// ---- measures and comparisons ----

int ComplexItem::GetPrimaryType()
{
    return mParts.empty() ? ITEM_TYPE_NONE : mParts.front()->mType;
}

int ComplexItem::GetTopOffset()
{
    int top = 0;
    // Parts higher up have a smaller y, so subtracting it raises their offset: an offset of 5 at y
    // -20 counts as 25. The result is not below 0.
    for (const RefHandle<Item>& part : mParts)
        if (part->mDisplayType != ITEM_TYPE_NONE)
            top = std::max(top, TruncPos(float(part->GetTopOffset()) - part->mY));
    return top;
}

int ComplexItem::GetPrice()
{
    // The dish type's own price comes on top of the prices of its parts.
    int price = Item::GetPrice();
    for (const RefHandle<Item>& part : mParts)
        price += part->GetPrice();
    return price;
}

bool ComplexItem::ContainsNamed(const std::string& name)
{
    if (Item::ContainsNamed(name))
        return true;
    for (const RefHandle<Item>& part : mParts)
        if (part->ContainsNamed(name))
            return true;
    return false;
}

bool ComplexItem::Matches(Item& other)
{
    if (other.mType == mType)
    {
        ComplexItem* dish = AsDish(other);
        return dish && mIngredientCounts.Equals(dish->mIngredientCounts);
    }
    // A dish holding a single part also matches a plain item of that part's type.
    return mParts.size() == 1 && other.mType == mParts.front()->mType;
}

Item* ComplexItem::FindLastPartOfType(ItemType type) const
{
    // The counts rule out absent types without a search, so they must agree with the part list.
    if (GetCount(type) <= 0)
        return nullptr;
    for (auto it = mParts.rbegin(); it != mParts.rend(); ++it)
        if ((*it)->mType == type)
            return it->Get();
    return nullptr;
}

Item* ComplexItem::FindLastNonIconPart() const
{
    for (auto it = mParts.rbegin(); it != mParts.rend(); ++it)
        if (!GetItemCoords((*it)->mType).mIcon)
            return it->Get();
    return nullptr;
}

bool ComplexItem::SharesPartWith(Item& other)
{
    ComplexItem* dish = AsDish(other);
    if (!dish)
        return GetCount(other.mType) > 0;
    for (const RefHandle<Item>& part : mParts)
        if (dish->GetCount(part->mType) > 0)
            return true;
    return false;
}

bool ComplexItem::HasPartOfTypeInCategory(ItemType type, int pruneCategory) const
{
    for (const RefHandle<Item>& part : mParts)
        if (part->mType == type && part->mPruneCategory == pruneCategory)
            return true;
    return false;
}

bool ComplexItem::TryStartDish(Item& a, Item& b, RefHandle<ComplexItem>* out)
{
    // The prototype keeps the counts of its last test, whether it passed or failed, so they are
    // cleared before the next one.
    if (mIngredientCounts.GetTotal() > 0)
        mIngredientCounts.Clear();
    if (!CountPart(a) || !CountPart(b))
        return false;
    const bool ok = IsValidCombination();
    // The new dish is empty; the caller still has to add both items to it.
    if (ok && out)
        *out = CreateEmpty();
    return ok;
}

void ComplexItem::SetHighlightBlink(ItemType type)
{
    mHighlightPartType = type;
    // The highlight shows while the value divided by 20 is even: hidden at 100, shown from 99 to
    // 80, 59 to 40 and 19 to 1, which makes three flashes.
    mHighlightPartBlink = type == ITEM_TYPE_NONE ? 0 : 100;
}

bool ComplexItem::SetHighlightPart(ItemType type)
{
    SetHighlightBlink(type);
    return type != ITEM_TYPE_NONE;
}

bool ComplexItem::HighlightDifference(Item& a, Item& b)
{
    if (ComplexItem* dish = AsDish(a))
        return HighlightPartDifference(*dish, b);
    if (ComplexItem* dish = AsDish(b))
        return HighlightPartDifference(*dish, a);
    return false;
}

bool ComplexItem::HighlightPartDifference(ComplexItem& dish, Item& other)
{
    if (ComplexItem* otherDish = AsDish(other))
        return HighlightDishDifference(dish, *otherDish);
    // Against a plain item, the first part of another type is the difference.
    for (const RefHandle<Item>& part : dish.mParts)
        if (part->mType != other.mType)
        {
            dish.SetHighlightBlink(part->mType);
            return true;
        }
    return false;
}

bool ComplexItem::HighlightDishDifference(ComplexItem& dish, ComplexItem& other)
{
    dish.mIngredientCounts.SaveSnapshot();
    other.mIngredientCounts.SaveSnapshot();
    ItemType x;
    // If the subtraction succeeds, the first type left over blinks on the first dish: ketchup and
    // mustard against ketchup alone marks the mustard. If it fails, the other dish has something
    // extra, and the missing type blinks there. The work is done on saved copies, so the real
    // counts stay intact.
    if (dish.mIngredientCounts.SubtractIfEnough(other.mIngredientCounts, true))
    {
        x = dish.mIngredientCounts.GetFirstSavedType();
        dish.SetHighlightBlink(x);
    }
    else
    {
        x = dish.mIngredientCounts.mMissingType;
        other.SetHighlightBlink(x);
    }
    return x != ITEM_TYPE_NONE;
}

// ---- clone ----

Item* ComplexItem::Clone()
{
    ComplexItem* copy = CreateEmpty();
    CopyStateFrom(*this, *copy);
    CloneInto(*copy);
    return copy;
}

// Counts are copied and parts cloned directly, without rule or layout, so the target must be empty
// or its old parts would remain uncounted.
void ComplexItem::CloneInto(ComplexItem& copy)
{
    copy.mIngredientCounts = mIngredientCounts;
    copy.mParts.reserve(mParts.size());
    for (const RefHandle<Item>& part : mParts)
        copy.mParts.emplace_back(part->Clone());
}

} // namespace Kova
