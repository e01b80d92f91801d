// Calls into parts of the platform layer that are not built yet. Each body does
// nothing or returns the "none" value until its module replaces it.

#include "platform/Forbidden.h"
