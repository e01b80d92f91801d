#include "net/UdpEndpoint.h"

#include <new>

#include "host/HostSockets.h"
#include "host/HostThreads.h"
#include "platform/Threads.h"
#include "platform/Forbidden.h"

namespace {

constexpr size_t kWorkerStackSize = 64 * 1024;
constexpr uint32_t kMaxTimeToLive = 255;

LockedQueue* QueueOf(UdpEndpoint* endpoint, int32_t role) { return endpoint->head.queues[role]; }

uint16_t StateOf(const UdpEndpoint* endpoint) { return endpoint->head.state.load(); }

void SetState(UdpEndpoint* endpoint, uint16_t state) { endpoint->head.state.store(state); }

void Raise(UdpEndpoint* endpoint, int16_t code) { Net_NotifyObject(&endpoint->head, code); }

// The socket, held for one call into it (null when the endpoint is closed).
HostSocket* AcquireSocket(UdpEndpoint* endpoint) {
  std::lock_guard<std::mutex> lock(endpoint->socketMutex);
  if (endpoint->socket != nullptr) ++endpoint->socketUsers;
  return endpoint->socket;
}

void ReleaseSocket(UdpEndpoint* endpoint) {
  {
    std::lock_guard<std::mutex> lock(endpoint->socketMutex);
    --endpoint->socketUsers;
  }
  endpoint->socketReleased.notify_all();
}

void ZeroPending(UdpEndpoint* endpoint) {
  Platform_EnterGlobalLock();
  endpoint->pendingSendCount = 0;
  endpoint->pendingSendBytes = 0;
  Platform_LeaveGlobalLock();
}

void SendDatagram(UdpEndpoint* endpoint, NetDatagramBuffer* buffer) {
  if (HostSocket* socket = AcquireSocket(endpoint)) {
    // A failed send drops the datagram; the buffer goes back all the same.
    HostSocket_SendTo(socket, NetDatagram_Data(buffer), buffer->length, buffer->address.address,
                      buffer->address.length);
    ReleaseSocket(endpoint);
  }
  Platform_EnterGlobalLock();
  // Udp_Close may have zeroed the counters while this buffer was in hand.
  if (endpoint->pendingSendCount > 0) {
    endpoint->pendingSendCount -= 1;
    endpoint->pendingSendBytes -= static_cast<int32_t>(buffer->length);
  }
  Platform_LeaveGlobalLock();
  Queue_Push(QueueOf(endpoint, kNetSentQueue), &buffer->head.link);
  Raise(endpoint, kNetEventSent);
}

void SendThread(void* argument) {
  auto* endpoint = static_cast<UdpEndpoint*>(argument);
  while (!endpoint->stopRequested.load()) {
    while (!endpoint->stopRequested.load() && StateOf(endpoint) == kNetStateOpen) {
      auto* buffer = reinterpret_cast<NetDatagramBuffer*>(Queue_Pop(&endpoint->sendQueue));
      if (buffer == nullptr) break;
      SendDatagram(endpoint, buffer);
    }
    const uint16_t state = StateOf(endpoint);
    if (state == kNetStateClosing || state == kNetStateClosed) {
      Platform_EnterGlobalLock();
      ZeroPending(endpoint);
      Queue_MoveAll(QueueOf(endpoint, kNetSentQueue), &endpoint->sendQueue);
      Platform_LeaveGlobalLock();
    }
    if (!endpoint->stopRequested.load()) NetWake_Sleep(&endpoint->sendWake);
  }
  endpoint->sendThreadEnded.store(true);
}

void ReceiveThread(void* argument) {
  auto* endpoint = static_cast<UdpEndpoint*>(argument);
  while (!endpoint->stopRequested.load()) {
    if (!endpoint->receiveStarved.load() && StateOf(endpoint) == kNetStateOpen) {
      Udp_ReceiveOne(endpoint); // unexpected failures only cost the one datagram
      continue;
    }
    NetWake_Sleep(&endpoint->receiveWake);
  }
  endpoint->receiveThreadEnded.store(true);
}

void StopThreads(UdpEndpoint* endpoint) {
  endpoint->stopRequested.store(true);
  NetWake_Signal(&endpoint->sendWake);
  NetWake_Signal(&endpoint->receiveWake);
  // Neither worker can stay blocked: its socket is interrupted by the close
  // and its sleep has just been signalled.
  HostThread_Join(endpoint->sendThread);
  HostThread_Join(endpoint->receiveThread);
  endpoint->sendThread = nullptr;
  endpoint->receiveThread = nullptr;
}

void FreeRecord(UdpEndpoint* endpoint) {
  Queue_Dispose(&endpoint->sendQueue);
  Platform_DisposeLock(&endpoint->head.lock);
  delete endpoint;
}

int32_t FailOpen(UdpEndpoint* endpoint, int32_t code) {
  Udp_Close(endpoint);
  return code;
}

} // namespace

