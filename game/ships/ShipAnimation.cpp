/*
 * Steps the changing look of a ship: hull set, lights and cloak. StepAnimationSet runs at most one
 * set rule and StepLights at most one blink rule; these read their timings from the ShipClass and
 * keep their progress in the ShipObject. Some fields change meaning with the rule, such as
 * blinkCount, which is a flash count or a direction. A second call in the same frame would run the
 * timers at double speed.
 */
#include "game/ships/ShipAnimation.h"

#include <algorithm>

#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/Util.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kFastCloak = 0x0001;

int16_t BankingSet(const ShipObject& ship)
{
    if (ship.bankFrame < 0) return 1;
    if (ship.bankFrame > 0) return 2;
    return 0;
}

// Here bank is the timer and foldState the direction: above 0 unfolds, below 0 folds, 0 rests.
// With a delay of 2 and a step of 1, bank goes 1, 2, 3 and the set changes on the third call. With
// 4 sets, unfolding ends when foldSet reaches 4 and is put back to 3.
int16_t FoldingSet(ShipObject& ship, const ShipClass& shipClass, uint32_t now, double step)
{
    const int16_t count = std::max<int16_t>(shipClass.baseSetsInUse, 1);
    const int16_t last = static_cast<int16_t>(count - 1);
    if (ship.foldState != 0) {
        ship.bank += static_cast<float>(step);
        if (ship.bank > shipClass.animationDelay) {
            ship.bank = 0.0f;
            ship.foldSet = static_cast<int16_t>(ship.foldSet + (ship.foldState > 0 ? 1 : -1));
        }
        if (ship.foldState > 0 && ship.foldSet >= count) {
            ship.foldSet = last;
            ship.foldState = 0;
        } else if (ship.foldState < 0 && ship.foldSet <= 0) {
            ship.foldSet = 0;
            ship.foldState = 0;
        }
    } else {
        ship.bank = 0.0f;
    }
    // This also turns round a fold still in progress. The sum is taken in 64 bits because a fire
    // tick near the top of 32 bits would wrap to a small number and end the wait at once.
    if ((shipClass.animFlags & kAnimUnfoldAfterFiring) != 0 && ship.foldState <= 0 && ship.foldSet < last &&
        uint64_t{now} >= uint64_t{ship.secondaryFireTick} + kUnfoldDelayTicks)
        ship.foldState = 1;
    return ship.foldSet;
}

bool PhaseRuns(const ShipClass& shipClass, bool disabled)
{
    return !(disabled && (shipClass.animFlags & kAnimStillWhenDisabled) != 0);
}

int16_t CyclingSet(ShipObject& ship, const ShipClass& shipClass, bool disabled, double step, bool& advanced)
{
    if (PhaseRuns(shipClass, disabled)) ship.animTimer += static_cast<float>(step);
    const float delay = shipClass.animationDelay;
    if (ship.animTimer > delay) {
        advanced = true;
        // With a delay of 0 the subtraction below would never end, so short delays drop the
        // remainder. Longer ones carry it: with a delay of 4, a timer of 9.5 becomes 1.5, yet the
        // frame moves on by only one.
        if (delay < 1.0f)
            ship.animTimer = 0.0f;
        else
            while (ship.animTimer > delay) ship.animTimer -= delay;
        if (ship.animFrame < 0) ship.animFrame = 0;
        ++ship.animFrame;
        if (ship.animFrame >= shipClass.baseSetsInUse) ship.animFrame = 0;
    }
    return ship.animFrame;
}

// v gives the dark gap, the lit time, the flashes per group and the pause. With 2, 5, 3 and 20 the
// light comes on three times for about 5 steps with gaps of about 2; the last gap is followed by
// the pause of 20.
void GroupBlink(ShipObject& ship, const int16_t* v, double step)
{
    const float a = v[0], b = v[1], d = v[3];
    const int16_t c = v[2];
    ship.blinkTimer = std::min(ship.blinkTimer, std::max(b, d));
    if (ship.blinkCount < c) {
        if (ship.blinkTimer < 0.0f) {
            if (ship.lightLevel <= 0.0f) {
                ship.lightLevel = 32.0f;
                ship.blinkTimer = b;
            } else {
                ship.lightLevel = 0.0f;
                ++ship.blinkCount;
                ship.blinkTimer = a;
            }
        } else {
            ship.blinkTimer -= static_cast<float>(step);
        }
    } else if (ship.blinkTimer < 0.0f) {
        ship.blinkCount = 0;
        ship.lightLevel = 0.0f;
        ship.blinkTimer = d;
    } else {
        ship.blinkTimer -= static_cast<float>(step);
    }
}

