// The game's random generator lives above the toolbox and the sprite engine,
// yet their draws (random strings, substituted letters, jagged beams) must come
// from its one sequence: the game installs it at start-up.
#pragma once

#include <cstdint>

// 0..n-1 for n >= 1 (0 for n = 0 reseeds it).
using RandomIntProc = int16_t (*)(int16_t n);
void SetRandomIntProc(RandomIntProc proc);

// A draw from the installed generator; until one is installed, the middle of
// the range, so that nothing varies before the game has started.
int16_t GameRandomInt(int16_t n);
