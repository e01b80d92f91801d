#include "sprites/Assertions.h"

#include "platform/Events.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "toolbox/Alerts.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {
// The platform's fatal exit code: an assertion must not look like a clean quit
// to whoever started the program.
constexpr int kAssertionExitCode = 55;
}  // namespace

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
    InitCursor();
    ParamText(message, source, lineText, none);
    Alert(128, nullptr);
    Platform_Exit(kAssertionExitCode);
}
