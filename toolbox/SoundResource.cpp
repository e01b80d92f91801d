/*
 * Gives the installed loader its own copy of a sound's bytes, so the resource is already released
 * when the loader runs.
 */
#include "toolbox/SoundResource.h"

#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

namespace {

SoundResourceLoader gLoader = nullptr;

}  // namespace

void SetSoundResourceLoader(SoundResourceLoader loader) { gLoader = loader; }

SoundSample* GetSoundResource(int16_t id)
{
    if (gLoader == nullptr) return nullptr;
    Handle data = GetResource(kResTypeSnd, id);
    if (data == nullptr) return nullptr;
    const size_t size = GetHandleSize(data);
    PlatformHandle copy =
        size <= UINT32_MAX ? Platform_NewHandleFromBytes(*data, static_cast<uint32_t>(size)) : nullptr;
    // Released before the copy is checked, so a failed copy does not leave a hold behind.
    ReleaseResource(data);
    if (copy == nullptr) return nullptr;
    SoundSample* sample = gLoader(copy, 0);
    Platform_DisposeHandle(copy);
    return sample;
}
