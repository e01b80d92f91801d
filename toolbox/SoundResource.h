// Loading a `snd ` resource for the sound tool. The sound tool builds its
// samples above this layer: it installs its loader here when it opens.
#pragma once

#include <cstdint>

#include "platform/PlatformHandle.h"

struct SoundSample;

// Builds a sample from a copy of the resource bytes; the copy stays the caller's.
using SoundResourceLoader = SoundSample* (*)(PlatformHandle copy, uint8_t raw);
void SetSoundResourceLoader(SoundResourceLoader loader);

// The resource's bytes copied into a platform handle, handed to the loader
// (raw 0) and disposed again. Null when the resource is missing, the copy
// fails or no loader is installed.
SoundSample* GetSoundResource(int16_t id);
