#include "platform/TextLines.h"

#include "platform/Forbidden.h"

// Without kLineEndsLine the line ends are kept in buf as '\n' (a CR or CRLF
// becoming one '\n' unless kLineKeepsCR) and only a zero byte or the end of the
// text stops the reading.
void ReadTextLine(const char* text, int32_t* remaining, uint32_t flags, char* buf, int32_t size)
{
    int32_t total = *remaining;
    int32_t i = 0;
    int32_t kept = 0;
    auto keep = [&](char c) {
        if (kept < size - 1) buf[kept++] = c;
    };
    while (i < total) {
        char c = text[i++];
        if (c == 0) break;
        bool lineEnd = c == '\n';
        if (c == '\r' && !(flags & kLineKeepsCR)) {
            lineEnd = true;
            if (i < total && text[i] == '\n') ++i;
        }
        if (!lineEnd) {
            keep(c);
        } else if (flags & kLineEndsLine) {
            break;
        } else {
            keep('\n');
        }
    }
    if (size > 0) buf[kept] = 0;
    *remaining = i;
}
