/*
 * Parses text into a circular list of nodes, finds and adds sections and pairs in it, and writes
 * it back in the same order. The head closes the circle, so walks stop at it and never meet a null
 * link. New nodes are linked in before a given node, and before the head means at the end of the
 * file. Comments and lines that are no pair stay as nodes of their own, so they survive a load
 * followed by a save.
 */
#include "platform/Ini.h"

#include <cstring>

#include "platform/Files.h"
#include "platform/GrowBuffer.h"
#include "platform/Text.h"
#include "platform/TextLines.h"
#include "platform/Forbidden.h"

namespace {

// A node with its text in the same pointer block.
IniNode* NewNode(int32_t kind, const char* text)
{
    size_t length = std::strlen(text);
    char* block = NewPtr(sizeof(IniNode) + length + 1);
    if (block == nullptr) return nullptr;
    auto* node = reinterpret_cast<IniNode*>(block);
    node->kind = kind;
    // A new node is a ring of one. For the head this is the empty ring, and it gives InsertBefore
    // a valid previous link from the start.
    node->next = node->previous = node;
    node->value = nullptr;
    node->text = block + sizeof(IniNode);
    std::memcpy(node->text, text, length + 1);
    return node;
}

// Returns a pair with both texts stored or nothing at all: when the value finds no memory the node
// is disposed too, so code that reads a pair's value need not test it for null.
IniNode* NewPair(const char* key, const char* value)
{
    IniNode* node = NewNode(kIniPair, key);
    if (node == nullptr) return nullptr;
    node->value = NewPtrFromCString(value);
    if (node->value == nullptr) {
        DisposePtr(reinterpret_cast<char*>(node));
        return nullptr;
    }
    return node;
}

void InsertBefore(IniNode* place, IniNode* node)
{
    node->next = place;
    node->previous = place->previous;
    // The old neighbour is reached through place->previous, so this must happen before the next
    // line overwrites that link.
    place->previous->next = node;
    place->previous = node;
}

// The node before which a line of node's section is added: the next section,
// or the head.
IniNode* EndOfSection(const IniNode* node)
{
    // Starting one node on keeps a section from ending at itself. For a section without lines this
    // is already the answer.
    IniNode* p = node->next;
    while (p->kind != kIniSection && p->kind != kIniHead) p = p->next;
    return p;
}

// Turns one line of text into a node at the end of the ring; nothing for a
// pair with an empty key, or when memory is short.
void ParseLine(IniNode* ini, char* line)
{
    IniNode* node = nullptr;
    const char* close = std::strchr(line, ']');
    char* equals = std::strchr(line, '=');
    // The name ends at the first ']' and the rest of the line is dropped. Without a ']' the line
    // is judged by the other rules, so "[a=b" becomes a pair with the key "[a".
    if (line[0] == '[' && close != nullptr) {
        line[close - line] = 0;
        node = NewNode(kIniSection, line + 1);
    } else if ((line[0] == '/' && line[1] == '/') || line[0] == ';' || line[0] == '=' || equals == nullptr) {
        node = NewNode(kIniLine, line);
    } else {
        *equals = 0;
        // Only the first '=' divides the line, so "a=b=c" gives the key "a" and the value "b=c".
        TrimBlanks(line);
        TrimBlanks(equals + 1);
        if (line[0] != 0) node = NewPair(line, equals + 1);
    }
    if (node != nullptr) InsertBefore(ini, node);
}

}  // namespace

IniNode* Ini_Parse(const char* text, int32_t length)
{
    IniNode* ini = NewNode(kIniHead, "");
    if (ini == nullptr) return nullptr;
    char line[kIniLineLimit + 1];
    while (length > 0) {
        // Goes in as the number of bytes left and comes back as the number this line used up, by
        // which the loop then moves on.
        int32_t consumed = length;
        ReadTextLine(text, &consumed, kLineEndsLine, line, sizeof line);
        text += consumed;
        length -= consumed;
        ParseLine(ini, line);
    }
    return ini;
}