UdpEndpoint* Udp_Create(void* eventTarget, NetEventRoutine eventRoutine, LockedQueue* sentQueue,
                        LockedQueue* freePool, LockedQueue* receivedQueue, LockedQueue* fourthQueue) {
  auto* endpoint = new (std::nothrow) UdpEndpoint();
  if (endpoint == nullptr) return nullptr;
  endpoint->head.kind = kNetKindUdp;
  endpoint->head.eventTarget = eventTarget;
  endpoint->head.eventRoutine = eventRoutine;
  endpoint->head.queues[kNetSentQueue] = sentQueue;
  endpoint->head.queues[kNetFreePool] = freePool;
  endpoint->head.queues[kNetReceivedQueue] = receivedQueue;
  endpoint->head.queues[kNetFourthQueue] = fourthQueue;
  if (Platform_NewLock(&endpoint->head.lock) != 0) {
    delete endpoint;
    return nullptr;
  }
  if (Queue_Create(&endpoint->sendQueue) != 0) {
    FreeRecord(endpoint);
    return nullptr;
  }
  // The workers start at once and sleep until they are given work.
  endpoint->sendThread = HostThread_Create(SendThread, endpoint, kWorkerStackSize, false, false);
  if (endpoint->sendThread != nullptr) {
    endpoint->receiveThread = HostThread_Create(ReceiveThread, endpoint, kWorkerStackSize, false, false);
  }
  if (endpoint->receiveThread == nullptr) {
    StopThreads(endpoint);
    FreeRecord(endpoint);
    return nullptr;
  }
  Net_RegisterObject(&endpoint->head, kNetKindUdp);
  Raise(endpoint, kNetEventCreated);
  Raise(endpoint, kNetEventStateChanged);
  return endpoint;
}

int32_t Udp_Open(UdpEndpoint* endpoint, NetAddress* localAddress) {
  if (AcquireSocket(endpoint) != nullptr) {
    // Opening an open endpoint starts over with a new socket.
    ReleaseSocket(endpoint);
    Udp_Close(endpoint);
  }
  HostSocket* socket = HostSocket_OpenUdp();
  if (socket == nullptr) return kNetErrNoSocket;
  {
    std::lock_guard<std::mutex> lock(endpoint->socketMutex);
    endpoint->socket = socket;
  }
  if (!HostSocket_SetReuseAddress(socket)) return FailOpen(endpoint, kNetErrSocket);
  NetAddress any;
  NetAddress_SetIPv4(&any, 0, 0);
  const NetAddress* bindTo = localAddress != nullptr ? localAddress : &any;
  if (!HostSocket_Bind(socket, bindTo->address, bindTo->length)) return FailOpen(endpoint, kNetErrBind);
  Net_SetResetReporting(endpoint, endpoint->reportResets);
  NetAddress bound;
  NetAddress_Clear(&bound);
  bound.length = kNetAddressCapacity;
  if (HostSocket_GetLocalAddress(socket, bound.address, &bound.length)) {
    NetAddress_Copy(&endpoint->localAddress, &bound);
  } else if (HostSocket_LastError() == HostSocketError::InvalidArgument) {
    NetAddress_Copy(&endpoint->localAddress, &any);
  } else {
    return FailOpen(endpoint, kNetErrSocket);
  }
  SetState(endpoint, kNetStateOpen);
  endpoint->receiveStarved.store(false);
  endpoint->receiveStarvedOther.store(false);
  NetWake_Signal(&endpoint->receiveWake);
  if (localAddress != nullptr) NetAddress_Copy(localAddress, &endpoint->localAddress);
  return 0;
}

