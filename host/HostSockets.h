// IPv4 sockets of the host, for the network layer. Addresses cross this header
// as raw socket-address bytes with their length (the layout the network layer's
// NetAddress keeps). Every socket carries a wake-up descriptor, so that a thread
// blocked in a send or receive can be released before the socket is closed.
#pragma once
#include <cstddef>
#include <cstdint>

struct HostSocket;

// Why the last socket call of the calling thread failed.
enum class HostSocketError : int32_t {
    None = 0,
    Interrupted,      // HostSocket_Interrupt released the call, or a signal did
    InvalidArgument,  // e.g. the socket is not bound yet
    NotSocket,
    ConnectionReset,
    MessageTooLong,  // a datagram was longer than the buffer; it is dropped
    Other,
    // Stream sockets only.
    ConnectionRefused,
    ConnectionAborted,
    TimedOut,
};
HostSocketError HostSocket_LastError();
// The system's error number of the calling thread's last failed socket call.
int32_t HostSocket_LastErrorNumber();

// A new IPv4 datagram socket (not inherited by child processes), or null.
HostSocket* HostSocket_OpenUdp();
// Only once no other thread is inside a call on the socket.
void HostSocket_Close(HostSocket* socket);
// Any thread: releases every call blocked on the socket now or later with
// HostSocketError::Interrupted. Cannot be undone; the socket is then only closed.
void HostSocket_Interrupt(HostSocket* socket);

bool HostSocket_SetReuseAddress(HostSocket* socket);
bool HostSocket_Bind(HostSocket* socket, const uint8_t* address, uint32_t length);
// *length: the capacity in, the bytes written out.
bool HostSocket_GetLocalAddress(HostSocket* socket, uint8_t* address, uint32_t* length);
bool HostSocket_GetTimeToLive(HostSocket* socket, int32_t* value);
bool HostSocket_SetTimeToLive(HostSocket* socket, int32_t value);

// Sends one datagram, waiting while the system's buffer is full: the bytes sent,
// or -1.
int32_t HostSocket_SendTo(HostSocket* socket, const uint8_t* data, uint32_t length, const uint8_t* address,
                          uint32_t addressLength);
// Waits for one datagram: its length (0 for an empty one), or -1. A datagram
// longer than capacity fails with MessageTooLong. *addressLength: the capacity
// in, the sender's address length out.
int32_t HostSocket_ReceiveFrom(HostSocket* socket, uint8_t* data, uint32_t capacity, uint8_t* address,
                               uint32_t* addressLength);
// Makes the socket learn the time-to-live with which each datagram arrived.
bool HostSocket_ReportTimeToLive(HostSocket* socket);
// HostSocket_ReceiveFrom that also gives that time-to-live (-1 when the socket
// does not report it).
int32_t HostSocket_ReceiveFromWithTimeToLive(HostSocket* socket, uint8_t* data, uint32_t capacity, uint8_t* address,
                                             uint32_t* addressLength, int32_t* timeToLive);

// --- Stream sockets. The same wake-up rules hold: every wait below also ends
// when the socket is interrupted.

// A new IPv4 stream socket (not inherited), or null.
HostSocket* HostSocket_OpenTcp();
// Connects without ever blocking past the deadline: the attempt is made
// non-blocking and waited for with poll, so that interrupting the socket or the
// time-out abandons it (closing a socket does not abort a blocking connect
// here). timeoutMs < 0 waits for as long as the system tries. Errors:
// ConnectionRefused, TimedOut, Interrupted, Other.
bool HostSocket_Connect(HostSocket* socket, const uint8_t* address, uint32_t length, int32_t timeoutMs);
// Sends every byte, however many calls the system needs for them: true only
// when all were sent.
bool HostSocket_SendAll(HostSocket* socket, const uint8_t* data, uint32_t length);
// Waits for stream bytes: the count read (at most capacity), 0 when the peer
// closed its side, or -1 (ConnectionReset, ConnectionAborted, Interrupted, ...).
int32_t HostSocket_Receive(HostSocket* socket, uint8_t* data, uint32_t capacity);
bool HostSocket_ShutdownSend(HostSocket* socket);
// on with seconds 0 makes the close abortive.
bool HostSocket_SetLinger(HostSocket* socket, bool on, int32_t seconds);
bool HostSocket_Listen(HostSocket* socket, int32_t backlog);
// Waits for one incoming connection: its socket, or null. *addressLength: the
// capacity in, the peer's address length out.
HostSocket* HostSocket_Accept(HostSocket* socket, uint8_t* address, uint32_t* addressLength);

// Whether an IPv4 datagram socket can be made at all.
bool HostNet_CanOpenUdp();

// One network interface with an IPv4 address (interfaces of other families are
// listed with isIPv4 false).
struct HostInterface {
    bool up;
    bool loopback;
    bool isIPv4;
    uint32_t ipv4;  // network byte order
};
// Fills at most capacity entries; gives the number filled, or -1 when the list
// cannot be read.
int32_t HostNet_ListInterfaces(HostInterface* interfaces, int32_t capacity);

// The machine's host name; false when it cannot be read.
bool HostNet_GetHostName(char* name, size_t capacity);
// Forward look-up, IPv4 answers only ("localhost" never answers with IPv6).
// Blocks for as long as the system's resolver takes. Fills at most capacity
// addresses (network byte order); gives the number found.
int32_t HostNet_LookupIPv4(const char* name, uint32_t* addresses, int32_t capacity);
// Reverse look-up of an IPv4 address (network byte order): the host's name;
// false when it has none.
bool HostNet_LookupName(uint32_t ipv4, char* name, size_t capacity);
// The local address the system would send from to reach ipv4:port (network
// byte order), found without sending anything; false when none.
bool HostNet_RouteSourceAddress(uint32_t ipv4, uint16_t port, uint32_t* source);
