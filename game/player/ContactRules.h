// What hailing and boarding both ask of a ship, and how they answer the
// player. Game thread only.
#pragma once

#include <cstdint>
#include <string>

struct Person;
struct ShipObject;

// The ship's person record, or null when it has none (or names none that
// exists in the table).
Person* ShipPerson(const ShipObject& ship);
// The ship's running-mission slot, -1 when it has none or names one outside
// the table.
int16_t ShipMissionSlot(const ShipObject& ship);

// A refusal: the refusal sound, and the game text on the message line for
// the given frames.
void RefuseContact(uint16_t priority, int16_t text, int16_t frames);
// A notice of what contact brought, with its sound.
void ShowContactNotice(const std::string& text);
