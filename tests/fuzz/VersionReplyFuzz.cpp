// Reply datagrams from the network as the version check reads them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "net/VersionCheck.h"
#include "platform/Dictionary.h"
#include "platform/Forbidden.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // As the pump does: at most 2047 bytes, then the terminator.
    const size_t length = size < 2047 ? size : 2047;
    std::vector<char> text(data, data + length);
    text.push_back('\0');
    bool outOfMemory = false;
    Dictionary* reply = Tracker_ParseVersionReply(text.data(), &outOfMemory);
    if (reply != nullptr) {
        const char* key = nullptr;
        for (uint32_t n = 0; Dict_GetEntry(reply, n, &key, nullptr) != nullptr || key != nullptr; ++n) {
            if (key[0] != '$') __builtin_trap();  // only "$" keys may stay
        }
        Dict_GetValue(reply, "$PRODUCT", nullptr);
        Dict_GetValue(reply, "$VERSION", nullptr);
        Dict_Free(reply);
    }
    return 0;
}
