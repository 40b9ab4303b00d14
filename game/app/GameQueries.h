#pragma once
// Game-wide questions about the running play (paused, mode, tutorial,
// power-ups), small arithmetic the board and stations share, sounds, and
// hooks that mark where a variant of the game could hook in.

#include "KovaAppFramework/graphics/Point.h"

#include <cstdint>
#include <string>

namespace Kova {

class Dialog;
class Font;
class TutorialMgr2;

// Power-up kinds; every item carries one timer per kind.
enum PowerupKind : int
{
    POWERUP_COOKIE = 0,
    POWERUP_ALLHAPPY = 1,
    POWERUP_MONEY = 2,
    POWERUP_SPEED = 3,
    POWERUP_CLOSESLOT = 4,
    POWERUP_HAPPYGAS = 5,
    POWERUP_KIND_COUNT = 6,
};

// Levels in each stage of the adventure.
constexpr int kStageLevels = 15;

// Level modes of the board's level settings.
enum LevelMode : int
{
    LEVEL_MODE_ADVENTURE = 0,
    LEVEL_MODE_CHALLENGE = 1,
    LEVEL_MODE_RELAX = 2,
    LEVEL_MODE_TEST = 3,
};

// What items ask of the board's particle manager: a sparkle trail and single
// particles. The board supplies it through BoardState::GetParticles.
class BoardParticles
{
public:
    virtual ~BoardParticles() = default;
    // Sparkles every spacing pixels from one point to another, appearing one
    // after another over delaySpan ticks.
    virtual void AddSparkleLine(const FPoint& from, const FPoint& to, int delaySpan, uint32_t rgb, float spacing) = 0;
    // One particle of the kind, colour and lifetime at (x, y) moving by (vx, vy) per tick.
    virtual void AddParticle(int kind, uint32_t rgb, int lifetime, float x, float y, float vx, float vy) = 0;
};

// What the game-wide queries need from the running board. The board
// implements it and registers itself with SetCurrentBoardState while a level
// exists; with none registered every query answers "no board".
class BoardState
{
public:
    virtual ~BoardState() = default;
    // The application is inactive, the board is paused or a dialog blocks play.
    virtual bool IsPaused() const = 0;
    // The level is running (not starting or finished).
    virtual bool IsLevelRunning() const = 0;
    // The level's LevelMode.
    virtual int GetLevelMode() const = 0;
    // The tutorial manager, or null.
    virtual TutorialMgr2* GetTutorialMgr() const = 0;
    // A lesson step is running.
    virtual bool IsTutorialStepActive() const = 0;
    // The board's particle manager; null makes items add no particles.
    virtual BoardParticles* GetParticles() const { return nullptr; }
};

// Second condition of IsCheatModeOn; the application's cheat-mode setter sets it.
extern bool gCheatSwitch;
// Copy of the board's update counter, written by the board every tick.
extern int32_t gLevelTick;

// The board the queries look at; null outside a level.
void SetCurrentBoardState(BoardState* board);
BoardState* GetCurrentBoardState();

// The application's developer-keys flag and gCheatSwitch are both set.
bool IsCheatModeOn();
// A board exists and is paused.
bool IsBoardPaused();
// As IsBoardPaused, and the board's level is running.
bool IsBoardPausedInPlay();
// The board's LevelMode; Adventure without a board.
int GetCurrentLevelMode();
// The board's tutorial manager; null without a board.
TutorialMgr2* GetTutorialMgr();
// A board with a tutorial manager whose lesson step runs.
bool IsTutorialActive();
// Relax levels switch off the AllHappy, Money, CloseSlot and HappyGas power-ups.
bool IsPowerupOffInMode(int kind);
// Blink phase of the first 150 ticks of a level: on 0-19, off 20-39, ...
bool IsLevelStartBlinkOn();
// Average mood of the customers; only a perfect level reaches exactly 5.
float AverageMoodRating(int moodSum, int customerCount);
// Steps of a flying item: the distance / 10, kept within min..max.
int StepsForDistance(const FPoint& from, const FPoint& to, int minSteps, int maxSteps);

// Plays a sound of the application's sound manager.
void PlayGameSound(int soundId);
// Plays a sound once, shifted by the semitones; nothing without an instance.
void PlaySoundWithPitch(int soundId, double semitones);

// An integer attribute of a string-table entry (the default when absent).
int GameStringInt(int index, const char* key, int defaultValue);
// A text attribute of a string-table entry (empty when absent).
std::string GameStringParam(int index, const char* key);

// Slides a simple dialog in from the top unless a screen transition is showing.
void SlideInDialogUnlessTransition(Dialog* dialog);

// Hooks that do nothing in this game; callers call them at fixed points.
void OnScreenCreated();
void EmptyDialogHook(void* dialog, int a, int b, int c, int d);
void OnStringsLoadedHook();
void BeginScaledDrawHook(float x, float y, float scale);
void EndScaledDrawHook();
void ReleaseGroupHook();
Font* GetScaledFont(Font* font, float scale, int extra);
void BeginDropScope();
void EndDropScope();

} // namespace Kova
