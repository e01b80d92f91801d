// Beams in the sprite world's render pass: last frame's lines erased from the
// work frame, the lines copied to the window where the world copies by hand,
// and the new lines drawn, below the ships or on top of everything.
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/WeaponFlags.h"
#include "game/ships/Beams.h"
#include "sprites/BeamLines.h"
#include "sprites/SpriteWorld.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kFullLevel = 32;
// Copying a straight line to the window covers its widest core and glow.
constexpr int16_t kCopyWidth = 32;
constexpr int16_t kCopyGlowStep = 16;

bool Drawn(const BeamObject& beam) { return beam.life >= 0; }
// A beam at life -1 still has last frame's line to erase.
bool Erased(const BeamObject& beam) { return beam.life >= -1; }
bool BelowShips(const WeaponType& w) { return (w.flags3 & kBeamBelowShips) != 0; }
bool CopiesToScreen(const SpriteWorld* world) { return world->screenCopyEnabled != 0; }

// The line from one frame to the other, as wide as the beam's own.
void CopySegment(SpriteFrame* from, SpriteFrame* to, Point start, Point end, const WeaponType& w)
{
    if (IsJaggedBeam(w))
        DrawBeamBetweenFramesThick(from, to, start, end, w.beamWidth, w.segmentDensity, w.beamJitter);
    else
        DrawBeamBetweenFrames(from, to, start, end, w.beamWidth, w.glowStep);
}

void DrawStraight(SpriteFrame* frame, const BeamObject& beam, const WeaponType& w)
{
    DrawBeamClipped(frame, beam.start, beam.end, w.colors[0], w.beamWidth, w.colors[1],
                    static_cast<int16_t>(w.glowStep + beam.fadeStep));
}

// Into the work frame and, when given, the same segments into the window
// frame.
void DrawJagged(SpriteFrame* work, SpriteFrame* window, const BeamObject& beam, const WeaponType& w)
{
    DrawBeamClippedThick(work, window, beam.start, beam.end, w.colors[0], w.beamWidth, w.segmentDensity, w.beamJitter,
                         static_cast<int16_t>(kFullLevel - beam.fadeStep));
}

template <typename Visit>
void ForEachBeam(Visit visit)
{
    if (Beams == nullptr) return;
    for (int i = 0; i < kBeamCount; ++i) {
        const BeamObject& beam = Beams[i];
        const WeaponType* w = BeamWeapon(beam);
        if (w != nullptr) visit(beam, *w);
    }
}

}  // namespace

void EraseBeams(SpriteWorld* world)
{
    ForEachBeam([world](const BeamObject& beam, const WeaponType& w) {
        if (Erased(beam)) CopySegment(world->backFrame, world->workFrame, beam.previousStart, beam.previousEnd, w);
    });
}

void DrawBeamGlowCallback(SpriteWorld* world)
{
    ForEachBeam([world](const BeamObject& beam, const WeaponType& w) {
        if (!Drawn(beam) || !BelowShips(w)) return;
        if (IsJaggedBeam(w))
            DrawJagged(world->workFrame, nullptr, beam, w);
        else
            DrawStraight(world->workFrame, beam, w);
    });
}

void DrawBeamsCallback(SpriteWorld* world)
{
    SpriteFrame* work = world->workFrame;
    SpriteFrame* screen = CopiesToScreen(world) ? world->screenFrame : nullptr;
    if (screen != nullptr) {
        ForEachBeam([work, screen](const BeamObject& beam, const WeaponType& w) {
            if (!Erased(beam)) return;
            if (IsJaggedBeam(w))
                CopySegment(work, screen, beam.previousStart, beam.previousEnd, w);
            else
                DrawBeamBetweenFrames(work, screen, beam.previousStart, beam.previousEnd, kCopyWidth, kCopyGlowStep);
        });
    }
    ForEachBeam([work, screen](const BeamObject& beam, const WeaponType& w) {
        if (!Drawn(beam)) return;
        if (BelowShips(w)) {
            if (screen != nullptr) CopySegment(work, screen, beam.start, beam.end, w);
        } else if (IsJaggedBeam(w)) {
            DrawJagged(work, screen, beam, w);
        } else {
            DrawStraight(work, beam, w);
            if (screen != nullptr) DrawStraight(screen, beam, w);
        }
    });
}
