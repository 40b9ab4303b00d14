// How a customer looks: its five animations over its picture strip, the
// choice of cel by mood, and the body drawn at the counter.

#include "game/board/Customer.h"

#include "game/app/DrawUtils.h"
#include "game/board/CustomerAnim.h"
#include "game/board/CustomerSequences.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/ImageAnim.h"
#include "OruLib/Tween.h"

#include <algorithm>
#include <string>

namespace Kova {

namespace {

constexpr int kDogImage = 335;
constexpr int kAppearLevel = 64;
// Wait ticks between two steps of the complaint tint in GetBodyTint.
constexpr int kComplainCycle = 250;

} // namespace

// All five sequences and the overlay are chosen by mType, so this has to run again whenever the
// type changes, as BecomeType21 does. Without a picture the cel count falls back to 1.
void Customer::RebuildAnimations()
{
    Image* image = ResourceIds::GetImageById(static_cast<ResourceId>(GetImageId()));
    const int cels = image ? image->GetCellCount() : 1;
    const CustomerSequenceStrings& s = GetCustomerSequenceStrings(mType);
    std::string impatient = s.mImpatient;
    if (HasImpatientRest(mType))
        impatient += ",1:100";
    mImpatientAnim = MakeFrameSequence(impatient, ImageAnim::Anim_Loop, 8, 0, cels);
    // The reaction's cel offset is worked out from the finished impatient animation, so that one
    // has to be built first.
    const int reactOffset = GetReactionCelOffset(mType, *mImpatientAnim);
    mReactAnim = MakeFrameSequence(s.mReact, ImageAnim::Anim_Once, 8, reactOffset, cels);
    mIdleAnim = MakeFrameSequence(s.mIdle, ImageAnim::Anim_Loop, 8, 0, cels);
    mMenuAnim = MakeFrameSequence(GetCustomerMenuString(mType), ImageAnim::Anim_Loop, 8, 0, cels);
    mComplainAnim = MakeFrameSequence(s.mComplain, ImageAnim::Anim_Once, 4, 0, cels);
    // For any type but the DogBag this frees an overlay left from before.
    mOverlayAnim.reset(mType == CUSTOMER_DOGBAG ? new CustomerAnim(kDogImage) : nullptr);
}

// A pure query, unlike IsOrderComplete, so drawing may ask it every frame without starting the
// second order. Lines that are not required are ignored, and an empty order with no second order
// counts as done.
bool Customer::IsOrderDone() const
{
    if (mSecondOrderTimer > 0 || !mSecondOrder.empty())
        return false;
    return std::all_of(mOrder.begin(), mOrder.end(),
                       [](const OrderLine& line) { return !line.mRequired || line.IsFilled(); });
}

// The first matching state wins: studying the menu hides a running reaction, and a reaction hides
// a complaint.
CustomerDrawPhase Customer::GetDrawPhase() const
{
    // IsOrderComplete starts the timer at its delay plus mSecondOrderDelay. With 10 and 100 it
    // starts at 110, and the menu phase holds for values from 100 down to 1, so the extra 10 ticks
    // still show the earlier phase.
    if (mSecondOrderTimer > 0 && mSecondOrderTimer <= mSecondOrderDelay)
        return CustomerDrawPhase::Menu;
    if (mReactTimer <= 0) {
        if (mWarnTimer <= 0)
            return CustomerDrawPhase::Idle;
        return IsOrderDone() ? CustomerDrawPhase::ComplaintDone : CustomerDrawPhase::Complaint;
    }
    return mReactDelay > 0 ? CustomerDrawPhase::ReactionDelayed : CustomerDrawPhase::Reaction;
}

int Customer::GetBodyCel() const
{
    if (!mIdleAnim)
        return 0; // left the board: the animations are freed
    switch (GetDrawPhase()) {
    case CustomerDrawPhase::Menu:
        // The difference turns the falling timer into a rising clock: with a delay of 100, timer
        // 100 gives tick 0 and timer 40 gives tick 60.
        return mMenuAnim->GetFrame(mSecondOrderDelay - mSecondOrderTimer);
    case CustomerDrawPhase::Idle:
    case CustomerDrawPhase::ReactionDelayed:
        return mIdleAnim->GetFrame(mAge);
    case CustomerDrawPhase::ComplaintDone:
        return 0;
    case CustomerDrawPhase::Complaint:
        return InComplainPart() ? mComplainAnim->GetFrame(mWarnTimer) : mImpatientAnim->GetFrame(GetImpatientClock());
    case CustomerDrawPhase::Reaction:
        // Pay gives mood 3 or better to a wait below mThresholds[2], so this cel goes with the low
        // moods.
        if (IsOrderDone() && mWaitCounter >= mThresholds[2])
            return GetUnhappyPaidCel(mType);
        return mReactAnim->GetFrame(mReactTimer);
    }
    return 0;
}

// The Ninja fades in as it arrives and out as it leaves; 255 otherwise.
int Customer::GetFadeAlpha() const
{
    if (mType != CUSTOMER_NINJA || mWalk <= 0)
        return 255;
    // Leaving fades over 50 steps of mWalk, arriving over 30. At mWalk 25 while leaving, 25 * 255
    // / 50 = 127, so the alpha is 128.
    const int g = mLeaveTimer > 0 ? 50 : 30;
    const int faded = mWalk * 255 / g;
    return mWalk < g && faded > 0 ? 255 - faded : 255;
}

// The red tint: -1 for none, else the green and blue level.
int Customer::GetBodyTint() const
{
    // Being annoyed outranks the complaint tint. Once the order is done neither applies and the
    // result is -1.
    const bool annoyed = mAnnoyed > 0 && !IsOrderDone();
    if (GetDrawPhase() == CustomerDrawPhase::Complaint && !annoyed) {
        // A wait 600 ticks past the warning makes 2 steps and level 155; from 4 steps on the level
        // stays at 80. The 64-bit subtraction cannot overflow.
        const int steps = static_cast<int>((static_cast<int64_t>(mWaitCounter) - mWarnThreshold) / kComplainCycle);
        return std::clamp(255 - 50 * std::clamp(steps, 0, 10), 80, 255);
    }
    return annoyed ? TweenInt(mAnnoyed, 255, 80, 100) : -1;
}

// CanAcceptItem uses this rectangle as a drop area too, so a change here moves where items can be
// dropped. It is empty when there is no picture or the cel is out of range.
Rect Customer::GetBodyRect() const
{
    Image* image = ResourceIds::GetImageById(static_cast<ResourceId>(GetImageId()));
    const int cel = GetBodyCel();
    if (!image || cel < 0 || cel >= image->GetCellCount())
        return Rect();
    // The Ninja fades in place; other types stand 4 pixels lower for each step of mWalk.
    const int walkY = mWalk != 0 && mType != CUSTOMER_NINJA ? mY + 4 * mWalk : mY;
    const Point body = GetBodyOffset(mType);
    const Rect cell = image->GetCellRect(cel);
    return Rect(mX + body.mX - 160, walkY + body.mY + 8, cell.mWidth, cell.mHeight);
}

void Customer::Draw(Graphics& g)
{
    Image* image = ResourceIds::GetImageById(static_cast<ResourceId>(GetImageId()));
    const Rect bodyRect = GetBodyRect();
    int x = bodyRect.mX;
    int y = bodyRect.mY;
    const int cel = GetBodyCel();
    // The shake is added here and not in GetBodyRect, so the drop area stays still while the
    // figure trembles.
    if (GetDrawPhase() == CustomerDrawPhase::Complaint) {
        x += mShakeX;
        y += mShakeY;
    }
    const int alpha = GetFadeAlpha();
    const int tint = GetBodyTint();
    Graphics tinted(g);
    // Tint and fade share one colour, because a second SetColor would replace the first.
    if (tint >= 0 || alpha < 255) {
        tinted.SetTintImages(true);
        tinted.SetColor(tint >= 0 ? Color(255, tint, tint, alpha) : Color(255, 255, 255, alpha));
    }
    if (image && cel >= 0 && cel < image->GetCellCount())
        DrawImageCelWithGlow(tinted, image, x, y, image->GetCellRect(cel), GetAppearAlpha(kAppearLevel),
                             mHighlighted || mHighlightFadeTicks > 0);
    if (mOverlayAnim)
        mOverlayAnim->DrawForCustomer(tinted, *this, x, y);
    // Steam is drawn last and with the untinted g, so it lies over the body and does not turn red
    // with it.
    if (IsImpatient(false))
        DrawSteam(g);
}

void Customer::DrawSteam(Graphics& g) const
{
    Image* steam = IMAGE_BOILINGPOTANIM_BOILSTEAM;
    if (!steam || steam->GetCellCount() <= 0)
        return;
    const FPoint head = GetHeadPoint(true);
    // The steam changes cel every 6 ticks of mAge. The cel is centred on the head and its bottom
    // edge sits 15 pixels below the head point.
    const Rect cel = steam->GetCellRect((mAge / 6) % steam->GetCellCount());
    g.DrawImage(steam, static_cast<int>(head.mX) - cel.mWidth / 2, static_cast<int>(head.mY) + 15 - cel.mHeight, cel);
}

} // namespace Kova
