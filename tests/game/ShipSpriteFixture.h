// Resources for the ship sprite and sprite set-up tests: run-length sheets
// of one-row frames and shän records, in file order, and a table of ship
// classes as class initialisation leaves them.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "tests/sprites/SpriteFixture.h"
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/ResType.h"

// A run-length resource of `frames` frames, each one row of `width` pixels.
inline std::string RunLengthSheet(int32_t frames, int16_t width)
{
    const uint32_t pixelBytes = (static_cast<uint32_t>(width) * 2 + 3) & ~3u;
    std::vector<uint32_t> words;
    for (int32_t i = 0; i < frames; ++i) {
        words.push_back(MakeRLEToken(kRLERow, 4 + pixelBytes));
        words.push_back(MakeRLEToken(kRLECopy, static_cast<uint32_t>(width) * 2));
        for (uint32_t b = 0; b < pixelBytes; b += 4) words.push_back(0x00030003u);
        words.push_back(MakeRLEToken(kRLEEnd, 0));
    }
    const int16_t header[8] = {width, 1, 16, 0, static_cast<int16_t>(frames), 0, 0, 0};
    std::vector<uint8_t> block(16 + words.size() * 4);
    std::memcpy(block.data(), header, 16);
    std::memcpy(block.data() + 16, words.data(), words.size() * 4);
    const std::vector<uint8_t> data = ToResourceOrder(block);
    return std::string(data.begin(), data.end());
}

// A shän record: 96 words set by field name, written big-endian.
struct ShanRecord {
    std::array<int16_t, 96> words{};

    ShanRecord& Set(std::string_view field, int16_t value, int index = 0)
    {
        const RecordField& f = FindFieldAt(field);
        words[static_cast<size_t>(f.offset / 2 + index)] = value;
        return *this;
    }
    std::string Bytes() const
    {
        std::string data;
        for (const int16_t word : words) {
            data += static_cast<char>(static_cast<uint16_t>(word) >> 8);
            data += static_cast<char>(word & 0xFF);
        }
        return data;
    }

private:
    static const RecordField& FindFieldAt(std::string_view name)
    {
        for (const RecordField& f : kShipAnimFields) {
            if (name == f.name) return f;
        }
        ADD_FAILURE() << "no shän field " << name;
        return kShipAnimFields[0];
    }
};

// Every class empty, its own sprite source, offered in shipyards, with the
// given name.
inline void ResetShipClasses(const uint8_t* name)
{
    for (int16_t c = 0; c < kShipClassCount; ++c) {
        ShipClasses[c] = ShipClass{};
        ShipClasses[c].spriteSourceClass = c;
        ShipClasses[c].shipyardAvailability = 100;
        std::memcpy(ShipClasses[c].name, name, name[0] + 1u);
    }
}
