#include "game/flow/PilotLock.h"

#include <cstdint>
#include <string>

#include "game/player/Fades.h"
#include "game/screens/AlertDialogs.h"
#include "platform/FileLocks.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kErrorStrings = 140;
constexpr int16_t kPilotInUseText = 53;

int32_t gHandle = -1;
std::string gPilot;

bool Lock(const std::string& pilot)
{
    int32_t handle = -1;
    const FileLockResult result = LockPrefixedFile((pilot + ".lock").c_str(), &handle);
    if (result == FileLockResult::HeldByOther) return false;
    if (result == FileLockResult::Held) {
        gHandle = handle;
        gPilot = pilot;
    }
    return true;
}

}  // namespace

bool LockPilot(const char* path)
{
    // This copy's own lock would refuse the pilot it has open: it goes first.
    const std::string previous = gPilot;
    UnlockPilot();
    if (Lock(path)) return true;
    if (!previous.empty()) Lock(previous);
    uint8_t text[256];
    GetIndString(text, kErrorStrings, kPilotInUseText);
    // The last pilot is opened at start-up while the screen is faded out: the
    // note would be drawn unseen.
    FadeIn();
    ShowNoteAlert(0, text);
    return false;
}

void UnlockPilot()
{
    UnlockFile(gHandle);
    gHandle = -1;
    gPilot.clear();
}
