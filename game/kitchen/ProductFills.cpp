// How each kind of machine shows its product filling up: the fill pictures
// whose cels follow the progress, drawn between the container's back and
// front layers, and the streams clipped where they meet the product.
// Positions come from the product's picture rectangle (its position minus
// the picture origin of the coordinate table); the fill pictures stand
// centred on the container's floor.

#include "game/kitchen/FillingStation.h"

#include "game/app/DrawUtils.h"
#include "game/items/ComplexItem.h"
#include "game/items/Item.h"
#include "game/items/ItemCoords.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemTypeUtils.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"

#include <algorithm>
#include <cmath>

namespace Kova {

namespace {

constexpr int kMilkshake = 2, kHotFudge = 3, kCola = 7, kLemonLime = 9, kCoffee = 10, kMilk = 12;
constexpr int kFriesItem = 13, kCurlyFriesItem = 15, kFlakes = 16, kOatmeal = 18, kChickenSoup = 19, kTomatoSoup = 21;
constexpr int kVanilla = 22, kStrawberry = 24;

// The product's picture rectangle as the type shows it at the item's place.
Rect PictureBox(const Item& item, ItemType type)
{
    const ItemCoords& c = GetItemCoords(type);
    Image* picture = GetItemImage(type);
    const int w = picture ? picture->GetWidth() : 0, h = picture ? picture->GetHeight() : 0;
    return Rect(int(item.mX) - c.mOX, int(item.mY) - c.mOY, w, h);
}

// The container as the item shows it now.
Rect ShownBox(const Item& item) { return PictureBox(item, item.mDisplayType); }

Rect CelRect(Image* picture, int cel)
{
    const int cels = std::max(1, picture->GetCellCount());
    return picture->GetCellRect(std::clamp(cel, 0, cels - 1));
}

// Where a cel of the picture stands centred on the box's floor, raised by the inset.
Point OnFloor(const Rect& box, Image* picture, int inset)
{
    const Rect cel = CelRect(picture, 0);
    return Point(box.mX + (box.mWidth - cel.mWidth) / 2, box.mY + box.mHeight - cel.mHeight - inset);
}

// A cel (or a part of it) at the alpha; nothing at 0.
void DrawCelAlpha(Graphics& g, Image* picture, int x, int y, const Rect& source, int alpha)
{
    if (!picture || alpha <= 0 || source.mWidth <= 0 || source.mHeight <= 0)
        return;
    if (alpha >= 255) {
        g.DrawImage(picture, x, y, source);
        return;
    }
    const Color savedColor = g.GetColor();
    const bool savedTint = g.GetTintImages();
    g.SetTintImages(true);
    g.SetColor(Color(255, 255, 255, alpha));
    g.DrawImage(picture, x, y, source);
    g.SetTintImages(savedTint);
    g.SetColor(savedColor);
}

// The strip's cel for the fraction, the next cel faded in by the fractional part.
void DrawStrip(Graphics& g, Image* strip, int x, int y, float f)
{
    if (!strip || f <= 0.0f)
        return;
    const int cels = std::max(1, strip->GetCellCount());
    const float at = std::min(f, 1.0f) * float(cels - 1);
    const int cel = int(at);
    g.DrawImage(strip, x, y, CelRect(strip, cel));
    if (cel + 1 < cels)
        DrawCelAlpha(g, strip, x, y, CelRect(strip, cel + 1), int((at - float(cel)) * 255.0f));
}

// The lower fraction of a cel, its bottom at y + cel height.
void DrawLowerPart(Graphics& g, Image* picture, int x, int y, float f)
{
    if (!picture || f <= 0.0f)
        return;
    const Rect cel = CelRect(picture, 0);
    const int shown = int(float(cel.mHeight) * std::min(f, 1.0f) + 0.5f);
    g.DrawImage(picture, x, y + cel.mHeight - shown, Rect(cel.mX, cel.mY + cel.mHeight - shown, cel.mWidth, shown));
}

float Fraction(int t, int start, int end)
{
    if (end <= start)
        return t >= end ? 1.0f : 0.0f;
    return std::clamp(float(t - start) / float(end - start), 0.0f, 1.0f);
}

bool IsLarge(ItemType type) { return type % 2 != 0; }

// 0 vanilla, 1 chocolate, 2 strawberry for a run of six small/large pairs.
int Flavour(ItemType type, ItemType first) { return std::clamp((type - first) / 2, 0, 2); }

Image* ShakeFill(int flavour, bool large)
{
    Image* const pictures[3][2] = {{IMAGE_FILL_VANILLA_SM, IMAGE_FILL_VANILLA_LG},
                                   {IMAGE_FILL_CHOCOLATE_SM, IMAGE_FILL_CHOCOLATE_LG},
                                   {IMAGE_FILL_STRAWBERRY_SM, IMAGE_FILL_STRAWBERRY_LG}};
    return pictures[flavour][large ? 1 : 0];
}

// Floor insets that keep the fill pictures inside their containers.
constexpr int kCupFloor = 3, kGlassFloor = 4;

// The rim line of each container shape, as a fraction of its picture's height
// (the cup's and glass's opening, the bowl's and mug's rim, the sundae dish's
// and the carton's top edge).
constexpr float kCupRim = 0.12f, kBowlRim = 0.35f, kMugRim = 0.22f, kSundaeRim = 0.5f, kCartonRim = 0.4f;

int RimY(const Rect& box, float rim) { return box.mY + int(float(box.mHeight) * rim); }

// How strongly a cup's front still shows over the drink inside it (of 255),
// and a distance beyond every edge of the play area for one-sided clips.
constexpr int kCupShowThrough = 90, kFar = 10000;

// How many rows of a mug's opening its near rim covers.
constexpr int kLipRows = 2;

// The inside of a cup or glass: between its walls, from just over the rim down.
Rect CupInside(const Rect& box)
{
    // Cups narrow towards the foot: the inside is as wide as the foot.
    const int top = RimY(box, kCupRim) + 2;
    return Rect(box.mX + box.mWidth / 5, top, box.mWidth * 3 / 5, box.mY + box.mHeight - top);
}

// A mug's opening, where its liquid shows.
Rect MugOpening(const Rect& box)
{
    const int cy = RimY(box, kMugRim) + 1, ry = std::max(2, box.mHeight * 7 / 100);
    return Rect(box.mX + box.mWidth * 15 / 100, cy - ry, box.mWidth * 60 / 100, 2 * ry);
}

// A picture centred at (cx, cy) at the alpha, clipped to the rectangle.
void DrawCentredIn(Graphics& g, Image* picture, int cx, int cy, const Rect& clip, int alpha)
{
    if (!picture)
        return;
    const Rect cel = CelRect(picture, 0);
    g.PushState();
    g.SetClip(clip);
    DrawCelAlpha(g, picture, cx - cel.mWidth / 2, cy - cel.mHeight / 2, cel, alpha);
    g.PopState();
}

// A picture scaled about the middle of its bottom edge at (cx, floor), cut off below the cut line.
void DrawScaledAt(Graphics& g, Image* picture, int cx, int floor, float scale, int cut)
{
    if (!picture || scale <= 0.0f)
        return;
    const Rect cel = CelRect(picture, 0);
    const int w = std::max(1, int(float(cel.mWidth) * scale)), h = std::max(1, int(float(cel.mHeight) * scale));
    g.PushState();
    g.IntersectClip(Rect(cx - w, floor - h - 2, 2 * w, cut - (floor - h - 2)));
    g.DrawImageStretched(picture, Rect(cx - w / 2, floor - h, w, h), cel);
    g.PopState();
}

// The container's front picture, standing on the box's floor, drawn only from
// the line down: the rim and the wall below it cover the liquid's near edge.
void DrawFrontFrom(Graphics& g, Image* front, const Rect& box, int line, int alpha)
{
    if (!front)
        return;
    const Rect cel = CelRect(front, 0);
    const Point at = OnFloor(box, front, 0);
    g.PushState();
    g.IntersectClip(-kFar, line, 2 * kFar, kFar);
    DrawCelAlpha(g, front, at.mX, at.mY, cel, alpha);
    g.PopState();
}

// The bowl's front over the milk poured into it.
Image* MilkBowlFront(ItemType output)
{
    switch (output) {
    case ITEM_FlakesMilkBowl: return IMAGE_FLAKESBOWL_FRONT;
    case ITEM_FruityOsMilkBowl: return IMAGE_FRUITYOSBOWL_FRONT;
    case ITEM_OatmealMilkBowl: return IMAGE_OATMEALBOWL_FRONT;
    default: return IMAGE_MILKBOWL_TOP_FRONT;
    }
}

} // namespace

void FillingStation::DrawFillRoutine(Graphics& g)
{
    const ItemType output = mRecipe ? mRecipe->mOutputType : ITEM_TYPE_NONE;
    const int type = mMachineType;
    if (type == kMilkshake && IsShakeItemType(output))
        DrawShakeFill(g, output);
    else if (type == kHotFudge)
        DrawFudgeFill(g);
    else if ((type >= kCola && type <= kLemonLime) || (type >= kVanilla && type <= kStrawberry &&
                                                       (output == ITEM_SmallVanillaColaFloat ||
                                                        output == ITEM_LargeVanillaColaFloat)))
        DrawSodaFill(g, output);
    else if (type >= kCoffee && type <= kMilk && output != ITEM_TYPE_NONE)
        DrawTubeFill(g, output);
    else if (type >= kFriesItem && type <= kCurlyFriesItem && IsSideItemType(output))
        DrawSideFill(g, output);
    else if (type >= kFlakes && type <= kOatmeal && output != ITEM_TYPE_NONE)
        DrawCerealFill(g, output);
    else if (type >= kChickenSoup && type <= kTomatoSoup && output != ITEM_TYPE_NONE)
        DrawSoupFill(g, output);
    else if (type >= kVanilla && type <= kStrawberry && output != ITEM_TYPE_NONE)
        DrawIceCreamFill(g, output);
    else
        DrawPourFill(g);
}

void FillingStation::DrawPours(Graphics& g, int end, int clipBottom)
{
    if (clipBottom != kNoClip) {
        g.PushState();
        g.IntersectClip(-kFar, -kFar, 2 * kFar, clipBottom + kFar);
    }
    for (ImageInfo* pour : {mPourAnim.Get(), mPourAnim2.Get()})
        if (pour)
            pour->DrawProgress(g, mProgress, end);
    if (clipBottom != kNoClip)
        g.PopState();
    if (mPourAnim || mPourAnim2)
        mProductDrawn = true;
}

void FillingStation::DrawContainerBack(Graphics& g)
{
    if (!mProduct->DrawBackLayer(g))
        mProduct->Draw(g);
}

void FillingStation::DrawFrontOverLiquid(Graphics& g, int surface)
{
    Item& item = *mProduct;
    g.PushState();
    g.IntersectClip(-kFar, -kFar, 2 * kFar, surface + kFar);
    item.DrawFrontLayer(g);
    g.PopState();
    // Below the surface the cup is clear enough to show the drink rising in it.
    const Color savedColor = g.GetColor();
    const bool savedTint = g.GetTintImages();
    g.PushState();
    g.IntersectClip(-kFar, surface, 2 * kFar, 2 * kFar);
    g.SetTintImages(true);
    g.SetColor(Color(255, 255, 255, kCupShowThrough));
    item.DrawFrontLayer(g);
    g.SetTintImages(savedTint);
    g.SetColor(savedColor);
    g.PopState();
}

void FillingStation::DrawShakeFill(Graphics& g, ItemType output)
{
    Item& item = *mProduct;
    const int flavour = Flavour(output, ITEM_SmallVanillaShake);
    const bool large = IsLarge(output);
    Image* const mids[3][2] = {{IMAGE_SHAKEMID_VANILLA_SM, IMAGE_SHAKEMID_VANILLA_LG},
                               {IMAGE_SHAKEMID_CHOCOLATE_SM, IMAGE_SHAKEMID_CHOCOLATE_LG},
                               {IMAGE_SHAKEMID_STRAWBERRY_SM, IMAGE_SHAKEMID_STRAWBERRY_LG}};
    Image* const melts[3][2] = {{IMAGE_MELT_VANILLA_SM, IMAGE_MELT_VANILLA_LG},
                                {IMAGE_MELT_CHOCOLATE_SM, IMAGE_MELT_CHOCOLATE_LG},
                                {IMAGE_MELT_STRAWBERRY_SM, IMAGE_MELT_STRAWBERRY_LG}};
    const float f = Fraction(mProgress, 0, mDuration);
    const Rect box = ShownBox(item);
    DrawContainerBack(g);
    g.PushState();
    g.IntersectClip(CupInside(box));
    // The blended shake thickens while the scoop melts away into it.
    int surface = box.mY + box.mHeight;
    if (Image* mid = mids[flavour][large ? 1 : 0]) {
        const Point at = OnFloor(box, mid, kCupFloor);
        DrawCelAlpha(g, mid, at.mX, at.mY, CelRect(mid, 0), 150 + int(105.0f * f));
        surface = at.mY;
    }
    if (Image* fill = ShakeFill(flavour, large)) {
        const Point at = OnFloor(box, fill, kCupFloor);
        DrawStrip(g, fill, at.mX, at.mY, f);
    }
    if (Image* melt = melts[flavour][large ? 1 : 0]) {
        const Rect cel = CelRect(melt, 0);
        DrawCelAlpha(g, melt, box.mX + (box.mWidth - cel.mWidth) / 2, RimY(box, kCupRim) - cel.mHeight / 2, cel,
                     255 - int(255.0f * f));
    }
    g.PopState();
    item.DrawEffects(g);
    DrawFrontOverLiquid(g, surface);
    DrawPours(g, mDuration, kNoClip);
}

void FillingStation::DrawFudgeFill(Graphics& g)
{
    Item& item = *mProduct;
    const ItemType type = item.mType;
    const int pourEnd = mPourEndsEarly ? mDuration - 20 : mDuration;
    const Rect box = ShownBox(item);
    if (type == ITEM_MilkMug) {
        DrawMugFill(g, ITEM_HotChocolate, Fraction(mProgress, 0, mDuration));
        DrawPours(g, pourEnd, MugOpening(box).mY + 2);
        return;
    }
    Image* strip = IMAGE_FILL_FUDGE_SM;
    int lead = 15;
    const bool mug = type == ITEM_CoffeeMug, donut = type == ITEM_Donut || type == ITEM_PlateEntreeSmall;
    if (mug) {
        strip = IMAGE_FILL_FUDGE_MUG;
        lead = 105;
    } else if (donut) {
        strip = IMAGE_FILL_FUDGE_DONUT;
        lead = 105;
    } else if (IsSundaeItemType(type) && IsLarge(type)) {
        strip = IMAGE_FILL_FUDGE_LG;
    }
    item.Draw(g);
    // The stream ends on the dish: the mug's opening, the donut's middle, the top of anything else.
    int surface = int(item.mY) - item.GetTopOffset() + 6;
    if (mug)
        surface = MugOpening(box).mY + 2;
    else if (donut)
        surface = box.mY + box.mHeight / 2;
    if (strip && mProgress > lead) {
        const float f = Fraction(mProgress, lead, mDuration);
        const Rect cel = CelRect(strip, 0);
        const int x = box.mX + (box.mWidth - cel.mWidth) / 2;
        if (mug) {
            // The fudge pools in the mug's opening.
            const Rect opening = MugOpening(box);
            DrawStrip(g, strip, opening.mX + (opening.mWidth - cel.mWidth) / 2,
                      opening.mY + (opening.mHeight - cel.mHeight) / 2, f);
        } else {
            DrawStrip(g, strip, x, surface - cel.mHeight * 2 / 3, f);
        }
    }
    DrawPours(g, pourEnd, surface);
}

void FillingStation::DrawSodaFill(Graphics& g, ItemType output)
{
    Item& item = *mProduct;
    const bool large = IsLarge(output);
    const bool isFloat = output == ITEM_SmallVanillaColaFloat || output == ITEM_LargeVanillaColaFloat;
    Image* liquid = nullptr;
    Image* fizz = nullptr;
    if (isFloat) {
        liquid = large ? IMAGE_FLOATMID_COLA_LG : IMAGE_FLOATMID_COLA_SM;
        fizz = IMAGE_FIZZY_COLA;
    } else {
        const int flavour = Flavour(output, ITEM_SmallCola);
        Image* const liquids[3][2] = {{IMAGE_SODAMID_COLA_SM, IMAGE_SODAMID_COLA_LG},
                                      {IMAGE_SODAMID_ORANGE_SM, IMAGE_SODAMID_ORANGE_LG},
                                      {IMAGE_SODAMID_LEMONLIME_SM, IMAGE_SODAMID_LEMONLIME_LG}};
        Image* const fizzes[3] = {IMAGE_FIZZY_COLA, IMAGE_FIZZY_ORANGE, IMAGE_FIZZY_LIME};
        liquid = liquids[flavour][large ? 1 : 0];
        fizz = fizzes[flavour];
    }
    const int rise = mDuration - 40;
    const float f = Fraction(mProgress, 0, rise);
    const Rect box = ShownBox(item);
    const int rim = RimY(box, kCupRim);
    DrawContainerBack(g);
    g.PushState();
    g.IntersectClip(CupInside(box));
    if (isFloat) {
        // The scoop already in the cup sits under the rising soda.
        if (Image* scoop = large ? IMAGE_FILL_VANILLA_LG : IMAGE_FILL_VANILLA_SM) {
            const Point at = OnFloor(box, scoop, kCupFloor);
            g.DrawImage(scoop, at.mX, at.mY, CelRect(scoop, std::max(1, scoop->GetCellCount()) / 3));
        }
    }
    int surface = box.mY + box.mHeight;
    if (liquid) {
        const Point at = OnFloor(box, liquid, kCupFloor);
        DrawLowerPart(g, liquid, at.mX, at.mY, f);
        const int h = CelRect(liquid, 0).mHeight;
        surface = at.mY + h - int(float(h) * f + 0.5f);
    }
    g.PopState();
    item.DrawEffects(g);
    DrawFrontOverLiquid(g, surface);
    if (fizz && f > 0.0f) {
        // The fizz foams over the rim, grows with the level and dies down over the last 40 ticks.
        const float scale = (large ? 0.7f : 0.6f) + 0.3f * f;
        const int alpha = mProgress < rise ? 255 : int(255.0f * (1.0f - Fraction(mProgress, rise, mDuration)));
        const int cels = std::max(1, fizz->GetCellCount());
        const Rect cel = CelRect(fizz, (mProgress / 8) % cels);
        const int w = int(float(cel.mWidth) * scale), h = int(float(cel.mHeight) * scale);
        if (alpha > 0) {
            const Color savedColor = g.GetColor();
            const bool savedTint = g.GetTintImages();
            g.PushState();
            g.IntersectClip(box.mX, rim - h, box.mWidth, h + 2);
            g.SetTintImages(true);
            g.SetColor(Color(255, 255, 255, alpha));
            g.DrawImageStretched(fizz, Rect(box.mX + (box.mWidth - w) / 2, rim - h / 2, w, h), cel);
            g.SetTintImages(savedTint);
            g.SetColor(savedColor);
            g.PopState();
        }
    }
    DrawPours(g, mDuration, rim);
}

void FillingStation::DrawMugFill(Graphics& g, ItemType output, float f)
{
    Item& item = *mProduct;
    const Rect box = ShownBox(item);
    item.Draw(g);
    // The liquid shows in the mug's opening, coming up from below as it fills.
    const Rect opening = MugOpening(box);
    const int cx = opening.mX + opening.mWidth / 2, cy = opening.mY + opening.mHeight / 2 + int(4.0f * (1.0f - f));
    const int alpha = int(255.0f * std::min(1.0f, f * 1.5f));
    if (output == ITEM_Coffee) {
        DrawCentredIn(g, IMAGE_COFFEE_TUBE_TOP, cx, cy, opening, alpha);
    } else {
        DrawCentredIn(g, IMAGE_MILKMUG_TOP, cx, cy, opening, alpha);
        if (output == ITEM_HotChocolate)
            DrawCentredIn(g, IMAGE_HOTCHOCOLATE_TOP, cx, cy, opening, int(255.0f * f));
        // The mug's near rim stays in front of the milk, its chocolate front fading in with the drink.
        const int lip = opening.mY + opening.mHeight - kLipRows;
        DrawFrontFrom(g, IMAGE_MILKMUG_TOP_FRONT, box, lip, 255);
        if (output == ITEM_HotChocolate)
            DrawFrontFrom(g, IMAGE_HOTCHOCOLATE_TOP_FRONT, box, lip, int(255.0f * f));
    }
    item.DrawEffects(g);
}

void FillingStation::DrawTubeFill(Graphics& g, ItemType output)
{
    Item& item = *mProduct;
    const bool glass = output == ITEM_MilkGlass || output == ITEM_OJ;
    const bool milkOnCereal = mMachineType == kMilk && (output == ITEM_FlakesMilkBowl || output == ITEM_FruityOsMilkBowl);
    int lead = mDuration * 8 / 10;
    if (milkOnCereal)
        lead = mDuration * 7 / 10;
    if (glass)
        lead = 15;
    else if (mDuration < 50)
        lead = 0;
    const float f = Fraction(mProgress, lead, mDuration);
    const Rect box = ShownBox(item);
    int surface = box.mY + box.mHeight;

    if (glass) {
        Image* tube = output == ITEM_OJ ? IMAGE_OJ_TUBE : IMAGE_MILK_TUBE;
        Image* top = output == ITEM_OJ ? IMAGE_OJ_TUBE_TOP : IMAGE_MILK_TUBE_TOP;
        // The glass is clear: the liquid goes over its front, which would only fade it.
        DrawContainerBack(g);
        item.DrawFrontLayer(g);
        if (tube) {
            const Point at = OnFloor(box, tube, kGlassFloor);
            const int h = CelRect(tube, 0).mHeight;
            g.PushState();
            g.IntersectClip(CupInside(box));
            DrawLowerPart(g, tube, at.mX, at.mY, f);
            surface = at.mY + h - int(float(h) * f);
            if (top && f > 0.0f)
                g.DrawImage(top, box.mX + (box.mWidth - top->GetWidth()) / 2, surface - top->GetHeight() / 2);
            g.PopState();
        }
        item.DrawEffects(g);
    } else if (output == ITEM_Coffee || output == ITEM_MilkMug || output == ITEM_HotChocolate) {
        DrawMugFill(g, output, f);
        surface = MugOpening(box).mY + 2;
    } else {
        // Bowls: the milk (or its ring round the cereal) comes up to the rim.
        Image* top = IMAGE_MILKBOWL_TOP;
        if (output == ITEM_FlakesMilkBowl)
            top = IMAGE_FLAKES_MILK_RING;
        else if (output == ITEM_FruityOsMilkBowl)
            top = IMAGE_FRUITYOS_MILK_RING;
        else if (output == ITEM_OatmealMilkBowl)
            top = IMAGE_OATMEAL_MILK_RING;
        item.Draw(g);
        const int rim = RimY(box, kBowlRim);
        if (top && f > 0.0f) {
            const Rect cel = CelRect(top, 0);
            const Rect inside(box.mX, rim - cel.mHeight, box.mWidth, cel.mHeight + 3);
            DrawCentredIn(g, top, box.mX + box.mWidth / 2, rim + int(6.0f * (1.0f - f)), inside,
                          int(255.0f * std::min(1.0f, f * 1.5f)));
            DrawFrontFrom(g, MilkBowlFront(output), box, rim + 1, 255);
        }
        surface = rim;
        item.DrawEffects(g);
    }
    DrawTubeStream(g, surface, box);
}

void FillingStation::DrawTubeStream(Graphics& g, int surface, const Rect& cup)
{
    ImageInfo* pour = mPourAnim.Get();
    if (!pour || !pour->mImage)
        return;
    const int cel = pour->ProgressCel(mProgress, mDuration);
    if (cel < 0)
        return;
    const Rect r = pour->GetRect();
    int top = r.mY, bottom = std::min(r.mY + r.mHeight, surface);
    if (mDuration >= 50) {
        // The stream leaves the nozzle over the first 15 ticks and stops over the last 15.
        const int length = bottom - top;
        if (mProgress < 15)
            bottom = top + length * mProgress / 15;
        else if (mDuration - mProgress < 15)
            top = bottom - length * (mDuration - mProgress) / 15;
    }
    if (bottom <= top)
        return;
    g.PushState();
    const int left = std::max(r.mX, cup.mX), right = std::min(r.mX + r.mWidth, cup.mX + cup.mWidth);
    g.IntersectClip(left, top, right - left, bottom - top);
    pour->DrawCel(g, cel);
    g.PopState();
    mProductDrawn = true;
}

void FillingStation::DrawSideFill(Graphics& g, ItemType output)
{
    Item& item = *mProduct;
    const int flavour = std::clamp((output - ITEM_SmallFries) / 2, 0, 2);
    Image* const fills[3][2] = {{IMAGE_FILL_FRIES_SM, IMAGE_FILL_FRIES_LG},
                                {IMAGE_FILL_ONIONRINGS_SM, IMAGE_FILL_ONIONRINGS_LG},
                                {IMAGE_FILL_CURLYFRIES_SM, IMAGE_FILL_CURLYFRIES_LG}};
    Image* fill = fills[flavour][IsLarge(output) ? 1 : 0];
    const Rect box = ShownBox(item);
    const bool hasFront = GetContainerFrontImage(item.mDisplayType) != nullptr;
    if (!hasFront)
        item.Draw(g);
    if (fill) {
        // The pieces stand in the carton and show over its top edge.
        const Rect cel = CelRect(fill, 0);
        const int x = box.mX + (box.mWidth - cel.mWidth) / 2;
        DrawStrip(g, fill, x, RimY(box, kCartonRim) + cel.mHeight / 3 - cel.mHeight,
                  Fraction(mProgress, mDuration - 20, mDuration));
    }
    item.DrawEffects(g);
    if (hasFront)
        item.DrawFrontLayer(g);
}

void FillingStation::DrawShaker(Graphics& g, int fillStart)
{
    mDrawFrontParts = false;
    for (size_t i = 0; i < mFrontParts.size(); ++i) {
        ImageInfo& part = *mFrontParts[i];
        if (i + 1 < mFrontParts.size()) {
            part.Draw(g);
            continue;
        }
        // The shaker shakes until 10 ticks after the fill picture appears, then rests.
        if (mProgress < fillStart + 10)
            part.DrawCelWrapped(g, mProgress / 10);
        else
            part.DrawCel(g, 0);
    }
}

void FillingStation::DrawCerealFill(Graphics& g, ItemType output)
{
    Item& item = *mProduct;
    Image* fill = nullptr;
    Image* ring = nullptr;
    switch (output) {
    case ITEM_FlakesBowl: fill = IMAGE_CEREAL_FLAKES_FILL; break;
    case ITEM_FlakesMilkBowl: fill = IMAGE_CEREAL_FLAKES_FILL; ring = IMAGE_FLAKES_MILK_RING; break;
    case ITEM_FruityOsBowl: fill = IMAGE_CEREAL_FRUITYOS_FILL; break;
    case ITEM_FruityOsMilkBowl: fill = IMAGE_CEREAL_FRUITYOS_FILL; ring = IMAGE_FRUITYOS_MILK_RING; break;
    case ITEM_OatmealBowl: fill = IMAGE_OATMEAL_TOP; break;
    case ITEM_OatmealMilkBowl: fill = IMAGE_OATMEAL_TOP; ring = IMAGE_OATMEAL_MILK_RING; break;
    default: break;
    }
    const int fillStart = mDuration - 20;
    const Rect box = ShownBox(item);
    const int rim = RimY(box, kBowlRim);
    item.Draw(g);
    if (ring)
        DrawCentredIn(g, ring, box.mX + box.mWidth / 2, rim, Rect(box.mX, box.mY, box.mWidth, rim + 3 - box.mY), 255);
    if (mProgress >= fillStart)
        DrawScaledAt(g, fill, box.mX + box.mWidth / 2, rim + 6,
                     0.3f + 0.7f * Fraction(mProgress, fillStart, mDuration), rim + 3);
    item.DrawEffects(g);
    if (Image* flake = mMachineType == kFlakes ? IMAGE_CEREAL_FLAKES_SINGLE : IMAGE_CEREAL_FRUITYOS_SINGLE)
        for (const FillPiece& piece : mFallingPieces)
            g.DrawImageCell(flake, int(piece.mX), int(piece.mY), piece.mCel);
    DrawShaker(g, fillStart);
    mProductDrawn = true;
}

void FillingStation::DrawSoupFill(Graphics& g, ItemType output)
{
    Item& item = *mProduct;
    Image* const tops[3] = {IMAGE_CHICKENSOUP_TOP, IMAGE_POTATOSOUP_TOP, IMAGE_TOMATOSOUP_TOP};
    Image* top = tops[std::clamp(output - ITEM_ChickenSoup, 0, 2)];
    const int fillStart = mDuration - 40;
    const Rect box = ShownBox(item);
    const int rim = RimY(box, kBowlRim);
    item.Draw(g);
    if (mProgress >= fillStart)
        DrawScaledAt(g, top, box.mX + box.mWidth / 2, rim + 8,
                     0.3f + 0.7f * Fraction(mProgress, fillStart, mDuration), rim + 3);
    item.DrawEffects(g);
    // The pour ends at the bowl's rim.
    DrawPours(g, mPourEndsEarly ? mDuration - 20 : mDuration, rim);
    DrawShaker(g, fillStart);
    mProductDrawn = true;
}

void FillingStation::DrawIceCreamFill(Graphics& g, ItemType output)
{
    Item& item = *mProduct;
    Image* strip = nullptr;
    const bool sundae = IsSundaeItemType(output);
    if (IsShakeBaseItemType(output))
        strip = ShakeFill(Flavour(output, ITEM_SmallVanillaShakePre), IsLarge(output));
    else if (sundae) {
        Image* const sundaes[3][2] = {{IMAGE_FILL_SUNDAE_VANILLA_SM, IMAGE_FILL_SUNDAE_VANILLA_LG},
                                      {IMAGE_FILL_SUNDAE_CHOCOLATE_SM, IMAGE_FILL_SUNDAE_CHOCOLATE_LG},
                                      {IMAGE_FILL_SUNDAE_STRAWBERRY_SM, IMAGE_FILL_SUNDAE_STRAWBERRY_LG}};
        strip = sundaes[Flavour(output, ITEM_SmallVanillaSundae)][IsLarge(output) ? 1 : 0];
    }
    const Rect box = ShownBox(item);
    const int rim = RimY(box, sundae ? kSundaeRim : kCupRim);
    DrawContainerBack(g);
    int surface = rim, liquidTop = box.mY + box.mHeight;
    if (strip) {
        const int cels = std::max(1, strip->GetCellCount());
        // Nothing comes out during the lead; then one cel per equal share of the rest.
        const int lead = 12;
        const int cel =
            mProgress < lead ? -1 : std::min(cels - 1, (mProgress - lead) * cels / std::max(1, mDuration - lead));
        if (cel >= 0) {
            const Rect r = CelRect(strip, cel);
            g.PushState();
            if (sundae) {
                // The scoop heaps up in the dish and over its rim.
                const int y = rim + r.mHeight / 4 - r.mHeight;
                g.DrawImage(strip, box.mX + (box.mWidth - r.mWidth) / 2, y, r);
                surface = rim - r.mHeight * (cel + 1) * 6 / (10 * cels);
            } else {
                g.IntersectClip(CupInside(box));
                const Point at = OnFloor(box, strip, kCupFloor);
                g.DrawImage(strip, at.mX, at.mY, r);
                // The shake stands as high in the cup as its cel has come.
                const int floor = at.mY + r.mHeight;
                liquidTop = floor - (floor - CupInside(box).mY) * (cel + 1) / cels;
            }
            g.PopState();
        }
    }
    item.DrawEffects(g);
    if (sundae)
        item.DrawFrontLayer(g);
    else
        DrawFrontOverLiquid(g, liquidTop);
    DrawPours(g, mDuration, surface + 4);
}

void FillingStation::DrawPourFill(Graphics& g)
{
    Item& item = *mProduct;
    DrawOpenProduct(g);
    const int pourEnd = mPourEndsEarly ? mDuration - 20 : mDuration;
    const int surface = int(item.mY) - item.GetTopOffset();
    // With a splash (or a pour that lies on the food) the stream stops at the dish's surface.
    DrawPours(g, pourEnd, mSplashImage || mPourOnSurface ? surface : kNoClip);
    if (mSplashImage && pourEnd > 15 && mProgress > 15 && mProgress < pourEnd) {
        const int cels = std::max(1, mSplashImage->GetCellCount());
        const int cel = std::min(cels - 1, (mProgress - 15) * cels / (pourEnd - 15));
        const Rect source = mSplashImage->GetCellRect(cel);
        g.DrawImage(mSplashImage, int(item.mX) - source.mWidth / 2, surface - 5 - source.mHeight / 2, source);
    }
}

void FillingStation::DrawOpenProduct(Graphics& g)
{
    // A sandwich under a condiment is shown open: its top bun as a bottom bun.
    Item& item = *mProduct;
    std::vector<Item*> buns;
    if (item.mType == ITEM_Sandwich && item.IsComplex()) {
        auto& dish = static_cast<ComplexItem&>(item);
        for (RefHandle<Item>& part : dish.mParts)
            if (part->mDisplayType == ITEM_TopBun)
                buns.push_back(part.Get());
    } else if (item.mDisplayType == ITEM_TopBun) {
        buns.push_back(&item);
    }
    for (Item* bun : buns)
        bun->mDisplayType = ITEM_BottomBun;
    item.Draw(g);
    for (Item* bun : buns)
        bun->mDisplayType = ITEM_TopBun;
}

} // namespace Kova
