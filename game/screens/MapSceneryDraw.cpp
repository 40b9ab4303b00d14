// The map's drawing: the frame order, the buildings (closed with their dust,
// open with their highlight, zooming into view) and the living scenery of
// every stage, each a pure function of the clock and the stage counters.

#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "OruLib/Tween.h"
#include "game/app/DerivedImages.h"
#include "game/app/DrawUtils.h"
#include "game/app/GameTexts.h"
#include "game/app/NumberFormats.h"
#include "game/app/TozzleProfile.h"
#include "game/board/BubbleText.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/BuildingButton.h"
#include "game/screens/MapScenery.h"
#include "game/screens/MapScreen.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>

namespace Kova {

namespace {

constexpr uint32_t kBillboardTextColor = 0x454442;
/// Where the sunbeam's picture stands.
const Point kSunbeamAt(289, 16);
/// The mountains' peaks stand in front of the clouds above this line.
constexpr int kPeakLine = 110;
/// The 76th marker, the first of the sports bar's stage, lies on its roof.
constexpr size_t kSportsBarMarker = 75;

// One drifting cloud. The picture is held through the address of its global, so DrawClouds and
// SceneryAt read whatever image is there at that moment and skip a null one.
struct CloudLayer {
    Image** mImage;
    double mSpeed;
    double mOffset;
    int mHeight;
};

// The order is the paint order, and an index here is also the index into mCloudParts. Offsets past
// 1200 wrap in CloudPhase, so 2000 starts at 800.
const CloudLayer kClouds[] = {
    {&IMAGE_MAP_CLOUD_BACKGROUND1, 0.08, 0, 20},    {&IMAGE_MAP_CLOUD_BACKGROUND2, 0.09, 300, 20},
    {&IMAGE_MAP_CLOUD_BACKGROUND3, 0.1, 600, 30},   {&IMAGE_MAP_CLOUD_BACKGROUND4, 0.11, 900, 40},
    {&IMAGE_MAP_CLOUD_BACKGROUND5, 0.12, 1200, 30}, {&IMAGE_MAP_CLOUD_FOREGROUND1, 0.18, 0, 30},
    {&IMAGE_MAP_CLOUD_FOREGROUND2, 0.19, 500, 40},  {&IMAGE_MAP_CLOUD_FOREGROUND3, 0.2, 1000, 50},
    {&IMAGE_MAP_CLOUD_FOREGROUND4, 0.21, 1500, 30}, {&IMAGE_MAP_CLOUD_FOREGROUND5, 0.22, 2000, 40},
};
static_assert(std::size(kClouds) == MapScreen::kCloudLayers);

/// The transform that draws the part of the layer's picture where it stands at the place.
Transform2D CloudPartTransform(const CloudLayer& layer, Image* image, const Rect& part, double place)
{
    // Distance from the picture's centre to the part's centre: a part at x 20, 60 wide, in a
    // picture 200 wide gives 20 + 30 - 100 = -50.
    const float dx = float(part.mX) + float(part.mWidth) / 2.0f - float(image->GetWidth()) / 2.0f;
    const float dy = float(part.mY) + float(part.mHeight) / 2.0f - float(image->GetHeight()) / 2.0f;
    return MapScenery::CloudTransform(place, layer.mHeight, dx, dy);
}

// One stage's two pictures and their top-left points. The closed points are repeated as arguments
// in the Draw methods, while the signs and SceneryAt's dust box use this table, so a move must
// change both.
struct Building {
    Image** mClosed;
    Point mClosedAt;
    Image** mOpen;
    Point mOpenAt;
};

/// Stage 1's diner is never closed.
const Building kBuildings[kMapStages] = {
    {nullptr, {0, 0}, &IMAGE_MAP_DINER_SHINY, {373, 68}},
    {&IMAGE_MAP_BOARDWALK_DINGY, {640, 245}, &IMAGE_MAP_BOARDWALK_SHINY, {640, 234}},
    {&IMAGE_MAP_SALOON_DINGY, {378, 156}, &IMAGE_MAP_SALOON_SHINY, {378, 146}},
    {&IMAGE_MAP_CITY_DINGY, {243, 181}, &IMAGE_MAP_CITY_SHINY, {243, 171}},
    {&IMAGE_MAP_CIRCUS_DINGY, {309, 288}, &IMAGE_MAP_CIRCUS_SHINY, {309, 288}},
    {&IMAGE_MAP_SPORTSBAR_DINGY, {183, 366}, &IMAGE_MAP_SPORTSBAR_SHINY, {187, 339}},
    {&IMAGE_MAP_BEACHHUT_DINGY, {674, 405}, &IMAGE_MAP_BEACHHUT_SHINY, {673, 400}},
    {&IMAGE_MAP_PAGODA_DINGY, {240, 451}, &IMAGE_MAP_PAGODA_SHINY, {240, 451}},
};

/// The name board painted on a closed building's picture, in the picture's
/// own pixels: its centre and size. Its letters, a few pixels tall and grey
/// on grey, do not read at 1:1, so the map paints a larger board with the
/// name in a font of ours over it.
struct ClosedSign {
    Point mCentre;
    int mWidth, mHeight;
};

const ClosedSign kClosedSigns[kMapStages] = {
    {{0, 0}, 0, 0},     {{65, 54}, 47, 13}, {{49, 42}, 59, 10}, {{70, 57}, 56, 17},
    {{90, 53}, 65, 12}, {{68, 41}, 89, 13}, {{75, 50}, 51, 10}, {{63, 58}, 72, 14},
};

/// The name board painted on an opened building's picture, in the picture's
/// own pixels, and its colour: its letters are 5 px tall, so the map paints
/// a board of that colour (darkened where it is light, so that the letters
/// stand out) with the name in a font of ours over it, as it does for a
/// closed building. Stage 1's diner carries its name in neon.
const ClosedSign kOpenSigns[kMapStages] = {
    {{0, 0}, 0, 0},     {{65, 65}, 47, 13}, {{48, 52}, 62, 12}, {{70, 61}, 58, 18},
    {{90, 54}, 67, 13}, {{67, 55}, 85, 15}, {{76, 52}, 55, 12}, {{63, 58}, 74, 16},
};
constexpr uint32_t kOpenSignBoards[kMapStages] = {0,        0xC86A2A, 0xC9473A, 0xD44A7A,
                                                  0x4688CE, 0xC8661E, 0xC8507A, 0x2E2E2E};

/// Dark rim and near-white letters on the coloured board.
constexpr uint32_t kOpenSignEdge = 0x2A1A12;
constexpr uint32_t kOpenSignInk = 0xFFF8EC;

constexpr uint32_t kClosedSignEdge = 0x2A2622;
constexpr uint32_t kClosedSignBoard = 0x57504A;
/// Pale and a little warm: worn, yet clear against the dark board.
constexpr uint32_t kClosedSignInk = 0xE4DCCF;
constexpr int kClosedSignPadX = 4;
constexpr int kClosedSignPadY = 2;

/// The board for the stage's name over a painted sign of a picture drawn at
/// `at`: at least as large as the painted board, so none of its small
/// letters peep out.
Rect NameBoardRect(int stage, const ClosedSign& sign, const Point& at)
{
    Font* font = FONT_LABEL_SMALL;
    if (!font)
        return Rect();
    // Names start at stage 2, which takes the first string. DrawNameBoard must fetch the same one,
    // or the board would be measured for another name.
    const DualString name = GameStrings::Get(StringId::kMapClosedSignFirst + stage - 2);
    // A 60 px name on the boardwalk's 47 px board gives 60 + 2 x 4 = 68; a 30 px name gives 38,
    // and the painted 47 wins.
    const int w = std::max(sign.mWidth, font->StringWidth(name) + 2 * kClosedSignPadX);
    const int h = std::max(sign.mHeight, font->GetAscent() + 2 * kClosedSignPadY + 2);
    return Rect(at.mX + sign.mCentre.mX - w / 2, at.mY + sign.mCentre.mY - h / 2, w, h);
}

/// A board with its corners cut by one pixel.
void FillBoard(Graphics* g, const Rect& r)
{
    // Two overlapping rectangles leave out just the four corner pixels. The overlap is filled
    // twice, which would show with a translucent colour.
    g->FillRect(r.mX + 1, r.mY, r.mWidth - 2, r.mHeight);
    g->FillRect(r.mX, r.mY + 1, r.mWidth, r.mHeight - 2);
}

/// The billboard's 38 light bulbs, chased round from the bottom right.
const std::vector<Point>& BillboardLights()
{
    // Built on first use and kept. BillboardLightOn goes by the parity of the index, so the points
    // must follow one another round the frame. The even total of 38 lets the alternation close
    // between the last bulb and the first.
    static const std::vector<Point> lights = [] {
        std::vector<Point> p;
        for (int k = 0; k <= 12; ++k)
            p.emplace_back(184 - 12 * k, 160);
        for (int k = 0; k <= 6; ++k)
            p.emplace_back(31, 153 - 12 * k);
        for (int k = 0; k <= 6; ++k)
            p.emplace_back(43 + 12 * k, 68);
        for (const Point& q :
             {Point(126, 68), Point(138, 68), Point(151, 68), Point(175, 68), Point(184, 76), Point(184, 88)})
            p.push_back(q);
        for (int k = 0; k <= 4; ++k)
            p.emplace_back(184, 99 + 12 * k);
        return p;
    }();
    return lights;
}

/// A cell of the picture; a cell past the picture's count shows cell 0.
void DrawCell(Graphics* g, Image* image, int x, int y, int cell)
{
    if (!image)
        return;
    g->DrawImageCell(image, x, y, cell >= 0 && cell < image->GetCellCount() ? cell : 0);
}

/// A cell tinted white with the opacity (drawn plainly at 255, not at all at 0 or less).
void DrawFaded(Graphics* g, Image* image, int x, int y, int cell, int alpha)
{
    if (!image || alpha <= 0)
        return;
    if (alpha >= 255) {
        DrawCell(g, image, x, y, cell);
        return;
    }
    g->PushState();
    g->SetTintImages(true);
    g->SetColor(Color(255, 255, 255, alpha));
    DrawCell(g, image, x, y, cell);
    g->PopState();
}

// The pagoda's lanterns, each swinging about its top: two from the tips of
// the upper roof and two from the eaves' ends, clear of the name board
// between them.
struct LanternSpot {
    // The point (mX, mY) is the middle of the lantern's top, about which it swings. mDelay is
    // added to the clock and shifts the lantern along its cycle; mPeriod times the swing and
    // mFrameTime the change of cells.
    Image** mImage;
    int mX, mY, mDelay, mPeriod, mFrameTime;
};
const LanternSpot kLanterns[] = {{&IMAGE_MAP_LANTERN_MEDIUM, 260, 471, 0, 310, 19},
                                 {&IMAGE_MAP_LANTERN_BIG, 244, 497, 30, 320, 20},
                                 {&IMAGE_MAP_LANTERN_MEDIUM, 361, 497, 50, 330, 21},
                                 {&IMAGE_MAP_LANTERN_SMALL, 345, 471, 70, 340, 22}};

} // namespace

// Paints one frame from back to front. mSunAlpha and mBubblePending are worked out anew each time:
// DrawClouds lowers the first for DrawSunbeam, and PlaceBubble may set the second during
// DrawStages. The zooming building and the bubble (priority 2) and the screen frame (priority 0)
// are only requested here and painted by DrawDeferred.
void MapScreen::Draw(Graphics* g)
{
    mSunAlpha = 255;
    mBubblePending = false;
    if (mCacheImage)
        g->DrawImage(mCacheImage.get(), 0, 0);
    else
        DrawMapBackground(g);
    DrawClouds(g);
    DrawMountains(g, true);
    DrawMarker(g, mSelected, mSelected, mHovered);
    DrawMarker(g, mHovered, mSelected, mHovered);
    DrawStages(g);
    if (mBubblePending)
        RequestDeferredDraw(2);
    DrawSunbeam(g);
    RequestDeferredDraw(0);
}

// Priority 2 is the layer above the stages, anything else the screen's frame. The zooming building
// comes before the bubble, so the bubble stays on top of it.
void MapScreen::DrawDeferred(Graphics* g, int priority)
{
    if (priority != 2) {
        DrawScreenFrame(*g, true);
        return;
    }
    if (mRevealTicks > 0 && mRevealStage >= 1 && mRevealStage <= kMapStages)
        DrawBuilding(g, mRevealStage, true);
    if (mBubblePending && mBubble)
        mBubble->Draw(*g);
}

// Paints the stage as closed and returns true, or paints nothing and returns false when it is open
// or being revealed; callers go on to the open building only after false. The point passed in must
// equal mClosedAt in kBuildings, from which the sign is placed.
bool MapScreen::DrawClosedBuilding(Graphics* g, int stage, int x, int y)
{
    if (IsRevealing(stage) || mOpenStages >= stage || stage < 1 || stage > kMapStages)
        return false;
    Image* picture = kBuildings[stage - 1].mClosed ? *kBuildings[stage - 1].mClosed : nullptr;
    if (picture)
        g->DrawImage(picture, x, y);
    DrawClosedSign(g, stage);
    const int dustTicks = mDustTicks;
    // Only the building at the front of mDustOrder gets dust, and only once the countdown is below
    // 200. The cell steps every 10 ticks: with 4 cells, 195 gives 19 % 4 = 3.
    if (!mDustOrder.empty() && mDustOrder.front() == stage && dustTicks < 200 && IMAGE_MAP_DUST && picture) {
        const int alpha = MapScenery::DustAlpha(dustTicks);
        const int cell = (dustTicks / 10) % std::max(IMAGE_MAP_DUST->GetCellCount(), 1);
        const int dx = x + (picture->GetWidth() - IMAGE_MAP_DUST->GetCellWidth()) / 2;
        const int dy = y + (picture->GetHeight() - IMAGE_MAP_DUST->GetCellHeight()) / 2;
        DrawFaded(g, IMAGE_MAP_DUST, dx, dy, cell, alpha);
    }
    return true;
}

// Empty for stage 1 and for numbers out of range, which DrawNameBoard takes as nothing to paint.
Rect MapScreen::ClosedSignRect(int stage)
{
    if (stage < 2 || stage > kMapStages)
        return Rect();
    return NameBoardRect(stage, kClosedSigns[stage - 1], kBuildings[stage - 1].mClosedAt);
}

Rect MapScreen::OpenSignRect(int stage)
{
    if (stage < 2 || stage > kMapStages)
        return Rect();
    return NameBoardRect(stage, kOpenSigns[stage - 1], kBuildings[stage - 1].mOpenAt);
}

void MapScreen::DrawClosedSign(Graphics* g, int stage)
{
    DrawNameBoard(g, ClosedSignRect(stage), stage, kClosedSignEdge, kClosedSignBoard, kClosedSignInk);
}

void MapScreen::DrawNameBoard(Graphics* g, const Rect& board, int stage, uint32_t edge, uint32_t colour,
                              uint32_t ink)
{
    Font* font = FONT_LABEL_SMALL;
    if (board.mWidth <= 0 || !font)
        return;
    const DualString name = GameStrings::Get(StringId::kMapClosedSignFirst + stage - 2);
    g->SetColor(Color(edge));
    FillBoard(g, board);
    g->SetColor(Color(colour));
    FillBoard(g, Rect(board.mX + 1, board.mY + 1, board.mWidth - 2, board.mHeight - 2));
    g->SetFont(font);
    g->SetColor(Color(ink));
    // Capitals only: centred on their own height, not on the font's descent.
    const int baseline = board.mY + (board.mHeight + font->GetAscent()) / 2 - 1;
    g->DrawString(name, board.mX + (board.mWidth - font->StringWidth(name)) / 2, baseline);
}

// Paints an open building at rest, with its name board and, when hovered, a glow and the bubble's
// place. While the stage is being revealed, the ordinary call only requests the priority 2 pass,
// and the deferred call paints the zoom, so the enlarged picture covers stages painted later in
// DrawStages.
void MapScreen::DrawBuilding(Graphics* g, int stage, bool deferred)
{
    if (stage < 1 || stage > kMapStages)
        return;
    Image* picture = *kBuildings[stage - 1].mOpen;
    const Point at = kBuildings[stage - 1].mOpenAt;
    if (!picture)
        return;
    if (IsRevealing(stage)) {
        if (!deferred) {
            RequestDeferredDraw(2);
            return;
        }
        // Shrinks from four times its size to its own while fading in.
        const int alpha = std::clamp(255 - mRevealTicks * 255 / kRevealTicks, 0, 255);
        // mRevealTicks falls towards 0: at the full count alpha is 0, at half of it about 128, and
        // at 0 the picture is opaque.
        const float scale = TweenFloat(mRevealTicks, 1.0f, 4.0f, kRevealTicks);
        const float cx = at.mX + picture->GetWidth() / 2.0f, cy = at.mY + picture->GetHeight() / 2.0f;
        g->PushState();
        // Scaling about the centre keeps the picture over its final place. The transform is popped
        // before the state, in the reverse order of the pushes.
        g->PushScaleAbout(scale, scale, cx, cy);
        g->SetTintImages(true);
        g->SetColor(Color(255, 255, 255, alpha));
        g->DrawImage(picture, at.mX, at.mY);
        g->PopTransform();
        g->PopState();
        return;
    }
    g->DrawImage(picture, at.mX, at.mY);
    if (stage >= 2)
        DrawNameBoard(g, OpenSignRect(stage), stage, kOpenSignEdge, kOpenSignBoards[stage - 1], kOpenSignInk);
    BuildingButton* button = GetBuildingButton(stage - 1);
    if (button && button->mVisible && button->mHovered) {
        DrawImageAdditive(*g, picture, at.mX, at.mY, 128);
        PlaceBubble(*button);
    }
}

// Centres the bubble under the button, 30 px up into it, and keeps it 10 px inside the screen's
// edges. A 250 px bubble under a 140 px button at x 640 would run from 585 to 835, so it moves to
// 540. Setting mBubblePending makes Draw request the pass that paints it.
void MapScreen::PlaceBubble(const Widget& button)
{
    if (!mBubble)
        return;
    const int w = mBubble->mWidth, h = mBubble->mHeight;
    int x = button.mX + (button.mWidth - w) / 2;
    int y = button.mY + button.mHeight - 30;
    x = x + w > 790 ? 790 - w : std::max(x, 10);
    y = y + h > 590 ? 590 - h : std::max(y, 10);
    mBubble->SetPosition(x, y);
    mBubblePending = true;
}

// DrawClouds skips a layer whose part is empty, so this has to run once the images are loaded and
// before the clouds can show. The sunbeam's part serves SceneryAt as the box to repaint.
void MapScreen::MeasureScenery()
{
    // Bilinear drawing reads a texel beyond the visible ones.
    for (size_t i = 0; i < kCloudLayers; ++i)
        mCloudParts[i] = VisibleArea(*kClouds[i].mImage, 2);
    mSunbeamPart = VisibleArea(IMAGE_MAP_SUNBEAM, 0);
}

// Draws each layer's visible part and passes mSunAlpha on from cloud to cloud. The cover is
// reckoned from the whole picture's box, not from the visible part. SceneryAt repeats these steps
// without drawing, so the two loops must agree.
void MapScreen::DrawClouds(Graphics* g)
{
    for (size_t i = 0; i < kCloudLayers; ++i) {
        const CloudLayer& layer = kClouds[i];
        Image* image = *layer.mImage;
        if (!image)
            continue;
        const double place = MapScenery::CloudPhase(mClock, layer.mSpeed, layer.mOffset);
        if (!mCloudParts[i].IsEmpty()) {
            Transform2D part = CloudPartTransform(layer, image, mCloudParts[i], place);
            g->DrawImageTransformFloat(image, part, 0.0f, 0.0f, mCloudParts[i]);
        }
        Transform2D whole = MapScenery::CloudTransform(place, layer.mHeight);
        mSunAlpha = MapScenery::CoverSun(mSunAlpha, whole, image->GetWidth(), image->GetHeight());
    }
}

// Draws one of two bands of the same picture, split at kPeakLine. Both use the same position, so
// the halves join, and restoring the state lifts the clip again.
void MapScreen::DrawMountains(Graphics* g, bool upper)
{
    if (!IMAGE_MAP_MOUNTAINS)
        return;
    g->PushState();
    if (upper)
        g->SetClip(0, 0, 800, kPeakLine);
    else
        g->SetClip(0, kPeakLine, 800, 600 - kPeakLine);
    g->DrawImage(IMAGE_MAP_MOUNTAINS, 622, 68);
    g->PopState();
}

void MapScreen::DrawStages(Graphics* g)
{
    DrawDiner(g);
    DrawBoardwalk(g);
    DrawSaloon(g);
    DrawCity(g);
    DrawCircus(g);
    DrawSportsBar(g);
    DrawBeachHut(g);
    DrawPagoda(g);
    DrawBillboard(g);
}

// The timer is a bit number in DarkSigns: 0 to 2 are the billboard's signs, 3 to 5 the diner's.
// The table kSigns in SceneryAt repeats these numbers and the positions.
void MapScreen::DrawSign(Graphics* g, int timer, Image* image, int x, int y)
{
    // A sign is dark in the dark moments of its flicker burst.
    if (image && (DarkSigns() & (1u << timer)) == 0)
        g->DrawImage(image, x, y);
}

// The diner has no closed picture, so it goes straight to DrawBuilding. The signs wait while it
// zooms in, since they would hang at their own size apart from the enlarged picture.
void MapScreen::DrawDiner(Graphics* g)
{
    DrawBuilding(g, 1, false);
    if (IsRevealing(1))
        return;
    DrawSign(g, 3, IMAGE_MAP_DINER_TOZZLE, 441, 80);
    // Our neon is one word cut in two: its second half on the first half's
    // line, as 3 px higher it would stand off the sign board on the roof's edge.
    DrawSign(g, 4, IMAGE_MAP_DINER_VARNO, 473, 80);
    DrawSign(g, 5, IMAGE_MAP_DINER_2, 494, 76);
}

// DrawClosedBuilding decides the branch: true means the stage is done, false that the open picture
// is due. The boat is left out while the boardwalk zooms in.
void MapScreen::DrawBoardwalk(Graphics* g)
{
    const int clock = mClock;
    if (DrawClosedBuilding(g, 2, 640, 245))
        return;
    DrawBuilding(g, 2, false);
    if (!IsRevealing(2) && IMAGE_MAP_BOAT)
        DrawCell(g, IMAGE_MAP_BOAT, 725, 330, (clock / 10) % IMAGE_MAP_BOAT->GetCellCount());
}

void MapScreen::DrawSaloon(Graphics* g)
{
    const int clock = mClock;
    if (DrawClosedBuilding(g, 3, 378, 156))
        return;
    DrawBuilding(g, 3, false);
    if (IsRevealing(3))
        return;
    const MapScenery::Tumbleweed w = MapScenery::TumbleweedAt(clock);
    if (!w.mVisible || !IMAGE_MAP_TUMBLEWEED)
        return;
    g->PushState();
    g->SetTintImages(true);
    // The shadow keeps to the path while the body lifts off it by up to 10 px. At bounce 0.5 and
    // fade 0.5 the shadow's opacity is 167 x 0.5 = 83.
    if (IMAGE_MAP_TUMBLEWEED_SHADOW) {
        g->SetColor(Color(255, 255, 255, int(float(MapScenery::ShadowAlpha(w.mBounce)) * w.mFade)));
        g->DrawImageFloat(IMAGE_MAP_TUMBLEWEED_SHADOW, w.mX, w.mY + 8.0f);
    }
    g->SetTintImages(w.mFade < 1.0f);
    g->SetColor(Color(255, 255, 255, int(w.mFade * 255.0f)));
    Transform2D t;
    // Shifting by 2 px before turning puts the picture off the pivot, so it wobbles as it rolls.
    t.Translate(0.0f, -2.0f);
    t.Rotate(w.mSpin);
    g->DrawImageTransformFloat(IMAGE_MAP_TUMBLEWEED, t, w.mX, w.mY - 10.0f * w.mBounce);
    g->PopState();
}

void MapScreen::DrawCity(Graphics* g)
{
    const int clock = mClock;
    if (DrawClosedBuilding(g, 4, 243, 181))
        return;
    DrawBuilding(g, 4, false);
    if (IsRevealing(4) || !IMAGE_MAP_CITY_LIGHTS)
        return;
    const MapScenery::CityLights l = MapScenery::CityLightsAt(clock);
    // mFade is the share of the other cell, so the two opacities add up to 255: 127 gives 128 and
    // 127. The fade ends at 249, and on the next tick mCell changes over with the fade back at 0.
    if (l.mFade > 0) {
        DrawFaded(g, IMAGE_MAP_CITY_LIGHTS, 258, 189, l.mCell, 255 - l.mFade);
        DrawFaded(g, IMAGE_MAP_CITY_LIGHTS, 258, 189, 1 - l.mCell, l.mFade);
    } else {
        DrawCell(g, IMAGE_MAP_CITY_LIGHTS, 258, 189, l.mCell);
    }
}

// Balloons and flag are painted before the building and so stand behind it; the ball and its
// shadow come after, in front. During the reveal only the building's zoom is asked for.
void MapScreen::DrawCircus(Graphics* g)
{
    const int clock = mClock;
    if (DrawClosedBuilding(g, 5, 309, 288))
        return;
    if (IsRevealing(5)) {
        DrawBuilding(g, 5, false);
        return;
    }
    struct Balloon {
        Image* mImage;
        int mX;
        int mDelay;
    };
    // Each balloon lives 200 ticks from its delay. The last starts at 475 and is gone at 675,
    // before the cycle of 700 starts again, so none is cut off in the air.
    const int b = clock % 700;
    const Balloon balloons[] = {{IMAGE_MAP_BALLOON_PURPLE, 363, 0},
                                {IMAGE_MAP_BALLOON_GREEN, 406, 100},
                                {IMAGE_MAP_BALLOON_YELLOW, 415, 250},
                                {IMAGE_MAP_BALLOON_RED, 360, 400},
                                {IMAGE_MAP_BALLOON_YELLOW, 415, 475}};
    for (const Balloon& balloon : balloons) {
        const int age = b - balloon.mDelay;
        const int cell = MapScenery::BalloonCell(age);
        if (cell < 0 || !balloon.mImage)
            continue;
        const int h = balloon.mImage->GetCellHeight();
        DrawCell(g, balloon.mImage, balloon.mX - balloon.mImage->GetCellWidth() / 2, MapScenery::BalloonTop(age, h),
                 cell);
    }
    if (IMAGE_MAP_FLAG_ORANGE)
        DrawCell(g, IMAGE_MAP_FLAG_ORANGE, 391, 289, (clock / 8) % IMAGE_MAP_FLAG_ORANGE->GetCellCount());
    DrawBuilding(g, 5, false);
    if (!IMAGE_MAP_CIRCUS_BALL)
        return;
    const MapScenery::Ball ball = MapScenery::BallAt(clock, IMAGE_MAP_CIRCUS_BALL->GetCellCount());
    // The shadow stays on the ground and fades as the ball rises, from 255 down to 80, while the
    // ball's top edge goes from 355 up to 330.
    DrawFaded(g, IMAGE_MAP_TUMBLEWEED_SHADOW, 440, 359, 0, MapScenery::ShadowAlpha(ball.mHeight));
    DrawCell(g, IMAGE_MAP_CIRCUS_BALL, 440, int(355.0f - 25.0f * ball.mHeight), ball.mCell);
}

// A caller's cycle may be longer than the animation; the wave is not drawn for the remainder, and
// GetFrame is asked only for times inside the animation.
void MapScreen::DrawWave(Graphics* g, const ImageAnim& anim, int time, int x, int y)
{
    if (time < anim.mTotalTime)
        DrawCell(g, IMAGE_MAP_WAVE2, x, y, anim.GetFrame(time));
}

// A jump takes the first 75 ticks of the caller's cycle; after that the fish stays away until the
// cycle starts again.
void MapScreen::DrawFish(Graphics* g, int time, int x, int y)
{
    if (!IMAGE_MAP_FISH)
        return;
    const int cell = MapScenery::FishCell(time, IMAGE_MAP_FISH->GetCellCount());
    if (cell >= 0)
        DrawCell(g, IMAGE_MAP_FISH, x, y, cell);
}

// The wave runs whether or not the bar is open, and the flags are painted before the building, so
// it covers them where they meet. Marker index 75 is (6 - 1) x 15 + 0; it is painted last because
// the roof has just been drawn.
void MapScreen::DrawSportsBar(Graphics* g)
{
    const int clock = mClock;
    DrawWave(g, *mWaveAnimLong, clock % 420, 477, 390);
    if (!DrawClosedBuilding(g, 6, 183, 366)) {
        if (!IsRevealing(6) && IMAGE_MAP_FLAG_WHITE && IMAGE_MAP_FLAG_ORANGE) {
            DrawCell(g, IMAGE_MAP_FLAG_WHITE, 300, 354, (clock / 8) % IMAGE_MAP_FLAG_WHITE->GetCellCount());
            DrawCell(g, IMAGE_MAP_FLAG_ORANGE, 255, 340, (clock / 8) % IMAGE_MAP_FLAG_ORANGE->GetCellCount());
            DrawCell(g, IMAGE_MAP_FLAG_WHITE, 210, 354, (clock / 8) % IMAGE_MAP_FLAG_WHITE->GetCellCount());
        }
        DrawBuilding(g, 6, false);
    }
    // The sports bar's roof must not hide the first marker of its stage.
    if (mMarkers.size() > kSportsBarMarker && mMarkers[kSportsBarMarker].mOpen)
        DrawMarker(g, &mMarkers[kSportsBarMarker], mSelected, mHovered);
}

// Fish and wave are drawn before the closed test, so a closed hut does not stop them; the first
// fish needs stage 2 open, the second stage 7.
void MapScreen::DrawBeachHut(Graphics* g)
{
    const int clock = mClock;
    if (mOpenStages >= 2)
        DrawFish(g, (clock + 50) % 400, 700, 370);
    if (mOpenStages >= 7)
        DrawFish(g, (clock + 300) % 450, 580, 455);
    DrawWave(g, *mWaveAnimShort, clock % 400, 647, 486);
    if (DrawClosedBuilding(g, 7, 674, 405))
        return;
    // Stands behind the hut and is drawn during its reveal too, which is why SceneryAt tests
    // mOpenStages for the palm but open[7] for the torches.
    if (IMAGE_MAP_TIKI_PALM)
        DrawCell(g, IMAGE_MAP_TIKI_PALM, 710, 380, MapScenery::PalmCell(clock, IMAGE_MAP_TIKI_PALM->GetCellCount()));
    DrawBuilding(g, 7, false);
    if (!IsRevealing(7) && IMAGE_MAP_TIKI_FLAME) {
        const int cell = (clock / 10) % IMAGE_MAP_TIKI_FLAME->GetCellCount();
        DrawCell(g, IMAGE_MAP_TIKI_FLAME, 694, 437, cell);
        DrawCell(g, IMAGE_MAP_TIKI_FLAME, 761, 423, cell);
    }
}

void MapScreen::DrawPagoda(Graphics* g)
{
    const int clock = mClock;
    DrawWave(g, *mWaveAnimShort, clock % 450, 267, 541);
    if (mOpenStages >= 8)
        DrawFish(g, (clock + 200) % 510, 470, 500);
    if (DrawClosedBuilding(g, 8, 240, 451))
        return;
    DrawBuilding(g, 8, false);
    if (IsRevealing(8))
        return;
    for (const LanternSpot& lantern : kLanterns)
        DrawLantern(g, *lantern.mImage, lantern.mX, lantern.mY, clock + lantern.mDelay, lantern.mPeriod,
                    lantern.mFrameTime);
}

// Chooses the cell from the time, then turns it about the middle of its top edge. The x passed in
// is that middle, so half the cell's width is taken off to get the left edge.
void MapScreen::DrawLantern(Graphics* g, Image* image, int x, int y, int time, int period, int frameTime)
{
    if (!image)
        return;
    const int cell = MapScenery::LanternCell(time, image->GetCellCount(), frameTime);
    const float w = float(image->GetCellWidth());
    g->DrawImageRotated(image, float(x) - w / 2.0f, float(y), MapScenery::LanternAngle(time, period), w / 2.0f, 0.0f,
                        image->GetCellRect(cell));
}

// The billboard's button has index 8, after those of the eight buildings. Without a profile the
// game counts as not finished, and the bulbs keep to the plain chase.
void MapScreen::DrawBillboard(Graphics* g)
{
    const int clock = mClock;
    if (IMAGE_MAP_BILLBOARD) {
        g->DrawImage(IMAGE_MAP_BILLBOARD, 11, 26);
        BuildingButton* button = GetBuildingButton(8);
        if (button && button->mVisible && button->mHovered) {
            DrawImageAdditive(*g, IMAGE_MAP_BILLBOARD, 11, 26, 128);
            PlaceBubble(*button);
        }
    }
    if (IMAGE_MAP_BILLBOARD_LIGHT) {
        const bool finished = mProfile && mProfile->GetCurrentLevel() >= kFinishedLevel;
        const auto& lights = BillboardLights();
        for (size_t i = 0; i < lights.size(); ++i)
            if (MapScenery::BillboardLightOn(int(i), clock, finished))
                g->DrawImage(IMAGE_MAP_BILLBOARD_LIGHT, lights[i].mX, lights[i].mY);
    }
    DrawSign(g, 0, IMAGE_MAP_BILLBOARD_TOZZLE, 25, 37);
    DrawSign(g, 1, IMAGE_MAP_BILLBOARD_VARNO, 125, 35);
    DrawSign(g, 2, IMAGE_MAP_BILLBOARD_2, 184, 38);
    // Laid out only where they may show: a part of the screen drawn again
    // elsewhere skips them.
    if (g->IsRectVisible(0, 20, 210, 200))
        DrawBillboardTexts(g);
}

// Writes nothing unless both ink fonts are there. A gMapRankPreview of 0 or more replaces the
// profile's total, and without a profile the total is 0.
void MapScreen::DrawBillboardTexts(Graphics* g)
{
    Font* medium = mInkMedium.get();
    Font* tiny = mInkTiny.get();
    if (!medium || !tiny)
        return;
    const int total = gMapRankPreview >= 0 ? gMapRankPreview : mProfile ? mProfile->GetTotal() : 0;
    const int game = mProfile ? mProfile->mCurGame : 0;
    g->SetColor(Color(kBillboardTextColor));
    g->SetFont(medium);
    DrawStringCentered(*g, GameStrings::Format(StringId::kMapTotal, FormatMoney(total, true)), 114,
                       80 + medium->GetAscent());
    // The last line is written only if GetRankTitle puts 0 or more in here; -1 leaves it out.
    int next = -1;
    const DualString rank = GetRankTitle(game, total, &next, nullptr, nullptr, nullptr);
    g->SetFont(tiny);
    const DualString line = GameStrings::Format(StringId::kMapRank, rank);
    // The rank may wrap within 136 px. A text up to 35 px high starts 6 px lower; a taller one
    // starts higher, which leaves it more room above the next-rank line at y 153.
    const int height = g->MeasureWrappedHeight(136, line, 12);
    const int top = 80 + medium->GetHeight() - 2 + (height <= 35 ? 6 : 0);
    g->DrawStringWrapped(Rect(46, top, 136, 80), line, 12, 0);
    if (next >= 0)
        DrawStringCentered(*g, GameStrings::Format(StringId::kMapNextRank, FormatMoney(next, true)), 114, 153);
}

// Must follow DrawClouds, which settles the opacity, and comes after the stages so that the beam
// falls over them. Enough cloud takes the value to 0 or less, and then there is no beam.
void MapScreen::DrawSunbeam(Graphics* g)
{
    if (mSunAlpha > 0)
        DrawFaded(g, IMAGE_MAP_SUNBEAM, kSunbeamAt.mX, kSunbeamAt.mY, 0, mSunAlpha);
}

} // namespace Kova

