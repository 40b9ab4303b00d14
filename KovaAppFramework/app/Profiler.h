#pragma once
// A developer's profiler: named, possibly nested sections timed while it
// records, and a table of their totals. Sections nested inside one of the
// same name are timed once, from the outermost begin to the outermost end.

#include <cstdint>
#include <functional>
#include <string>

namespace Kova::Profiler {

/// Empties the sections and pending events; starts recording unless keepStopped.
void Reset(bool keepStopped = false);
/// True while sections are recorded.
bool IsActive();
/// Opens a section; name must outlive the profiler's use of it (a literal).
void BeginSection(const char* name);
/// Closes a section; closing the outermost one folds the events in.
void EndSection(const char* name);
/// Folds pending events, stops recording and converts the totals to milliseconds.
void Finish();
/// "Total Time: …" and one line per section, in name order without case.
std::string GetReport();
/// Clock ticks per second (100000 unless set to a positive value).
int64_t GetTicksPerSecond();
/// Ticks per microsecond.
int64_t GetTicksPerMicrosecond();
/// The clock in place of the steady clock (ticks of GetTicksPerSecond); empty: the steady clock.
extern std::function<int64_t()> gProfilerClock;

} // namespace Kova::Profiler
