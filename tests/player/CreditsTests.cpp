// Every change to the player's credits: signed, and held at the limits of the
// pilot file's 32-bit field instead of wrapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/data/RecordTables.h"
#include "game/player/Credits.h"
#include "tests/game/UniverseFixture.h"

#include "platform/Forbidden.h"

namespace {

// Writes each starting balance straight into ship 0, applies one ChangePlayerCredits call and
// reads the balance back from the same field, so a sum outside the int32_t range must come to rest
// on kMost or kLeast.
constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();

using CreditsTest = UniverseTest;

TEST_F(CreditsTest, ChangesAreSignedAndHeldAtTheFieldsLimits)
{
    const struct {
        const char* name;
        int32_t before;
        // Wider than the balance so that a row can hold 1 << 40, or 2147483648 to cancel kLeast,
        // which is one more than kMost.
        int64_t amount;
        int32_t after;
    } cases[] = {
        {"a gain", 100, 250, 350},
        {"a charge", 350, -250, 100},
        {"a charge may leave a debt", 100, -250, -150},
        {"a gain past the top stops there", kMost - 10, 11, kMost},
        {"a charge past the bottom stops there", kLeast + 10, -11, kLeast},
        {"a sum beyond 32 bits", 5, int64_t{1} << 40, kMost},
        {"a debt paid off from the bottom", kLeast, -int64_t{kLeast}, 0},
    };
    for (const auto& c : cases) {
        Ships[0].credits = c.before;
        ChangePlayerCredits(c.amount);
        EXPECT_EQ(Ships[0].credits, c.after) << c.name;
    }
}

}  // namespace
