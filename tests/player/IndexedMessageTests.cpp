// A message by number: its own STR resource when there is one, else the
// entry of the shared list, posted to the message line for 480 frames.
#include <gtest/gtest.h>

#include <string>

#include "game/player/DialogWrappers.h"
#include "game/screens/StatusMessage.h"
#include "tests/toolbox/ResourceFixture.h"

#include "platform/Forbidden.h"

namespace {

std::string Pascal(const std::string& text) { return static_cast<char>(text.size()) + text; }

class IndexedMessage : public ResourceTest {};

TEST_F(IndexedMessage, OwnStringFirstThenTheList)
{
    ResourceWriter writer;
    Add(&writer, kResTypeStr, 1001, Pascal("Docking clamps released."));
    Add(&writer, kResTypeStrList, 1000, StringList({"first", "second", "third"}));
    OpenResources(writer);
    const struct {
        int16_t n;
        const char* text;
    } cases[] = {{2, "Docking clamps released."}, {3, "third"}, {1, "first"}, {9, ""}};
    for (const auto& c : cases) {
        StatusMessageLine = {};
        ShowIndexedMessage(c.n);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(StatusMessageLine.text + 1), StatusMessageLine.text[0]),
                  c.text)
            << c.n;
        EXPECT_EQ(StatusMessageLine.remainingFrames, 480);
    }
}

}  // namespace
