// The platform layer's shared declarations: every layer above includes this one
// header (the handle memory manager has its own, MMMemoryManager.h).
#pragma once
