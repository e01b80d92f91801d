/*
 * Small helpers for contact with a ship. Two turn the indexes a ship record carries into something
 * callers can use without a range check of their own, and two answer the player with a sound and a
 * line of text.
 */
#include "game/player/ContactRules.h"

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/FlightSounds.h"
#include "game/player/FlightText.h"
#include "game/screens/StatusMessage.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kNoticePriority = 8;
constexpr int16_t kNoticeFrames = 250;

}  // namespace

Person* ShipPerson(const ShipObject& ship)
{
    // The table pointer is tested first, so the index is looked up only once the table exists.
    if (Persons == nullptr || ship.person < 0 || ship.person >= kPersonCount) return nullptr;
    return &PersonAt(ship.person);
}

int16_t ShipMissionSlot(const ShipObject& ship)
{
    return ship.missionSlot >= 0 && ship.missionSlot < kActiveMissionCount ? ship.missionSlot : int16_t{-1};
}

void RefuseContact(uint16_t priority, int16_t text, int16_t frames)
{
    PlayFlightSound(kRefusalSound, priority);
    ShowGameText(text, frames);
}

void ShowContactNotice(const std::string& text)
{
    PlayFlightSound(kNoticeSound, kNoticePriority);
    ShowFlightText(text, kNoticeFrames);
}
