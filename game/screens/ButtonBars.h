// The push-button bars of the game screens: one routine tracks a press and one
// draws the bar, both driven by the screen's row of the table below. A screen
// passes which of its buttons are enabled (and which are hidden) at each call;
// the bars keep no state between calls. Game thread only.
#pragma once

#include <array>
#include <cstdint>

#include "toolbox/Dialogs.h"
#include "toolbox/Pictures.h"
#include "toolbox/QuickDraw.h"

constexpr int kMaxBarButtons = 7;

enum class DisabledLook : uint8_t {
    Greyed,  // drawn in the disabled look
    Hidden,  // only the background shows
};

enum class PressTest : uint8_t {
    RespectsEnabled,  // a disabled button is never pressed
    IgnoresEnabled,   // any button of the bar can be pressed and tracked
};

struct ButtonBarRow {
    int count;
    std::array<int16_t, kMaxBarButtons> items;   // dialog item numbers, in button order
    std::array<int16_t, kMaxBarButtons> labels;  // STR# 150 entry numbers (1-based)
    DisabledLook disabledLook;
    PressTest pressTest;
    uint16_t pictureButtons = 0;  // bit i: button i shows a picture instead of the art
};

// What the screen decides at each call: bit i for button i.
struct ButtonBarState {
    uint16_t enabled;
    uint16_t hidden;   // drawn as hidden whatever the enabled bit says
    uint16_t lit = 0;  // an enabled button drawn highlighted whatever is pressed
    // A picture button's picture, and the one it shows while highlighted.
    std::array<const DecodedImage*, kMaxBarButtons> pictures{};
    std::array<const DecodedImage*, kMaxBarButtons> pressedPictures{};
    // A button whose bit is clear never counts as pressed, whatever the
    // row's press test says.
    uint16_t pressable = 0xFFFF;
    // A button's own label (length-prefixed) in place of its STR# 150 entry.
    std::array<const uint8_t*, kMaxBarButtons> labelTexts{};
};

// Long-text message dialog: OK and the two scroll arrows.
extern const ButtonBarRow kMessageButtonBar;
// Star map: close, zoom out, zoom in, clear route, the overlay switch (its
// label tells whether the overlay is on) and find.
ButtonBarRow StarMapButtonBar(bool overlayOn);

// The button under the point (dialog coordinates) highlighted while the mouse
// stays down; the button's index when released over it, else -1. A press
// outside every button that counts returns -1 without drawing.
int16_t TrackButtonBar(DialogRecord* dialog, const ButtonBarRow& row, ButtonBarState state, Point where);

// Every button of the bar into the dialog's port; highlighted is a button
// index, or -1 (or any other non-button) for none. Only an enabled button
// shows highlighted.
void DrawButtonBar(DialogRecord* dialog, const ButtonBarRow& row, ButtonBarState state, int16_t highlighted);

// Spaceport: leave, refuel, exchange, outfitter, shipyard, mission computer
// and bar; what the stellar lacks is hidden.
extern const ButtonBarRow kSpaceportButtonBar;
// Commodity exchange: done, buy and sell.
extern const ButtonBarRow kExchangeButtonBar;
// Player information: done, the four panes and jettison. The current pane's
// button is lit; jettison shows only on the cargo pane with cargo aboard, but
// a press on its place counts even when it is hidden.
extern const ButtonBarRow kPlayerInfoButtonBar;
// Outfitter: done, buy, sell and the grid's two scroll arrows. Buy is hidden
// where the stellar has no tech level at all.
extern const ButtonBarRow kOutfitterButtonBar;
// Bar: leave, gambling, news, an unused place, hire escorts, an unused place.
extern const ButtonBarRow kBarButtonBar;
// Shipyard: done, buy (hire when hiring escorts), information, scroll up and
// scroll down.
ButtonBarRow ShipyardButtonBar(bool hireMode);
// Gambling: done (its label tells whether a game was played or a result
// shows), the rules, and the four cups as picture buttons.
ButtonBarRow GamblingButtonBar(bool played);

// Payment: accept and decline.
extern const ButtonBarRow kPaymentButtonBar;
// Ship hail: close, the request (its label says what is asked) and the
// greeting; for a quiet government the greeting takes the request's place.
ButtonBarRow HailShipButtonBar(bool quiet, int16_t requestLabel);
// Stellar hail: close, landing (request or greet) and tribute (demand or
// release).
ButtonBarRow HailStellarButtonBar(bool landingRefused, bool dominated);
// Boarding: leave, cargo, money, ammunition, fuel and capture.
extern const ButtonBarRow kBoardingButtonBar;
// Capture: take command or keep as an escort.
extern const ButtonBarRow kConfirmationButtonBar;
// Escort: close, release, the upgrade and the sale flags.
ButtonBarRow EscortButtonBar(bool upgradeFlagged, bool saleFlagged);

// Active missions: close and abort. Abort is greyed unless the selected
// mission may be aborted; a press on it counts whenever one is selected.
extern const ButtonBarRow kActiveMissionsButtonBar;

// Mission computer: accept and close.
extern const ButtonBarRow kMissionComputerButtonBar;

// Mission offer: accept and refuse, or the single button of an offer that
// cannot be refused with the refuse button hidden, and the text's two scroll
// arrows. The offer buttons carry the offer's own texts (labelTexts).
ButtonBarRow MissionOfferButtonBar(bool refusable);