// blinkCount is the direction here, 0 for rising. v holds the low level, the rise, the high level
// and the fall, with both rates in hundredths per step: 4, 50, 28 and 25 climb in 48 steps and
// sink in 96.
void Pulse(ShipObject& ship, const int16_t* v, double step)
{
    if (ship.blinkCount == 0) {
        ship.lightLevel += static_cast<float>(v[1] * 0.01 * step);
        if (ship.lightLevel >= v[2]) {
            ship.lightLevel = v[2];
            ship.blinkCount = 1;
        }
    } else {
        ship.lightLevel -= static_cast<float>(v[3] * 0.01 * step);
        if (ship.lightLevel <= v[0]) {
            ship.lightLevel = v[0];
            ship.blinkCount = 0;
        }
    }
}

void Flicker(ShipObject& ship, const int16_t* v, double step)
{
    if (ship.blinkTimer > 0.0f) {
        ship.blinkTimer = std::min(ship.blinkTimer - static_cast<float>(step), static_cast<float>(v[2]));
        return;
    }
    // A range that data gives upside down holds its low end: a draw from a
    // negative range would reseed the game's one random sequence.
    const int32_t span = int32_t{v[1]} + 1 - v[0];
    ship.lightLevel = span > 0 ? static_cast<float>(v[0] + RandomInt(static_cast<int16_t>(std::min(span, 32767))))
                               : static_cast<float>(v[0]);
    ship.blinkTimer = v[2];
}

}  // namespace

int16_t FramesPerSet(const ShipClass& shipClass)
{
    return shipClass.rotationFrames > 0 ? shipClass.rotationFrames : int16_t{36};
}

AnimationSet StepAnimationSet(ShipObject& ship, const ShipClass& shipClass, int32_t baseFrames, bool disabled,
                              bool hasClassBay, uint32_t now, double step)
{
    AnimationSet result{0, false, false};
    if (baseFrames <= FramesPerSet(shipClass)) return result;
    const uint16_t flags = shipClass.animFlags;
    if ((flags & kAnimBanking) != 0) {
        result.set = BankingSet(ship);
    } else if ((flags & kAnimFolding) != 0) {
        result.set = FoldingSet(ship, shipClass, now, step);
    } else if ((flags & kAnimBaySet) != 0) {
        result.set = hasClassBay ? 1 : 0;
    } else if ((flags & kAnimCycling) != 0) {
        result.cycled = true;
        result.set = CyclingSet(ship, shipClass, disabled, step, result.advanced);
    }
    return result;
}

int16_t SpinFrame(const ShipClass& shipClass, float heading)
{
    const int16_t frames = FramesPerSet(shipClass);
    if ((shipClass.animFlags & kAnimSpinTable) != 0 && shipClass.spinAngles != nullptr) {
        // Finds the last angle below the heading, so the table must rise. With 0, 90, 180 and 270,
        // a heading of 200 gives frame 2, while 0 has no angle below it and wraps to frame 3.
        for (int16_t i = static_cast<int16_t>(frames - 1); i >= 0; --i)
            if (shipClass.spinAngles[i] < heading) return i;
        return static_cast<int16_t>(frames - 1);
    }
    // The heading must be below 360 to stay within the set: of 36 frames, 95 gives frame 9, but
    // 360 would give 36.
    return static_cast<int16_t>(static_cast<int32_t>(heading * frames / 360.0f));
}

float StepLights(ShipObject& ship, const ShipClass& shipClass, bool disabled, double step)
{
    switch (shipClass.blinkMode) {
        case 1: GroupBlink(ship, shipClass.blinkValues, step); break;
        case 2: Pulse(ship, shipClass.blinkValues, step); break;
        case 3: Flicker(ship, shipClass.blinkValues, step); break;
        default: ship.lightLevel = 32.0f; break;
    }
    // The 0 is stored after the blink rule has run, so next frame that rule goes on from a dark
    // light.
    if (disabled && (shipClass.animFlags & kAnimNoLightsWhenDisabled) != 0) ship.lightLevel = 0.0f;
    return ship.lightLevel;
}

void StepCloakLevel(ShipObject& ship, const ShipClass& shipClass, double step)
{
    if (ship.cloakDirection == 0) {
        if (ship.cloakLevel > 0.0f && ship.cloakLevel < 32.0f) ship.cloakLevel = std::max(ship.cloakLevel - 1.0f, 0.0f);
        return;
    }
    // With steps of 1, the full way of 32 takes 43 steps at 0.75 and 22 at 1.5.
    const double rate = (shipClass.flags2 & kFastCloak) != 0 ? 1.5 : 0.75;
    ship.cloakLevel += static_cast<float>(ship.cloakDirection * rate * step);
    if (ship.cloakDirection < 0 && ship.cloakLevel <= 0.0f) {
        ship.cloakLevel = 0.0f;
        ship.cloakDirection = 0;
    } else if (ship.cloakDirection > 0 && ship.cloakLevel >= 32.0f) {
        ship.cloakLevel = 32.0f;
        ship.cloakDirection = 0;
    }
}
