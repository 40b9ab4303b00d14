#pragma once
// The level map of the adventure: a landscape with the eight restaurants,
// one marker per level along the roads between them, the level dialog next
// to the selected stage, and the living scenery. Progress decides which
// restaurants and markers are open; a marker's dialog starts its level and
// an open restaurant shows its stage's story.

#include "KovaAppFramework/graphics/ImageAnim.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/widgets/Widget.h"
#include "KovaAppFramework/widgets/controls/ButtonListener.h"
#include "KovaAppFramework/widgets/dialogs/DialogListener.h"
#include "OruLib/RefCount.h"
#include "game/app/ChangeWatch.h"
#include "game/board/FlickerTimer.h"
#include "game/screens/MapMarker.h"

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Kova {

class BubbleText;
class BuildingButton;
class DialogButton;
class Graphics;
class Image;
class LevelParser;
class MapDialog;
class MemoryImage;
class MyApp;
class SoundMgr;
class TozzleProfile;

/// A total shown on the billboard instead of the player's (-1: off); developer keys.
extern int gMapRankPreview;
/// The map dialog shows a sample score; developer key.
extern bool gMapDialogPreview;

class MapScreen : public Widget, public ButtonListener, public DialogListener {
public:
    /// Number of building buttons: the eight restaurants and the billboard.
    static constexpr int kBuildingButtons = 9;
    /// Ids of the screen's own buttons.
    static constexpr int kPlayId = 0;
    static constexpr int kMenuId = 1;
    static constexpr int kNextId = 2;
    static constexpr int kPreviousId = 3;
    static constexpr int kFirstBuildingId = 100;
    /// The level reached when the whole adventure is finished.
    static constexpr int kFinishedLevel = 120;
    /// Updates a building takes to zoom into view.
    static constexpr int kRevealTicks = 50;
    /// The cloud layers crossing the sky.
    static constexpr size_t kCloudLayers = 10;

    /// Loads the "Map" pictures, builds the markers, buttons and dialog and
    /// opens what the profile has reached.
    explicit MapScreen(MyApp* app);
    ~MapScreen() override;

    void AttachedToManager(WidgetManager* manager) override;
    void DetachedFromManager(WidgetManager* manager) override;
    void TouchBegan(int index, int x, int y) override;
    void Update() override;
    /// Sleeps until the next update that changes the scenery, a sign or a sound.
    int GetIdleUpdates() override;
    void Draw(Graphics* g) override;
    void DrawDeferred(Graphics* g, int priority) override;
    void KeyChar(uint16_t ch) override;
    void KeyDown(int keyCode) override;
    void MouseEnter() override {}
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    using Widget::MouseDown;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void ButtonDown(int /*id*/) override {}
    void ButtonActivated(int id) override;

    /// Zooms the stage's building into view (stage >= 0), or hides the
    /// dialog and zooms it in at the next update (stage < 0).
    void StartBuildingReveal(int stage);
    /// Recomputes what is open for the level (-1: the current one) and rebuilds the cache.
    void Refresh(int level);
    /// Selects the marker (or nothing) as the level to play.
    void SelectMarker(MapMarker* marker);
    /// Moves the selection; with raise the player's progress may move along.
    void StepSelection(int delta, bool raise);
    /// The open marker nearest to the point within 20 (small) or 30 pixels.
    [[nodiscard]] MapMarker* FindMarkerAt(int x, int y, bool small);
    /// Draws the static layers into the cache picture.
    void RebuildCache();
    /// Writes the profile's menu choices to "_choices.txt" in the user folder.
    [[nodiscard]] bool WriteChoicesFile();
    /// The stage's map place for the dialog.
    void PlaceDialog();
    /// The level index of a marker (after the offset), or -1 without a level.
    [[nodiscard]] int MarkerLevel(const MapMarker* marker) const;
    /// The stage of a marker (after the offset), or 0 without a level.
    [[nodiscard]] int MarkerStage(const MapMarker* marker) const;

    // Buildings (draw through these; Part of the scenery's order).
    /// Draws the closed building with its dust; false when open or revealing.
    bool DrawClosedBuilding(Graphics* g, int stage, int x, int y);
    /// Where a closed building's name board stands on the map (stage 2..8; empty otherwise).
    [[nodiscard]] static Rect ClosedSignRect(int stage);
    /// The board the map paints with an opened building's name (stage 2 to 8) over its painted sign.
    [[nodiscard]] static Rect OpenSignRect(int stage);
    /// Draws the open building with its highlight, or its zoom in the deferred pass.
    void DrawBuilding(Graphics* g, int stage, bool deferred);
    /// The building button over a stage's building (0..7) or the billboard (8).
    [[nodiscard]] BuildingButton* GetBuildingButton(int index) const;
    /// Whether the stage's building is zooming into view.
    [[nodiscard]] bool IsRevealing(int stage) const { return mRevealStage == stage && mRevealTicks > 0; }

    MyApp* mApp;
    TozzleProfile* mProfile = nullptr;
    LevelParser* mLevelParser = nullptr;
    int mClock = 0;
    int mRevealTicks = 0;
    int mRevealStage = 0;
    std::unique_ptr<MemoryImage> mCacheImage;
    bool mBlinkOn = false;
    int mBlinkCounter = 0;
    std::array<std::unique_ptr<BuildingButton>, kBuildingButtons> mBuildingButtons;
    RefHandle<BubbleText> mBubble;
    MapMarker* mSelected = nullptr;
    MapMarker* mHovered = nullptr;
    bool mShowDialogPending = false;
    std::deque<int> mDustOrder;
    int mDustTicks = 0;
    int mDustRound = 0;
    std::array<FlickerTimer, 6> mSignTimers;
    /// The signs in the dark moments of a burst, one bit per sign timer.
    [[nodiscard]] unsigned DarkSigns() const;
    int mLevelIndexOffset = 0;
    int mStageOffset = 0;
    std::unique_ptr<MapDialog> mDialog;
    std::unique_ptr<DialogButton> mMenuButton;
    bool mBubblePending = false;
    std::vector<MapMarker> mMarkers;
    bool mSelectedIsCurrent = true;
    std::unique_ptr<SoundMgr> mSoundMgr;
    int mOpenStages = 0;
    int mSunAlpha = 255;
    std::unique_ptr<ImageAnim> mWaveAnimShort;
    std::unique_ptr<ImageAnim> mWaveAnimLong;
    /// The part of each cloud layer's picture that is drawn: its transparent
    /// margins would only add pixels to every redraw of a moving cloud.
    std::array<Rect, kCloudLayers> mCloudParts;
    /// The sunbeam's rays within its picture: a change of its opacity draws
    /// again only the box round them.
    Rect mSunbeamPart;
    /// The billboard's fonts with a white rim, for its dark texts on the cream board.
    std::unique_ptr<Font> mInkMedium;
    std::unique_ptr<Font> mInkTiny;
    /// What the living scenery shows where: only what changed is drawn again.
    ChangeWatch mWatch;
    /// Coming updates that change no part of the scenery (-1: not yet known).
    int mSceneryStill = -1;

private:
    void MakeMarkers();
    void MakeMenuButton();
    void MakeBuildingButtons();
    void MakeWaveAnims();
    /// Measures the visible parts of the clouds and the sunbeam.
    void MeasureScenery();
    void BuildingClicked(int index);
    void PickNextDustBuilding();
    void UpdateDust();
    void UpdateBlink();
    /// Marks the parts of the scenery whose picture changed with this update.
    void WatchScenery();
    /// What each part of the scenery shows and where, that many updates ahead.
    [[nodiscard]] std::vector<ChangeWatch::State> SceneryAt(int ahead) const;
    /// Whether the selected marker shows its lit cell that many updates ahead.
    [[nodiscard]] bool BlinkOnAt(int ahead) const;
    /// Coming updates in which no sign's light shows a change or starts a burst.
    [[nodiscard]] int SignIdleUpdates() const;
    [[nodiscard]] bool IsAnimating() const;
    void DrawMarker(Graphics* g, const MapMarker* marker, const MapMarker* selected, const MapMarker* hovered);
    void DrawMapBackground(Graphics* g);
    void PlaceBubble(const Widget& button);
    /// The developer keys (cheat mode only).
    void DeveloperKey(uint16_t ch);
    void AskForLevel();
    void ChangeRankPreview(bool up);

    // Scenery, in drawing order.
    void DrawClouds(Graphics* g);
    void DrawMountains(Graphics* g, bool upper);
    void DrawStages(Graphics* g);
    void DrawDiner(Graphics* g);
    void DrawBoardwalk(Graphics* g);
    void DrawSaloon(Graphics* g);
    void DrawCity(Graphics* g);
    void DrawCircus(Graphics* g);
    void DrawSportsBar(Graphics* g);
    void DrawBeachHut(Graphics* g);
    void DrawPagoda(Graphics* g);
    void DrawBillboard(Graphics* g);
    void DrawBillboardTexts(Graphics* g);
    void DrawSunbeam(Graphics* g);
    void DrawLantern(Graphics* g, Image* image, int x, int y, int time, int period, int frameTime);
    void DrawWave(Graphics* g, const ImageAnim& anim, int time, int x, int y);
    void DrawFish(Graphics* g, int time, int x, int y);
    /// The closed building's name board, readable at 1:1.
    void DrawClosedSign(Graphics* g, int stage);
    /// The stage's name on a board with a rim, centred.
    static void DrawNameBoard(Graphics* g, const Rect& board, int stage, uint32_t edge, uint32_t colour,
                              uint32_t ink);
    /// A sign drawn unless its timer is in a dark moment.
    void DrawSign(Graphics* g, int timer, Image* image, int x, int y);
};

} // namespace Kova
