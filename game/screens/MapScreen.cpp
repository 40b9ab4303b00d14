/*
 * Builds the adventure's level map from the parser's levels and keeps its selection, buttons,
 * dialog and animation in step with the player's progress. Refresh turns a reached level into open
 * markers and visible buttons, then passes a marker to SelectMarker, which writes the profile's
 * play level and updates the dialog. Clicks, arrow buttons and steps end in SelectMarker too.
 * Update advances the timers, dust, blinking and reveal, while GetIdleUpdates forecasts how many
 * coming updates can be skipped. Markers must be built before anything is selected, because the
 * selected and hovered markers are pointers into the marker list.
 */
#include "game/screens/MapScreen.h"

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "OruLib/TextUtil.h"
#include "game/app/BuildSwitches.h"
#include "game/app/DrawUtils.h"
#include "game/app/GameButtons.h"
#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/app/TozzleProfile.h"
#include "game/board/BubbleText.h"
#include "game/board/SoundMgr.h"
#include "game/levels/LevelParser.h"
#include "game/levels/LevelSettings.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/BuildingButton.h"
#include "game/screens/InkFont.h"
#include "game/screens/MapDialog.h"
#include "game/screens/MapLayout.h"
#include "game/screens/MapScenery.h"

#include <algorithm>

namespace Kova {

int gMapRankPreview = -1;
bool gMapDialogPreview = false;

namespace {

/// Updates a marker blinks on and off.
constexpr int kBlinkTicks = 30;

// Map pictures can be null, so the fallback keeps the marker geometry usable without them.
int CellWidth(Image* image, int fallback)
{
    return image ? image->GetCellWidth() : fallback;
}
int CellHeight(Image* image, int fallback)
{
    return image ? image->GetCellHeight() : fallback;
}

} // namespace

MapScreen::MapScreen(MyApp* app) : mApp(app)
{
    mProfile = mApp->GetCurrentProfile();
    mLevelParser = mApp->GetLevelParser();
    if (mProfile)
        mProfile->mReplaying = false;
    gMapRankPreview = -1;
    mSoundMgr = std::make_unique<SoundMgr>();
    mCacheImage = std::make_unique<MemoryImage>();
    mCacheImage->Create(800, 600);

    // The pictures come first because MakeMarkers reads cell sizes and MakeWaveAnims reads a cell
    // count. The dialog and building buttons must also exist before the closing Refresh, which
    // uses both without a null check.
    if (!mApp->mResourceManager->LoadResources("Map") || !ResourceIds::ExtractMap(*mApp->mResourceManager))
        mApp->ShowResourceError(true);
    mInkMedium = MakeInkFont(FONT_MEDIUM);
    mInkTiny = MakeInkFont(FONT_TINY);

    for (FlickerTimer& timer : mSignTimers) {
        timer.SetSound(mSoundMgr.get(), 0.0f);
        timer.mVolume = 0.3f;
        timer.SetTimes(50, 800, 1600);
        timer.StartWait(0);
    }
    gMapDialogPreview = false;

    MakeMenuButton();
    OnScreenCreated();
    mDialog = std::make_unique<MapDialog>(this);
    MakeMarkers();
    MakeBuildingButtons();
    MakeWaveAnims();
    MeasureScenery();
    Refresh(-1);
}

MapScreen::~MapScreen()
{
    // The buttons belong to unique_ptr members, which are destroyed after this body has run.
    // Emptying the child list first keeps it from holding pointers to destroyed buttons.
    RemoveAllChildren(false, false);
}

void MapScreen::MakeMarkers()
{
    // mSelected and mHovered point into this vector, so refilling it invalidates them. Refresh
    // sets both anew and has to follow.
    mMarkers.clear();
    if (!mLevelParser)
        return;
    const int halfW = CellWidth(IMAGE_MAP_PIP, 12) / 2;
    const int halfH = CellHeight(IMAGE_MAP_PIP, 12) / 2;
    const auto& points = MapMarkerPoints();
    for (int i = 0; i < mLevelParser->GetLevelCount(); ++i) {
        LevelSettings* level = mLevelParser->GetLevel(i);
        // The first missing or non-adventure level ends the search, so the adventure levels must
        // stand together at the start of the parser's list.
        if (!level || level->mMode != LEVEL_MODE_ADVENTURE)
            break;
        // Stage and level count from 1, the point table from 0. Without a stage offset, level 1 of
        // stage 1 gives 0 and level 1 of stage 2 gives kMarkersPerStage. A level that falls
        // outside the table gets no marker.
        const int k = (level->mStage - mStageOffset - 1) * kMarkersPerStage + (level->mStageLevel - 1);
        if (k < 0 || k >= kMapMarkerCount)
            continue;
        MapMarker marker;
        marker.mX = points[size_t(k)].mX + halfW;
        marker.mY = points[size_t(k)].mY + halfH;
        marker.mLevel = level;
        mMarkers.push_back(marker);
    }
    // The last level's marker is the big one: centred for its own size.
    if (!mMarkers.empty()) {
        // Table points are top left corners, and the loop has already added half a small picture.
        // This swaps that half for the big picture's: with the fallback sizes, 10 - 6 moves the
        // centre by 4 pixels each way.
        mMarkers.back().mX += CellWidth(IMAGE_MAP_PIP_BIG, 20) / 2 - halfW;
        mMarkers.back().mY += CellHeight(IMAGE_MAP_PIP_BIG, 20) / 2 - halfH;
    }
}

void MapScreen::MakeMenuButton()
{
    // The old button leaves the child list before reset destroys it, since this also runs again on
    // a screen rebuild.
    if (mMenuButton)
        RemoveChild(mMenuButton.get());
    mMenuButton.reset(MakeSmallMenuButton(kMenuId, this));
    // Drawn just after the screen frame, so it lies on the frame's menu corner.
    mMenuButton->mDrawPriority = 1;
    AddChild(mMenuButton.get());
}

void MapScreen::MakeBuildingButtons()
{
    for (int i = 0; i < kBuildingButtons; ++i) {
        if (!mBuildingButtons[size_t(i)])
            mBuildingButtons[size_t(i)] = std::make_unique<BuildingButton>(this, kFirstBuildingId + i);
        BuildingButton* button = mBuildingButtons[size_t(i)].get();
        const int* r = MapLayout::kBuildingRects[i];
        button->Resize(r[0], r[1], r[2], r[3]);
        // The button object is kept when the screen is rebuilt, so it is taken out first and never
        // stands in the child list twice.
        RemoveChild(button);
        AddChild(button);
    }
    mBubble = new BubbleText();
    mBubble->mFade = false;
    mBubble->mBigFont = false;
    mBubble->mJustify = 0;
    mBubble->mMaxWidth = 300;
    mBubble->SetText(GameStrings::Get(StringId::kMapBubble).ToUtf8(), 0, 0, -20, 0);
}

void MapScreen::MakeWaveAnims()
{
    mWaveAnimShort = std::make_unique<ImageAnim>();
    mWaveAnimLong = std::make_unique<ImageAnim>();
    MapScenery::MakeWaveAnims(IMAGE_MAP_WAVE2 ? IMAGE_MAP_WAVE2->GetCellCount() : 1, *mWaveAnimShort, *mWaveAnimLong);
}

void MapScreen::AttachedToManager(WidgetManager* manager)
{
    Widget::AttachedToManager(manager);
    // The dialog is registered only while the screen is attached. mDialog keeps owning it, so the
    // same object can be added again after a detach.
    mApp->AddDialog(MapDialog::kId, mDialog.get());
}

void MapScreen::DetachedFromManager(WidgetManager* manager)
{
    Widget::DetachedFromManager(manager);
    if (manager)
        manager->ClosePopupOnClick(-1, -1);
    mApp->KillDialog(MapDialog::kId, true, false);
}

BuildingButton* MapScreen::GetBuildingButton(int index) const
{
    return index >= 0 && index < kBuildingButtons ? mBuildingButtons[size_t(index)].get() : nullptr;
}

int MapScreen::MarkerLevel(const MapMarker* marker) const
{
    return marker && marker->mLevel ? marker->mLevel->mLevelIndex - mLevelIndexOffset : -1;
}

int MapScreen::MarkerStage(const MapMarker* marker) const
{
    return marker && marker->mLevel ? marker->mLevel->mStage - mStageOffset : 0;
}

// A reveal runs for kRevealTicks animated updates. Update counts them down and zooms the dialog in
// when they reach zero, and the second sound is delayed by the same count. A negative stage skips
// the building and only brings the dialog back.
void MapScreen::StartBuildingReveal(int stage)
{
    mSceneryStill = -1;
    if (stage >= 0) {
        mRevealStage = stage;
        mRevealTicks = kRevealTicks;
        mDialog->UpdateButtons();
        mSoundMgr->PlaySound(SOUND_CONE_DROP, 5);
        mSoundMgr->PlaySoundDelayed(SOUND_HAPPY_POWERUP, kRevealTicks, 5);
    } else {
        mDialog->SetVisible(false);
        mShowDialogPending = true;
    }
}

void MapScreen::Refresh(int level)
{
    const int current = mProfile ? mProfile->GetCurrentLevel() : 0;
    const int d = level >= 0 ? level : current;
    // The play level may lie below the reached level, to replay an old one, but not above it. An
    // unset play level becomes the reached one.
    if (mProfile && (mProfile->mPlayLevel < 0 || mProfile->mPlayLevel > d))
        mProfile->mPlayLevel = d;
    int stage = 0, number = 0;
    const bool found = mLevelParser && mLevelParser->GetStageAndLevel(d, stage, number);
    mOpenStages = found ? stage : 1;
    const bool secondGame = mProfile && mProfile->mCurGame > 0;
    // One more than the eight restaurants, so no building counts as closed and the dust list stays
    // empty. The markers below still open by the level reached.
    if (secondGame)
        mOpenStages = 9;
    for (MapMarker& marker : mMarkers) {
        const int r = marker.mLevel->mStage - mStageOffset;
        // At stage 3, level 4, all markers of stages 1 and 2 are open, and those of stage 3 up to
        // level 4. If the parser does not know the level, none is open.
        marker.mOpen = found && (r < stage || (r == stage && marker.mLevel->mStageLevel <= number));
    }

    mHovered = nullptr;
    mSelected = nullptr;
    if (!mMarkers.empty()) {
        const int play = mProfile ? mProfile->mPlayLevel : -1;
        MapMarker* pick = nullptr;
        for (MapMarker& marker : mMarkers)
            if (play >= 0 && MarkerLevel(&marker) == play) {
                pick = &marker;
                break;
            }
        // When no marker carries the play level, for instance once progress has passed the last
        // marker, the last one is taken. SelectMarker then writes that marker's level back as the
        // play level.
        SelectMarker(pick ? pick : &mMarkers.back());
    }

    for (int i = 0; i < kBuildingButtons; ++i) {
        // With three open stages, buttons 0 to 2 show. In a later game only the billboard's button
        // can show, and only once the adventure is finished.
        const bool visible = secondGame ? i == 8 && d >= kFinishedLevel : i <= mOpenStages - 1;
        mBuildingButtons[size_t(i)]->SetVisible(visible);
    }
    mBlinkCounter = 0;
    // The dust list depends on mOpenStages and the cache picture on each marker's mOpen, so both
    // are renewed only after those are set.
    PickNextDustBuilding();
    MarkDirty();
    RebuildCache();
}

void MapScreen::SelectMarker(MapMarker* marker)
{
    // Selecting restarts the blinking, which makes the cached forecast stale. With -1,
    // GetIdleUpdates works it out again instead of sleeping past a change.
    mSceneryStill = -1;
    mBlinkCounter = 0;
    mSelected = marker;
    if (mProfile) {
        if (marker && marker->mLevel) {
            mProfile->mPlayLevel = MarkerLevel(marker);
            mApp->SelectLevelSong(MarkerStage(marker));
        } else {
            mProfile->mPlayLevel = -1;
        }
        mSelectedIsCurrent = mProfile->mPlayLevel == mProfile->GetCurrentLevel();
    }
    mDialog->UpdatePointer();
    mDialog->UpdateButtons();
    PlaceDialog();
    MarkDirty();
}

void MapScreen::PlaceDialog()
{
    // Each stage's place keeps the 300 x 190 bubble off every building and the
    // billboard and off the stage's own markers: the lake south of the circus,
    // or the sky east of the diner for the two southern stages.
    static constexpr int kX[] = {412, 348, 412, 348, 416, 490, 490, 412};
    static constexpr int kY[] = {352, 384, 352, 384, 396, 100, 100, 352};
    if (!mDialog || !mSelected || !mSelected->mLevel)
        return;
    const int stage = MarkerStage(mSelected);
    const bool known = stage >= 1 && stage <= kMapStages;
    // The stage's place, pulled back inside the screen where the picture would
    // reach past its edge (stage 5 and unknown stages sit low enough for that).
    // The map's wooden frame is drawn over the bubble: it stays inside the frame,
    // so its rim and its button show whole.
    constexpr int kFrame = 12;
    const int x = known ? kX[stage - 1] : 300;
    const int y = known ? kY[stage - 1] : 425;
    // On a screen 600 high, a dialog 200 high may start no lower than 600 - 12 - 200 = 388, so
    // stage 5's 396 becomes 388. The inner max keeps the upper limit from dropping below the lower
    // one, which std::clamp does not allow; an oversized dialog stays at 12.
    mDialog->Move(std::clamp(x, kFrame, std::max(kFrame, kScreenWidth - kFrame - mDialog->mWidth)),
                  std::clamp(y, kFrame, std::max(kFrame, kScreenHeight - kFrame - mDialog->mHeight)));
    EmptyDialogHook(mDialog.get(), mDialog->mX, mDialog->mY, mDialog->mWidth, mDialog->mHeight);
}

void MapScreen::StepSelection(int delta, bool raise)
{
    // Compares addresses, so with nothing selected no marker matches and the step is ignored.
    const auto it = std::find_if(mMarkers.begin(), mMarkers.end(), [&](const MapMarker& m) { return &m == mSelected; });
    if (it == mMarkers.end())
        return;
    const int count = int(mMarkers.size());
    const int b = std::clamp(int(it - mMarkers.begin()) + delta, 0, count - 1);
    // The position in the list is compared directly with the profile's level number. Without
    // raise, a step past the reached level does nothing. With raise, progress moves to b and
    // Refresh opens the markers; it does not rebuild the list, so b stays valid.
    if (mProfile && b > mProfile->GetCurrentLevel()) {
        if (!raise)
            return;
        mProfile->SetCurrentLevel(b);
        Refresh(-1);
    }
    SelectMarker(&mMarkers[size_t(b)]);
}

MapMarker* MapScreen::FindMarkerAt(int x, int y, bool small)
{
    const int radius = small ? 20 : 30;
    MapMarker* best = nullptr;
    // Squared distances save a root. The comparison is strict: with radius 30, a point 18 across
    // and 24 down gives 324 + 576 = 900 and misses. Of two equally near markers the earlier wins.
    int bestDistance = radius * radius;
    for (MapMarker& marker : mMarkers) {
        if (!marker.mOpen)
            continue;
        const double dx = double(x - marker.mX), dy = double(y - marker.mY);
        const int distance = int(dx * dx + dy * dy);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &marker;
        }
    }
    return best;
}

