// The dialog each screen has open, one pointer a screen (null when closed).
// ResetScreenGlobals clears them all; the redraw of open dialogs reads them.
// Game thread only.
#pragma once

struct DialogRecord;

struct OpenDialogPointers {
    DialogRecord* alert;  // at most one alert at a time
    DialogRecord* spaceport;
    DialogRecord* commodityExchange;
    DialogRecord* outfitter;
    DialogRecord* shipyard;
    DialogRecord* shipInfo;
    DialogRecord* playerInfo;
    DialogRecord* bar;
    DialogRecord* news;
    DialogRecord* gambling;
    DialogRecord* hail;
    DialogRecord* escort;
    DialogRecord* requestOffer;
    DialogRecord* boarding;
    DialogRecord* starMap;
    DialogRecord* confirmation;
};

extern OpenDialogPointers OpenDialogs;
