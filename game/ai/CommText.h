// What AI ships say to the player on the message line: the speaker's name,
// the address to the player, the comm sound, and the mission cargo a patrol
// objects to. Game thread only.
#pragma once

#include <cstdint>
#include <string>

struct ActiveMission;
struct ShipObject;

// The class's comm name; empty for a class outside the table.
std::string ClassHailName(const ShipObject& ship);
// The mission's special-ship name, or the speaker's class comm name when the
// mission gives none.
std::string MissionSpeaker(const ActiveMission& m, const ShipObject& speaker);
// "<speaker>:  <player's name>, ".
std::string Address(const std::string& speaker);
// Plays the comm sound and shows the text for the given frames.
void SendComm(const std::string& text, int16_t frames);
// The first mission whose cargo aboard is illegal under the mask; -1 none.
int16_t ContrabandMission(uint16_t scanMask);
