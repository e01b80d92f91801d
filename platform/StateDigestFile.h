// The state digest of whole-program runs (docs/testing.md): with
// HALCYRA_STATE_DIGEST naming a file, a record of the game's state is appended
// to it at each moment the input script asks for one, and once at the end of
// the run. What a record holds is the game's business: it installs the
// writer at start-up; this layer knows only when and where. Game thread only.
#pragma once

#include <string>

// The record's text under the label: "key: value" lines, each ending with a
// line end.
using StateDigestProc = std::string (*)(const char* label);
void SetStateDigestProc(StateDigestProc proc);

// Called by the pump: one record for each request the script has made since.
void WriteRequestedStateDigests();
// Appends the record under the label, and the blank line that ends it;
// nothing when no file is named or no writer is installed.
void WriteStateDigest(const char* label);
