/*
 * Tracks a mouse press on a row of dialog buttons and draws that row, with the layouts held as
 * ButtonBarRow values, some fixed and some built from flags. A button's index ties it all
 * together: items[i], labels[i] and bit i of the masks in ButtonBarState mean the same button.
 * TrackButtonBar asks HitButton which button is under the mouse, and DrawButtonBar repaints the
 * row when the highlight changes. Callers get back an index, not a dialog item number, so the
 * order within a row must match what its screen expects.
 */
#include "game/screens/ButtonBars.h"

#include "game/screens/ButtonArt.h"
#include "toolbox/EventServices.h"
#include "toolbox/Ports.h"
#include "platform/Ticks.h"

#include "platform/Forbidden.h"

const ButtonBarRow kMessageButtonBar{
    3, {1, 5, 6}, {27, 19, 20}, DisabledLook::Greyed, PressTest::IgnoresEnabled,
};

ButtonBarRow StarMapButtonBar(bool overlayOn)
{
    // The overlay changes only the label at index 4, 57 when on and 56 when off, so a tracked
    // index means the same button in both states.
    const int16_t overlayLabel = overlayOn ? 57 : 56;
    return ButtonBarRow{
        6, {1, 4, 5, 8, 9, 10}, {5, 17, 18, 49, overlayLabel, 60}, DisabledLook::Greyed, PressTest::RespectsEnabled,
    };
}

namespace {

bool Bit(uint16_t bits, int i) { return (bits & (1U << i)) != 0; }

// An item the dialog lacks has an empty rectangle and is never hit.
int16_t HitButton(DialogRecord* dialog, const ButtonBarRow& row, ButtonBarState state, Point where)
{
    // The first button in row order that passes both masks and contains the point wins; if two
    // rectangles overlapped, the lower index would be returned.
    for (int i = 0; i < row.count; ++i) {
        if (row.pressTest == PressTest::RespectsEnabled && !Bit(state.enabled, i)) continue;
        if (!Bit(state.pressable, i)) continue;
        Rect rect{};
        GetDialogItem(dialog, row.items[i], nullptr, nullptr, &rect);
        if (PtInRect(where.h, where.v, &rect)) return static_cast<int16_t>(i);
    }
    return -1;
}

// Redrawing the dialogs would compose the dialog afresh through its screen's
// draw routine, which knows nothing of the press: the bar drawn here is shown
// as it is instead.
void ShowHighlighted(DialogRecord* dialog, const ButtonBarRow& row, ButtonBarState state, int16_t highlighted)
{
    DrawButtonBar(dialog, row, state, highlighted);
    ShowDialogBuffer(dialog);
}

}  // namespace

int16_t TrackButtonBar(DialogRecord* dialog, const ButtonBarRow& row, ButtonBarState state, Point where)
{
    const int16_t pressed = HitButton(dialog, row, state, where);
    if (pressed < 0) return -1;
    int16_t current = pressed;
    ShowHighlighted(dialog, row, state, current);
    while (StillDown() != 0) {
        Point mouse{};
        GetDialogMouse(&mouse);
        // Only the button first pressed can be highlighted or returned. With pressed 2, sliding
        // onto button 3 makes HitButton return 3, so over becomes -1; sliding back gives 2 again.
        const int16_t over = HitButton(dialog, row, state, mouse) == pressed ? pressed : -1;
        // Repaints only on a change, so holding the mouse still costs no drawing.
        if (over != current) {
            current = over;
            ShowHighlighted(dialog, row, state, current);
        }
        // Nothing changes until the mouse moves or comes up.
        WaitForInput(NextTickMilliseconds());
    }
    return current;
}

void DrawButtonBar(DialogRecord* dialog, const ButtonBarRow& row, ButtonBarState state, int16_t highlighted)
{
    GrafPort* port = GetDialogPort(dialog);
    for (int i = 0; i < row.count; ++i) {
        Rect rect{};
        GetDialogItem(dialog, row.items[i], nullptr, nullptr, &rect);
        const bool enabled = Bit(state.enabled, i);
        // A disabled button never shows the press, though an IgnoresEnabled row still tracks it:
        // with enabled 0x1, holding button 1 draws it unlit, yet releasing over it returns 1.
        const bool highlight = enabled && (i == highlighted || Bit(state.lit, i));
        // Picture buttons are finished here, before the label lookup, so their label entries may
        // be 0.
        if (Bit(row.pictureButtons, i)) {
            const DecodedImage* picture = highlight ? state.pressedPictures[i] : state.pictures[i];
            DrawButton(port, &rect, nullptr, kButtonPicture, false, picture);
            continue;
        }
        int16_t look = enabled ? kButtonEnabled : kButtonDisabled;
        if (Bit(state.hidden, i) || (!enabled && row.disabledLook == DisabledLook::Hidden)) look = kButtonHidden;
        // Row entries count from 1 and ButtonLabel from 0, so entry 5 is read as ButtonLabel(4).
        // An ordinary button with entry 0 needs a labelTexts pointer, or the index would be -1.
        const uint8_t* label = state.labelTexts[i] != nullptr ? state.labelTexts[i] : ButtonLabel(row.labels[i] - 1);
        DrawButton(port, &rect, label, look, highlight, nullptr);
    }
}

