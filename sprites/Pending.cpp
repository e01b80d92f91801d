// Calls into parts of the sprite engine that are not built yet. Each body does
// nothing or returns the "none" value until its module replaces it.

#include "sprites/Assertions.h"
#include "toolbox/Alerts.h"
#include "toolbox/Strings.h"
#include "platform/Text.h"

#include "platform/Forbidden.h"

// FailAssertion (without the arrow cursor until the cursor services land)
void FailAssertion(const char* sourceName, int32_t line)
{
    uint8_t message[kStringSize];
    uint8_t source[kStringSize];
    uint8_t lineText[kStringSize];
    uint8_t none[kStringSize];
    CToPascalString(message, "Assertion failure! Halcyra will now quit. The failure occurred here:");
    CToPascalString(source, sourceName);
    NumToString(line, lineText);
    CToPascalString(none, "N/A");
    ParamText(message, source, lineText, none);
    Alert(128, nullptr);
    ExitToShell();
}
