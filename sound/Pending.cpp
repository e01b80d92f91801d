// Calls into parts of the sound layer that are not built yet. Each body does
// nothing or returns the "none" value until its module replaces it.

#include "sound/Pending.h"

#include "platform/Forbidden.h"
