#pragma once
// The kitchen's generic machine: one class, configured by data, serves as the
// drink, side, cereal, soup, ice-cream and condiment machines. It holds at
// most one item, its product: a dropped input is looked up in the recipes,
// filled over a number of ticks with a loop sound and a done cue, then turned
// into the output (or given its added part) and taken out with a click.
// Drawing is split into the back layer (cached in the board's background) and
// the front, drawn every frame.

#include "game/board/BubbleSystem.h"
#include "game/board/ItemFlyMgr.h"
#include "game/board/Station.h"
#include "game/items/ItemTypes.h"
#include "game/kitchen/ImageInfo.h"

#include <array>
#include <list>
#include <map>
#include <set>
#include <vector>

namespace Kova {

class SoundInstance;

/// Set while the board tests or performs an automatic placement.
extern bool gAutoPlacing;

/// What one input becomes.
struct FillRecipe
{
    ItemType mOutputType = ITEM_TYPE_NONE;  ///< type at the end; 153 = unchanged
    ItemType mAddType = ITEM_TYPE_NONE;     ///< part added to the dish; 153 = none
    RefHandle<Item> mAddItem;               ///< prototype of mAddType for the combination test
    RefHandle<Item> mResultDish;            ///< a copy replaces the product at the end
    std::vector<ItemType> mAllowedPrimaryTypes; ///< for a parking recipe
    bool mMatchByPrimaryType = false;       ///< look up again by the dish's primary type
    int mDuration = 0;                      ///< 0 = the machine's default
    int mCookDish = 0;                      ///< 1 = cook the dish when the fill starts
    int mDoneSound = -1;                    ///< -1 = the machine's
    bool mParking = false;                  ///< a dish of this kind is taken as finished
};

/// A piece lying in a side bin or falling into a container.
struct FillPiece
{
    float mX = 0;
    float mY = 0;
    float mSpeed = 0;
    int mCel = 0;
    int mAge = 0;
    int mJitterX = 0;
    int mJitterY = 0;
};

class FillingStation : public Station
{
public:
    FillingStation();
    ~FillingStation() override;

    // --- Element ---
    /// The back layer (when highlighted or asked by a partner), the front partners, then its own front.
    void Draw(Graphics& g) override;
    /// DrawBackLayer, then Draw.
    void DrawAll(Graphics& g) override;
    /// The union of the back and front parts, an idle-shown pour animation and the platform.
    Rect GetRect() override;
    /// Timers, the loop sound and one tick of a running fill.
    void Update() override;

    // --- Station ---
    /// Builds the platform's outline once; false without a platform.
    bool CreateHighlightImage() override;
    void ApplyMoveDelta() override;
    bool CanAcceptItem(Item* item, float* outDistanceSquared) override;
    void Clear() override;
    void RefreshLayout() override {}
    void StartDeliveryFlight() override;
    void SetBoostFadeTicks(int ticks) override { mBoostFadeTicks = ticks; }
    bool GetBoostTarget(FPoint* out, int ticks) override;
    void DrawFlyingItems(Graphics& g) override;
    /// The shadow, then every back part.
    void DrawBackLayer(Graphics& g) override;
    bool DropItem(Item* item, bool testOnly, RefHandle<Item>* handBack) override;
    void ReportItems(AvailableItems* available) override;
    void GetItems(std::vector<Item*>& items) override;
    RefHandle<Item> TakeItemAt(int x, int y, bool peekOnly) override;
    RefHandle<Item> TakeItem(Item* item) override;
    bool HasFlyingItems() override { return mFlyMgr.GetFlightCount() > 0; }
    bool ReleaseItem(Item* item, bool force) override;
    /// Stores the type and lays the side machines' bin pile.
    void SetMachineType(int type) override;
    /// Stores the position and moves the product there.
    void SetBasePosition(int x, int y) override;
    /// Switched on during a fill, the fill ends at once.
    void SetSpeedBoost(bool on) override;
    void PauseSound() override;

    // --- Added operations ---
    /// Makes the output of the finished fill.
    virtual void FinishFill();
    /// A recipe the machine builds in for the item (the oven's pizza); null by default.
    virtual FillRecipe* FindSpecialRecipe(Item* item, bool* outDone);
    /// Highlight, repainted back parts, platform.
    virtual void DrawBack(Graphics& g);
    /// Product, side bin, pour animations, front parts.
    virtual void DrawFront(Graphics& g);

    // --- Configuration ---
    /// The input becomes the output; the output may be dropped back as finished.
    void AddRecipe(ItemType input, ItemType output);
    /// The input dish gets a part of the added type.
    void AddToppingRecipe(ItemType input, ItemType added);
    /// The input's recipe is looked up again by the dish's primary type.
    void SetMatchByPrimaryType(ItemType input);
    /// A dish of the kind is taken as finished; types other than 153 restrict its primary type.
    void AddParkingRecipe(ItemType dishKind, ItemType t1, ItemType t2, ItemType t3);
    void SetRecipeCookFlag(ItemType input, int value);
    /// Appends a recipe chosen by matching the prototype.
    void AddMatchRecipe(Item* prototype, Item* resultDish);
    /// Clear, then forgets every recipe and output type.
    void ClearRecipes();
    void SetDefaultDuration(int ticks) { mDefaultDuration = ticks; }
    /// Sets the length of every recipe whose input (or its root type) is the type;
    /// a negative length counts as 0, the machine's default. True when any matched.
    bool SetRecipeDuration(int ticks, ItemType type);
    /// Takes the other's default and the lengths of the recipes both have.
    void CopyDurations(const FillingStation& other);
    void SetBackLayerPartner(FillingStation* station) { mBackLayerPartner = station; }
    /// Fills the first free front-partner place (the second is overwritten when both are taken).
    void AddFrontPartner(FillingStation* station);
    [[nodiscard]] bool IsDone() const { return mProgress >= mDuration; }
    /// Forgets the product; flights reset, progress 0.
    void RemoveProduct();
    /// The item becomes the product; flights reset.
    void SetProduct(Item* item);
    /// The running recipe's done sound, else the machine's (-1: none).
    [[nodiscard]] int GetDoneSound() const;
    [[nodiscard]] int GetDuration() const { return mDuration; }
    /// The longest a delivery flight into the machine may take, in ticks.
    [[nodiscard]] static constexpr int GetFlightTicks() { return 10; }
    void StopLoopSound();
    /// The recipe for an input type; null when none.
    [[nodiscard]] FillRecipe* FindRecipe(ItemType input);
    [[nodiscard]] Item* GetProduct() const { return mProduct.Get(); }

