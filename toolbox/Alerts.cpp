/*
 * Keeps the texts for an alert in one shared array, formats them into a message and hands that to
 * the platform's message box. ParamText comes first: it overwrites the four slots, and a later
 * Alert reads the first three. The texts stay after an alert, so a second Alert without a new
 * ParamText shows them again.
 */
#include "toolbox/Alerts.h"

#include <cstring>

#include "platform/MacRomanNames.h"
#include "platform/PlatformCore.h"
#include "platform/Process.h"
#include "platform/Text.h"

#include "platform/Forbidden.h"

namespace {

char gAlertTexts[kAlertTextCount][kAlertTextSize];

void StoreText(char* out, const uint8_t* text)
{
    // The length byte is at most 255, so the text and its terminator fit the 256 bytes of a slot.
    const size_t length = text != nullptr ? text[0] : 0;
    if (length > 0) std::memcpy(out, text + 1, length);
    out[length] = '\0';
}

// A MacRoman message as many bytes of UTF-8 as the message box needs.
constexpr int32_t kMessageSize = 1024;

}  // namespace

void ParamText(const uint8_t* text0, const uint8_t* text1, const uint8_t* text2, const uint8_t* text3)
{
    StoreText(gAlertTexts[0], text0);
    StoreText(gAlertTexts[1], text1);
    StoreText(gAlertTexts[2], text2);
    StoreText(gAlertTexts[3], text3);
}

const char* GetParamText(int32_t index) { return index >= 0 && index < kAlertTextCount ? gAlertTexts[index] : ""; }

void BuildAlertMessage(int16_t alertID, char* out, int32_t cap)
{
    if (out == nullptr || cap <= 0) return;
    const char* format = alertID == kResourceAlertID ? "Resource ID:  %s\nCode: %s\n%s" : "%s %s %s";
    Platform_SNPrintf(out, static_cast<size_t>(cap), format, gAlertTexts[0], gAlertTexts[1], gAlertTexts[2]);
}

int16_t Alert(int16_t alertID, void*)
{
    char message[kMessageSize];
    BuildAlertMessage(alertID, message, kMessageSize);
    // The message box reads UTF-8; game text is MacRoman (each character
    // takes at most three bytes).
    char shown[kMessageSize * 3];
    // If the conversion fails, the unconverted bytes are shown instead.
    if (!MacRomanToUtf8(message, shown, sizeof shown)) Platform_SNPrintf(shown, sizeof shown, "%s", message);
    ShowAlert("", shown);
    return 1;
}

void SysBeep(int16_t) {}

void ExitToShell() { Platform_Exit(0); }
