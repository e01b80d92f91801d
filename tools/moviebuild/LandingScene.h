// The sample landing movie: a ship settling onto a lit landing pad under a
// starry sky, with the hum of its engines, the pad's beeps and the touch-down.
// Everything is drawn and synthesised here; the same call gives the same
// pictures and sound.
#pragma once

#include <cstdint>
#include <vector>

constexpr int32_t kSceneWidth = 320;
constexpr int32_t kSceneHeight = 240;
constexpr int32_t kScenePicturesPerSecond = 12;
constexpr int32_t kScenePictureCount = 48;
constexpr uint32_t kSceneSoundRate = 22050;

// kScenePictureCount pictures of red, green, blue bytes, one after another.
std::vector<uint8_t> DrawLandingPictures();
// Stereo frames (left, right) as long as the pictures.
std::vector<int16_t> SynthesiseLandingSound();
