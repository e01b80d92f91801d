// Starting the network for the program, the periodic work of every network
// object, closing everything at shut-down, and what the machine's interfaces
// and addresses are.
#pragma once
#include <cstdint>

#include "net/NetAddress.h"

struct HostInterface;

// Bit 0: IPv4 datagrams; bit 1: AppleTalk datagrams (never usable here).
extern uint32_t ActiveNetworkFamilies;

// familyMask: the families wanted, or -1 for whatever is available. 0, or -7101.
int32_t Network_Open(int32_t familyMask);
// mode 0: whether an interface is up, not loopback, and has an IPv4 address;
// mode 1 (AppleTalk) and any other: false. Never fails otherwise.
bool IsNetworkStackActive(int16_t mode);
// The same answer for a given interface list (the test seam of mode 0).
bool Network_HasUsableInterface(const HostInterface* interfaces, int32_t count);
// Local IPv4 addresses with port 0, real ones first, then loopback, at most
// capacity of them (all capacity entries are cleared first). Family other than
// 0: none. Gives the number stored.
int32_t Network_GetLocalAddresses(int16_t family, NetAddress* addresses, int32_t capacity);
// Whether a datagram socket of the family (0 IPv4, 1 AppleTalk) can be made.
bool Network_CanOpenFamily(int32_t family);
// Platform idle hook: ticks every resolver, then every UDP endpoint, then every
// TCP endpoint.
void Network_IdleHook();
// Platform shut-down hook: closes everything and forgets the active families.
void Network_ShutdownHook();
// Stops and disposes every resolver, closes and disposes every endpoint.
void Network_CloseAll();
// The calling thread's last socket error number.
int32_t Network_LastError();
