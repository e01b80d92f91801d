// The game loop's section profiler: code brackets a stretch with ProfileBegin
// and ProfileEnd on a section number; each section sums its passes and whole
// milliseconds, and learns its parent from the section running when it is
// first begun. ProfileReport writes the tree of sections.
//
// Time comes from Platform_Microseconds, so tests drive it with the manual
// clock. A section outside 0..63 is ignored by every call. Game thread only.
#pragma once

#include <cstdint>

constexpr int16_t kProfileSectionCount = 64;

// Copies at most 31 characters of the name.
void ProfileNameSection(int16_t section, const char* name);
// Empties every name and clears the timing: no passes, no parents, no
// section running.
void ProfileReset();
// The section that runs becomes this one's parent, unless it has one already;
// this one runs from here.
void ProfileBegin(int16_t section);
// Adds the whole milliseconds since the section's ProfileBegin and one pass;
// the section's parent runs again when this section was the one running.
void ProfileEnd(int16_t section);
// Writes the report to the file, relative to the current folder, only when
// the file already exists. Each line holds a section's passes, total and
// average, and under a parent the share of the parent's total; a share or an
// average that would divide by 0 is written as 0.0.
void ProfileReport(const char* fileName);
