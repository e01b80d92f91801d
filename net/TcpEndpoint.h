// A TCP endpoint: one IPv4 stream socket with a connect-and-send thread that
// makes the outgoing connection and drains a send queue, and an
// accept-and-receive thread that reads the stream into the owner's buffers
// (NetStreamBuffer). Same pattern and threading rules as the UDP endpoint: the
// owner never touches the socket, buffers circulate through the owner's queues
// and the endpoint never allocates one.
#pragma once
#include <atomic>
#include <cstdint>

#include "net/EndpointCore.h"
#include "net/NetAddress.h"
#include "net/NetBuffer.h"
#include "net/NetObject.h"

struct HostSocket;

struct TcpEndpoint {
    // kind 3; queues[] are the sent queue, the free pool, the received queue and
    // a fourth queue the endpoint only keeps for its owner.
    NetObject head;
    EndpointCore core;
    NetAddress localAddress;
    NetAddress remoteAddress;
    std::atomic<int16_t> connectResult;  // of the last connection attempt
    NetWake connectDone;                 // auto-reset: signalled when a connection attempt ends
    HostSocket* acceptedSocket;          // accepted while listening, not yet taken over
    NetAddress acceptedPeer;
    std::atomic<bool> shutdownSendRequested;
};

// Null when memory, the lock, the send queue or a thread cannot be made.
TcpEndpoint* Tcp_Create(void* eventTarget, NetEventRoutine eventRoutine, LockedQueue* sentQueue, LockedQueue* freePool,
                        LockedQueue* receivedQueue, LockedQueue* fourthQueue);
// Starts connecting to remote from local (or any address, port 0). waitMs 0
// returns at once (event 16 or 18 tells the outcome); else waits that long:
// 0, -7102 no socket, -7103 bind failed, -7008 timed out (the attempt is
// abandoned), -7100 waiting failed, or the attempt's result (-7110 refused,
// -7105 other, -7008 interrupted).
int32_t Tcp_Connect(TcpEndpoint* endpoint, const NetAddress* local, const NetAddress* remote, uint32_t waitMs);
// Puts the endpoint into the accepting state on local (in/out: the bound
// address comes back): 0, -7102, -7103 or -7100. Event 15 tells of each
// incoming connection; Tcp_TakeAccepted takes or refuses it.
int32_t Tcp_Listen(TcpEndpoint* endpoint, NetAddress* local);
// Takes the buffer in every case: 0, or -7109 when the endpoint is closed or
// failed (the buffer then goes to the sent queue with event 10).
int32_t Tcp_Send(TcpEndpoint* endpoint, NetStreamBuffer* buffer);
// target null refuses the waiting connection; the accepting endpoint itself
// takes it over; another endpoint gets it while this one accepts again.
int32_t Tcp_TakeAccepted(TcpEndpoint* endpoint, TcpEndpoint* target);
int32_t Tcp_GetAddresses(TcpEndpoint* endpoint, NetAddress* local, NetAddress* remote);
// Asks the send thread to shut down the sending side once the queue is sent.
void Tcp_ShutdownSend(TcpEndpoint* endpoint);
// linger: let unsent data go for up to 5 seconds; else an abortive close.
void Tcp_Close(TcpEndpoint* endpoint, bool linger);
void Tcp_Dispose(TcpEndpoint* endpoint);
void Tcp_IdleTick(TcpEndpoint* endpoint);
// Sets state 6, 8 or 0 for the events 17, 18 and 19 under the global lock and
// raises the event; other codes do nothing.
void Tcp_SetState(TcpEndpoint* endpoint, int16_t event);
