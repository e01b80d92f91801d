// The pilot's names and flags.
#include <cstring>

#include "game/flow/PilotFile.h"
#include "platform/Forbidden.h"

uint8_t PilotName[kPilotNameSize];
uint8_t PilotNickname[kPilotTextSize];
uint8_t ShipName[kPilotTextSize];
int16_t PilotGender = 1;
uint8_t StrictPlay;
uint8_t IntroSeen;

namespace {

// The buffer must hold the text and its length byte: "No Name" takes 8 bytes, a 7 and seven
// characters. No closing 0 is written.
void SetName(uint8_t* dst, const char* text)
{
    dst[0] = static_cast<uint8_t>(std::strlen(text));
    std::memcpy(dst + 1, text, dst[0]);
}

}  // namespace

void ResetPilotNames()
{
    SetName(PilotName, "No Name");
    SetName(PilotNickname, "No Name");
    // A length of 0 alone makes the name empty.
    ShipName[0] = 0;
}
