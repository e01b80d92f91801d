/*
 * Paints the offer dialog in order, frames, then buttons, then text, and draws nothing while
 * OfferText has no dialog.
 */
#include "game/missions/MissionOfferDialog.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/TextPane.h"

#include "platform/Forbidden.h"

void DrawMissionOfferDialog()
{
    if (OfferText.dialog == nullptr) return;
    DrawTextPaneFrames(OfferText);
    DrawButtonBar(OfferText.dialog, MissionOfferButtonBar(OfferRefusable), OfferBarState(), -1);
    DrawTextPaneText(OfferText, kOfferPaneItems);
}
