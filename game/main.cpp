// The Halcyra program: the game started from its own folder, on the test
// clock when the settings ask for it (docs/testing.md).
#include "game/flow/WinMain.h"
#include "platform/Process.h"
#include "platform/TestSettings.h"

#include "platform/Forbidden.h"

int main()
{
    Platform_EnterProgramFolder();
    StartTestClockFromSettings();
    return WinMain();
}