void MapScreen::PickNextDustBuilding()
{
    mSceneryStill = -1;
    mDustTicks = int(RandomNext() % 300) + 300;
    const int closed = kMapStages - mOpenStages;
    const int front = mDustOrder.empty() ? -1 : mDustOrder.front();
    // The list holds the closed stages: with three of eight open, 4 to 8. When its size no longer
    // fits, it is refilled, and the large round count forces a shuffle below.
    if (int(mDustOrder.size()) != std::max(closed, 0)) {
        mDustOrder.clear();
        for (int stage = mOpenStages + 1; stage <= kMapStages; ++stage)
            mDustOrder.push_back(stage);
        mDustRound = 1000;
    }
    if (mDustOrder.empty())
        return;
    // A round gives each closed building one turn at the front. With five closed, the shuffle sets
    // the first, four rotations bring up the others, and the next call shuffles again.
    if (mDustRound < closed) {
        mDustOrder.pop_front();
        mDustOrder.push_back(front);
        ++mDustRound;
        return;
    }
    // A fresh round in a new order that never starts where the last one stood.
    for (size_t i = mDustOrder.size(); i > 1; --i)
        std::swap(mDustOrder[i - 1], mDustOrder[RandomNext() % i]);
    // With a single closed building, front and back are the same element, so it simply keeps its
    // turn.
    if (mDustOrder.front() == front)
        std::swap(mDustOrder.front(), mDustOrder.back());
    mDustRound = 1;
}

