// Calls into the game data that are not built yet; their temporary bodies are
// in Pending.cpp.
#pragma once
