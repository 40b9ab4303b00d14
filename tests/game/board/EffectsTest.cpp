// The play area's small effects: item flights, particles and their manager,
// floating texts, fizz bubbles and speech-bubble texts.

#include "game/board/BubbleSystem.h"
#include "game/board/BubbleText.h"
#include "game/board/FloatingText.h"
#include "game/board/ItemFlyMgr.h"
#include "game/board/Particle.h"
#include "game/board/ParticleMgr.h"
#include "game/items/Item.h"

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace Kova;

TEST(ItemFlyMgrTest, DurationFollowsTheDistance)
{
    // The expected ticks fit the distance divided by AddFlight's last argument, cut to a whole
    // number and held between 3 and 10. With 10, a distance of 57 gives 5.7 and so 5, 25 gives 2
    // and is raised to 3, and 400 gives 40 and is capped at 10.
    const std::pair<float, int> cases[] = {{25, 3}, {57, 5}, {400, 10}, {0, 3}, {99, 9}};
    for (const auto& [distance, ticks] : cases) {
        ItemFlyMgr flights;
        RefHandle<Item> item(new Item(ItemType(5)));
        ItemFlight* flight = flights.AddFlight(item.Get(), FPoint(10, 10), FPoint(10 + distance, 10), 10);
        EXPECT_EQ(flight->mDuration, ticks) << distance;
        // The game already sees the item where it lands.
        EXPECT_EQ(item->mX, 10 + distance);
        for (int t = 1; t < ticks; ++t)
            flights.Update();
        EXPECT_TRUE(flights.IsFlying(item.Get())) << distance;
        flights.Update();
        EXPECT_FALSE(flights.IsFlying(item.Get())) << distance;
    }
}

TEST(ItemFlyMgrTest, TwoFlightsOfOneItemAndClear)
{
    // The first flight covers 30 and ends after 3 ticks, the second covers 100 and needs 10. After
    // three updates one flight is left, and the item has to count as flying for as long as that
    // one runs.
    ItemFlyMgr flights;
    RefHandle<Item> item(new Item(ItemType(5)));
    flights.AddFlight(item.Get(), FPoint(0, 0), FPoint(30, 0), 10);
    ItemFlight* second = flights.AddFlight(item.Get(), FPoint(0, 0), FPoint(100, 0), 10);
    // The item already stands at its landing place, so a new rest position has to move it at once.
    second->SetRestPosition(FPoint(100, 20));
    EXPECT_EQ(item->mY, 20.0f);
    for (int t = 0; t < 3; ++t)
        flights.Update();
    EXPECT_EQ(flights.GetFlightCount(), 1u);
    EXPECT_TRUE(flights.IsFlying(item.Get()));
    flights.Clear();
    EXPECT_FALSE(flights.IsFlying(item.Get()));
    EXPECT_EQ(item->mX, 100.0f);
    // The one reference left is the test's own handle; both flights have released theirs.
    EXPECT_EQ(item->mRefCount, 1);
}

// Counts the pause calls it gets.
class CountingParticle : public Particle
{
public:
    CountingParticle() : Particle(PARTICLE_MOVER) {}
    void SetPaused(bool paused) override { mPauses.push_back(paused); }
    std::vector<bool> mPauses;
};

TEST(ParticleMgrTest, DelayedParticleStartsLateAndDiesOnTime)
{
    ParticleMgr manager;
    RefHandle<Particle> p(new Particle(PARTICLE_MOVER));
    p->mAge = -10;
    p->mLifetime = 70;
    p->mVX = 1;
    manager.AddParticle(p.Get());
    // Ten updates use up the negative age and seventy more the lifetime, so the particle is still
    // held after update 79 and gone after update 80. The test's handle keeps it readable after
    // that.
    for (int update = 1; update <= 80; ++update) {
        manager.Update();
        if (update < 10) {
            EXPECT_EQ(p->mX, 0.0f) << update;
            EXPECT_FALSE(manager.mDirty) << update;
        }
        EXPECT_EQ(manager.GetCount(), update < 80 ? 1u : 0u) << update;
    }
    EXPECT_EQ(p->mX, 70.0f); // moved on ages 0..69
    EXPECT_TRUE(manager.mDirty);
}