void MapScreen::UpdateDust()
{
    if (--mDustTicks < 0)
        PickNextDustBuilding();
}

void MapScreen::UpdateBlink()
{
    ++mBlinkCounter;
    mBlinkOn = BlinkOnAt(0);
}

bool MapScreen::BlinkOnAt(int ahead) const
{
    // Counter values 0 to 29 give false, 30 to 59 true, 60 to 89 false again. Looking ahead uses
    // the same rule, so forecast and drawing agree.
    return ((mBlinkCounter + ahead) / kBlinkTicks) % 2 == 1;
}

// A sign is dark while its timer's flicker is set, as the main menu's and the
// hall of fame's signs are: the timer sets it in the dark moments of a burst.
unsigned MapScreen::DarkSigns() const
{
    unsigned dark = 0;
    for (size_t i = 0; i < mSignTimers.size(); ++i)
        if (mSignTimers[i].mOn)
            dark |= 1u << i;
    return dark;
}

int MapScreen::SignIdleUpdates() const
{
    // A sign here is dark in the moments a burst sets its flicker: the tick
    // that ends a burst lights it whatever the timer shows.
    int idle = LeastIdleUpdates(mSignTimers.data(), mSignTimers.size());
    for (const FlickerTimer& timer : mSignTimers)
        if (timer.mFlickerLeft > 0)
            idle = std::min(idle, timer.mFlickerLeft - 1);
    return idle;
}

