// The media layer: started before the first resource file, stopped when the
// game is over. The start-up asks it for its version and components.
#pragma once

#include <cstdint>

// 0, or the media layer's failure code (the game reports it as fatal).
int32_t Platform_StartMedia();
void Platform_StopMedia();
// 0x05000000 (5.0) once started, 0 before.
uint32_t Platform_MediaVersion();
// Whether the component for streamed files is there.
bool Platform_MediaHasInternetExtras();
