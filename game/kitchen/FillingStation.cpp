/*
 * Turns a dropped item into a product over a counted number of ticks. A drop looks for a recipe
 * and either starts a fill or parks the item as already done. Update then counts mProgress up to
 * mDuration, and FinishFill changes the item into its output. Since mRecipe points at a recipe
 * held by the station, the recipes must outlive the fill that uses them. Drawing runs in layers,
 * back parts first, then the platform, the product and the front parts, and a neighbouring station
 * may draw this one's front for it.
 */
#include "game/kitchen/FillingStation.h"

#include "game/app/DerivedImages.h"
#include "game/app/DrawUtils.h"
#include "game/app/GameQueries.h"
#include "game/board/AvailableItems.h"
#include "game/board/TutorialMgr2.h"
#include "game/items/BreakfastDishes.h"
#include "game/items/ComplexItem.h"
#include "game/items/DishHelpers.h"
#include "game/items/ItemTypeUtils.h"
#include "game/items/Item.h"
#include "game/kitchen/ImageStation.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/audio/SoundManager.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <cstdlib>

namespace Kova {

// While set, DropItem refuses an occupied station and DropOnEmpty refuses items that would only be
// parked, so automatic placement succeeds only where a fill would start.
bool gAutoPlacing = false;

namespace {

constexpr int kMilkMachine = 12;
constexpr int kFries = 13, kOnionRings = 14, kCurlyFries = 15;

struct PileSpot
{
    int mX, mY, mCel;
};

// The pieces lying in each side machine's bin, before the machine's offset.
const std::vector<PileSpot> kFriesPile = {{35, -9, 0}, {23, 6, 6}, {32, 3, 4}, {15, 0, 4}, {23, 0, 7}, {29, -9, 0},
                                          {12, 0, 5},  {6, 0, 3},  {20, -5, 1}, {5, 11, 6}, {9, 0, 7},  {4, 2, 5}};
const std::vector<PileSpot> kOnionRingsPile = {{20, 3, 3}, {9, 0, 1}, {29, 2, 2}, {4, 11, 2}, {17, 10, 0}, {32, 14, 1}};
const std::vector<PileSpot> kCurlyFriesPile = {{4, 3, 0},  {25, 0, 1}, {16, 3, 4}, {5, 10, 3},
                                               {32, 3, 2}, {10, -3, 0}, {21, -4, 4}};

constexpr int kFlakesMachine = 16, kFruityOsMachine = 17;

// Works as a range test because the three type numbers are consecutive; a new side machine must
// keep them so.
bool IsSideMachine(int type) { return type >= kFries && type <= kCurlyFries; }
bool IsCerealMachine(int type) { return type == kFlakesMachine || type == kFruityOsMachine; }

Image* PieceStrip(int type)
{
    switch (type) {
    case kFries: return IMAGE_INDIVIDUAL_FRIES;
    case kOnionRings: return IMAGE_INDIVIDUAL_ONIONRINGS;
    case kCurlyFries: return IMAGE_INDIVIDUAL_CURLYFRIES;
    default: return nullptr;
    }
}

void PlaySound(int soundId)
{
    // A negative id means no sound is set.
    if (soundId >= 0)
        PlayGameSound(soundId);
}

// A piece starts falling at (x, y) as a random cel of the strip.
void StartPiece(std::list<FillPiece>& pieces, int x, int y, float speed, Image* strip)
{
    // Without a strip the cel count falls back to 1, which keeps the modulo valid and gives cel 0.
    FillPiece piece;
    piece.mX = float(x);
    piece.mY = float(y);
    piece.mSpeed = speed;
    const int cels = strip ? std::max(1, strip->GetCellCount()) : 1;
    piece.mCel = std::rand() % cels;
    pieces.push_back(piece);
}

// Every falling piece moves down and speeds up; those reaching the bottom are gone.
void FallPieces(std::list<FillPiece>& pieces, float bottom)
{
    // The header has no increment because erase already returns the next piece. The move uses the
    // speed from before the increase, so a piece starting at 0.5 falls 0.5, then 0.58, then 0.66.
    for (auto it = pieces.begin(); it != pieces.end();) {
        it->mY += it->mSpeed;
        it->mSpeed += 0.08f;
        ++it->mAge;
        if (it->mY >= bottom)
            it = pieces.erase(it);
        else
            ++it;
    }
}

void DrawAdditive(Graphics& g, const ImageInfo& part, int level)
{
    BeginAdditiveTint(g, level);
    part.Draw(g);
    EndAdditiveTint(g);
}

} // namespace

FillingStation::FillingStation() = default;

// The sound instance is held by this station, so it has to be released before the pointer to it is
// lost.
FillingStation::~FillingStation() { StopLoopSound(); }

// ---------------------------------------------------------------- configuration

void FillingStation::AddRecipe(ItemType input, ItemType output)
{
    // Indexing creates the entry when it is missing, so several setup calls for one input build up
    // a single recipe.
    mRecipes[input].mOutputType = output;
    // Remembered so that DropOnEmpty can take a finished output back and park it without a recipe.
    mOutputTypes.insert(output);
}

void FillingStation::AddToppingRecipe(ItemType input, ItemType added)
{
    FillRecipe& recipe = mRecipes[input];
    recipe.mAddType = added;
    // A sample of the topping, used by DropOnEmpty for its trial combination; the topping that
    // ends up on the dish is a fresh Item.
    recipe.mAddItem = new Item(added);
}

// This entry is just a redirect: DropOnEmpty looks again under the item's primary type, which
// needs a recipe of its own.
void FillingStation::SetMatchByPrimaryType(ItemType input) { mRecipes[input].mMatchByPrimaryType = true; }

void FillingStation::AddParkingRecipe(ItemType dishKind, ItemType t1, ItemType t2, ItemType t3)
{
    FillRecipe& recipe = mRecipes[dishKind];
    recipe.mParking = true;
    // Unused slots are skipped. If all three are ITEM_TYPE_NONE the list stays empty, which
    // DropOnEmpty reads as no restriction.
    for (ItemType t : {t1, t2, t3})
        if (t != ITEM_TYPE_NONE)
            recipe.mAllowedPrimaryTypes.push_back(t);
}

void FillingStation::SetRecipeCookFlag(ItemType input, int value) { mRecipes[input].mCookDish = value; }

void FillingStation::AddMatchRecipe(Item* prototype, Item* resultDish)
{
    FillRecipe recipe;
    // FinishFill hands out a clone of this dish, so the stored one can serve many fills.
    recipe.mResultDish = resultDish;
    mMatchRecipes.emplace_back(RefHandle<Item>(prototype), recipe);
}

void FillingStation::ClearRecipes()
{
    // Must come before the recipes go, because mRecipe may point into mRecipes.
    Clear();
    mRecipes.clear();
    mOutputTypes.clear();
}

bool FillingStation::SetRecipeDuration(int ticks, ItemType type)
{
    // A negative length would end the fill before it finishes: it means the default.
    ticks = std::max(ticks, 0);
    // One call can set several recipes, since an input also matches through its root type. The
    // result tells whether any did; match recipes are not searched. A stored 0 makes StartFill use
    // the machine's default.
    bool any = false;
    for (auto& [input, recipe] : mRecipes) {
        if (input == type || GetRootItemType(input) == type) {
            recipe.mDuration = ticks;
            any = true;
        }
    }
    return any;
}

void FillingStation::CopyDurations(const FillingStation& other)
{
    mDefaultDuration = other.mDefaultDuration;
    // Inputs the other station doesn't know keep their own duration.
    for (auto& [input, recipe] : mRecipes) {
        auto it = other.mRecipes.find(input);
        if (it != other.mRecipes.end())
            recipe.mDuration = it->second.mDuration;
    }
}

void FillingStation::AddFrontPartner(FillingStation* station)
{
    if (!station)
        return;
    if (!mFrontPartners[0])
        mFrontPartners[0] = station;
    else
        mFrontPartners[1] = station;
    // The partner's front is now drawn from this station's Draw, between this back and this front,
    // so the partner must not draw it a second time.
    station->mDrawsOwnFront = false;
}

FillRecipe* FillingStation::FindRecipe(ItemType input)
{
    auto it = mRecipes.find(input);
    return it == mRecipes.end() ? nullptr : &it->second;
}

// Empties the station but leaves mRecipe set, unlike Clear. Update returns early without a
// product, so the old recipe does nothing until the next fill replaces it.
void FillingStation::RemoveProduct()
{
    mProduct.Reset();
    mFlyMgr.Clear();
    mProgress = 0;
}

// Swaps the product without touching progress, recipe or position; PlaceProduct is the one that
// also moves the item to the station.
void FillingStation::SetProduct(Item* item)
{
    mProduct = item;
    mFlyMgr.Clear();
}

int FillingStation::GetDoneSound() const
{
    // The recipe's own sound wins when it has one, otherwise the machine's is used.
    return mRecipe && mRecipe->mDoneSound >= 0 ? mRecipe->mDoneSound : mDoneSound;
}

void FillingStation::StopLoopSound()
{
    if (mLoopSound)
        mLoopSound->Release();
    // Update tests this pointer, so it must not outlive the released instance.
    mLoopSound = nullptr;
    mLoopSoundTicks = 0;
}

void FillingStation::StartLoopSound()
{
    StopLoopSound();
    if (!gKovaApp || !gKovaApp->mSoundManager || mLoopSoundId < 0)
        return;
    mLoopSound = gKovaApp->mSoundManager->GetSoundInstance(mLoopSoundId);
    if (!mLoopSound)
        return;
    // The sound has its own countdown, taken from the whole fill length but at least 50 ticks. A
    // boosted fill of 10 ticks therefore still gets 50, and Update keeps counting after the
    // product is gone.
    mLoopSoundTicks = std::clamp(mDuration, 50, 100000);
    mLoopSound->Play(mLoopSoundRepeats, false);
}

// ---------------------------------------------------------------- station contract

Rect FillingStation::GetRect()
{
    // The width of -1 marks a rectangle nothing has been added to; if it is still negative at the
    // end, the station reports an empty rectangle at its position.
    Rect rect(0, 0, -1, 0);
    for (const auto& part : mBackParts)
        part->AddToRect(rect);
    for (const auto& part : mFrontParts)
        part->AddToRect(rect);
    if (mPourAnim && mPourAnim->mShowWhenIdle)
        mPourAnim->AddToRect(rect);
    if (mPlatform)
        mPlatform->AddToRect(rect);
    if (rect.mWidth < 0)
        return Rect(mX, mY, 0, 0);
    return rect;
}

bool FillingStation::CreateHighlightImage()
{
    // Built once and then kept, so later calls cost nothing.
    if (mHighlightImage)
        return true;
    if (!mPlatform || !mPlatform->mImage)
        return false;
    // A platform strip holds several looks side by side; the outline is taken from the first cel
    // alone, or from the whole image when there is just one.
    const Rect cel0 = mPlatform->mCelCount < 2 ? Rect(0, 0, mPlatform->mImage->GetWidth(), mPlatform->mImage->GetHeight())
                                               : mPlatform->mImage->GetCellRect(0);
    mHighlightImage = CreateOutlineImage(mPlatform->mImage, Color(GetHighlightColor()), GetHighlightWidth(), &cel0);
    return mHighlightImage != nullptr;
}

void FillingStation::ApplyMoveDelta()
{
    const int dx = mMoveDX, dy = mMoveDY;
    for (auto& part : mBackParts)
        part->MoveBy(dx, dy);
    for (auto& part : mFrontParts)
        part->MoveBy(dx, dy);
    for (ImageInfo* part : {mShadow.Get(), mPourAnim.Get(), mPourAnim2.Get(), mProgressLight.Get(), mPlatform.Get()})
        if (part)
            part->MoveBy(dx, dy);
    if (mExtraAnim)
        mExtraAnim->Move(dx, dy);
    // Pile pieces hold screen positions instead of offsets, so they have to be shifted along with
    // the parts.
    for (FillPiece& piece : mPilePieces) {
        piece.mX += float(dx);
        piece.mY += float(dy);
    }
}

bool FillingStation::CanAcceptItem(Item* item, float* outDistanceSquared)
{
    return item && AcceptWithin(*item, 2500.0f, outDistanceSquared);
}

void FillingStation::Clear()
{
    mProduct.Reset();
    mFlyMgr.Clear();
    mRecipe = nullptr;
    mProgress = 0;
}

void FillingStation::StartDeliveryFlight()
{
    if (mProduct)
        mFlyMgr.AddFlight(mProduct.Get(), FPoint(0, 0), FPoint(float(mX), float(mY)), GetFlightTicks());
}

bool FillingStation::GetBoostTarget(FPoint* out, int ticks)
{
    if (out)
        *out = FPoint(float(mX), float(mY));
    // Stored even when the caller wants no position. Update counts it down while boosted, and
    // until it reaches 0 DrawPlatform keeps the normal look.
    mBoostDelayTicks = ticks;
    return true;
}

void FillingStation::ReportItems(AvailableItems* available)
{
    if (!mProduct || !available)
        return;
    // During a fill the item is reported together with the type it is going to become; a finished
    // product, or a recipe without an output type, is reported with ITEM_TYPE_NONE.
    ItemType type = ITEM_TYPE_NONE;
    if (!IsDone() && mRecipe && mRecipe->mOutputType != ITEM_TYPE_NONE)
        type = mRecipe->mOutputType;
    available->AddItem(mProduct.Get(), type, nullptr);
}

void FillingStation::GetItems(std::vector<Item*>& items)
{
    if (mProduct && IsDone())
        items.push_back(mProduct.Get());
}

RefHandle<Item> FillingStation::TakeItemAt(int x, int y, bool peekOnly)
{
    if (!mProduct || !IsDone() || !HitTestItem(mProduct.Get(), x, y))
        return {};
    // The local handle keeps the item alive while RemoveProduct resets mProduct.
    RefHandle<Item> product = mProduct;
    if (!peekOnly)
        RemoveProduct();
    return product;
}

RefHandle<Item> FillingStation::TakeItem(Item* item)
{
    if (!item || item != mProduct.Get() || !IsDone())
        return {};
    RefHandle<Item> product = mProduct;
    RemoveProduct();
    return product;
}

bool FillingStation::ReleaseItem(Item* item, bool force)
{
    // With force an unfinished product is let go too, which abandons its fill.
    if (!item || item != mProduct.Get() || !(force || IsDone()))
        return false;
    RemoveProduct();
    return true;
}

void FillingStation::SetMachineType(int type)
{
    Station::SetMachineType(type);
    mPilePieces.clear();
    const std::vector<PileSpot>* pile = nullptr;
    // Each pile sits low enough in its raised basket that its top piece,
    // shaken two pixels up, stays whole below the screen's top edge.
    int ox = 0, oy = 0;
    if (type == kFries) {
        pile = &kFriesPile;
        ox = 260, oy = 11;
    } else if (type == kOnionRings) {
        pile = &kOnionRingsPile;
        ox = 206, oy = 2;
    } else if (type == kCurlyFries) {
        pile = &kCurlyFriesPile;
        ox = 313, oy = 6;
    }
    if (!pile)
        return;
    // Example: the first fries piece at (35, -9) moves by (260, 11) to (295, 2), so a shake of two
    // pixels up brings it to 0 at the least.
    for (const PileSpot& spot : *pile) {
        FillPiece piece;
        piece.mX = float(spot.mX + ox);
        piece.mY = float(spot.mY + oy);
        piece.mCel = spot.mCel;
        mPilePieces.push_back(piece);
    }
}

void FillingStation::SetBasePosition(int x, int y)
{
    Station::SetBasePosition(x, y);
    // Comes after the base call so that the product follows to the new position.
    if (mProduct)
        mProduct->SetXY(float(mX), float(mY));
}

void FillingStation::SetSpeedBoost(bool on)
{
    if (on == mSpeedBoost)
        return;
    mSpeedBoost = on;
    mBoostFadeTicks = 0;
    // Switching the boost on in mid-fill completes the fill at once. Progress is set to the end
    // first, so Update will not count on and finish it again. Switching it off leaves a running
    // fill's length alone.
    if (on && mProduct && mProgress < mDuration) {
        mProgress = mDuration;
        FinishFill();
        StopLoopSound();
    }
}

void FillingStation::PauseSound()
{
    // Update restarts the sound on its next run, and the remaining ticks stay as they are until
    // then.
    if (mLoopSound && mLoopSound->IsPlaying()) {
        mLoopSoundResume = true;
        mLoopSound->Stop(false);
    }
}

// ---------------------------------------------------------------- dropping

bool FillingStation::DropItem(Item* item, bool testOnly, RefHandle<Item>* handBack)
{
    // An occupied station first tries to merge the item into its finished product. If that fails,
    // a caller that passed handBack gets a swap instead: DropOnEmpty returns the old product and
    // takes the new item. With testOnly the answer is worked out without changing the station.
    if (!item)
        return false;
    if (mProduct) {
        if (gAutoPlacing || !IsDone())
            return false;
        // Merging is refused when the two share a part, unless the station allows repeats; the
        // IsComplex test must come first because it makes the cast valid.
        const bool repeatRefused = !mAllowRepeatParts && mProduct->IsComplex() &&
                                   static_cast<ComplexItem*>(mProduct.Get())->SharesPartWith(*item);
        RefHandle<Item> combined;
        if (!repeatRefused && CombineItemsGlobal(*item, *mProduct, testOnly, combined)) {
            if (testOnly) {
                if (handBack)
                    *handBack = mProduct;
                return true;
            }
            // An empty handle after a successful merge means the current product stays in place.
            if (combined)
                mProduct = combined;
            mFlyMgr.Clear();
            // A caller with handBack receives the merged dish and the station empties; otherwise
            // the dish stays here.
            if (handBack) {
                *handBack = mProduct;
                RemoveProduct();
            }
            return true;
        }
        // Without handBack the old product would have nowhere to go, so the drop is refused.
        if (!handBack)
            return false;
    }
    return DropOnEmpty(item, testOnly, handBack);
}

// Picks what happens to the item, trying the recipe for its type, then match recipes, then the
// special recipe, and last the known outputs. The flag done separates parking from filling. It
// also runs on an occupied station when DropItem swaps products.
bool FillingStation::DropOnEmpty(Item* item, bool testOnly, RefHandle<Item>* handBack)
{
    RefHandle<Item> placed(item);
    FillRecipe* recipe = FindRecipe(item->mType);
    if (recipe && recipe->mMatchByPrimaryType) {
        if (!item->IsComplex())
            return false;
        // If the primary type has no recipe, recipe becomes null and the search goes on with the
        // match recipes below.
        recipe = FindRecipe(item->GetPrimaryType());
    }
    bool done = false;
    if (recipe) {
        if (recipe->mParking) {
            const auto& allowed = recipe->mAllowedPrimaryTypes;
            // A non-empty list admits only complex items whose primary type is on it; the item is
            // then parked without a fill.
            if (!allowed.empty() && (!item->IsComplex() || std::find(allowed.begin(), allowed.end(),
                                                                     item->GetPrimaryType()) == allowed.end()))
                return false;
            done = true;
        } else if (recipe->mAddType != ITEM_TYPE_NONE) {
            // The topping is already on the dish, so there is nothing to pour and the item is
            // parked.
            if (item->IsComplex() && static_cast<ComplexItem*>(item)->GetCount(recipe->mAddType) > 0) {
                done = true;
            } else {
                RefHandle<Item> probe;
                // A trial run: a dish that cannot take the topping is refused before anything is
                // changed.
                if (!recipe->mAddItem || !CombineItemsGlobal(*recipe->mAddItem, *item, true, probe))
                    return false;
                // In pour mode the topping joins the dish right at the drop so that
                // UpdatePourAlpha can fade it in. In the other mode FinishFill adds it at the end.
                if (!testOnly && mPourMode) {
                    RefHandle<Item> part(new Item(recipe->mAddType));
                    RefHandle<Item> result;
                    if (CombineItemsGlobal(*part, *item, false, result) && result) {
                        placed = result;
                        if (result->IsComplex())
                            static_cast<ComplexItem*>(result.Get())->BeginPouringPart(*part);
                    }
                }
            }
        }
    } else {
        // The first prototype that matches wins, so the order in which match recipes were added
        // matters.
        for (auto& [prototype, matchRecipe] : mMatchRecipes) {
            if (prototype && prototype->Matches(*item)) {
                recipe = &matchRecipe;
                break;
            }
        }
        if (!recipe)
            recipe = FindSpecialRecipe(item, &done);
        if (!recipe && !done) {
            // With no recipe at all, only something this machine itself produces is accepted.
            if (mOutputTypes.count(item->mType) == 0)
                return false;
            done = true;
        }
    }
    if (done && gAutoPlacing)
        return false;
    // Must happen before PlaceProduct overwrites mProduct. On an empty station the caller gets an
    // empty handle.
    if (handBack)
        *handBack = mProduct;
    if (testOnly)
        return true;
    // Parking sets progress to the end, so Update neither counts nor calls FinishFill for the
    // item.
    if (!done && recipe)
        StartFill(placed.Get(), recipe);
    else
        mProgress = mDuration;
    PlaceProduct(placed.Get());
    return true;
}

void FillingStation::StartFill(Item* item, FillRecipe* recipe)
{
    mRecipe = recipe;
    // A recipe length of 0 or less means the machine's default.
    mDuration = recipe->mDuration > 0 ? recipe->mDuration : mDefaultDuration;
    // A machine default of 0 or less would never reach the end of the fill
    // and hand out the unchanged input: the fill lasts at least one tick.
    mDuration = std::max(mDuration, 1);
    // The boost goes before the tutorial, and both override the recipe's own length.
    if (mSpeedBoost)
        mDuration = 10;
    else if (IsTutorialActive())
        mDuration = 100;
    mProgress = 0;
    if (recipe->mOutputType != ITEM_TYPE_NONE) {
        // Prepare the output's effects now; the item keeps its look until the end.
        const ItemType oldType = item->mType, oldDisplay = item->mDisplayType;
        item->SetType(recipe->mOutputType);
        item->InitEffects();
        item->SetType(oldType);
        (void)item->SetDisplayType(oldDisplay);
    }
    PlaySound(mStartSound);
    const int doneSound = recipe->mDoneSound >= 0 ? recipe->mDoneSound : mDoneSound;
    // A boosted fill is too short for a loop, so its done sound plays right at the start. Without
    // a done sound the loop is used even then.
    if (!mSpeedBoost || doneSound < 0) {
        if (mLoopSoundId >= 0) {
            StopLoopSound();
            // A positive start tick is left to Update, which starts the loop when mProgress
            // reaches it.
            if (mLoopSoundStart <= 0)
                StartLoopSound();
        }
    } else {
        StopLoopSound();
        PlaySound(doneSound);
    }
    if (TutorialMgr2* tutorial = GetTutorialMgr())
        tutorial->OnMachineLoaded(this);
}

void FillingStation::PlaceProduct(Item* item)
{
    // Progress is not set here, so the caller must have done it, through StartFill or by marking
    // the item as parked.
    mFallingPieces.clear();
    mFlashTicks = 0;
    mProduct = item;
    mFlyMgr.Clear();
    item->SetXY(float(mX), float(mY));
}

FillRecipe* FillingStation::FindSpecialRecipe(Item*, bool*) { return nullptr; }

// ---------------------------------------------------------------- ticking

void FillingStation::Update()
{
    // Effects, boost timers and sound run even on an empty station; everything after the product
    // test belongs to the fill.
    Station::Update();
    if (mExtraAnim)
        mExtraAnim->Update();
    if (mSpeedBoost) {
        if (mBoostFadeTicks > 0)
            --mBoostFadeTicks;
        if (mBoostDelayTicks > 0)
            --mBoostDelayTicks;
    }
    mFlyMgr.Update();

    if (mLoopSoundTicks > 0 && mLoopSound) {
        if (mLoopSoundResume && !mLoopSound->IsPlaying()) {
            mLoopSound->Play(mLoopSoundRepeats, false);
            mLoopSoundResume = false;
        }
        // The volume fades over the last 29 ticks: with 15 left it is 15 / 30, or half. At 0 the
        // instance is released.
        --mLoopSoundTicks;
        if (mLoopSoundTicks == 0)
            StopLoopSound();
        else if (mLoopSoundTicks < 30)
            mLoopSound->SetVolume(double(mLoopSoundTicks) / 30.0);
    } else if (!mLoopSound) {
        mLoopSoundTicks = 0;
    }

    if (!mProduct)
        return;
    mProduct->Update();
    // A finished product still gets its own Update above, but its progress stands still.
    if (mProgress >= mDuration)
        return;
    ++mProgress;
    if (mProgress == mLoopSoundStart)
        StartLoopSound();
    UpdatePourAlpha();
    // An equality test, so the cue sounds once per fill. With a duration of 100 and a lead of 20
    // it plays at tick 80; a lead of 0 puts it on the last tick.
    if (mRecipe && mProgress == mDuration - mDoneCueLead)
        PlaySound(GetDoneSound());
    // Runs before FinishFill, which clears the falling pieces.
    UpdatePieces();
    if (mProgress >= mDuration)
        FinishFill();
}

void FillingStation::UpdatePourAlpha()
{
    // A start of 0 switches the fade off.
    if (!mPourMode || !mProduct || !mProduct->IsComplex() || mPourFadeStart == 0)
        return;
    int start = mPourFadeStart;
    // A negative start counts back from the end. With a duration of 100 and a start of -40 the
    // fade begins at 60 and lasts 40 ticks, so at tick 70 the alpha is 10 * 255 / 40 = 63.
    if (start < 0)
        start = std::clamp(mDuration + start, 0, mDuration);
    int length = mDuration - start;
    // A start beyond the end, as when a boost cuts the fill to 10 ticks, would never show the
    // topping; the fade then covers the whole fill.
    if (start >= mDuration) {
        start = 0;
        length = mDuration;
    }
    const int past = mProgress - start;
    if (past > 0 && length > 0)
        static_cast<ComplexItem*>(mProduct.Get())->SetPourAlpha(std::min(255, past * 255 / length));
}

void FillingStation::UpdatePieces()
{
    if (IsCerealMachine(mMachineType)) {
        UpdateFlakes();
        return;
    }
    if (!IsSideMachine(mMachineType))
        return;
    if (mProgress > 10) {
        int index = 0;
        for (FillPiece& piece : mPilePieces) {
            // The index staggers the shaking, so the pile doesn't jump as one: at tick 20 pieces 0
            // and 10 get a new offset, at tick 21 piece 9. Offsets run from -2 to 2.
            if ((mProgress + index) % 10 == 0) {
                piece.mJitterX = std::rand() % 5 - 2;
                piece.mJitterY = std::rand() % 5 - 2;
            }
            ++index;
        }
    }
    // In a fill of 100 ticks pieces drop from tick 50 to 89. New ones go to the back of the list,
    // so the age of the last one spaces them 6 ticks apart.
    if (mProgress >= mDuration - 50 && mProgress < mDuration - 10 &&
        (mFallingPieces.empty() || mFallingPieces.back().mAge > 5)) {
        const int baseX = mMachineType == kFries ? 270 : mMachineType == kOnionRings ? 220 : 325;
        const int x = mHomeOffsetX + baseX + std::rand() % 10;
        StartPiece(mFallingPieces, x, mHomeOffsetY + (mMachineType == kOnionRings ? 31 : 30), 0.5f,
                   PieceStrip(mMachineType));
    }
    FallPieces(mFallingPieces, 80.0f);
}

void FillingStation::UpdateFlakes()
{
    // Only the cereals in a bowl get falling flakes; milk on cereal gets none.
    const ItemType output = mRecipe ? mRecipe->mOutputType : ITEM_TYPE_NONE;
    if (output != ITEM_FlakesBowl && output != ITEM_FruityOsBowl && output != ITEM_FlakesMilkBowl &&
        output != ITEM_FruityOsMilkBowl)
        return;
    // Stops early enough for the flakes to land: a normal fill of 100 ticks drops them from 40 to
    // 79 on every other tick, a boosted one of 10 drops one on each tick up to 7.
    const int end = mDuration - 2 - (mSpeedBoost ? 0 : 18);
    const int minAge = mSpeedBoost ? 0 : 2;
    if (mProgress >= mDuration - 60 && mProgress < end &&
        (mFallingPieces.empty() || mFallingPieces.back().mAge >= minAge)) {
        Image* strip = mMachineType == kFlakesMachine ? IMAGE_CEREAL_FLAKES_SINGLE : IMAGE_CEREAL_FRUITYOS_SINGLE;
        // The spout is taken from the last front part. The home offset is subtracted here because
        // the next line adds it back, which also gives a usable position when there is no front
        // part.
        const int frontX = mFrontParts.empty() ? 0 : mFrontParts.back()->mX - mHomeOffsetX;
        const int x = mHomeOffsetX + frontX + 13 + std::rand() % 10;
        StartPiece(mFallingPieces, x, mHomeOffsetY + 30, mSpeedBoost ? 3.0f : 0.5f, strip);
    }
    FallPieces(mFallingPieces, 90.0f);
}

void FillingStation::FinishFill()
{
    // An output type and a topping can both apply in one recipe; the result dish is used only when
    // neither is set.
    if (mRecipe && mProduct) {
        const FillRecipe& recipe = *mRecipe;
        if (recipe.mOutputType != ITEM_TYPE_NONE) {
            // Cereal under the milk machine is changed through its own method instead of getting a
            // new type.
            if (mProduct->mType == ITEM_Cereal && mMachineType == kMilkMachine)
                (void)static_cast<CerealItem*>(mProduct.Get())->AddMilkToOatmeal(false);
            else {
                mProduct->SetType(recipe.mOutputType);
                mProduct->InitEffects();
            }
        }
        if (recipe.mAddType != ITEM_TYPE_NONE) {
            if (mPourMode) {
                // The topping has been on the dish since the drop, so only its pouring state is
                // ended.
                if (mProduct->IsComplex())
                    static_cast<ComplexItem*>(mProduct.Get())->ClearPouringParts();
            } else {
                RefHandle<Item> part(new Item(recipe.mAddType));
                RefHandle<Item> result;
                if (CombineItemsGlobal(*part, *mProduct, false, result) && result) {
                    mProduct = result;
                    mFlyMgr.Clear();
                }
            }
        } else if (recipe.mOutputType == ITEM_TYPE_NONE && recipe.mResultDish) {
            RefHandle<Item> copy(recipe.mResultDish->Clone());
            if (copy) {
                copy->SetXY(float(mX), float(mY));
                // Powerups must be copied before the old product is replaced. If cloning fails,
                // the input stays as the product.
                copy->AddPowerupsFrom(*mProduct);
                mProduct = copy;
            }
        }
    }
    if (TutorialMgr2* tutorial = GetTutorialMgr())
        tutorial->OnMachineDone(this);
    mFallingPieces.clear();
    // Brings the pile back to rest, since shaking stops with the fill and the last offsets would
    // otherwise stay.
    for (FillPiece& piece : mPilePieces)
        piece.mJitterX = piece.mJitterY = 0;
}

// ---------------------------------------------------------------- drawing

void FillingStation::Draw(Graphics& g)
{
    const bool blinkOff = mBlinkAtLevelStart && IsLevelStartBlinkOn();
    if (!blinkOff) {
        // Reset for each drawing; DrawFront draws the idle look of the pour pictures as long as
        // this stays false.
        mProductDrawn = false;
        DrawBack(g);
    }
    // Partners are drawn even while this station is blinked off, as DrawFront checks each one's
    // own blink.
    for (FillingStation* partner : mFrontPartners)
        if (partner)
            partner->DrawFront(g);
    if (!blinkOff && mDrawsOwnFront)
        DrawFront(g);
}

void FillingStation::DrawAll(Graphics& g)
{
    DrawBackLayer(g);
    Draw(g);
}

void FillingStation::DrawBackLayer(Graphics& g)
{
    if (mShadow) {
        if (mShadowAsAnim)
            DrawShadowAnim(g, *mShadow);
        else
            mShadow->Draw(g);
    }
    for (const auto& part : mBackParts)
        part->Draw(g);
}

void FillingStation::DrawFlyingItems(Graphics& g) { mFlyMgr.Draw(g); }

void FillingStation::DrawBack(Graphics& g)
{
    const bool lit = IsLit();
    // The back parts normally come from DrawBackLayer and are repainted here only when lit or
    // flagged. The flag is good for one repaint and is passed on to the partner station, which
    // then repaints its own back parts.
    if (lit || mBackLayerRedraw) {
        mBackLayerRedraw = false;
        if (mBackLayerPartner)
            mBackLayerPartner->mBackLayerRedraw = true;
        MarkPictureForRedraw(mDirtyPicture);
        for (const auto& part : mBackParts) {
            part->Draw(g);
            if (lit)
                DrawAdditive(g, *part, GetAppearAlpha(mHighlightStrength));
        }
    }
    if (mPlatform)
        DrawPlatform(g);
    if (mExtraAnim)
        mExtraAnim->Draw(g);
}

void FillingStation::DrawPlatform(Graphics& g)
{
    const bool lit = IsLit();
    // The first pass draws the platform as it is; the second, only when lit, adds the same picture
    // on top to brighten it.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && !lit)
            break;
        if (pass == 1)
            BeginAdditiveTint(g, GetAppearAlpha(80));
        if (pass == 0 && (lit || IsHighlightShown()) && CreateHighlightImage())
            DrawHighlight(g, mHighlightImage.get(), mPlatform->mX, mPlatform->mY);
        // Until the boost delay has run out the platform keeps its normal look.
        if (!mSpeedBoost || mBoostDelayTicks > 0) {
            mPlatform->Draw(g);
        } else {
            // With three or more cels the look switches every 20 ticks: at 45 it is cel 1, at 25
            // cel 2, and at 0 it stays on cel 2.
            const bool blinkCel1 = mBoostFadeTicks != 0 && (mBoostFadeTicks / 20) % 2 == 0;
            const int boosted = (mPlatform->mCelCount < 3 || blinkCel1) ? 1 : 2;
            // In the last ticks of the countdown the boosted cel is blended over the normal one;
            // at 10 its alpha is 10 * 255 / 20 = 127.
            if (mBoostFadeTicks >= 1 && mBoostFadeTicks <= 19) {
                mPlatform->Draw(g);
                const Color savedColor = g.GetColor();
                const bool savedTint = g.GetTintImages();
                g.SetTintImages(true);
                g.SetColor(Color(255, 255, 255, mBoostFadeTicks * 255 / 20));
                mPlatform->DrawCel(g, boosted);
                g.SetTintImages(savedTint);
                g.SetColor(savedColor);
            } else {
                mPlatform->DrawCel(g, boosted);
            }
        }
        if (pass == 1)
            EndAdditiveTint(g);
    }
}

