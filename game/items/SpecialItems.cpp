/*
 * Draws and hit-tests two items with behaviour of their own: a robot that turns by choosing a cell
 * from a picture strip, and a sample tray that counts its treats. The robot's angle becomes a cell
 * number that its flame, body and pixel test share. The tray derives its positions from one
 * corner, and its Update counts down two timers, one for treats in flight and one for the glow
 * after they land. Treats in flight join the count only when their timer runs out.
 */
#include "game/items/SpecialItems.h"

#include "game/app/DerivedImages.h"
#include "game/app/DrawUtils.h"
#include "game/app/GameQueries.h"
#include "game/board/TutorialMgr2.h"
#include "game/items/ItemCoords.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemTypeUtils.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/GraphicsUtil.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "OruLib/TextUtil.h"

#include <algorithm>
#include <cstdlib>

namespace Kova {

namespace {

bool OpaqueAt(Image* picture, int x, int y)
{
    // The top byte is the alpha: 32 or less counts as see-through, 33 or more as a hit.
    return (GetImagePixel(dynamic_cast<MemoryImage*>(picture), x, y) >> 24) > 0x20;
}

} // namespace

// ---- robot ----

RobotItem::RobotItem() : Item(ITEM_RobotHelper) {}

Image* RobotItem::GetRotationImage()
{
    return IMAGE_TOZZLEBOT_ROTATE;
}

void RobotItem::SetAngle(float angle)
{
    Image* picture = GetRotationImage();
    const int n = picture ? std::max(picture->mNumCols, 1) : 1;
    // The strip is turned by 60 degrees against the angle. With 36 cells, angle 0 gives 60 degrees
    // and cell 6.
    int deg = int(angle * 180.0f / 3.1415927f + 60.0f);
    if (deg < 0)
        deg += 360;
    // Below -420 degrees one turn is not enough: a negative cell lies outside the strip.
    if (deg < 0)
        deg = deg % 360 + 360;
    // The last remainder brings angles of a full turn or more back into the strip: 400 degrees
    // with 36 cells gives 40, then cell 4.
    mFrame = (deg * n / 360) % n;
}

bool RobotItem::ShowsHover() const
{
    if (!mBrightened)
        return false;
    const TutorialMgr2* tutorial = GetTutorialMgr();
    // Without a tutorial nothing holds the hover back.
    return !tutorial || tutorial->AllowsRobotHelper();
}

Rect RobotItem::GetHitRect()
{
    Image* picture = GetRotationImage();
    const int w = picture ? picture->GetCellWidth() : 0, h = picture ? picture->GetCellHeight() : 0;
    // These offsets must stay equal to those in Draw, or clicks would miss the picture.
    return Rect(int(mX - 28), int(mY - 56), w, h);
}

bool RobotItem::CreateHighlightImage()
{
    // The outline is built once and kept. It always shows cell 0, so it does not turn with the
    // robot.
    if (!mCachedImage)
    {
        Image* picture = GetRotationImage();
        if (!picture)
            return false;
        // The outline of cell 0, cut out as a picture of its own.
        MemoryImage cell;
        cell.Create(picture->GetCellWidth(), picture->GetCellHeight());
        cell.SetTransparencyFlags(true, true);
        Graphics cellGraphics(&cell);
        cellGraphics.DrawImageCell(picture, 0, 0, 0);
        mCachedImage = CreateOutlineImage(&cell, Color(GetHighlightColor()), GetHighlightWidth(), nullptr).release();
    }
    return mCachedImage != nullptr;
}

bool RobotItem::HitTestPixel(int x, int y)
{
    Image* picture = GetRotationImage();
    if (!picture)
        return false;
    // The point must lie in the drawn cell, and the pixel is read from that cell.
    const Rect r = GetHitRect();
    const int px = x - r.mX, py = y - r.mY;
    // Without this test a point beside the robot would read a pixel of a neighbouring cell in the
    // strip.
    if (px < 0 || py < 0 || px >= r.mWidth || py >= r.mHeight)
        return false;
    const Rect cell = picture->GetCellRect(mFrame);
    return OpaqueAt(picture, cell.mX + px, cell.mY + py);
}

void RobotItem::Draw(Graphics& g)
{
    const bool hover = ShowsHover();
    Image* robot = GetRotationImage();
    const int rx = int(mX - 28), ry = int(mY - 56);
    // When an outline is being drawn, only the body counts; flame and highlight are left out.
    // Otherwise both go first, so the body covers them.
    if (!gDrawingItemOutline)
    {
        Image* flame = IMAGE_TOZZLEBOTBLAST_ROTATE;
        const int fx = int(mX - 25), fy = int(mY - 6);
        if (flame)
        {
            g.DrawImageCell(flame, fx, fy, mFrame);
            // A paused board shows the steady flame only. The second, additive pass brightens it
            // by a random grey from 0 to 99, and tint and draw mode are reset afterwards for the
            // next drawing.
            if (!IsBoardPaused())
            {
                // The flame flickers every frame, from the system generator.
                const int grey = std::rand() % 100;
                g.SetColor(Color(grey, grey, grey));
                g.SetTintImages(true);
                g.SetDrawMode(DrawMode_Additive);
                g.DrawImageCell(flame, fx, fy, mFrame);
                g.SetTintImages(false);
                g.SetDrawMode(DrawMode_Normal);
            }
        }
        if (hover && CreateHighlightImage())
        {
            const Rect r = GetHitRect();
            DrawImageHighlight(g, mCachedImage, r.mX, r.mY, GetHighlightWidth(), mHighlighted, 255);
        }
    }
    if (robot)
        DrawImageCelWithGlow(g, robot, rx, ry, robot->GetCellRect(mFrame), 96, hover);
}

// ---- sample tray ----

SamplerItem::SamplerItem(BoardState* board) : Item(ITEM__Sampler), mBoard(board) {}

Point SamplerItem::TrayCorner() const
{
    const ItemCoords& c = GetItemCoords(ITEM__Sampler);
    return Point(int(mX - float(c.mOX)), int(mY - float(c.mOY)));
}

FPoint SamplerItem::FlightPoint(int ticksLeft) const
{
    // The share runs from 1 at the start to 0 on landing, so half the ticks left gives the
    // midpoint between the start and a spot on the tray.
    const float d = float(ticksLeft) / float(kFlightTicks);
    const Point corner = TrayCorner();
    const float lx = float(corner.mX + 42), ly = float(corner.mY + 9);
    return FPoint(mFlightStart.mX * d + lx * (1 - d), mFlightStart.mY * d + ly * (1 - d));
}

bool SamplerItem::TakeTreat()
{
    if (mTreatCount <= 0)
        return false;
    --mTreatCount;
    ClearCachedImage();
    return true;
}

void SamplerItem::AddTreats(int n)
{
    mTreatCount = std::min(mTreatCount + n, kMaxTreats);
    ClearCachedImage();
}

void SamplerItem::AddTreatsAnimated(const FPoint& from, int n)
{
    if (mFlightTicks > 0)
    {
        // A new batch ends the flight under way at once.
        mTreatCount = std::min(mTreatCount + n, kMaxTreats);
        ClearCachedImage();
        mFlightTicks = 0;
    }
    if (mTreatCount > 7)
        return;
    // The start has to be stored before the sparkle line is made, because FlightPoint reads it.
    mFlightStart = from;
    mFlightTicks = kFlightTicks;
    mPending = n;
    BoardParticles* particles = mBoard ? mBoard->GetParticles() : nullptr;
    if (particles)
        particles->AddSparkleLine(FlightPoint(kFlightTicks), FlightPoint(0), kFlightTicks, kSparkleColor, 5.0f);
}

void SamplerItem::Update()
{
    if (mGlowTicks > 0)
    {
        --mGlowTicks;
        BoardParticles* particles = mBoard ? mBoard->GetParticles() : nullptr;
        // Sparkles come on every second tick and stop for the last 100 ticks of the glow.
        if (particles && mGlowTicks >= 101 && mGlowTicks % 2 == 0)
        {
            const Rect r = GetDrawRect();
            // The lower limit of 20 also keeps the remainder below from dividing by zero when the
            // rectangle is empty.
            const int w = std::max(r.mWidth, 20), h = std::max(r.mHeight, 20);
            const float x = float(r.mX + int(RandomNext() % uint32_t(w)));
            // Gives a speed from 0.2 to just under 0.4.
            const float vy = float(RandomNext() % 1000) / 1000.0f * 0.2f + 0.2f;
            particles->AddParticle(1, kSparkleColor, 50, x, float(r.mY + h), 0.0f, vy);
        }
    }
    if (mFlightTicks > 0 && --mFlightTicks == 0)
    {
        // The old count is kept so that mLastAdded tells how many really fitted: with 2 places
        // free and 3 pending, it is 2.
        const int old = mTreatCount;
        mTreatCount = std::min(mTreatCount + mPending, kMaxTreats);
        ClearCachedImage();
        mLastAdded = mTreatCount - old;
        mGlowTicks = kGlowTicks;
    }
}

void SamplerItem::Draw(Graphics& g)
{
    const Point corner = TrayCorner();
    if (mShowTray)
    {
        if (mBrightened && CreateHighlightImage())
        {
            const Rect r = GetDrawRect();
            DrawImageHighlight(g, mCachedImage, r.mX, r.mY, GetHighlightWidth(), mHighlighted, 255);
        }
        if (IMAGE_SNACKTRAY_PLATE)
            DrawImageWithGlow(g, IMAGE_SNACKTRAY_PLATE, corner.mX, corner.mY, 64, mBrightened);
    }
    if (mTreatCount <= 0 || mTreatType == ITEM_TYPE_NONE)
        return;
    // The treats blink while the glow runs, changing every ten ticks: at 25 ticks they show, at 15
    // they are hidden.
    const int n = mGlowTicks > 0 && (mGlowTicks / 10) % 2 == 1 ? 0 : mTreatCount;
    Image* treat = GetItemImage(mTreatType);
    if (!treat)
        return;
    const ItemCoords& tc = GetItemCoords(mTreatType);
    // Two rows: of two treats up to four, of four from five on.
    const bool few = mTreatCount < 5;
    // The spacing follows the real count, not the blinking one. Of four treats the last is in row
    // 1 at k = 1, so it lies at 70 - 16 = 54 and 9 + 8 = 17.
    const int rowLength = few ? 2 : 4, dx = few ? -16 : -6, dy = few ? 8 : 3;
    for (int i = 0; i < n; ++i)
    {
        const int row = i / rowLength, k = i % rowLength;
        const int px = (row == 0 ? 40 : 70) + k * dx, py = (row == 0 ? 5 : 9) + k * dy;
        DrawImageWithGlow(g, treat, corner.mX - tc.mOX + px, corner.mY - tc.mOY + py, 64, mBrightened);
    }
}

void SamplerItem::DrawFlyingTreats(Graphics& g)
{
    if (mFlightTicks <= 0)
        return;
    Image* treat = GetItemImage(mTreatType);
    if (!treat)
        return;
    const ItemCoords& tc = GetItemCoords(mTreatType);
    const FPoint p = FlightPoint(mFlightTicks);
    // Pending treats fly side by side, 25 px apart, including those the tray will have no room
    // for.
    for (int i = 0; i < mPending; ++i)
        g.DrawImage(treat, int(p.mX - float(tc.mOX) + float(25 * i)), int(p.mY - float(tc.mOY)));
}

Rect SamplerItem::GetHitRect()
{
    Image* plate = IMAGE_SNACKTRAY_PLATE;
    const int w = plate ? plate->GetWidth() : 0, h = plate ? plate->GetHeight() : 0;
    const Point c = TrayCorner();
    // The area is at least 40 px each way and reaches 5 px above the plate. A plate 30 wide starts
    // 5 px further left; one 25 high starts 10 px above the corner and ends 5 px below the plate.
    const int left = w < 40 ? c.mX - (40 - w) / 2 : c.mX;
    const int top = h + 5 < 40 ? c.mY - 5 - (35 - h) / 2 : c.mY - 5;
    return Rect(left, top, std::max(w, 40), std::max(h + 5, 40));
}

bool SamplerItem::HitTestPixel(int x, int y)
{
    const Point c = TrayCorner();
    // Only the plate's own pixels count, so a treat reaching past its edge is no hit there.
    return OpaqueAt(IMAGE_SNACKTRAY_PLATE, x - c.mX, y - c.mY);
}

} // namespace Kova
