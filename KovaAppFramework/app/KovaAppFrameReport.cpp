// What a script driving the real game reads off its standard output: the
// line a screen leaves for its first presented frame, and on SIGUSR1 the
// number of frames presented so far (CPU time over frames gives the cost of
// a frame as the player gets it).
#include "KovaAppFramework/app/KovaAppBase.h"

#include <csignal>
#include <cstdio>

namespace Kova {

namespace {

volatile std::sig_atomic_t gFrameCountWanted = 0;

extern "C" void AskForFrameCount(int)
{
    gFrameCountWanted = 1;
}

} // namespace

void KovaAppBase::ListenForFrameCountRequests()
{
    std::signal(SIGUSR1, AskForFrameCount);
}

void KovaAppBase::AnnounceAtNextPresent(const std::string& line)
{
    mAnnounceAtPresent = line;
}

void KovaAppBase::NoteFramePresented()
{
    ++mPresentCount;
    if (!mAnnounceAtPresent.empty()) {
        std::printf("%s\n", mAnnounceAtPresent.c_str());
        mAnnounceAtPresent.clear();
        std::fflush(stdout);
    }
    if (gFrameCountWanted) {
        gFrameCountWanted = 0;
        std::printf("Frames presented: %llu\n", static_cast<unsigned long long>(mPresentCount));
        std::fflush(stdout);
    }
}

} // namespace Kova
