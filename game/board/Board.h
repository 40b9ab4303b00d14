#pragma once
// The widget on which one level is played. It owns the kitchen (every
// station, seated customers included, in one ordered list of drop targets),
// the counter slots, the queue of customers waiting to be seated, the item
// the player holds, the level's money and goals, its copy of the level
// settings, its statistics record and the effect managers. It runs 100 ticks
// a second; a tick advances the timers, keeps the queue filled, seats
// customers, updates the effects, the stations and the slots, and decides
// whether the level is over.
//
// The board reaches the application and the level parser only through
// BoardHost and BoardLevelSource.

#include "game/app/GameQueries.h"
#include "game/board/CustomerSlot.h"
#include "game/board/LevelStats.h"
#include "KovaAppFramework/widgets/Widget.h"
#include "KovaAppFramework/widgets/controls/ButtonListener.h"
#include "KovaAppFramework/widgets/dialogs/DialogListener.h"
#include "OruLib/RefCount.h"

#include <array>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Kova {

class AvailableItems;
class BoardHost;
class BoardLevelSource;
class ConveyorBelt;
class Customer;
class FloatingText;
class FloatingTextMgr;
class Font;
class Image;
class Item;
class KovaAppBase;
class LevelSettings;
class ParticleMgr;
class SoundMgr;
class Station;
class TipMeter;
class TozzleProfile;
class TozzleTron;
class TrashCan;
class TreatStation;
class TutorialMgr2;
enum class RefusedClick;

/// Ticks between two seated customers; every level load sets it.
extern int gSeatDelay;
/// Set by the level loading for stations new in the level.
extern bool gNewMachine;
/// The ice-cream tank decoration and its offset, set by the layout reader.
extern bool gHasIceCreamTank;
extern int gIceCreamTankX;
extern int gIceCreamTankY;
/// The item choice picked last; -1 none.
extern int gLastChoiceKey;
/// "p" pauses and the space bar right-clicks at the cursor (set on this platform).
extern bool gSpaceServes;
/// Set while one served item has paid its Relax money.
extern bool gPowerupServeGuard;
/// The tutorial lesson a developer key asked for at the next level start; 0 none.
extern int gPendingLesson;
/// The lesson last started that way (Ctrl+Q starts it again).
extern int gLastLesson;
/// The end-level screen shows the preview trophies once.
extern bool gDebugPreview;
/// Room pictures from the old diners folder.
extern bool gOldDinerImages;
/// The room-picture loader reloads even an unchanged picture.
extern bool gForceRoomReload;

class Board : public Widget, public DialogListener, public ButtonListener, public BoardState
{
public:
    /// Exit status when the player cancels a level that does not load.
    static constexpr int kLoadFailureStatus = 1;
    /// Customers kept queued in Challenge and Relax.
    static constexpr int kQueueTarget = 10;
    /// The application's id of the menu-item choice dialog.
    static constexpr int kItemChoiceDialogId = 6;

    Board(KovaAppBase* app, BoardHost* host);
    ~Board() override;
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // --- Level start ---
    /// Loads the profile's play level and starts it.
    void StartLevel();
    /// Closes every dialog, then StartLevel.
    void RestartLevel();
    /// (Re)creates n counter slots (kept within 1..4) and restarts the seat timer.
    void SetupCustomerSlots(int n);
    /// How far the order bubble of each slot may grow upward before it meets
    /// a station picture (or the work table's dishes) above it.
    void MeasureBubbleRooms();
    /// Where slot `index` of a row of n (1..4) stands: its anchor's x.
    static int CustomerSlotX(int n, int index);
    /// The anchor's y of every slot.
    static constexpr int kCustomerSlotY = 460;
    /// How far the order bubbles of a row of n slots stand above their usual
    /// place, so that none lies on the next customer's face.
    static int OrderBubbleRise(int n);
    /// How far right of its usual place the order bubble of a customer of
    /// the type stands in a row of n slots, so that it leaves its own face clear.
    static int OrderBubbleShift(int n, int type);
    /// How far the patience meters of a row of n slots stand below their
    /// usual place, so that none lies on the next customer's chin.
    static int PatienceMeterDrop(int n);
    /// The earning and expert goals from the settings and the queued orders.
    void ComputeGoals();

