/*
 * Gives both hooks empty bodies, so calling them changes nothing.
 */
#include "game/flow/FlowHooks.h"

#include "platform/Forbidden.h"

void MainScreenHook() {}

void DisposeLoadingBar() {}
