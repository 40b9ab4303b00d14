#include "OruLib/Trace.h"

#include "OruLib/FileUtil.h"
#include "OruLib/TextUtil.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace Kova {

namespace {

constexpr int32_t kTraceFileLimit = 100000; // characters before switching files

// Tracing is meant for the main thread, but a stray call from the loading
// thread must not race on the file.
std::mutex gTraceMutex;
FILE* gTraceFile = nullptr;
int32_t gTraceCount = 0; // characters written to the current file
int32_t gTraceIndex = 1; // the open file is "trace<index + 1>.txt"
// The loading thread logs too; the platform installs the writer before it starts.
std::atomic<SystemLogWriter> gSystemLogWriter = nullptr;

// Opens the next trace file unless one is open; false when it cannot be.
bool OpenTraceFile()
{
    if (gTraceFile != nullptr)
        return true;
    gTraceIndex = (gTraceIndex + 1) % 2;
    const std::string path = GetUserDataFolder() + FormatNarrow("trace%d.txt", gTraceIndex + 1);
    gTraceFile = std::fopen(path.c_str(), "w");
    return gTraceFile != nullptr;
}

// Counts what was written and moves on to the other file past the limit.
void CountTraced(size_t length)
{
    std::fflush(gTraceFile);
    gTraceCount += static_cast<int32_t>(length);
    if (gTraceCount > kTraceFileLimit) {
        std::fclose(gTraceFile);
        gTraceFile = nullptr;
        gTraceCount = 0;
    }
}

void TraceRaw(const std::string& text, const char* end)
{
    std::lock_guard lock(gTraceMutex);
    if (!OpenTraceFile())
        return;
    std::fprintf(gTraceFile, "%s%s", text.c_str(), end);
    CountTraced(text.size());
}

} // namespace

void TraceText(const std::string& text)
{
    TraceRaw(text, "\n");
}

void TracePrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = FormatNarrowV(format, args);
    va_end(args);
    TraceRaw(text, "");
}

void TraceClose()
{
    std::lock_guard lock(gTraceMutex);
    if (gTraceFile == nullptr)
        return;
    gTraceIndex = (gTraceIndex + 1) % 2; // so the next open takes the same file again
    std::fclose(gTraceFile);
    gTraceFile = nullptr;
}

void LogText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = FormatNarrowV(format, args);
    va_end(args);
    const std::string line = text + "\n";
    if (SystemLogWriter writer = gSystemLogWriter.load())
        writer(line.c_str());
    else
        std::fputs(line.c_str(), stderr);
}

void SetSystemLogWriter(SystemLogWriter writer)
{
    gSystemLogWriter.store(writer);
}

} // namespace Kova
