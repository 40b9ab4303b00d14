// The filling machine: fill lengths and the done cue, the boost and the
// lesson lengths, swaps and already finished products, the loop sound, bad
// recipe lengths, and what the machine draws in its back and front layers.

#include "game/app/GameQueries.h"
#include "game/board/AvailableItems.h"
#include "game/board/TutorialMgr2.h"
#include "game/items/Item.h"
#include "game/kitchen/FillingStation.h"
#include "game/kitchen/ImageStation.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/board/RecordingSounds.h"
#include "tests/game/kitchen/KitchenTestSupport.h"
#include "tests/kova/app/TestApp.h"
#include "tests/kova/graphics/RecordingImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace Kova;
using KovaTest::LessonBoard;
using KovaTest::RecordingImage;

// The fixture gives the machine one recipe, from kCup to kFilledCup. kOther has none there, so
// tests use it for refusals.
constexpr ItemType kCup = 1, kFilledCup = 2, kOther = 3;
constexpr int kStart = 10, kLoop = 11, kDone = 12, kRecipeDone = 13;

class FillingStationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mApp.mUpdateCount = 0;
        mMachine->mX = 100;
        mMachine->mY = 200;
        mMachine->AddRecipe(kCup, kFilledCup);
        mMachine->mStartSound = kStart;
        mMachine->mLoopSoundId = kLoop;
        mMachine->mDoneSound = kDone;
    }
    void TearDown() override
    {
        mMachine.Reset();
        // The automatic placement flag and the current board are globals, so they are put back
        // here, even for a test that an ASSERT ended half way.
        gAutoPlacing = false;
        SetCurrentBoardState(nullptr);
    }

    RefHandle<Item> NewItem(ItemType type)
    {
        RefHandle<Item> item(new Item(type));
        item->SetXY(100, 200);
        return item;
    }
    // Ticks until the fill ends; returns the ticks run.
    int RunToDone(int limit = 1000)
    {
        // An ended fill gives 0, and a fill that does not end gives the limit, so a wrong length
        // fails a check instead of hanging the run. The application's update count stands still
        // here; tests that read recorded ticks must use Tick instead.
        int ticks = 0;
        while (!mMachine->IsDone() && ticks < limit) {
            mMachine->Update();
            ++ticks;
        }
        return ticks;
    }
    // The tick at which each sound id started, counted from the drop.
    int TickOf(int soundId) const
    {
        for (const auto& record : mSounds.Records())
            if (record.mSoundId == soundId && record.mPlayed)
                return record.mUpdate;
        return -1;
    }
    void Tick()
    {
        // The count goes up before the update, so a sound started by the drop is recorded at tick
        // 0 and one started by the first update at tick 1.
        ++mApp.mUpdateCount;
        mMachine->Update();
    }

    // The order of these members matters: they are built from top to bottom, and the recording
    // scope needs the application, while the reference needs the scope.
    KovaTest::TestApp mApp;
    KovaTest::ScopedRecordingSounds mScope{mApp};
    KovaTest::RecordingSoundManager& mSounds = mScope.mSounds;
    RefHandle<FillingStation> mMachine{new FillingStation};
};

TEST_F(FillingStationTest, DoneCueComesItsLeadBeforeTheOutput)
{
    // With a fill of 200 ticks the leads of 20, 30 and 40 put the cue at ticks 180, 170 and 160.
    // The output does not move with the cue: the cup changes type on tick 200 whatever the lead.
    for (int lead : {20, 30, 40}) {
        mSounds.Clear();
        mApp.mUpdateCount = 0;
        mMachine->Clear();
        mMachine->mDoneCueLead = lead;
        RefHandle<Item> cup = NewItem(kCup);
        ASSERT_TRUE(mMachine->DropItem(cup.Get(), false, nullptr));
        EXPECT_EQ(mMachine->mDuration, 200);
        for (int t = 1; t < 200; ++t) {
            Tick();
            ASSERT_EQ(cup->mType, kCup) << "the cup keeps its look until the end, tick " << t;
        }
        Tick();
        EXPECT_EQ(cup->mType, kFilledCup);
        EXPECT_EQ(TickOf(kDone), 200 - lead) << lead;
        EXPECT_EQ(TickOf(kStart), 0);
    }
}

TEST_F(FillingStationTest, RecipeDoneSoundReplacesTheMachines)
{
    mMachine->FindRecipe(kCup)->mDoneSound = kRecipeDone;
    RefHandle<Item> cup = NewItem(kCup);
    ASSERT_TRUE(mMachine->DropItem(cup.Get(), false, nullptr));
    while (!mMachine->IsDone())
        Tick();
    // The lead is not set in this test, so the default of 20 applies: 200 - 20 = 180.
    EXPECT_EQ(TickOf(kRecipeDone), 180);
    EXPECT_EQ(TickOf(kDone), -1);
}

