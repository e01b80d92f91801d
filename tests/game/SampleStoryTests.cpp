// The sample's two story lines, wired as the game reads them: from a pilot
// with no bits, each step's availability test holds only once the success
// expressions of the steps before it have run, and never again after its own
// has; the last step's success puts the story's hidden system into play
// (its visibility test) and takes the face it replaces out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "game/missions/MissionLoading.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/Parser.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "tests/support/SampleUniverseTest.h"
#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/ResType.h"
#include "toolbox/Resources.h"

namespace {

class SampleStoryTest : public SampleUniverseTest {
protected:
    void SetUp() override
    {
        SampleUniverseTest::SetUp();
        if (HasFatalFailure()) return;
        ValidateMissionData();
    }

    // The mission's success expression, as its resource holds it.
    static std::string SuccessExpression(int16_t missionID)
    {
        Handle h = GetResource(kResTypeMisn, missionID);
        if (h == nullptr) {
            ADD_FAILURE() << "no mission " << missionID;
            return {};
        }
        const char* text = reinterpret_cast<const char*>(*h) + FieldOffset(kMissionFields, "successExpression");
        std::string expression(text, strnlen(text, 255));
        ReleaseResource(h);
        return expression;
    }
    static bool Available(int16_t missionID) { return TestControlBits(MissionDef[missionID - 128].availabilityTest); }
    static bool InPlay(int16_t systemID) { return TestControlBits(SystemAt(systemID - 128).visibility); }
};

struct Story {
    const char* name;
    std::vector<int16_t> missions;
    int16_t opened;    // the system the last step brings into play
    int16_t replaced;  // the face it takes the place of, or -1
};

TEST_F(SampleStoryTest, EachStepIsOfferedOnceTheStepBeforeItSucceededAndTheLastOpensItsSystem)
{
    const Story stories[] = {
        {"The Thorn Gate Accord", {134, 135, 136, 137}, 158, -1},
        {"The Hollows Charter", {138, 139, 140, 141}, 159, 144},
    };
    for (const Story& story : stories) {
        SCOPED_TRACE(story.name);
        std::memset(ControlBits, 0, kControlBitCount);
        EXPECT_FALSE(InPlay(story.opened));
        if (story.replaced != -1) {
            EXPECT_TRUE(InPlay(story.replaced));
        }
        for (size_t step = 0; step < story.missions.size(); ++step) {
            SCOPED_TRACE(story.missions[step]);
            for (size_t other = 0; other < story.missions.size(); ++other)
                EXPECT_EQ(Available(story.missions[other]), other == step) << story.missions[other];
            const std::string success = SuccessExpression(story.missions[step]);
            EXPECT_FALSE(success.empty());
            SetControlBits(success.c_str());
        }
        for (const int16_t mission : story.missions) EXPECT_FALSE(Available(mission)) << mission;
        EXPECT_TRUE(InPlay(story.opened));
        if (story.replaced != -1) {
            EXPECT_FALSE(InPlay(story.replaced));
        }
    }
}

}  // namespace
