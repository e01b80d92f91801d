// JPEG streams, the pixels of compressed pictures: decoded into 24-bit red,
// green, blue rows, and encoded from them for tests and tools.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The image size the stream's header gives; false when the data are not a
// JPEG stream that can be read.
bool HostJpeg_ReadSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height);

// Decodes the stream into out: height rows of width x 3 bytes (red, green,
// blue; grey images are expanded), rowBytes apart. The stream's size must be
// width x height. False on any error; out may then be partly written.
bool HostJpeg_Decode(const uint8_t* data, size_t size, uint8_t* out, size_t rowBytes, int32_t width, int32_t height);

// Encodes height rows of width x 3 bytes (red, green, blue), packed, at the
// quality (1-100). False on any error.
bool HostJpeg_Encode(const uint8_t* rgb, int32_t width, int32_t height, int32_t quality, std::vector<uint8_t>* out);
