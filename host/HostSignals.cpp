#include "host/HostSignals.h"

#include "host/HostWindow.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <iterator>
#include <thread>

namespace {

// --- Console control: SIGINT, SIGTERM, SIGHUP.
// The first asks the game to end: the handler notes the request and writes a
// byte into a pipe; the watcher thread reads it and wakes the game thread's
// event wait, whose pump hands the request to the game. The exit steps run on
// the game thread, at the end of the game's own clean-up. A second signal ends
// the process at once, by that signal's default action.

constexpr int kConsoleSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr char kByteWake = 1;
constexpr char kByteStop = 0;

int gPipe[2] = {-1, -1};
struct sigaction gPreviousConsole[std::size(kConsoleSignals)];
std::thread gWatcher;
std::atomic<bool> gEndRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read and written inside a signal handler");

void OnConsoleSignal(int number)
{
    if (gEndRequested.exchange(true)) {
        // Blocked until the handler returns, then the default action ends us.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(number, &fallback, nullptr);
        raise(number);
        return;
    }
    int saved = errno;
    char byte = kByteWake;
    (void)!write(gPipe[1], &byte, 1);
    errno = saved;
}

void WatchConsole(int readEnd)
{
    for (;;) {
        char byte = kByteStop;
        ssize_t got = read(readEnd, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got != 1 || byte == kByteStop) return;
        // The game thread may be asleep waiting for its window's events.
        HostWindow_PostWake(0);
    }
}

void ClosePipe()
{
    for (int& end : gPipe) {
        if (end >= 0) close(end);
        end = -1;
    }
}

// --- Crash signals: one line on standard error, then the previous action
// (the default one unless a debugger or sanitizer set its own) and the signal
// raised again, so the process ends as it would have without us.

struct CrashSignal {
    int number;
    const char* line;
    struct sigaction previous;
};
CrashSignal gCrashSignals[] = {
    {SIGSEGV, "fatal signal: segmentation fault\n", {}},
    {SIGBUS, "fatal signal: bus error\n", {}},
    {SIGFPE, "fatal signal: arithmetic error\n", {}},
    {SIGILL, "fatal signal: illegal instruction\n", {}},
};
bool gCrashHandlersInstalled = false;
alignas(16) char gAlternateStack[64 * 1024];

void OnCrashSignal(int number)
{
    for (CrashSignal& crash : gCrashSignals) {
        if (crash.number != number) continue;
        (void)!write(STDERR_FILENO, crash.line, strlen(crash.line));
        struct sigaction restore = crash.previous;
        if (restore.sa_handler == SIG_IGN) restore.sa_handler = SIG_DFL;
        sigaction(number, &restore, nullptr);
        break;
    }
    raise(number);
}

}  // namespace

bool HostSignals_StartConsoleControl()
{
    if (gPipe[0] >= 0) return true;
    if (pipe2(gPipe, O_CLOEXEC) != 0) return false;
    try {
        gWatcher = std::thread(WatchConsole, gPipe[0]);
    } catch (...) {
        ClosePipe();
        return false;
    }
    struct sigaction action {};
    action.sa_handler = OnConsoleSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kConsoleSignals); ++i) {
        if (sigaction(kConsoleSignals[i], &action, &gPreviousConsole[i]) != 0) {
            while (i-- > 0) sigaction(kConsoleSignals[i], &gPreviousConsole[i], nullptr);
            HostSignals_StopConsoleControl();
            return false;
        }
    }
    return true;
}

void HostSignals_StopConsoleControl()
{
    if (gPipe[0] < 0) return;
    for (size_t i = 0; i < std::size(kConsoleSignals); ++i)
        sigaction(kConsoleSignals[i], &gPreviousConsole[i], nullptr);
    if (gWatcher.joinable()) {
        char byte = kByteStop;
        (void)!write(gPipe[1], &byte, 1);
        gWatcher.join();
    }
    ClosePipe();
}

bool HostSignals_EndRequested() { return gEndRequested.load(); }

void HostSignals_InstallCrashHandlers()
{
    stack_t alternate{};
    alternate.ss_sp = gAlternateStack;
    alternate.ss_size = sizeof gAlternateStack;
    sigaltstack(&alternate, nullptr);
    if (gCrashHandlersInstalled) return;
    gCrashHandlersInstalled = true;
    struct sigaction action {};
    action.sa_handler = OnCrashSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK | SA_NODEFER;
    for (CrashSignal& crash : gCrashSignals) sigaction(crash.number, &action, &crash.previous);
}
