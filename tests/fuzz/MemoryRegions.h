// Memory a fuzz target's code under test writes: its state is saved once
// after set-up and put back before every run, so that runs do not leak into
// one another. A region is one block, or one field or the head of every
// record of a table too big to put back whole when a run writes only that.
//
// A region that puts back part of a table trusts that runs write nothing
// else of it. With HALCYRA_FUZZ_CHECK_STATE set in the environment, the
// targets that put back through RestoreAll check that: each table is saved
// whole as well, and once every region is put back a table that differs
// from its state at set-up stops the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

struct Region {
    void* at;
    size_t bytes;       // of each piece
    size_t stride = 0;  // from one piece to the next
    size_t pieces = 1;
    std::vector<uint8_t> saved;
    // The whole table a region of fields or heads is part of, for the check.
    const void* table = nullptr;
    size_t tableBytes = 0;
    std::vector<uint8_t> tableSaved;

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
        if (Checking() && table != nullptr) {
            const auto* whole = static_cast<const uint8_t*>(table);
            tableSaved.assign(whole, whole + tableBytes);
        }
    }
    __attribute__((no_sanitize("address", "coverage", "undefined"))) void Restore() const
    {
        if (at == nullptr) return;
        const uint8_t* from = saved.data();
        auto* to = static_cast<uint8_t*>(at);
        for (size_t k = 0; k < pieces; ++k, from += bytes, to += stride) Copy(to, from, bytes);
    }
    __attribute__((no_sanitize("coverage"))) bool TableIntact() const
    {
        return table == nullptr || std::memcmp(table, tableSaved.data(), tableBytes) == 0;
    }

    __attribute__((no_sanitize("coverage"))) static bool Checking()
    {
        static const bool checking = std::getenv("HALCYRA_FUZZ_CHECK_STATE") != nullptr;
        return checking;
    }

private:
    // Fields of one, two or four bytes are copied in place; blocks by
    // CopyBlock. Inlined: a call for each field of a thousand records cost as
    // much as the copies.
    __attribute__((always_inline, no_sanitize("address", "coverage", "undefined"))) static void Copy(uint8_t* to,
                                                                                                     const void* from,
                                                                                                     size_t n)
    {
        switch (n) {
            case 1: std::memcpy(to, from, 1); break;
            case 2: std::memcpy(to, from, 2); break;
            case 4: std::memcpy(to, from, 4); break;
            default: CopyBlock(to, static_cast<const uint8_t*>(from), n); break;
        }
    }
    // A block is copied by our own loop, never by a call to memcpy: the
    // address checker intercepts that call whatever the caller's attributes
    // and scans the shadow of both blocks first, which took two thirds of the
    // time every run spent putting back its megabytes.
    __attribute__((noinline, no_builtin("memcpy"), no_sanitize("address", "coverage", "undefined"))) static void
    CopyBlock(uint8_t* to, const uint8_t* from, size_t n)
    {
        for (size_t i = 0; i < n; ++i) to[i] = from[i];
    }
};

template <typename T>
Region Table(T* table, int count)
{
    return {table, sizeof(T) * static_cast<size_t>(count), 0, 1, {}, nullptr, 0, {}};
}

template <typename T>
Region Whole(T& object)
{
    return {&object, sizeof object, 0, 1, {}, nullptr, 0, {}};
}

template <typename T, typename F>
Region Field(T* table, int count, F T::*field)
{
    return {&(table[0].*field),
            sizeof(F),
            sizeof(T),
            static_cast<size_t>(count),
            {},
            table,
            sizeof(T) * static_cast<size_t>(count),
            {}};
}

// Each record of the table up to the field named, where the fields that only
// loading writes begin (names and expressions, most of a record's bytes).
template <typename T, typename F>
Region Head(T* table, int count, F T::*firstLoaded)
{
    const auto head = static_cast<size_t>(reinterpret_cast<const uint8_t*>(&(table[0].*firstLoaded)) -
                                          reinterpret_cast<const uint8_t*>(&table[0]));
    return {table, head, sizeof(T), static_cast<size_t>(count), {}, table, sizeof(T) * static_cast<size_t>(count), {}};
}

__attribute__((no_sanitize("coverage"))) inline void RestoreAll(const std::vector<Region>& regions)
{
    for (const Region& r : regions) r.Restore();
    if (!Region::Checking()) return;
    for (const Region& r : regions)
        if (!r.TableIntact()) __builtin_trap();
}
