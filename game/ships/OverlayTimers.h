// The timers of the panels over the flight view. Game thread only.
#pragma once

// Counts the message line down, wiping its place when its time is up, and
// ends the navigation-map panel 500 ticks after it was opened.
void UpdateOverlayTimers();
