// Marks every entry of a record's index array as naming nothing (-1), the
// empty value of a link, a defence or a slot list. Game thread only.
#pragma once

#include <algorithm>
#include <cstddef>

template <typename T, size_t N>
void FillNone(T (&array)[N])
{
    std::fill(array, array + N, T{-1});
}