namespace Kova {

namespace {

/// A cell's box at the point, empty without the picture.
Rect CellBox(Image* image, int x, int y)
{
    return image ? Rect(x, y, image->GetCellWidth(), image->GetCellHeight()) : Rect();
}

/// The smallest rectangle holding both.
Rect Join(const Rect& a, const Rect& b)
{
    // An empty rectangle must not count, as its corner would stretch the result. Boxes of 30 x 20
    // at (210, 354) and (300, 354) join to 120 x 20 at (210, 354).
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    const int left = std::min(a.mX, b.mX), top = std::min(a.mY, b.mY);
    return Rect(left, top, std::max(a.mX + a.mWidth, b.mX + b.mWidth) - left,
                std::max(a.mY + a.mHeight, b.mY + b.mHeight) - top);
}

/// Whole pixels around a picture of w x h centred on the transform's origin, with two to spare.
Rect TransformedBox(Transform2D& t, int w, int h)
{
    // The first corner sets all four limits, so the starting zeros never enter. Rounding goes
    // outwards: 10.3 to 50.2 becomes 8 to 53, a width of 45.
    const Matrix3& m = t.GetMatrix();
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int corner = 0; corner < 4; ++corner) {
        const FPoint p = m.TransformPoint(FPoint(corner & 1 ? w / 2.0f : -w / 2.0f, corner & 2 ? h / 2.0f : -h / 2.0f));
        minX = corner == 0 ? p.mX : std::min(minX, p.mX);
        maxX = corner == 0 ? p.mX : std::max(maxX, p.mX);
        minY = corner == 0 ? p.mY : std::min(minY, p.mY);
        maxY = corner == 0 ? p.mY : std::max(maxY, p.mY);
    }
    const int left = int(std::floor(minX)) - 2, top = int(std::floor(minY)) - 2;
    return Rect(left, top, int(std::ceil(maxX)) + 2 - left, int(std::ceil(maxY)) + 2 - top);
}

/// A key for a cell drawn only under a condition.
uint64_t CellKey(bool drawn, int cell)
{
    // 0 stands for not drawn, so cell 0 gets key 1, and a piece that appears or vanishes changes
    // its key.
    return drawn ? uint64_t(cell) + 1 : 0;
}

} // namespace

