/*
 * Moves items along a sampled path each tick and decides what a drop, a take or a power-up does to
 * them. Three records have to agree: the handles in mItems, the plain pointers in mDrawOrder and
 * the path index in each item's mOwnerTag, so an item that joins, leaves or changes place goes
 * through AddItem, InsertItem, ReplaceEntryItem or RemoveEntry. A drop runs from DropItem into
 * DropItemAt, which swaps, combines or inserts; with testOnly set, it answers before the belt's
 * lists change. BuildPath or LoadPath has to succeed first, since an empty path puts every item at
 * the origin and refuses each drop.
 */
#include "game/kitchen/ConveyorBelt.h"

#include "game/app/DrawUtils.h"
#include "game/app/GameQueries.h"
#include "game/board/AvailableItems.h"
#include "game/board/TutorialMgr2.h"
#include "game/items/DishHelpers.h"
#include "game/items/Item.h"
#include "game/items/ItemCoords.h"
#include "game/items/ItemTypeUtils.h"
#include "game/kitchen/TozzleTron.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "OruLib/SplinePath.h"
#include "OruLib/TextUtil.h"

#include <algorithm>

namespace Kova {

int gBeltSpacing = 50;

namespace {

// Only every 20th point is searched for a drop: paths hold several hundred.
constexpr int kDropSearchStep = 20;
// A drop must land within 30 px of a searched point...
constexpr float kDropRadiusSquared = 900.0f;
// ...or within 50 px of the last item while it packs in the last 200 points.
constexpr float kEndDropRadiusSquared = 2500.0f;
constexpr int kEndZone = 200;
// An insertion keeps this many points before the end.
constexpr int kInsertEndMargin = 30;
// Start value of the nearest-point search: a sample more than about 3160 px away would not count
// as found.
constexpr float kNoDistance = 10000000.0f;
constexpr float kNoCandidate = 1000000.0f;
// Stands in for the index of an item ahead when there is none: far beyond a path of several
// hundred points, so the gap rule leaves the drop index alone.
constexpr int kNoAheadIndex = 100000;
constexpr int kMoneyMinItems = 10;
// The band is 49 px across, centred on the belt's points; a coin picture is
// 32 px with a 24 px coin from 3 px in. With the picture's top at most this
// far above the item's point, the coin's centre lies within 10 px of the
// band's middle and the whole coin on the band.
constexpr int kCoinTopRise = 20;

// Left squared to save the root; the limits it is compared with are squared too, so 30 px is 900.
float DistanceSquared(const FPoint& a, const SplinePoint& b)
{
    const float dx = a.mX - b.mX, dy = a.mY - b.mY;
    return dx * dx + dy * dy;
}

} // namespace

// With no tutorial manager, or an inactive one, every type passes, so callers need no check of
// their own.
bool TutorialAllowsType(int type)
{
    TutorialMgr2* tutorial = GetTutorialMgr();
    return !tutorial || !tutorial->IsActive() || tutorial->AllowsItem(type);
}

namespace {

// The lesson refused a click on the belt: it shows that, and why.
void TellLessonRefused(ConveyorBelt& belt)
{
    // Call this for real actions only; the testOnly paths skip it, or a mere hover would report a
    // refusal.
    if (TutorialMgr2* tutorial = GetTutorialMgr())
        tutorial->OnClickRefused(&belt);
}

// A cooking lesson counts its raw items one by one (one batter, then the other):
// two of them dropped together on the belt change places rather than stack.
bool LessonKeepsItemsLoose(Item& item, Item& target)
{
    // All conditions must hold: an active lesson with a raw type set, both items of that type, and
    // neither of them complex. Otherwise the drop goes on to the normal combine.
    TutorialMgr2* tutorial = GetTutorialMgr();
    return tutorial && tutorial->IsActive() && tutorial->mRawType != ITEM_TYPE_NONE &&
           item.mType == tutorial->mRawType && target.mType == item.mType && !item.IsComplex() && !target.IsComplex();
}

} // namespace

// Starts with an empty polyline rather than null, because PointCount and PositionAt use mPath
// without a check.
ConveyorBelt::ConveyorBelt() : mPath(std::make_unique<PathPolyline>())
{
    mName = "belt";
}

ConveyorBelt::~ConveyorBelt() = default;

void ConveyorBelt::SetSpacing(int spacing)
{
    // At 0, two items could share one path point, so the value is held at 1 or more.
    gBeltSpacing = std::max(spacing, 1);
}

int ConveyorBelt::GetSpacing()
{
    return gBeltSpacing;
}

// --- Set-up ---

bool ConveyorBelt::BuildPath(SplinePath& spline, std::string& error)
{
    // Fewer than three points give at most one segment, and the robot takes the first, so nothing
    // would remain for the belt.
    if (spline.PointCount() < 3) {
        error = kShortPathError;
        return false;
    }
    spline.BuildNatural();
    auto path = std::make_unique<PathPolyline>();
    path->Build(spline);
    // The robot keeps the points before segment 1 but the last; the belt the rest.
    const int split = path->GetSegmentStart(1);
    const int robotPoints = split - 1;
    const int beltPoints = path->PointCount() - split;
    // At the starting spacing of 50 the belt needs 2 * 50 + 31 = 131 points after the robot's
    // segment.
    if (robotPoints < 1 || beltPoints < 2 * GetSpacing() + kPathMargin) {
        error = kShortPathError;
        return false;
    }
    mPath = std::move(path);
    return true;
}

bool ConveyorBelt::LoadPath(const std::string& file, std::string& error)
{
    SplinePath spline;
    if (!spline.Load(file)) {
        error = kShortPathError;
        return false;
    }
    return BuildPath(spline, error);
}

FPoint ConveyorBelt::PositionAt(float index) const
{
    const int n = PointCount();
    if (n == 0)
        return FPoint(0.0f, 0.0f);
    const float last = static_cast<float>(n - 1);
    SplinePoint point;
    // Written as a negated test so that NaN takes this branch too; PointAt then receives only
    // indices from 0 up to the last point.
    if (!(index < last))
        point = mPath->GetPoint(n - 1);
    else
        point = mPath->PointAt(std::max(index, 0.0f));
    return FPoint(point.mX, point.mY);
}

float ConveyorBelt::RobotProgress() const
{
    return mRobot ? mRobot->mProgress : 0.0f;
}

// --- Movement ---

void ConveyorBelt::Update()
{
    Station::Update();
    // Movement comes before the items' own updates, so each item updates at its position for this
    // tick.
    MoveItems();
    for (size_t i = 0; i < mItems.size(); ++i)
        mItems[i]->Update();
}

void ConveyorBelt::MoveItems()
{
    const int count = static_cast<int>(mItems.size());
    if (count == 0)
        return;
    const int n = PointCount(), spacing = GetSpacing();
    // The most downstream item that has room; those below it are packed.
    int first = -1;
    // The last item is measured against the path's end, the others against their downstream
    // neighbour. Items below the one found stay where they are, which keeps a packed queue still
    // while the ones above close up.
    for (int i = count - 1; i >= 0 && first < 0; --i) {
        const int limit = i == count - 1 ? n - 1 : mItems[size_t(i) + 1]->mOwnerTag;
        if (limit - mItems[size_t(i)]->mOwnerTag > spacing)
            first = i;
    }
    // Goes upstream so that each limit is the neighbour's index after its move. With 400 points
    // and spacing 50, a last item at 345 would reach 353, is cut back to 400 - 50 = 350 and rests
    // there.
    for (int i = first; i >= 0; --i) {
        Item* item = mItems[size_t(i)].Get();
        const int limit = i == count - 1 ? n : mItems[size_t(i) + 1]->mOwnerTag;
        // The cast drops any fraction of the speed: 8.9 moves 8 points, and a speed below 1 moves
        // nothing.
        int index = item->mOwnerTag + static_cast<int>(mSpeed);
        if (limit - index < spacing)
            index = limit - spacing;
        // An item closer than the spacing to its neighbour is pushed back, but not past the belt's
        // start.
        index = std::max(index, 0);
        const FPoint at = PositionAt(static_cast<float>(index));
        item->SetXY(at.mX, at.mY);
        item->mOwnerTag = index;
    }
}

bool ConveyorBelt::CanAddItem() const
{
    if (mItems.empty())
        return true;
    const int spacing = GetSpacing();
    // Either test is enough. With 400 points and spacing 50, a last item below 300 admits another
    // even if the newest stands short of 50; MoveItems then holds the newcomer at point 0 until
    // the gap opens.
    return mItems.front()->mOwnerTag >= spacing || mItems.back()->mOwnerTag < PointCount() - 2 * spacing;
}

void ConveyorBelt::AddItem(Item* item)
{
    // Index 0 belongs at the front of the ascending list. Room is not checked here, so ask
    // CanAddItem first.
    mItems.insert(mItems.begin(), RefHandle<Item>(item));
    mDrawOrder.push_back(item);
    item->SetDisplayName("belt", "");
    const FPoint at = PositionAt(0.0f);
    item->SetXY(at.mX, at.mY);
    item->mOwnerTag = 0;
}

// --- Drops ---

int ConveyorBelt::NearestSampledPoint(const FPoint& point, float* outDistanceSquared) const
{
    int nearest = -1;
    float best = kNoDistance;
    // Up to 19 points at the end may go unsampled: with 410 points the last one tried is 400. On
    // equal distances the more upstream point stays.
    for (int i = 0; i < PointCount(); i += kDropSearchStep) {
        const float d = DistanceSquared(point, mPath->GetPoint(i));
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    *outDistanceSquared = best;
    return nearest;
}

bool ConveyorBelt::FindDropPoint(const FPoint& point, float* outDistanceSquared)
{
    float d = 0.0f;
    const int nearest = NearestSampledPoint(point, &d);
    if (!mItems.empty()) {
        Item* last = mItems.back().Get();
        // Past the last item nothing can be inserted, only combined, so near the end the distance
        // to that item decides, even for a point right on the path. With 600 points, a last item
        // at 420 and a drop near 500, 420 + 200 reaches 600 and this rule applies.
        if (last->mOwnerTag < nearest && last->mOwnerTag + kEndZone >= PointCount()) {
            const float toLast = last->DistanceSquaredTo(point);
            if (!(toLast < kEndDropRadiusSquared))
                return false;
            *outDistanceSquared = toLast;
            return true;
        }
    }
    if (nearest < 0 || !(d < kDropRadiusSquared))
        return false;
    *outDistanceSquared = d;
    return true;
}

bool ConveyorBelt::CanAcceptItem(Item* item, float* outDistanceSquared)
{
    if (!item->CanPlaceOnBelt())
        return false;
    const FPoint position = item->GetPosition();
    if (FindDropPoint(position, outDistanceSquared))
        return true;
    // The anchor is a second chance, tried only when it differs from the position just tested.
    const FPoint anchor = item->GetAnchorPoint();
    return !(anchor == position) && FindDropPoint(anchor, outDistanceSquared);
}

bool ConveyorBelt::DropItem(Item* item, bool testOnly, RefHandle<Item>* handBack)
{
    if (!item->CanPlaceOnBelt())
        return false;
    const FPoint position = item->GetPosition();
    const FPoint anchor = item->GetAnchorPoint();
    // The anchor pass may only combine or swap; inserting waits for the pass at the item's
    // position. When the two points are equal, the first pass may do everything and the second is
    // skipped.
    const bool atPosition = anchor == position;
    if (DropItemAt(item, testOnly, handBack, anchor, atPosition))
        return true;
    return !atPosition && DropItemAt(item, testOnly, handBack, position, true);
}

// Kept whole: the neighbours, the combine candidate and the gap rule read
// as one decision about a single drop point.
bool ConveyorBelt::DropItemAt(Item* item, bool testOnly, RefHandle<Item>* handBack, const FPoint& point,
                              bool insertAllowed)
{
    float d = 0.0f;
    int a = NearestSampledPoint(point, &d);
    if (a < 0 || !(d < kDropRadiusSquared))
        return false;
    // The list ascends, so this stops at the first item at or beyond the drop point, and
    // everything before it lies upstream.
    size_t ahead = 0;
    while (ahead < mItems.size() && mItems[ahead]->mOwnerTag < a)
        ++ahead;
    const bool hasAhead = ahead < mItems.size();
    const bool hasBehind = ahead > 0;
    const size_t behind = ahead - 1; // meaningful only with hasBehind

    // The combine candidate: Ahead, then Behind when it is nearer.
    size_t candidate = mItems.size();
    float candidateDistance = kNoCandidate;
    if (hasAhead && mItems[ahead]->OverlapsItem(*item, 0)) {
        candidate = ahead;
        candidateDistance = mItems[ahead]->DistanceSquaredTo(point);
    }
    // Ahead wins a tie, as Behind must be strictly nearer. When Ahead does not overlap, the start
    // value lets Behind win at any distance under 1000 px.
    if (hasBehind && mItems[behind]->OverlapsItem(*item, 0) && mItems[behind]->DistanceSquaredTo(point) < candidateDistance)
        candidate = behind;

    // The gap rule.
    const int spacing = GetSpacing();
    const int aheadIndex = hasAhead ? mItems[ahead]->mOwnerTag : kNoAheadIndex;
    // Moves the drop upstream to a full gap: with Ahead at 120 and spacing 50, a drop at 100
    // becomes 70. Close to the start this can go negative, which the final test refuses.
    if (aheadIndex - a < spacing)
        a = aheadIndex - spacing;
    if (!hasBehind) {
        // The robot's progress limits the insert from upstream. With spacing 50 and Ahead at 120,
        // a progress of 80 leaves 40 points and forbids it; a progress of 60 leaves 60, and a drop
        // at 55 moves to 60.
        const float progress = RobotProgress();
        if (static_cast<float>(a) < progress) {
            if (static_cast<float>(aheadIndex + spacing) - progress < static_cast<float>(2 * spacing))
                insertAllowed = false;
            else
                a = static_cast<int>(progress);
        }
    } else {
        const int behindIndex = mItems[behind]->mOwnerTag;
        if (a - behindIndex < spacing) {
            if (aheadIndex - behindIndex < 2 * spacing)
                insertAllowed = false;
            else
                a = behindIndex + spacing;
        }
    }

    if (candidate < mItems.size()) {
        Item* target = mItems[candidate].Get();
        // The lesson is asked about the belt item, not the held one, before either a swap or a
        // combine can touch it.
        if (!TutorialAllowsType(target->mType)) {
            if (!testOnly)
                TellLessonRefused(*this);
            return false;
        }
        // A swap needs somewhere to put the belt item, hence the test for handBack.
        if (handBack && LessonKeepsItemsLoose(*item, *target))
            return SwapEntryItem(candidate, item, testOnly, handBack);
        RefHandle<Item> combined;
        if (CombineItemsGlobal(*item, *target, testOnly, combined)) {
            if (!testOnly && combined)
                ReplaceEntryItem(candidate, combined.Get());
            if (handBack) {
                if (testOnly) {
                    *handBack = RefHandle<Item>(target);
                } else {
                    *handBack = combined;
                    // If the combine produced an item, ReplaceEntryItem has already put it in this
                    // entry, so this takes the result off the belt and leaves it with the hand.
                    RemoveEntry(candidate);
                }
            }
            return true;
        }
    }
    // An insert is possible only upstream of every other item, so the new entry becomes the front
    // and the order holds. With 400 points the highest index allowed is 369.
    if (hasBehind || a < 0 || a >= PointCount() - kInsertEndMargin || !insertAllowed)
        return false;
    return InsertItem(item, testOnly, ahead, a);
}

bool ConveyorBelt::InsertItem(Item* item, bool testOnly, size_t before, int index)
{
    // A test succeeds before the lesson is asked, so the real drop can still be refused after a
    // positive test.
    if (testOnly)
        return true;
    if (!TutorialAllowsType(ITEM_TYPE_NONE)) {
        TellLessonRefused(*this);
        return false;
    }
    // Ends the blinking triangle that Draw shows while this counter is above zero.
    mFlashTicks = 0;
    item->mOwnerTag = index;
    const FPoint at = PositionAt(static_cast<float>(index));
    item->SetXY(at.mX, at.mY);
    mItems.insert(mItems.begin() + static_cast<std::ptrdiff_t>(before), RefHandle<Item>(item));
    mDrawOrder.push_back(item);
    item->SetDisplayName("belt", "");
    return true;
}

void ConveyorBelt::ReplaceEntryItem(size_t entry, Item* item)
{
    Item* old = mItems[entry].Get();
    // A combine may return the belt item itself; going on would reset its index to -1 while it is
    // still on the belt.
    if (old == item)
        return;
    // The newcomer inherits index, position and draw slot, so neither list needs sorting. The
    // handle is overwritten last, because it may be the one keeping the old item alive.
    item->mOwnerTag = old->mOwnerTag;
    item->SetXY(old->mX, old->mY);
    old->mOwnerTag = -1;
    std::replace(mDrawOrder.begin(), mDrawOrder.end(), old, item);
    mItems[entry] = RefHandle<Item>(item);
}

bool ConveyorBelt::SwapEntryItem(size_t entry, Item* item, bool testOnly, RefHandle<Item>* handBack)
{
    // Copied before ReplaceEntryItem overwrites the entry's handle, so the item taken survives the
    // exchange.
    RefHandle<Item> taken = mItems[entry];
    *handBack = taken;
    if (testOnly)
        return true;
    ReplaceEntryItem(entry, item);
    item->SetDisplayName("belt", "");
    taken->SetDisplayName("", "belt");
    return true;
}

void ConveyorBelt::RemoveEntry(size_t entry)
{
    // This local handle keeps the item valid while both lists let go of it.
    RefHandle<Item> item = mItems[entry];
    item->mOwnerTag = -1;
    item->SetDisplayName("", "belt");
    mDrawOrder.erase(std::remove(mDrawOrder.begin(), mDrawOrder.end(), item.Get()), mDrawOrder.end());
    mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(entry));
}

size_t ConveyorBelt::FindEntry(const Item* item) const
{
    size_t entry = 0;
    while (entry < mItems.size() && mItems[entry].Get() != item)
        ++entry;
    return entry;
}

// --- Taking ---

size_t ConveyorBelt::ItemIndexAt(int x, int y) const
{
    size_t best = mItems.size();
    bool bestExact = false;
    for (size_t i = 0; i < mItems.size(); ++i) {
        Item* item = mItems[i].Get();
        if (!item->ContainsPoint(x, y))
            continue;
        const bool exact = item->HitTestPixel(x, y);
        // A pixel hit at y 280 beats a mere rectangle hit at y 300. Between equals the larger y
        // wins, matching the draw order, where it is painted later. The first test also keeps
        // mItems[best] from being read while nothing is chosen.
        const bool better = best == mItems.size() || (exact && !bestExact) ||
            (exact == bestExact && item->mY > mItems[best]->mY);
        if (better) {
            best = i;
            bestExact = exact;
        }
    }
    return best;
}

RefHandle<Item> ConveyorBelt::TakeItemAt(int x, int y, bool peekOnly)
{
    const size_t best = ItemIndexAt(x, y);
    // A forbidden item gives an empty handle without a word to the lesson; HandleClick does the
    // telling.
    if (best == mItems.size() || !TutorialAllowsType(mItems[best]->mType))
        return RefHandle<Item>();
    RefHandle<Item> taken = mItems[best];
    if (!peekOnly)
        RemoveEntry(best);
    return taken;
}

bool ConveyorBelt::HandleClick(int x, int y)
{
    // A click on an item the lesson does not let go of takes nothing: the
    // lesson shows that it was refused, and why.
    const size_t at = ItemIndexAt(x, y);
    if (at != mItems.size() && !TutorialAllowsType(mItems[at]->mType))
        TellLessonRefused(*this);
    return false;
}

RefHandle<Item> ConveyorBelt::TakeItem(Item* item)
{
    if (!item || !TutorialAllowsType(item->mType))
        return RefHandle<Item>();
    const size_t entry = FindEntry(item);
    if (entry == mItems.size())
        return RefHandle<Item>();
    RefHandle<Item> taken = mItems[entry];
    RemoveEntry(entry);
    return taken;
}

// Unlike TakeItem, this does not ask the lesson, and the force flag makes no difference.
bool ConveyorBelt::ReleaseItem(Item* item, bool)
{
    const size_t entry = FindEntry(item);
    if (entry == mItems.size())
        return false;
    RemoveEntry(entry);
    return true;
}

void ConveyorBelt::Clear()
{
    mItems.clear();
    mDrawOrder.clear();
}

// --- Planning and power-ups ---

void ConveyorBelt::ReportItems(AvailableItems* available)
{
    for (const RefHandle<Item>& item : mItems)
        available->AddItem(item.Get(), ITEM_TYPE_NONE, nullptr);
}

void ConveyorBelt::GetItems(std::vector<Item*>& items)
{
    for (const RefHandle<Item>& item : mItems)
        items.push_back(item.Get());
}

bool ConveyorBelt::AddPowerupToRandomItem(int kind, int ticks)
{
    // The money power-up needs at least ten items on the belt; other kinds need just one
    // candidate.
    if (kind == POWERUP_MONEY && mItems.size() < size_t(kMoneyMinItems))
        return false;
    std::vector<Item*> candidates;
    for (const RefHandle<Item>& item : mItems)
        if (item->mPowerupCount == 0 && GetItemCoords(item->mType).mAllowPowerup)
            candidates.push_back(item.Get());
    // Also guards the modulo below against a zero count.
    if (candidates.empty())
        return false;
    candidates[RandomNext() % candidates.size()]->AddPowerup(kind, ticks);
    return true;
}

// --- Drawing ---

void ConveyorBelt::Draw(Graphics& g)
{
    if (mDrawsOwnItems)
        DrawItems(g);
    // Blinks in blocks of 20 ticks: shown from 59 to 40, hidden from 39 to 20, shown again from 19
    // to 1.
    if (mFlashTicks > 0 && (mFlashTicks / 20) % 2 == 0 && IMAGE_TRIANGLE) {
        g.PushState();
        g.SetColor(Color(0xFFFF00u, 255));
        g.SetTintImages(true);
        g.DrawImage(IMAGE_TRIANGLE, 420 - IMAGE_TRIANGLE->GetWidth() / 2, 150);
        g.PopState();
    }
}

void ConveyorBelt::SortDrawOrder()
{
    // Stable: items of equal y keep their order, so frames repeat exactly.
    std::stable_sort(mDrawOrder.begin(), mDrawOrder.end(), [](const Item* a, const Item* b) { return a->mY < b->mY; });
}

void ConveyorBelt::DrawItems(Graphics& g)
{
    if (IsBoardPausedInPlay())
        return;
    SortDrawOrder();
    for (Item* item : mDrawOrder) {
        // Worked out before the offset changes, since PowerupDrop reads that same offset. It is
        // taken off again after drawing, or the coins would sink further each frame.
        const int drop = PowerupDrop(*item);
        item->mIconOffsetY += drop;
        item->DrawPlatformScaled(g);
        item->mIconOffsetY -= drop;
    }
    if ((!mRobot || !mRobot->mImage) && IMAGE_TOZZLETRON_MASK)
        g.DrawImage(IMAGE_TOZZLETRON_MASK, 0, 59);
}

int ConveyorBelt::PowerupDrop(const Item& item)
{
    if (item.mPowerupCount <= 0)
        return 0;
    // With mY 200, no icon offset and mPUY -60, the row's top is 140 but may be no higher than
    // 180, so the drop is 40. A row already low enough gives 0 and is not raised.
    const int rowTop = TruncPos(float(item.mIconOffsetY) + item.mY) + GetItemCoords(item.mDisplayType).mPUY;
    return std::max(0, TruncPos(item.mY) - kCoinTopRise - rowTop);
}

void ConveyorBelt::DrawDebugBounds(Graphics& g)
{
    for (Item* item : mDrawOrder)
        item->DrawDebugBounds(g);
}

} // namespace Kova