TEST_F(FillingStationTest, DoneSoundDurationAndSetProduct)
{
    EXPECT_EQ(mMachine->GetDoneSound(), kDone) << "no fill: the machine's";
    mMachine->FindRecipe(kCup)->mDoneSound = kRecipeDone;
    RefHandle<Item> cup = NewItem(kCup);
    ASSERT_TRUE(mMachine->DropItem(cup.Get(), false, nullptr));
    EXPECT_EQ(mMachine->GetDoneSound(), kRecipeDone) << "the running recipe's";
    EXPECT_EQ(mMachine->GetDuration(), mMachine->mDuration);
    RefHandle<Item> other = NewItem(kCup);
    // SetProduct replaces the cup in the middle of its fill, and the new product appears in place
    // without a flight.
    mMachine->SetProduct(other.Get());
    EXPECT_EQ(mMachine->GetProduct(), other.Get());
    EXPECT_EQ(mMachine->mFlyMgr.GetFlightCount(), 0u);
}

TEST_F(FillingStationTest, FillLengthsByRecipeBoostAndLesson)
{
    struct Case
    {
        const char* mName;
        int mRecipeTicks;
        bool mBoost;
        bool mLesson;
        int mWant;
    };
    // Precedence runs from boost through lesson to the recipe's own length and then the default: a
    // boosted fill takes 10 ticks, a lesson fill 100 even where the recipe asks for 150, and a
    // recipe length of 0 or less falls back to 200. The boost is set before the drop, since
    // switching it on during a fill ends that fill at once.
    const Case cases[] = {
        {"default", 0, false, false, 200},     {"recipe", 150, false, false, 150},
        {"boost", 150, true, false, 10},       {"lesson", 150, false, true, 100},
        {"boost beats lesson", 0, true, true, 10}, {"negative recipe length is the default", -5, false, false, 200},
    };
    for (const Case& c : cases) {
        RefHandle<FillingStation> machine(new FillingStation);
        machine->AddRecipe(kCup, kFilledCup);
        machine->FindRecipe(kCup)->mDuration = c.mRecipeTicks;
        machine->SetSpeedBoost(c.mBoost);
        LessonBoard lesson;
        SetCurrentBoardState(c.mLesson ? &lesson : nullptr);
        RefHandle<Item> cup = NewItem(kCup);
        ASSERT_TRUE(machine->DropItem(cup.Get(), false, nullptr)) << c.mName;
        EXPECT_EQ(machine->mDuration, c.mWant) << c.mName;
        int ticks = 0;
        while (!machine->IsDone() && ticks < 1000) {
            machine->Update();
            ++ticks;
        }
        EXPECT_EQ(ticks, c.mWant) << c.mName;
        EXPECT_EQ(cup->mType, kFilledCup) << c.mName << ": the fill ends with the output";
        // The lesson board lives for one pass of the loop, so the global pointer to it must be
        // cleared before it goes out of scope.
        SetCurrentBoardState(nullptr);
    }
}

TEST_F(FillingStationTest, NegativeTimeChildCountsAsTheDefault)
{
    // The setter stores a negative length as 0, which the drop then reads as the default of 200.
    // Its result says whether the recipe exists, not whether the length was usable.
    EXPECT_TRUE(mMachine->SetRecipeDuration(-30, kCup));
    EXPECT_EQ(mMachine->FindRecipe(kCup)->mDuration, 0);
    EXPECT_FALSE(mMachine->SetRecipeDuration(50, kOther));
    RefHandle<Item> cup = NewItem(kCup);
    ASSERT_TRUE(mMachine->DropItem(cup.Get(), false, nullptr));
    EXPECT_EQ(RunToDone(), 200);
    EXPECT_EQ(cup->mType, kFilledCup);

    // A machine default of 0 or less still ends its fill with the output.
    for (int badDefault : {0, -40}) {
        RefHandle<FillingStation> machine(new FillingStation);
        machine->AddRecipe(kCup, kFilledCup);
        machine->SetDefaultDuration(badDefault);
        RefHandle<Item> other = NewItem(kCup);
        ASSERT_TRUE(machine->DropItem(other.Get(), false, nullptr));
        machine->Update();
        EXPECT_TRUE(machine->IsDone()) << badDefault;
        EXPECT_EQ(other->mType, kFilledCup) << badDefault;
    }
}

