// Rules of the player's current system run once per frame step, late in the
// frame update and in this order: reinforcements on their way, the pull of
// the stellars and the stellars that destroy whatever touches them.
// Game thread only.
#pragma once

// Set by ApplyStellarGravity when a stellar pulled this step; the frame
// update clears it at the start of each step.
extern bool GravityApplied;

// Counts down a called reinforcement: a warning on the message line once
// less than a quarter of the delay remains, the fleet when it runs out.
void CallSystemReinforcements();
// Every stellar with a gravity strength pulls every ship that does not
// ignore gravity, the player's included.
void ApplyStellarGravity();
// A ship whose sprite touches a deadly stellar's is gone at once, with its
// class's explosion.
void HandleDeadlyStellars();
