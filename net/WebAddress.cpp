#include "net/WebAddress.h"

#include "platform/PlatformHandle.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "platform/Utf16.h"
#include "platform/Forbidden.h"

namespace {

constexpr int32_t kNoSuchFile = 2;  // the system's "not found" error number

bool StartsWithCaseless(const char* text, const char* prefix)
{
    for (; *prefix != '\0'; ++text, ++prefix) {
        if (Platform_ToLower(static_cast<uint8_t>(*text)) != static_cast<uint8_t>(*prefix)) return false;
    }
    return true;
}

// The address comes from data that a plug-in can replace, and the opener would
// run programs or open local files for other schemes: only web pages go out.
bool IsWebPage(const char* address)
{
    return StartsWithCaseless(address, "http://") || StartsWithCaseless(address, "https://");
}

int32_t Open(const char* address)
{
    if (!IsWebPage(address)) return kWebOpenRefused;
    SetCursorByID(kCursorWait);
    const int32_t failed = Platform_SpawnDetached(kWebOpenerProgram, address);
    if (failed == 0) return 0;
    return failed == kNoSuchFile ? kWebOpenNoOpener : kWebOpenFailed;
}

}  // namespace

int32_t OpenWebAddress(const char* address)
{
    PlatformHandle text = Platform_NewHandleFromBytes(address, static_cast<uint32_t>(Platform_StrLen(address)));
    if (text == nullptr) return kPlatformErrNoMemory;
    // Byte text, address form, blanks encoded, quotes left alone.
    int32_t result = EncodeTextForWeb(text, false, true, true, false);
    const char zero = '\0';
    if (result == 0) result = Platform_AppendBytes(text, &zero, 1);
    if (result == 0) {
        Platform_SetHandleLock(text, 1);
        result = Open(reinterpret_cast<const char*>(text->data));
        Platform_SetHandleLock(text, 0);
    }
    // The failure beep is silent here, as every system beep of the game is.
    Platform_DisposeHandle(text);
    return result;
}
