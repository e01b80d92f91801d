// Control-bit expressions and texts as plug-ins give them: the input, up to
// its first zero, is tested, run as a set expression, expanded as
// conditional text in ExpressionBuffer and as mission text in
// TextWorkBuffer. The record tables are set up once with a loaded ship class,
// outfit, system and stellar, so that the operations reach the world; no
// mission shows a text. State carries over between runs as it does in play:
// whatever an earlier expression left, the next must cope with.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/flow/GameHooks.h"
#include "game/missions/MissionText.h"
#include "game/missions/Parser.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

namespace {

void Setup()
{
    static const bool done = [] {
        MM_SetBudget(256u << 20);
        MM_Start();
        // The loaders reach the game's log, rules and random generator as at start-up.
        InstallDataHooks();
        InitArrays();
        InitObjects();
        ShipClasses[3].techLevel = 1;
        ShipClasses[3].maxArmour = 300;
        ShipClasses[3].defaultWeaponCounts[4] = 2;
        ShipClasses[3].defaultOutfits[0] = 9;
        ShipClasses[3].defaultOutfitCounts[0] = 1;
        Outfits[9].techLevel = 1;
        Outfits[9].modifierType[0] = 1;
        Outfits[9].modifierValue[0] = 4;
        SystemAt(0).defined = 1;
        SystemAt(2).defined = 1;
        SystemAt(2).stellars[0] = 5;
        StellarAt(5).exists = 1;
        StellarAt(5).systemIndex = 2;
        StellarAt(5).explosionType = -1;
        Ranks[1].defined = 1;
        Ships[0].active = 1;
        Ships[0].systemIndex = 0;
        return true;
    }();
    (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 3 * kExpressionBufferSize) return 0;
    Setup();
    const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    TestControlBits(text.c_str());
    SetControlBits(text.c_str());
    if (MissionContextSlot != -1) __builtin_trap();
    if (Ships[0].systemIndex < 0 || Ships[0].systemIndex >= kSystemCount) __builtin_trap();
    if (Ships[0].shipClass < 0 || Ships[0].shipClass >= kShipClassCount) __builtin_trap();

    const size_t cut = text.size() < kExpressionBufferSize ? text.size() : kExpressionBufferSize - 1;
    std::memcpy(ExpressionBuffer, text.data(), cut);
    ExpressionBuffer[cut] = 0;
    ExpandConditionalText();
    if (strnlen(ExpressionBuffer, kExpressionBufferSize) == kExpressionBufferSize) __builtin_trap();

    const size_t workCut = text.size() < kTextWorkBufferSize ? text.size() : kTextWorkBufferSize - 1;
    std::memcpy(TextWorkBuffer, text.data(), workCut);
    TextWorkBuffer[workCut] = 0;
    ExpandMissionText(false, -1);
    if (strnlen(TextWorkBuffer, kTextWorkBufferSize) == kTextWorkBufferSize) __builtin_trap();
    return 0;
}
