// A resource file of records of every universe type, made from the input,
// loaded by LoadObjectData. Input: records one after the other, each a type
// selector byte, a 16-bit ID selector (spread over the type's IDs and a few
// past both ends), a name length byte and the name, a 16-bit data length and
// the data (cut at the end of the input).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/Fonts.h"
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/ResourceWriter.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

namespace {

constexpr ResType kTypes[] = {
    kResTypeSpob, kResTypeSyst, kResTypeOutf, kResTypeWeap, kResTypeShip, kResTypeDude,
    kResTypeGovt, kResTypePers, kResTypeOops, kResTypeNebu, kResTypeBoom, kResTypeFlet,
    kResTypeJunk, kResTypeCron, kResTypeRank, kResTypeRoid, kResTypeColr, kResTypeLeet,
};
constexpr int kTypeCount = sizeof kTypes / sizeof kTypes[0];
constexpr int32_t kIDsPastEnds = 4;

bool Started()
{
    MM_SetBudget(256u << 20);
    MM_Start();
    InitArrays();
    LoadScreenSize = {1024, 16};
    return true;
}

class Input {
public:
    Input(const uint8_t* data, size_t size) : at_(data), end_(data + size) {}
    bool Empty() const { return at_ >= end_; }
    uint32_t Byte() { return at_ < end_ ? *at_++ : 0; }
    uint32_t Word() { return (Byte() << 8) | Byte(); }
    std::string Bytes(size_t n)
    {
        const size_t take = n < static_cast<size_t>(end_ - at_) ? n : static_cast<size_t>(end_ - at_);
        std::string s(reinterpret_cast<const char*>(at_), take);
        at_ += take;
        return s;
    }

private:
    const uint8_t* at_;
    const uint8_t* end_;
};

void AddRecords(ResourceWriter* writer, Input* in)
{
    while (!in->Empty()) {
        const ResType type = kTypes[in->Byte() % kTypeCount];
        const int32_t capacity = RecordCapacity(type) > 0 ? RecordCapacity(type) : 1;
        const int32_t span = capacity + 2 * kIDsPastEnds;
        const auto id = static_cast<int16_t>(kFirstRecordID - kIDsPastEnds + static_cast<int32_t>(in->Word()) % span);
        const std::string name = in->Bytes(in->Byte() % 64);
        const std::string data = in->Bytes(in->Word() % 4096);
        ResourceWriter_Add(writer, type, id, name.c_str(), data.data(), static_cast<uint32_t>(data.size()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = Started();
    (void)started;
    static const std::string path = "8:fuzz-universe-" + std::to_string(reinterpret_cast<uintptr_t>(&path)) + ".rez";
    ResourceWriter writer;
    Input in(data, size);
    AddRecords(&writer, &in);
    if (ResourceWriter_Save(&writer, path.c_str()) != 0) return 0;
    if (OpenResFile(path.c_str()) == 0) {
        InitFonts();
        InitObjects();
        LoadObjectData();
    }
    CloseAllResFiles();
    DeletePrefixedFile(path.c_str());
    return 0;
}
