// Inside the compression wrappers: the codecs write into a ByteBuffer, and the
// wrappers copy the finished result into the caller's handle, so that a failure
// anywhere leaves the handle as it was.
#pragma once
#include <cstdint>

#include "platform/ByteBuffer.h"

// unit is 1 ('pack') or 2 ('PACK'); size is a whole number of units.
// Encoding returns 0 or kPlatformErrNoMemory; decoding 0, kPlatformErrBadData
// (damaged data, or output past limit) or kPlatformErrNoMemory.
int32_t RunLengthEncode(const uint8_t* in, uint32_t size, uint32_t unit, ByteBuffer& out);
int32_t RunLengthDecode(const uint8_t* in, uint32_t size, uint32_t unit, uint32_t limit, ByteBuffer& out);

int32_t ZlibCompress(const uint8_t* in, uint32_t size, ByteBuffer& out);
int32_t ZlibUncompress(const uint8_t* in, uint32_t size, uint32_t limit, ByteBuffer& out);
