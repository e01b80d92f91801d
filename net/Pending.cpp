// Calls into parts of the network layer that are not built yet. Each body does
// nothing or returns the "none" value until its module replaces it.
#include "net/NetObject.h"
#include "net/TcpEndpoint.h"
#include "net/TrackerConnection.h"
#include "platform/Forbidden.h"

// Tcp_IdleTick
void Tcp_IdleTick(TcpEndpoint*) {}

// Tcp_Close
void Tcp_Close(TcpEndpoint*, bool) {}

// Tcp_Dispose: at least leaves the registry, so that closing everything ends.
void Tcp_Dispose(TcpEndpoint* endpoint) {
  Net_UnregisterObject(reinterpret_cast<NetObject*>(endpoint), kNetKindTcp);
}

// TrackerConnection_PumpAll: no connection is ever linked yet.
void TrackerConnection_PumpAll() {}

// TrackerConnection_PublishTransportHooks
void TrackerConnection_PublishTransportHooks() {}

// TrackerConnection_BeginVersionCheck: no connection can exist yet.
int32_t TrackerConnection_BeginVersionCheck(TrackerConnection*, const char*) { return kNetErrClosed; }

// TrackerConnection_PollVersion
Dictionary* TrackerConnection_PollVersion(TrackerConnection*, const char*) { return nullptr; }
