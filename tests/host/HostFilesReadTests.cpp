/*
 * Writes a patterned file, reads parts of it through HostFiles_ReadSpansAt into separate buffers,
 * and compares the joined buffers with the same stretch of the pattern.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/HostFiles.h"
#include "tests/support/UniqueTag.h"

namespace {

namespace fs = std::filesystem;

// A scattered read fills its spans in order from the position, however many
// spans a call takes, whatever their sizes, and stops at the end of the file.
TEST(HostFilesRead, SpansFillInOrderUpToTheEndOfTheFile)
{
    const fs::path path = fs::temp_directory_path() / ("read-spans-" + UniqueTag());
    std::string file(20000, '\0');
    // The shifted term keeps the pattern from repeating every 256 bytes: byte 0 is 0 but byte 256
    // is 1, so data read from the wrong block is noticed.
    for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<char>(i * 13 + (i >> 8));
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    std::FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);

    // The fourth case asks for 16 bytes from 19990 in a file of 20000, so 10 are read.
    const struct {
        const char* what;
        uint64_t position;
        std::vector<size_t> sizes;
        size_t read;
    } cases[] = {
        {"one span", 5, {100}, 100},
        {"empty spans among others", 0, {0, 3, 0, 0, 7, 0}, 10},
        {"more spans than one call takes", 11, std::vector<size_t>(3 * IOV_MAX + 5, 4), (3 * IOV_MAX + 5) * 4},
        {"spans past the end of the file", 19990, {4, 4, 4, 4}, 10},
        {"from the end of the file", 20000, {4}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> buffers;
        std::vector<HostReadSpan> spans;
        for (size_t size : c.sizes) buffers.emplace_back(size, '?');
        // Spans are taken in a second loop, since growing the vector can move the strings and
        // leave earlier pointers dangling.
        for (std::string& buffer : buffers) spans.push_back({buffer.data(), buffer.size()});
        ASSERT_EQ(HostFiles_ReadSpansAt(in, c.position, spans.data(), spans.size()), c.read);
        std::string got;
        for (const std::string& buffer : buffers) got += buffer;
        EXPECT_EQ(got.substr(0, c.read), file.substr(c.position, c.read));
        // Bytes past the count must still hold the filler.
        EXPECT_EQ(got.find_first_not_of('?', c.read), std::string::npos) << "nothing past what was read";
    }
    EXPECT_EQ(std::ftell(in), 0) << "the stream did not move";
    std::fclose(in);
    fs::remove(path);
}

}  // namespace