void FillingStation::DrawFront(Graphics& g)
{
    if (mBlinkAtLevelStart && IsLevelStartBlinkOn())
        return;
    // Set before DrawProduct and tested after it, so a fill scene drawn in between can take over
    // the front parts.
    mDrawFrontParts = true;
    DrawProduct(g);
    if (!mProductDrawn) {
        if (IsSideMachine(mMachineType))
            DrawSideBin(g);
        for (ImageInfo* pour : {mPourAnim.Get(), mPourAnim2.Get()})
            if (pour && pour->mShowWhenIdle)
                pour->DrawCel(g, 0);
        if (mHighlightPour && IsLit()) {
            BeginAdditiveTint(g, GetAppearAlpha(140));
            for (ImageInfo* pour : {mPourAnim.Get(), mPourAnim2.Get()})
                if (pour && pour->mShowWhenIdle)
                    pour->DrawCel(g, 0);
            EndAdditiveTint(g);
        }
    }
    if (mDrawFrontParts)
        for (const auto& part : mFrontParts)
            part->Draw(g);
}

void FillingStation::DrawProduct(Graphics& g)
{
    // A flying product is drawn by DrawFlyingItems and would otherwise appear twice.
    if (!mProduct || mFlyMgr.IsFlying(mProduct.Get()))
        return;
    if (IsDone()) {
        if (mProgressLight && !mSpeedBoost)
            mProgressLight->DrawCel(g, 3);
        mProduct->Draw(g);
        return;
    }
    // Gives cels 0 to 2 during the fill, so 50 of 100 ticks shows cel 1; cel 3 is kept for done.
    // The duration test guards the division.
    if (mProgressLight && !mSpeedBoost && mDuration > 0)
        mProgressLight->DrawCel(g, mProgress * 3 / mDuration);
    DrawFillRoutine(g);
    mProduct->DrawPowerups(g);
}

