/*
 * Scans a layout's table in order and returns a pointer into it; the first match wins.
 */
#include "toolbox/RecordFields.h"

#include "platform/Forbidden.h"

const RecordField* FindFieldByName(const RecordLayout& layout, std::string_view name)
{
    for (const RecordField& f : layout.fields) {
        if (name == f.name) return &f;
    }
    return nullptr;
}
