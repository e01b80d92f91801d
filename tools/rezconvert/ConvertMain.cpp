// The program: one file named on the command line, or, when started under a
// Windows program name (ending in "exe"), every file dropped on its icon, each
// converted in its own folder.
#include <cstring>

#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "platform/Text.h"
#include "tools/rezconvert/Convert.h"
#include "platform/Forbidden.h"

namespace {

constexpr size_t kConverterMemoryBudget = 0x20000000;

constexpr char kUsage[] =
    "# This program will convert an Halcyra plugin, in the form of\n"
    "# a MacBinary .bin file, into an Halcyra for Windows .rez plugin\n"
    "# file.  The result plugin must be placed in the Halcyra Plugins\n"
    "# folder.\n";

constexpr char kDone[] = "\nDone!\n";

// The host path as a full colon path naming the file (without the ':' that
// ends a folder path), or null when it has none.
char* FullMacPath(const char* hostPath)
{
    char* mac = WindowsPathToMac(hostPath);
    if (mac != nullptr) {
        const size_t length = std::strlen(mac);
        if (length > 0 && mac[length - 1] == ':') mac[length - 1] = 0;
    }
    return mac;
}

int32_t CantOpen(const char* hostPath, ConvertPrint print)
{
    char text[kPathBufferSize + 32];
    Platform_SNPrintf(text, sizeof text, "Can't open the file %s\n", hostPath);
    print(text);
    return kConvertFailed;
}

int32_t ConvertArgument(const char* hostPath, ConvertPrint print)
{
    char* mac = FullMacPath(hostPath);
    if (mac == nullptr) return CantOpen(hostPath, print);
    const int32_t result = ConvertFile(mac, print);
    DisposePtr(mac);
    return result;
}

// The file's folder becomes the current folder (prefix 8), so that its
// output lands beside it.
int32_t ConvertDroppedFile(const char* hostPath, ConvertPrint print)
{
    char* mac = FullMacPath(hostPath);
    if (mac == nullptr) return CantOpen(hostPath, print);
    int32_t result = kConvertFailed;
    if (SetPathPrefix(kPrefixCurrentFolder, mac) == 0 && SetPathPrefixToParent(kPrefixCurrentFolder) == 0)
        result = ConvertFile(mac, print);
    else
        CantOpen(hostPath, print);
    DisposePtr(mac);
    return result;
}

// False when the program was not started as a drop target (it never is on
// this host, whose programs carry no "exe" extension) or was given no file.
bool ForEachDroppedFile(int argc, char** argv, ConvertPrint print, int32_t* result)
{
    if (argc < 2 || CaseCompareStrings(FindExtension(argv[0]), "exe") != 0) return false;
    *result = kConvertDone;
    for (int i = 1; i < argc; ++i) {
        if (ConvertDroppedFile(argv[i], print) != kConvertDone) *result = kConvertFailed;
    }
    return true;
}

}  // namespace

int32_t ConverterMain(int argc, char** argv, ConvertPrint print)
{
    MM_SetBudget(kConverterMemoryBudget);
    MM_Start();
    InitPathPrefixes();

    int32_t result = kConvertDone;
    if (ForEachDroppedFile(argc, argv, print, &result)) {
        print(kDone);
        return result;
    }
    // No options are defined: an argument beginning with "-" or "/" is a file name.
    if (argc != 2) {
        print(kUsage);
        return kConvertFailed;
    }
    result = ConvertArgument(argv[1], print);
    print(kDone);
    return result;
}
