/*
 * Lets the player type a system's name and moves the star map to the best match. FindSystemDialog
 * gets the text from AskForName, packs it as a length-prefixed string and passes it to
 * FindBestSystem, which compares normalised names by their common prefix and returns an index or
 * -1. Only a found system changes the map's selection and position; a failed search just plays the
 * refusal sound.
 */
#include <algorithm>
#include <string>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/flow/GameFlags.h"
#include "game/player/FlightSounds.h"
#include "game/screens/StarMap.h"
#include "game/screens/StarMapPress.h"
#include "game/screens/StarMapState.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kFindDialogID = 3005;
constexpr int16_t kFindOKItem = 1;
constexpr int16_t kFindCancelItem = 3;
constexpr int16_t kFindTextItem = 5;
// A shorter match is accepted only when a single system matches at all.
constexpr size_t kShortestSureMatch = 2;

// Lower case letters and digits only, so that spaces, marks and accented
// bytes do not get in the way of a match.
std::string Normalised(const uint8_t* text, size_t length)
{
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        uint8_t c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<uint8_t>(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out.push_back(static_cast<char>(c));
    }
    return out;
}

size_t CommonPrefix(const std::string& name, const std::string& query)
{
    size_t n = 0;
    while (n < query.size() && n < name.size() && name[n] == query[n]) ++n;
    return n;
}

// The typed text, or empty when the dialog is cancelled or missing.
std::string AskForName()
{
    DialogRecord* dialog = GetNewDialog(kFindDialogID, nullptr, nullptr);
    if (dialog == nullptr) return {};
    SetDialogDefaultItem(dialog, kFindOKItem);
    SetDialogCancelItem(dialog, kFindCancelItem);
    DialogItem* field = nullptr;
    GetDialogItem(dialog, kFindTextItem, nullptr, &field, nullptr);
    const uint8_t empty[1] = {0};
    if (field != nullptr) SetDialogItemText(field, empty);
    SelectDialogItemText(dialog, kFindTextItem, 0, 0);
    int16_t item = 0;
    while (item != kFindOKItem && item != kFindCancelItem && !QuitConfirmed) ModalDialog(nullptr, &item);
    // Stays zeroed unless OK was chosen, so Cancel or a confirmed quit gives an empty string. The
    // text is read before the dialog is disposed of.
    uint8_t text[256] = {};
    if (item == kFindOKItem && field != nullptr) GetDialogItemText(field, text);
    DisposeDialog(dialog);
    RedrawDialogs(false);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

}  // namespace

int16_t FindBestSystem(const uint8_t* query)
{
    if (query == nullptr || Systems == nullptr) return -1;
    const std::string wanted = Normalised(query + 1, query[0]);
    int16_t best = -1;
    size_t bestPrefix = 0;
    size_t bestLength = 0;
    int matches = 0;
    for (int16_t s = 0; s < kSystemCount; ++s) {
        const StarSystem& place = SystemAt(s);
        // Only active systems that the player has explored and that the map shows can be found.
        if (place.active == 0 || place.explored <= 0 || place.mapShown == 0) continue;
        // The length byte is held to kShortNameSize - 1, so a larger one cannot carry the read
        // further.
        const size_t length = std::min<size_t>(place.name[0], kShortNameSize - 1);
        const std::string name = Normalised(place.name + 1, length);
        const size_t prefix = CommonPrefix(name, wanted);
        // A query with no letters or digits normalises to nothing and ends here for each system.
        if (prefix == 0) continue;
        ++matches;
        // The longest prefix wins, then the shorter name: for "so", Sol beats Sorrel, both sharing
        // 2 letters. On a full tie the earlier system stays. The query need not match to its end,
        // so "solx" still finds Sol.
        if (best == -1 || prefix > bestPrefix || (prefix == bestPrefix && name.size() < bestLength)) {
            best = s;
            bestPrefix = prefix;
            bestLength = name.size();
        }
    }
    if (best == -1 || (bestPrefix < kShortestSureMatch && matches != 1)) return -1;
    return best;
}

void FindSystemDialog()
{
    const std::string typed = AskForName();
    if (typed.empty()) return;
    // The typed text came from a string with a one-byte length, so it has at most 255 characters
    // and fits behind the length byte.
    uint8_t query[256] = {static_cast<uint8_t>(typed.size())};
    std::copy(typed.begin(), typed.end(), query + 1);
    const int16_t found = FindBestSystem(query);
    if (found == -1) {
        PlayFlightSound(kRefusalSound, 1);
        return;
    }
    MapSelectedSystem = found;
    ScrollMapTo(SystemAt(found).x, SystemAt(found).y);
    if (StarMapDialog != nullptr) InvalDialog(StarMapDialog);
    PlayFlightSound(kNoticeSound, 1);
}