int32_t Udp_Send(UdpEndpoint* endpoint, NetDatagramBuffer* buffer) {
  if (StateOf(endpoint) == kNetStateClosed) {
    Queue_Push(QueueOf(endpoint, kNetSentQueue), &buffer->head.link);
    Raise(endpoint, kNetEventSent);
    return kNetErrClosed;
  }
  Platform_EnterGlobalLock();
  endpoint->pendingSendBytes += static_cast<int32_t>(buffer->length);
  endpoint->pendingSendCount += 1;
  Queue_Push(&endpoint->sendQueue, &buffer->head.link);
  Platform_LeaveGlobalLock();
  NetWake_Signal(&endpoint->sendWake);
  return 0;
}

void Udp_Close(UdpEndpoint* endpoint) {
  HostSocket* socket;
  {
    std::lock_guard<std::mutex> lock(endpoint->socketMutex);
    socket = endpoint->socket;
  }
  if (socket != nullptr) {
    if (StateOf(endpoint) != kNetStateClosed) SetState(endpoint, kNetStateClosing);
    NetWake_Signal(&endpoint->sendWake); // it hands the queued buffers back
    // Release a worker blocked in the socket, and close only once none uses it,
    // so that no worker ever calls into a closed (or reused) descriptor.
    std::unique_lock<std::mutex> lock(endpoint->socketMutex);
    endpoint->socket = nullptr;
    HostSocket_Interrupt(socket);
    endpoint->socketReleased.wait(lock, [endpoint] { return endpoint->socketUsers == 0; });
    lock.unlock();
    HostSocket_Close(socket);
    ZeroPending(endpoint);
  }
  SetState(endpoint, kNetStateClosed);
  NetWake_Signal(&endpoint->sendWake);
  Raise(endpoint, kNetEventStateChanged);
}

void Udp_Dispose(UdpEndpoint* endpoint) {
  Udp_Close(endpoint);
  Raise(endpoint, kNetEventDisposing);
  StopThreads(endpoint);
  Queue_MoveAll(QueueOf(endpoint, kNetFreePool), &endpoint->sendQueue);
  Net_UnregisterObject(&endpoint->head, kNetKindUdp);
  FreeRecord(endpoint);
}

int32_t Udp_GetLocalAddress(UdpEndpoint* endpoint, NetAddress* address) {
  if (StateOf(endpoint) == kNetStateClosed) {
    NetAddress_Clear(address);
    return kNetErrClosed;
  }
  NetAddress_Copy(address, &endpoint->localAddress);
  return 0;
}

int32_t Net_SetResetReporting(UdpEndpoint*, bool on) {
  // An unconnected socket here is never told of undeliverable datagrams.
  return on ? kNetErrOptionUnsupported : 0;
}