// The map stands still without focus or while a dialog other than its own is on top.
bool MapScreen::IsAnimating() const
{
    if (!mApp->mHasFocus)
        return false;
    return mApp->mDialogList.empty() || mApp->mDialogList.back() == mDialog.get();
}

void MapScreen::Update()
{
    Widget::Update();
    // Handled ahead of the IsAnimating check, so a hidden dialog returns even while the map stands
    // still.
    if (mShowDialogPending) {
        mShowDialogPending = false;
        mDialog->SetVisible(true);
        mDialog->ZoomFromMarker();
    }
    if (gRebuildScreens) {
        MakeMenuButton();
        MakeBuildingButtons();
        MakeWaveAnims();
        MeasureScenery();
        // The markers were not rebuilt, so the pointer is still valid. Selecting it again
        // refreshes the dialog and its place.
        SelectMarker(mSelected);
    }
    if (!IsAnimating())
        return;
    mSoundMgr->Update();
    for (FlickerTimer& timer : mSignTimers)
        timer.Update();
    UpdateDust();
    UpdateBlink();
    mClock = std::max(mClock + 1, 0);
    if (mRevealTicks > 0) {
        if (--mRevealTicks == 0) {
            mDialog->UpdateButtons();
            mDialog->ZoomFromMarker();
        }
        MarkDirty();
    }
    // Comes last, so that it compares the scenery after the clock, signs, dust and blinking have
    // all moved on.
    WatchScenery();
}

