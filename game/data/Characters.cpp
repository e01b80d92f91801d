// Starting characters: reading a chär and giving its values to a new pilot.
#include "game/data/Characters.h"

#include <algorithm>
#include <cstring>

#include "game/data/DebugLogHooks.h"
#include "game/data/GameRuleHooks.h"
#include "game/data/PilotStateHooks.h"
#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/Resources.h"
#include "platform/Forbidden.h"

GameDate StartingDate;

namespace {

// The offsets are looked up by field name in kCharacterFields at compile time, so the record's
// layout is kept in that one table. The text fields keep the whole RecordField because their size
// is needed as well.
constexpr uint16_t kStartingMoney = FieldOffset(kCharacterFields, "startingMoney");
constexpr uint16_t kShipClassId = FieldOffset(kCharacterFields, "shipClassId");
constexpr uint16_t kStartSystemIds = FieldOffset(kCharacterFields, "startSystemIds");
constexpr uint16_t kGovernmentIds = FieldOffset(kCharacterFields, "governmentIds");
constexpr uint16_t kStandings = FieldOffset(kCharacterFields, "standings");
constexpr uint16_t kStartingKillScore = FieldOffset(kCharacterFields, "startingKillScore");
constexpr uint16_t kIntroPictureIds = FieldOffset(kCharacterFields, "introPictureIds");
constexpr uint16_t kIntroPictureSeconds = FieldOffset(kCharacterFields, "introPictureSeconds");
constexpr uint16_t kIntroTextId = FieldOffset(kCharacterFields, "introTextId");
constexpr RecordField kStartExpression = FindField(kCharacterFields, "startExpression");
constexpr uint16_t kFlags = FieldOffset(kCharacterFields, "flags");
constexpr uint16_t kStartDay = FieldOffset(kCharacterFields, "startDay");
constexpr uint16_t kStartMonth = FieldOffset(kCharacterFields, "startMonth");
constexpr uint16_t kStartYear = FieldOffset(kCharacterFields, "startYear");
constexpr RecordField kDatePrefix = FindField(kCharacterFields, "datePrefix");
constexpr RecordField kDateSuffix = FindField(kCharacterFields, "dateSuffix");

constexpr uint16_t kDefaultFlag = 0x0001;
// Governments and standings are parallel lists: entry k of one belongs to entry k of the other.
constexpr int kListEntries = 4;  // start systems, governments and standings
constexpr int32_t kDefaultMoney = 10000;
constexpr GameDate kDefaultDate{2250, 1, 1};
// CopyDateText can write as many bytes as the field is long, terminator included, so both fields
// must match the affix size.
static_assert(kDatePrefix.size == kDateAffixSize && kDateSuffix.size == kDateAffixSize);

// The named chär, locked while the caller reads it, and released after.
class CharacterRecord {
public:
    explicit CharacterRecord(const uint8_t* name) : handle_(GetNamedResource(kResTypeChar, name))
    {
        // A handle whose block is not in memory counts as no character. The lock keeps the block
        // from moving, so data_ stays valid for the object's lifetime.
        if (handle_ != nullptr && *handle_ != nullptr) data_ = reinterpret_cast<const uint8_t*>(HLock(handle_));
    }
    ~CharacterRecord()
    {
        // The unlock has to come before the release, after which the handle is no longer valid.
        if (data_ != nullptr) HUnlock(handle_);
        if (handle_ != nullptr) ReleaseResource(handle_);
    }
    // A copy would unlock and release the same handle a second time.
    CharacterRecord(const CharacterRecord&) = delete;
    CharacterRecord& operator=(const CharacterRecord&) = delete;