TEST_F(FillingStationTest, BoostSwitchedOnMidFillFinishesAtOnce)
{
    RefHandle<Item> cup = NewItem(kCup);
    ASSERT_TRUE(mMachine->DropItem(cup.Get(), false, nullptr));
    for (int t = 0; t < 50; ++t)
        Tick();
    ASSERT_NE(mMachine->mLoopSound, nullptr);
    // The switch finishes the fill inside the call, with no further Update. At tick 50 of 200 the
    // loop sound is still running, as the check above shows, so the release seen below comes from
    // the switch.
    mMachine->SetSpeedBoost(true);
    EXPECT_TRUE(mMachine->IsDone());
    EXPECT_EQ(cup->mType, kFilledCup);
    EXPECT_EQ(mMachine->mLoopSound, nullptr);
    for (const auto& record : mSounds.Records())
        if (record.mSoundId == kLoop) {
            EXPECT_TRUE(record.mReleased) << "the loop sound stops";
        }
}

TEST_F(FillingStationTest, BoostedDropPlaysTheDoneSoundInsteadOfTheLoop)
{
    mMachine->SetSpeedBoost(true);
    RefHandle<Item> cup = NewItem(kCup);
    ASSERT_TRUE(mMachine->DropItem(cup.Get(), false, nullptr));
    // A boosted fill of 10 ticks is shorter than the cue's lead of 20, so the done sound cannot
    // wait for its usual tick and plays with the drop, straight after the start sound.
    const std::vector<int> want = {kStart, kDone};
    EXPECT_EQ(mSounds.PlayedIds(), want);
    EXPECT_EQ(mMachine->mLoopSound, nullptr);
}

TEST_F(FillingStationTest, DropOnFinishedProductSwapsItIntoTheHand)
{
    RefHandle<Item> first = NewItem(kCup);
    ASSERT_TRUE(mMachine->DropItem(first.Get(), false, nullptr));
    RefHandle<Item> second = NewItem(kCup);
    RefHandle<Item> hand;
    EXPECT_FALSE(mMachine->DropItem(second.Get(), false, &hand)) << "refused while the fill runs";
    RunToDone();

    gAutoPlacing = true;
    EXPECT_FALSE(mMachine->DropItem(second.Get(), true, &hand)) << "automatic placement never swaps";
    gAutoPlacing = false;

    ASSERT_TRUE(mMachine->DropItem(second.Get(), false, &hand));
    EXPECT_EQ(hand.Get(), first.Get());
    EXPECT_EQ(mMachine->GetProduct(), second.Get());
    EXPECT_FALSE(mMachine->IsDone());
    EXPECT_FALSE(mMachine->DropItem(NewItem(kCup).Get(), false, nullptr)) << "no hand to swap into";
}

TEST_F(FillingStationTest, FilledCupIsPlacedAsDone)
{
    RefHandle<Item> filled = NewItem(kFilledCup);
    // An item of a recipe's output type is accepted too, but there is nothing to fill: it counts
    // as done from the drop, makes no sound and can be taken at once.
    ASSERT_TRUE(mMachine->DropItem(filled.Get(), false, nullptr));
    EXPECT_TRUE(mMachine->IsDone());
    EXPECT_TRUE(mSounds.PlayedIds().empty());
    EXPECT_EQ(mMachine->TakeItem(filled.Get()).Get(), filled.Get());
    EXPECT_EQ(mMachine->GetProduct(), nullptr);

    gAutoPlacing = true;
    EXPECT_FALSE(mMachine->DropItem(filled.Get(), true, nullptr)) << "a finished item is never placed automatically";
    EXPECT_TRUE(mMachine->DropItem(NewItem(kCup).Get(), true, nullptr));
    EXPECT_FALSE(mMachine->DropItem(NewItem(kOther).Get(), true, nullptr));
}

TEST_F(FillingStationTest, TakingWaitsForTheEndOfTheFill)
{
    RefHandle<Item> cup = NewItem(kCup);
    ASSERT_TRUE(mMachine->DropItem(cup.Get(), false, nullptr));
    EXPECT_EQ(mMachine->TakeItem(cup.Get()).Get(), nullptr);
    EXPECT_FALSE(mMachine->ReleaseItem(cup.Get(), false));
    std::vector<Item*> items;
    mMachine->GetItems(items);
    EXPECT_TRUE(items.empty());
    // The second argument forces the release. Without it a cup that is still filling cannot be
    // taken, released or listed; with it the machine gives the cup up in mid fill.
    EXPECT_TRUE(mMachine->ReleaseItem(cup.Get(), true));
    EXPECT_EQ(mMachine->GetProduct(), nullptr);
}

