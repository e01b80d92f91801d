// The network's address record: a socket address of up to 256 bytes with its
// length, copied by value. IPv4 addresses have the system's socket-address
// layout: 16-bit family 2, then port and address in network byte order, then 8
// zero bytes.
#pragma once
#include <cstdint>

constexpr uint16_t kNetFamilyNone = 0;
constexpr uint16_t kNetFamilyIPv4 = 2;
constexpr uint16_t kNetFamilyAppleTalk = 0x100;
constexpr uint32_t kNetAddressCapacity = 256;
constexpr uint32_t kNetIPv4AddressLength = 16;

struct NetAddress {
    uint32_t length;  // meaningful bytes of address, at most 256
    uint8_t address[kNetAddressCapacity];
};

void NetAddress_Clear(NetAddress* address);
// port and ipv4 are already in network byte order.
void NetAddress_SetIPv4(NetAddress* address, uint16_t port, uint32_t ipv4);
// Either output may be null; both are in network byte order. No family check.
void NetAddress_GetIPv4(const NetAddress* address, uint16_t* port, uint32_t* ipv4);
void NetAddress_Copy(NetAddress* destination, const NetAddress* source);
bool NetAddress_Equal(const NetAddress* a, const NetAddress* b);
bool NetAddress_IsEmpty(const NetAddress* address);
bool NetAddress_IsAppleTalk(const NetAddress* address);
// The family word with bits 4-7 ignored, as every comparison sees it.
uint16_t NetAddress_Family(const NetAddress* address);
// "a.b.c.d[:port]" or the AppleTalk form "NNNN.nn[:ss]"; other families leave
// text untouched. text needs 22 bytes.
void NetAddress_ToText(const NetAddress* address, char* text);

// Network byte order of 16- and 32-bit values, whatever the host's order.
uint16_t Net_HostToNet16(uint16_t value);
uint32_t Net_HostToNet32(uint32_t value);
inline uint16_t Net_NetToHost16(uint16_t value) { return Net_HostToNet16(value); }
inline uint32_t Net_NetToHost32(uint32_t value) { return Net_HostToNet32(value); }
