// The recipe dialog, on the data set the build makes, headless with software
// drawing: one update and draw of the largest recipe (aim at most 2 ms; the
// dialog redraws on every update) and opening the recipe index for a player
// (aim at most 10 ms; a click in the options).
#include "BenchGame.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "game/app/TozzleProfile.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/screens/TutorialDialog.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Kova;

MyApp& StartedApp()
{
    static MyApp* app = KovaBench::StartHeadlessGame(PELMORRA_BENCH_DATA_DIR, "recipes");
    return *app;
}

/// The recipe with the most pieces.
const ItemChoice* LargestRecipe()
{
    const ItemChoice* largest = nullptr;
    size_t most = 0;
    for (int i = 0; i < gItemChoiceMgr.GetChoiceCount(); ++i) {
        const ItemChoice* choice = gItemChoiceMgr.GetChoice(i);
        if (!choice || !choice->mHasRecipe)
            continue;
        TutorialDialog dialog(true);
        if (!dialog.BuildFormula(*choice))
            continue;
        size_t pieces = 0;
        for (const FormulaRow& row : dialog.mRows)
            pieces += row.mPieces.size();
        if (pieces > most) {
            most = pieces;
            largest = choice;
        }
    }
    return largest;
}

void BM_RecipeUpdateAndDraw(benchmark::State& state)
{
    StartedApp().mHasFocus = true; // the pieces animate only while the window has the focus
    const ItemChoice* choice = LargestRecipe();
    if (!choice) {
        state.SkipWithError("no recipe");
        return;
    }
    TutorialDialog dialog(true);
    dialog.ShowRecipe(*choice);
    MemoryImage canvas;
    canvas.Create(dialog.mWidth, dialog.mHeight);
    Graphics g(&canvas);
    for (auto _ : state) {
        dialog.Update();
        dialog.Draw(&g);
    }
    state.SetLabel(choice->mName.ToUtf8());
}
BENCHMARK(BM_RecipeUpdateAndDraw)->Unit(benchmark::kMicrosecond);

void BM_ShowRecipeIndex(benchmark::State& state)
{
    StartedApp();
    TozzleProfile profile;
    for (uint8_t i = 0; i < 40; ++i)
        profile.mLevelChoices.push_back(uint8_t(i * 3 % 100));
    for (auto _ : state) {
        TutorialDialog dialog(false);
        if (!dialog.ShowRecipeIndex(&profile))
            state.SkipWithError("no index");
    }
}
BENCHMARK(BM_ShowRecipeIndex)->Unit(benchmark::kMillisecond);

} // namespace
