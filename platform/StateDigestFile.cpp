/*
 * Appends records built by an installed callback to the file the host names, either directly or by
 * draining the host's queued requests, one record per label.
 */
#include "platform/StateDigestFile.h"

#include "host/HostFiles.h"
#include "host/HostStateDigest.h"

#include <cstdio>

#include "platform/Forbidden.h"

namespace {

StateDigestProc gProc = nullptr;

}  // namespace

void SetStateDigestProc(StateDigestProc proc) { gProc = proc; }

void WriteRequestedStateDigests()
{
    std::string label;
    while (HostStateDigest_TakeRequest(label)) WriteStateDigest(label.c_str());
}

void WriteStateDigest(const char* label)
{
    const char* path = HostStateDigest_File();
    if (path == nullptr || gProc == nullptr) return;
    // The callback's text already ends its last line, so this extra line end makes the blank line
    // between records.
    const std::string record = gProc(label) + "\n";
    std::FILE* file = HostFiles_OpenFile(path, "a");
    if (file == nullptr) {
        std::fprintf(stderr, "state digest %s cannot be written\n", path);
        return;
    }
    std::fwrite(record.data(), 1, record.size(), file);
    std::fclose(file);
}
