#include "net/NetWake.h"

#include "platform/Forbidden.h"

void NetWake_Signal(NetWake* wake) {
  {
    std::lock_guard<std::mutex> lock(wake->mutex);
    wake->pending = true;
  }
  wake->condition.notify_one();
}

void NetWake_Sleep(NetWake* wake) {
  std::unique_lock<std::mutex> lock(wake->mutex);
  wake->condition.wait(lock, [wake] { return wake->pending; });
  wake->pending = false;
}
