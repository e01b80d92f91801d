// Host-name look-ups on a worker thread: a resolver takes requests (a host name
// with an optional port, or an address to be named) and delivers the answers to
// its owner's result queue. Dotted IPv4 texts are answered at once.
#pragma once
#include <atomic>
#include <cstdint>

#include "net/NetAddress.h"
#include "net/NetObject.h"

struct ResolverWorker;

// Laid out like the head of a datagram NetBuffer.
struct ResolveRequest {
    QueueLink link;
    uint32_t reserved[3];
    NetAddress address;  // the answer, or the address to be named
    char name[256];      // "host[:port]" (also ',' or ' '); empty for a reverse look-up
};

struct Resolver {
    // kind 1; queues[0] is the result queue, queues[1] the spare queue.
    NetObject head;
    int32_t maxAddresses;  // always 1 in this program
    int32_t pendingCount;  // atomic
    bool started;
    LockedQueue requestQueue;
    // The thread and everything it touches; it outlives a resolver whose stop
    // left a look-up running.
    ResolverWorker* worker;
};

enum : int32_t {
    kResolverResultQueue = 0,
    kResolverSpareQueue = 1,
};

// text: at most 255 characters. Waits at most 10 seconds (the idle hooks run
// meanwhile): 0 with the address, -7108 when nothing was found in time, or
// -7004 / a start-up code.
int32_t Net_ResolveAddress(const char* text, NetAddress* address);
// "a.b.c.d" optionally followed by ' ', ',' or ':' and a port of 1-5 digits up
// to 65535: true with the address set, else false with it cleared.
bool Net_ParseDottedAddress(NetAddress* address, const char* text);

Resolver* Resolver_Create(void* eventTarget, NetEventRoutine eventRoutine, LockedQueue* resultQueue,
                          LockedQueue* spareQueue);
// 0, or -7004.
int32_t Resolver_Start(Resolver* resolver);
int32_t Resolver_Submit(Resolver* resolver, ResolveRequest* request);
// Never waits for a system look-up in progress: that request is handed back
// unanswered and the thread ends by itself once the look-up returns.
void Resolver_Stop(Resolver* resolver);
void Resolver_Dispose(Resolver* resolver);
void Resolver_IdleTick(Resolver* resolver);

// The system look-ups the worker makes; tests put slow or failing ones in their
// place (null restores the system's). Forward: the number of addresses found.
struct ResolverLookups {
    int32_t (*forward)(const char* name, uint32_t* addresses, int32_t capacity);
    bool (*reverse)(uint32_t ipv4, char* name, uint32_t capacity);
};
void Resolver_SetLookups(const ResolverLookups* lookups);
// Joins the threads of stopped resolvers whose look-up has since returned; true
// when none is left running.
bool Resolver_ReapFinished();
