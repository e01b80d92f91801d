// Requests for a state digest, in the order the input script made them.
#include "host/HostStateDigest.h"

#include "host/HostProcess.h"

#include <deque>

namespace {

std::deque<std::string> gRequests;

}  // namespace

const char* HostStateDigest_File()
{
    const char* path = HostProcess_GetEnvironment("HALCYRA_STATE_DIGEST");
    return path != nullptr && *path != '\0' ? path : nullptr;
}

void HostStateDigest_Request(const std::string& label) { gRequests.push_back(label); }

bool HostStateDigest_TakeRequest(std::string& label)
{
    if (gRequests.empty()) return false;
    label = gRequests.front();
    gRequests.pop_front();
    return true;
}

void HostStateDigest_Forget() { gRequests.clear(); }
