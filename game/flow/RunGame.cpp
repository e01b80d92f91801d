#include "game/flow/RunGame.h"

#include "game/flow/DebugLog.h"
#include "game/flow/GameFlags.h"
#include "game/flow/Pending.h"

#include "platform/Forbidden.h"

void LogEngineVersion()
{
    DebugLogString("game engine was compiled ");
    DebugLogString(__DATE__);
    DebugLogString("\n");
    DebugLogString("game engine version is ");
    DebugLogString("1.0.A");
    DebugLogString(" Linux");
    DebugLogString("\n\n");
}

void RunGame()
{
    RunStartUpBeforeLog();
    OpenDebugLog("debuglog.txt");
    LogEngineVersion();
    RunStartUpSteps();
    GameReady = true;
    DebugLogLine("---");
    MainScreen();
    DebugLogLine("main screen disposed");
    RunCleanUpSteps();
    CloseDebugLog();
}