TEST_F(FillingStationTest, LoopSoundLastsTheClampedLengthAndFades)
{
    struct Case
    {
        int mDuration;
        int mWantTicks;
    };
    // The loop sound has its own length, raised to 50 ticks here, so after a fill of 20 ticks it
    // plays on for 30 more.
    for (const Case& c : {Case{20, 50}, Case{200, 200}}) {
        mSounds.Clear();
        mMachine->Clear();
        mMachine->SetDefaultDuration(c.mDuration);
        RefHandle<Item> cup = NewItem(kCup);
        ASSERT_TRUE(mMachine->DropItem(cup.Get(), false, nullptr));
        EXPECT_EQ(mMachine->mLoopSoundTicks, c.mWantTicks);
        int ticks = 0;
        double lastVolume = 1.0;
        while (mMachine->mLoopSound && ticks < 1000) {
            Tick();
            ++ticks;
            for (const auto& record : mSounds.Records())
                if (record.mSoundId == kLoop)
                    lastVolume = record.mVolume;
            if (mMachine->mLoopSoundTicks >= 30) {
                EXPECT_EQ(lastVolume, 1.0) << ticks;
            }
        }
        EXPECT_EQ(ticks, c.mWantTicks);
        // The sound fades over its last 30 ticks: the volume is full while 30 or more are left and
        // has come down to 1 / 30 when one is left.
        EXPECT_NEAR(lastVolume, 1.0 / 30.0, 1e-9);
    }
}

TEST_F(FillingStationTest, DelayedLoopSoundStartsAtItsTick)
{
    mMachine->mLoopSoundStart = 40;
    RefHandle<Item> cup = NewItem(kCup);
    ASSERT_TRUE(mMachine->DropItem(cup.Get(), false, nullptr));
    while (!mMachine->IsDone())
        Tick();
    EXPECT_EQ(TickOf(kLoop), 40);
}

TEST_F(FillingStationTest, FrontPartnersFillTwoPlacesAndOverwriteTheSecond)
{
    RefHandle<FillingStation> a(new FillingStation), b(new FillingStation), c(new FillingStation);
    mMachine->AddFrontPartner(a.Get());
    mMachine->AddFrontPartner(b.Get());
    // There are two places. The third partner takes the second place from b, but b keeps the state
    // it got when it was added and still does not draw its own front.
    mMachine->AddFrontPartner(c.Get());
    EXPECT_EQ(mMachine->mFrontPartners[0], a.Get());
    EXPECT_EQ(mMachine->mFrontPartners[1], c.Get());
    EXPECT_FALSE(b->mDrawsOwnFront);
}

TEST_F(FillingStationTest, MovingMovesEveryPart)
{
    RecordingImage picture(20, 20);
    mMachine->mBackParts.push_back(RefHandle<ImageInfo>(new ImageInfo(&picture, 10, 10, 1, -1, -1, false)));
    mMachine->mFrontParts.push_back(RefHandle<ImageInfo>(new ImageInfo(&picture, 20, 20, 1, -1, -1, false)));
    mMachine->mPlatform = new ImageInfo(&picture, 30, 30, 1, -1, -1, false);
    mMachine->mShadow = new ImageInfo(&picture, 40, 40, 1, -1, -1, false);
    mMachine->SetMachineType(13);
    const float pileX = mMachine->mPilePieces.front().mX;
    // The move is applied as a difference from the last position, so home and last are set to
    // (100, 200) first. Going to x = 70 then shifts each part by -30.
    mMachine->mHomeX = mMachine->mLastX = 100;
    mMachine->mHomeY = mMachine->mLastY = 200;
    mMachine->SetPosition(70, 200);
    EXPECT_EQ(mMachine->mBackParts[0]->mX, -20);
    EXPECT_EQ(mMachine->mFrontParts[0]->mX, -10);
    EXPECT_EQ(mMachine->mPlatform->mX, 0);
    EXPECT_EQ(mMachine->mShadow->mX, 10);
    EXPECT_EQ(mMachine->mPilePieces.front().mX, pileX - 30);
    // The three counted pictures of 20 by 20 start at (-20, 10), (-10, 20) and (0, 30), so their
    // union ends at (20, 50) and measures 40 by 40. The shadow would stretch it to (30, 60).
    EXPECT_EQ(RecordingImage::R(mMachine->GetRect()), "(-20,10,40,40)") << "back, front and platform; no shadow";
}

// --- drawing ---

class FillingDrawTest : public FillingStationTest
{
protected:
    void SetUp() override
    {
        FillingStationTest::SetUp();
        mMachine->mBackParts.push_back(RefHandle<ImageInfo>(new ImageInfo(&mBody, 50, 60, 1, -1, -1, false)));
        mMachine->mPlatform = new ImageInfo(&mPlate, 80, 190, 3, -1, -1, false);
    }
    // Blits of the machine body, the platform cels, in order.
    std::vector<std::string> Draw()
    {
        // Calls from the draw before are dropped, so the list returned belongs to one Draw and
        // counts can be compared directly.
        mTarget.mCalls.clear();
        auto g = mTarget.GetGraphics();
        mMachine->Draw(*g);
        return mTarget.mCalls;
    }
    int CountBlits(const std::vector<std::string>& calls, const std::string& what)
    {
        return int(std::count(calls.begin(), calls.end(), what));
    }