    const uint8_t* Data() const { return data_; }  // null when there is no such character

private:
    Handle handle_;
    const uint8_t* data_ = nullptr;
};

// A record ID read from the character, as a table index: IDs below 128 and
// past the table both mean none (-1).
int16_t EntryIndex(ResType table, const uint8_t* data, uint32_t offset)
{
    // For example, ID 128 gives index 0 and ID 127 gives -1.
    return RecordIndexFromID(table, RecordS16(data, offset));
}

// SetValues and GetCharacterShipClass both go through here, so the class shown for a character and
// the class it starts with agree. The clamp turns "none" into class 0.
int16_t ShipClassOf(const uint8_t* data) { return std::max<int16_t>(EntryIndex(kResTypeShip, data, kShipClassId), 0); }

// Draws among the start systems until it meets one that names a system, so
// every named entry is as likely as the others; none named gives system 0.
int16_t DrawStartSystem(const uint8_t* data)
{
    int16_t systems[kListEntries];
    bool any = false;
    for (int k = 0; k < kListEntries; ++k) {
        systems[k] = EntryIndex(kResTypeSyst, data, kStartSystemIds + 2 * k);
        any = any || systems[k] >= 0;
    }
    // Without this return the loop below would never end when no entry names a system.
    if (!any) return 0;
    for (;;) {
        // With the entries 5, none, 9, none, a draw that hits an empty entry is repeated, so 5 and
        // 9 each come up half the time. A system listed twice is twice as likely.
        const int16_t pick = systems[GetPilotStateHooks().randomInt(kListEntries)];
        if (pick >= 0) return pick;
    }
}

// Each named government's standing goes to the systems of its allies, negated
// to those of its enemies; a later entry overwrites an earlier one.
void ApplyStandings(const uint8_t* data)
{
    // A standing of 50 writes 50 to systems of allied governments and -50 to those of enemies.
    // Systems that are neither keep the record they already had, as nothing here clears it.
    for (int k = 0; k < kListEntries; ++k) {
        const int16_t govt = EntryIndex(kResTypeGovt, data, kGovernmentIds + 2 * k);
        if (govt < 0) continue;
        const int16_t standing = RecordS16(data, kStandings + 2 * k);
        // Kept in 16 bits: a standing of -32768 stays -32768 when negated.
        const int16_t against = static_cast<int16_t>(-standing);
        for (int s = 0; s < kSystemCount; ++s) {
            // The alliance is tested first, so it decides if a government should count as both
            // ally and enemy.
            if (GetGameRuleHooks().govtsAllied(SystemAt(s).government, govt)) {
                PlayerLegalRecord[s] = standing;
            } else if (GetGameRuleHooks().govtsEnemies(SystemAt(s).government, govt)) {
                PlayerLegalRecord[s] = against;
            }
        }
    }
}

// A length-prefixed date text as a C string; a length past the field's 15
// characters is cut there.
void CopyDateText(char* dst, const uint8_t* data, const RecordField& field)
{
    const uint8_t* text = data + field.offset;
    // The first byte is the length. In a 16-byte field a stored length of 200 is cut to 15, which
    // leaves room for the terminator; dst must hold field.size bytes.
    const size_t length = std::min<size_t>(text[0], field.size - 1);
    std::memcpy(dst, text + 1, length);
    dst[length] = 0;
}

// The systems must be loaded before this runs, because ApplyStandings reads each system's
// government. Negative starting money becomes 0, while the kill score and the date are taken as
// stored.
void SetValues(const uint8_t* data)
{
    Ships[0].credits = std::max(RecordS32(data, kStartingMoney), int32_t{0});
    Ships[0].shipClass = ShipClassOf(data);
    *GetPilotStateHooks().killScore = RecordS16(data, kStartingKillScore);
    Ships[0].systemIndex = DrawStartSystem(data);
    ApplyStandings(data);
    StartingDate.day = RecordS16(data, kStartDay);
    StartingDate.month = RecordS16(data, kStartMonth);
    StartingDate.year = RecordS16(data, kStartYear);
    CopyDateText(GetPilotStateHooks().datePrefix, data, kDatePrefix);
    CopyDateText(GetPilotStateHooks().dateSuffix, data, kDateSuffix);
}

void RunStartExpression(const uint8_t* name, const uint8_t* data)
{
    // The extra byte leaves room for a terminator when the expression fills its whole field.
    char expression[kStartExpression.size + 1];
    CopyFieldText(expression, data, kStartExpression.offset, kStartExpression.size);
    DebugLog().controlBitTest("starting character", name, 1, 0, expression);
    GetGameRuleHooks().setControlBits(expression);
}

// Stands in for SetValues when the character is missing. It draws no random system and leaves the
// legal records as they are.
void SetDefaults()
{
    Ships[0].credits = kDefaultMoney;
    Ships[0].shipClass = 0;
    Ships[0].systemIndex = 0;
    *GetPilotStateHooks().killScore = 0;
    StartingDate = kDefaultDate;
    GetPilotStateHooks().datePrefix[0] = 0;
    GetPilotStateHooks().dateSuffix[0] = 0;
}

}  // namespace

