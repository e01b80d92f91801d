// The pilot file: one saved game, "<pilot name>.plt" in the pilot folder. It
// holds two fixed-size records, each passed through our reversible scrambler,
// and the ship's name. Both records are built and read field by field at
// fixed little-endian offsets (PilotRecords.h). Game thread only.
#pragma once

#include <cstdint>

// The pilot's names, length-prefixed. PilotName is the file's name without
// ".plt" (at most 31 characters); the other two keep at most 63 characters.
constexpr int kPilotNameSize = 32;
constexpr int kPilotTextSize = 64;
extern uint8_t PilotName[kPilotNameSize];
extern uint8_t PilotNickname[kPilotTextSize];
extern uint8_t ShipName[kPilotTextSize];
extern int16_t PilotGender;  // 1 male, 0 female
extern uint8_t StrictPlay;
extern uint8_t IntroSeen;  // the starting character's introduction was shown

// A fresh game's names: pilot and nickname "No Name", no ship name.
void ResetPilotNames();

// XORs the buffer in groups of four bytes with a key that moves on after each
// whole group; the 1 to 3 bytes after the last whole group take the leading
// bytes of the next key. Its own inverse. Returns 0.
int16_t ScramblePilotRecord(uint8_t* buffer, int32_t length, uint32_t startKey);
// The start key both records are scrambled with.
extern const uint32_t kPilotRecordKey;

// Writes the pilot file of PilotName from the game state, stellar being the
// stellar the pilot stands at (-1 none), through a temporary file renamed over
// the old one. Then, only when the file was saved, the last-pilot file. With
// pilot writing switched off nothing is written and the result is 0.
// 0 saved; kPilotSaveFailed when the file could not be written, the old file
// kept and a warning logged.
constexpr int16_t kPilotSaveFailed = -1;
int16_t WritePilotFile(int16_t stellar);

// Reads the pilot file at the colon-form path into the game state, repairing
// what no longer fits the loaded universe. 0 success; -43 the file or a record
// could not be read; -42 a format below 300; -45 the format 107; -46 loaded
// with at least one repair.
constexpr int16_t kPilotUnreadable = -43;
constexpr int16_t kPilotTooOld = -42;
constexpr int16_t kPilotFormat107 = -45;
constexpr int16_t kPilotRepaired = -46;
int16_t ReadPilotFile(const char* path);
