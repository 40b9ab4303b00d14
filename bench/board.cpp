// The board's tick and its effects: one tick with 20 stations, 60 particles,
// 20 floating texts and queued sounds (aim: at most 5 us), the developer
// fast-forward of 100 ticks (aim: 0.5 ms), and drawing the effects in
// software into the 800 x 600 play area (aim: 0.3 ms).
#include "game/board/Board.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "game/board/BoardHost.h"
#include "game/board/Customer.h"
#include "game/board/FloatingText.h"
#include "game/board/ParticleMgr.h"
#include "game/board/SoundMgr.h"
#include "game/board/Station.h"
#include "game/levels/LevelSettings.h"
#include "game/resources/ResourceIds.h"

#include "BenchBoardHost.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Kova;

// A station that only counts its ticks.
class BenchStation : public Station {
public:
    void Update() override
    {
        Station::Update();
        ++mTicks;
    }
    int mTicks = 0;
};

// One endless Adventure level: a waiting customer keeps it running.
class BenchHost : public KovaBench::BenchBoardHost {
public:
    // Fills the board directly and ignores the level number, so nothing is read from level data.
    // The 20 stations stand 36 pixels apart at y 300, from x = 40 for i = 0 to x = 724 for i = 19.
    bool LoadLevelForBoard(Board& board, int) override
    {
        for (int i = 0; i < 20; ++i) {
            RefHandle<BenchStation> station(new BenchStation);
            station->SetBasePosition(40 + 36 * i, 300);
            board.mTargets.emplace_back(station.Get());
        }
        board.mQueue.emplace_back(new Customer);
        board.SetupCustomerSlots(3);
        return true;
    }
};

// Makes a one-colour picture strip. The column count splits its width into frames: 144 wide with 6
// columns gives frames of 24 x 24, the same size as the single-frame heart. The caller owns the
// picture.
std::unique_ptr<MemoryImage> Solid(int w, int h, int cols)
{
    auto image = std::make_unique<MemoryImage>();
    image->Create(w, h);
    Graphics g(image.get());
    g.SetColor(Color(255, 240, 128, 200));
    g.FillRect(0, 0, w, h);
    image->mNumCols = cols;
    return image;
}

// The board with its effects, and the pictures the effects draw.
struct BenchBoard {
    // The pictures and the host are members with initialisers, so they exist before this body runs
    // and the image slots can take plain pointers to them.
    BenchBoard()
    {
        gDialogSkin = new DialogSkinDef();
        *ResourceIds::GetImageSlotById(IMAGE_SPARKLE_ID) = mSparkle.get();
        *ResourceIds::GetImageSlotById(IMAGE_HAPPY_HEART_ID) = mHeart.get();
        mBoard = std::make_unique<Board>(nullptr, &mHost);
        mBoard->StartLevel();
        ParticleMgr& particles = mBoard->GetParticleMgr();
        // Every third particle is a heart, giving 20 hearts and 40 sparkles. x runs from 50 to
        // 699; y climbs from 100 to 373 and starts again at i = 40, which lands at (490, 100).
        for (int i = 0; i < 60; ++i) {
            RefHandle<Particle> p(new Particle(i % 3 == 0 ? PARTICLE_HEART : PARTICLE_SPARKLE));
            p->mX = float(50 + 11 * i);
            p->mY = float(100 + 7 * (i % 40));
            // Far longer than a run lasts, so no particle expires and every tick handles the same
            // 60.
            p->mLifetime = 1000000000;
            particles.AddParticle(p.Get());
        }
        for (int i = 0; i < 20; ++i) {
            FloatingText* text = mBoard->AddFloatingText("+$25", float(40 * i), 400, 0);
            text->mLifetime = 0;
            text->mVY = 0;
        }
        // The huge delay keeps these eight sounds waiting in the queue instead of playing during
        // the run.
        for (int i = 0; i < 8; ++i)
            mBoard->GetSounds().PlaySoundDelayed(i, 1000000000, 1);
    }
    ~BenchBoard()
    {
        // The board goes first, while the image slots and the skin it may use are still set. The
        // slots are then cleared because the pictures they point to die with this object.
        mBoard.reset();
        *ResourceIds::GetImageSlotById(IMAGE_SPARKLE_ID) = nullptr;
        *ResourceIds::GetImageSlotById(IMAGE_HAPPY_HEART_ID) = nullptr;
        gDialogSkin = nullptr;
    }
    std::unique_ptr<MemoryImage> mSparkle = Solid(144, 24, 6);
    std::unique_ptr<MemoryImage> mHeart = Solid(24, 24, 1);
    BenchHost mHost;
    std::unique_ptr<Board> mBoard;
};

void BM_BoardTick(benchmark::State& state)
{
    BenchBoard bench;
    for (auto _ : state)
        bench.mBoard->UpdateGame();
    // Checked once after the timed loop: an ended level or lost particles would make later ticks
    // cheaper and the result meaningless.
    if (!bench.mBoard->mRunning || bench.mBoard->GetParticleMgr().GetCount() != 60)
        state.SkipWithError("the level ended or the effects changed");
}
BENCHMARK(BM_BoardTick);

void BM_BoardFastForward(benchmark::State& state)
{
    BenchBoard bench;
    // One iteration is the whole batch of 100 ticks, so the reported time is per fast-forward and
    // not per tick.
    for (auto _ : state)
        for (int i = 0; i < 100; ++i)
            bench.mBoard->UpdateGame();
}
BENCHMARK(BM_BoardFastForward)->Unit(benchmark::kMicrosecond);

void BM_BoardDrawEffects(benchmark::State& state)
{
    BenchBoard bench;
    MemoryImage screen;
    screen.Create(800, 600);
    for (auto _ : state) {
        // A new Graphics for each frame starts from default drawing state; its construction is
        // part of the measured time. The board is not ticked here, so every iteration draws the
        // same effects.
        Graphics g(&screen);
        bench.mBoard->DrawEffects(g);
        benchmark::DoNotOptimize(screen.GetBits());
    }
}
BENCHMARK(BM_BoardDrawEffects)->Unit(benchmark::kMicrosecond);

} // namespace