int32_t Udp_SetOption(UdpEndpoint* endpoint, void* out, int32_t option, uint32_t value) {
  switch (option) {
    case kUdpOptionReportResets: {
      endpoint->reportResets = (value & 1) != 0;
      if (StateOf(endpoint) != kNetStateOpen) return 0;
      return Net_SetResetReporting(endpoint, endpoint->reportResets);
    }
    case kUdpOptionClearUnreachable:
      if (out != nullptr) NetAddress_Clear(static_cast<NetAddress*>(out));
      return 0;
    case kUdpOptionTimeToLive: {
      HostSocket* socket = AcquireSocket(endpoint);
      if (socket == nullptr) return kNetErrSocket;
      int32_t current = 0;
      bool ok = out == nullptr || HostSocket_GetTimeToLive(socket, &current);
      if (ok && out != nullptr) *static_cast<uint32_t*>(out) = static_cast<uint32_t>(current);
      ok = ok && HostSocket_SetTimeToLive(socket, static_cast<int32_t>(value < kMaxTimeToLive ? value : kMaxTimeToLive));
      ReleaseSocket(endpoint);
      return ok ? 0 : kNetErrSocket;
    }
    default: return kNetErrOptionUnsupported;
  }
}

void Udp_IdleTick(UdpEndpoint* endpoint) {
  if (StateOf(endpoint) != kNetStateClosed) Raise(endpoint, kNetEventTick);
  const bool starved = endpoint->receiveStarved.load() || endpoint->receiveStarvedOther.load();
  if (starved && !Queue_IsEmpty(QueueOf(endpoint, kNetFreePool))) {
    endpoint->receiveStarved.store(false);
    endpoint->receiveStarvedOther.store(false);
    NetWake_Signal(&endpoint->receiveWake);
  }
}

int32_t Udp_ReceiveOne(UdpEndpoint* endpoint) {
  LockedQueue* freePool = QueueOf(endpoint, kNetFreePool);
  auto* buffer = reinterpret_cast<NetDatagramBuffer*>(Queue_Pop(freePool));
  if (buffer == nullptr) {
    endpoint->receiveStarved.store(true);
    Raise(endpoint, kNetEventNoBuffer); // the owner may refill the pool now
    buffer = reinterpret_cast<NetDatagramBuffer*>(Queue_Pop(freePool));
    if (buffer == nullptr) return 0;
    endpoint->receiveStarved.store(false);
  }
  HostSocket* socket = AcquireSocket(endpoint);
  if (socket == nullptr) {
    Queue_Push(freePool, &buffer->head.link);
    return 0;
  }
  NetAddress_Clear(&buffer->address);
  uint32_t addressLength = kNetAddressCapacity;
  const int32_t received = HostSocket_ReceiveFrom(socket, NetDatagram_Data(buffer), buffer->capacity,
                                                  buffer->address.address, &addressLength);
  const HostSocketError error = HostSocket_LastError();
  ReleaseSocket(endpoint);
  if (received >= 0) {
    buffer->address.length = addressLength;
    buffer->length = static_cast<uint32_t>(received);
    if (received == 0) {
      Queue_Push(freePool, &buffer->head.link);
    } else {
      Queue_Push(QueueOf(endpoint, kNetReceivedQueue), &buffer->head.link);
      Raise(endpoint, kNetEventReceived);
    }
    return 0;
  }
  int32_t result = 0;
  switch (error) {
    case HostSocketError::ConnectionReset:
      if (endpoint->reportResets) {
        Platform_EnterLock(&endpoint->head.lock);
        const bool first = NetAddress_IsEmpty(&endpoint->unreachablePeer);
        if (first) {
          buffer->address.length = addressLength;
          NetAddress_Copy(&endpoint->unreachablePeer, &buffer->address);
        }
        Platform_LeaveLock(&endpoint->head.lock);
        if (first) Raise(endpoint, kNetEventUnreachable);
      }
      break;
    case HostSocketError::Interrupted:
    case HostSocketError::InvalidArgument:
    case HostSocketError::NotSocket: break; // what a closed socket gives
    default: result = kNetErrReceive;     // an over-long datagram among them: dropped
  }
  Queue_Push(freePool, &buffer->head.link);
  return result;
}
