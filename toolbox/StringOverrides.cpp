// The string-override file "Halcyra.ini": read once at start-up, never
// changed by the game.
#include "platform/Ini.h"
#include "platform/Text.h"
#include "toolbox/Strings.h"
#include "platform/Forbidden.h"

namespace {

constexpr const char* kOverridePath = "9:Halcyra.ini";

IniNode* Overrides = nullptr;
bool OverridesOpened = false;
bool OverridesChanged = false;

}  // namespace

void OpenStringOverrides()
{
    // The flag is set even when the load yields null, so the file is not tried again until
    // CloseStringOverrides clears it.
    if (OverridesOpened) return;
    OverridesOpened = true;
    Overrides = Ini_Load(kOverridePath);
    OverridesChanged = false;
}

void SaveStringOverrides()
{
    if (Overrides == nullptr || !OverridesChanged) return;
    Ini_Save(Overrides, kOverridePath);
    OverridesChanged = false;
}

void CloseStringOverrides()
{
    SaveStringOverrides();
    Ini_Free(Overrides);
    Overrides = nullptr;
    OverridesOpened = false;
}

bool GetStringOverride(char* out, int16_t listID, int16_t index)
{
    // Emptied first so that a failed look-up leaves a valid empty string; InitFolderPaths uses the
    // buffer without checking the result.
    out[0] = 0;
    if (Overrides == nullptr) return false;
    // Sections and keys name negative numbers by their unsigned 32-bit reading.
    char section[12];
    // Widening with the sign first turns -1 into 4294967295, not 65535.
    Platform_UIntToStr(section, static_cast<uint32_t>(static_cast<int32_t>(listID)));
    const IniNode* node = Ini_FindSection(Overrides, section);
    if (node == nullptr) return false;
    char key[13] = "S";
    Platform_UIntToStr(key + 1, static_cast<uint32_t>(static_cast<int32_t>(index)));
    Ini_GetValue(node, key, nullptr, out, kStringSize);
    // An empty value counts as no override, so GetIndString goes on to the resource.
    return out[0] != 0;
}
