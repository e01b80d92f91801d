// Console-control and crash signals. Handlers do only what is safe inside a
// signal handler: the console-control handler notes the request to end and
// wakes a watcher thread, which wakes the game window's event wait; a crash
// handler writes one line to standard error, restores the default action and
// raises the signal again.
#pragma once

// Watches SIGINT, SIGTERM and SIGHUP: the first that arrives is a request to
// end (HostSignals_EndRequested), and a Wake message wakes a thread waiting for
// the window's events; any later one ends the process at once by its default
// action. False when the watcher or its handlers cannot be set up (nothing is
// left installed then).
bool HostSignals_StartConsoleControl();
// Restores the previous handlers and ends the watcher thread (safe to call when
// not started).
void HostSignals_StopConsoleControl();
// Any thread: whether one of those signals has asked the program to end. The
// request stands for the life of the process.
bool HostSignals_EndRequested();

// Installs the crash handlers (SIGSEGV, SIGBUS, SIGFPE, SIGILL) with an
// alternate stack for the calling thread; they stay for the life of the process.
void HostSignals_InstallCrashHandlers();