    RecordingImage mBody{30, 40};
    RecordingImage mPlate{3 * 40, 20};
    RecordingImage mTarget{800, 600};
};

TEST_F(FillingDrawTest, BackPartsOnlyWhenLitOrAskedAndTwiceWhenLit)
{
    const std::string body = "Blit 50,60 (0,0,30,40)";
    EXPECT_EQ(CountBlits(Draw(), body), 0);

    RefHandle<FillingStation> partner(new FillingStation);
    RefHandle<ImageStation> counter(new ImageStation);
    mMachine->SetBackLayerPartner(partner.Get());
    mMachine->mDirtyPicture = counter.Get();
    // One request draws the back once, clears itself and sets the redraw flags of the partner and
    // the counter picture. The highlight further down sets the partner's flag as well, without any
    // request.
    mMachine->mBackLayerRedraw = true;
    EXPECT_EQ(CountBlits(Draw(), body), 1);
    EXPECT_FALSE(mMachine->mBackLayerRedraw);
    EXPECT_TRUE(partner->mBackLayerRedraw);
    EXPECT_TRUE(counter->mRedraw);

    partner->mBackLayerRedraw = false;
    mMachine->mHighlighted = true;
    EXPECT_EQ(CountBlits(Draw(), body), 2) << "plain, then the additive pass";
    EXPECT_TRUE(partner->mBackLayerRedraw);
}

TEST_F(FillingDrawTest, BoostBlinksThePlatformAndFadesOut)
{
    const std::string cel0 = "Blit 80,190 (0,0,40,20)", cel1 = "Blit 80,190 (40,0,40,20)",
                      cel2 = "Blit 80,190 (80,0,40,20)";
    EXPECT_EQ(Draw(), std::vector<std::string>{cel0});
    mMachine->SetSpeedBoost(true);
    EXPECT_EQ(Draw(), std::vector<std::string>{cel2}) << "boosted without a fade";
    mMachine->mBoostDelayTicks = 5;
    EXPECT_EQ(Draw(), std::vector<std::string>{cel0}) << "the sparkle is still flying";
    mMachine->mBoostDelayTicks = 0;
    struct Case
    {
        int mFade;
        std::vector<std::string> mWant;
    };
    // The expected cels follow the fade divided by 20 in whole numbers. An odd result shows cel 2
    // (300 / 20 = 15, 261 / 20 = 13) and an even one cel 1 (280 / 20 = 14). Below 20 the result is
    // 0: the normal cel 0 is drawn with cel 1 over it as the boost fades out.
    const Case cases[] = {{300, {cel2}}, {280, {cel1}}, {261, {cel2}}, {40, {cel1}}, {39, {cel2}},
                          {20, {cel2}},  {19, {cel0, cel1}}, {1, {cel0, cel1}}};
    for (const Case& c : cases) {
        mMachine->mBoostFadeTicks = c.mFade;
        EXPECT_EQ(Draw(), c.mWant) << c.mFade;
    }
}

TEST_F(FillingDrawTest, ProgressLightAndProductWhileFilling)
{
    RecordingImage light(4 * 10, 10);
    mMachine->mProgressLight = new ImageInfo(&light, 5, 5, 4, -1, -1, false);
    RefHandle<Item> cup = NewItem(kCup);
    ASSERT_TRUE(mMachine->DropItem(cup.Get(), false, nullptr));
    std::vector<int> cels;
    // Drawing comes before the update, so progress 0 to 199 is seen in this loop and the done
    // state is not.
    for (int t = 0; t < 200; ++t) {
        // A call reads like "Blit 5,5 (20,0,10,10)". The source x starts at character 10, and
        // dividing it by the cel width of 10 gives the cel, here 2. rfind with position 0 tests
        // just the start of the text.
        for (const std::string& call : Draw())
            if (call.rfind("Blit 5,5 ", 0) == 0)
                cels.push_back(std::stoi(call.substr(10)) / 10);
        mMachine->Update();
    }
    EXPECT_EQ(*std::max_element(cels.begin(), cels.end()), 2) << "cel 3 only once done";
    const auto done = Draw();
    EXPECT_EQ(CountBlits(done, "Blit 5,5 (30,0,10,10)"), 1);
}

