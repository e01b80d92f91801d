// The corner brackets around the player's navigation target (a stellar it
// approaches to land) and weapon target (a ship). Game thread only.
#pragma once

// How far the brackets stand out beyond their target; the player's handler
// raises them when the target changes and they close in at 60 per frame step.
extern float NavBracketSize;
extern float TargetBracketSize;

void DrawStellarTargetBracket();
void DrawShipTargetBracket();