TEST(ParticleMgrTest, SparkleLines)
{
    struct Case
    {
        FPoint mTo;
        int mSpread;
        size_t mCount;
        int mLastAge;
    };
    // The last argument of AddSparkleLine, 5, acts as the spacing: a length of 50 gives 50 / 5 =
    // 10 sparkles, while lengths 0 and 4 still give one. The tenth sparkle's age of -18 fits 2
    // more ticks of delay for each sparkle after the first, 9 * 2 = 18.
    const Case cases[] = {{FPoint(100, 100), 20, 1, 0}, {FPoint(150, 100), 20, 10, -18}, {FPoint(100, 104), 20, 1, 0}};
    for (const Case& c : cases) {
        ParticleMgr manager;
        manager.AddSparkleLine(FPoint(100, 100), c.mTo, c.mSpread, 0x123456, 5);
        ASSERT_EQ(manager.GetCount(), c.mCount);
        const Particle& first = *manager.mParticles.front();
        EXPECT_EQ(first.mX, 100.0f);
        EXPECT_EQ(first.mLifetime, 20);
        EXPECT_EQ(first.mColor, 0x123456u);
        EXPECT_EQ(manager.mParticles.back()->mAge, c.mLastAge);
    }
}

TEST(ParticleMgrTest, FindSetLifetimeAndPause)
{
    ParticleMgr manager;
    RefHandle<Particle> a(new Particle(PARTICLE_HEART)), b(new Particle(PARTICLE_HEART));
    RefHandle<CountingParticle> other(new CountingParticle);
    manager.AddParticle(a.Get());
    manager.AddParticle(other.Get());
    manager.AddParticle(b.Get());
    EXPECT_EQ(manager.FindParticleOfKind(PARTICLE_HEART), b.Get());
    EXPECT_EQ(manager.FindParticleOfKind(PARTICLE_SMILEY), nullptr);
    manager.SetPaused(true);
    manager.SetPaused(true);
    EXPECT_EQ(other->mPauses, std::vector<bool>{true});
    // An update ends the pause by itself: the particles are told false and the manager's flag is
    // cleared.
    manager.Update();
    EXPECT_EQ(other->mPauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(manager.mPaused);
    manager.SetLifetimeOfKind(PARTICLE_HEART, 5);
    // The lifetime is set from the particle's present age: 1 after the single update, plus 5,
    // makes 6. With 0 the hearts have no time left and leave at once, without another update.
    EXPECT_EQ(a->mLifetime, 6);
    manager.SetLifetimeOfKind(PARTICLE_HEART, 0);
    ASSERT_EQ(manager.GetCount(), 1u);
    EXPECT_EQ(manager.mParticles[0].Get(), other.Get());
}

TEST(ParticleMgrTest, MoneyPopupSpawnsASparkleEveryFiveTicks)
{
    ParticleMgr manager;
    manager.AddMoneyPopup(FPoint(20, 70), 25);
    ASSERT_EQ(manager.GetCount(), 2u); // one sparkle for the zero-length line, the popup
    Particle* popup = manager.FindParticleOfKind(PARTICLE_MONEY);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->mLifetime, 300);
    EXPECT_EQ(popup->mText.substr(0, 1), "+");
    // A sparkle has age 1 after one pass only, so it is counted once; the lifetime test keeps the
    // popup, with its 300, out of the count.
    int spawned = 0;
    for (int tick = 1; tick <= 300; ++tick) {
        manager.Update();
        // A new sparkle runs its first update in the pass that made it.
        for (const auto& p : manager.mParticles)
            spawned += p->mLifetime == 50 && p->mAge == 1 ? 1 : 0;
    }
    // Ages 20, 25, ..., 245: 46 sparkles of lifetime 50; all gone 50 ticks after the last.
    EXPECT_EQ(spawned, 46);
    EXPECT_EQ(manager.FindParticleOfKind(PARTICLE_MONEY), nullptr);
}

TEST(FloatingTextTest, FadesOverItsLastTenTicks)
{
    FloatingTextMgr texts;
    RefHandle<FloatingText> text(new FloatingText);
    text->mLifetime = 100;
    text->mVY = -0.5f;
    text->mY = 100;
    texts.AddText(text.Get());
    for (int age = 1; age <= 100; ++age) {
        texts.Update();
        if (age == 100)
            break;
        // The division is in whole numbers: age 95 gives 5 * 255 / 10 = 127, and age 99 gives 25.
        const int want = age <= 90 ? 255 : (100 - age) * 255 / 10;
        EXPECT_EQ(text->GetAlpha(), want) << age;
    }
    EXPECT_EQ(texts.GetCount(), 0u);
    // The update that removes the text still moves it: 100 - 100 * 0.5 = 50.
    EXPECT_FLOAT_EQ(text->mY, 50.0f);
}

TEST(FloatingTextTest, DelayedTextDoesNotMove)
{
    FloatingTextMgr texts;
    RefHandle<FloatingText> text(new FloatingText);
    text->mAge = -3;
    text->mVX = 1;
    texts.AddText(text.Get());
    for (int i = 0; i < 3; ++i)
        texts.Update();
    // Three updates bring the age from -3 to 0 without a step; the fourth makes the first one.
    EXPECT_EQ(text->mX, 0.0f);
    texts.Update();
    EXPECT_EQ(text->mX, 1.0f);
    EXPECT_EQ(texts.GetCount(), 1u); // endless
}