    // --- Tick ---
    void Update() override;
    /// Stopped (paused, under a dialog or out of focus) with its particles
    /// stopped, an update changes nothing: the game stands still and the
    /// cursor follows the mouse, which wakes the loop anyway.
    int GetIdleUpdates() override;
    /// Whether the particles keep moving over the dialog on top (dialog 15) while the game stands still.
    bool ParticlesOverDialog() const;
    /// One game tick.
    void UpdateGame();
    void SeatNextCustomer();
    bool CanSeatMoreCustomers() const;
    void RestartSeatTimer();
    void ShortenSeatDelayWhenEmpty();
    /// A slot seated the customer.
    void AddSeatedCustomer(Customer* customer);
    /// A customer left its slot.
    void RemoveCustomer(Customer* customer);
    void UpdateAnnoyingSound();
    /// The robot reacts to a mistake for at least the ticks.
    void NotifyMistake(int ticks);
    /// A customer paid its price and tip; the text shows after `delay` ticks.
    void OnCustomerPaid(Customer* customer, int delay);
    void AddMoney(int amount);
    /// A rising green text with shadow, lifetime 100; returned so the caller can change it.
    FloatingText* AddFloatingText(const std::string& text, float x, float y, int fontId);
    void UpdateMoneyCounter();
    void CheckLevelEnd();
    /// Ends the level (forced: a developer win).
    void EndLevel(bool forced);
    /// 0..3 for Adventure and Test levels.
    int GetLevelRating() const;
    void UpdateAnnoyingTip();
    void UpdateDogBagTip();

    // --- Pause, menu and focus ---
    void SetPaused(bool on);
    void OpenOptionsMenu();
    void HandleAppDeactivated();
    void LostFocus() override;
    void ButtonActivated(int id) override;
    void DialogButtonActivated(int dialogId, int buttonId) override;

