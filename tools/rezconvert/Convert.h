// rezconvert: turns a plug-in made for the classic Mac OS, a MacBinary file or
// a raw resource fork, into a .rez plug-in file: one unnamed container entry
// per kept resource, then the resource map as the entry "resource.map".
//
// Everything that comes from the input file is checked against the file
// before it is used: a damaged fork is refused with a message, never half
// converted, and the name inside a MacBinary header can only ever name a file
// in the output folder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/RezFile.h"

// Results of a conversion and the program's exit codes.
constexpr int32_t kConvertDone = 0;
constexpr int32_t kConvertFailed = 10;

// The container's entry table holds at most this many entries, the map included.
constexpr uint32_t kConvertEntryLimit = 12000;

// Where the progress lines and messages go: standard output, flushed, in the
// program; tests and the fuzz target pass their own.
using ConvertPrint = void (*)(const char* text);

// The MacBinary header, the first 128 bytes of the file.
constexpr uint32_t kMacBinaryHeaderSize = 128;
constexpr uint32_t kMacBinaryNameLimit = 63;

struct MacBinaryHeader {
    uint8_t name[kMacBinaryNameLimit];  // the Mac file name's MacRoman bytes, as stored
    uint32_t nameLength;                // 1..63
    uint32_t forkStart;                 // the resource fork's position in the file
    uint32_t forkSize;
};

// True when the file starts with a MacBinary header whose resource fork lies
// inside the file.
bool ReadMacBinaryHeader(const uint8_t* file, uint32_t size, MacBinaryHeader* header);

enum class ForkResult { Converted, Damaged, NoMemory };

// Reads the resource fork and adds its resources of kept types and the
// resource map to out, printing a line for each resource. When the fork is
// Damaged, *problem names what is wrong with it.
ForkResult ConvertResourceFork(const uint8_t* fork, uint32_t size, RezWriter* out, ConvertPrint print,
                               const char** problem);

// The extension of the path's last component (after its last '.'), or the
// path's end when the component has none.
const char* FindExtension(const char* path);

// Replaces the extension of the path's last component by ext (a leading '.'
// of ext is kept as given, else one is put in front). False, dst empty, when
// the result does not fit in cap bytes.
bool ReplaceExtension(char* dst, size_t cap, const char* path, const char* ext);

// The output path for a MacBinary file: a file in the current folder
// (prefix 8) named after the header's Mac file name with the extension "rez",
// in which nothing can name another folder, a prefix or the game's own
// resource file.
constexpr size_t kOutputPathSize = kMacBinaryNameLimit + 16;
void MacBinaryOutputPath(char (&dst)[kOutputPathSize], const MacBinaryHeader& header);

// Converts the file at the numbered path; kConvertDone or kConvertFailed.
int32_t ConvertFile(const char* path, ConvertPrint print);

// The whole program: starts the memory manager and the path prefixes, then
// converts its one argument (or, when started under a name ending in "exe",
// every argument in its own folder). Returns the exit code.
int32_t ConverterMain(int argc, char** argv, ConvertPrint print);
