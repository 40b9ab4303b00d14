// The robot item's cell choice and hit test, and the sample tray's treats,
// flights, glow and particles.

#include "game/items/SpecialItems.h"

#include "game/app/GameQueries.h"
#include "game/items/ItemCoords.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;

// A strip of 12 cells of 20 x 30; cell k is opaque only in its column k.
std::unique_ptr<MemoryImage> MakeRotationStrip()
{
    auto image = KovaTest::MakeSolidImage(240, 30, 0);
    uint32_t* bits = image->GetBits();
    for (int k = 0; k < 12; ++k)
        for (int y = 0; y < 30; ++y)
            bits[y * 240 + k * 20 + k] = 0xFF808080u;
    image->mNumCols = 12;
    return image;
}

TEST(RobotItemTest, AngleChoosesTheCell)
{
    KovaTest::ResourcePictures pictures;
    pictures.Set(IMAGE_TOZZLEBOT_ROTATE_ID, MakeRotationStrip());
    struct Row
    {
        float mDegrees;
        int mFrame;
    };
    for (const Row& row : {Row{-60, 0}, Row{0, 2}, Row{-90, 11}, Row{300, 0}, Row{120, 6}})
    {
        RobotItem robot;
        robot.SetAngle(row.mDegrees * 3.1415927f / 180.0f);
        EXPECT_EQ(robot.mFrame, row.mFrame) << row.mDegrees;
    }
}

TEST(RobotItemTest, HitTestReadsTheDrawnCellAtTheMetersHome)
{
    KovaTest::ResourcePictures pictures;
    pictures.Set(IMAGE_TOZZLEBOT_ROTATE_ID, MakeRotationStrip());
    RobotItem robot;
    robot.SetXY(40, 172);
    robot.mFrame = 5;
    const Rect r = robot.GetHitRect();
    EXPECT_EQ(r, Rect(12, 116, 20, 30));
    // Cell 5 is opaque in its column 5, not in column 0 (which cell 0 would have).
    EXPECT_TRUE(robot.HitTestPixel(12 + 5, 116 + 10));
    EXPECT_FALSE(robot.HitTestPixel(12 + 0, 116 + 10));
    EXPECT_FALSE(robot.HitTestPixel(12 + 5, 116 + 30)); // below the cell
    EXPECT_FALSE(robot.HitTestPixel(12 + 25, 116 + 10)); // right of the cell
    EXPECT_FALSE(robot.CanPlaceOnBelt());
}

// A board that records the particles it is given.
class RecordingBoard : public BoardState, public BoardParticles
{
public:
    bool IsPaused() const override { return false; }
    bool IsLevelRunning() const override { return true; }
    int GetLevelMode() const override { return LEVEL_MODE_ADVENTURE; }
    TutorialMgr2* GetTutorialMgr() const override { return nullptr; }
    bool IsTutorialStepActive() const override { return false; }
    BoardParticles* GetParticles() const override { return const_cast<RecordingBoard*>(this); }
    void AddSparkleLine(const FPoint&, const FPoint&, int delaySpan, uint32_t rgb, float spacing) override
    {
        ++mLines;
        EXPECT_EQ(delaySpan, 20);
        EXPECT_EQ(rgb, 0xFF8888u);
        EXPECT_EQ(spacing, 5.0f);
    }
    void AddParticle(int kind, uint32_t rgb, int lifetime, float, float, float vx, float vy) override
    {
        ++mParticles;
        EXPECT_EQ(kind, 1);
        EXPECT_EQ(rgb, 0xFF8888u);
        EXPECT_EQ(lifetime, 50);
        EXPECT_EQ(vx, 0.0f);
        EXPECT_GE(vy, 0.2f);
        EXPECT_LE(vy, 0.4f);
    }
    int mLines = 0;
    int mParticles = 0;
};

void RunTicks(SamplerItem& tray, int ticks)
{
    for (int i = 0; i < ticks; ++i)
        tray.Update();
}

TEST(SamplerItemTest, FlightsLandCappedAndGlow)
{
    struct Row
    {
        int mOnTray;
        int mBatch;
        bool mFlies;
        int mAfter;
        int mLastAdded;
    };
    const Row rows[] = {{8, 4, false, 8, 0}, {7, 4, true, 8, 1}, {0, 3, true, 3, 3}, {5, 2, true, 7, 2}};
    for (const Row& row : rows)
    {
        SamplerItem tray(nullptr);
        tray.mTreatCount = row.mOnTray;
        tray.AddTreatsAnimated(FPoint(300, 100), row.mBatch);
        EXPECT_EQ(tray.mFlightTicks > 0, row.mFlies) << row.mOnTray;
        EXPECT_EQ(tray.mTreatCount, row.mOnTray);
        RunTicks(tray, 20);
        EXPECT_EQ(tray.mTreatCount, row.mAfter) << row.mOnTray;
        EXPECT_EQ(tray.mLastAdded, row.mLastAdded) << row.mOnTray;
        EXPECT_EQ(tray.mGlowTicks, row.mFlies ? 139 : 0);
    }
}

TEST(SamplerItemTest, InterruptedFlightAddsTheNewBatch)
{
    SamplerItem tray(nullptr);
    tray.mTreatCount = 2;
    tray.AddTreatsAnimated(FPoint(300, 100), 3);
    RunTicks(tray, 5);
    tray.AddTreatsAnimated(FPoint(300, 100), 3);
    EXPECT_EQ(tray.mTreatCount, 5);
    EXPECT_EQ(tray.mFlightTicks, 20);
    EXPECT_EQ(tray.mPending, 3);
}

TEST(SamplerItemTest, TakingTreats)
{
    SamplerItem tray(nullptr);
    EXPECT_FALSE(tray.TakeTreat());
    EXPECT_EQ(tray.mTreatCount, 0);
    tray.AddTreats(10);
    EXPECT_EQ(tray.mTreatCount, 8);
    EXPECT_TRUE(tray.TakeTreat());
    EXPECT_EQ(tray.mTreatCount, 7);
}

TEST(SamplerItemTest, ParticlesOnlyWithABoard)
{
    RecordingBoard board;
    for (BoardState* b : {static_cast<BoardState*>(nullptr), static_cast<BoardState*>(&board)})
    {
        SamplerItem tray(b);
        tray.AddTreatsAnimated(FPoint(300, 100), 2);
        RunTicks(tray, 20 + 139);
        EXPECT_EQ(tray.mTreatCount, 2);
        EXPECT_EQ(tray.mGlowTicks, 0);
    }
    EXPECT_EQ(board.mLines, 1);
    EXPECT_EQ(board.mParticles, 19);
}

TEST(SamplerItemTest, FlightPath)
{
    SamplerItem tray(nullptr);
    tray.SetXY(100, 50);
    tray.AddTreatsAnimated(FPoint(300, 200), 1);
    const ItemCoords& c = GetItemCoords(ITEM__Sampler);
    EXPECT_EQ(tray.FlightPoint(20).mX, 300.0f);
    EXPECT_EQ(tray.FlightPoint(0).mX, float(int(100.0f - float(c.mOX)) + 42));
    EXPECT_EQ(tray.FlightPoint(0).mY, float(int(50.0f - float(c.mOY)) + 9));
}

} // namespace
