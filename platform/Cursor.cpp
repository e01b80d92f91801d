// The cursor: shown or hidden, as this layer last asked.
#include "platform/Events.h"

#include "host/HostWindow.h"

#include "platform/Forbidden.h"

namespace {
bool gCursorShown = false;
bool gArrowSet = false;
}  // namespace

void InitCursor() {
  // The program file carries no cursor of its own here: the system arrow.
  if (!gArrowSet) gArrowSet = HostSetArrowCursor();
  HostShowCursor(true);
  gCursorShown = true;
}

void ShowMouseCursor() {
  if (gCursorShown) return;
  HostShowCursor(true);
  gCursorShown = true;
}

void HideMouseCursor() {
  if (!gCursorShown) return;
  HostShowCursor(false);
  gCursorShown = false;
}

bool IsCursorShown() { return gCursorShown; }
