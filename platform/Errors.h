// Program-wide error reporting and the fatal-error log "LogFile.Txt".
//
// Every platform-layer error message goes through ReportError. Normally errors
// are not fatal and the message goes nowhere; with SetErrorsFatal(true) a
// report ends the program as FatalError does.
#pragma once

#include <cstdint>

// Longest message, in bytes with its terminator; longer texts are cut to
// kErrorMessageSize - 1 characters.
constexpr int kErrorMessageSize = 576;

// Formats the message (Platform_VSNPrintf rules) and, when errors are fatal,
// goes on as FatalError with it. Returns the message's length (after the cut);
// a null format does nothing and gives 0.
[[gnu::format(printf, 1, 2)]] int32_t ReportError(const char* format, ...);

// Returns the previous setting.
bool SetErrorsFatal(bool on);

// Appends the formatted message to the log (when format is non-null) and ends
// the process with exit code 55; the exit handlers run.
// A fatal error raised again on the thread that is already handling one (from
// an exit handler, say) returns at once without logging. On any other thread
// the call never returns: it waits for the process to end.
[[gnu::format(printf, 1, 2)]] void FatalError(const char* format, ...);

// Appends text, without terminator, to "LogFile.Txt" in the current folder
// (prefix 8) when it is not empty, and always copies it to the debugger output.
// Safe from any thread.
void WriteLogFile(const char* text);

// Writes n in decimal through WriteLogFile.
void WriteLogNumber(int64_t n);
