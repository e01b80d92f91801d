// The universe's cached story tests, evaluated afresh whenever the control
// bits may have changed. Game thread only.
#pragma once

// Every system's, ship class's, person's, fleet's, mission's and nebula's
// test result refreshed, each stellar given to its active system, and the
// player (with every ship, live shot and cargo box) moved to the active
// equivalent of a system no longer in play.
void EnsureActiveSystem();