TEST_F(FillingDrawTest, ShortBoostedPourDrawsNoStream)
{
    RecordingImage stream(61 * 10, 30);
    mMachine->mPourAnim = new ImageInfo(&stream, 90, 100, 61, 20, 41, false);
    mMachine->SetSpeedBoost(true);
    RefHandle<Item> cup = NewItem(kCup);
    ASSERT_TRUE(mMachine->DropItem(cup.Get(), false, nullptr));
    // Ten ticks are the whole boosted fill, so each stage of it is drawn and none may show a
    // picture at the stream's place.
    for (int t = 0; t < 10; ++t) {
        for (const std::string& call : Draw())
            EXPECT_NE(call.rfind("Blit 90,100 ", 0), 0u) << call;
        mMachine->Update();
    }
}

TEST_F(FillingStationTest, CerealFlakesFallInTheirWindowFasterWhenBoosted)
{
    struct Case
    {
        bool mBoosted;
        int mFirst, mLast; // ticks at which the first and the last flake start
        float mSpeed;      // a new flake's speed after its first tick
    };
    // 200 ticks: progress in [200 - 60, 200 - 2 - 18); boosted, 10 ticks: up to 10 - 2, one every tick.
    const Case cases[] = {{false, 140, 178, 0.58f}, {true, 1, 7, 3.08f}};
    for (const Case& c : cases) {
        // The seed fixes the random part of the flakes, so the starting ticks repeat from run to
        // run on one platform.
        std::srand(3);
        mMachine->Clear();
        mMachine->ClearRecipes();
        mMachine->AddRecipe(ITEM_Bowl, ITEM_FlakesBowl);
        mMachine->SetMachineType(16);
        mMachine->SetSpeedBoost(c.mBoosted);
        RefHandle<Item> bowl = NewItem(ITEM_Bowl);
        ASSERT_TRUE(mMachine->DropItem(bowl.Get(), false, nullptr));
        std::vector<int> started;
        size_t lastCount = 0;
        for (int t = 1; !mMachine->IsDone(); ++t) {
            mMachine->Update();
            const auto& pieces = mMachine->mFallingPieces;
            // A flake can leave in the same tick as another starts, and then the count does not
            // grow. The newest flake's age of 1 shows the start in that case.
            if (!pieces.empty() && (pieces.size() > lastCount || pieces.back().mAge == 1)) {
                started.push_back(t);
                EXPECT_FLOAT_EQ(pieces.back().mSpeed, c.mSpeed) << c.mBoosted;
            }
            for (const FillPiece& p : pieces)
                EXPECT_LT(p.mY, 90.0f);
            lastCount = pieces.size();
        }
        ASSERT_FALSE(started.empty()) << c.mBoosted;
        EXPECT_EQ(started.front(), c.mFirst) << c.mBoosted;
        EXPECT_EQ(started.back(), c.mLast) << c.mBoosted;
        if (!c.mBoosted) {
            for (size_t i = 1; i < started.size(); ++i)
                EXPECT_GE(started[i] - started[i - 1], 2) << "a flake waits until the newest is 2 ticks old";
        }
        mMachine->SetSpeedBoost(false);
    }
}

TEST_F(FillingDrawTest, CerealShakerShakesUntilTenTicksIntoTheFillPicture)
{
    RecordingImage shaker(4 * 10, 10), cage(12, 12);
    mMachine->ClearRecipes();
    mMachine->AddRecipe(ITEM_Bowl, ITEM_FlakesBowl);
    mMachine->SetMachineType(16);
    mMachine->mFrontParts.push_back(RefHandle<ImageInfo>(new ImageInfo(&cage, 200, 0, 1, -1, -1, false)));
    mMachine->mFrontParts.push_back(RefHandle<ImageInfo>(new ImageInfo(&shaker, 300, 0, 4, -1, -1, false)));
    RefHandle<Item> bowl = NewItem(ITEM_Bowl);
    ASSERT_TRUE(mMachine->DropItem(bowl.Get(), false, nullptr));
    // The fill picture starts 20 ticks before the end (tick 180 of 200).
    const std::pair<int, int> cases[] = {{0, 0}, {15, 1}, {39, 3}, {41, 0}, {189, 2}, {190, 0}, {199, 0}};
    // The shaker's cel is the progress divided by 10, modulo 4: 39 gives 3, 41 gives 4 and so 0,
    // 189 gives 18 and so 2. At 190 the same sum would give 3, but the shaking has stopped and cel
    // 0 stays. Setting mProgress directly draws any stage without running the ticks before it.
    for (const auto& [progress, cel] : cases) {
        mMachine->mProgress = progress;
        const auto calls = Draw();
        EXPECT_EQ(CountBlits(calls, "Blit 300,0 (" + std::to_string(cel * 10) + ",0,10,10)"), 1) << progress;
        EXPECT_EQ(CountBlits(calls, "Blit 200,0 (0,0,12,12)"), 1) << "the other front parts once";
    }
}