IniNode* Ini_Load(const char* path)
{
    int32_t size = 0;
    char* text = LoadFileToPtr(path, &size);
    if (text == nullptr) return nullptr;
    IniNode* ini = Ini_Parse(text, size);
    DisposePtr(text);
    return ini;
}

void Ini_Free(IniNode* ini)
{
    if (ini == nullptr) return;
    IniNode* p = ini->next;
    while (p != ini) {
        // The link is read before its node is disposed. The value below is null for every node
        // that is not a pair.
        IniNode* next = p->next;
        DisposePtr(p->value);
        DisposePtr(reinterpret_cast<char*>(p));
        p = next;
    }
    DisposePtr(reinterpret_cast<char*>(ini));
}

int Ini_Save(const IniNode* ini, const char* path)
{
    if (ini == nullptr) return -1;
    GrowBuffer buf;
    GrowBuffer_Init(&buf);
    // The walk starts after the head, which has no line in the file.
    for (const IniNode* p = ini->next; p != ini; p = p->next) {
        if (p->kind == kIniSection) {
            GrowBuffer_AppendChar(&buf, '[');
            GrowBuffer_AppendText(&buf, p->text);
            GrowBuffer_AppendChar(&buf, ']');
        } else if (p->kind == kIniPair) {
            GrowBuffer_AppendText(&buf, p->text);
            GrowBuffer_AppendText(&buf, " = ");
            GrowBuffer_AppendText(&buf, p->value);
        } else {
            GrowBuffer_AppendText(&buf, p->text);
        }
        // The file's lines end in CR LF, as a text-mode stream writes them on
        // the system the format comes from.
        GrowBuffer_AppendText(&buf, "\r\n");
    }
    int32_t length = GrowBuffer_Finish(&buf);
    // The flag is tested as well as the length, because GrowBuffer_Finish returns 0 both for a
    // failed buffer and for an empty ring, and only the first must keep the old file from being
    // replaced.
    int result = !buf.failed && SaveFile(path, GrowBuffer_Data(&buf), length) == 1 ? 0 : -1;
    GrowBuffer_Free(&buf);
    return result;
}

IniNode* Ini_FindSection(IniNode* ini, const char* name)
{
    if (ini == nullptr) return nullptr;
    for (IniNode* p = ini->next; p != ini; p = p->next) {
        if (p->kind == kIniSection && CaseCompareStrings(p->text, name) == 0) return p;
    }
    return nullptr;
}

IniNode* Ini_AddSection(IniNode* ini, const char* name)
{
    if (ini == nullptr) return nullptr;
    IniNode* node = NewNode(kIniSection, name);
    if (node != nullptr) InsertBefore(ini, node);
    return node;
}

void Ini_AddPair(IniNode* node, const char* key, const char* value)
{
    if (node == nullptr) return;
    IniNode* pair = NewPair(key, value);
    if (pair != nullptr) InsertBefore(EndOfSection(node), pair);
}

void Ini_GetValue(const IniNode* section, const char* key, const char* defaultValue, char* buf, int32_t size)
{
    if (size <= 0) return;
    const char* value = nullptr;
    if (section != nullptr) {
        // Stopping at the next section keeps a key of the same name there from being found. Given
        // the head, the search covers the lines before the first section.
        for (const IniNode* p = section->next; p->kind != kIniSection && p->kind != kIniHead; p = p->next) {
            if (p->kind == kIniPair && CaseCompareStrings(p->text, key) == 0) {
                value = p->value;
                break;
            }
        }
    }
    // A value that opens with a quote never gives way to the default, whatever the quotes hold. An
    // unquoted empty value does.
    if (value != nullptr && value[0] == '"') {
        ReadQuotedText(buf, size, value);
        return;
    }
    if (value == nullptr || value[0] == 0) value = defaultValue != nullptr ? defaultValue : "";
    Platform_StrNCopy(buf, value, size);
}