    // --- Input (BoardInput.cpp) ---
    void MouseDown(int x, int y, int clickCount) override;
    void MouseMove(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void TouchBegan(int id, int x, int y) override;
    void TouchMoved(int id, int x, int y) override;
    void TouchEnded(int id, int x, int y) override;
    void KeyChar(uint16_t ch) override;
    /// A back key opens the options menu where the build has one.
    void KeyDown(int keyCode) override;
    /// A press: pick-up with an empty hand, drop or right-click service with an item held.
    void HandleMouseDown(int x, int y, int click);
    /// Once per tick: what lies under the cursor, or where the held item would go.
    void UpdateHover();
    /// The hover scan: the item (or clickable station) under (x, y) becomes the hovered one.
    /// Without hoverOnly the first item offered there is taken into an empty hand instead,
    /// and when none is, every station is offered the click.
    bool PickItemAt(int x, int y, bool hoverOnly);
    /// Drops the held item on the nearest accepting target; with testOnly only marks the hover.
    bool DropHeldItem(int click, bool testOnly);
    bool PickUpHoveredItem(int offset);
    bool TakeHoveredItem(Station* station, Item* item);
    /// Offers the click to the stations; true when one took it.
    bool ClickStationsAt(int offset);
    void SetHeldItem(Item* item);
    /// The held item follows the cursor, except during an automatic placement.
    void MoveHeldItem(int x, int y);
    /// Takes the item out of play wherever it is; false when nobody had it.
    bool RemoveItem(Item* item, bool force);
    /// The right click: serves the item (null: the held one) or sends it to its one kind of machine.
    bool AutoServeItem(Item* item, bool testOnly);
    bool GiveItemToTipMeter(Item* item, bool testOnly);
    bool AutoPlaceItem(Item* item, bool testOnly);
    /// One tick of the automatic placement's 10-tick glide.
    void UpdateAutoMove();
    /// The right click with the sample plate: the treat tray takes it back.
    void UseSamplePlate();

    // --- Power-ups (BoardPowerups.cpp) ---
    void SpawnPowerups();
    /// A customer received the item (from Customer::ServeOrderLine).
    void OnItemServed(Customer* customer, Item* item, int delay, bool animated);
    void ApplyPowerup(int kind, Customer* customer, Item* item, bool animated);
    /// Boost on or off on every target; with a point, a speed bolt flies to each boost target.
    void SetSpeedBoost(bool on, const FPoint* from = nullptr);
    void ApplyCloseSlot(Customer* customer, int ticks);
    void SuppressUselessPowerups();
    void ClearPowerupFromItems(int kind);
    void ClearPowerupBlocks() { mPowerupBlocked.fill(false); }

    // --- Challenge and Relax rounds (BoardRounds.cpp) ---
    void ApplyChallengeSettings();
    void SaveSessionToProfile();
    void RestoreSessionFromProfile();
    void StartNextChallengeRound();
    void StartNextRelaxRound();
    /// The end-of-round dialogs 1 and 18 closed; next: go on with another round.
    void OnRoundDialogClosed(bool next);
    void ShowModeIntro();
    /// A harder Challenge: customers lose patience faster; past the limit a
    /// fourth slot opens (from three) or the seats fill sooner.
    void IncreaseChallenge();

    // --- Developer keys (BoardDevKeys.cpp) ---
    /// A key in cheat mode (every key but pause and serve).
    void DebugKeyChar(uint16_t ch);
    /// Ends the level at once as won; full: the goal reached; moodRule 2, 3 or other for the moods.
    void DebugWinLevel(bool full, int moodRule);
    /// The list of the current mode's levels; picking one starts it.
    void ShowLevelSelectDialog();
    /// The level list closed; ok: its selected level starts.
    void OnLevelSelected(bool ok);
    /// The menu-item choice dialog; false when it has nothing to show.
    bool ShowItemChoiceDialog(bool history, bool showAll);
    /// The menu-item choice dialog closed: a chosen item restarts the level with it.
    void OnItemChoiceDialogClosed();
    /// The introduction of customer type 0..20.
    void ShowCustomerIntro(int type);
    /// Every drop target and the held item laid out again; the tutorial step shown again.
    void RefreshLayoutAll();
    /// The player's still-background switch (also the plain "s" key).
    void ToggleStillBackground();
    /// Kills the application's dialogs one by one until none is left.
    void CloseAllDialogs();

    // --- Drawing (BoardDraw.cpp) ---
    /// The frame: background, stations and customers, effects, HUD, menu button, tutorial, held item, overlays.
    void Draw(Graphics* g) override;
    /// Particles, then floating texts.
    void DrawEffects(Graphics& g);
    /// Renders the static scene into mBackground, loading the level's room pictures.
    void BuildBackground();
    /// The static scene: room (black without one), special layers, ice-cream tank, back layers.
    void DrawBackground(Graphics& g, bool skipBlinking);
    /// The stations up to the first customer, then the counter slots in three passes, then flying items.
    void DrawStationsAndCustomers(Graphics& g);
    void DrawHud(Graphics& g);
    /// The level's cloud strips (1) or window with its cloud (2).
    void DrawSpecialLayers(Graphics& g);
    void DrawBobbingCloud(Graphics& g, Image* image, float speed, float offset, float y);
    void DrawCloudStrip(Graphics& g, Image* image, float speed, float offset);
    /// False when the player asked for a still background.
    bool AreCloudsMoving() const;
    /// The cursor the board wants now (a pointer, the hand, or the held-item cursor 11).
    int ChooseCursor() const;
    /// Applies ChooseCursor while the mouse is over the board.
    void UpdateCursor();
    /// The red border's alpha, -1 when it is not drawn.
    int GetRedBorderAlpha() const;
    /// The goal bar's filled width for a bar of the width.
    int GetGoalBarWidth(int barWidth) const;

    // --- Queries of other parts ---
    TozzleProfile* GetProfile() const;
    bool IsPaused() const override;
    bool IsLevelRunning() const override { return mRunning; }
    int GetLevelMode() const override;
    TutorialMgr2* GetTutorialMgr() const override { return mTutorial.get(); }
    bool IsTutorialStepActive() const override;
    bool IsTutorialActive() const;
    /// The guests the top bar counts: the level's customers still to be seated and
    /// those seated whose order is not complete. A lesson's scripted customers are
    /// not among them: they pay nothing and the level's results leave them out.
    int GuestsStillToCome() const;
    bool IsHeldItem(const Item* item) const { return mHeld.Get() == item; }
    float GetPatienceFactor() const;
    Station* FindStationByName(const std::string& name) const;
    void CollectItems(std::vector<Item*>& items, bool withHeld);
    void CollectAvailableItems(AvailableItems* available, bool withHeld);
    /// Seated customers, longest seated first; ties in seating order.
    void GetCustomersByWaitTime(std::vector<Customer*>& list) const;
    void CountCustomersToServe();
    void ClearBeltAndRobot();
    void ClearSlots();
    int GetModeEarnings() const;
    void AddSalesMoney(int amount);
    void ClearEarningsBreakdown();
    void PauseStationSounds();
    FPoint GetDefaultPoint() const { return FPoint(320.0f, 355.0f); }
    const LevelSettings& GetSettings() const { return *mSettings; }
    BoardParticles* GetParticles() const override;
    ParticleMgr& GetParticleMgr() { return *mParticles; }
    FloatingTextMgr& GetFloatingTexts() { return *mFloatingTexts; }
    SoundMgr& GetSounds() { return *mSounds; }
    LevelStats& GetStats() { return mStats; }

    int mSeatTimer = 0;
    int mAllHappyTimer = 0;
    KovaAppBase* mApp;
    BoardHost* mHost;
    int mCustomersLeftNoted = 0;
    std::unique_ptr<Image> mBackground;
    RefHandle<ConveyorBelt> mBelt;
    int mPowerupMoney = 0;
    RefHandle<TozzleTron> mRobot;
    int mSeatedTotal = 0;
    std::vector<CustomerSlot> mSlots;
    std::list<RefHandle<Customer>> mQueue;
    int mLost = 0;
    int mServed = 0;
    bool mHoverClickable = false;
    RefHandle<Item> mHeld;
    int mGrabOffsetX = 0;
    int mGrabOffsetY = 0;
    bool mEndlessQueue = false;
    int mGoalMoney = 0;
    int mFlashTimer = 0;
    int mExpertMoney = 0;
    int mGoalZoomTimer = 0;
    std::list<RefHandle<Customer>> mDeparted;
    std::unique_ptr<FloatingTextMgr> mFloatingTexts;
    int mSales = 0;
    RefHandle<Item> mHoveredItem;
    RefHandle<Station> mHoveredStation;
    int mMouseX = 0;
    int mMouseY = 0;
    std::array<int, POWERUP_KIND_COUNT> mPowerupRefTick{};
    int mLevelNumberOffset = 0;
    std::string mLevelName;
    int mLevel = 0;
    BoardLevelSource* mLevelParser = nullptr;
    std::unique_ptr<LevelSettings> mSettings;
    LevelStats mStats;
    int mTick = 0;
    bool mPassed = false;
    Widget* mMenuButton = nullptr;
    int mMoneySpawns = 0;
    int mPickUpTick = -1;
    int mAnnoyingCount = 0;
    int mSeatedCount = 0;
    int mWaitingCount = 0;
    std::vector<Station*> mFlyingStations;
    std::unique_ptr<ParticleMgr> mParticles;
    float mSpeedFactor = 1.0f;
    bool mPaused = false;
    int mModeLevel = 0;
    int mProfileLevel = 0;
    bool mRunning = false;
    std::array<bool, POWERUP_KIND_COUNT> mPowerupBlocked{};
    int mFirstPowerupTick = 500;
    TozzleProfile* mProfile = nullptr;
    int mRightClickServes = 0;
    float mAutoMoveFromX = 0;
    float mAutoMoveFromY = 0;
    int mAutoMoveTicks = 0;
    RefHandle<Station> mAutoMoveTarget;
    int mRound = 0;
    int mEndDelay = 0;
    int mRoundTimer = 0;
    int mEarnings = 0;
    int mShownMoney = 0;
    std::unique_ptr<SoundMgr> mSounds;
    int mSpeedTimer = 0;
    std::vector<RefHandle<Station>> mTargets;
    int mRoundServed = 0;
    int mRoundTicks = 0;
    int mRoundEarnings = 0;
    RefHandle<TipMeter> mTipMeter;
    int mTips = 0;
    int mMoodSum = 0;
    int mCustomerCount = 0;
    int mTouchStartTick = 0;
    int mTouchX = 0;
    int mTouchY = 0;
    int mTouchId = -1;
    RefHandle<TrashCan> mTrashCan;
    RefHandle<TreatStation> mTreatTray;
    std::unique_ptr<TutorialMgr2> mTutorial;
    bool mWonByKey = false;

private:
    void CreateMenuButton();
    void ResetLevelState();
    [[nodiscard]] bool LoadLevel();
    int ChooseLoadableLevel(int level) const;
    void ApplyMode();
    void StartStations();
    void StartTutorial();
    int ComputeGoal(int goal, int64_t orderSum, bool floorOfOne) const;
    void RunFrameTicks();
    void TickTimers();
    void TopUpQueue();
    void TickPowerupTimers();
    void UpdateDropTargets();
    /// The held item's own tick.
    void UpdateHeldItem();
    void EndAdventure();
    void EndChallenge();
    void EndRelax();
    void RecordServed(Customer& customer);
    bool IsAppActive() const;
    bool HasOpenDialog() const;
    int GetMoneyTarget() const { return GetLevelMode() == LEVEL_MODE_RELAX ? mRoundEarnings : mEarnings; }
    // Input helpers (BoardInput.cpp).
    Point ClampToBoard(int x, int y) const;
    void PressWithItem(int click);
    void PressEmptyHanded(int x, int y, int click);
    /// A refused click: the error sound, and in a lesson the step's bubble shakes
    /// and says why (for a station the step does not name; with a kind, for that kind).
    void RefuseClick(const Station* refused = nullptr);
    void RefuseClick(const Station* refused, RefusedClick kind);
    /// In a lesson, an empty-handed click that took nothing on a station is refused: the
    /// step's bubble says to click the item itself, or that the station holds nothing to take.
    void RefuseClickBesideItems();
    /// The tutorial hears of the new hand and the red border stops.
    void OnHandChanged();
    bool TakeFirstItemAt(int x, int y);
    Station* FindDropTarget(bool testOnly, bool* consumed);
    /// Of the items the stations offer at (x, y), the one a click there takes
    /// (hit to the pixel first), and its station; null when none is offered.
    RefHandle<Item> ItemOfferedAt(int x, int y, Station** source);
    /// The item under the pointer is the one a drop of the held item on its station lands on.
    bool DropLandsOnPointedItem(Station& station, Item& pointedItem);
    bool TestDropOn(Station* target);
    bool DropOn(Station* target);
    Customer* FindCustomerToServe(Item* item) const;
    Station* FindAutoPlaceTarget(Item* item);
    // Power-up helpers (BoardPowerups.cpp).
    /// The kind pays money instead of acting (Relax).
    bool IsPowerupOff(int kind) const;
    void TrySpawnPowerup(int kind);
    void PayPowerupMoney(int value, Item* item);
    CustomerSlot* ChooseSlotToClose(Customer* customer);
    // Round helpers (BoardRounds.cpp).
    void AddLevelStartMarker();
    // Developer-key helpers (BoardDevKeys.cpp).
    bool ControlKey(uint16_t c);
    bool LessonKey(uint16_t ch);
    bool TableKey(uint16_t ch);
    /// Money keys: the amount added with saturation, the shown money following.
    void AddDebugMoney(int amount);
    void ChangeBeltSpacing(int delta);
    void LeaveByModeKey();
    // Drawing helpers (BoardDraw.cpp).
    float GetCloudClock() const;
    void DrawFrameBackground(Graphics& g);
    void DrawMenuButton(Graphics& g);
    bool IsMouseOverMenuButton() const;
    void DrawRedBorder(Graphics& g);
    void DrawOverlays(Graphics& g);
    /// The two HUD pictures; false when there is no font for the texts.
    bool DrawHudFrame(Graphics& g, Image* left, Image* right);
    /// The numbers' font in the plaques' pale wells: the small font with a
    /// white rim, made again when the small font changes with the language.
    Font* HudNumberFont();
    std::unique_ptr<Font> mHudInk;
    Font* mHudInkSource = nullptr;
    void DrawAdventureHud(Graphics& g);
    void DrawGoalBar(Graphics& g);
    void DrawChallengeHud(Graphics& g);
    void DrawRelaxHud(Graphics& g);
    // First tick of an Adventure level opening a stage; nothing in this game.
    void OnNewStageHook() {}
};

} // namespace Kova
