/*
 * Hands the game's own functions to lower layers as callbacks, with one routine for the general
 * services and another for what the dialogs need to redraw, idle and colour themselves.
 */
#include "game/flow/GameHooks.h"

#include "game/data/Setup.h"
#include "game/data/UniverseLoading.h"
#include "game/flow/GameFlags.h"
#include "game/flow/MainScreenPicture.h"
#include "game/flow/Profiler.h"
#include "game/flow/StateDigest.h"
#include "game/flow/TitleMusic.h"
#include "game/player/GameScreenRedraw.h"
#include "game/player/StatusBarInterface.h"
#include "game/missions/MissionText.h"
#include "game/player/Util.h"
#include "platform/StateDigestFile.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Description.h"
#include "toolbox/Dialogs.h"
#include "toolbox/GameRandom.h"
#include "toolbox/Resources.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

void InstallGameHooks()
{
    SetRandomIntProc(RandomInt);
    SetConditionalTextHook(ExpandConditionalText);
    SetStatusBarResetProc(ForgetStatusBarInterface);
    SetWorldProfileHooks(ProfileBegin, ProfileEnd);
    SetResourceWarningProc(ResourceWarning);
    SetStateDigestProc(StateDigestText);
    InstallDataHooks();
}

namespace {

// The main screen is up whenever no flight runs, black while the intro runs;
// otherwise the flight screen lies behind the dialogs once the sprite world
// exists.
void RedrawBehindDialogsScreen()
{
    // The intro case has to be tested first, since FlightEnded alone would draw the main screen
    // while the intro runs.
    if (FlightEnded && IntroRunning) {
        BlackOutMainScreen();
    } else if (FlightEnded) {
        // With no flight and no intro, the main screen is what a closing or moving dialog
        // uncovers.
        DrawMainScreen(1);
    } else if (GameWorld != nullptr) {
        RedrawGameScreen();
    }
}

// Supplies the argument, because the dialogs' hook is called without one.
void IdleMusicInDialogs() { IdleTitleMusic(false); }

}  // namespace

void InstallDialogHooks()
{
    const DialogHooks hooks{RedrawBehindDialogsScreen, IdleMusicInDialogs, Black, White};
    SetDialogHooks(&hooks);
}