int MapScreen::GetIdleUpdates()
{
    if (gRebuildScreens || mShowDialogPending)
        return 0;
    if (!IsAnimating())
        return kIdleForever;
    // The first update marks every part of the scenery it watches.
    if (mRevealTicks > 0 || mWatch.IsEmpty())
        return 0;
    if (mSceneryStill < 0) {
        // Looks ahead no further than the dust's next turn (a random pick)
        // and a second.
        const int limit = std::clamp(mDustTicks, 0, 100);
        const std::vector<ChangeWatch::State> now = SceneryAt(0);
        mSceneryStill = limit;
        for (int ahead = 1; ahead <= limit; ++ahead)
            if (!ChangeWatch::SameKeys(now, SceneryAt(ahead))) {
                // If the picture first differs 7 updates ahead, 6 can be skipped. The result is
                // kept, so later calls need not search again.
                mSceneryStill = ahead - 1;
                break;
            }
    }
    return std::min({mSceneryStill, SignIdleUpdates(), mSoundMgr->GetIdleUpdates()});
}

void MapScreen::TouchBegan(int /*index*/, int x, int y)
{
    // Closed markers are never found, so a touch cannot select a level beyond the player's
    // progress.
    if (MapMarker* marker = FindMarkerAt(x, y, false)) {
        SelectMarker(marker);
        PlayGameSound(SOUND_BUTTON_CLICK);
    }
}

void MapScreen::MouseDown(int x, int y, int /*button*/, int clickCount)
{
    if (clickCount > 0)
        TouchBegan(0, x, y);
}

void MapScreen::MouseMove(int x, int y)
{
    MapMarker* hovered = FindMarkerAt(x, y, false);
    if (hovered != mHovered)
        MarkDirty();
    mHovered = hovered;
}

