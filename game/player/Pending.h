// Calls into player and world rules that are not built yet; their temporary
// bodies are in Pending.cpp.
#pragma once

// Brings the screen back from a fade; does nothing when it is not faded.
void FadeIn();

// Expands the conditional text of TextWorkBuffer in place.
void ExpandConditionalText();
