// The media layer the program starts before its resources and stops at the
// end: the MPEG audio decoder library. It answers the start-up's questions
// about the media layer's version and components.
#pragma once

#include <cstdint>

// 0, or a non-zero code when the decoder library cannot start.
int32_t HostMedia_Start();
void HostMedia_Stop();
// The version the game checks for, as major, minor, bug-fix, stage bytes.
uint32_t HostMedia_Version();
// Whether the component for streamed files is present.
bool HostMedia_HasInternetExtras();