TEST_F(FillingStationTest, BinJittersFromTickElevenAndPiecesFallInTheirWindow)
{
    std::srand(7);
    mMachine->SetMachineType(13);
    ASSERT_EQ(mMachine->mPilePieces.size(), 12u);
    RefHandle<Item> box = NewItem(kCup);
    ASSERT_TRUE(mMachine->DropItem(box.Get(), false, nullptr));
    bool jittered = false;
    std::vector<int> started;
    size_t lastCount = 0;
    // A start shows either as a longer list or, when an older piece left in the same tick, as a
    // newest piece younger than the last one seen. For an empty list the age is kept as -1, so it
    // cannot pass for an older piece.
    int lastAge = -1;
    for (int t = 1; t <= 200; ++t) {
        mMachine->Update();
        const bool moved = std::any_of(mMachine->mPilePieces.begin(), mMachine->mPilePieces.end(),
                                       [](const FillPiece& p) { return p.mJitterX != 0 || p.mJitterY != 0; });
        if (t <= 10) {
            ASSERT_FALSE(moved) << t;
        }
        jittered = jittered || moved;
        // A new newest piece has age 1 after its first tick.
        if (!mMachine->mFallingPieces.empty() &&
            (mMachine->mFallingPieces.size() > lastCount || mMachine->mFallingPieces.back().mAge < lastAge))
            started.push_back(t);
        lastCount = mMachine->mFallingPieces.size();
        lastAge = mMachine->mFallingPieces.empty() ? -1 : mMachine->mFallingPieces.back().mAge;
    }
    EXPECT_TRUE(jittered);
    ASSERT_FALSE(started.empty());
    EXPECT_GE(started.front(), 150);
    EXPECT_LT(started.back(), 190);
    EXPECT_TRUE(mMachine->mFallingPieces.empty()) << "the end of the fill clears them";
    // Or-ing the two offsets gives 0 just when both are 0, so this checks that each pile piece is
    // back at rest.
    for (const FillPiece& p : mMachine->mPilePieces)
        EXPECT_EQ(p.mJitterX | p.mJitterY, 0);
}

TEST_F(FillingStationTest, RaisedBasketPilesStayBelowTheTopEdgeWhenShaken)
{
    // The fries, onion rings and curly fries; a shaken piece rises two pixels.
    for (const int type : {13, 14, 15}) {
        mMachine->SetMachineType(type);
        ASSERT_FALSE(mMachine->mPilePieces.empty()) << type;
        // The cast drops the fraction before the two pixels come off, so the smallest y that
        // passes is 2.0; at 1.9 the piece would reach row -1.
        for (const FillPiece& p : mMachine->mPilePieces)
            EXPECT_GE(int(p.mY) - 2, 0) << "machine " << type << " piece at " << p.mX;
    }
}

TEST_F(FillingStationTest, DeliveryFlightEndsWithinTheFlightTicks)
{
    EXPECT_EQ(FillingStation::GetFlightTicks(), 10);
    mMachine->StartDeliveryFlight();
    EXPECT_FALSE(mMachine->HasFlyingItems()) << "nothing to deliver";
    RefHandle<Item> cup = NewItem(kCup);
    ASSERT_TRUE(mMachine->DropItem(cup.Get(), false, nullptr));
    mMachine->StartDeliveryFlight();
    ASSERT_TRUE(mMachine->HasFlyingItems());
    // The flight has to last through nine updates and end on the tenth. It starts while the cup is
    // still filling, so it does not depend on the fill being done.
    for (int t = 1; t < FillingStation::GetFlightTicks(); ++t)
        mMachine->Update();
    EXPECT_TRUE(mMachine->HasFlyingItems()) << "a long way still takes the whole limit";
    mMachine->Update();
    EXPECT_FALSE(mMachine->HasFlyingItems());
}

// Nothing in the kitchen is built with a matching recipe, but a machine may
// hold one: the input is chosen by matching, and the fill ends with a copy of
// the recipe's dish that takes over the input's power-ups.
TEST_F(FillingStationTest, MatchRecipeEndsWithACopyOfItsDishCarryingThePowerups)
{
    RefHandle<Item> prototype(new Item(kOther));
    RefHandle<Item> result(new Item(kFilledCup));
    mMachine->AddMatchRecipe(prototype.Get(), result.Get());
    RefHandle<Item> input = NewItem(kOther);
    // The timer of 500 is longer than the 200 ticks of the fill, so some of it is left to carry
    // over even if it runs down meanwhile.
    input->AddPowerup(POWERUP_MONEY, 500);
    ASSERT_TRUE(mMachine->DropItem(input.Get(), false, nullptr));
    EXPECT_FALSE(mMachine->IsDone());
    RunToDone();
    Item* product = mMachine->GetProduct();
    ASSERT_NE(product, nullptr);
    EXPECT_NE(product, result.Get()) << "a copy";
    EXPECT_NE(product, input.Get());
    EXPECT_EQ(product->mType, kFilledCup);
    EXPECT_FLOAT_EQ(product->mX, 100.0f);
    EXPECT_FLOAT_EQ(product->mY, 200.0f);
    EXPECT_GT(product->mPowerupTimers[POWERUP_MONEY], 0);
    EXPECT_EQ(result->mPowerupCount, 0) << "the recipe's own dish is untouched";

    RefHandle<Item> unmatched = NewItem(kCup + 40);
    // The finished dish is removed first, because an occupied machine with no hand to swap into
    // would refuse the drop anyway and hide the missing match.
    mMachine->Clear();
    EXPECT_FALSE(mMachine->DropItem(unmatched.Get(), false, nullptr));
}

