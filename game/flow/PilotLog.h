// The pilot log "pilotlog.txt": a plain-text dump of the loaded pilot,
// written only when the user has created the file, in the process's current
// folder. Game thread only.
#pragma once

#include <cstdint>
#include <cstdio>

struct DateTimeRec;

// Rewrites the file when it exists; otherwise does nothing.
void DumpPilotLog();

// The dump's heading date and time: "Output on M/D/Y at H:MM AM\n\n" with
// hours 0..11 as they are (AM), 12 as 12 PM and 13..23 less 12 (PM).
void WritePilotLogTime(std::FILE* out, const DateTimeRec& now);