void FindDefaultStartingCharacter(uint8_t* name)
{
    // Set first, so that the caller gets an empty length-prefixed string when no character has the
    // flag.
    name[0] = 0;
    const int32_t count = CountResources(kResTypeChar);
    // Resource positions count from 1, so the loop runs up to and including count.
    for (int32_t i = 1; i <= count; ++i) {
        Handle h = GetIndResource(kResTypeChar, i);
        if (h == nullptr) continue;
        // The flag is kept in a local and the name fetched before the release, since neither can
        // be read through the handle afterwards. Characters that do not match are released too.
        const bool isDefault = *h != nullptr && (RecordU16(*h, kFlags) & kDefaultFlag) != 0;
        if (isDefault) GetResInfo(h, nullptr, nullptr, name);
        ReleaseResource(h);
        if (isDefault) return;
    }
}

int16_t GetCharacterShipClass(const uint8_t* name)
{
    const CharacterRecord character(name);
    return character.Data() != nullptr ? ShipClassOf(character.Data()) : int16_t{0};
}

void GetCharacterIntro(const uint8_t* name, int16_t* textId, int16_t pictureIds[kIntroPictures],
                       int16_t seconds[kIntroPictures])
{
    const CharacterRecord character(name);
    const uint8_t* data = character.Data();
    if (data == nullptr) {
        *textId = kDefaultIntroText;
        // Only the first picture slot is filled; the others get -1 and 0 seconds, just like unused
        // slots of a real character.
        for (int k = 0; k < kIntroPictures; ++k) {
            pictureIds[k] = k == 0 ? kDefaultIntroPicture : int16_t{-1};
            seconds[k] = k == 0 ? kDefaultIntroSeconds : int16_t{0};
        }
        return;
    }
    *textId = RecordS16(data, kIntroTextId);
    for (int k = 0; k < kIntroPictures; ++k) {
        const int16_t picture = RecordS16(data, kIntroPictureIds + 2 * k);
        // An ID below kFirstRecordID means no picture, and its stored seconds are then ignored.
        const bool shown = picture >= kFirstRecordID;
        pictureIds[k] = shown ? picture : int16_t{-1};
        // A stored time of 500 becomes 300 and one of -5 becomes 0.
        seconds[k] = shown ? std::clamp<int16_t>(RecordS16(data, kIntroPictureSeconds + 2 * k), 0, kMaxIntroSeconds)
                           : int16_t{0};
    }
}

// Values and start expression are applied by separate calls, so a complete start takes one call
// with setValues on and one with it off. The missing character is tested first, so either call
// alone leaves the defaults in place.
void ApplyStartingCharacter(const uint8_t* name, bool setValues)
{
    const CharacterRecord character(name);
    if (character.Data() == nullptr) {
        SetDefaults();
    } else if (setValues) {
        SetValues(character.Data());
    } else {
        RunStartExpression(name, character.Data());
    }
}
