// Calls into parts of the sound layer that are not built yet: the streamed
// music player and effect channels. Their temporary bodies are in Pending.cpp;
// the module that builds each one moves its declaration to its own header.
#pragma once
