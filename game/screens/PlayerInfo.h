// The player's dossier: ship, cargo, record and licences.
#pragma once

// Runs the dossier; it does not open in a jump, in death or while faded.
void DoPlayerInfo();
