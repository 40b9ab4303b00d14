// What a customer shows above and below itself: its order laid out in the
// speech bubble (served copies grey, a check mark when a line is done), the
// paid bubble with stars or the service sign and the tip, the DogBag's
// thought bubble with its bag, and the patience meter with hearts, stars and
// the AllHappy ice.

#include "game/board/Customer.h"

#include "game/app/BuildSwitches.h"
#include "game/app/MyApp.h"
#include "game/app/NumberFormats.h"
#include "game/board/Board.h"
#include "game/board/OrderLineLayout.h"
#include "game/items/Item.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "KovaAppFramework/graphics/CalcBoundsImage.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/Transform.h"
#include "KovaAppFramework/resources/GameStrings.h"

#include <algorithm>
#include <utility>

namespace Kova {

namespace {

constexpr int kCenterX = 84;
constexpr int kNoMainDish = 99;

// Lower ranks are preferred as the main dish of a three- or four-line order.
int MainDishRank(int type)
{
    switch (type) {
    case 246: case 250: case 252: return 0; // breakfast, clown plate, dinner
    case 256: return 1;                     // pizza
    case 259: return 2;                     // snack
    case 247: case 257: return 3;           // breakfast sandwich, sandwich
    case 258: case 260: case 128: case 129: case 130: case 150: case 151: case 152: return 4;
    case 248: case 251: return 5;           // breakfast side, dessert
    default: return kNoMainDish;
    }
}

// A line of n units is drawn as n copies stepping 8 left and 4 up: its rectangle grows to match.
Rect GrowForCopies(Rect r, int n)
{
    const int k = std::max(0, n - 1);
    return Rect(r.mX - 8 * k, r.mY - 4 * k, r.mWidth + 8 * k, r.mHeight + 4 * k);
}

FPoint GrownOffset(Item& item, int n)
{
    const int k = std::max(0, n - 1);
    const FPoint o = item.GetRectOffset();
    return FPoint(o.mX + 8.0f * k, o.mY + 4.0f * k);
}

struct Placement
{
    Rect mRect;     // count-grown rectangle
    FPoint mOffset; // count-grown offset
};

Placement Measure(OrderLine& line)
{
    return {GrowForCopies(line.mItem->GetRect(), line.mWanted), GrownOffset(*line.mItem, line.mWanted)};
}

void Place(OrderLine& line, float x, float y) { line.mItem->SetXY(x, y); }

void PlaceOne(OrderLine& a)
{
    const Placement p = Measure(a);
    Place(a, p.mOffset.mX + kCenterX - p.mRect.mWidth / 2, p.mOffset.mY + 42 - p.mRect.mHeight / 2);
}

void PlaceTwo(OrderLine& a, OrderLine& b, int rowY)
{
    const Placement p0 = Measure(a), p1 = Measure(b);
    const int sum = p0.mRect.mWidth + p1.mRect.mWidth;
    const int w = std::min(sum + 10, 158);
    const int left = kCenterX - w / 2;
    int y0 = rowY, y1 = rowY;
    if (sum >= 159 && b.mWanted == 1) {
        y0 = 32; // too wide for one row: staggered
        y1 = 60;
    }
    Place(a, p0.mOffset.mX + left, float(y0));
    Place(b, p1.mOffset.mX + left + w - p1.mRect.mWidth, float(y1));
}

void PlaceThreeAroundMain(OrderLine* lines)
{
    const Placement p0 = Measure(lines[0]), p1 = Measure(lines[1]), p2 = Measure(lines[2]);
    Place(lines[0], 30, 40.0f - p0.mRect.mHeight + p0.mOffset.mY);
    Place(lines[1], 130, 40.0f - p1.mRect.mHeight + p1.mOffset.mY);
    Place(lines[2], kCenterX, 78.0f - p2.mRect.mHeight + p2.mOffset.mY);
}

// A column of the 2 x 2 grid: a lower item reaching up into the upper one moves both apart.
void SpreadColumn(OrderLine& upper, OrderLine& lower, int x)
{
    Place(upper, float(x), 35);
    Place(lower, float(x), 75);
    const Rect a = GrowForCopies(upper.mItem->GetDisplayRect(), upper.mWanted);
    const Rect b = GrowForCopies(lower.mItem->GetDisplayRect(), lower.mWanted);
    if (b.mY >= a.mY + 35)
        return;
    const int o = b.mY - a.mY - 35;
    Place(upper, float(x), float(35 + (2 * o) / 3));
    Place(lower, float(x), float(75 - o / 3));
}

// Our pictures of tall dishes and cups stand higher than the rows of a
// several-line order leave room for, and the copies of a line step upwards:
// a layout whose top reaches above the bubble picture's top edge (y 0) is
// moved down as a whole until it starts there, so that no item stands above
// the bubble. Lower edges may hang over the tail, as the rows are laid out.
void KeepBelowBubbleTop(OrderLine* lines, int n)
{
    int top = 0;
    for (int i = 0; i < n; ++i)
        if (lines[i].mItem && !lines[i].mSeparate)
            top = std::min(top, GrowForCopies(lines[i].mItem->GetRect(), lines[i].mWanted).mY);
    if (top >= 0)
        return;
    for (int i = 0; i < n; ++i)
        if (lines[i].mItem && !lines[i].mSeparate)
            Place(lines[i], lines[i].mItem->mX, lines[i].mItem->mY - float(top));
}

// The thought bubble's inside in speech bubble coordinates, where the bag is laid out.
Rect ThoughtBubbleInsideInBubble()
{
    Rect r = kThoughtBubbleInside;
    r.mX += kThoughtBubbleDX - kSpeechBubbleDX;
    r.mY += kThoughtBubbleDY - kSpeechBubbleDY;
    return r;
}

} // namespace

// --- Layout ---

void Customer::LayoutOrder()
{
    mBubbleGrowUp = 0;
    int n = static_cast<int>(mOrder.size());
    bool rearrange = true;
    int largestTop = 0;
    int main = -1, mainRank = kNoMainDish;
    for (int i = 0; i < n; ++i) {
        OrderLine& line = mOrder[size_t(i)];
        if (!line.mItem)
            return;
        rearrange = rearrange && line.mItem->mAllowRearrange;
        if (mType == CUSTOMER_DOGBAG && i == n - 1) {
            Place(line, 0, 140); // the bag, in the thought bubble
            line.mSeparate = true;
            line.mRequired = false;
            FitOrderLines(&line, 1, {{{0}}}, ThoughtBubbleInsideInBubble());
            --n;
            break;
        }
        largestTop = std::max(largestTop, line.mItem->GetTopOffset() + 4 * line.mWanted);
        const int rank = MainDishRank(line.mItem->mType);
        if (rank != kNoMainDish && rank <= mainRank) {
            main = i;
            mainRank = rank;
        }
    }
    const int rowY = largestTop < 60 ? 60 : std::min(largestTop, 75);
    OrderLine* lines = mOrder.data();
    switch (n) {
    case 1:
        PlaceOne(lines[0]);
        break;
    case 2:
        PlaceTwo(lines[0], lines[1], rowY);
        break;
    case 3:
        if (main >= 0) {
            std::swap(lines[main], lines[2]);
            PlaceThreeAroundMain(lines);
        } else {
            for (int i = 0; i < 3; ++i)
                Place(lines[i], float(40 + 45 * i), float(rowY));
        }
        break;
    case 4:
        if (main >= 0 && rearrange)
            std::swap(lines[main], lines[3]);
        SpreadColumn(lines[0], lines[2], 48);
        SpreadColumn(lines[1], lines[3], 115);
        break;
    default:
        break; // more than four lines: the rows below
    }
    KeepBelowBubbleTop(lines, n);
    // Our dishes are drawn larger than the bubble's rows were made for: an
    // order of several big dishes would shrink until its size badges read
    // as specks, so its bubble grows upward instead.
    mBubbleGrowUp =
        FitOrderLines(lines, n, OrderRowChoices(n, main >= 0), kSpeechBubbleInside, {mBubbleRoomUp}).mUp;
}

void Customer::PlaceOrderItems()
{
    LayoutOrder();
    // Another order may keep the served state the cached picture is keyed by.
    mBubbleCacheImage.reset();
    mBubbleCacheKey = 0;
    const int rise = GetBubbleRise(), shift = GetBubbleShift();
    for (OrderLine& line : mOrder)
        if (line.mItem)
            line.mItem->SetXY(line.mItem->mX + kSpeechBubbleDX + (line.mSeparate ? 0 : shift),
                              line.mItem->mY + kSpeechBubbleDY - (line.mSeparate ? 0 : rise));
}

void Customer::SetBubbleRoomUp(int room)
{
    if (room == mBubbleRoomUp)
        return;
    mBubbleRoomUp = room;
    if (!mOrder.empty())
        PlaceOrderItems();
}

int Customer::GetBubbleRise() const { return mBoard ? Board::OrderBubbleRise(int(mBoard->mSlots.size())) : 0; }

int Customer::GetBubbleShift() const
{
    return mBoard ? Board::OrderBubbleShift(int(mBoard->mSlots.size()), mType) : 0;
}

int Customer::GetMeterDrop() const { return mBoard ? Board::PatienceMeterDrop(int(mBoard->mSlots.size())) : 0; }

// --- The order layer ---

Point Customer::GetDrawAnchor() const
{
    return Point(mX, mType == CUSTOMER_NINJA ? mY : mY + 4 * mWalk);
}

bool Customer::IsPaidContentShown() const { return mPrice > 0 && mLeaveTimer > 20; }

void Customer::DrawOrder(Graphics& g)
{
    mShowBagBubble = false;
    if (IsWalkingIn())
        return;
    Graphics faded(g);
    ApplyFade(faded);
    const Point at = GetDrawAnchor();
    DrawBagBubble(faded, at.mX, at.mY);
    const int bubbleX = at.mX + kSpeechBubbleDX + GetBubbleShift(), bubbleY = at.mY + kSpeechBubbleDY - GetBubbleRise();
    if (IsLowDetailBuild())
        DrawCachedBubble(faded, at.mX, at.mY, bubbleX, bubbleY);
    else
        DrawOrderBubble(faded, at.mX, at.mY, bubbleX, bubbleY);
    DrawFlyingPieces(faded, at.mX, at.mY);
}

void Customer::ApplyFade(Graphics& g) const
{
    const int alpha = GetFadeAlpha();
    if (alpha >= 255)
        return;
    g.SetTintImages(true);
    g.SetColor(Color(255, 255, 255, alpha));
}

void Customer::DrawOrderBubble(Graphics& g, int x, int y, int bubbleX, int bubbleY)
{
    Image* bubble = IsBubbleAngry() ? IMAGE_SPEECHBUBBLE_BAD : IMAGE_SPEECHBUBBLE_PERFECT;
    // The paid content is laid out for the bubble's own size.
    if (bubble)
        DrawSpeechBubble(g, bubble, bubbleX, bubbleY, IsPaidContentShown() ? 0 : mBubbleGrowUp);
    if (IsPaidContentShown()) {
        // The paid content keeps its place in the bubble, raised or moved right or not.
        DrawPaidBubble(g, bubbleX - kSpeechBubbleDX, bubbleY - kSpeechBubbleDY, bubbleX, bubbleY);
        return;
    }
    Graphics moved(g);
    moved.Translate(x, y);
    for (OrderLine& line : mOrder)
        if (line.mShown && !line.mSeparate && line.mItem)
            DrawLineCopies(moved, line);
}

bool Customer::IsBubbleAngry() const
{
    const int warn = IsImpatient(false) ? mWarnThreshold * 3 / 4 : mWarnThreshold;
    return mWaitCounter >= warn && !mRelaxBubble;
}

int Customer::GetBubbleStateKey() const
{
    int key = IsBubbleAngry() ? 2 : 1;
    if (IsPaidContentShown())
        key += 4;
    for (const OrderLine& line : mOrder) {
        if (!line.mShown || line.mSeparate || !line.mItem)
            continue;
        if (line.mItem->IsHighlightedOrBrightened() || line.mItem->IsHighlighted())
            return 0;
        key = (key << 3) | (line.mServed - static_cast<int>(line.mFlying.size()));
    }
    return key;
}

void Customer::DrawCachedBubble(Graphics& g, int x, int y, int bubbleX, int bubbleY)
{
    CalcBoundsImageEx bounds;
    DrawOrderBubble(*bounds.mGraphics, x, y, bubbleX, bubbleY);
    const int key = GetBubbleStateKey();
    if (key == 0 || !bounds.mHasBounds) {
        DrawOrderBubble(g, x, y, bubbleX, bubbleY);
        return;
    }
    if (key != mBubbleCacheKey || !mBubbleCacheImage) {
        const Rect box = bounds.GetBoundsRect();
        mBubbleCacheImage = std::make_unique<MemoryImage>();
        mBubbleCacheImage->Create(box.mWidth, box.mHeight);
        Graphics into(mBubbleCacheImage.get());
        into.Translate(-box.mX, -box.mY);
        DrawOrderBubble(into, x, y, bubbleX, bubbleY);
        mBubbleCacheX = box.mX - bubbleX;
        mBubbleCacheY = box.mY - bubbleY;
        mBubbleCacheKey = key;
    }
    g.DrawImage(mBubbleCacheImage.get(), bubbleX + mBubbleCacheX, bubbleY + mBubbleCacheY);
}

void Customer::DrawLineCopies(Graphics& g, OrderLine& line)
{
    DrawOrderLine(g, line, line.mServed - static_cast<int>(line.mFlying.size()));
}

void Customer::DrawFlyingPieces(Graphics& g, int x, int y)
{
    Graphics moved(g);
    moved.Translate(x, y);
    for (OrderLine& line : mOrder) {
        if (!line.mShown || (line.mSeparate && !mShowBagBubble))
            continue;
        for (FlyingPiece& piece : line.mFlying) {
            // A piece shrinks on its way to a line drawn smaller.
            const float t = 1.0f - float(piece.mTimer) / 10.0f;
            const float s = 1.0f + (line.mScale - 1.0f) * std::clamp(t, 0.0f, 1.0f);
            Graphics scaled(moved);
            if (s != 1.0f)
                scaled.PushScaleAbout(s, s, piece.mItem->mX, piece.mItem->mY);
            piece.mItem->Draw(scaled);
        }
    }
}

// --- The paid bubble ---

namespace {

struct MoodLook
{
    uint32_t mText;
    uint32_t mOutline;
    Image* const* mStar;
};

MoodLook LookOfMood(int mood)
{
    switch (mood) {
    case 1:
    case 2: return {0x7D0202, 0xEEC5C4, &IMAGE_RED_STAR};
    case 3: return {0x885716, 0xFCFFD2, &IMAGE_YELLOW_STAR};
    case 4: return {0x00811E, 0x00F723, &IMAGE_GREEN_STAR};
    case 5: return {0x025215, 0x00F723, &IMAGE_GREEN_STAR};
    default: return {0xFFFFFF, 0x000000, &IMAGE_GREEN_STAR};
    }
}

struct ServiceSign
{
    Image* const* mImage;
    int mDX, mDY;
};

} // namespace

void Customer::DrawPaidBubble(Graphics& g, int x, int y, int bubbleX, int bubbleY)
{
    const int alpha = mType == CUSTOMER_NINJA && mLeaveTimer > 0 && mWalk > 0 && mWalk < 50 ? 255 - mWalk * 255 / 50
                                                                                              : 255;
    if (gLocalize)
        DrawMoodText(g, x, y);
    else
        DrawServiceSign(g, bubbleX, bubbleY);
    if (mTip != 0)
        DrawTipAmount(g, mTip, x, y + 30, alpha);
}

// The plain small font: the outlined one is made for light text, and drawn
// dark its rims run together ("Tip" read as "Tp").
void DrawTipAmount(Graphics& g, int tip, int cx, int y, int alpha)
{
    Font* font = FONT_SMALL_PLUS;
    if (!font)
        return;
    g.SetFont(font);
    g.SetColor(Color(0, 0, 0, alpha));
    const DualString text = GameStrings::Format(StringId::kTipAmount, FormatMoney(tip, true));
    g.DrawString(text, cx - font->StringWidth(text) / 2, y);
}

void Customer::DrawMoodText(Graphics& g, int x, int y) const
{
    const MoodLook look = LookOfMood(mMood);
    const int index = StringId::MoodWord(mMood);
    if (Font* font = FONT_MEDIUM_OUTLINE2) {
        font->SetLayerColor("Outline", Color(look.mOutline));
        g.SetFont(font);
        g.SetColor(Color(look.mText));
        const int dx = GameStrings::GetInt(index, "dx", 0), dy = GameStrings::GetInt(index, "dy", 0);
        g.DrawStringWrapped(Rect(x - 80 + dx, y - 40 + dy, 160, 0), GameStrings::Get(index), 17, 0);
    }
    Image* star = *look.mStar;
    if (!star || mMood <= 0)
        return;
    const int w = star->GetWidth();
    int sx = x - (mMood + mMood * w - 1) / 2;
    for (int i = 0; i < mMood; ++i, sx += w + 1)
        g.DrawImage(star, sx, y);
}

void Customer::DrawServiceSign(Graphics& g, int bubbleX, int bubbleY) const
{
    static const ServiceSign kSigns[] = {{&IMAGE_SERVICE_1, 51, 17},
                                         {&IMAGE_SERVICE_2, 49, 7},
                                         {&IMAGE_SERVICE_3, 49, 8},
                                         {&IMAGE_SERVICE_4, 44, 7},
                                         {&IMAGE_SERVICE_5, 36, 7}};
    if (mMood < 1 || mMood > 5)
        return;
    const ServiceSign& sign = kSigns[mMood - 1];
    if (*sign.mImage)
        g.DrawImage(*sign.mImage, bubbleX + sign.mDX, bubbleY + sign.mDY);
}

// --- The DogBag's thought bubble ---

bool Customer::IsBagBubbleShown() const
{
    const OrderLine& bag = mOrder.back();
    if (bag.IsFilled() || mAge >= 110)
        return true;
    return mAge > 50 && ((mAge - 50) / 15) % 2 == 0;
}

void Customer::DrawBagBubble(Graphics& g, int x, int y)
{
    if (mOrder.empty() || !mOrder.back().mSeparate || !mOrder.back().mShown || IsPaidContentShown())
        return;
    if (!IsBagBubbleShown())
        return;
    mShowBagBubble = true;
    if (IMAGE_THOUGHTBUBBLE)
        g.DrawImage(IMAGE_THOUGHTBUBBLE, x + kThoughtBubbleDX, y + kThoughtBubbleDY);
    if (!mOrder.back().mItem)
        return;
    Graphics moved(g);
    moved.Translate(x, y);
    DrawLineCopies(moved, mOrder.back());
}

// --- The patience meter ---

Customer::PatienceBand Customer::GetPatienceBand() const
{
    if (mChallenge)
        return {GetMood(), 0, mThresholds[4]};
    const int mood = GetMood();
    const int hi = mThresholds[size_t(5 - mood)];
    const int lo = mood == 5 ? 0 : mThresholds[size_t(4 - mood)];
    return {mood, lo, hi};
}

float Customer::GetPatienceFill() const
{
    const PatienceBand band = GetPatienceBand();
    const int64_t span = std::max<int64_t>(1, int64_t(band.mHigh) - band.mLow);
    const int64_t left = std::clamp<int64_t>(int64_t(band.mHigh) - mWaitCounter, 0, span);
    return std::clamp(float(left) / float(span), 0.0f, 1.0f);
}

int Customer::GetShownHearts() const
{
    const int h = mAnnoyed >= 100 ? (mHeartCount + 1) / 2 : mHeartCount;
    return std::clamp(h, 1, 6);
}

void Customer::DrawPatience(Graphics& g)
{
    if (IsWalkingIn())
        return;
    Graphics faded(g);
    ApplyFade(faded);
    const Point at = GetDrawAnchor();
    const int x = at.mX, y = at.mY + GetMeterDrop();
    Image* widget = mAnnoyed >= 100 ? IMAGE_PATIENCE_WIDGET_ANNOY : IMAGE_PATIENCE_WIDGET;
    if (widget)
        faded.DrawImage(widget, x - 26, y + 55);
    DrawPatienceBar(faded, x, y, GetShownHearts());
    const bool allHappy = mBoard && mBoard->mAllHappyTimer > 0;
    if ((mWaitCounter < mThresholds[4] || allHappy || mRobotReserved) && IMAGE_PATIENCE_STAR)
        for (int i = 0; i < GetMood(); ++i)
            faded.DrawImage(IMAGE_PATIENCE_STAR, x - 25 + 15 * i, y + 57);
    if (allHappy)
        DrawIce(faded, x, y, mBoard->mAllHappyTimer);
}

void Customer::DrawPatienceBar(Graphics& g, int x, int y, int hearts) const
{
    const int f = hearts;
    if (Image* base = IMAGE_PATIENCE_BAR_BASE)
        g.DrawImageCell(base, x - 24, y + 75, f - 1);
    if (Image* bar = IMAGE_PATIENCE_BAR; bar && f - 1 < bar->GetCellCount()) {
        Rect cel = bar->GetCellRect(f - 1);
        cel.mWidth = std::min(cel.mWidth, static_cast<int>((12 * f + 2) * GetPatienceFill()));
        if (cel.mWidth > 0)
            g.DrawImage(bar, x - 23, y + 77, cel);
    }
    if (Image* notches = IMAGE_PATIENCE_BAR_NOTCHES; notches && f > 1)
        g.DrawImageCell(notches, x - 12, y + 77, f - 2);
}

void Customer::DrawIce(Graphics& g, int x, int y, int timer) const
{
    Image* ice = IMAGE_PATIENCE_ICE;
    if (!ice)
        return;
    if (mIceZoom > 0) {
        const float scale = float(mIceZoom) / 50.0f * 4.0f + 1.0f;
        Transform2D t;
        t.Scale(scale, scale);
        g.DrawImageTransformFloat(ice, t, float(x - 33) + ice->GetWidth() / 2.0f,
                                  float(y + 48) + ice->GetHeight() / 2.0f);
        return;
    }
    if (timer > 200 || (timer / 20) % 2 == 0)
        g.DrawImage(ice, x - 33, y + 47);
}

} // namespace Kova
