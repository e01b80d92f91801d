// The MacBinary header: 128 bytes in front of the file's data fork, which is
// followed by the resource fork. The converter keeps only the resource fork.
//   0       zero
//   1       length of the Mac file name, 1..63
//   2..64   the file name (MacRoman)
//   74      zero
//   83      data fork length (32-bit, big-endian)
//   87      resource fork length (32-bit, big-endian)
// The data fork starts at 128 and is padded to a multiple of 128 bytes.
#include <cstring>

#include "platform/ByteOrder.h"
#include "tools/rezconvert/Convert.h"
#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kNameLengthField = 1;
constexpr uint32_t kNameField = 2;
constexpr uint32_t kZeroField = 74;
constexpr uint32_t kDataForkLengthField = 83;
constexpr uint32_t kResourceForkLengthField = 87;
constexpr uint32_t kForkLengthLimit = 0x7FFFFFFF;
constexpr uint64_t kForkAlignment = 128;

}  // namespace

bool ReadMacBinaryHeader(const uint8_t* file, uint32_t size, MacBinaryHeader* header)
{
    if (size < kMacBinaryHeaderSize || file[0] != 0 || file[kZeroField] != 0) return false;
    const uint32_t nameLength = file[kNameLengthField];
    if (nameLength < 1 || nameLength > kMacBinaryNameLimit) return false;
    const uint32_t dataLength = Big32(file + kDataForkLengthField);
    const uint32_t forkLength = Big32(file + kResourceForkLengthField);
    if (dataLength > kForkLengthLimit || forkLength > kForkLengthLimit) return false;
    const uint64_t forkStart =
        kMacBinaryHeaderSize + (uint64_t{dataLength} + kForkAlignment - 1) / kForkAlignment * kForkAlignment;
    if (forkStart > size || forkLength > size - forkStart) return false;

    std::memcpy(header->name, file + kNameField, nameLength);
    header->nameLength = nameLength;
    header->forkStart = static_cast<uint32_t>(forkStart);
    header->forkSize = forkLength;
    return true;
}
