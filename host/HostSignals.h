// Console-control and crash signals. Handlers do only what is safe inside a
// signal handler: the console-control handler wakes a watcher thread, which then
// ends the process; a crash handler writes one line to standard error, restores
// the default action and raises the signal again.
#pragma once

// Watches SIGINT, SIGTERM and SIGHUP: when one arrives, the watcher thread ends
// the process with exit code 0 (the exit steps run). False when the watcher or
// its handlers cannot be set up (nothing is left installed then).
bool HostSignals_StartConsoleControl();
// Restores the previous handlers and ends the watcher thread (safe to call when
// not started, and from the watcher thread itself during its exit).
void HostSignals_StopConsoleControl();

// Installs the crash handlers (SIGSEGV, SIGBUS, SIGFPE, SIGILL) with an
// alternate stack for the calling thread; they stay for the life of the process.
void HostSignals_InstallCrashHandlers();
