/*
 * Builds the stored bytes of a record from field names and values, guided by the field table of
 * its type. MakeRecord finds the table and zeroes the bytes, the two setters write single fields
 * into them, and AddRecord hands the result to the resource writer. The setters finish their
 * checks before writing, so a refused value leaves the record unchanged. AddRecord reads the type
 * through the layout, so it needs a record whose type has a table.
 */
#include <algorithm>

#include "tools/rezbuild/RezBuild.h"
#include "platform/Forbidden.h"

namespace {

struct ValueRange {
    int64_t low;
    int64_t high;
};

// Text kinds have no number width and are refused before this is asked; other kinds not named here
// take any unsigned 32-bit value.
ValueRange RangeOf(FieldKind kind)
{
    switch (kind) {
        case FieldKind::Int16: return {-32768, 32767};
        case FieldKind::UInt16:
        case FieldKind::Flags16: return {0, 0xFFFF};
        case FieldKind::Int32: return {INT32_MIN, INT32_MAX};
        case FieldKind::Color: return {0, 0xFFFFFF};
        default: return {0, 0xFFFFFFFF};
    }
}

const RecordField* FieldOf(const RecordImage& record, std::string_view field, std::string* error)
{
    const RecordField* f = record.layout != nullptr ? FindFieldByName(*record.layout, field) : nullptr;
    if (f == nullptr) *error = "unknown field " + std::string(field);
    return f;
}

}  // namespace

const RecordLayout* FindRecordLayout(ResType type)
{
    for (const RecordLayout& layout : RecordLayouts()) {
        if (layout.type == type) return &layout;
    }
    return nullptr;
}

RecordImage MakeRecord(ResType type)
{
    RecordImage record;
    record.layout = FindRecordLayout(type);
    if (record.layout != nullptr) record.bytes.assign(record.layout->size, 0);
    return record;
}

bool SetRecordValue(RecordImage* record, std::string_view field, uint16_t element, int64_t value, std::string* error)
{
    const RecordField* f = FieldOf(*record, field, error);
    if (f == nullptr) return false;
    const uint16_t width = SwappedWidth(f->kind);
    if (width == 0) {
        *error = std::string(field) + " takes text, not a number";
        return false;
    }
    if (element >= f->count) {
        *error = std::string(field) + " has only " + std::to_string(f->count) + " values";
        return false;
    }
    const ValueRange range = RangeOf(f->kind);
    if (value < range.low || value > range.high) {
        *error = std::to_string(value) + " does not fit " + std::string(field);
        return false;
    }
    uint8_t* at = record->bytes.data() + f->offset + element * width;
    const auto bits = static_cast<uint32_t>(value);
    // Writes the highest byte first whatever the host's order. For -2 in an Int16 field the low 16
    // bits are 0xFFFE, stored as FF FE.
    for (int i = 0; i < width; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * (width - 1 - i)));
    return true;
}

bool SetRecordText(RecordImage* record, std::string_view field, std::string_view text, std::string* error)
{
    const RecordField* f = FieldOf(*record, field, error);
    if (f == nullptr) return false;
    if (!IsTextField(f->kind) || f->count != 1) {
        *error = std::string(field) + " takes numbers, not text";
        return false;
    }
    // One byte stays reserved for the length byte or a closing zero, so a field of 32 bytes takes
    // at most 31.
    if (text.size() >= f->size) {
        *error = std::string(field) + " holds at most " + std::to_string(f->size - 1) + " characters";
        return false;
    }
    uint8_t* at = record->bytes.data() + f->offset;
    // Clearing the whole field first keeps the tail of a longer earlier text from surviving behind
    // a shorter one.
    std::fill(at, at + f->size, 0);
    if (f->kind == FieldKind::PString) *at++ = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), at);
    return true;
}

void AddRecord(ResourceWriter* writer, const RecordImage& record, int16_t id, const char* name)
{
    ResourceWriter_Add(writer, record.layout->type, id, name, record.bytes.data(),
                       static_cast<uint32_t>(record.bytes.size()));
}
