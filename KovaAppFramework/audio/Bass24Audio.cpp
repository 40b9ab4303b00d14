/*
 * Starts the shared audio output for its first user, frees it after its last, and keeps one pause
 * flag for all of them.
 */
#include "KovaAppFramework/audio/Bass24Audio.h"

#include "KovaAppFramework/audio/AudioLibrary.h"
#include "OruLib/Trace.h"

namespace Kova {
namespace {
constexpr int kOutputFrequency = 44100;
constexpr int kBufferMs = 2000;

int gBassUsers = 0;
bool gBassStarted = false;
bool gBassPaused = false;
} // namespace

bool Bass24Startup()
{
    // Later users get the first start's result; a failed start is not tried again until the count
    // has returned to zero.
    if (gBassUsers++ > 0)
        return gBassStarted;
    gBassStarted = AudioInit(kOutputFrequency, kBufferMs);
    if (!gBassStarted)
        LogText("Failed to load bass!"); // LogText ends the line
    return gBassStarted;
}

void Bass24Shutdown()
{
    if (gBassUsers == 0 || --gBassUsers > 0 || !gBassStarted)
        return;
    AudioFree();
    gBassStarted = false;
    gBassPaused = false;
}

void Bass24PauseAll(bool paused)
{
    if (paused == gBassPaused)
        return;
    gBassPaused = paused;
    if (paused)
        AudioPause();
    else
        AudioStart();
}

} // namespace Kova
