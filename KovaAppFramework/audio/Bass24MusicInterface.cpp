/*
 * Plays songs as audio-library streams and reports their end to the main loop. CreateStream opens
 * a path from the pak or the disk and attaches OnStreamEnd, CreateMusicInfo wraps the stream in a
 * Bass24MusicInfo, and that object frees the stream when it is destroyed. The interface counts as
 * one user of the shared output from constructor to destructor, so its pause and volume calls
 * reach beyond a single song.
 */
#include "KovaAppFramework/audio/Bass24MusicInterface.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "KovaAppFramework/audio/Bass24Audio.h"
#include "OruLib/PFile.h"

namespace Kova {
namespace {

constexpr int kBackendPrefillMs = 200;

// The four stream callbacks over a PFILE the stream owns.
const AudioFileProcs kPFileProcs{
    [](void* user) { PFileClose(static_cast<PFILE*>(user)); },
    [](void* user) -> uint64_t {
        // A negative size is turned into 0, as the cast to uint64_t would make it a huge length.
        int size = static_cast<PFILE*>(user)->GetSize();
        return size > 0 ? uint64_t(size) : 0;
    },
    [](void* buffer, uint32_t length, void* user) -> uint32_t {
        int n = static_cast<PFILE*>(user)->Read(buffer, 1, int(std::min<uint32_t>(length, INT_MAX)));
        return n > 0 ? uint32_t(n) : 0;
    },
    [](uint64_t offset, void* user) {
        // Seek takes an int, so a larger offset is refused instead of being cut to a wrong
        // position.
        return offset <= uint64_t(INT_MAX) && static_cast<PFILE*>(user)->Seek(int(offset), SEEK_SET) == 0;
    }};

void OnStreamEnd(void*)
{
    // Set before the event is pushed, so that the loop it wakes already finds the flag.
    gMusicEnded.store(true);
    // Wakes a main loop asleep at rest, so that the next song starts on time.
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    (void)SDL_PushEvent(&wake);
}

} // namespace

Bass24MusicInfo::~Bass24MusicInfo()
{
    AudioChannelFree(mStream);
}

void Bass24MusicInfo::Prebuffer(int milliseconds)
{
    AudioChannelUpdate(mStream, milliseconds);
}

// A distance past the start names no position of the stream: the song plays
// on where it is.
void Bass24MusicInfo::SeekFromEnd(int bytes)
{
    // Worked out in signed 64 bits so that a distance beyond the length goes negative: 1000 - 1200
    // is -200 and is skipped, where an unsigned result would wrap to a huge position.
    int64_t position = int64_t(AudioChannelGetLength(mStream)) - bytes;
    if (position >= 0)
        AudioChannelSetPosition(mStream, uint64_t(position));
}

bool Bass24MusicInfo::IsPaused()
{
    return AudioChannelIsActive(mStream) == ChannelState::Paused;
}

bool Bass24MusicInfo::IsPlaying()
{
    ChannelState state = AudioChannelIsActive(mStream);
    return state == ChannelState::Playing || state == ChannelState::Stalled;
}

void Bass24MusicInfo::Pause()
{
    AudioChannelPause(mStream);
}

// A negative offset plays on without a restart, 0 restarts, and a positive one restarts and then
// moves to that byte position. The seek comes after the play call because the restart would
// otherwise undo it.
bool Bass24MusicInfo::Play(int offset, bool noLoop)
{
    AudioChannelStop(mStream);
    ApplyVolume();
    AudioChannelSetLoop(mStream, !noLoop);
    bool ok = AudioChannelPlay(mStream, offset >= 0);
    if (offset > 0)
        ok = AudioChannelSetPosition(mStream, uint64_t(offset));
    return ok;
}

void Bass24MusicInfo::ApplyVolume()
{
    AudioChannelSetAttribute(mStream, AudioAttribute::Volume, mVolume);
}

bool Bass24MusicInfo::Resume()
{
    return AudioChannelPlay(mStream, false);
}

void Bass24MusicInfo::SetAmplify(float amount)
{
    AudioChannelSetAttribute(mStream, AudioAttribute::ModuleAmplify, amount * 100.0f);
}

void Bass24MusicInfo::Stop()
{
    AudioChannelStop(mStream);
}

Bass24MusicInterface::Bass24MusicInterface()
{
    gMusicEnded.store(false);
    gMusicVolume = 1.0f;
    (void)Bass24Startup(); // when it fails, no stream opens and LoadMusic says so
}

Bass24MusicInterface::~Bass24MusicInterface()
{
    // Songs go first, since destroying them frees streams that belong to the output.
    UnloadAllMusic();
    Bass24Shutdown();
}

AudioChannel Bass24MusicInterface::CreateStream(const std::string& path)
{
    PFILE* file = gPakInterface ? gPakInterface->Open(path, "rb", true) : nullptr;
    // The PFILE is not closed here, even on failure, because ownership passes to the stream with
    // this call.
    AudioChannel stream = file ? AudioStreamCreateFileUser(kPFileProcs, file) : AudioStreamCreateFile(path);
    if (stream)
        AudioChannelSetEndSync(stream, &OnStreamEnd, nullptr);
    return stream;
}

DefMusicInfo* Bass24MusicInterface::CreateMusicInfo(const std::string& path)
{
    AudioChannel stream = CreateStream(path);
    return stream ? new Bass24MusicInfo(stream) : nullptr;
}

void Bass24MusicInterface::ApplyGlobalVolume()
{
    // Scales a volume of 0 to 1 to the library's 0 to 10000, so 0.5 becomes 5000.
    int volume = int(gMusicVolume * 10000.0f);
    AudioSetStreamVolume(volume);
    AudioSetModuleVolume(volume);
}

void Bass24MusicInterface::SetPaused(bool paused)
{
    Bass24PauseAll(paused);
}

void Bass24MusicInterface::UpdateBackend(bool on)
{
    // Only the change from off to on prefills the streams; repeated calls with on do no decoding
    // here.
    bool switchedOn = on && !mBackendUpdates;
    mBackendUpdates = on;
    if (switchedOn)
        AudioUpdate(kBackendPrefillMs);
}

} // namespace Kova
