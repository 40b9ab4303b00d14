// The robot item's cell choice and hit test, and the sample tray's treats,
// flights, glow and particles.

#include "game/items/SpecialItems.h"

#include "game/app/GameQueries.h"
#include "game/board/TutorialMgr2.h"
#include "game/items/ItemCoords.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;

// A strip of 12 cells of 20 x 30; cell k is opaque only in its column k.
std::unique_ptr<MemoryImage> MakeRotationStrip()
{
    // Starts fully transparent; 240 is 12 cells times 20 pixels.
    auto image = KovaTest::MakeSolidImage(240, 30, 0);
    uint32_t* bits = image->GetBits();
    // The mark moves one column further in each cell, so a hit test that reads the wrong cell
    // gives a different answer. Cell 5 has its mark at strip column 5 * 20 + 5 = 105.
    for (int k = 0; k < 12; ++k)
        for (int y = 0; y < 30; ++y)
            bits[y * 240 + k * 20 + k] = 0xFF808080u;
    // Divides the strip into cells; the hit rectangle's width of 20 below comes from 240 / 12.
    image->mNumCols = 12;
    return image;
}

TEST(RobotItemTest, AngleChoosesTheCell)
{
    KovaTest::ResourcePictures pictures;
    pictures.Set(IMAGE_TOZZLEBOT_ROTATE_ID, MakeRotationStrip());
    // The rows fit one cell per 30 degrees, counted from -60 and rounded down. 120 gives (120 +
    // 60) / 30 = 6, and -90 gives -1, which wraps to 11. -700 is the same direction as 20, so 80 /
    // 30 gives 2.
    struct Row
    {
        float mDegrees;
        int mFrame;
    };
    // Below -420 degrees one added turn leaves the angle negative: the cell still lies in the strip.
    for (const Row& row : {Row{-60, 0}, Row{0, 2}, Row{-90, 11}, Row{300, 0}, Row{120, 6}, Row{-480, 10},
                           Row{-700, 2}})
    {
        RobotItem robot;
        // SetAngle takes radians.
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
    // The picture offset is (28, 56), so a robot at (40, 172) has its cell corner at (40 - 28, 172
    // - 56) = (12, 116).
    const Rect r = robot.GetHitRect();
    EXPECT_EQ(r, Rect(12, 116, 20, 30));
    // Cell 5 is opaque in its column 5, not in column 0 (which cell 0 would have).
    EXPECT_TRUE(robot.HitTestPixel(12 + 5, 116 + 10));
    EXPECT_FALSE(robot.HitTestPixel(12 + 0, 116 + 10));
    EXPECT_FALSE(robot.HitTestPixel(12 + 5, 116 + 30)); // below the cell
    EXPECT_FALSE(robot.HitTestPixel(12 + 25, 116 + 10)); // right of the cell
    EXPECT_FALSE(robot.CanPlaceOnBelt());
}

// A board with a tutorial manager and nothing else.
class TutorialBoard : public BoardState
{
public:
    bool IsPaused() const override { return false; }
    bool IsLevelRunning() const override { return true; }
    int GetLevelMode() const override { return LEVEL_MODE_ADVENTURE; }
    // The getter is const but hands out a changeable manager, hence the cast.
    TutorialMgr2* GetTutorialMgr() const override { return const_cast<TutorialMgr2*>(&mTutorial); }
    bool IsTutorialStepActive() const override { return mTutorial.IsActive(); }
    TutorialMgr2 mTutorial{nullptr};
};

// The robot glows under the mouse unless a lesson step forbids the robot.
TEST(RobotItemTest, HoverOnlyWhereTheLessonAllowsTheRobot)
{
    TutorialBoard board;
    // The current board is a global pointer to this local object, so it has to be cleared again
    // before the test returns.
    SetCurrentBoardState(&board);
    RobotItem robot;
    // Without mBrightened there is no glow, whatever the lesson says.
    EXPECT_FALSE(robot.ShowsHover());
    robot.mBrightened = true;
    EXPECT_TRUE(robot.ShowsHover()); // no lesson step
    board.mTutorial.SetStep(64, false); // waits for the tip meter, the robot held back
    ASSERT_TRUE(board.mTutorial.IsActive());
    EXPECT_FALSE(robot.ShowsHover());
    board.mTutorial.Reset();
    EXPECT_TRUE(robot.ShowsHover());
    SetCurrentBoardState(nullptr);
    EXPECT_TRUE(robot.ShowsHover()); // no board
    EXPECT_EQ(RobotItem::GetPictureOffset(), Point(28, 56));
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
    // The board is its own particle sink; the cast is needed because the getter is const while the
    // sink counts calls.
    BoardParticles* GetParticles() const override { return const_cast<RecordingBoard*>(this); }
    void AddSparkleLine(const FPoint&, const FPoint&, int delaySpan, uint32_t rgb, float spacing) override
    {
        ++mLines;
        EXPECT_EQ(delaySpan, 20);
        EXPECT_EQ(rgb, 0xFF8888u);
        EXPECT_EQ(spacing, 5.0f);
    }
    // The particle's upward or downward speed may vary between 0.2 and 0.4, so it is checked as a
    // range, while the other values are fixed.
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

// Treats are counted when they land, not when they set off, and the tray holds at most 8.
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
    // With 7 on the tray and a batch of 4, only one fits: the count ends at 8 and mLastAdded is 1.
    // A full tray starts no flight, so it does not glow either.
    const Row rows[] = {{8, 4, false, 8, 0}, {7, 4, true, 8, 1}, {0, 3, true, 3, 3}, {5, 2, true, 7, 2}};
    for (const Row& row : rows)
    {
        SamplerItem tray(nullptr);
        tray.mTreatCount = row.mOnTray;
        tray.AddTreatsAnimated(FPoint(300, 100), row.mBatch);
        EXPECT_EQ(tray.mFlightTicks > 0, row.mFlies) << row.mOnTray;
        EXPECT_EQ(tray.mTreatCount, row.mOnTray);
        // A flight lasts 20 ticks, so this loop ends on the landing tick.
        RunTicks(tray, 20);
        EXPECT_EQ(tray.mTreatCount, row.mAfter) << row.mOnTray;
        EXPECT_EQ(tray.mLastAdded, row.mLastAdded) << row.mOnTray;
        // 139 glow ticks are left after the landing tick.
        EXPECT_EQ(tray.mGlowTicks, row.mFlies ? 139 : 0);
    }
}

// A second batch during a flight lands the first at once, so no treats are lost: 2 + 3 = 5 are on
// the tray, and the new 3 start a full flight of 20 ticks.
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

// Taking from an empty tray fails and leaves the count at 0 instead of going negative. AddTreats
// skips the flight but keeps the same limit of 8.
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
    // The casts give both list entries the same type. The pass with a null board shows that
    // landing and glow work without one.
    for (BoardState* b : {static_cast<BoardState*>(nullptr), static_cast<BoardState*>(&board)})
    {
        SamplerItem tray(b);
        tray.AddTreatsAnimated(FPoint(300, 100), 2);
        // 20 ticks of flight and the 139 of glow that follow, so the glow has just reached 0.
        RunTicks(tray, 20 + 139);
        EXPECT_EQ(tray.mTreatCount, 2);
        EXPECT_EQ(tray.mGlowTicks, 0);
    }
    // Both totals come from the second pass alone: one sparkle line for the flight, and 19
    // particles.
    EXPECT_EQ(board.mLines, 1);
    EXPECT_EQ(board.mParticles, 19);
}

