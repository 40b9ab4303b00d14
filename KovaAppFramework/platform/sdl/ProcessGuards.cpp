// What the process gets from whoever started it, made safe before the game
// opens anything.

#include "KovaAppFramework/platform/sdl/ProcessGuards.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/resource.h>
#include <system_error>
#include <unistd.h>

namespace Kova {

namespace {
void IgnoreBrokenPipe(int) {}

[[noreturn]] void EndOnRefusal()
{
    try {
        if (std::exception_ptr thrown = std::current_exception())
            std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "The game cannot go on: the system has no more memory to give it.\n");
        std::_Exit(1);
    } catch (const std::system_error& error) {
        std::fprintf(stderr,
                     "The game cannot go on: the system refused it a thread or another resource (%s). Too "
                     "little memory or a limit on threads may be the cause.\n",
                     error.what());
        std::_Exit(1);
    } catch (...) {
    }
    std::abort();
}
} // namespace

void GuardStandardStreams()
{
    // Lowest numbers first: open gives the lowest free descriptor, the closed one.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            (void)open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    }
    // A handler that does nothing rather than SIG_IGN: programs the game starts
    // (the system's opener) get the usual SIGPIPE back, as exec resets a
    // handler while an ignored signal stays ignored.
    struct sigaction action = {};
    action.sa_handler = IgnoreBrokenPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &action, nullptr);
}

std::string OpenFileLimitProblem()
{
    // About three times what a run under X with OpenGL and sound holds open at
    // once (its pak several times, the save folder's lock, the X and sound
    // connections, a sound or music file being read).
    constexpr rlim_t kFilesNeeded = 64;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= kFilesNeeded)
        return {};
    limit.rlim_cur = std::min(limit.rlim_max, kFilesNeeded);
    if (setrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur >= kFilesNeeded)
        return {};
    (void)getrlimit(RLIMIT_NOFILE, &limit);
    return "The game cannot run: it may have only " + std::to_string(limit.rlim_cur) +
           " files open at once (the limit that ulimit -n sets), and it needs " + std::to_string(kFilesNeeded) +
           ". Raise the limit and start the game again.";
}

void EndPlainlyWhenRefused()
{
    std::set_terminate(EndOnRefusal);
}

} // namespace Kova
