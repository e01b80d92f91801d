// The state digest of whole-program runs (docs/testing.md): the input
// script's "digest" lines ask for a record of the game's state under a label,
// and HALCYRA_STATE_DIGEST names the file the records go to. The host only
// carries the requests and the file's name; the game writes the records, on
// its own thread, at its next pump. Game thread only.
#pragma once

#include <string>

// The file named by HALCYRA_STATE_DIGEST; null when it is unset or empty.
const char* HostStateDigest_File();
// Queues a request; the input script makes it when its line's time has come.
void HostStateDigest_Request(const std::string& label);
// Takes the oldest request waiting; false when none waits.
bool HostStateDigest_TakeRequest(std::string& label);
// Drops every request waiting, as a new script starts.
void HostStateDigest_Forget();