void FillingStation::DrawSideBin(Graphics& g)
{
    Image* strip = PieceStrip(mMachineType);
    if (strip && !mFrontParts.empty()) {
        const Rect bin = mFrontParts.front()->GetRect();
        const int trim = mMachineType == kOnionRings ? 9 : 0;
        // The clip keeps shaken pieces inside the bin. The state is restored before the falling
        // pieces are drawn, since those leave the bin.
        g.PushState();
        g.SetClip(bin.mX + 2, bin.mY, bin.mWidth - 6, bin.mHeight - trim);
        for (const FillPiece& piece : mPilePieces)
            g.DrawImageCell(strip, int(piece.mX) + piece.mJitterX, int(piece.mY) + piece.mJitterY, piece.mCel);
        g.PopState();
    }
    if (strip)
        for (const FillPiece& piece : mFallingPieces)
            g.DrawImageCell(strip, int(piece.mX), int(piece.mY), piece.mCel);
    if (!mProduct || IsDone() || !IMAGE_SIDE_OIL || mFrontParts.empty())
        return;
    // The oil rises in over the first 25 ticks and sinks away before the pour.
    const int length = mDuration - 40;
    float f = 1.0f;
    // With a duration of 100 the length is 60: the oil is at 0.4 at tick 10, full from 25 to 35,
    // and gone at 60. Fills shorter than 91 ticks have no room for both ramps and show it in full
    // throughout.
    if (length >= 51 && !(mProgress > 24 && mProgress < length - 24))
        f = mProgress < 25 ? float(mProgress) / 25.0f : float(length - mProgress) / 25.0f;
    if (f <= 0.0f)
        return;
    f = std::min(f, 1.0f);
    const Rect at = mFrontParts.front()->GetRect();
    const int h = IMAGE_SIDE_OIL->GetHeight();
    // Only the lowest rows are drawn, each at its usual height, so the oil seems to rise from the
    // bottom. At half level an image 40 rows high shows its lower 20, starting 20 rows down.
    const int shown = int(float(h) * f);
    const Color savedColor = g.GetColor();
    const bool savedTint = g.GetTintImages();
    g.SetTintImages(true);
    g.SetColor(Color(255, 255, 255, 150));
    g.DrawImage(IMAGE_SIDE_OIL, at.mX, at.mY + h - shown, Rect(0, h - shown, IMAGE_SIDE_OIL->GetWidth(), shown));
    g.SetTintImages(savedTint);
    g.SetColor(savedColor);
}

} // namespace Kova