void MapScreen::MouseLeave()
{
    mHovered = nullptr;
    mApp->SetCursor(0);
    MarkDirty();
}

void MapScreen::KeyDown(int keyCode)
{
    if (keyCode == 1004 && BackKeyGoesToMenu())
        mApp->GoToMainMenu();
}

void MapScreen::ButtonActivated(int id)
{
    // Ids 100 to 108 map to buttons 0 to 8, the last being the billboard.
    if (id >= kFirstBuildingId && id < kFirstBuildingId + kBuildingButtons) {
        BuildingClicked(id - kFirstBuildingId);
        return;
    }
    switch (id) {
    case kPlayId:
        mApp->GoToLevelStart();
        break;
    case kMenuId:
        mApp->GoToMainMenu();
        break;
    case kNextId:
    case kPreviousId:
        StepSelection(id == kNextId ? 1 : -1, false);
        break;
    default:
        break;
    }
}

void MapScreen::BuildingClicked(int index)
{
    // In this game Refresh shows at most the billboard's button, so the click leads to the credits
    // instead of a stage's story.
    if (mProfile && mProfile->mCurGame == 1)
        mApp->GoToCredits(true, false);
    else
        (void)mApp->GoToStory(index, true);
}

void MapScreen::RebuildCache()
{
    if (!mCacheImage)
        return;
    // The cache holds the background, the lower mountains and the open markers in their plain
    // look. It goes stale when a marker opens or its rating picture changes.
    mCacheImage->Clear();
    Graphics g(mCacheImage.get());
    DrawMapBackground(&g);
}

void MapScreen::DrawMapBackground(Graphics* g)
{
    if (IMAGE_MAP_BACKGROUND_TOP)
        g->DrawImage(IMAGE_MAP_BACKGROUND_TOP, 0, 0);
    if (IMAGE_MAP_BACKGROUND_BOTTOM)
        g->DrawImage(IMAGE_MAP_BACKGROUND_BOTTOM, 0,
                     IMAGE_MAP_BACKGROUND_TOP ? IMAGE_MAP_BACKGROUND_TOP->GetHeight() : 0);
    DrawMountains(g, false);
    for (const MapMarker& marker : mMarkers)
        if (marker.mOpen)
            DrawMarker(g, &marker, nullptr, nullptr);
}

void MapScreen::DrawMarker(Graphics* g, const MapMarker* marker, const MapMarker* selected, const MapMarker* hovered)
{
    if (!marker)
        return;
    const LevelSettings* level = marker->mLevel;
    const int stage = MarkerStage(marker);
    if (level) {
        const int j = MapSeparatorIndex(stage, level->mStageLevel);
        if (j >= 0 && IMAGE_MAP_SEPARATOR && j < IMAGE_MAP_SEPARATOR->GetCellCount()) {
            const Point& p = MapSeparatorPoints()[size_t(j)];
            g->DrawImageCell(IMAGE_MAP_SEPARATOR, p.mX, p.mY, j);
        }
    }
    const int index = MarkerLevel(marker);
    const bool big = level && stage == kMapStages && level->mStageLevel == kMarkersPerStage;
    Image* image = big ? IMAGE_MAP_PIP_BIG : IMAGE_MAP_PIP;
    // A full rating takes precedence over expert, so a level with both shows the perfect picture.
    if (level && mProfile && mProfile->GetLevelRating(index) == 5.0f)
        image = big ? IMAGE_MAP_PIP_PERFECT_BIG : IMAGE_MAP_PIP_PERFECT;
    else if (level && mProfile && mProfile->IsLevelExpert(index))
        image = big ? IMAGE_MAP_PIP_EXPERT_BIG : IMAGE_MAP_PIP_EXPERT;
    if (!image)
        return;
    // Cells 0 and 1 are the two blinking states of the selected marker, and cell 2 is the plain
    // look. RebuildCache passes no selection, so the cached markers use cell 2.
    const int cell = marker == selected ? (mBlinkOn ? 0 : 1) : 2;
    // The marker stores its centre, so pictures of different sizes stay centred on the same spot.
    const int x = marker->mX - image->GetCellWidth() / 2;
    const int y = marker->mY - image->GetCellHeight() / 2;
    g->DrawImageCell(image, x, y, cell);
    if (marker == hovered) {
        DrawImageCelAdditive(*g, image, x, y, image->GetCellRect(cell), 100);
    }
}

} // namespace Kova