// FlightPoint takes the ticks still to go, so 20 is the start and 0 the landing. The landing point
// is the tray's picture corner, cut to whole pixels, plus (42, 9).
TEST(SamplerItemTest, FlightPath)
{
    SamplerItem tray(nullptr);
    tray.SetXY(100, 50);
    tray.AddTreatsAnimated(FPoint(300, 200), 1);
    // Read from the record in force instead of written as numbers, because this test loads no
    // coordinates. With a zero offset the landing would be at (142, 59).
    const ItemCoords& c = GetItemCoords(ITEM__Sampler);
    EXPECT_EQ(tray.FlightPoint(20).mX, 300.0f);
    EXPECT_EQ(tray.FlightPoint(0).mX, float(int(100.0f - float(c.mOX)) + 42));
    EXPECT_EQ(tray.FlightPoint(0).mY, float(int(50.0f - float(c.mOY)) + 9));
}

// The fraction is of four treats, not of the tray's limit of 8, and is rounded down: 0.99 * 4 =
// 3.96 gives 3.
TEST(SamplerItemTest, TreatCountFromAFraction)
{
    struct Row
    {
        float mFraction;
        int mCount;
    };
    for (const Row& row : {Row{0.0f, 0}, Row{0.5f, 2}, Row{0.99f, 3}, Row{1.0f, 4}})
    {
        SamplerItem tray(nullptr);
        tray.SetTreatFraction(row.mFraction);
        EXPECT_EQ(tray.mTreatCount, row.mCount) << row.mFraction;
    }
}

