// Decodes the input as a picture, a colour icon and a colour pattern, and
// draws whatever decodes into a small 16-bit port, stretched.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "platform/MMMemoryManager.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

GrafPort* StartOnce()
{
    MM_SetBudget(128u << 20);
    MM_Start();
    GrafPort* port = nullptr;
    const Rect rect{0, 0, 24, 32};
    NewGWorld(&port, 16, &rect);
    return port;
}

void DrawDecoded(const DecodedImage* image, GrafPort* port)
{
    SetPort(port);
    const Rect stretched{-3, 2, 30, 17};
    DrawPicture(image, &stretched);
    PlotCIcon(&stretched, image);
    FillCRect(&stretched, image);
    SetPort(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static GrafPort* port = StartOnce();
    using Decoder = int32_t (*)(DecodedImage*, const uint8_t*, size_t);
    for (Decoder decode : {Decoder{DecodePICT}, Decoder{DecodeCIcon}, Decoder{DecodePixPat}}) {
        DecodedImage image{};
        if (decode(&image, data, size) == 0) DrawDecoded(&image, port);
        ClearDecodedImage(&image);
    }
    return 0;
}
