#include "net/NetWake.h"

#include <chrono>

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

bool NetWake_SleepFor(NetWake* wake, uint32_t ms) {
  std::unique_lock<std::mutex> lock(wake->mutex);
  if (!wake->condition.wait_for(lock, std::chrono::milliseconds(ms), [wake] { return wake->pending; })) return false;
  wake->pending = false;
  return true;
}

void NetWake_Reset(NetWake* wake) {
  std::lock_guard<std::mutex> lock(wake->mutex);
  wake->pending = false;
}
