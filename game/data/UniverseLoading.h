// Loading the universe: every record type is read from the open resource
// files into its table, in a fixed order, references are turned from resource
// IDs into table indexes, bad values are repaired and derived values filled.
//
// Data problems become "warning: " lines in the debug log. Every check and
// every repair runs whether or not the log is open: only the writing of the
// line depends on it, so play never depends on a diagnostics file. Every ID
// read from data is checked against its table before it is used; an ID past
// the table reads as none (-1) with a warning.
//
// Game thread only.
#pragma once

#include <cstdint>

#include "game/data/Records.h"
#include "toolbox/ResType.h"

// The whole load, type by type in this order: spöb, sÿst, oütf, wëap, shïp,
// düde, gövt, përs (then the system traffic and person checks), öops, nëbu,
// bööm, flët, jünk (then the trade-centre check), crön, ränk, röid, cölr, and
// last the l33t switch. With debug switch 0 set nothing is loaded.
void LoadObjectData();

// Cuts a length-prefixed name at its last ';' together with the spaces and
// ';' directly before it. True when a ';' was found.
bool StripNameComment(uint8_t* name);

// The per-type loaders, in loading order. Each fills its table from the
// resources with IDs 128 up (LoadRecordsOfType) and applies its type's rules.
void LoadStellars();         // spöb
void LoadSystems();          // sÿst, with the link repairs and stellars in no system
void LoadOutfits();          // oütf, with the outfit groups
void LoadWeapons();          // wëap, with the derived ranges and the ammunition checks
void LoadShipClasses();      // shïp
void LoadDudes();            // düde
void LoadGovernments();      // gövt
void LoadPersons();          // përs
void LoadDisasters();        // öops
void LoadNebulae();          // nëbu
void LoadExplosionTypes();   // bööm
void LoadFleets();           // flët
void LoadJunkTypes();        // jünk
void LoadCrons();            // crön
void LoadRanks();            // ränk
void LoadAsteroidTypes();    // röid
void LoadInterfaceColors();  // cölr, the first resource only

// Cross-checks that need a later type.
// After the persons: system traffic entries naming a missing düde and person
// entries naming a missing përs become none.
void CheckSystemTraffic();
// After the special commodities: a trade centre that trades nothing loses
// its commodity-exchange flag.
void CheckTradeCenters();

// A loaded outfit (tech level not 0x7FFF) and a loaded weapon (guidance not
// -9999); false for indexes outside the tables.
bool OutfitExists(int16_t index);
bool WeaponExists(int16_t index);

// The empty values that InitObjects gives the records of düde, gövt, përs,
// öops, nëbu, flët, jünk, crön, ränk and röid (references none, counts and
// flags 0). Part of InitObjects (ObjectInit.h).
void InitOtherRecords();

// One record type's pass of the load.
struct RecordTypeLoad {
    ResType type;
    int32_t capacity;   // records in the table
    uint32_t sizeRead;  // a shorter resource is read as if zero-filled to this size (0: as it is)
    bool stopAtCount;   // stop once as many resources were found as CountResources gave
    // Written when the type has no resource at all (null: nothing).
    const char* noneFoundWarning;
    // Fills record index from the resource's data (native order, at least
    // sizeRead bytes) and its name with the comment removed (length-prefixed).
    void (*loadRecord)(int16_t index, const uint8_t* data, const uint8_t* name);
    // Marks record index as not existing (null: nothing to do).
    void (*missingRecord)(int16_t index);
};

// Counts the type's resources, then for each index from 0 to capacity - 1
// fetches ID 128 + index (a plug-in's replaces the base one) and loads it or
// marks it missing; gives the title music its idle time after each record.
// With stopAtCount the records after the last counted one keep the state
// InitObjects gave them.
void LoadRecordsOfType(const RecordTypeLoad& load);

// Warnings. Each line is handed to LoadWarningObserver (when set) and written
// to the debug log (when open). The text follows "warning: ".
extern void (*LoadWarningObserver)(const char* line);
void LoadWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The resource manager's line about a resource it passed over, as a warning;
// installed with SetResourceWarningProc wherever a universe is loaded.
void ResourceWarning(const char* line);
// "warning: NAME (ID) " and the text.
void RecordWarning(const uint8_t* name, int16_t id, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The table index of a reference read from data: ID - 128 for IDs of the
// table's range, -1 for IDs below 128 (the data's way to say none), and -1
// with the warning "warning: NAME (ID) refers to FIELD ID n past its table\n"
// for IDs beyond the table.
int16_t ReferenceIndex(int16_t referenceId, int32_t capacity, const uint8_t* name, int16_t id, const char* field);

// Texts of a record. A zero-terminated field is read only within its width:
// dst receives at most fieldSize bytes and a terminator (fieldSize + 1).
void CopyFieldText(char* dst, const uint8_t* data, uint32_t offset, uint32_t fieldSize);
// The same text as a length-prefixed string of at most maxLength characters.
void CopyFieldPString(uint8_t* dst, const uint8_t* data, uint32_t offset, uint32_t fieldSize, uint8_t maxLength);
// A length-prefixed name cut to maxLength characters.
void CopyName(uint8_t* dst, const uint8_t* name, uint8_t maxLength);

// A resource colour 0x00RRGGBB as 16-bit channels (each byte x 256), and a
// colour as its 5:5:5 value (each channel / 2048).
RecordColor ColorFromResource(uint32_t rgb);
uint16_t ColorTo555(RecordColor colour);

// Sizes and codes several record types share: an expression field's bytes
// (the record keeps one more for its terminator), a name's characters, the
// guidance of a fighter bay and the outfit flag "kept when changing ships".
constexpr uint32_t kExpressionField = kExpressionSize - 1;
constexpr uint8_t kNameLength = 63;
constexpr int16_t kFighterBay = 99;
constexpr uint16_t kKeptFlag = 0x4;

// The resource ID of record index.
constexpr int16_t RecordID(int32_t index) { return static_cast<int16_t>(index + 128); }

// The screen the derived values are computed for: the window width (asteroid
// counts) and the depth (8 or 16; colour conversions). LoadObjectData takes
// them from the display when it is open; tools and tests without a display
// set them (640 x 16 bits until then).
struct LoadScreen {
    int32_t width;
    int32_t depth;
};
extern LoadScreen LoadScreenSize;
