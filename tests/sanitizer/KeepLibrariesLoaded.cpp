// Sanitizer test builds only. The leak check runs as the process ends and
// tells a system library's leak by the library its allocation came from. A
// library unloaded before then (the GL driver goes when the last display
// using it closes, SDL drops what it loaded on quitting) leaves only an
// unknown address, which no suppression can match: its leaks would fail
// whichever test happened to load it, depending on thread timing. Libraries
// stay loaded until the end instead; the process ends right after anyway.

#include <dlfcn.h>

extern "C" int dlclose(void* /*handle*/) noexcept
{
    return 0;
}
