// The parameterised alert box and quitting. Game thread only.
#pragma once

#include <cstdint>

// Each text holds a zero-terminated copy of a ParamText argument.
constexpr int kAlertTextSize = 256;
constexpr int kAlertTextCount = 4;

// The alert that reports a resource problem: its texts are the resource ID,
// the code and a description.
constexpr int16_t kResourceAlertID = 131;

// Stores the length-prefixed texts (null allowed: stored empty) for the next
// Alert.
void ParamText(const uint8_t* text0, const uint8_t* text1, const uint8_t* text2, const uint8_t* text3);
// The stored text (zero-terminated, MacRoman), index 0-3.
const char* GetParamText(int32_t index);

// The message Alert shows for the ID, built from the first three texts, into
// out (cap bytes, cut to fit). The fourth text is never shown.
void BuildAlertMessage(int16_t alertID, char* out, int32_t cap);
// Shows the message in the platform's modal message box, with an empty caption.
// Always 1.
int16_t Alert(int16_t alertID, void* unused);

// Does nothing: the game has no system beep.
void SysBeep(int16_t duration);

// Ends the process with code 0; the registered exit callbacks run.
[[noreturn]] void ExitToShell();