const ButtonBarRow kSpaceportButtonBar{
    7, {12, 4, 7, 8, 9, 10, 11}, {1, 6, 7, 8, 9, 16, 10}, DisabledLook::Hidden, PressTest::RespectsEnabled,
};

const ButtonBarRow kExchangeButtonBar{
    3, {1, 13, 14}, {5, 2, 3}, DisabledLook::Greyed, PressTest::IgnoresEnabled,
};

const ButtonBarRow kOutfitterButtonBar{
    5, {1, 7, 4, 10, 11}, {5, 2, 3, 19, 20}, DisabledLook::Greyed, PressTest::IgnoresEnabled,
};

const ButtonBarRow kPlayerInfoButtonBar{
    6, {1, 2, 3, 4, 5, 7}, {5, 36, 37, 38, 39, 61}, DisabledLook::Hidden, PressTest::IgnoresEnabled,
};

const ButtonBarRow kBarButtonBar{
    6, {1, 2, 3, 4, 5, 6}, {1, 11, 12, 1, 13, 1}, DisabledLook::Greyed, PressTest::IgnoresEnabled,
};

ButtonBarRow ShipyardButtonBar(bool hireMode)
{
    const int16_t buyLabel = hireMode ? 13 : 4;
    // The index is not the item number: index 0 is dialog item 7 and index 1 is item 1.
    return ButtonBarRow{
        5, {7, 1, 10, 12, 13}, {5, buyLabel, 48, 19, 20}, DisabledLook::Greyed, PressTest::RespectsEnabled,
    };
}

ButtonBarRow GamblingButtonBar(bool played)
{
    const int16_t doneLabel = played ? 5 : 34;
    // 0x3C has bits 2 to 5 set, which makes the last four buttons pictures; that is why their
    // labels are 0.
    return ButtonBarRow{
        6, {1, 2, 3, 4, 5, 6}, {doneLabel, 58, 0, 0, 0, 0}, DisabledLook::Greyed, PressTest::IgnoresEnabled, 0x3C,
    };
}

const ButtonBarRow kPaymentButtonBar{
    2, {1, 2}, {30, 31}, DisabledLook::Greyed, PressTest::IgnoresEnabled,
};

ButtonBarRow HailShipButtonBar(bool quiet, int16_t requestLabel)
{
    // Both rows keep index 1 for the request and index 2 for the greeting; only the places change.
    // When quiet, the request sits on item 4 and the greeting on item 2.
    if (quiet)
        return ButtonBarRow{3, {1, 4, 2}, {21, requestLabel, 22}, DisabledLook::Hidden, PressTest::IgnoresEnabled};
    return ButtonBarRow{3, {1, 2, 3}, {21, requestLabel, 22}, DisabledLook::Hidden, PressTest::IgnoresEnabled};
}

ButtonBarRow HailStellarButtonBar(bool landingRefused, bool dominated)
{
    const int16_t landing = landingRefused ? 24 : 22;
    const int16_t tribute = dominated ? 32 : 45;
    return ButtonBarRow{3, {1, 2, 3}, {21, landing, tribute}, DisabledLook::Greyed, PressTest::IgnoresEnabled};
}

const ButtonBarRow kBoardingButtonBar{
    6, {1, 2, 3, 4, 6, 7}, {35, 40, 41, 42, 43, 44}, DisabledLook::Greyed, PressTest::RespectsEnabled,
};

const ButtonBarRow kConfirmationButtonBar{
    2, {1, 2}, {47, 46}, DisabledLook::Greyed, PressTest::IgnoresEnabled,
};

ButtonBarRow EscortButtonBar(bool upgradeFlagged, bool saleFlagged)
{
    const int16_t upgrade = upgradeFlagged ? 53 : 52;
    const int16_t sale = saleFlagged ? 55 : 54;
    return ButtonBarRow{4, {1, 2, 3, 4}, {21, 32, upgrade, sale}, DisabledLook::Greyed, PressTest::IgnoresEnabled};
}

const ButtonBarRow kActiveMissionsButtonBar{
    2, {1, 5}, {5, 35}, DisabledLook::Greyed, PressTest::IgnoresEnabled,
};

const ButtonBarRow kMissionComputerButtonBar{
    2, {1, 7}, {26, 1}, DisabledLook::Greyed, PressTest::RespectsEnabled,
};

ButtonBarRow MissionOfferButtonBar(bool refusable)
{
    // The accepting button moves from item 1 to item 6 when there is no refusing, but it stays
    // index 0. The two 0 labels rely on the caller filling labelTexts[0] and labelTexts[1].
    const int16_t acceptItem = refusable ? 1 : 6;
    return ButtonBarRow{4, {acceptItem, 2, 9, 10}, {0, 0, 19, 20}, DisabledLook::Greyed, PressTest::IgnoresEnabled};
}
