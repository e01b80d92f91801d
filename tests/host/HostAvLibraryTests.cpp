#include <gtest/gtest.h>

#include <string>

#include "host/HostAvLibrary.h"

namespace {

// What HostAv_Load gave for a set of library files, and the lines it wrote.
struct Loaded {
    bool found;
    std::string log;
};

Loaded Load(const HostAvNames& names)
{
    HostAvLibrary table{};
    testing::internal::CaptureStderr();
    const bool found = HostAv_Load(names, table);
    return {found, testing::internal::GetCapturedStderr()};
}

TEST(HostAvLibrary, TheHeadersLibrariesAreLoadedOnceForEveryCaller)
{
    const Loaded loaded = Load(kHostAvNames);
    EXPECT_TRUE(loaded.found);
    EXPECT_EQ(loaded.log, "");
    const HostAvLibrary* library = HostAv_Library();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(HostAv_Library(), library);
    // The table works: a decoder is found through it.
    EXPECT_NE(library->avcodec_find_decoder(AV_CODEC_ID_MACE3), nullptr);
}

TEST(HostAvLibrary, AMissingLibraryOrFunctionFailsTheLoadWithOneLineNamingIt)
{
    struct Case {
        HostAvPart part;
        const char* file;  // put in the part's place
        std::string line;
    };
    // The codec functions asked of the utility library: it loads, but has
    // none of them.
    const Case cases[] = {
        {kAvUtil, "libhalcyra-absent.so.1", "codec library libhalcyra-absent.so.1 cannot be loaded"},
        {kAvScale, "libhalcyra-absent.so.1", "codec library libhalcyra-absent.so.1 cannot be loaded"},
        {kAvCodec, kHostAvNames[kAvUtil],
         std::string("codec library ") + kHostAvNames[kAvUtil] + " has no function av_packet_alloc\n"},
    };
    for (const Case& c : cases) {
        HostAvNames names = kHostAvNames;
        names[c.part] = c.file;
        const Loaded loaded = Load(names);
        EXPECT_FALSE(loaded.found) << c.file;
        EXPECT_EQ(loaded.log.rfind(c.line, 0), 0u) << loaded.log;
        EXPECT_EQ(std::count(loaded.log.begin(), loaded.log.end(), '\n'), 1) << loaded.log;
    }
}

}  // namespace
