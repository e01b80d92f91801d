// Memory a fuzz target's code under test writes: its state is saved once
// after set-up and put back before every run, so that runs do not leak into
// one another. A region is one block, or one field of every record of a table
// too big to put back whole when a run writes only that field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

struct Region {
    void* at;
    size_t bytes;       // of each piece
    size_t stride = 0;  // from one piece to the next
    size_t pieces = 1;
    std::vector<uint8_t> saved;

    // The target's own work, kept out of the coverage the fuzzer steers by.
    __attribute__((no_sanitize("coverage"))) void Save()
    {
        if (at == nullptr) return;
        saved.resize(bytes * pieces);
        for (size_t k = 0; k < pieces; ++k) std::memcpy(saved.data() + k * bytes, Piece(k), bytes);
    }
    __attribute__((no_sanitize("coverage"))) void Restore() const
    {
        if (at == nullptr) return;
        for (size_t k = 0; k < pieces; ++k) std::memcpy(Piece(k), saved.data() + k * bytes, bytes);
    }

private:
    uint8_t* Piece(size_t k) const { return static_cast<uint8_t*>(at) + k * stride; }
};

template <typename T>
Region Table(T* table, int count)
{
    return {table, sizeof(T) * static_cast<size_t>(count), 0, 1, {}};
}

template <typename T>
Region Whole(T& object)
{
    return {&object, sizeof object, 0, 1, {}};
}

template <typename T, typename F>
Region Field(T* table, int count, F T::*field)
{
    return {&(table[0].*field), sizeof(F), sizeof(T), static_cast<size_t>(count), {}};
}
