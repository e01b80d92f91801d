#include "game/flow/Preferences.h"

#include "platform/Forbidden.h"

Preferences Prefs;

namespace {

// Our sprite world is always 16 bits deep, so the depth the high ship details
// ask for is always there.
constexpr int16_t kSpriteWorldDepth = 16;

}  // namespace

void SetDefaultPrefs()
{
    Prefs.musicOn = 1;
    Prefs.soundEffectsOn = 1;
    Prefs.volume = 5;
    Prefs.moviesOff = 0;
    Prefs.effectsOff = 0;
    Prefs.windowed = 0;
    Prefs.idleInShortFrames = 1;
    Prefs.shipDetail[0] = Prefs.shipDetail[1] = 1;
    Prefs.shipDetail[2] = Prefs.shipDetail[3] = kSpriteWorldDepth > 15 ? 1 : 0;
    Prefs.starfieldOn = 1;
    Prefs.spaceportSoundOn = 1;
    Prefs.starMapSwitch = 0;
    Prefs.flightSwitch = 0;
    Prefs.versionCheckOff = 1;
    Prefs.word48Switch = 1;
    Prefs.gamma = 3;
    Prefs.skipFades = Prefs.unstoredFlag = 0;
    Prefs.lastPilotName[0] = 0;
}

int GammaPercentage()
{
    if (Prefs.gamma < 0 || Prefs.gamma > 6) Prefs.gamma = 3;
    return Prefs.gamma * 10 + 70;
}
