/*
 * Builds one text report of a started heap and hands it to the log in a single write: the free
 * total, then tables of used blocks, purged handles and free ranges. Each table follows next from
 * a sentinel until that sentinel comes round again, so the walk ends only if the list is properly
 * closed.
 */
#include <string>

#include "platform/Errors.h"
#include "platform/MMHeap.h"
#include "platform/Text.h"
#include "platform/Forbidden.h"

namespace {

constexpr const char* kListHeader = "#     Handle    Addr   Attr  ID    Size     Prev     Next\n";

// Addresses and sizes are pointer-sized here, so they print as 16 hex digits.
void AppendHex(std::string& out, uint64_t value, int digits)
{
    char text[20];
    char* end = text;
    // The converter takes 32 bits at a time, so wide values go out as two halves: 0x123456789
    // gives 00000001, then 23456789.
    if (digits > 8) end = NumToHexText(end, static_cast<uint32_t>(value >> 32), kNumTextKeepZeros);
    end = NumToHexText(end, static_cast<uint32_t>(value), kNumTextKeepZeros | (digits > 8 ? 0 : digits));
    out.append(text, end);
    out += ' ';
}

uint64_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

void AppendRecord(std::string& out, uint32_t number, const MMHandle* record, const MMHandle* prev, const MMHandle* next)
{
    AppendHex(out, number, 4);
    AppendHex(out, Address(record), 16);
    AppendHex(out, Address(record->data), 16);
    AppendHex(out, record->flags & 0xFFFF, 4);
    // Flags of 0x00070080 print as attribute 0080 and ID 0007.
    AppendHex(out, record->flags >> 16, 4);
    AppendHex(out, record->size, 16);
    AppendHex(out, Address(prev), 16);
    AppendHex(out, Address(next), 16);
    // Turns the space after the last column into the line end.
    out.back() = '\n';
}

// The records of a circular list between its sentinel and the sentinel again.
void AppendList(std::string& out, const char* title, const MMHandle* head, bool withHead)
{
    out += title;
    out += kListHeader;
    uint32_t number = 1;
    // A head that is shown takes number 1, so its first block is number 2.
    if (withHead) AppendRecord(out, number++, head, head->prev, head->next);
    for (const MMHandle* record = head->next; record != head; record = record->next) {
        AppendRecord(out, number++, record, record->prev, record->next);
    }
}

}  // namespace

void MM_DumpHeap()
{
    if (!gMM.started) return;
    std::string out = "Total free mem with purging " + std::to_string(FreeMemWithPurging());
    AppendList(out, "\nUsed handle list\n", &gMM.low, true);
    AppendList(out, "Purged handle list\n", &gMM.purgedList, false);
    AppendList(out, "Free memory list\n", &gMM.freeList, false);
    WriteLogFile(out.c_str());
}
