// How far from its entry point a ship arriving by hyperspace is placed, and
// how far behind the player its escorts come in. Each is the sum of a run of
// single-precision terms falling by 1.165 from a start while they stay
// positive, added as the ships' own motion adds them: the ship slows by that
// much each step until it stops.
#pragma once

float ArrivalDistance();        // from 50: 43 terms, 1098.004
float EscortArrivalDistance();  // from 45: 39 terms, 891.734
