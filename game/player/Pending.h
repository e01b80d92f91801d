// Calls into player and world rules that are not built yet; their temporary
// bodies are in Pending.cpp.
#pragma once

#include <cstdint>

// Brings the screen back from a fade; does nothing when it is not faded.
void FadeIn();

// Expands the conditional text of TextWorkBuffer in place.
void ExpandConditionalText();

// The base system of the system's group of equivalent systems, or the system
// itself; -1 gives -1.
int16_t GetBaseSystem(int16_t systemIndex);
// Marks every cached player attribute for recomputing.
void UpdatePlayerAttributes();
// Places the background stars around the player anew.
void InitStarfield();
