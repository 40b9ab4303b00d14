/*
 * Times named sections by logging begin and end events and later folding them into totals per
 * name. Reset clears the state and starts the clock, BeginSection and EndSection add events,
 * Finish turns ticks into milliseconds, and GetReport prints the result, so they are called in
 * that order. Folding waits until the outermost section closes, which keeps the map lookups out of
 * the timed sections. All state is global and has no lock, so the calls belong on one thread.
 */
#include "KovaAppFramework/app/Profiler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

#include "OruLib/TextUtil.h"

namespace Kova::Profiler {

std::function<int64_t()> gProfilerClock;

namespace {

struct ProfilerEvent {
    // The pointer is kept, not the text, until FoldEvents copies the name into the map as a key.
    const char* mName;
    int64_t mTime;
    bool mIsBegin;
};

struct ProfilerSection {
    int64_t mStart = 0;
    int64_t mTotal = 0;
    double mTotalMs = 0.0;
    double mLongest = 0.0; // ticks until Finish, then milliseconds
    int mDepth = 0;
    int mCalls = 0;
};

// Names that differ only in case share one section, under the spelling that was folded first.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const
    {
        return CompareNoCase(a.c_str(), b.c_str()) < 0;
    }
};

bool gProfilerActive = false;
int gProfilerDepth = 0;
std::vector<ProfilerEvent> gProfilerEvents;
int gProfilerEventCount = 0;
std::map<std::string, ProfilerSection, NoCaseLess> gProfilerSections;
int64_t gProfilerTicksPerSecond = 0;
double gProfilerTotalMs = 0.0;
int64_t gProfilerStartTime = 0;

int64_t Now()
{
    if (gProfilerClock)
        return gProfilerClock();
    auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    // Multiplying before dividing keeps the precision: at 100000 ticks per second, 25 microseconds
    // become 2 ticks.
    return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * GetTicksPerSecond() / 1000000;
}

void AddEvent(const char* name, bool isBegin)
{
    ProfilerEvent event{name, Now(), isBegin};
    // Slots from earlier folds are reused, so the vector grows only to the largest batch.
    // gProfilerEventCount, not the vector's size, tells how many events are valid.
    if (gProfilerEventCount < int(gProfilerEvents.size()))
        gProfilerEvents[size_t(gProfilerEventCount)] = event;
    else
        gProfilerEvents.push_back(event);
    ++gProfilerEventCount;
}

void FoldEnd(const ProfilerEvent& event)
{
    auto found = gProfilerSections.find(event.mName);
    if (found == gProfilerSections.end())
        return;
    ProfilerSection& section = found->second;
    // An end without its begin is ignored rather than unbalancing later sections.
    if (section.mDepth == 0 || --section.mDepth != 0)
        return;
    int64_t elapsed = event.mTime - section.mStart;
    section.mTotal += elapsed;
    section.mLongest = std::max(section.mLongest, double(elapsed));
}

void FoldEvents()
{
    for (int i = 0; i < gProfilerEventCount; ++i) {
        const ProfilerEvent& event = gProfilerEvents[size_t(i)];
        if (!event.mIsBegin) {
            FoldEnd(event);
            continue;
        }
        ProfilerSection& section = gProfilerSections[event.mName];
        // Nested begins count as calls too, so the average in the report divides the outermost
        // time by all of them.
        ++section.mCalls;
        if (section.mDepth++ == 0)
            section.mStart = event.mTime;
    }
    gProfilerEventCount = 0;
}

} // namespace

void Reset(bool keepStopped)
{
    gProfilerSections.clear();
    gProfilerEventCount = 0;
    gProfilerDepth = 0;
    // With keepStopped the flag is left as it was, so a recording already running goes on.
    if (!keepStopped)
        gProfilerActive = true;
    gProfilerStartTime = Now();
}

bool IsActive()
{
    return gProfilerActive;
}

void BeginSection(const char* name)
{
    if (!gProfilerActive)
        return;
    ++gProfilerDepth;
    AddEvent(name, true);
}

void EndSection(const char* name)
{
    if (!gProfilerActive)
        return;
    // The end time is taken before any folding, so the folding is not charged to the section being
    // closed.
    AddEvent(name, false);
    if (gProfilerDepth > 0)
        --gProfilerDepth;
    if (gProfilerDepth == 0)
        FoldEvents();
}

void Finish()
{
    // This picks up events of sections still open; a begin without its end counts as a call but
    // adds no time.
    FoldEvents();
    gProfilerActive = false;
    const double perSecond = double(GetTicksPerSecond());
    gProfilerTotalMs = double(Now() - gProfilerStartTime) * 1000.0 / perSecond;
    for (auto& [name, section] : gProfilerSections) {
        section.mTotalMs = double(section.mTotal) * 1000.0 / perSecond;
        // The value is converted in place, so Finish may run only once per Reset; a second call
        // would scale it again.
        section.mLongest = section.mLongest * 1000.0 / perSecond;
    }
}

std::string GetReport()
{
    char line[512];
    std::snprintf(line, sizeof line, "Total Time: %.2f\n", gProfilerTotalMs);
    std::string report = line;
    // A run of no measurable length has no shares to give.
    const double total = gProfilerTotalMs > 0.0 ? gProfilerTotalMs : 1.0;
    for (const auto& [name, s] : gProfilerSections) {
        // A section of 30 ms in 3 calls, within a run of 120 ms, shows %25.00 and an average of
        // 10.00. A very long name is cut at the size of the line buffer.
        std::snprintf(line, sizeof line, "%s (%d calls, %%%.2f time): %.2f (%.2f avg, %.2f longest)\n", name.c_str(),
                      s.mCalls, s.mTotalMs / total * 100.0, s.mTotalMs, s.mTotalMs / std::max(s.mCalls, 1), s.mLongest);
        report += line;
    }
    return report;
}

int64_t GetTicksPerSecond()
{
    return gProfilerTicksPerSecond > 0 ? gProfilerTicksPerSecond : 100000;
}

int64_t GetTicksPerMicrosecond()
{
    return GetTicksPerSecond() / 1000000;
}

} // namespace Kova::Profiler
