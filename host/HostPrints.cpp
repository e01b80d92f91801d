// A block's fingerprint: each 64-bit word, keyed by its place in the block,
// adds the product of its two 32-bit halves to the lane of its place's
// parity, and itself, halves swapped, to the other lane. The keys make words
// that trade places, as a sprite moved over a plain background, count
// differently. One word changed always moves the other lane by its own
// change, never zero, so that no change of a single word goes unseen; changes
// of several words are unseen only where both lanes cancel exactly, their
// keyed products against the plain words, about once in 2^64 changed blocks
// for data not built to that end: at 60 frames a second with every block of a
// 1024 x 768 frame changed, once in some hundred thousand years.
#include "host/HostPrints.h"

#include "host/HostCpu.h"

#include <array>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr int32_t kBlockWords = kHostPrintBlockBytes / 8;

// A key for each word's place in a block, one more for a short last word.
// Drawn by a split-mix generator: any well-spread constants will do.
alignas(32) constexpr std::array<uint64_t, kBlockWords + 4> kPlaceKeys = [] {
    std::array<uint64_t, kBlockWords + 4> keys{};
    uint64_t state = 0x48616C6379726121;
    for (uint64_t& key : keys) {
        state += 0x9E3779B97F4A7C15;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        key = z ^ (z >> 31);
    }
    return keys;
}();

uint64_t SwapHalves(uint64_t w) { return (w << 32) | (w >> 32); }

// Word by word, for any block: a short last one, or every block where the
// processor has no vectors of words.
HostPrint PrintWordByWord(const uint8_t* bytes, int32_t count)
{
    uint64_t lane[2] = {};
    const auto add = [&lane](int32_t place, uint64_t w) {
        const uint64_t keyed = w ^ kPlaceKeys[static_cast<size_t>(place)];
        lane[place & 1] += (keyed & 0xFFFFFFFF) * (keyed >> 32);
        lane[(place & 1) ^ 1] += SwapHalves(w);
    };
    const int32_t words = count / 8;
    for (int32_t place = 0; place < words; ++place) {
        uint64_t w = 0;
        std::memcpy(&w, bytes + 8 * place, sizeof w);
        add(place, w);
    }
    // A row of 8-bit pixels may end in part of a word: zeros fill it.
    if (count % 8 != 0) {
        uint64_t rest = 0;
        std::memcpy(&rest, bytes + 8 * words, static_cast<size_t>(count % 8));
        add(words, rest);
    }
    return HostPrint{lane[0], lane[1]};
}

#if defined(__x86_64__)
// Every x86-64 has vectors of two words, the even place in the low half: one
// pmuludq multiplies both words' halves. Two vectors a step keep the adds
// independent; a block's sums end as one vector of the two lanes, stored.
void PrintRowInPairs(const uint8_t* row, int32_t blocks, int32_t blockBytes, HostPrint* prints)
{
    const auto add = [](const uint8_t* bytes, int32_t at, __m128i& products, __m128i& words) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const __m128i key = _mm_load_si128(reinterpret_cast<const __m128i*>(&kPlaceKeys[static_cast<size_t>(at / 8)]));
        const __m128i keyed = _mm_xor_si128(w, key);
        products = _mm_add_epi64(products, _mm_mul_epu32(keyed, _mm_srli_epi64(keyed, 32)));
        words = _mm_add_epi64(words, _mm_shuffle_epi32(w, _MM_SHUFFLE(2, 3, 0, 1)));
    };
    for (int32_t block = 0; block < blocks; ++block, row += blockBytes) {
        __m128i products[2] = {_mm_setzero_si128(), _mm_setzero_si128()};
        __m128i words[2] = {_mm_setzero_si128(), _mm_setzero_si128()};
        for (int32_t at = 0; at < blockBytes; at += 32) {
            add(row, at, products[0], words[0]);
            add(row, at + 16, products[1], words[1]);
        }
        // Even lane: even places' products and odd places' words.
        const __m128i oddEven = _mm_shuffle_epi32(_mm_add_epi64(words[0], words[1]), _MM_SHUFFLE(1, 0, 3, 2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(prints + block),
                         _mm_add_epi64(_mm_add_epi64(products[0], products[1]), oddEven));
    }
}

// The same with four words a vector where the processor has them: twice the
// bytes an instruction.
__attribute__((target("avx2"))) void PrintRowInFours(const uint8_t* row, int32_t blocks, int32_t blockBytes,
                                                     HostPrint* prints)
{
    const auto add =
        [](const uint8_t* bytes, int32_t at, __m256i& products, __m256i& words) __attribute__((target("avx2")))
    {
        const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at));
        const __m256i key =
            _mm256_load_si256(reinterpret_cast<const __m256i*>(&kPlaceKeys[static_cast<size_t>(at / 8)]));
        const __m256i keyed = _mm256_xor_si256(w, key);
        products = _mm256_add_epi64(products, _mm256_mul_epu32(keyed, _mm256_srli_epi64(keyed, 32)));
        words = _mm256_add_epi64(words, _mm256_shuffle_epi32(w, _MM_SHUFFLE(2, 3, 0, 1)));
    };
    for (int32_t block = 0; block < blocks; ++block, row += blockBytes) {
        __m256i products[2] = {_mm256_setzero_si256(), _mm256_setzero_si256()};
        __m256i words[2] = {_mm256_setzero_si256(), _mm256_setzero_si256()};
        for (int32_t at = 0; at < blockBytes; at += 64) {
            add(row, at, products[0], words[0]);
            add(row, at + 32, products[1], words[1]);
        }
        const __m256i product = _mm256_add_epi64(products[0], products[1]);
        const __m256i word = _mm256_add_epi64(words[0], words[1]);
        // Places 2 and 3 of each four onto 0 and 1.
        const __m128i product2 = _mm_add_epi64(_mm256_castsi256_si128(product), _mm256_extracti128_si256(product, 1));
        const __m128i word2 = _mm_add_epi64(_mm256_castsi256_si128(word), _mm256_extracti128_si256(word, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(prints + block),
                         _mm_add_epi64(product2, _mm_shuffle_epi32(word2, _MM_SHUFFLE(1, 0, 3, 2))));
    }
}

using PrintRow = void (*)(const uint8_t* row, int32_t blocks, int32_t blockBytes, HostPrint* prints);

#else
void PrintRowWordByWord(const uint8_t* row, int32_t blocks, int32_t blockBytes, HostPrint* prints)
{
    for (int32_t block = 0; block < blocks; ++block)
        prints[block] = PrintWordByWord(row + block * blockBytes, blockBytes);
}
#endif

}  // namespace

void HostPrints_Row(const uint8_t* row, int32_t bytes, int32_t blockBytes, HostPrint* prints)
{
#if defined(__x86_64__)
    const PrintRow print = HostCpu_HasWideVectors() ? PrintRowInFours : PrintRowInPairs;
#else
    const auto print = PrintRowWordByWord;
#endif
    const int32_t blocks = bytes / blockBytes;
    print(row, blocks, blockBytes, prints);
    if (blocks * blockBytes < bytes)
        prints[blocks] = PrintWordByWord(row + blocks * blockBytes, bytes - blocks * blockBytes);
}
