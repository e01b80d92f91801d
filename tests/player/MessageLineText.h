// What the flight's message line shows, as a string, for the player tests.
#pragma once

#include <string>

#include "game/screens/StatusMessage.h"

inline std::string MessageLineText()
{
    return std::string(reinterpret_cast<const char*>(StatusMessageLine.text + 1), StatusMessageLine.text[0]);
}
