// The tutorial on the data set the build makes, headless: entering a lesson
// step that shows a new bubble (the old bubble closed, the step's
// permissions and flash, the bubble's text laid out in the small font and
// placed). It happens at a player's action in the middle of a frame, so it
// must stay far below a frame's time; no aim is set for it.
#include "game/app/MyProfileMgr.h"
#include "game/app/TozzleProfile.h"
#include "game/board/Board.h"
#include "game/board/BubbleText.h"
#include "game/board/TutorialMgr2.h"

#include "BenchGame.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Kova;

const std::string kData = PELMORRA_BENCH_DATA_DIR;

/// The game started to its main menu, then a board of its second level.
Board* StartedBoard()
{
    static Board* board = [] {
        KovaBench::HeadlessGame* app = KovaBench::StartHeadlessGame(kData, "tutorial");
        auto* profile = static_cast<TozzleProfile*>(app->mProfileMgr->AddProfile(DualString("Bench"), false));
        app->mProfileMgr->SetCurrentProfile(profile);
        profile->mPlayLevel = 1;
        profile->mNoSave = true;
        app->mSkipNextTransition = true;
        app->GoToBoard(nullptr);
        return dynamic_cast<Board*>(app->mBoard);
    }();
    return board;
}

// Steps 43 and 44 of the toaster lesson in turn: each shows its own bubble,
// and neither spawns customers or queues items, so the board stays the same.
void BM_EnterStepWithANewBubble(benchmark::State& state)
{
    Board* board = StartedBoard();
    if (!board || !board->mTutorial) {
        state.SkipWithError("no board");
        return;
    }
    TutorialMgr2& tutorial = *board->mTutorial;
    int step = 43;
    for (auto _ : state) {
        tutorial.SetStep(step, false);
        benchmark::DoNotOptimize(tutorial.GetBubble());
        step = step == 43 ? 44 : 43;
    }
    if (!tutorial.GetBubble() || tutorial.GetBubble()->mText.empty())
        state.SkipWithError("no bubble shown");
}
BENCHMARK(BM_EnterStepWithANewBubble)->Unit(benchmark::kMicrosecond);

} // namespace
