// The last-pilot file: the path of the pilot file last written or read, so
// that the next start can open it again. Game thread only.
#pragma once

// Writes the path and its 0 byte to the last-pilot file (in the pilot folder,
// named by string override 130 #4; with no such entry nothing is written).
void WriteLastPilotName(const char* path);
