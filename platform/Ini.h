// INI-style text files in memory: a ring of lines.
//
// The ring is circular and doubly linked; its head stands for the whole file.
// A section owns the pairs and kept lines that follow it up to the next
// section; lines before the first section belong to no section. Every node, and
// every value, is a pointer block of the memory manager.
#pragma once

#include <cstdint>

enum IniKind : int32_t {
    kIniHead = 0,
    kIniSection = 1,  // text: the section's name
    kIniPair = 2,     // value, then text: the key
    kIniLine = 3,     // text: the line kept as it was
};

struct IniNode {
    int32_t kind;
    IniNode* next;
    IniNode* previous;
    char* value;  // pairs only: a pointer block holding the value
    char* text;   // the node's C string, in the node's own block
};

// At most this many characters of a line are kept; the rest is skipped.
constexpr int32_t kIniLineLimit = 1023;

// A new ring (empty for length 0), or null when memory is short. Lines that
// cannot be stored for lack of memory are left out.
IniNode* Ini_Parse(const char* text, int32_t length);

// LoadFileToPtr then Ini_Parse; null when the file cannot be read.
IniNode* Ini_Load(const char* path);

// Disposes every node, value and the head. Null is ignored.
void Ini_Free(IniNode* ini);

// Writes the ring, in ring order, to the file: "[name]", "key = value" or the
// kept line, each followed by a line end. The file is written to a temporary
// file and renamed over the target only when complete.
// 0 on success; nonzero when memory ran short or the file could not be written
// (the old file is then kept).
int Ini_Save(const IniNode* ini, const char* path);

// The first section whose name equals name ignoring case, or null.
IniNode* Ini_FindSection(IniNode* ini, const char* name);

// The new section at the end of the ring, or null.
IniNode* Ini_AddSection(IniNode* ini, const char* name);

// Adds a pair at the end of the section node belongs to (the head: the lines
// before the first section). Nothing is added when memory is short.
void Ini_AddPair(IniNode* node, const char* key, const char* value);

// Copies the value of the section's first pair whose key equals key ignoring
// case into buf (at most size - 1 characters, always terminated when size > 0):
// a value starting with a double quote as quoted text, else a non-empty value
// as stored, else the default (an empty text for a null default).
void Ini_GetValue(const IniNode* section, const char* key, const char* defaultValue, char* buf, int32_t size);
