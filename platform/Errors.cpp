#include "platform/Errors.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <thread>

#include "host/HostProcess.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include "platform/Forbidden.h"

namespace {

constexpr int kFatalExitCode = 55;

// A thread that raises a fatal error while another thread is ending the
// process waits this long for the exit to finish; if an exit handler is
// waiting for that very thread, the process is then ended without its
// remaining exit handlers, still with the fatal exit code.
constexpr auto kFatalExitGrace = std::chrono::seconds(5);

std::atomic<bool> errorsFatal{false};

// The thread that is ending the process because of a fatal error; none yet
// while it holds a default id.
std::atomic<std::thread::id> fatalThread{};

// Never destroyed, so that exit handlers that run after static destructors
// can still write the log under it. Recursive because opening the log may
// report an error that, with errors fatal, comes back here.
std::recursive_mutex& LogLock()
{
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

[[noreturn]] void WaitForProcessEnd()
{
    std::this_thread::sleep_for(kFatalExitGrace);
    HostProcess_QuickExit(kFatalExitCode);
}

// text is null when there is nothing to log.
void EndWithFatalError(const char* text)
{
    std::thread::id none;
    if (!fatalThread.compare_exchange_strong(none, std::this_thread::get_id())) {
        if (none == std::this_thread::get_id()) return;  // raised again while exiting
        WaitForProcessEnd();
    }
    if (text != nullptr) WriteLogFile(text);
    HostProcess_Exit(kFatalExitCode);
}

}  // namespace

int32_t ReportError(const char* format, ...)
{
    if (format == nullptr) return 0;
    char text[kErrorMessageSize];
    va_list args;
    va_start(args, format);
    Platform_VSNPrintf(text, sizeof text, format, args);
    va_end(args);
    if (errorsFatal.load()) EndWithFatalError(text);
    return static_cast<int32_t>(Platform_StrLen(text));
}

bool SetErrorsFatal(bool on) { return errorsFatal.exchange(on); }

void FatalError(const char* format, ...)
{
    if (format == nullptr) {
        EndWithFatalError(nullptr);
        return;
    }
    char text[kErrorMessageSize];
    va_list args;
    va_start(args, format);
    Platform_VSNPrintf(text, sizeof text, format, args);
    va_end(args);
    EndWithFatalError(text);
}

void WriteLogFile(const char* text)
{
    if (text == nullptr) return;
    std::lock_guard<std::recursive_mutex> hold(LogLock());
    size_t length = Platform_StrLen(text);
    if (length > 0) {
        std::FILE* log = OpenPrefixedFile("LogFile.Txt", "a");
        if (log != nullptr) {
            std::fwrite(text, 1, length, log);
            std::fclose(log);
        }
    }
    HostProcess_DebugOutput(text);
}

void WriteLogNumber(int64_t n)
{
    char text[24];
    Platform_SNPrintf(text, sizeof text, "%lld", static_cast<long long>(n));
    WriteLogFile(text);
}
