// The game screens' current selections, cleared together when a new game or
// pilot resets the world. Game thread only.
#pragma once

// Every screen's current selection becomes none (-1) and its flags off.
void ClearScreenSelections();
