#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sound/MusicStream.h"

#include "platform/Forbidden.h"

namespace {

// A buffer of the path that records what was done to it.
struct FakeBuffer {
  SoundPathBuffer buffer;
  uint32_t status;
  std::vector<std::string>* log;
};

std::vector<std::string> Log;

int32_t FakeStatus(SoundPathBuffer* b, uint32_t* status) {
  *status = reinterpret_cast<FakeBuffer*>(b)->status;
  return 0;
}
void FakeStop(SoundPathBuffer*) { Log.push_back("stop"); }
void FakeRelease(SoundPathBuffer*) { Log.push_back("release"); }
void Completion(void* data) { Log.push_back(std::string("done ") + static_cast<const char*>(data)); }

FakeBuffer MakeBuffer(uint32_t status) { return {{FakeStatus, FakeStop, FakeRelease}, status, &Log}; }

void ReleaseDevice(SoundPathDevice*) { Log.push_back("device released"); }
SoundPathDevice FakeDevice{ReleaseDevice};

class MusicStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log.clear();
    for (EffectChannel& channel : EffectChannels) channel = EffectChannel{0, nullptr, nullptr, nullptr, -1, nullptr, nullptr};
    SoundPathFlags = 0;
    SoundPathObject = nullptr;
    CurrentMusicTrack = 0;
  }
  void TearDown() override { SoundPathObject = nullptr; }
};

TEST_F(MusicStreamTest, ShutDownWithNothingStartedOnlyClearsFlags) {
  SoundPathFlags = kSoundPathMusic | kSoundPathEffects;
  MusicTrackState = 7;
  ResetMusicTrackName();
  SoundEffectsOff();
  EXPECT_EQ(SoundPathFlags, kSoundPathMusic);
  MusicOff();
  EXPECT_EQ(SoundPathFlags, 0u);
  EXPECT_EQ(MusicTrackState, 0u);
  EXPECT_EQ(CurrentMusicTrack, 0);
  EXPECT_TRUE(Log.empty());
}

TEST_F(MusicStreamTest, TheOutputObjectIsReleasedOnlyWhenBothPathsAreOff) {
  SoundPathObject = &FakeDevice;
  SoundPathFlags = kSoundPathMusic | kSoundPathEffects;
  SoundEffectsOff();
  EXPECT_TRUE(Log.empty());
  EXPECT_EQ(SoundPathObject, &FakeDevice);
  MusicOff();
  EXPECT_EQ(Log, std::vector<std::string>{"device released"});
  EXPECT_EQ(SoundPathObject, nullptr);
}

TEST_F(MusicStreamTest, StoppingAChannelUndoesEverythingItHeld) {
  FakeBuffer playing = MakeBuffer(kSoundPathPlaying);
  FakeBuffer looping = MakeBuffer(kSoundPathLooping);
  FakeBuffer ended = MakeBuffer(0);
  int32_t ownerA = 5, ownerB = 9;
  char a[] = "a", b[] = "b", c[] = "c";
  EffectChannels[3] = {1, Completion, a, nullptr, 40, &ownerA, &playing.buffer};
  EffectChannels[4] = {1, Completion, b, nullptr, 41, &ownerB, &ended.buffer};
  EffectChannels[7] = {1, Completion, c, nullptr, 40, nullptr, &looping.buffer};

  EXPECT_EQ(ChannelIsPlaying(&EffectChannels[3]), 1);
  EXPECT_EQ(ChannelIsPlaying(&EffectChannels[7]), 1);
  EXPECT_EQ(ChannelIsPlaying(&EffectChannels[4]), 0);

  // The pump stops only the channel that has finished.
  ChannelPump(nullptr);
  EXPECT_EQ(Log, (std::vector<std::string>{"stop", "release", "done b"}));
  EXPECT_EQ(ownerB, -1);
  EXPECT_EQ(EffectChannels[4].inUse, 0u);
  EXPECT_EQ(EffectChannels[4].buffer, nullptr);

  // Found by entry index: both channels of entry 40, in table order.
  Log.clear();
  auto countCalls = [](EffectChannel*, void* data) { return ++*static_cast<int32_t*>(data); };
  int32_t calls = 0;
  EXPECT_EQ(ForEachChannel(countCalls, &calls, 40, false), 2);
  calls = 0;
  EXPECT_EQ(ForEachChannel(countCalls, &calls, 40, true), 1);
  EXPECT_EQ(ForEachChannel(countCalls, &calls, 99, false), 0);
  EXPECT_EQ(ForEachChannel(countCalls, &calls, 32 | kChannelByIndex, false), 0);

  SoundEffectsOff();
  EXPECT_EQ(Log, (std::vector<std::string>{"stop", "release", "done a", "stop", "release", "done c"}));
  EXPECT_EQ(ownerA, -1);
  for (const EffectChannel& channel : EffectChannels) EXPECT_EQ(channel.inUse, 0u);
}

TEST_F(MusicStreamTest, TracksNeedTheOutputObject) {
  MusicLoopRequest = 1;
  MusicPlayTrack(5);
  EXPECT_EQ(CurrentMusicTrack, 0);
  EXPECT_EQ(MusicLoopRequest, 0);
  // With an object the track becomes current, though nothing can stream it;
  // asking again for the same track does nothing.
  SoundPathObject = &FakeDevice;
  MusicPlayTrack(5);
  EXPECT_EQ(CurrentMusicTrack, 5);
  EXPECT_EQ(TheMusicPlayer.state, kMusicIdle);
  MusicPlayTrack(0);
  EXPECT_EQ(CurrentMusicTrack, 0);
}

TEST(MusicStreamTables, TrackPathsPowersAndVolumes) {
  const struct {
    int32_t track;
    const char* path;
  } paths[] = {{7, "9:Music:Song07.Wav"}, {123, "9:Music:Song23.Wav"}, {0, "9:Music:Song00.Wav"}};
  for (const auto& p : paths) EXPECT_STREQ(MusicTrackPath(p.track), p.path) << p.track;

  const uint32_t powers[][2] = {{0, 0},       {1, 1},          {2, 2},          {3, 4},
                                {4096, 4096}, {4097, 8192},    {0x40000000, 0x40000000},
                                {0x40000001, 0x80000000},      {0xFFFFFFFF, 0x80000000}};
  for (const auto& p : powers) EXPECT_EQ(RoundUpPow2(p[0]), p[1]) << p[0];

  const int16_t volumes[][2] = {{0, -10000}, {1, -8000}, {3, -6415}, {128, -1000}, {254, -11}, {255, 0}};
  for (const auto& v : volumes) EXPECT_EQ(MusicVolumeTable[static_cast<size_t>(v[0])], v[1]) << v[0];
  EXPECT_EQ(MusicVolumeIndex, 255);
}

}  // namespace