TEST_F(FillingStationTest, ReportsWhatTheProductWillBe)
{
    AvailableItems available(nullptr);
    mMachine->ReportItems(&available);
    EXPECT_TRUE(available.mItemsByType[kFilledCup].empty()) << "an empty machine offers nothing";
    RefHandle<Item> cup = NewItem(kCup);
    ASSERT_TRUE(mMachine->DropItem(cup.Get(), false, nullptr));
    mMachine->ReportItems(&available);
    // A running fill already counts as its result, so the item is listed under the output type and
    // not under the cup's.
    ASSERT_EQ(available.mItemsByType[kFilledCup].size(), 1u) << "filling: its output";
    EXPECT_TRUE(available.mItemsByType[kCup].empty());
    RunToDone();
    // A new collection is used because the first already holds the entry reported during the fill.
    AvailableItems done(nullptr);
    mMachine->ReportItems(&done);
    EXPECT_EQ(done.mItemsByType[kFilledCup].size(), 1u) << "done: its own type, now the output";
}

TEST_F(FillingStationTest, CopyDurationsAndTheCookFlag)
{
    RefHandle<FillingStation> source(new FillingStation);
    FillingStation& other = *source;
    other.AddRecipe(kCup, kFilledCup);
    other.AddRecipe(kOther, kFilledCup);
    other.SetDefaultDuration(333);
    ASSERT_TRUE(other.SetRecipeDuration(120, kCup));
    mMachine->AddRecipe(kCup + 40, kFilledCup);
    ASSERT_TRUE(mMachine->SetRecipeDuration(77, kCup + 40));
    // The copy takes the default and the lengths of recipes found in both machines by their input
    // type: kCup becomes 120, kCup + 40 keeps 77, and kOther, known to the source alone, is not
    // added.
    mMachine->CopyDurations(other);
    EXPECT_EQ(mMachine->mDefaultDuration, 333);
    EXPECT_EQ(mMachine->FindRecipe(kCup)->mDuration, 120) << "a recipe both have";
    EXPECT_EQ(mMachine->FindRecipe(kCup + 40)->mDuration, 77) << "one the other lacks keeps its own";
    EXPECT_EQ(mMachine->FindRecipe(kOther), nullptr) << "no recipe is added";

    mMachine->SetRecipeCookFlag(kCup, 1);
    EXPECT_EQ(mMachine->FindRecipe(kCup)->mCookDish, 1);
    mMachine->SetRecipeCookFlag(kCup, 0);
    EXPECT_EQ(mMachine->FindRecipe(kCup)->mCookDish, 0);
}

// An automatic placement only starts fills: a finished product placed as done
// and a swap for the machine's finished product are both refused.
TEST_F(FillingStationTest, AutomaticPlacementOnlyStartsFills)
{
    gAutoPlacing = true;
    RefHandle<Item> filled = NewItem(kFilledCup);
    EXPECT_FALSE(mMachine->DropItem(filled.Get(), true, nullptr));
    RefHandle<Item> cup = NewItem(kCup);
    EXPECT_TRUE(mMachine->DropItem(cup.Get(), false, nullptr));
    gAutoPlacing = false;
    RunToDone();
    gAutoPlacing = true;
    RefHandle<Item> next = NewItem(kCup);
    RefHandle<Item> handBack;
    // A hand is offered here, so the refusal comes from the automatic placement itself and not
    // from having nowhere to put the finished cup.
    EXPECT_FALSE(mMachine->DropItem(next.Get(), true, &handBack));
    EXPECT_FALSE(mMachine->DropItem(next.Get(), false, nullptr));
    EXPECT_EQ(mMachine->GetProduct(), cup.Get());
    gAutoPlacing = false;
    EXPECT_TRUE(mMachine->DropItem(next.Get(), false, &handBack)) << "the player's own swap";
    EXPECT_EQ(handBack.Get(), cup.Get());
}

} // namespace
