// Framed messages over endpoints. A framed stream sits between a TCP endpoint
// and its owner: it takes the endpoint's events, cuts the received bytes into
// messages by a framing rule and hands each whole message to the owner in an
// output queue with event 12 (channel 1) or 13 (channel 2). Net_SendMessage is
// the sending side for either kind of endpoint.
//
// Extraction runs on the receive thread (events 12, 13, 14, 17, 18, 19) and on
// the game thread (idle tick): every extraction holds the platform global lock,
// so the two never edit the collecting buffers at once.
#pragma once
#include <cstdint>

#include "net/NetBuffer.h"
#include "net/NetObject.h"
#include "platform/PlatformHandle.h"

struct TcpEndpoint;

// A framing routine: the length of the next message at the start of the
// buffer's bytes (at least 1). A length above the buffer's capacity is a
// framing error: the message can never fit, and the stream is ended.
using FramingRoutine = uint32_t (*)(intptr_t context, void* target, const NetStreamBuffer* buffer, int32_t channel);

// Framing rule codes; any other rule is a routine.
enum : intptr_t {
    kFrameWholeBuffer = 0,
    kFrameLine = -1,       // up to and including CR, LF or CR LF
    kFrameCrLfLine = -2,   // up to and including CR LF
    kFrameZeroEnded = -3,  // up to and including a zero byte
    kFrameWholeBuffer2 = -4,
    kFrameLengthPrefix = -5,  // 32-bit little-endian length counting itself
};

// The flags bits.
enum : int32_t {
    kFramedWaitingForBuffer = 0,
    kFramedPeerClosedHeld = 1,
    kFramedResetHeld = 2,
    kFramedBroken = 3,  // the bytes broke the rule: everything is dropped until closed
};

struct FramedStream {
    intptr_t framerContext;  // passed to a framing routine (0)
    void* userTarget;
    NetEventRoutine userRoutine;
    intptr_t framer;  // a rule code, or a FramingRoutine
    uint32_t flags;   // atomic bits, above
    NetStreamBuffer* current1;
    NetStreamBuffer* current2;
    // A raw buffer whose first bytes went into current1 / current2; its other
    // bytes come next.
    NetStreamBuffer* held1;
    NetStreamBuffer* held2;
    LockedQueue raw1;  // the endpoint's received queue
    LockedQueue raw2;  // the endpoint's fourth queue
    LockedQueue* freePool;
    LockedQueue* output1;
    LockedQueue* output2;
    TcpEndpoint* endpoint;
};

// The length the rule gives for the bytes at the start of the buffer, before
// any limit: a rule that finds no end gives the capacity. Routines are called
// with the stream's context and owner target.
uint32_t Framing_MessageLength(const FramedStream* stream, const NetStreamBuffer* buffer, int32_t channel);

// Makes the stream and its TCP endpoint (whose events the stream routes): the
// endpoint, or null when anything fails (everything made is released). The
// stream is freed on the endpoint's event 3.
TcpEndpoint* FramedStream_Create(void* userTarget, NetEventRoutine userRoutine, intptr_t framer, LockedQueue* sentQueue,
                                 LockedQueue* freePool, LockedQueue* output1, LockedQueue* output2);
// The stream's event router (the endpoint's event routine).
int32_t FramedStream_Route(void* endpoint, void* stream, int16_t code);
// Cuts the channel's collected bytes into messages (the caller holds the
// global lock). flush hands on a partial message too. Gives false when the
// bytes break the framing rule: the channel's bytes are then dropped.
bool FramedStream_Extract(FramedStream* stream, int32_t channel, bool flush);

// Sends the handle's bytes: one datagram on a UDP endpoint (to destination), a
// run of stream buffers on a TCP endpoint. 0, -7001 (not an endpoint), -7004
// (no free buffer), -7002 (too long for one datagram: nothing is sent), or the
// send's code.
int32_t Net_SendMessage(NetObject* endpoint, const NetAddress* destination, PlatformHandle bytes);
// The endpoint's state, except 4 while it belongs to a framed stream that
// waits for a free buffer.
uint16_t Net_GetState(NetObject* endpoint);
