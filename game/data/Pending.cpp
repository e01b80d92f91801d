// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/data/Pending.h"
#include "game/data/UniverseLoading.h"

#include "platform/PlatformCore.h"
#include "platform/Text.h"
#include "platform/Forbidden.h"

// ShowNoteAlert (the platform's message box until dialog 3000 can be shown)
void ShowNoteAlert(int16_t, const uint8_t* text)
{
    char message[256];
    PascalToCString(message, text);
    ShowAlert("", message);
}
