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

    // The target's own work, kept out of the coverage the fuzzer steers by
    // and out of the sanitizers' checks: a field of a thousand records would
    // otherwise cost a checked call for each, and every step of the walk a
    // check of its pointer.
    __attribute__((no_sanitize("address", "coverage", "undefined"))) void Save()
    {
        if (at == nullptr) return;
        saved.resize(bytes * pieces);
        const auto* from = static_cast<const uint8_t*>(at);
        uint8_t* to = saved.data();
        for (size_t k = 0; k < pieces; ++k, from += stride, to += bytes) Copy(to, from, bytes);
    }
    __attribute__((no_sanitize("address", "coverage", "undefined"))) void Restore() const
    {
        if (at == nullptr) return;
        const uint8_t* from = saved.data();
        auto* to = static_cast<uint8_t*>(at);
        for (size_t k = 0; k < pieces; ++k, from += bytes, to += stride) Copy(to, from, bytes);
    }

private:
    // Fields of one, two or four bytes are copied in place; blocks in one
    // call. Inlined: a call for each field of a thousand records cost as
    // much as the copies.
    __attribute__((always_inline, no_sanitize("address", "coverage", "undefined"))) static void Copy(uint8_t* to,
                                                                                                     const void* from,
                                                                                                     size_t n)
    {
        switch (n) {
            case 1: std::memcpy(to, from, 1); break;
            case 2: std::memcpy(to, from, 2); break;
            case 4: std::memcpy(to, from, 4); break;
            default: std::memcpy(to, from, n); break;
        }
    }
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
