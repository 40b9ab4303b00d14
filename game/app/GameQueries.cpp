/*
 * Answers questions about the running level through one registered board pointer, and holds small
 * helpers for arithmetic, sounds and string-table lookups. SetCurrentBoardState stores the pointer
 * without taking ownership, so a registered board has to be replaced by null before it is
 * destroyed. Without a board the queries fall back to false, null or adventure mode. The functions
 * with empty bodies only mark points that callers pass through.
 */
#include "game/app/GameQueries.h"

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/audio/SoundManager.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"
#include "game/app/MyApp.h"

#include <cmath>

namespace Kova {

bool gCheatSwitch = true;
int32_t gLevelTick = 0;

namespace {

BoardState* gCurrentBoard = nullptr;

} // namespace

void SetCurrentBoardState(BoardState* board)
{
    gCurrentBoard = board;
}

BoardState* GetCurrentBoardState()
{
    return gCurrentBoard;
}

bool IsCheatModeOn()
{
    return gKovaApp && gKovaApp->mDebugKeysEnabled && gCheatSwitch;
}

bool IsBoardPaused()
{
    return gCurrentBoard && gCurrentBoard->IsPaused();
}

bool IsBoardPausedInPlay()
{
    return IsBoardPaused() && gCurrentBoard->IsLevelRunning();
}

int GetCurrentLevelMode()
{
    return gCurrentBoard ? gCurrentBoard->GetLevelMode() : LEVEL_MODE_ADVENTURE;
}

TutorialMgr2* GetTutorialMgr()
{
    return gCurrentBoard ? gCurrentBoard->GetTutorialMgr() : nullptr;
}

bool IsTutorialActive()
{
    return gCurrentBoard && gCurrentBoard->GetTutorialMgr() && gCurrentBoard->IsTutorialStepActive();
}

bool IsPowerupOffInMode(int kind)
{
    if (!gCurrentBoard || gCurrentBoard->GetLevelMode() != LEVEL_MODE_RELAX)
        return false;
    return kind == POWERUP_ALLHAPPY || kind == POWERUP_MONEY || kind == POWERUP_CLOSESLOT ||
           kind == POWERUP_HAPPYGAS;
}

bool IsLevelStartBlinkOn()
{
    const int32_t t = gLevelTick;
    // Integer division makes phases of 20 ticks: tick 19 gives 0 (on), tick 20 gives 1 (off). Tick
    // 140 gives 7, so the blink ends in an off phase before the cut-off.
    return t <= 149 && (t / 20) % 2 == 0;
}

float AverageMoodRating(int moodSum, int customerCount)
{
    if (customerCount == 0)
        return 0.0f;
    // Compared as 64-bit integers, so a perfect score is recognised exactly and the product cannot
    // overflow: 40 customers with a sum of 200 give 5.
    if (int64_t(moodSum) == int64_t(customerCount) * 5)
        return 5.0f;
    const float r = float(moodSum) / float(customerCount);
    // A sum just short of perfect could round up to 5.0f in the float division, so it is held
    // below 5 here.
    return r >= 5.0f ? 4.9999f : r;
}

int StepsForDistance(const FPoint& from, const FPoint& to, int minSteps, int maxSteps)
{
    const float dx = to.mX - from.mX, dy = to.mY - from.mY;
    // The cast truncates: 30 across and 40 down is 50 pixels, so 5 steps before the limits apply.
    int steps = int(std::sqrt(dx * dx + dy * dy) / 10.0f);
    if (steps < minSteps)
        steps = minSteps;
    if (steps > maxSteps)
        steps = maxSteps;
    return steps;
}

void PlayGameSound(int soundId)
{
    // The application's own sample call, through the manager the application
    // holds now (tests put a recording one in its place).
    if (!gKovaApp || !gKovaApp->mSoundManager)
        return;
    if (SoundInstance* instance = gKovaApp->mSoundManager->GetSoundInstance(soundId))
        instance->Play(false, true);
}

void PlaySoundWithPitch(int soundId, double semitones)
{
    if (!gKovaApp || !gKovaApp->mSoundManager)
        return;
    SoundInstance* instance = gKovaApp->mSoundManager->GetSoundInstance(soundId);
    if (!instance)
        return;
    instance->AdjustPitch(semitones);
    instance->Play(false, true);
}

int GameStringInt(int index, const char* key, int defaultValue)
{
    return GameStrings::GetInt(index, key, defaultValue);
}

std::string GameStringParam(int index, const char* key)
{
    return GameStrings::GetParam(index, key);
}

void SlideInDialogUnlessTransition(Dialog* dialog)
{
    auto* app = dynamic_cast<MyApp*>(gKovaApp);
    auto* simple = dynamic_cast<SimpleDialog*>(dialog);
    // Null and other dialog types fail the cast and stay where they are. Without a MyApp no
    // transition is assumed, so the dialog slides.
    if (simple && !(app && app->mTransition))
        simple->SlideInFromTop();
}

void OnScreenCreated() {}
void EmptyDialogHook(void*, int, int, int, int) {}
void OnStringsLoadedHook() {}
void BeginScaledDrawHook(float, float, float) {}
void EndScaledDrawHook() {}
void ReleaseGroupHook() {}
Font* GetScaledFont(Font* font, float, int)
{
    return font;
}
void BeginDropScope() {}
void EndDropScope() {}

} // namespace Kova