TEST(BubbleSystemTest, KeepsItsCountsAndStaysInside)
{
    std::srand(7);
    const int ox = 3, oy = 4;
    // The start is (13, 21) and the x range 14, hence the limits 13 and 27 below. A bubble that
    // has risen to 21 must be replaced within the same update, or the counts of 7 and 2 would
    // drop. Greys run from 50 up to, but not including, 50 + 50.
    BubbleSystem fizz(16 - ox, 25 - oy, 14, 24, 7, 2, 0.2f, 0.1f, 50, 50);
    for (int tick = 0; tick < 500; ++tick) {
        fizz.Update();
        ASSERT_EQ(fizz.mSmallCount, 7);
        ASSERT_EQ(fizz.mBigCount, 2);
        ASSERT_EQ(fizz.mBubbles.size(), 9u);
        for (const auto& b : fizz.mBubbles) {
            ASSERT_GE(b.mX, 13.0f);
            ASSERT_LE(b.mX, 27.0f);
            ASSERT_GT(b.mY, 21.0f);
            ASSERT_GE(b.mGrey, 50);
            ASSERT_LT(b.mGrey, 100);
        }
    }
}

TEST(BubbleSystemTest, ZeroRangesGiveNoRandomPart)
{
    // With every range zero a bubble must start exactly at its base values; a bare rand() % 0
    // would be undefined. Drawing has no check beyond running to its end.
    BubbleSystem fizz(10, 20, 0, 0, 2, 1, 0.2f, 0.1f, 50, 0);
    for (const auto& b : fizz.mBubbles) {
        EXPECT_EQ(b.mX, 10.0f);
        EXPECT_EQ(b.mY, 20.0f);
        EXPECT_EQ(b.mGrey, 50);
    }
    fizz.Update();
    EXPECT_EQ(fizz.mBubbles.size(), 3u);
    MemoryImage target;
    target.Create(40, 40);
    Graphics g(&target);
    fizz.Draw(g);
}

TEST(BubbleTextTest, CloseAtAgeZeroAndAtFifty)
{
    BubbleText early;
    early.Close();
    EXPECT_TRUE(early.IsFinished());
    EXPECT_EQ(early.CurrentScale(), 0.0f);

    BubbleText late;
    for (int i = 0; i < 50; ++i)
        late.Update();
    EXPECT_EQ(late.CurrentScale(), 1.0f);
    late.Close();
    // Closing at age 50 sets the end ten ticks ahead, and a second Close must not push it further.
    EXPECT_EQ(late.mEndTime, 60);
    late.Close(); // already closing
    EXPECT_EQ(late.mEndTime, 60);
    for (int age = 51; age <= 60; ++age) {
        late.Update();
        const float want = age == 60 ? 0.0f : static_cast<float>(60 - age) / 10.0f;
        EXPECT_FLOAT_EQ(late.CurrentScale(), want) << age;
        EXPECT_TRUE(late.IsAnimating());
    }
    EXPECT_TRUE(late.IsFinished());
}

TEST(BubbleTextTest, PopInAndDelay)
{
    BubbleText bubble;
    bubble.SetDelay(5);
    EXPECT_FALSE(bubble.IsAnimating());
    for (int i = 0; i < 5; ++i)
        bubble.Update();
    // The pop-in begins at a tenth of the size and not at zero, once the delay of 5 is used up.
    EXPECT_FLOAT_EQ(bubble.CurrentScale(), 0.1f);
    for (int i = 0; i < 15; ++i)
        bubble.Update();
    EXPECT_FLOAT_EQ(bubble.CurrentScale(), 1.0f);
}

TEST(BubbleTextTest, SizesFromDataAreKeptOnTheScreen)
{
    const struct
    {
        int mW, mH, mWantW, mWantH;
    } cases[] = {{-40, -5, 0, 0}, {5000, 9000, 800, 600}, {120, 40, 120, 40}};
    // Sizes are held between 0 and 800 by 600, and the centre follows the held width: 5000 becomes
    // 800, so the centre is 10 + 400 = 410. Even a size of zero must leave an image behind.
    for (const auto& c : cases) {
        BubbleText bubble;
        bubble.SetText("Hello", 10, 20, c.mW, c.mH);
        EXPECT_EQ(bubble.mWidth, c.mWantW);
        EXPECT_EQ(bubble.mHeight, c.mWantH);
        ASSERT_NE(bubble.mImage, nullptr);
        EXPECT_EQ(bubble.mImage->GetWidth(), c.mWantW);
        EXPECT_EQ(bubble.mCenterX, 10 + c.mWantW / 2);
    }
}

} // namespace
