/*
 * Makes SDL cursors on request and hands them out as opaque pointers. A system cursor is created
 * on its first request and kept in a static table, so repeated requests return the same pointer
 * into it; an image cursor is a new heap object on every call. Creating or setting one needs SDL's
 * video subsystem running.
 */
#include "host/HostCursors.h"

#include <SDL.h>

#include <array>

struct HostCursor {
    SDL_Cursor* cursor;
};

namespace {

struct SystemCursor {
    int32_t identifier;
    SDL_SystemCursor kind;
    HostCursor made;
};

std::array<SystemCursor, 12> gSystemCursors = {{
    {32512, SDL_SYSTEM_CURSOR_ARROW, {nullptr}},
    {32513, SDL_SYSTEM_CURSOR_IBEAM, {nullptr}},
    {32514, SDL_SYSTEM_CURSOR_WAIT, {nullptr}},
    {32515, SDL_SYSTEM_CURSOR_CROSSHAIR, {nullptr}},
    {32642, SDL_SYSTEM_CURSOR_SIZENWSE, {nullptr}},
    {32643, SDL_SYSTEM_CURSOR_SIZENESW, {nullptr}},
    {32644, SDL_SYSTEM_CURSOR_SIZEWE, {nullptr}},
    {32645, SDL_SYSTEM_CURSOR_SIZENS, {nullptr}},
    {32646, SDL_SYSTEM_CURSOR_SIZEALL, {nullptr}},
    {32648, SDL_SYSTEM_CURSOR_NO, {nullptr}},
    {32649, SDL_SYSTEM_CURSOR_HAND, {nullptr}},
    {32650, SDL_SYSTEM_CURSOR_WAITARROW, {nullptr}},
}};

bool VideoIsUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

HostCursor* HostCursor_System(int32_t identifier)
{
    for (SystemCursor& entry : gSystemCursors) {
        if (entry.identifier != identifier) continue;
        // A failed creation leaves the entry null, so the next request tries again.
        if (entry.made.cursor == nullptr && VideoIsUp()) entry.made.cursor = SDL_CreateSystemCursor(entry.kind);
        return entry.made.cursor != nullptr ? &entry.made : nullptr;
    }
    return nullptr;
}

HostCursor* HostCursor_FromPlanes(const uint8_t* andPlane, const uint8_t* xorPlane, int32_t hotX, int32_t hotY)
{
    if (!VideoIsUp()) return nullptr;
    // SDL's planes: mask 1 shows the pixel, data 1 makes it black (mask 0 with
    // data 1 inverts). From AND/XOR: mask = not AND, data = not (AND xor XOR).
    uint8_t data[128];
    uint8_t mask[128];
    for (int i = 0; i < 128; ++i) {
        mask[i] = static_cast<uint8_t>(~andPlane[i]);
        // AND 1 with XOR 1 gives mask 0, data 1 (inverted); AND 0 with XOR 1 gives mask 1, data 0
        // (white).
        data[i] = static_cast<uint8_t>(~(andPlane[i] ^ xorPlane[i]));
    }
    SDL_Cursor* cursor = SDL_CreateCursor(data, mask, 32, 32, hotX, hotY);
    if (cursor == nullptr) return nullptr;
    return new HostCursor{cursor};
}

void HostCursor_Set(HostCursor* cursor)
{
    // Null leaves the current cursor in place, so a failed result can be passed straight in.
    if (cursor != nullptr && VideoIsUp()) SDL_SetCursor(cursor->cursor);
}
