// Opening a saved pilot from the main screen: our own chooser over the pilot
// folder's files. Game thread only.
#pragma once

// Dialog 3103 lists the pilot folder's ".plt" files (any case) without their
// extension, sorted; Return opens the selected one, Esc cancels. True when a
// pilot is loaded, *repaired telling whether it needed repairs. A file that
// is chosen but cannot be read leaves no pilot loaded (the reader may have
// changed the game state already); an older format also shows a note.
bool OpenPilotDialog(bool* repaired);
