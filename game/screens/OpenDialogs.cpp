/*
 * Defines the one shared OpenDialogs record, with its pointers null at start.
 */
#include "game/screens/OpenDialogs.h"

#include "platform/Forbidden.h"

OpenDialogPointers OpenDialogs{};
