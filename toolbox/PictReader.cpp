/*
 * Turns a block of big-endian picture data into numbers, rectangles and colour entries. The sized
 * reads and skips all go through TakeBytes, which checks the remaining length and moves the
 * position; SeekTo sets the position under its own check. Nothing here clears the failed flag once
 * it is set, and number reads then give 0.
 */
#include "toolbox/PictReader.h"
#include "platform/ByteOrder.h"

#include "platform/MMMemoryManager.h"

#include "platform/Forbidden.h"

PictReader MakePictReader(const uint8_t* data, size_t size)
{
    // A null block starts out failed with size 0, so its pointer is never read.
    return PictReader{data, data != nullptr ? size : 0, 0, data == nullptr};
}

size_t ReaderLeft(const PictReader* reader) { return reader->failed ? 0 : reader->size - reader->pos; }

const uint8_t* TakeBytes(PictReader* reader, size_t count)
{
    // Comparing count with the bytes left, not adding it to pos, keeps a huge length from
    // wrapping. A refused take leaves pos unmoved, and pos never passes size, which ReaderLeft's
    // subtraction relies on.
    if (reader->failed || count > ReaderLeft(reader)) {
        reader->failed = true;
        return nullptr;
    }
    const uint8_t* p = reader->data + reader->pos;
    reader->pos += count;
    return p;
}

uint8_t ReadU8(PictReader* reader)
{
    const uint8_t* p = TakeBytes(reader, 1);
    return p != nullptr ? p[0] : 0;
}

uint16_t ReadU16(PictReader* reader)
{
    const uint8_t* p = TakeBytes(reader, 2);
    return p != nullptr ? Big16(p) : 0;
}

uint32_t ReadU32(PictReader* reader)
{
    const uint8_t* p = TakeBytes(reader, 4);
    if (p == nullptr) return 0;
    return Big32(p);
}

int16_t ReadI16(PictReader* reader) { return static_cast<int16_t>(ReadU16(reader)); }

void SkipBytes(PictReader* reader, size_t count) { TakeBytes(reader, count); }

void SeekTo(PictReader* reader, size_t pos)
{
    // A position equal to size is accepted and leaves 0 bytes to read.
    if (reader->failed || pos > reader->size) {
        reader->failed = true;
        return;
    }
    reader->pos = pos;
}

StoredRect ReadStoredRect(PictReader* reader)
{
    StoredRect rect;
    rect.top = ReadI16(reader);
    rect.left = ReadI16(reader);
    rect.bottom = ReadI16(reader);
    rect.right = ReadI16(reader);
    return rect;
}

bool PictureSize(const StoredRect& rect, int32_t* width, int32_t* height)
{
    const int32_t w = static_cast<int32_t>(rect.right) - rect.left;
    const int32_t h = static_cast<int32_t>(rect.bottom) - rect.top;
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) return false;
    *width = w;
    *height = h;
    return true;
}

uint8_t* NewImageBlock(size_t size) { return reinterpret_cast<uint8_t*>(NewPtrClear(size)); }

void ReadColorTable(PictReader* reader, uint8_t* table, bool* used)
{
    ReadU32(reader);  // seed
    const uint16_t flags = ReadU16(reader);
    // The stored word is one less than the number of entries: 255 means 256 entries, or 2048
    // bytes.
    const uint32_t count = static_cast<uint32_t>(ReadU16(reader)) + 1;
    // Checked before the loop so that a damaged count costs nothing.
    if (count * 8u > ReaderLeft(reader)) {
        reader->failed = true;
        return;
    }
    for (uint32_t position = 0; position < count; ++position) {
        const uint16_t value = ReadU16(reader);
        const uint16_t red = ReadU16(reader);
        const uint16_t green = ReadU16(reader);
        const uint16_t blue = ReadU16(reader);
        const uint32_t index = (flags & 0x8000) != 0 ? position : value;
        // The entry's 8 bytes are already consumed, so skipping it keeps the reader aligned on the
        // next one.
        if (index >= 256) continue;
        table[index * 3] = static_cast<uint8_t>(red >> 8);
        table[index * 3 + 1] = static_cast<uint8_t>(green >> 8);
        table[index * 3 + 2] = static_cast<uint8_t>(blue >> 8);
        if (used != nullptr) used[index] = true;
    }
}
