#include "game/flow/WinMain.h"

#include <cstdlib>

#include "game/flow/GameHooks.h"
#include "game/flow/GameWindowHooks.h"
#include "game/flow/RunGame.h"
#include "platform/Events.h"
#include "platform/ExitCleanup.h"
#include "platform/Files.h"
#include "platform/GameWindow.h"
#include "platform/MMMemoryManager.h"
#include "platform/Media.h"
#include "platform/PlatformCore.h"
#include "platform/SingleInstance.h"
#include "sound/SoundHooks.h"
#include "toolbox/Fonts.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

namespace {

void CheckTitleMusic()
{
    if (PrefixedFileExists("9:Halcyra Files:Halcyra Music.mp3")) return;
    ShowAlert("Halcyra Music.mp3 is missing",
              "The file \"Halcyra Music.mp3\" is missing. Please make sure that you've properly updated your copy of "
              "Halcyra by copying this file into the \"Halcyra Files\" folder.");
}

// Every upward call the layers below make goes to the game from here on,
// before the window's first message.
void InstallStartUpHooks()
{
    InstallGameHooks();
    InstallSoundHooks();
    InstallGameWindowHooks();
}

}  // namespace

int WinMain()
{
    if (AcquireSingleInstanceLock("Lock for Halcyra") != 0) return 0;
    InstallStartUpHooks();
    CreateGameWindow();
    StartSystemKeySuppression();
    // The memory manager must run before the path prefixes, whose strings
    // are pointer blocks.
    MM_SetBudget(MM_MachineBudget());
    MM_Start();
    InitPathPrefixes();
    std::atexit(ExitCleanupCallback);
    InitCursor();
    CheckTitleMusic();
    // A failed start shows up in RunGame's own start of the media layer.
    Platform_StartMedia();
    OpenResFile("9:Halcyra.rez");
    InitFonts();
    RunGame();
    Platform_StopMedia();
    return 0;
}
