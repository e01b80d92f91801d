// A tag that keeps the temporary files of tests running side by side apart.
#pragma once
#include <cstdint>
#include <random>
#include <string>

inline std::string UniqueTag()
{
    std::random_device device;
    const uint64_t tag = (static_cast<uint64_t>(device()) << 32) | device();
    return std::to_string(tag);
}
