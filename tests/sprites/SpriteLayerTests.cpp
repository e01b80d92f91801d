/*
 * Runs short scripts of adds and removes on two sprite layers and checks the result code of each
 * step and the order both layers end in. A layer is a doubly linked list threaded through the
 * sprites' own next, prev and layer fields, so a sprite can be in one layer at a time. Order walks
 * that list from the head, checks the links and turns it into letters to compare.
 */
#include "sprites/SpriteLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MMMemoryManager.h"
#include "sprites/EngineErrors.h"
#include "sprites/Sprite.h"

namespace {

class SpriteLayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MM_SetBudget(16u << 20);
        MM_Start();
    }
};

// The layer's sprites by name, checking that the links agree both ways and
// that every sprite names the layer.
std::string Order(const SpriteLayer* layer, const std::vector<Sprite*>& sprites)
{
    std::string out;
    const Sprite* prev = nullptr;
    for (const Sprite* s = layer->firstSprite; s != nullptr; s = s->next) {
        EXPECT_EQ(s->prev, prev);
        EXPECT_EQ(s->layer, layer);
        for (size_t i = 0; i < sprites.size(); ++i) {
            if (sprites[i] == s) out += static_cast<char>('a' + i);
        }
        prev = s;
    }
    // After the walk prev is the final sprite, or null for an empty layer, and the tail pointer
    // must match it.
    EXPECT_EQ(layer->lastSprite, prev);
    return out;
}

TEST_F(SpriteLayerTest, AddAndRemoveKeepOrderAndCodes)
{
    struct Step {
        char op;      // '+' add to layer 0, '*' add to layer 1, '-' remove
        char sprite;  // 'a'..'d'
        int16_t result;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string first, second;  // the layers' orders at the end
    };
    // The refused adds cover the sprite's own layer and another one; it stays where it is both
    // times. In the last case a leaves layer 0 for layer 1 and c follows it, giving b and ac.
    const std::vector<Case> cases = {
        {"appends at the tail", {{'+', 'a', 0}, {'+', 'b', 0}, {'+', 'c', 0}}, "abc", ""},
        {"twice is refused",
         {{'+', 'a', 0}, {'+', 'a', kSpriteAlreadyInLayer}, {'*', 'a', kSpriteAlreadyInLayer}},
         "a",
         ""},
        {"remove the first", {{'+', 'a', 0}, {'+', 'b', 0}, {'+', 'c', 0}, {'-', 'a', 0}}, "bc", ""},
        {"remove a middle one", {{'+', 'a', 0}, {'+', 'b', 0}, {'+', 'c', 0}, {'-', 'b', 0}}, "ac", ""},
        {"remove the last", {{'+', 'a', 0}, {'+', 'b', 0}, {'+', 'c', 0}, {'-', 'c', 0}}, "ab", ""},
        {"remove the only one", {{'+', 'a', 0}, {'-', 'a', 0}}, "", ""},
        {"remove one in no layer", {{'-', 'a', kSpriteNotInLayer}}, "", ""},
        {"move between layers", {{'+', 'a', 0}, {'+', 'b', 0}, {'-', 'a', 0}, {'*', 'a', 0}, {'*', 'c', 0}}, "b", "ac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteLayer* layers[2] = {};
        ASSERT_EQ(CreateSpriteLayer(&layers[0]), kSpriteNoError);
        ASSERT_EQ(CreateSpriteLayer(&layers[1]), kSpriteNoError);
        std::vector<Sprite*> sprites(4);
        for (Sprite*& s : sprites) ASSERT_EQ(NewSprite(&s, 1), kSpriteNoError);
        for (const Step& step : c.steps) {
            Sprite* s = sprites[static_cast<size_t>(step.sprite - 'a')];
            // Cleared before each step, so that a 1 seen after an add was set by that add.
            s->needsDraw = 0;
            // Removal is given no layer, as the sprite's own layer field names it.
            const int16_t result =
                step.op == '-' ? RemoveSpriteFromLayer(s) : AddSpriteToLayer(layers[step.op == '*' ? 1 : 0], s);
            EXPECT_EQ(result, step.result) << step.op << step.sprite;
            if (step.op != '-' && result == kSpriteNoError) {
                EXPECT_EQ(s->needsDraw, 1);
            }
            if (step.op == '-' && result == kSpriteNoError) {
                // A removed sprite keeps no links, so it can go into another layer.
                EXPECT_EQ(s->layer, nullptr);
                EXPECT_EQ(s->next, nullptr);
                EXPECT_EQ(s->prev, nullptr);
            }
        }
        EXPECT_EQ(Order(layers[0], sprites), c.first);
        EXPECT_EQ(Order(layers[1], sprites), c.second);
        // Some sprites are still linked at this point; they go first, while their layer still
        // exists.
        for (Sprite*& s : sprites) DisposeSprite(&s);
        DisposeSpriteLayer(&layers[0]);
        DisposeSpriteLayer(&layers[1]);
        EXPECT_EQ(layers[0], nullptr);
    }
}

}  // namespace
