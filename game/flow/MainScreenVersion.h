// The main screen's check for a newer published version of the game, and the
// strip at the top of a full-screen window. Game thread only.
#pragma once

#include <cstdint>

// The product the tracker is asked about, and the version this build is.
inline constexpr const char kVersionProduct[] = "Halcyra PC";
inline constexpr const char kOwnVersion[] = "1.0.A";

// Local seconds when the check began; 0 while none is waiting.
extern int64_t VersionCheckStart;
// The version the tracker published (zero-terminated, zero-filled), once known.
constexpr int kLatestVersionSize = 256;
extern char LatestVersion[kLatestVersionSize];
extern bool VersionKnown;
// The top rows of a full-screen window are painted black.
extern bool TopStripPainted;

// Starts the check unless the preferences turn it off or no network is up.
void BeginMainVersionCheck();
// One pass: the check's reply or its timeout, the title music and the
// main-screen animation, the top strip.
void PollVersionCheck();
// Whether the published version sorts after this build's: its first six
// bytes against kOwnVersion and its terminating zero, as unsigned bytes.
bool IsNewerVersion(const char* version);
// The text with every control character replaced, fit for the log.
void CopyPrintable(char* out, int32_t outSize, const char* text);
