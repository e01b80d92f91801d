// The tracker connection protocol, as far as the version check reaches it.
#pragma once
#include <cstdint>

// Runs TrackerConnection_Pump for every linked tracker connection.
void TrackerConnection_PumpAll();
// Publishes the four transport hooks through which other code hands the
// tracker client its traffic.
void TrackerConnection_PublishTransportHooks();

struct Dictionary;
struct TrackerConnection;

// The version check over a tracker connection.
int32_t TrackerConnection_BeginVersionCheck(TrackerConnection* connection, const char* product);
Dictionary* TrackerConnection_PollVersion(TrackerConnection* connection, const char* product);
