#include "game/flow/Alerts.h"

#include "platform/PlatformCore.h"
#include "platform/Text.h"

#include "platform/Forbidden.h"

// The platform's message box serves until dialog 3000 can be shown.
void ShowNoteAlert(int16_t, const uint8_t* text)
{
    char message[256];
    PascalToCString(message, text);
    ShowAlert("", message);
}
