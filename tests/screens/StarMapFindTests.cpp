// Finding a system by the beginning of its name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/screens/StarMap.h"
#include "tests/screens/StarMapFixture.h"

namespace {

// Names carry their length in the first byte and have no terminator, so the text starts at byte 1.
void Name(int16_t place, const std::string& name)
{
    SystemAt(place).name[0] = static_cast<uint8_t>(name.size());
    std::memcpy(SystemAt(place).name + 1, name.data(), name.size());
}

int16_t Find(const std::string& typed)
{
    // One length byte and up to 255 characters fill the buffer.
    uint8_t query[256] = {static_cast<uint8_t>(typed.size())};
    std::memcpy(query + 1, typed.data(), typed.size());
    return FindBestSystem(query);
}

}  // namespace

// Letters and digits are compared without regard to case, and the longest common beginning wins.
// VELTR shares five characters with Veltrane but four with Vel-Tor, so system 1 wins; vel shares
// three with both, so the shorter Vel-Tor does. The query k fits both Kessiks and is refused,
// while o fits Orrin alone.
TEST_F(StarMapTest, FindMatchesNormalisedPrefixes)
{
    Name(1, "Veltrane Outer Reach");
    Name(2, "Vel-Tor");
    Name(3, "Kessik 4");
    Name(4, "Kessik 12");
    Name(5, "Orrin");
    Name(kUnexploredNeighbour, "Zephyr");  // not shown: never found

    struct Case {
        std::string what;
        std::string typed;
        int16_t found;
    };
    const std::vector<Case> cases = {
        {"a tie goes to the shorter name", "vel", 2},
        {"a longer prefix beats a shorter name", "VELTR", 1},
        {"marks and spaces are ignored", " v-e.l t ", 2},
        {"digits count", "kessik1", 4},
        {"a tie of equal names goes to the first", "kessik", 3},
        {"one character matching several fails", "k", -1},
        {"one character matching one system succeeds", "o", 5},
        {"an unshown system is not found", "zeph", -1},
        {"nothing in common", "qq", -1},
        {"only bytes outside the letters and digits", "\x8a\xff!", -1},
        {"accented bytes are dropped", "Orr\x8ain", 5},
    };
    for (const Case& c : cases) EXPECT_EQ(Find(c.typed), c.found) << c.what;
}
