// Alliances and hostility between governments.
#include "game/player/Governments.h"

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "platform/Forbidden.h"

namespace {

// The list parameter below binds only to arrays of exactly this length, so the class lists in
// Government must keep four entries.
constexpr int kClassSlots = 4;

// Some class of a (unused slots are below 0) is listed in b's list.
bool ClassListed(const Government& a, const int16_t (&list)[kClassSlots])
{
    for (int16_t cls : a.classes) {
        // Without this, two unused slots of equal value would match and make unrelated governments
        // allies or enemies.
        if (cls < 0) continue;
        for (int16_t listed : list) {
            if (listed == cls) return true;
        }
    }
    return false;
}

}  // namespace

bool GovernmentHasFlag(int16_t government, uint16_t flag)
{
    return GovernmentInTable(government) && (Governments[government].flags & flag) != 0;
}

bool GovtsAllied(int16_t a, int16_t b)
{
    if (a == b) return true;
    if (!GovernmentInTable(a) || !GovernmentInTable(b)) return false;
    // Tested after a == b, so a neutral government still counts as allied with itself.
    if (GovernmentHasFlag(a, kGovtFlagNeutral) || GovernmentHasFlag(b, kGovtFlagNeutral)) return false;
    const Government& ga = Governments[a];
    const Government& gb = Governments[b];
    // One side listing the other is enough.
    return ClassListed(ga, gb.allyClasses) || ClassListed(gb, ga.allyClasses);
}

bool GovtsEnemies(int16_t a, int16_t b)
{
    if (a == b) return false;
    if (GovernmentInTable(a) && GovernmentInTable(b)) {
        if (GovernmentHasFlag(a, kGovtFlagNeutral) || GovernmentHasFlag(b, kGovtFlagNeutral)) return false;
        const Government& ga = Governments[a];
        const Government& gb = Governments[b];
        if (ClassListed(ga, gb.enemyClasses) || ClassListed(gb, ga.enemyClasses)) return true;
    }
    // A pair with -1 on one side also gets here: -1 has no flags and no ally but itself, so the
    // other's kGovtFlagAttacksAll alone makes them enemies.
    if (GovtsAllied(a, b)) return false;
    return GovernmentHasFlag(a, kGovtFlagAttacksAll) || GovernmentHasFlag(b, kGovtFlagAttacksAll);
}

bool GovtsSameClass(int16_t a, int16_t b)
{
    if (a == b) return true;
    if (!GovernmentInTable(a) || !GovernmentInTable(b)) return false;
    for (int i = 0; i < kClassSlots; ++i) {
        // Positions matter: class lists 3, 5 and 5, 3 share no class here, while 3, 5 and 3, 9 do.
        const int16_t cls = Governments[a].classes[i];
        if (cls >= 0 && cls == Governments[b].classes[i]) return true;
    }
    return false;
}

bool GetGovtClassFlag(int16_t government, int16_t which)
{
    // Checked first because which indexes rankPrivilege directly.
    if (!GovernmentInTable(government) || which < 0 || which > 1) return false;
    return Governments[government].rankPrivilege[which] != 0;
}

bool ShipGovtStandsApart(int16_t slot)
{
    if (Ships == nullptr || slot < 0 || slot >= kShipSlots) return false;
    const int16_t g = Ships[slot].government;
    return GovernmentHasFlag(g, kGovtFlagNeutral);
}
