// The per-frame state rules of a ship's look that need no sprite: which frame
// set its hull shows, which turn frame faces its heading, its running lights
// and its cloak level. Each advances the ship's own counters by one frame of
// `step` frame steps. Game thread only.
#pragma once

#include <cstdint>

struct ShipClass;
struct ShipObject;

// Animation flags of a ship class.
constexpr uint16_t kAnimBanking = 0x0001;
constexpr uint16_t kAnimFolding = 0x0002;
constexpr uint16_t kAnimBaySet = 0x0004;
constexpr uint16_t kAnimCycling = 0x0008;
constexpr uint16_t kAnimStillWhenDisabled = 0x0010;
constexpr uint16_t kAnimNoAlternateWhenDisabled = 0x0020;
constexpr uint16_t kAnimNoLightsWhenDisabled = 0x0040;
constexpr uint16_t kAnimUnfoldAfterFiring = 0x0080;
constexpr uint16_t kAnimSpinTable = 0x0100;

// A class that folds to fire unfolds again this many ticks after the ship's
// last secondary firing attempt.
constexpr uint32_t kUnfoldDelayTicks = 45;

// Frames per turn of the class; 36 when it gives none.
int16_t FramesPerSet(const ShipClass& shipClass);

// The hull's frame set for a base master of baseFrames frames. Set 0 unless
// the master holds more than one set; then the first rule the class's flags
// select. cycled tells whether the cycling rule ran, advanced whether its
// phase passed the animation delay this frame.
struct AnimationSet {
    int16_t set;
    bool cycled;
    bool advanced;
};
AnimationSet StepAnimationSet(ShipObject& ship, const ShipClass& shipClass, int32_t baseFrames, bool disabled,
                              bool hasClassBay, uint32_t now, double step);

// The turn frame that shows the heading: by the class's spin table when it
// has one and its flags ask for it, else the heading's share of a turn.
int16_t SpinFrame(const ShipClass& shipClass, float heading);

// The running lights by the class's blink mode; the light level that results.
float StepLights(ShipObject& ship, const ShipClass& shipClass, bool disabled, double step);

// The cloak level moves toward its direction's end; an idle partial cloak
// fades by one a frame whatever the step.
void StepCloakLevel(ShipObject& ship, const ShipClass& shipClass, double step);
