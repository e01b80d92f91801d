/*
 * Shows the player's settings in a modal dialog and writes each change straight into Prefs.
 * PrefsDialog first keeps a copy of the ship details and gamma, then loops: ShowSettings fills the
 * items and works out RestartNeeded, ModalDialog reports a hit, and Act applies it.
 * DrawPrefsHeading, handed over as the drawing routine, reads RestartNeeded to decide on the
 * restart notice. Act calls SavePrefs only on OK.
 */
#include "game/flow/PrefsDialog.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "game/data/InterfaceColors.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/flow/GameFlags.h"
#include "game/flow/KeysDialog.h"
#include "game/flow/MainScreenPicture.h"
#include "game/flow/Preferences.h"
#include "game/flow/PrefsFile.h"
#include "game/flow/TitleMusic.h"
#include "game/data/GameSounds.h"
#include "game/player/SoundPlay.h"
#include "platform/GameWindow.h"
#include "platform/Ticks.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Dialogs.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"
#include "toolbox/QuickDraw.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

bool RestartNeeded = false;

namespace {

constexpr int16_t kPrefsDialogID = 4003;
// Items handled by name; the check boxes carry their numbers in CheckBoxes. A box given the number
// of a button here would never flip, because the switch in Act returns first.
enum PrefsItem : int16_t {
    kOKItem = 1,
    kNoticeItem = 3,
    kVolumeTextItem = 5,
    kVolumeDownItem = 6,
    kVolumeUpItem = 7,
    kKeysItem = 16,
    kHeadingItem = 19,
    kGammaTextItem = 24,
    kGammaDownItem = 25,
    kGammaUpItem = 26,
};

constexpr int16_t kVolumeNames = 136;
constexpr int16_t kGammaNames = 139;
constexpr int16_t kMaxVolume = 8;
constexpr int16_t kMaxGamma = 6;
constexpr int16_t kAlertTexts = 140;
constexpr int16_t kRestartNoticeEntry = 16;
constexpr int16_t kGameTexts = 2002;
constexpr int16_t kHeadingEntry = 280;
constexpr int16_t kSampleSound = 154 - 150;  // EffectSounds index
constexpr uint16_t kSamplePriority = 1;

// A check box and the setting it shows; inverted ones are checked when the
// setting is off.
struct CheckBox {
    int16_t item;
    uint8_t* setting;
    bool inverted;
};

constexpr int kCheckBoxCount = 13;
std::array<CheckBox, kCheckBoxCount> CheckBoxes()
{
    // Items 14 and 15 are crossed, to shipDetail[3] and shipDetail[2], so the index can't be
    // worked out from the item number. Item numbers must stay distinct: Act flips every entry that
    // matches.
    return {{
        {2, &Prefs.idleInShortFrames, false},
        {8, &Prefs.musicOn, false},
        {9, &Prefs.moviesOff, true},
        {10, &Prefs.effectsOff, true},
        {11, &Prefs.requestedWindowed, false},
        {12, &Prefs.shipDetail[0], false},
        {13, &Prefs.shipDetail[1], false},
        {14, &Prefs.shipDetail[3], false},
        {15, &Prefs.shipDetail[2], false},
        {18, &Prefs.starfieldOn, false},
        {20, &Prefs.spaceportSoundOn, false},
        {21, &Prefs.flightSwitch, true},
        {22, &Prefs.versionCheckOff, true},
    }};
}

// What a change must differ from to need a restart.
struct OpenedWith {
    uint8_t shipDetail[4];
    int16_t gamma;
};
// Filled by PrefsDialog before its loop and compared in ComputeRestartNeeded.
OpenedWith gOpened = {};

DialogItem* Item(DialogRecord* dialog, int16_t n)
{
    DialogItem* item = nullptr;
    GetDialogItem(dialog, n, nullptr, &item, nullptr);
    return item;
}

Rect ItemRect(DialogRecord* dialog, int16_t n)
{
    Rect rect{};
    GetDialogItem(dialog, n, nullptr, nullptr, &rect);
    return rect;
}

void NamedOrUnknown(int16_t value, int16_t maximum, int16_t list, uint8_t* out)
{
    if (value < 0 || value > maximum) {
        out[0] = 3;
        std::memcpy(out + 1, "???", 3);
        return;
    }
    GetIndString(out, list, static_cast<int16_t>(value + 1));
}

// Values are compared, not hits, so switching a detail on and off again takes the notice away. The
// window mode is tested before GameReady and so counts during start-up too.
bool ComputeRestartNeeded()
{
    if (Prefs.requestedWindowed != Prefs.windowed) return true;
    if (!GameReady) return false;
    return std::memcmp(Prefs.shipDetail, gOpened.shipDetail, sizeof gOpened.shipDetail) != 0 ||
           Prefs.gamma != gOpened.gamma;
}

void ShowSettings(DialogRecord* dialog)
{
    for (const CheckBox& box : CheckBoxes()) {
        const bool on = *box.setting != 0;
        // The comparison flips inverted boxes: with moviesOff at 1, on and inverted are both true,
        // so the box is unchecked; at 0 they differ and it is checked.
        SetControlValue(Item(dialog, box.item), on != box.inverted ? 1 : 0);
    }
    uint8_t text[kStringSize];
    VolumeText(Prefs.volume, text);
    SetDialogItemText(Item(dialog, kVolumeTextItem), text);
    GammaText(Prefs.gamma, text);
    SetDialogItemText(Item(dialog, kGammaTextItem), text);
    RestartNeeded = ComputeRestartNeeded();
}

// One step up or down, always ending within 0..maximum: a word read from
// the file may lie anywhere.
int16_t Step(int16_t value, int delta, int16_t maximum)
{
    // The sum is an int, so even 32767 + 1 can't wrap before the clamp. A stored volume of 20
    // stepped down gives 19, then 8; -5 stepped up gives -4, then 0.
    return static_cast<int16_t>(std::clamp(value + delta, 0, static_cast<int>(maximum)));
}

// The new volume is stored before the music and sound calls, and EffectsVolume is read for the
// sample after UpdateSoundVolume. The sample also plays when the volume is already at its limit.
void ChangeVolume(int delta)
{
    Prefs.volume = Step(Prefs.volume, delta, kMaxVolume);
    IdleTitleMusic(true);
    UpdateSoundVolume();
    PlayGameSound(EffectSounds[kSampleSound], kSamplePriority, EffectsVolume, EffectsVolume);
}

// True once OK is hit.
bool Act(DialogRecord* dialog, int16_t item)
{
    switch (item) {
        case kOKItem: SavePrefs(); return true;
        case kVolumeDownItem:
        case kVolumeUpItem: ChangeVolume(item == kVolumeUpItem ? 1 : -1); return false;
        case kGammaDownItem:
        case kGammaUpItem: Prefs.gamma = Step(Prefs.gamma, item == kGammaUpItem ? 1 : -1, kMaxGamma); return false;
        case kKeysItem:
            KeyConfigDialog();
            if (GameReady && FlightEnded) DrawMainScreen(1);
            return false;
        default: break;
    }
    // Items without a case above end up here; one that is no check box either, such as a text,
    // changes nothing.
    for (const CheckBox& box : CheckBoxes()) {
        if (box.item != item) continue;
        *box.setting = *box.setting != 0 ? 0 : 1;
        InvalDialog(dialog);
    }
    return false;
}

}  // namespace

