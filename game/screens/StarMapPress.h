// What a press on the star map's area selects, and the jump destination it
// and the Tab key choose, in the normal and the hypergate mode. Game thread
// only.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

// In hypergate mode: one of GateStellar's gate links leads to a stellar of a
// system whose active equivalent is this one.
bool IsGateDestination(int16_t place);
// Whether a press on the system's box takes it, and as which system: itself
// when the map shows it, a neighbour of the reference system when it lies at
// that neighbour's place; -1 when it is passed over. The reference is the
// route's last entry with shift (when the route has hops), else the player's
// system.
int16_t SystemTakenByPress(int16_t place, bool shift);
// The active equivalent of the first system taken by a press at mouse in the
// map area, or -1.
int16_t MapHitTest(Point mouse, const Rect& area, bool shift);
// A system taken without shift: selected and, unless landed, made the jump
// destination when the player's system (or the gate) reaches it.
void ChooseMapSystem(int16_t e);
// Tab: the next linked (or gate) destination; backwards goes to the previous
// gate destination. False when nothing changed.
bool CycleJumpDestination(bool backwards);
// The scroll moved by whole universe units, held to 16 bits.
void ScrollMapTo(int32_t x, int32_t y);
