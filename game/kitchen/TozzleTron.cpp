/*
 * Runs a one-item production cycle from Update: zero progress means idle, and from there the start
 * delay, the belt's room and StartNextItem decide whether a build begins. Progress grows by the
 * belt's speed, moves the item along the build path and, on reaching the belt's spacing, hands it
 * over and returns to zero. SetBelt has to come first, since without a belt only the eyes move.
 * New items come from the queue or from ChooseItemType, which weighs customers' orders against
 * what the board can supply.
 */
#include "game/kitchen/TozzleTron.h"

#include "game/app/GameQueries.h"
#include "game/board/AvailableItems.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/items/Item.h"
#include "game/kitchen/ConveyorBelt.h"
#include "game/kitchen/ImageInfo.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "OruLib/TextUtil.h"

#include <algorithm>

namespace Kova {

namespace {

constexpr float kDropRadiusSquared = 2500.0f;
// With one or two blocked seated customers, this share of choices (in 100)
// serves them only; the rest look ahead into the queue.
constexpr uint32_t kSeatedOnlyBelow = 65;
// The look-ahead into the queue stops once this many customers are blocked.
constexpr int kBlockedEnough = 3;

} // namespace

TozzleTron::TozzleTron(Board* board)
    : mBoard(board),
      mEyes(new ImageInfo(IMAGE_TOZZLETRONEYES, 65, 32, kEyeCels, -1, -1, false)),
      mPath(std::make_unique<PathPolyline>())
{
    mName = "tozzletron";
}

TozzleTron::~TozzleTron()
{
    // Unhooks only itself, so the belt is not left with a destroyed robot and one that has since
    // taken its place stays.
    if (mBelt && mBelt->mRobot == this)
        mBelt->SetRobot(nullptr);
}

// --- Set-up and control ---

void TozzleTron::SetBelt(ConveyorBelt* belt)
{
    mBelt = RefHandle<ConveyorBelt>(belt);
    belt->SetRobot(this);
    mPath->Clear();
    PathPolyline& points = *belt->mPath;
    const int split = std::clamp(points.GetSegmentStart(1), 0, points.PointCount());
    const int kept = std::max(split - 1, 0);
    // The copy must come before EraseFront, which shortens the belt's own path in place.
    mPath->InsertFront(std::vector<SplinePoint>(points.mPoints.begin(), points.mPoints.begin() + kept));
    points.EraseFront(split);
}

void TozzleTron::SetImage(Image* image)
{
    mImage.reset(image);
}

void TozzleTron::ReactToMistake(int ticks)
{
    // The longer of two overlapping reactions wins. The count includes the roll itself: with 200
    // ticks the eyes need 16 to go from frame 16 to 0, hold there, and start back on tick 200.
    mReactionTicks = std::max(mReactionTicks, ticks);
    mEyeTarget = 0;
}

void TozzleTron::QueueItem(Item* item)
{
    mQueue.emplace_back(item);
    mStartDelay = 0;
}

void TozzleTron::Reset()
{
    mBuildItem.Reset();
    mQueue.clear();
    mProgress = 0.0f;
    mStartDelay = 0;
}

// --- Station ---

bool TozzleTron::CanAcceptItem(Item* item, float* outDistanceSquared)
{
    const float d = item->DistanceSquaredTo(FPoint(kDropX, kDropY));
    if (!(d < kDropRadiusSquared))
        return false;
    *outDistanceSquared = d;
    return true;
}

bool TozzleTron::DropItem(Item*, bool, RefHandle<Item>*)
{
    return false;
}

void TozzleTron::ReportItems(AvailableItems* available)
{
    if (mBuildItem)
        available->AddItem(mBuildItem.Get(), ITEM_TYPE_NONE, nullptr);
}

// --- Tick ---

void TozzleTron::UpdateEyes()
{
    if (mReactionTicks > 0 && --mReactionTicks == 0)
        mEyeTarget = kEyesRest;
    if (mEyeFrame < mEyeTarget)
        ++mEyeFrame;
    else if (mEyeFrame > mEyeTarget)
        --mEyeFrame;
}

void TozzleTron::Update()
{
    UpdateEyes();
    if (!mBelt)
        return;
    // The exact comparison works because FinishOrPlaceItem and Reset store a plain 0.0f.
    if (mProgress == 0.0f) {
        if (mStartDelay > 0) {
            --mStartDelay;
            return;
        }
        // Room is asked for only before a build starts; the hand-over at its end does not ask
        // again.
        if (!mBelt->CanAddItem())
            return;
        StartNextItem();
    }
    mProgress += mBelt->mSpeed;
    FinishOrPlaceItem();
}

void TozzleTron::FinishOrPlaceItem()
{
    const int spacing = ConveyorBelt::GetSpacing();
    if (mProgress >= static_cast<float>(spacing)) {
        if (mBuildItem)
            mBelt->AddItem(mBuildItem.Get());
        mBuildItem.Reset();
        mProgress = 0.0f;
        return;
    }
    if (!mBuildItem)
        return;
    mBuildItem->Update();
    const int count = mPath->PointCount();
    if (count == 0)
        return;
    // Scales progress from the spacing to the path: with 40 points, a spacing of 50 and a progress
    // of 25, the item sits at point 20.
    const int index = std::clamp(static_cast<int>(static_cast<float>(count) * mProgress / static_cast<float>(spacing)), 0, count - 1);
    const SplinePoint& at = mPath->GetPoint(index);
    mBuildItem->SetXY(at.mX, at.mY);
}

void TozzleTron::StartNextItem()
{
    // The queue is looked at before the tutorial check, so queued items are built during a
    // tutorial while planned ones are not.
    if (!mQueue.empty()) {
        mBuildItem = mQueue.front();
        mQueue.pop_front();
    } else if (mBoard && mBoard->IsTutorialActive()) {
        return; // asked again on the next tick
    } else {
        ChooseNextItem();
    }
    if (!mBuildItem) {
        mStartDelay = ConveyorBelt::GetSpacing();
        return;
    }
    mBuildItem->SetDisplayName("belt", "");
    if (!mSoundPlayed) {
        PlayGameSound(SOUND_CONVEYOR);
        mSoundPlayed = true;
    }
}

// --- The choice ---

void TozzleTron::ChooseNextItem()
{
    const int type = ChooseItemType();
    if (type != ITEM_TYPE_NONE)
        mBuildItem = RefHandle<Item>(new Item(ItemType(type)));
}

int TozzleTron::TryBuildUrgentItem(AvailableItems& plan)
{
    return plan.HasUrgentMissingItem() ? plan.PickMissingItem() : int(ITEM_TYPE_NONE);
}

// Kept whole: the seated customers, the roll and the look-ahead into the
// queue are one rule read top to bottom.
int TozzleTron::ChooseItemType()
{
    if (!mBoard)
        return ITEM_TYPE_NONE;
    AvailableItems plan(mBoard);
    plan.mHeldItem = mBoard->mHeld.Get();
    std::vector<Customer*> seated;
    mBoard->GetCustomersByWaitTime(seated);
    // The plan must hold what the kitchen has before the customers' orders are tested against it.
    mBoard->CollectAvailableItems(&plan, true);
    int blocked = 0;
    for (Customer* customer : seated)
        if (!customer->CanOrderBeMade(&plan))
            ++blocked;
    int choice = TryBuildUrgentItem(plan);
    if (choice != ITEM_TYPE_NONE)
        return choice;
    // Three or more blocked customers always keep the choice to the seated, none always opens the
    // queue, and one or two leave it to the roll, where 0 to 64 means seated only.
    bool seatedOnly = blocked >= kBlockedEnough;
    if (blocked == 1 || blocked == 2)
        seatedOnly = RandomNext() % 100 < kSeatedOnlyBelow;
    const std::list<RefHandle<Customer>>& queue = mBoard->mQueue;
    if (seatedOnly) {
        // Picked before the first queued customer enters the plan, so that customer can displace
        // this choice only with an urgent item.
        choice = plan.PickMissingItem();
        if (!queue.empty()) {
            (void)queue.front()->CanOrderBeMade(&plan);
            const int urgent = TryBuildUrgentItem(plan);
            if (urgent != ITEM_TYPE_NONE)
                return urgent;
        }
    } else {
        bool first = true;
        // The count carries on from the seated customers: with two blocked there, the first
        // blocked customer in the queue ends the look-ahead.
        for (auto it = queue.begin(); it != queue.end() && blocked < kBlockedEnough; ++it) {
            if (!(*it)->CanOrderBeMade(&plan))
                ++blocked;
            if (first) {
                first = false;
                const int urgent = TryBuildUrgentItem(plan);
                if (urgent != ITEM_TYPE_NONE)
                    return urgent;
            }
        }
    }
    if (choice == ITEM_TYPE_NONE)
        choice = plan.PickMissingItem();
    return choice;
}

// --- Drawing ---

void TozzleTron::Draw(Graphics& g)
{
    // DrawBackLayer has already drawn the eyes; while they roll they are drawn again here, in
    // front.
    if (!mImage && !EyesResting())
        mEyes->DrawCel(g, mEyeFrame / 4);
    if (mBuildItem && !IsBoardPausedInPlay())
        mBuildItem->DrawPlatformScaled(g);
}

void TozzleTron::DrawBackLayer(Graphics& g)
{
    if (mImage) {
        g.DrawImage(mImage.get(), mX, mY);
        return;
    }
    if (IMAGE_TOZZLETRON_LEFT)
        g.DrawImage(IMAGE_TOZZLETRON_LEFT, 0, 0);
    if (IMAGE_TOZZLETRON_RIGHT)
        g.DrawImage(IMAGE_TOZZLETRON_RIGHT, 227, 149);
    mEyes->DrawCel(g, mEyeFrame / 4);
}

} // namespace Kova
