// Converting one file: load it, find its resource fork and the output name,
// convert, and save the container in one piece (a temporary file renamed over
// the target), so that a failure never leaves half a file behind.
#include <cstdarg>
#include <cstdint>
#include <vector>

#include "platform/Files.h"
#include "platform/Text.h"
#include "tools/rezconvert/Convert.h"
#include "platform/Forbidden.h"

namespace {

// The buffer leaves 128 bytes beyond a full path buffer for the fixed words around the path in a
// message.
[[gnu::format(printf, 2, 3)]] void PrintFormat(ConvertPrint print, const char* format, ...)
{
    char text[kPathBufferSize + 128];
    va_list args;
    va_start(args, format);
    Platform_VSNPrintf(text, sizeof text, format, args);
    va_end(args);
    print(text);
}

// A raw fork is a file whose extension begins with "rsrc", in any case.
bool IsRawFork(const char* path)
{
    const char* ext = FindExtension(path);
    const char kRaw[] = "rsrc";
    // A short extension ends the loop at its zero byte, so nothing past the string is read. Only
    // the first four characters count: "rsrc2" passes too.
    for (int i = 0; i < 4; ++i) {
        if (Platform_ToLower(static_cast<uint8_t>(ext[i])) != static_cast<uint8_t>(kRaw[i])) return false;
    }
    return true;
}

int32_t WriteRezFile(const RezWriter* writer, const char* path, const char* output, ConvertPrint print)
{
    std::vector<uint8_t> image;
    // SaveFile takes a signed 32-bit length, so a larger image is refused before the cast below.
    if (RezWriter_Build(writer, &image) != 0 || image.size() > INT32_MAX) {
        PrintFormat(print, "# Bad resource fork in %s: %s\n", path, "more resource data than a .rez file can hold");
        return kConvertFailed;
    }
    if (SaveFile(output, image.data(), static_cast<int32_t>(image.size())) != 1) {
        PrintFormat(print, "# Can't open the output file %s\n", output);
        return kConvertFailed;
    }
    // One dash for each entry that holds data, printed only once the file has been saved.
    for (const RezWriterEntry& entry : writer->entries) {
        if (!entry.data.empty()) print("-");
    }
    return kConvertDone;
}

// The fork pointer set here points into the caller's buffer, which must stay allocated until this
// returns.
int32_t ConvertLoadedFile(const char* path, const uint8_t* file, uint32_t size, ConvertPrint print)
{
    char output[kPathBufferSize];
    const uint8_t* fork = file;
    uint32_t forkSize = size;
    // For a raw fork the whole file is the fork and the output keeps the input's folder:
    // "Music.rsrc" gives "Music.rez". A MacBinary file takes its output name from its header
    // instead.
    if (IsRawFork(path)) {
        if (!ReplaceExtension(output, sizeof output, path, "rez")) {
            PrintFormat(print, "# Can't open the output file %s\n", path);
            return kConvertFailed;
        }
    } else {
        MacBinaryHeader header;
        if (!ReadMacBinaryHeader(file, size, &header)) {
            PrintFormat(print, "# %s is not a MacBinary file\n", path);
            return kConvertFailed;
        }
        char name[kOutputPathSize];
        MacBinaryOutputPath(name, header);
        Platform_StrCopy(output, name);
        // ReadMacBinaryHeader has already checked that this range lies inside the file.
        fork = file + header.forkStart;
        forkSize = header.forkSize;
    }

    RezWriter writer;
    const char* problem = nullptr;
    // Only Damaged comes with a problem text; NoMemory leaves the switch for the shared message
    // below.
    switch (ConvertResourceFork(fork, forkSize, &writer, print, &problem)) {
        case ForkResult::Converted: return WriteRezFile(&writer, path, output, print);
        case ForkResult::Damaged:
            PrintFormat(print, "# Bad resource fork in %s: %s\n", path, problem);
            return kConvertFailed;
        case ForkResult::NoMemory: break;
    }
    print("# Not enough memory for resource entries!\n");
    return kConvertFailed;
}

}  // namespace

int32_t ConvertFile(const char* path, ConvertPrint print)
{
    int32_t size = 0;
    char* file = LoadFileToPtr(path, &size);
    if (file == nullptr) {
        PrintFormat(print, "Can't open the file %s\n", path);
        return kConvertFailed;
    }
    const int32_t result =
        ConvertLoadedFile(path, reinterpret_cast<const uint8_t*>(file), static_cast<uint32_t>(size), print);
    // ConvertLoadedFile returns from several places, so the buffer is released here, once for all
    // its results.
    DisposePtr(file);
    return result;
}
