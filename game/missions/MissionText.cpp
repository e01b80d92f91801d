/*
 * Expands the tokens of a text in place. The text is moved out of the caller's buffer into a
 * handle that can grow and shrink, each token is replaced there in turn, and the result is copied
 * back, cut to the buffer's size. The handle is shared by the functions here and exists only while
 * ExpandMissionTextIn runs, so ReplaceAllInWorkText needs an expansion under way.
 */
#include "game/missions/MissionText.h"

#include <algorithm>
#include <cstring>

#include "game/data/RecordTables.h"
#include "game/missions/MissionTokens.h"
#include "platform/MMMemoryManager.h"
#include "platform/Text.h"
#include "toolbox/Description.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

char TextWorkBuffer[kTextWorkBufferSize];

namespace {

// The text being expanded: its characters and their terminator, which no
// token matches. Keeping the terminator means the handle is never empty, so
// an empty text still gets a handle and a text whose tokens all print
// nothing can shrink to nothing.
Handle gWorkText = nullptr;

void ReplaceTokens(const MissionTextValues& v)
{
    // The closing bracket is part of each token, so "<PN>" does not match inside "<PNN>" and short
    // tokens need not come after longer ones.
    const struct {
        const char* token;
        const char* value;
    } replacements[] = {
        {"<DST>", v.destStellar}, {"<DSY>", v.destSystem}, {"<RST>", v.returnStellar},  {"<RSY>", v.returnSystem},
        {"<CT>", v.cargo},        {"<CQ>", v.quantity},    {"<SN>", v.specialShip},     {"<DL>", v.deadline},
        {"<PN>", v.pilotName},    {"<PNN>", v.nickname},   {"<PSN>", v.shipName},       {"<PST>", v.shipClass},
        {"<OSN>", v.otherShip},   {"<PRK>", v.rankTitle},  {"<SRK>", v.shortRankTitle}, {"<RRK>", v.rankName},
        {"<PAY>", v.pay},
    };
    for (const auto& r : replacements) ReplaceAllInWorkText(r.token, r.value);

    // A government's rank token carries its resource ID.
    char token[16] = {};
    // ResolvePlayer fills the matching value under this same condition, so the two tests must stay
    // alike.
    if (RankTokenGovt != -1) {
        Platform_SNPrintf(token, sizeof token, "<PRK%d>", RankTokenGovt + kFirstRecordID);
        ReplaceAllInWorkText(token, v.govtRankTitle);
    }
    if (ShortRankTokenGovt != -1) {
        Platform_SNPrintf(token, sizeof token, "<SRK%d>", ShortRankTokenGovt + kFirstRecordID);
        ReplaceAllInWorkText(token, v.govtShortRankTitle);
    }
}

void ReplaceLeetSpeak()
{
    // No output holds a letter that a later pair looks for, so the passes do not disturb each
    // other: "You like" becomes "j00 71k3".
    static constexpr const char* kLeet[][2] = {
        {"you", "j00"}, {"You", "j00"}, {"ck", "x0r"}, {"i", "1"}, {"I", "1"},
        {"e", "3"},     {"E", "3"},     {"l", "7"},    {"L", "7"},
    };
    for (const auto& pair : kLeet) ReplaceAllInWorkText(pair[0], pair[1]);
}

}  // namespace

void ReplaceAllInWorkText(const char* token, const char* value)
{
    const auto tokenLength = static_cast<int32_t>(Platform_StrLen(token));
    const auto valueLength = static_cast<int32_t>(Platform_StrLen(value));
    // Each call returns the offset where the next search starts; a negative one ends the loop.
    int32_t offset = 0;
    while (offset >= 0) offset = ReplaceInHandle(gWorkText, offset, token, tokenLength, value, valueLength);
}

void ExpandMissionText(bool fromOffer, int16_t index)
{
    ExpandMissionTextIn(TextWorkBuffer, kTextWorkBufferSize, fromOffer, index);
}

void ExpandMissionTextIn(char* text, int32_t size, bool fromOffer, int16_t index)
{
    if (text == nullptr || size < 1) return;
    const auto capacity = static_cast<size_t>(size);
    // The last byte is not searched: a text without a terminator is cut to capacity - 1
    // characters.
    const void* zero = std::memchr(text, 0, capacity - 1);
    const size_t length = zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - text) : capacity - 1;
    gWorkText = NewHandle(length + 1, 0);
    // The caller's text has not been touched yet, so a failed allocation leaves it unexpanded but
    // whole.
    if (gWorkText == nullptr) return;
    std::memcpy(*gWorkText, text, length);
    (*gWorkText)[length] = 0;
    std::memset(text, 0, capacity);

    MissionTextValues values;
    ResolveMissionTextValues(fromOffer, index, values);
    ReplaceTokens(values);
    // This must follow the tokens: run earlier, it would turn "<DL>" into "<D7>", which matches
    // nothing. Replaced names are changed too.
    if (LeetSpeakOn) ReplaceLeetSpeak();

    // Values are zero-terminated texts, so the only zero byte is the last.
    const size_t result = std::min(GetHandleSize(gWorkText) - 1, capacity - 1);
    std::memcpy(text, *gWorkText, result);
    text[result] = 0;
    DisposeHandle(gWorkText);
    gWorkText = nullptr;
}
