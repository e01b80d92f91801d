// The current system's background colour in the flight view. Game thread
// only.
#pragma once

// The system's colour (system 0's when the player is in none) becomes the
// drawing colour and the sprite world's background colour.
void SetSystemBackColor();
// The system's colour (black when the player is in none) becomes the text
// background colour, as the message line draws on it.
void SetSystemTextBackColor();
