/*
 * Runs two cooking stations, an oven for pizzas and a pot for dinner plates, on top of
 * FillingStation. An accepted dish is cloned raw and its product is cooked at once; the time that
 * follows is acted out by the drawing, which reads mProgress against mDuration. A delivery flight
 * needs the raw clone, so it has to start after the drop, and it delays the cooking pictures until
 * it lands. DrawBack and DrawFront split each machine into layers around the dish, and a speed
 * boost shortens or skips the opening and closing moves and swaps the lights for a bolt.
 */
#include "game/kitchen/CookingMachines.h"

#include "game/app/DerivedImages.h"
#include "game/app/DrawUtils.h"
#include "game/app/GameQueries.h"
#include "game/items/DinnerItem.h"
#include "game/items/Item.h"
#include "game/items/SmallDishes.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "OruLib/TextUtil.h"

#include <algorithm>

namespace Kova {

namespace {

constexpr int kOvenType = 5, kPotType = 6;

// Draws with the picture's colours multiplied by white at the alpha.
class ScopedWhiteAlpha
{
public:
    // The initialiser list saves the old colour and tint before the body changes them, and the
    // destructor restores them however the scope ends. Keep the object's scope tight, since
    // everything drawn inside it is tinted.
    ScopedWhiteAlpha(Graphics& g, int alpha) : mG(g), mColor(g.GetColor()), mTint(g.GetTintImages())
    {
        g.SetTintImages(true);
        g.SetColor(Color(255, 255, 255, std::clamp(alpha, 0, 255)));
    }
    ~ScopedWhiteAlpha()
    {
        mG.SetTintImages(mTint);
        mG.SetColor(mColor);
    }
    // A copy would restore the saved state a second time, at the wrong moment.
    ScopedWhiteAlpha(const ScopedWhiteAlpha&) = delete;
    ScopedWhiteAlpha& operator=(const ScopedWhiteAlpha&) = delete;

private:
    Graphics& mG;
    Color mColor;
    bool mTint;
};

void DrawCelOf(Graphics& g, Image* image, int x, int y, int n)
{
    if (!image)
        return;
    // Wraps any number into range, negative ones too: with 4 cels, 9 gives 1 and -1 gives 3. A
    // count of 0 is raised to 1 to avoid a modulo by zero.
    const int cels = std::max(1, image->GetCellCount());
    g.DrawImageCell(image, x, y, ((n % cels) + cels) % cels);
}

// The boost bolt: cel 1 steady, blinking to cel 0 over the boost's last
// ticks and fading out in the last 20.
void DrawBolt(Graphics& g, Image* bolt, int x, int y, int fadeTicks)
{
    if (!bolt)
        return;
    // At 30 ticks left 30 / 20 is 1, so cel 1 shows; at 45 it is 2 and cel 0 shows. At 10 it is
    // cel 0 with alpha 10 * 255 / 20 = 127.
    const int cel = (fadeTicks == 0 || (fadeTicks / 20) % 2 == 1) ? 1 : 0;
    if (fadeTicks >= 1 && fadeTicks <= 19) {
        ScopedWhiteAlpha tint(g, fadeTicks * 255 / 20);
        DrawCelOf(g, bolt, x, y, cel);
    } else {
        DrawCelOf(g, bolt, x, y, cel);
    }
}

// Draws the item at (x, y) with its icons hidden; its position is put back.
void DrawItemAt(Graphics& g, Item& item, float x, float y)
{
    // The icons are hidden because the cookers draw them separately, once, even when two pictures
    // of the dish overlap.
    const float oldX = item.mX, oldY = item.mY;
    const bool icons = item.mIconsOn;
    item.mIconsOn = false;
    item.SetXY(x, y);
    item.Draw(g);
    item.SetXY(oldX, oldY);
    item.mIconsOn = icons;
}

} // namespace

// ---------------------------------------------------------------- oven

Oven::Oven(bool hasBottom) : mHasBottom(hasBottom)
{
    mMachineType = kOvenType;
    mAutoPlaceTarget = true;
    mHighlightStrength = 48;
}

bool Oven::DropItem(Item* item, bool testOnly, RefHandle<Item>* handBack)
{
    // The base class decides whether the dish is accepted; a refusal leaves the raw clone and
    // timing untouched.
    if (!FillingStation::DropItem(item, testOnly, handBack))
        return false;
    if (!testOnly && mProduct && !IsDone()) {
        // The clone must come before FinishFill, which bakes the product; afterwards no raw look
        // would be left to fade from.
        mRawCopy = mProduct->Clone();
        FinishFill();
        // Cooking shows at once unless StartDeliveryFlight later sets a delay.
        mCookShowTick = 0;
    }
    return true;
}

void Oven::FinishFill()
{
    if (IsDone())
        return;
    FillingStation::FinishFill();
    // The recipe mark alone is not enough: the product must also really be a PizzaItem, or nothing
    // is baked.
    if (mRecipe && mRecipe->mCookDish == 1 && mProduct && mProduct->mType == ITEM_Pizza)
        if (auto* pizza = dynamic_cast<PizzaItem*>(mProduct.Get()))
            pizza->Bake();
}

// Three outcomes: a baked pizza gives null with outDone set, one without a base gives null alone,
// and an unbaked one with a base gives the recipe. outDone is never cleared here, so the caller
// must start it at false. The recipe returned is the oven's own member and must not be deleted.
FillRecipe* Oven::FindSpecialRecipe(Item* item, bool* outDone)
{
    auto* pizza = item && item->mType == ITEM_Pizza ? dynamic_cast<PizzaItem*>(item) : nullptr;
    if (!pizza)
        return nullptr;
    if (pizza->mBaked) {
        *outDone = true;
        return nullptr;
    }
    if (!pizza->HasBase())
        return nullptr;
    mSpecialRecipe.mCookDish = 1;
    return &mSpecialRecipe;
}

void Oven::StartDeliveryFlight()
{
    if (!mRawCopy)
        return;
    ItemFlight* flight =
        mFlyMgr.AddFlight(mRawCopy.Get(), FPoint(0, 0), FPoint(float(mX), float(mY)), GetFlightTicks());
    // Holds back the door and cooking pictures until the flight ends. A boosted oven, or one whose
    // flight was not made, does not wait.
    mCookShowTick = mSpeedBoost || !flight ? 0 : flight->mDuration;
}

// On the top band, right of the handle: off the body's right side it stood
// against the next oven.
FPoint Oven::GetBoltPoint() const { return FPoint(float(mHomeOffsetX + 105), float(mHomeOffsetY + 5)); }

bool Oven::GetBoostTarget(FPoint* out, int ticks)
{
    if (out)
        *out = GetBoltPoint();
    // Stored even when out is null. DrawLightsOrBolt keeps the bolt hidden until this delay is 0.
    mBoostDelayTicks = ticks;
    return true;
}

void Oven::DrawBack(Graphics& g)
{
    if (mBlinkAtLevelStart && IsLevelStartBlinkOn())
        return;
    FillingStation::DrawBack(g);
    // The open door shows while the oven is empty, done or still waiting for the flight; in the
    // remaining time DrawFront supplies the moving or closed door.
    const bool cooking = mProduct && !IsDone() && mProgress >= mCookShowTick;
    if (!cooking && IMAGE_OVENDOOR_OPEN)
        g.DrawImage(IMAGE_OVENDOOR_OPEN, mHomeOffsetX - 30, mHomeOffsetY + 82);
    if ((IsLit() || IsHighlightShown()) && IMAGE_OVEN_HILITE) {
        Point offset;
        GetOvenOffset(offset);
        ScopedWhiteAlpha tint(g, GetHighlightAlpha());
        g.DrawImage(IMAGE_OVEN_HILITE, mX - offset.mX - 18, mY - offset.mY + 27);
    }
}

void Oven::DrawFront(Graphics& g)
{
    if ((mBlinkAtLevelStart && IsLevelStartBlinkOn()) || mProgress < mCookShowTick)
        return;
    const bool filling = mProduct && !IsDone();
    float scale = 1.0f;
    bool moving = false;
    if (filling) {
        // The door takes 6 ticks to close and 6 to open, or 2 with a boost. Scale runs from 0
        // (open) to 1 (closed) and back: 3 ticks after the start, or 3 before the end, it is 0.5.
        const int f = mSpeedBoost ? 2 : 6;
        if (mProgress - mCookShowTick < f) {
            scale = float(mProgress - mCookShowTick) / float(f);
            moving = true;
        } else if (mDuration - mProgress < f) {
            scale = float(mDuration - mProgress) / float(f);
            moving = true;
        }
        if (IMAGE_OVENGRILL_CLOSED)
            g.DrawImage(IMAGE_OVENGRILL_CLOSED, mHomeOffsetX + 20, mHomeOffsetY + 73);
    }
    // The dish is painted before the door so that the door covers it.
    DrawCooking(g, scale);
    if (filling && !moving && mPourAnim)
        mPourAnim->DrawProgress(g, mProgress, mDuration);

    int hiddenRows = 0;
    // The lights fill from the bottom in three steps. For a picture 26 rows high, 18 rows are
    // hidden in the first third, 9 in the second and 0 in the last.
    if (filling && IMAGE_OVEN_LIGHTS && mDuration > 0)
        hiddenRows = std::max(0, IMAGE_OVEN_LIGHTS->GetHeight() - (mProgress * 3 / mDuration) * 9 - 8);
    if (filling && !moving && IMAGE_OVENDOOR_CLOSED)
        g.DrawImage(IMAGE_OVENDOOR_CLOSED, mHomeOffsetX + 3, mHomeOffsetY + 25);
    else if (moving && IMAGE_OVENDOOR_ANIM) {
        const int cels = std::max(1, IMAGE_OVENDOOR_ANIM->GetCellCount());
        DrawCelOf(g, IMAGE_OVENDOOR_ANIM, mHomeOffsetX - 40, mHomeOffsetY + 32,
                  std::min(int(scale * float(cels)), cels - 1));
    }
    DrawLightsOrBolt(g, hiddenRows);
    if (mDrawFrontParts)
        for (const auto& part : mFrontParts)
            part->Draw(g);
}

void Oven::DrawCooking(Graphics& g, float scale)
{
    // Either the product or its raw clone may be the one in flight; until it lands, the oven shows
    // no dish of its own.
    if (!mProduct || mFlyMgr.IsFlying(mProduct.Get()) || (mRawCopy && mFlyMgr.IsFlying(mRawCopy.Get())))
        return;
    if (IsDone()) {
        mProduct->Draw(g);
        return;
    }
    // The dish slides with the door, up to 25 px right and 15 px up when closed, and back to its
    // place as the door opens.
    const float x = mProduct->mX + scale * 25.0f, y = mProduct->mY - 15.0f * scale;
    if (mRawCopy)
        DrawItemAt(g, *mRawCopy, x, y);
    {
        // The cooked dish fades in over the opaque raw one: at tick 100 of 400 its alpha is 63. A
        // zero duration shows it fully instead of dividing by zero. The block ends before the
        // icons are drawn, so they stay untinted.
        ScopedWhiteAlpha tint(g, mDuration > 0 ? mProgress * 255 / mDuration : 255);
        DrawItemAt(g, *mProduct, x, y);
    }
    mProduct->DrawPowerupIcons(g, mX, mY - 15);
}

Point Oven::GetLightsPoint() const { return Point(mHomeOffsetX + 89, mHomeOffsetY + 15); }

void Oven::DrawLightsOrBolt(Graphics& g, int hiddenRows)
{
    if (mSpeedBoost && mBoostDelayTicks == 0) {
        const FPoint at = GetBoltPoint();
        DrawBolt(g, IMAGE_OVEN_BOLT, int(at.mX), int(at.mY), mBoostFadeTicks);
        return;
    }
    if (!mProduct || !IMAGE_OVEN_LIGHTS)
        return;
    const int h = IMAGE_OVEN_LIGHTS->GetHeight();
    if (hiddenRows >= h)
        return;
    const Point at = GetLightsPoint();
    // Screen position and source rectangle shift by the same number of rows, so the visible lights
    // stay in place.
    g.DrawImage(IMAGE_OVEN_LIGHTS, at.mX, at.mY + hiddenRows,
                Rect(0, hiddenRows, IMAGE_OVEN_LIGHTS->GetWidth(), h - hiddenRows));
}

// ---------------------------------------------------------------- boiling pot

Point GetBoilingPotHome() { return Point(38, 16); }

// A random start between 0 and 999 keeps several pots from animating in step.
BoilingPot::BoilingPot() : mAnimTicks(int(RandomNext() % 1000))
{
    mMachineType = kPotType;
    mAutoPlaceTarget = true;
    mHighlightStrength = 48;
    // Set once here; FinishFill looks for this mark before it boils the vegetables.
    mSpecialRecipe.mCookDish = 1;
}

bool BoilingPot::DropItem(Item* item, bool testOnly, RefHandle<Item>* handBack)
{
    // Read before the base class handles the drop, which may move the item; the slide into the pot
    // starts from this point.
    const FPoint from = item ? FPoint(item->mX, item->mY) : FPoint();
    if (!FillingStation::DropItem(item, testOnly, handBack))
        return false;
    if (!testOnly && mProduct && !IsDone()) {
        mRawCopy = mProduct->Clone();
        mDropOffsetX = from.mX - float(mX);
        mDropOffsetY = from.mY - float(mY);
        // -1 asks DropInLength for its default of 10 ticks, while automatic placing has no slide.
        // StartDeliveryFlight may replace either value.
        mDropInTicks = gAutoPlacing ? 0 : -1;
        FinishFill();
    }
    return true;
}

void BoilingPot::FinishFill()
{
    if (IsDone())
        return;
    FillingStation::FinishFill();
    if (mRecipe && mRecipe->mCookDish == 1 && mProduct && mProduct->mType == ITEM_Dinner)
        if (auto* plate = dynamic_cast<DinnerItem*>(mProduct.Get()))
            plate->BoilVegetables();
}

FillRecipe* BoilingPot::FindSpecialRecipe(Item* item, bool* outDone)
{
    auto* plate = item && item->mType == ITEM_Dinner ? dynamic_cast<DinnerItem*>(item) : nullptr;
    if (!plate)
        return nullptr;
    // Carrots and peas count together: one raw carrot and one raw pea are enough, a single raw
    // vegetable is not.
    if (plate->GetCount(ITEM_CarrotsRaw) + plate->GetCount(ITEM_PeasRaw) > 1)
        return &mSpecialRecipe;
    // An empty plate has nothing to boil: it is refused, not parked as boiled.
    const int boiled = plate->GetCount(ITEM_CarrotsBoiled) + plate->GetCount(ITEM_PeasBoiled);
    // Every part must be boiled: two boiled parts out of two count as done, two out of three do
    // not.
    if (boiled > 0 && boiled == plate->GetPartCount())
        *outDone = true;
    return nullptr;
}

void BoilingPot::Update()
{
    FillingStation::Update();
    // Counts whether or not something is cooking, so the flame and simmering water move in an
    // empty pot as well.
    ++mAnimTicks;
}

bool BoilingPot::CreateHighlightImage()
{
    // Built once and kept, so a later change of highlight colour or width does not show. Without a
    // back picture it returns false, and DrawBack simply tries again next frame.
    if (mHighlightImage)
        return true;
    if (mBackParts.empty() || !mBackParts.front()->mImage)
        return false;
    mHighlightImage = CreateOutlineImage(mBackParts.front()->mImage, Color(GetHighlightColor()), GetHighlightWidth(),
                                         nullptr);
    return mHighlightImage != nullptr;
}

FPoint BoilingPot::GetBoltPoint() const { return FPoint(float(mHomeOffsetX + 10), float(mHomeOffsetY + 40)); }

bool BoilingPot::GetBoostTarget(FPoint* out, int ticks)
{
    if (out)
        *out = GetBoltPoint();
    mBoostDelayTicks = ticks;
    return true;
}

void BoilingPot::StartDeliveryFlight()
{
    if (!mRawCopy)
        return;
    // Aims 20 px above the pot, the height at which DrawMovingItem begins to sink the dish.
    ItemFlight* flight =
        mFlyMgr.AddFlight(mRawCopy.Get(), FPoint(0, 0), FPoint(float(mX), float(mY - 20)), GetFlightTicks());
    if (!flight)
        return;
    flight->SetRestPosition(FPoint(float(mX), float(mY)));
    // Makes the sinking start when the flight lands. If no flight was made, the value set by
    // DropItem stands.
    mDropInTicks = flight->mDuration;
}

void BoilingPot::DrawBack(Graphics& g)
{
    if (mBlinkAtLevelStart && IsLevelStartBlinkOn())
        return;
    // Drawn before the base class draws the pot, so the outline lies behind it.
    if ((IsLit() || IsHighlightShown()) && CreateHighlightImage()) {
        const Point home = GetBoilingPotHome();
        DrawHighlight(g, mHighlightImage.get(), mX - home.mX, mY - home.mY);
    }
    FillingStation::DrawBack(g);
}

int BoilingPot::DropInLength() const
{
    // A dish released exactly at the sinking point has no way to travel and sinks at once.
    if (mDropOffsetX == 0.0f && mDropOffsetY == -20.0f)
        return 0;
    return mDropInTicks < 0 ? 10 : mDropInTicks;
}

bool BoilingPot::IsFrontOverItem() const
{
    const int c = DropInLength();
    // With a drop-in of 10 ticks and a duration of 300, the pot's front covers the dish during
    // ticks 10 to 19 and again from 291; while sliding in, the dish passes in front of the pot.
    const bool sinking = !mSpeedBoost && mProgress >= c && mProgress < c + 10;
    return sinking || mDuration - mProgress < 10;
}

void BoilingPot::DrawMovingItem(Graphics& g)
{
    if (!mProduct || mFlyMgr.IsFlying(mProduct.Get()) || (mRawCopy && mFlyMgr.IsFlying(mRawCopy.Get())))
        return;
    const int d = mProgress;
    const int c = mSpeedBoost ? -100 : DropInLength(); // boosted: no drop-in and no sinking
    const float x = float(mX), y = float(mY);
    if (c >= 0 && d < c && mRawCopy) {
        // Halfway through, a dish dropped at offset (40, -60) is drawn at (20, -40). A length of 0
        // fails the test above, so this does not divide by zero.
        const float f = float(d) / float(c);
        DrawItemAt(g, *mRawCopy, x + mDropOffsetX * (1 - f), y + mDropOffsetY + (-20.0f - mDropOffsetY) * f);
        return;
    }
    if (c >= 0 && d < c + 10 && mRawCopy) {
        // Sinks 3 px a tick, from 20 px above the rest position to 7 px below it. After that the
        // dish stays out of sight, with only its icons drawn.
        DrawItemAt(g, *mRawCopy, x, y + float(d - c) / 10.0f * 30.0f - 20.0f);
        return;
    }
    mProduct->DrawPowerupIcons(g, mX, mY - 40 + 10);
    const int left = mDuration - d;
    // In the last 10 ticks the boiled plate rises 1 px a tick towards its rest position.
    if (left < 10)
        DrawItemAt(g, *mProduct, x, y + float(left));
}

void BoilingPot::DrawFront(Graphics& g)
{
    if (mBlinkAtLevelStart && IsLevelStartBlinkOn())
        return;
    const int t = mAnimTicks, ox = mHomeOffsetX, oy = mHomeOffsetY;
    const bool filling = mProduct && !IsDone();
    if (filling) {
        DrawCelOf(g, IMAGE_BOILINGPOTANIM_BOILBACK, ox + 10, oy + 1, t / 6);
        DrawCelOf(g, IMAGE_BOILINGPOTANIM_BOILSTEAM, ox + 11, oy - 40, t / 6);
        // Drawn between the back and front layers of water, so the dish appears to be in the pot;
        // moving this call would put it in front or behind.
        DrawMovingItem(g);
        if (IsFrontOverItem() && IMAGE_BOILINGPOT_FRONT)
            g.DrawImage(IMAGE_BOILINGPOT_FRONT, ox, oy + 7);
        DrawCelOf(g, IMAGE_BOILINGPOTANIM_BOILFRONT, ox + 10, oy + 5, t / 6);
        DrawCelOf(g, IMAGE_BOILINGPOTANIM_BOILFLAME, ox + 2, oy + 37, t / 8);
    } else {
        DrawCelOf(g, IMAGE_BOILINGPOTANIM_SIMMERFLAME, ox + 10, oy + 54, t / 8);
        DrawCelOf(g, IMAGE_BOILINGPOTANIM_SIMMERBACK, ox + 12, oy + 2 + (mProduct ? 0 : 1), t / 12);
        DrawCelOf(g, IMAGE_BOILINGPOTANIM_SIMMERSTEAM, ox + 11, oy - 20, t / 6);
        // A finished plate waits in the simmering water, but is left out here while it is in
        // flight.
        if (mProduct && !mFlyMgr.IsFlying(mProduct.Get())) {
            DrawItemAt(g, *mProduct, float(mX), float(mY));
            mProduct->DrawPowerupIcons(g, mX, mY - 40);
        }
        DrawCelOf(g, IMAGE_BOILINGPOTANIM_SIMMERFRONT, ox + 12, oy + 7 + (mProduct ? 1 : 0), t / 12);
        if (mProduct && IMAGE_BOILINGPOT_FRONT)
            g.DrawImage(IMAGE_BOILINGPOT_FRONT, ox, oy + 7);
    }
    DrawLightsOrBolt(g);
}

Point BoilingPot::GetLightsPoint() const { return Point(mHomeOffsetX + 18, mHomeOffsetY + 50); }

void BoilingPot::DrawLightsOrBolt(Graphics& g)
{
    if (mSpeedBoost && mBoostDelayTicks == 0) {
        DrawBolt(g, IMAGE_BOILINGPOT_BOLT, mHomeOffsetX + 10, mHomeOffsetY + 40, mBoostFadeTicks);
        return;
    }
    if (!mProduct || !IMAGE_BOILINGPOT_LIGHTS)
        return;
    int width = IMAGE_BOILINGPOT_LIGHTS->GetWidth();
    if (!IsDone() && mDuration > 0) {
        static const int kShown[3] = {8, 20, 31};
        // The lights widen by thirds to 8, 20 and 31 px: tick 150 of 300 gives step 1 and 20 px.
        // The clamp covers progress equal to the duration, which would give step 3; a finished
        // dish shows the full width.
        width = std::min(width, kShown[std::clamp(mProgress * 3 / mDuration, 0, 2)]);
    }
    const Point at = GetLightsPoint();
    g.DrawImage(IMAGE_BOILINGPOT_LIGHTS, at.mX, at.mY,
                Rect(0, 0, width, IMAGE_BOILINGPOT_LIGHTS->GetHeight()));
}

} // namespace Kova