// The tray grows 5 px upwards and to at least 40 x 40 around its picture.
TEST(SamplerItemTest, HitRectAroundTheTray)
{
    KovaTest::ScopedCoords coords(R"(<Item type="_Sampler" ox="10" oy="5"/>)");
    struct Row
    {
        int mW, mH;
        Rect mRect;
    };
    // The tray at (50, 40) has its picture corner at (40, 35).
    for (const Row& row : {Row{30, 20, Rect(35, 23, 40, 40)}, Row{60, 50, Rect(40, 30, 60, 55)},
                           Row{40, 35, Rect(40, 30, 40, 40)}})
    {
        KovaTest::ResourcePictures pictures;
        pictures.Set(IMAGE_SNACKTRAY_PLATE_ID, KovaTest::MakeSolidImage(row.mW, row.mH, 0xFF202020u));
        SamplerItem tray(nullptr);
        tray.SetXY(50, 40);
        EXPECT_EQ(tray.GetHitRect(), row.mRect) << row.mW << "x" << row.mH;
        // The pixel test goes by the picture, not by the grown rectangle: (39, 35) misses even in
        // the first row, whose rectangle starts at x = 35.
        EXPECT_TRUE(tray.HitTestPixel(40, 35));
        EXPECT_FALSE(tray.HitTestPixel(39, 35));
    }
}

// Treats sit in two rows of two up to four, of four from five on; they blink
// during the landing glow; a tray of no treat type shows none.
TEST(SamplerItemTest, TreatsOnTheTray)
{
    KovaTest::ScopedCoords coords(R"(<Item type="_Sampler" ox="10" oy="5"/><Item type="Treat" ox="0" oy="0"/>)");
    KovaTest::ResourcePictures pictures;
    // A treat of one opaque pixel lets the test count treats by counting pixels.
    pictures.Set(IMAGE_FOOD_Treat_ID, KovaTest::MakeSolidImage(1, 1, 0xFFFF0000u));
    struct Row
    {
        int mCount;
        int mGlow;
        ItemType mTreat;
        std::vector<Point> mPlaces; // relative to the picture corner
    };
    // The rows start at (40, 5) and (70, 9). Up to four treats, each next one in a row is 16 left
    // and 8 down; from five on, 6 left and 3 down, so that four fit. The first row fills before
    // the second begins.
    const Row rows[] = {
        {3, 0, ITEM_Treat, {{40, 5}, {24, 13}, {70, 9}}},
        {4, 0, ITEM_Treat, {{40, 5}, {24, 13}, {70, 9}, {54, 17}}},
        {6, 0, ITEM_Treat, {{40, 5}, {34, 8}, {28, 11}, {22, 14}, {70, 9}, {64, 12}}},
        {8, 0, ITEM_Treat, {{40, 5}, {34, 8}, {28, 11}, {22, 14}, {70, 9}, {64, 12}, {58, 15}, {52, 18}}},
        {3, 25, ITEM_Treat, {{40, 5}, {24, 13}, {70, 9}}}, // glow phase on
        {3, 15, ITEM_Treat, {}},                            // glow phase off
        {3, 0, ITEM_TYPE_NONE, {}},
    };
    for (const Row& row : rows)
    {
        SamplerItem tray(nullptr);
        tray.SetXY(50, 40); // picture corner (40, 35)
        // The tray's own picture would add pixels to the count.
        tray.mShowTray = false;
        tray.mTreatCount = row.mCount;
        tray.mGlowTicks = row.mGlow;
        tray.SetTreatType(row.mTreat);
        auto image = KovaTest::MakeSolidImage(160, 80, 0);
        Graphics g(image.get());
        tray.Draw(g);
        int drawn = 0;
        for (int i = 0; i < 160 * 80; ++i)
            drawn += image->GetBits()[i] != 0u ? 1 : 0;
        // The total catches a treat too many, and the loop after it catches one in the wrong
        // place; neither check is enough alone.
        EXPECT_EQ(drawn, int(row.mPlaces.size())) << row.mCount << " " << row.mGlow;
        for (const Point& p : row.mPlaces)
            EXPECT_NE(image->GetBits()[(35 + p.mY) * 160 + 40 + p.mX], 0u) << row.mCount << " " << p.mX;
    }
}

// The flight starts at (30, 22), and the treat's offset (2, 1) puts the first picture at (28, 21).
// The others follow 25 px apart, at x = 53 and 78.
TEST(SamplerItemTest, FlyingTreatsInARow)
{
    KovaTest::ScopedCoords coords(R"(<Item type="Treat" ox="2" oy="1"/>)");
    KovaTest::ResourcePictures pictures;
    pictures.Set(IMAGE_FOOD_Treat_ID, KovaTest::MakeSolidImage(1, 1, 0xFFFF0000u));
    SamplerItem tray(nullptr);
    auto image = KovaTest::MakeSolidImage(120, 40, 0);
    Graphics g(image.get());
    tray.DrawFlyingTreats(g); // nothing in flight
    EXPECT_EQ(image->GetBits()[21 * 120 + 28], 0u);
    tray.AddTreatsAnimated(FPoint(30, 22), 3);
    // No Update has run since the launch, so the treats are still at their source.
    tray.DrawFlyingTreats(g); // at the start of the flight
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(image->GetBits()[21 * 120 + 28 + 25 * i], 0u) << i;
}

} // namespace