// Lists the map's moving pieces as they look the given number of ticks from now, each with a key
// for its look and the box to repaint. It mirrors the Draw methods, so a position, cycle or
// condition changed there must be changed here too. Clock, dust countdown and marker blink are
// taken ahead; stages, signs and selection are read as they are now. Each piece adds an entry even
// when it is not drawn, so an index means the same piece in every call.
std::vector<ChangeWatch::State> MapScreen::SceneryAt(int ahead) const
{
    const int clock = mClock + ahead;
    const int dustTicks = mDustTicks - ahead;
    std::vector<ChangeWatch::State> parts;
    parts.reserve(48);
    const auto add1 = [&](uint64_t key, const Rect& box) { parts.push_back({key, key, box}); };
    const auto cell = [&](bool drawn, int c, const Rect& box) { add1(CellKey(drawn, c), box); };
    const auto cellOf = [](Image* image, int n) { return image ? n % std::max(image->GetCellCount(), 1) : 0; };
    // Indexed by stage, with entry 0 as filler. A stage being revealed counts as not open, since
    // its details are held back until the zoom is over.
    const bool open[kMapStages + 1] = {true,
                                       !IsRevealing(1),
                                       mOpenStages >= 2 && !IsRevealing(2),
                                       mOpenStages >= 3 && !IsRevealing(3),
                                       mOpenStages >= 4 && !IsRevealing(4),
                                       mOpenStages >= 5 && !IsRevealing(5),
                                       mOpenStages >= 6 && !IsRevealing(6),
                                       mOpenStages >= 7 && !IsRevealing(7),
                                       mOpenStages >= 8 && !IsRevealing(8)};

    // A cloud moves a fraction of a pixel an update, and its filtered
    // picture with it: drawn again on every update.
    int sun = 255;
    for (size_t i = 0; i < kCloudLayers; ++i) {
        const CloudLayer& layer = kClouds[i];
        Image* image = *layer.mImage;
        if (!image) {
            add1(0, Rect());
            continue;
        }
        const double place = MapScenery::CloudPhase(clock, layer.mSpeed, layer.mOffset);
        const Rect& drawn = mCloudParts[i];
        Transform2D part = CloudPartTransform(layer, image, drawn, place);
        // The bits of the phase serve as the key, so the smallest move counts as a change. The box
        // follows the visible part, as only that is drawn.
        add1(std::bit_cast<uint64_t>(place), drawn.IsEmpty() ? Rect() : TransformedBox(part, drawn.mWidth, drawn.mHeight));
        Transform2D whole = MapScenery::CloudTransform(place, layer.mHeight);
        sun = MapScenery::CoverSun(sun, whole, image->GetWidth(), image->GetHeight());
    }
    // Values below 0 all become 0, because DrawSunbeam paints nothing for them; otherwise a hidden
    // sun would go on changing the key.
    add1(uint64_t(std::max(sun, 0)), Rect(mSunbeamPart.mX + kSunbeamAt.mX, mSunbeamPart.mY + kSunbeamAt.mY,
                                          mSunbeamPart.mWidth, mSunbeamPart.mHeight));

    // The key is 0 with nothing selected, 1 while BlinkOnAt is true and 2 while it is false.
    cell(mSelected != nullptr, BlinkOnAt(ahead) ? 0 : 1,
         mSelected ? Rect(mSelected->mX - 24, mSelected->mY - 24, 48, 48) : Rect());

    // The flickering signs of the diner and the billboard.
    static const struct {
        int mTimer;
        Image** mImage;
        int mX, mY;
    } kSigns[] = {{0, &IMAGE_MAP_BILLBOARD_TOZZLE, 25, 37}, {1, &IMAGE_MAP_BILLBOARD_VARNO, 125, 35},
                  {2, &IMAGE_MAP_BILLBOARD_2, 184, 38},     {3, &IMAGE_MAP_DINER_TOZZLE, 441, 80},
                  {4, &IMAGE_MAP_DINER_VARNO, 473, 80},     {5, &IMAGE_MAP_DINER_2, 494, 76}};
    for (const auto& sign : kSigns)
        cell(true, (DarkSigns() & (1u << sign.mTimer)) != 0 ? 0 : 1, CellBox(*sign.mImage, sign.mX, sign.mY));

    // The dust over the closed building whose turn it is.
    const int dustStage = mDustOrder.empty() ? 0 : mDustOrder.front();
    Rect dustBox;
    // Repeats DrawClosedBuilding's tests on turn, countdown and pictures.
    const bool dusty = dustStage >= 2 && dustStage <= kMapStages && dustTicks < 200 && IMAGE_MAP_DUST &&
                       kBuildings[dustStage - 1].mClosed && *kBuildings[dustStage - 1].mClosed;
    if (dusty) {
        Image* picture = *kBuildings[dustStage - 1].mClosed;
        const Point at = kBuildings[dustStage - 1].mClosedAt;
        dustBox = CellBox(IMAGE_MAP_DUST, at.mX + (picture->GetWidth() - IMAGE_MAP_DUST->GetCellWidth()) / 2,
                          at.mY + (picture->GetHeight() - IMAGE_MAP_DUST->GetCellHeight()) / 2);
    }
    // Mixes stage, opacity and animation step. While the opacity holds still, the key changes only
    // every 10 ticks.
    add1(dusty ? MixKey(uint64_t(dustStage), MixKey(uint64_t(MapScenery::DustAlpha(dustTicks)),
                                                          uint64_t(dustTicks / 10)))
                     : 0,
               dustBox);

    cell(open[2], cellOf(IMAGE_MAP_BOAT, clock / 10), CellBox(IMAGE_MAP_BOAT, 725, 330));

    // The tumbleweed hops along its path: the path's box while it is out.
    const MapScenery::Tumbleweed w = MapScenery::TumbleweedAt(clock);
    // The clock itself is the key, so it changes on every tick. The path runs from (500, 196) to
    // (424, 245), and the fixed box leaves room around it for the hop and the shadow.
    cell(open[3] && w.mVisible, clock, Rect(380, 140, 150, 130));

    const MapScenery::CityLights lights = MapScenery::CityLightsAt(clock);
    // The fade stays below 256, so cell and fade cannot run into each other: cell 1 at fade 127
    // gives 383.
    cell(open[4], lights.mCell * 256 + lights.mFade, CellBox(IMAGE_MAP_CITY_LIGHTS, 258, 189));

    // The circus: rising balloons, its flag and the bouncing ball.
    static const struct {
        // This table is built once and kept, so it holds the addresses of the image globals, while
        // DrawCircus fills its own on every call. Columns and delays must match there.
        Image** mImage;
        int mX, mDelay;
    } kBalloons[] = {{&IMAGE_MAP_BALLOON_PURPLE, 363, 0},
                     {&IMAGE_MAP_BALLOON_GREEN, 406, 100},
                     {&IMAGE_MAP_BALLOON_YELLOW, 415, 250},
                     {&IMAGE_MAP_BALLOON_RED, 360, 400},
                     {&IMAGE_MAP_BALLOON_YELLOW, 415, 475}};
    for (const auto& balloon : kBalloons) {
        Image* image = *balloon.mImage;
        const int age = clock % 700 - balloon.mDelay;
        const int c = MapScenery::BalloonCell(age);
        const bool drawn = open[5] && image && c >= 0;
        Rect box;
        if (drawn)
            box = CellBox(image, balloon.mX - image->GetCellWidth() / 2,
                          MapScenery::BalloonTop(age, image->GetCellHeight()));
        // A balloon climbs about one pixel in three ticks, so the key stands still in between and
        // spares repaints.
        add1(drawn ? MixKey(uint64_t(c), uint64_t(box.mY)) : 0, box);
    }
    cell(open[5], cellOf(IMAGE_MAP_FLAG_ORANGE, clock / 8), CellBox(IMAGE_MAP_FLAG_ORANGE, 391, 289));
    const int ballCells = IMAGE_MAP_CIRCUS_BALL ? IMAGE_MAP_CIRCUS_BALL->GetCellCount() : 1;
    const MapScenery::Ball ball = MapScenery::BallAt(clock, ballCells);
    // The height is rounded as in DrawCircus, so the key follows the row that is drawn. The box
    // joins the ball's highest place, its lowest and the shadow.
    add1(open[5] ? MixKey(uint64_t(ball.mCell),
                                MixKey(uint64_t(int(355.0f - 25.0f * ball.mHeight)),
                                       uint64_t(MapScenery::ShadowAlpha(ball.mHeight))))
                       : 0,
               Join(CellBox(IMAGE_MAP_TUMBLEWEED_SHADOW, 440, 359),
                    Join(CellBox(IMAGE_MAP_CIRCUS_BALL, 440, 330), CellBox(IMAGE_MAP_CIRCUS_BALL, 440, 355))));

    // The shore: waves, fish, the sports bar's flags, the palm and the torches.
    const auto wave = [&](const ImageAnim& anim, int time, int x, int y) {
        // GetFrame is evaluated even while the wave rests, so the time is held to the animation's
        // last tick, or to 0 for an empty one; the key is 0 then anyway.
        cell(time < anim.mTotalTime, anim.GetFrame(std::min(time, std::max(anim.mTotalTime - 1, 0))),
             CellBox(IMAGE_MAP_WAVE2, x, y));
    };
    const auto fish = [&](bool shown, int time, int x, int y) {
        const int c = IMAGE_MAP_FISH ? MapScenery::FishCell(time, IMAGE_MAP_FISH->GetCellCount()) : -1;
        cell(shown && c >= 0, c, CellBox(IMAGE_MAP_FISH, x, y));
    };
    wave(*mWaveAnimLong, clock % 420, 477, 390);
    wave(*mWaveAnimShort, clock % 400, 647, 486);
    wave(*mWaveAnimShort, clock % 450, 267, 541);
    fish(mOpenStages >= 2, (clock + 50) % 400, 700, 370);
    fish(mOpenStages >= 7, (clock + 300) % 450, 580, 455);
    fish(mOpenStages >= 8, (clock + 200) % 510, 470, 500);
    // Two cell numbers in one key, distinct as long as the orange flag has no more than 64 cells.
    const int flag = cellOf(IMAGE_MAP_FLAG_WHITE, clock / 8) * 64 + cellOf(IMAGE_MAP_FLAG_ORANGE, clock / 8);
    cell(open[6], flag, Join(CellBox(IMAGE_MAP_FLAG_WHITE, 210, 354), CellBox(IMAGE_MAP_FLAG_WHITE, 300, 354)));
    const int palm = IMAGE_MAP_TIKI_PALM ? MapScenery::PalmCell(clock, IMAGE_MAP_TIKI_PALM->GetCellCount()) : 0;
    cell(mOpenStages >= 7, palm, CellBox(IMAGE_MAP_TIKI_PALM, 710, 380));
    const int flame = cellOf(IMAGE_MAP_TIKI_FLAME, clock / 10);
    cell(open[7], flame, Join(CellBox(IMAGE_MAP_TIKI_FLAME, 694, 437), CellBox(IMAGE_MAP_TIKI_FLAME, 761, 423)));

    // The pagoda's lanterns swing about their tops, a little on every update.
    for (const LanternSpot& lantern : kLanterns) {
        Image* image = *lantern.mImage;
        const int time = clock + lantern.mDelay;
        const bool drawn = open[8] && image;
        Rect box;
        if (drawn) {
            // The farthest corner lies hypot(w / 2, h) from the pivot: a 20 x 24 cell gives 26,
            // and 28 with the spare 2. A square reaching that far each way holds the lantern at
            // every angle.
            const int reach = int(std::ceil(std::hypot(image->GetCellWidth() / 2.0, image->GetCellHeight()))) + 2;
            box = Rect(lantern.mX - reach, lantern.mY - reach, 2 * reach, 2 * reach);
        }
        // The time is the key instead of the cell, because the angle moves on between two changes
        // of cell.
        cell(drawn, time, box);
    }

    // The billboard's chasing lights.
    uint64_t lit = 0;
    Rect lightBox;
    const bool finished = mProfile && mProfile->GetCurrentLevel() >= kFinishedLevel;
    const auto& bulbs = BillboardLights();
    // One bit for each bulb; the 38 fit into the key's 64.
    for (size_t i = 0; i < bulbs.size(); ++i) {
        if (MapScenery::BillboardLightOn(int(i), clock, finished))
            lit |= uint64_t(1) << i;
        // Every bulb counts, lit or not, since one that has just gone out must be repainted as
        // well.
        lightBox = Join(lightBox, CellBox(IMAGE_MAP_BILLBOARD_LIGHT, bulbs[i].mX, bulbs[i].mY));
    }
    add1(lit, lightBox);
    return parts;
}

} // namespace Kova

namespace Kova {

// Hands the present state to mWatch and marks the areas it reports for repainting. SceneryAt(0)
// reads the clock and counters as they stand, so they must have moved on before this call.
void MapScreen::WatchScenery()
{
    mWatch.SetAll(SceneryAt(0));
    const std::vector<Rect> changes = mWatch.TakeChanges();
    for (const Rect& r : changes)
        MarkDirtyRect(r);
    // A positive count goes down by one on each pass without changes, 3 to 2 and so on; a change,
    // or a count already at 0 or below, sets -1.
    mSceneryStill = !changes.empty() || mSceneryStill <= 0 ? -1 : mSceneryStill - 1;
}

} // namespace Kova
