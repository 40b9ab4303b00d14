// A counter slot: seating, sliding customers right, the tick with the lost
// customer, and the traffic cone of a closed slot.

#include "game/board/CustomerSlot.h"

#include "game/app/GameQueries.h"
#include "game/app/TozzleProfile.h"
#include "game/board/Board.h"
#include "game/board/Particle.h"
#include "game/board/ParticleMgr.h"
#include "game/board/SoundMgr.h"
#include "game/levels/LevelSettings.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "OruLib/TextUtil.h"

#include <algorithm>
#include <cmath>

namespace Kova {

namespace {

constexpr int kSlideIn = 40;     // the cone stands 40 px left of the customer
constexpr int kConeFoot = 70;    // and 70 px below its position
constexpr int kLostReaction = 200;
constexpr int kConeLandDelay = 15;

int ConeHeight()
{
    Image* cone = IMAGE_TRAFFIC_CONE;
    return cone ? cone->GetHeight() : 0;
}

} // namespace

void CustomerSlot::Init(Board* board, int index, int x, int y)
{
    mBoard = board;
    mIndex = index;
    mX = x;
    mY = y;
    // Dropped without telling the board, unlike Clear, which also calls RemoveCustomer.
    mCustomer.Reset();
    mIdleTicks = mClosedTicks = mClosedElapsed = 0;
}

bool CustomerSlot::SeatCustomer(Customer* customer)
{
    if (mCustomer || !mBoard)
        return false;
    // Only a draw from the queue depends on the queue and the seating limit; a customer passed in
    // skips both checks.
    if (!customer && (mBoard->mQueue.empty() || !mBoard->CanSeatMoreCustomers()))
        return false;
    if (mBoard->GetSettings().mSlideCustomersRight && mIndex != 0) {
        // Closing up the leftmost gap frees slot 0, and the queue's front is seated there instead
        // of here. The nested call does not slide again, as index 0 fails the test above.
        SlideCustomersRight();
        return mBoard->mSlots.front().SeatCustomer(nullptr);
    }
    if (customer) {
        mCustomer = customer;
    } else {
        mCustomer = mBoard->mQueue.front();
        mBoard->mQueue.pop_front();
    }
    mCustomer->SetBasePosition(mX, mY);
    mCustomer->SetBubbleRoomUp(mBubbleRoomUp);
    mBoard->AddSeatedCustomer(mCustomer.Get());
    return true;
}

void CustomerSlot::SlideCustomersRight()
{
    if (!mBoard)
        return;
    std::vector<CustomerSlot>& slots = mBoard->mSlots;
    int j = mIndex;
    // Stops at the leftmost gap, so customers beyond it stay put. With A and B in slots 0 and 1
    // and a call on empty slot 3, j is 2: B goes to 2, A to 1, and slot 0 is left empty.
    for (int i = 0; i < mIndex && i < static_cast<int>(slots.size()); ++i)
        if (!slots[static_cast<size_t>(i)].mCustomer) {
            j = i;
            break;
        }
    j = std::min(j, static_cast<int>(slots.size()) - 1);
    // Runs from right to left so that each target was vacated by the step before; the other way
    // round would overwrite customers still to be moved.
    for (int k = j; k >= 1; --k) {
        CustomerSlot& to = slots[static_cast<size_t>(k)];
        CustomerSlot& from = slots[static_cast<size_t>(k - 1)];
        to.MoveCustomerFrom(from.mCustomer.Get());
        from.mCustomer.Reset();
    }
}

void CustomerSlot::MoveCustomerFrom(Customer* customer)
{
    if (!customer)
        return;
    mCustomer = customer;
    customer->StartSlide(mX, mY);
    customer->SetBubbleRoomUp(mBubbleRoomUp);
}

void CustomerSlot::Update()
{
    if (IsClosed()) {
        // A customer standing here pauses the closing once the cone has fallen: the count stops at
        // 30 and goes on when the slot is empty.
        if (!mCustomer || mClosedElapsed < kConeFallTicks)
            ++mClosedElapsed;
        if (mClosedElapsed > mClosedTicks) {
            mClosedElapsed = mClosedTicks = 0;
            if (mBoard)
                mBoard->RestartSeatTimer();
        }
    }
    if (!mCustomer) {
        ++mIdleTicks;
        return;
    }
    if (mCustomer->mGone) {
        // This second handle keeps the customer alive for the calls below after mCustomer is
        // reset.
        RefHandle<Customer> customer = mCustomer;
        if (!customer->IsOrderComplete(0) && mBoard) {
            mBoard->NotifyMistake(kLostReaction);
            ++mBoard->mLost;
            TozzleProfile* profile = mBoard->GetProfile();
            if (profile && mBoard->GetSettings().mMode == LEVEL_MODE_ADVENTURE)
                profile->AddServedByMood(customer->GetStatsType(), 0);
            PlayGameSound(SOUND_CUSTOMER_LOST);
        }
        // Emptied first, so the slot is already free when RemoveCustomer and
        // ShortenSeatDelayWhenEmpty run.
        mCustomer.Reset();
        if (mBoard)
            mBoard->RemoveCustomer(customer.Get());
        mIdleTicks = 0;
        if (mBoard)
            mBoard->ShortenSeatDelayWhenEmpty();
        return;
    }
    if (!mCustomer->mOrderComplete && mBoard)
        ++mBoard->mWaitingCount;
}

void CustomerSlot::Close(int ticks)
{
    mClosedTicks = ticks;
    mClosedElapsed = 0;
    // Zero or less leaves the slot open, without sounds or sparkles.
    if (ticks <= 0 || !mBoard)
        return;
    mBoard->GetSounds().PlaySound(SOUND_CONE_DROP, kSoundGap);
    mBoard->GetSounds().PlaySoundDelayed(SOUND_CONE_LAND, kConeLandDelay, kSoundGap);
    DropConeSparkles();
}

// Sparkles along the cone's drop, appearing one after another within the
// fall and accelerating like the cone.
void CustomerSlot::DropConeSparkles()
{
    const int h = ConeHeight();
    const int x0 = mX - kSlideIn;
    const float top = static_cast<float>(-h);
    // The two heights cancel out, so the drop is mY + 70: for mY = 330 it is 400 px and gives 80
    // sparkles, one per 5 px.
    const float length = static_cast<float>(mY + kConeFoot - h) - top;
    const int n = std::max(1, static_cast<int>(length / 5));
    for (int i = 0; i < n; ++i) {
        RefHandle<Particle> sparkle(new Particle(PARTICLE_SPARKLE));
        sparkle->mColor = 0xFF8800;
        sparkle->mLifetime = 20;
        sparkle->mX = static_cast<float>(x0 + static_cast<int>(RandomNext() % 20) - 10);
        const float f = static_cast<float>(i) / static_cast<float>(n);
        sparkle->mY = top + length * f * f;
        // A negative age is the wait before appearing. Of 80 sparkles over 400 px, number 40 waits
        // 15 ticks and sits 100 px down, just where Draw has the cone's top edge at tick 15.
        sparkle->mAge = -(i * kConeFallTicks / n);
        mBoard->GetParticleMgr().AddParticle(sparkle.Get());
    }
}

void CustomerSlot::CapClosedTime()
{
    // With 1000 ticks and 100 elapsed the count jumps to 800. Closings of 200 ticks or fewer are
    // untouched, since the limit is then not above 0.
    if (mClosedElapsed > 0 && mClosedElapsed < mClosedTicks - kBlinkTicks)
        mClosedElapsed = mClosedTicks - kBlinkTicks;
}

void CustomerSlot::Clear()
{
    if (!mCustomer)
        return;
    // Held locally for RemoveCustomer, as in Update, but no loss is recorded.
    RefHandle<Customer> customer = mCustomer;
    mCustomer.Reset();
    if (mBoard)
        mBoard->RemoveCustomer(customer.Get());
}

void CustomerSlot::Draw(Graphics& g)
{
    Image* cone = IMAGE_TRAFFIC_CONE;
    if (mClosedElapsed > 0 && cone) {
        const float w = static_cast<float>(cone->GetWidth()), h = static_cast<float>(cone->GetHeight());
        const float x = static_cast<float>(mX) - w / 2 - kSlideIn;
        const float y = static_cast<float>(mY) - h + kConeFoot;
        const int left = mClosedTicks - mClosedElapsed;
        if (mClosedElapsed < kConeFallTicks) {
            const float e = std::pow(static_cast<float>(mClosedElapsed) / kConeFallTicks, 2.0f);
            g.DrawImageFloat(cone, x, -h * (1 - e) + y * e);
        } else if (left > kBlinkTicks - 1 || (left / 20) % 2 == 0) {
            // Blinks in steps of 20 ticks: hidden with 199 to 180 left, shown from 179 to 160, and
            // shown again for the last 20.
            g.DrawImageFloat(cone, x, y);
        }
    }
    if (mCustomer)
        mCustomer->DrawStation(g);
}

void CustomerSlot::DrawCustomerBubble(Graphics& g)
{
    // A separate pass from Draw, so that orders can be painted over the bodies in neighbouring
    // slots too.
    if (mCustomer)
        mCustomer->DrawOrder(g);
}

void CustomerSlot::DrawCustomerMeter(Graphics& g)
{
    if (mCustomer)
        mCustomer->DrawPatience(g);
}

} // namespace Kova
