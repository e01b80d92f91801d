#include "host/HostMedia.h"

#include <mpg123.h>

namespace {

// What the game's start-up requires: version 5.0, with streaming. The decoder
// library gives both whenever it starts.
constexpr uint32_t kMediaVersion = 0x05000000;

bool gStarted = false;

}  // namespace

int32_t HostMedia_Start()
{
    if (gStarted) return 0;
    const int result = mpg123_init();
    if (result != MPG123_OK) return result;
    gStarted = true;
    return 0;
}

void HostMedia_Stop()
{
    if (!gStarted) return;
    mpg123_exit();
    gStarted = false;
}

uint32_t HostMedia_Version() { return gStarted ? kMediaVersion : 0; }

bool HostMedia_HasInternetExtras() { return gStarted; }