void VolumeText(int16_t volume, uint8_t* out) { NamedOrUnknown(volume, kMaxVolume, kVolumeNames, out); }

void GammaText(int16_t gamma, uint8_t* out) { NamedOrUnknown(gamma, kMaxGamma, kGammaNames, out); }

// Takes no argument, so it finds its dialog through CurrentDialog and draws nothing when there is
// none.
void DrawPrefsHeading()
{
    DialogRecord* dialog = CurrentDialog();
    if (dialog == nullptr) return;
    const Rect heading = ItemRect(dialog, kHeadingItem);
    EraseRect(&heading);
    uint8_t text[kStringSize];
    // While start-up is still running with a game window present, the heading text is left out and
    // only the line below is drawn.
    if (GameReady || !GameWindowExists()) {
        GetIndString(text, kGameTexts, kHeadingEntry);
        TextFont(0);
        TextSize(12);
        MoveTo(heading.left, static_cast<int16_t>(heading.top - 10));
        DrawString(text);
    }
    MoveTo(heading.left, heading.top);
    LineTo(heading.right, heading.top);
    TextFont(InterfaceColors.fontA);
    TextSize(InterfaceColors.fontSizeA);
    if (RestartNeeded) {
        const Rect notice = ItemRect(dialog, kNoticeItem);
        EraseRect(&notice);
        GetIndString(text, kAlertTexts, kRestartNoticeEntry);
        // The notice may wrap; it starts a little above the item.
        const Rect box{static_cast<int16_t>(notice.top - 5), notice.left, notice.bottom, notice.right};
        // TETextBox takes the characters and their count separately, so the length byte is split
        // off.
        TETextBox(text + 1, text[0], &box);
    }
}

void PrefsDialog()
{
    DialogRecord* dialog = GetNewDialog(kPrefsDialogID, DrawPrefsHeading, nullptr);
    if (dialog == nullptr) return;
    // Every change takes effect as it is made: there is nothing to cancel,
    // and Esc leaves as OK does.
    SetDialogCancelItem(dialog, kOKItem);
    // Must come before the first ShowSettings, which already compares against this copy.
    std::memcpy(gOpened.shipDetail, Prefs.shipDetail, sizeof gOpened.shipDetail);
    gOpened.gamma = Prefs.gamma;
    bool done = false;
    // Any value but 0 makes the first pass fill the items before the player has hit anything.
    int16_t item = -1;
    // A quit from the system leaves it as the flight keys' dialog is left.
    while (!done && !QuitConfirmed) {
        // Settings only change on a hit, so only then are they shown again.
        if (item != 0) ShowSettings(dialog);
        ModalDialog(nullptr, &item);
        // 0 means no hit: the loop waits a tick instead of spinning, and the next pass skips
        // ShowSettings.
        if (item == 0) {
            WaitFrameTicks(1);
            continue;
        }
        done = Act(dialog, item);
    }
    DrawIntoScreenFrame(GameWorld);
    DisposeDialog(dialog);
    // The music box only flips its setting; the title music is stopped here, after a quit as well
    // as after OK.
    if (Prefs.musicOn == 0) StopTitleMusic(false);
}
