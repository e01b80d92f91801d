/*
 * Brings the network up by registering an idle hook and a shut-down hook with the platform and
 * recording in ActiveNetworkFamilies which families can be opened. The idle hook ticks the
 * registered objects kind by kind; the shut-down hook empties the registries, joins resolver
 * threads that have finished and clears the mask. Questions about interfaces and local addresses
 * stand apart from that state: they ask the host afresh at each call.
 */
#include "net/Network.h"

#include "host/HostSockets.h"
#include "net/NetObject.h"
#include "net/Resolver.h"
#include "net/TcpEndpoint.h"
#include "net/UdpEndpoint.h"
#include "platform/PlatformCore.h"
#include "platform/Threads.h"
#include "platform/Forbidden.h"

uint32_t ActiveNetworkFamilies = 0;

namespace {

constexpr int32_t kMaxInterfaces = 64;

void TickResolver(NetObject* object) { Resolver_IdleTick(reinterpret_cast<Resolver*>(object)); }
void TickUdp(NetObject* object) { Udp_IdleTick(reinterpret_cast<UdpEndpoint*>(object)); }
void TickTcp(NetObject* object) { Tcp_IdleTick(reinterpret_cast<TcpEndpoint*>(object)); }

// A full array leaves count as it is, so callers can go on offering addresses without checking for
// room.
int32_t Store(NetAddress* addresses, int32_t capacity, int32_t count, uint32_t ipv4)
{
    if (count >= capacity) return count;
    NetAddress_SetIPv4(&addresses[count], 0, ipv4);
    return count + 1;
}

// Up interfaces with a non-zero IPv4 address: real ones first, then loopback.
int32_t StoreInterfaceAddresses(NetAddress* addresses, int32_t capacity)
{
    HostInterface interfaces[kMaxInterfaces];
    const int32_t found = HostNet_ListInterfaces(interfaces, kMaxInterfaces);
    int32_t count = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t i = 0; i < found; ++i) {
            const HostInterface& entry = interfaces[i];
            if (!entry.up || !entry.isIPv4 || entry.ipv4 == 0 || entry.loopback != (pass == 1)) continue;
            count = Store(addresses, capacity, count, entry.ipv4);
        }
    }
    return count;
}

// The machine's name looked up, then loopback; failing that the address a
// datagram to 128.0.0.1 would leave from.
int32_t StoreNamedAddresses(NetAddress* addresses, int32_t capacity)
{
    const uint32_t loopback = Net_HostToNet32(0x7F000001);
    char name[256];
    uint32_t found[16];
    int32_t count = 0;
    // No host name counts as no answers, which leads to the route question below. When that gives
    // nothing either, the result is 0 and not even loopback is stored.
    const int32_t answers = HostNet_GetHostName(name, sizeof name) ? HostNet_LookupIPv4(name, found, 16) : 0;
    if (answers > 0) {
        for (int32_t i = 0; i < answers; ++i) count = Store(addresses, capacity, count, found[i]);
        return Store(addresses, capacity, count, loopback);
    }
    uint32_t source = 0;
    if (HostNet_RouteSourceAddress(Net_HostToNet32(0x80000001), Net_HostToNet16(7), &source) && source != 0) {
        count = Store(addresses, capacity, count, source);
        count = Store(addresses, capacity, count, loopback);
    }
    return count;
}

}  // namespace

bool Network_CanOpenFamily(int32_t family) { return family == 0 && HostNet_CanOpenUdp(); }

int32_t Network_Open(int32_t familyMask)
{
    if (!Platform_IsOpen()) {
        const int32_t result = Platform_Open();
        if (result != 0) return result;
    }
    // The socket library needs no start-up here; only the hooks are registered.
    Platform_AddShutdownHook(Network_ShutdownHook);
    // Both hooks are registered before the families are tried, so they stay in place when an error
    // is returned below.
    Platform_AddIdleHook(Network_IdleHook);
    const uint32_t requested = static_cast<uint32_t>(familyMask);
    // A mask of -1 has become 32 set bits, so each family is tried; one already active is not
    // probed again.
    for (int32_t bit = 0; bit < 32; ++bit) {
        if ((requested >> bit & 1) == 0 || Platform_TestBit(ActiveNetworkFamilies, bit)) continue;
        if (Network_CanOpenFamily(bit)) Platform_AtomicSetBit(&ActiveNetworkFamilies, bit);
    }
    if (ActiveNetworkFamilies == 0) return kNetErrStackUnavailable;
    // Mask 3 ends here when IPv4 works: bit 1 cannot be opened, so 3 is compared with 1. Bit 0
    // stays set all the same, since nothing is undone on failure.
    if (familyMask != -1 && requested != ActiveNetworkFamilies) return kNetErrStackUnavailable;
    return 0;
}

bool Network_HasUsableInterface(const HostInterface* interfaces, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (interfaces[i].up && !interfaces[i].loopback && interfaces[i].isIPv4) return true;
    }
    return false;
}

bool IsNetworkStackActive(int16_t mode)
{
    if (mode != 0) return false;
    HostInterface interfaces[kMaxInterfaces];
    const int32_t found = HostNet_ListInterfaces(interfaces, kMaxInterfaces);
    return Network_HasUsableInterface(interfaces, found);
}

int32_t Network_GetLocalAddresses(int16_t family, NetAddress* addresses, int32_t capacity)
{
    for (int32_t i = 0; i < capacity; ++i) NetAddress_Clear(&addresses[i]);
    if (family != 0 || capacity <= 0) return 0;
    const int32_t count = StoreInterfaceAddresses(addresses, capacity);
    return count > 0 ? count : StoreNamedAddresses(addresses, capacity);
}

void Network_IdleHook()
{
    Net_TickRegistry(kNetKindResolver, TickResolver);
    Net_TickRegistry(kNetKindUdp, TickUdp);
    Net_TickRegistry(kNetKindTcp, TickTcp);
}

// Each round asks for the first object again instead of following next, since the disposed record
// may be gone. The loops end because disposing takes the object out of its registry; a dispose
// that did not would hang the shut-down.
void Network_CloseAll()
{
    while (NetObject* object = Net_FirstObject(kNetKindResolver)) {
        auto* resolver = reinterpret_cast<Resolver*>(object);
        Resolver_Stop(resolver);
        Resolver_Dispose(resolver);
    }
    while (NetObject* object = Net_FirstObject(kNetKindUdp)) {
        auto* endpoint = reinterpret_cast<UdpEndpoint*>(object);
        Udp_Close(endpoint);
        Udp_Dispose(endpoint);
    }
    while (NetObject* object = Net_FirstObject(kNetKindTcp)) {
        auto* endpoint = reinterpret_cast<TcpEndpoint*>(object);
        Tcp_Close(endpoint, false);
        Tcp_Dispose(endpoint);
    }
}

void Network_ShutdownHook()
{
    Network_CloseAll();
    // Closing comes first, as stopping a resolver can add a worker to the abandoned list. One
    // whose look-up still runs is left there, not waited for.
    Resolver_ReapFinished();
    ActiveNetworkFamilies = 0;
}

int32_t Network_LastError() { return HostSocket_LastErrorNumber(); }
