#include "game/data/ResourceErrors.h"

#include "toolbox/Alerts.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kErrorStrings = 140;
constexpr int16_t kErrorCodeStrings = 141;
constexpr int16_t kFatalAlertID = 128;

// The codes that have their own text in STR# 141, at index i + 1.
constexpr int16_t kNamedCodes[] = {-192, -39, 107, -108};

void CodeText(int16_t code, uint8_t* out)
{
    for (int16_t i = 0; i < static_cast<int16_t>(sizeof kNamedCodes / sizeof kNamedCodes[0]); ++i) {
        if (kNamedCodes[i] == code) {
            GetIndString(out, kErrorCodeStrings, static_cast<int16_t>(i + 1));
            return;
        }
    }
    NumToString(code, out);
}

}  // namespace

int16_t ResourceErrorAlert(int16_t kind, int16_t resourceID, int16_t code)
{
    if (code == 0) return 0;
    uint8_t what[256];
    uint8_t id[256];
    uint8_t codeText[256];
    const uint8_t empty[1] = {0};
    GetIndString(what, kErrorStrings, kind);
    NumToString(resourceID, id);
    CodeText(code, codeText);
    // The alert's layout puts the ID first, the code second and the text last.
    ParamText(id, codeText, what, empty);
    return Alert(kResourceAlertID, nullptr);
}

void FatalResourceError(int16_t kind)
{
    uint8_t text[256];
    GetIndString(text, kErrorStrings, kind);
    ParamText(text, nullptr, nullptr, nullptr);
    Alert(kFatalAlertID, nullptr);
    ExitToShell();
}
