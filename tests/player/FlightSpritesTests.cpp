/*
 * Checks that moving a sprite unlinks it from its old layer and links it into the new one, with
 * the first and last pointers of both layers kept right.
 */
#include <gtest/gtest.h>

#include "game/player/FlightSprites.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteLayer.h"

#include "platform/Forbidden.h"

namespace {

TEST(FlightSpritesTest, MoveSpriteToLayerLeavesOneLayerForTheOther)
{
    SpriteLayer from{};
    SpriteLayer to{};
    Sprite moved{};
    Sprite stays{};
    AddSpriteToLayer(&from, &moved);
    AddSpriteToLayer(&from, &stays);

    MoveSpriteToLayer(&moved, &to);
    EXPECT_EQ(moved.layer, &to);
    EXPECT_EQ(to.firstSprite, &moved);
    // The layer held two sprites, so after the move the remaining one must be both first and last.
    EXPECT_EQ(from.firstSprite, &stays);
    EXPECT_EQ(from.lastSprite, &stays);

    // Already there, or nothing to move to: nothing changes.
    MoveSpriteToLayer(&moved, &to);
    MoveSpriteToLayer(&moved, nullptr);
    MoveSpriteToLayer(nullptr, &from);
    EXPECT_EQ(moved.layer, &to);
    EXPECT_EQ(to.firstSprite, &moved);
    EXPECT_EQ(to.lastSprite, &moved);

    // A sprite in no layer is simply added.
    Sprite loose{};
    MoveSpriteToLayer(&loose, &from);
    EXPECT_EQ(loose.layer, &from);
    EXPECT_EQ(from.lastSprite, &loose);
}

}  // namespace
