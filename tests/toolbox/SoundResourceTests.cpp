/*
 * Checks that GetSoundResource hands the installed loader a copy of the resource's bytes and
 * returns the loader's answer, and gives null with no loader or for an absent ID.
 */
#include "toolbox/SoundResource.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/toolbox/ResourceFixture.h"

namespace {

// What the loader saw; the sample it gives is only compared by address.
std::string gBytes;
uint8_t gRaw = 0;
int gSampleMarker = 0;
SoundSample* const kSample = reinterpret_cast<SoundSample*>(&gSampleMarker);

SoundSample* RecordingLoader(PlatformHandle copy, uint8_t raw)
{
    gBytes.assign(reinterpret_cast<const char*>(copy->data), copy->size);
    gRaw = raw;
    return kSample;
}

class SoundResources : public ResourceTest {
protected:
    void TearDown() override
    {
        // The loader outlives a single test, so it is taken out here.
        SetSoundResourceLoader(nullptr);
        ResourceTest::TearDown();
    }
};

TEST_F(SoundResources, TheLoaderGetsACopyOfTheResource)
{
    ResourceWriter writer;
    Add(&writer, kResTypeSnd, 200, std::string("\0\1sound bytes", 13));
    OpenResources(writer);
    EXPECT_EQ(GetSoundResource(200), nullptr) << "no loader installed";
    SetSoundResourceLoader(RecordingLoader);
    // Starts nonzero, so the 0 expected below must come from the loader call.
    gRaw = 9;
    ASSERT_EQ(GetSoundResource(200), kSample);
    EXPECT_EQ(gBytes, std::string("\0\1sound bytes", 13));
    EXPECT_EQ(gRaw, 0);
    EXPECT_EQ(GetSoundResource(201), nullptr) << "missing";
}

}  // namespace
