// Memory a fuzz target's code under test writes: its state is saved once
// after set-up and put back before every run, so that runs do not leak into
// one another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

struct Region {
    void* at;
    size_t bytes;
    std::vector<uint8_t> saved;

    void Save()
    {
        if (at != nullptr) saved.assign(static_cast<const uint8_t*>(at), static_cast<const uint8_t*>(at) + bytes);
    }
    void Restore() const
    {
        if (at != nullptr) std::memcpy(at, saved.data(), bytes);
    }
};

template <typename T>
Region Table(T* table, int count)
{
    return {table, sizeof(T) * static_cast<size_t>(count), {}};
}

template <typename T>
Region Whole(T& object)
{
    return {&object, sizeof object, {}};
}
