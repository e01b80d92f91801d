// The section table and the report.
#include "game/flow/Profiler.h"

#include <cstdio>
#include <cstring>

#include "platform/Files.h"
#include "platform/PlatformCore.h"
#include "platform/Forbidden.h"

namespace {

constexpr size_t kNameSize = 32;
constexpr int kNameColumn = 32;

struct ProfileSection {
    char name[kNameSize] = {};
    uint64_t start = 0;  // microseconds of the last ProfileBegin
    uint32_t passes = 0;
    uint32_t total = 0;  // whole milliseconds
    int16_t parent = -1;
    bool visited = false;  // only while the report is written
};

ProfileSection gSections[kProfileSectionCount];
// The section running now, or -1 for none; ProfileBegin takes it as the parent of a section that
// has none.
int16_t gCurrent = -1;

bool IsSection(int16_t section) { return section >= 0 && section < kProfileSectionCount; }

// 0.0 where the divisor is 0: a section begun but never ended has no passes,
// and a parent made of passes under a millisecond each has a total of 0.
double Ratio(double dividend, double divisor) { return divisor == 0 ? 0.0 : dividend / divisor; }

void WriteSection(std::FILE* file, int16_t index, int depth)
{
    ProfileSection& section = gSections[index];
    const int indent = 2 * depth;
    const int nameLength = static_cast<int>(std::strlen(section.name));
    // Keeps the figures in one column: a name of 5 characters at depth 1 gets 32 - 2 - 5 = 25
    // spaces. A long name can make this negative, which printf would take as a left-justified
    // width, so 0 is used instead.
    const int padding = kNameColumn - indent - nameLength;
    std::fprintf(file, "%*s%s:%*s", indent, "", section.name, padding > 0 ? padding : 0, "");
    std::fprintf(file, " %8i iterations  %8i ms  %8.1f ms average", static_cast<int32_t>(section.passes),
                 static_cast<int32_t>(section.total), Ratio(section.total, section.passes));
    if (section.parent >= 0) {
        std::fprintf(file, "%*s(%.1f%%)", indent + 2, "",
                     Ratio(section.total * 100.0, gSections[section.parent].total));
    }
    std::fputs("\n", file);
    // Marked before the children are visited, so parents that lead back to this section can't make
    // the recursion endless.
    section.visited = true;
    for (int16_t child = 0; child < kProfileSectionCount; ++child) {
        if (!gSections[child].visited && gSections[child].parent == index) WriteSection(file, child, depth + 1);
    }
}

}  // namespace

void ProfileNameSection(int16_t section, const char* name)
{
    if (!IsSection(section)) return;
    char* copy = gSections[section].name;
    std::memset(copy, 0, kNameSize);
    // strncpy adds no terminator to a name that fills its limit; the cleared last byte provides
    // it.
    if (name != nullptr) std::strncpy(copy, name, kNameSize - 1);
}

void ProfileReset()
{
    // Names go too, so sections must be named after a reset.
    for (ProfileSection& section : gSections) section = ProfileSection{};
    gCurrent = -1;
}

void ProfileBegin(int16_t section)
{
    if (!IsSection(section)) return;
    ProfileSection& s = gSections[section];
    s.start = Platform_Microseconds();
    // The parent is taken before gCurrent changes; the other way round, the section would become
    // its own parent.
    if (gCurrent >= 0 && s.parent < 0) s.parent = gCurrent;
    gCurrent = section;
}

void ProfileEnd(int16_t section)
{
    if (!IsSection(section)) return;
    ProfileSection& s = gSections[section];
    const auto elapsed = static_cast<int64_t>(Platform_Microseconds() - s.start);
    // Each pass is cut to whole milliseconds before it is added: 1900 microseconds add 1, and 999
    // add 0 but still count as a pass.
    s.total += static_cast<uint32_t>(elapsed / 1000);
    ++s.passes;
    if (gCurrent == section) gCurrent = s.parent;
}

void ProfileReport(const char* fileName)
{
    // The report is only written where the user has made the file.
    std::FILE* file = OpenPrefixedFile(fileName, "r");
    // Opening for reading is the test, since mode "w" would create a missing file.
    if (file == nullptr) return;
    std::fclose(file);
    file = OpenPrefixedFile(fileName, "w");
    if (file == nullptr) return;
    std::fputs("Profile report:\n\n", file);
    // Clears the marks of an earlier report, which would otherwise hide its sections from this
    // one.
    for (ProfileSection& section : gSections) section.visited = false;
    for (int16_t index = 0; index < kProfileSectionCount; ++index) {
        if (gSections[index].passes > 0 && !gSections[index].visited) WriteSection(file, index, 0);
    }
    std::fclose(file);
}