    FillingStation* mBackLayerPartner = nullptr; ///< not owned
    int mDefaultDuration = 200;
    std::set<ItemType> mOutputTypes;
    bool mBackLayerRedraw = false;
    bool mDrawFrontParts = true;
    bool mDrawsOwnFront = true;
    int mProgress = 0;
    FillRecipe* mRecipe = nullptr; ///< not owned
    SoundInstance* mLoopSound = nullptr;
    int mLoopSoundTicks = 0;
    bool mLoopSoundResume = false;
    int mDuration = 200;
    std::vector<std::pair<RefHandle<Item>, FillRecipe>> mMatchRecipes;
    std::array<FillingStation*, 2> mFrontPartners{}; ///< not owned
    RefHandle<Item> mProduct;
    ItemFlyMgr mFlyMgr;
    std::list<FillPiece> mFallingPieces;
    std::list<FillPiece> mPilePieces;
    bool mSpeedBoost = false;
    int mBoostFadeTicks = 0;
    int mBoostDelayTicks = 0;
    std::map<ItemType, FillRecipe> mRecipes;
    RefHandle<ImageInfo> mPourAnim;
    RefHandle<ImageInfo> mPourAnim2;
    std::vector<RefHandle<ImageInfo>> mBackParts;
    int mStartSound = -1;
    RefHandle<BubbleSystem> mExtraAnim; ///< updated every tick, drawn with the back
    bool mAllowRepeatParts = true;
    bool mPourOnSurface = false;
    int mDoneSound = -1;
    int mDoneCueLead = 20;
    bool mProductDrawn = false;
    std::vector<RefHandle<ImageInfo>> mFrontParts;
    bool mPourMode = false;
    int mPourFadeStart = 20;
    bool mPourEndsEarly = true;
    int mLoopSoundStart = 0;
    int mLoopSoundId = -1;
    bool mLoopSoundRepeats = false;
    int mHighlightStrength = 128;
    bool mHighlightPour = false;
    RefHandle<ImageInfo> mPlatform;
    RefHandle<ImageInfo> mProgressLight;
    RefHandle<ImageInfo> mShadow;
    Image* mSplashImage = nullptr; ///< not owned
    bool mShadowAsAnim = true;

protected:
    /// Releases the old loop instance and starts a new one for the fill's length.
    void StartLoopSound();
    /// The product as the machine type shows it filling up.
    virtual void DrawProduct(Graphics& g);
    /// Jitter of the bin pile and the falling pieces, once per fill tick.
    void UpdatePieces();
    /// The machine type's routine for a running fill: fill pictures by progress, streams.
    void DrawFillRoutine(Graphics& g);
    /// Whether the machine shows its highlight now.
    [[nodiscard]] bool IsLit() const { return mHighlighted || mHighlightFadeTicks > 0; }

private:
    // Steps 2-8 of a drop once the machine holds nothing to combine with.
    bool DropOnEmpty(Item* item, bool testOnly, RefHandle<Item>* handBack);
    void StartFill(Item* item, FillRecipe* recipe);
    void PlaceProduct(Item* item);
    void UpdatePourAlpha();
    void DrawPlatform(Graphics& g);
    void DrawSideBin(Graphics& g);
    // The product routines (one per group of machine types) and their helpers.
    static constexpr int kNoClip = -100000;
    // The pour animations up to the end tick, cut off below clipBottom (kNoClip: not cut).
    void DrawPours(Graphics& g, int end, int clipBottom);
    void DrawContainerBack(Graphics& g);
    // The container's front, opaque above the liquid's surface and faint below it.
    void DrawFrontOverLiquid(Graphics& g, int surface);
    void DrawShakeFill(Graphics& g, ItemType output);
    void DrawFudgeFill(Graphics& g);
    void DrawSodaFill(Graphics& g, ItemType output);
    void DrawMugFill(Graphics& g, ItemType output, float f);
    void DrawTubeFill(Graphics& g, ItemType output);
    void DrawTubeStream(Graphics& g, int surface, const Rect& cup);
    void DrawSideFill(Graphics& g, ItemType output);
    void DrawShaker(Graphics& g, int fillStart);
    void DrawCerealFill(Graphics& g, ItemType output);
    void DrawSoupFill(Graphics& g, ItemType output);
    void DrawIceCreamFill(Graphics& g, ItemType output);
    void DrawPourFill(Graphics& g);
    void DrawOpenProduct(Graphics& g);
    void UpdateFlakes();
};

} // namespace Kova
