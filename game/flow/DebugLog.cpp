// The debug log's stream and its writers.
#include "game/flow/DebugLog.h"

#include <cstdio>

#include "game/player/GameDate.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "toolbox/EventServices.h"
#include "platform/Forbidden.h"

namespace {

// Null means that the log is closed. OpenDebugLog and CloseDebugLog are the functions that change
// it, and the writers rely on it being either null or an open stream.
std::FILE* gLog = nullptr;

// The sink for the heading and the public writers. It adds no line end, so one line can be put
// together from several calls.
int Write(const char* text)
{
    if (gLog == nullptr) return 0;
    std::fputs(text, gLog);
    std::fflush(gLog);
    return 0;
}

void WriteHeading()
{
    DateTimeRec now{};
    GetTime(&now);
    char line[96];
    Platform_SNPrintf(line, sizeof line, "Halcyra debug log\n\nOutput on %i/%i/%i at ", now.month, now.day, now.year);
    Write(line);
    if (now.hour < 12) {
        Platform_SNPrintf(line, sizeof line, "%i:%02i AM", now.hour, now.minute);
    } else {
        // Noon stays 12 and later hours lose 12: 12:05 gives "12:05 PM" and 13:05 gives "1:05 PM".
        Platform_SNPrintf(line, sizeof line, "%i:%02i PM", now.hour == 12 ? 12 : now.hour - 12, now.minute);
    }
    Write(line);
    Write("\n\n");
}

}  // namespace

int OpenDebugLog(const char* fileName)
{
    // The game never creates the log: only a file the user made is written.
    std::FILE* existing = OpenPrefixedFile(fileName, "r");
    if (existing == nullptr) return 0;
    std::fclose(existing);
    // Releases a log left open by an earlier call before gLog is overwritten, which would lose its
    // stream.
    CloseDebugLog();
    // Mode "w" empties the file. If this open fails, gLog stays null and the log counts as closed.
    gLog = OpenPrefixedFile(fileName, "w");
    if (gLog != nullptr) WriteHeading();
    return 0;
}

int CloseDebugLog()
{
    if (gLog != nullptr) std::fclose(gLog);
    // Clearing the pointer makes a second close harmless and turns later writes into no-ops.
    gLog = nullptr;
    return 0;
}

bool IsDebugLogOpen() { return gLog != nullptr; }

int DebugLogString(const char* text) { return Write(text); }

int DebugLogPString(const uint8_t* text)
{
    if (gLog == nullptr) return 0;
    // A length byte reaches 255, so 256 bytes hold the longest string and its terminator.
    char c[256];
    PascalToCString(c, text);
    return Write(c);
}

int DebugLogNumber(int32_t value)
{
    // The longest value, -2147483648, takes 11 characters and a terminator.
    char text[16];
    Platform_SNPrintf(text, sizeof text, "%i", value);
    return Write(text);
}

int DebugLogDate(const GameDate& date)
{
    char text[32];
    Platform_SNPrintf(text, sizeof text, "%02i/%02i/%i", date.month, date.day, date.year);
    return Write(text);
}

int DebugLogLine(const char* text)
{
    Write(text);
    return Write("\n");
}

// For "b12", "mission", a name "Alpha" and id 130 the line reads: evaluating ncb set string 'b12'
// (mission Alpha (130)). An empty expression leaves out the first part and the outer parentheses,
// while a null one writes nothing.
int DebugLogControlBitTest(const char* what, const void* name, int32_t nameIsPascalOrNumber, int32_t id,
                           const char* expression)
{
    if (gLog == nullptr || expression == nullptr) return 0;
    const bool hasExpression = expression[0] != 0;
    char text[300];
    if (hasExpression) {
        Platform_SNPrintf(text, sizeof text, "evaluating ncb set string '%s'", expression);
        Write(text);
    }
    if (what != nullptr && what[0] != 0) {
        Write(hasExpression ? " (" : "");
        Write(what);
        // A length-prefixed name is read from a copy: the record keeps its own.
        char nameText[256] = {};
        if (name != nullptr) {
            if (nameIsPascalOrNumber != 0) {
                PascalToCString(nameText, static_cast<const uint8_t*>(name));
            } else {
                Platform_SNPrintf(nameText, sizeof nameText, "%s", static_cast<const char*>(name));
            }
        }
        if (nameText[0] != 0) {
            Platform_SNPrintf(text, sizeof text, " %s", nameText);
            Write(text);
            if (id > 0) {
                Platform_SNPrintf(text, sizeof text, " (%i)", id);
                Write(text);
            }
        } else if (name == nullptr && nameIsPascalOrNumber != 0) {
            // Reached with a null name only; an empty name writes neither the number nor the id.
            Platform_SNPrintf(text, sizeof text, " %i", nameIsPascalOrNumber);
            Write(text);
        }
        if (hasExpression) Write(")");
    }
    return Write("\n");
}
