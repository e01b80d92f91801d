/*
 * Answers name and address look-ups with one worker thread per started resolver. Resolver_Submit
 * answers dotted texts on the caller's thread and queues the rest; the worker pops a request, runs
 * the blocking look-up on copies with no lock held, then Deliver fills the request, pushes it to
 * the owner's result queue and raises the events. Stopping joins the worker or, during a look-up,
 * moves it to a global list that Resolver_ReapFinished clears. The worker's mutex guards its
 * flags, the resolver's lock guards delivery. Net_ResolveAddress runs the whole path for one text
 * and waits for the answer.
 */
#include "net/Resolver.h"

#include <condition_variable>
#include <mutex>
#include <new>

#include "host/HostSockets.h"
#include "platform/Text.h"
#include "platform/Threads.h"
#include "platform/Forbidden.h"

// Everything the worker thread touches besides its resolver. A stop that finds
// a system look-up under way does not wait for it: the resolver lets go of the
// worker (owner null, detached), which ends once the look-up returns and is
// joined later by Resolver_ReapFinished.
struct ResolverWorker {
    std::mutex mutex;
    // Used both ways: submitting and stopping wake the worker through it, and the ending worker
    // wakes a waiting Resolver_Stop.
    std::condition_variable changed;
    bool wake = false;
    bool stopRequested = false;
    // Set for the span of a look-up; Resolver_Stop reads it to choose between waiting for the
    // thread and letting go of it.
    bool inLookup = false;
    bool detached = false;
    bool threadEnded = false;
    Resolver* owner = nullptr;
    ResolveRequest* currentRequest = nullptr;
    HostThread* thread = nullptr;
    ResolverWorker* nextAbandoned = nullptr;
};

namespace {

constexpr size_t kWorkerStackSize = 64 * 1024;
constexpr uint32_t kWaitSeconds = 10;
constexpr int32_t kMaxAnswerAddresses = 8;

int32_t SystemForward(const char* name, uint32_t* addresses, int32_t capacity)
{
    return HostNet_LookupIPv4(name, addresses, capacity);
}
bool SystemReverse(uint32_t ipv4, char* name, uint32_t capacity) { return HostNet_LookupName(ipv4, name, capacity); }

constexpr ResolverLookups kSystemLookups = {SystemForward, SystemReverse};
// Worker threads read this pointer without a lock, so it must be changed only while no look-up can
// start.
const ResolverLookups* gLookups = &kSystemLookups;

// Taken before a worker's mutex when reaping. Resolver_Stop therefore releases the worker's mutex
// before it calls Abandon; nesting them the other way round could deadlock.
std::mutex gAbandonedMutex;
ResolverWorker* gAbandoned = nullptr;

// What a look-up found, kept apart from the request while the look-up runs.
struct Answer {
    bool reverse = false;
    int32_t count = 0;  // addresses found; 0 means no host entry
    uint32_t addresses[kMaxAnswerAddresses] = {};
    uint16_t port = 0;  // network order for a forward answer, host order for a reverse one
    char text[256] = {};
};

LockedQueue* ResultQueue(Resolver* resolver) { return resolver->head.queues[kResolverResultQueue]; }
LockedQueue* SpareQueue(Resolver* resolver) { return resolver->head.queues[kResolverSpareQueue]; }
void Raise(Resolver* resolver, int16_t code) { Net_NotifyObject(&resolver->head, code); }

bool IsPortSeparator(char c) { return c == ' ' || c == ',' || c == ':'; }

void LookUpForward(const char* name, Answer* answer)
{
    // The whole text, port included, is kept because Deliver copies it into the spare requests
    // that carry further addresses.
    Platform_StrNCopy(answer->text, name, sizeof answer->text);
    char host[256];
    Platform_StrNCopy(host, name, sizeof host);
    uint32_t port = 0;
    char* cut = host;
    while (*cut != '\0' && !IsPortSeparator(*cut)) ++cut;
    if (*cut != '\0') {
        *cut = '\0';
        // Checking after each digit keeps the sum from overflowing: it is at most 65535 before a
        // digit is added, so at most 655359 after. "host:80" gives 80, "host:80x" also 80, and
        // "host: 80" gives 0, as the digits must follow the separator directly.
        for (const char* p = cut + 1; *p >= '0' && *p <= '9'; ++p) {
            port = port * 10 + static_cast<uint32_t>(*p - '0');
            // A port that does not fit in 16 bits names nothing.
            if (port > 65535) return;
        }
    }
    answer->port = Net_HostToNet16(static_cast<uint16_t>(port));
    answer->count = gLookups->forward(host, answer->addresses, kMaxAnswerAddresses);
}

void LookUpReverse(const NetAddress& address, Answer* answer)
{
    answer->reverse = true;
    uint16_t port = 0;
    uint32_t ipv4 = 0;
    NetAddress_GetIPv4(&address, &port, &ipv4);
    // Host order here, because Deliver writes the port as decimal text instead of storing it in an
    // address.
    answer->port = Net_NetToHost16(port);
    if (gLookups->reverse(ipv4, answer->text, sizeof answer->text)) answer->count = 1;
}

// Under the resolver's lock.
void Deliver(Resolver* resolver, ResolveRequest* request, const Answer* answer)
{
    LockedQueue* results = ResultQueue(resolver);
    if (answer == nullptr || answer->count == 0) {
        // An unanswered request goes back by the same route and with the same two events as an
        // answered one, so the owner must look at the contents: a failed forward look-up leaves
        // the address cleared, a failed reverse one leaves the name empty.
        Queue_Push(results, &request->link);
        Raise(resolver, kNetEventAddressResolved);
        Raise(resolver, kNetEventRequestDone);
        return;
    }
    if (answer->reverse) {
        Platform_StrNCopy(request->name, answer->text, sizeof request->name);
        if (answer->port != 0) {
            // The digits are written after the colon, so port 80 becomes ":80" and the name ends
            // up in the "host:port" form that forward requests use.
            char port[12] = ":";
            Platform_UIntToStr(port + 1, answer->port);
            Platform_StrNCat(request->name, port, sizeof request->name);
        }
        Queue_Push(results, &request->link);
        Raise(resolver, kNetEventAddressResolved);
        Raise(resolver, kNetEventRequestDone);
        return;
    }
    NetAddress_SetIPv4(&request->address, answer->port, answer->addresses[0]);
    // The request is filled before it is pushed, since the owner may pop it at once. From then on
    // it is not touched; the spares take their text from answer.
    Queue_Push(results, &request->link);
    Raise(resolver, kNetEventAddressResolved);
    int32_t delivered = 1;
    // With maxAddresses 1 this loop never runs and the first address is the whole answer. With 3
    // and four addresses found, entries 1 and 2 go out in spare requests and the last is dropped.
    for (int32_t i = 1; i < answer->count && delivered < resolver->maxAddresses; ++i) {
        auto* spare = reinterpret_cast<ResolveRequest*>(Queue_Pop(SpareQueue(resolver)));
        if (spare == nullptr) {
            // The owner may refill the spare queue from its event routine, which runs with the
            // resolver's lock held. If it does not, the remaining addresses are dropped and the
            // request still ends with its done event.
            Raise(resolver, kNetEventNoBuffer);
            spare = reinterpret_cast<ResolveRequest*>(Queue_Pop(SpareQueue(resolver)));
            if (spare == nullptr) break;
        }
        Platform_StrNCopy(spare->name, answer->text, sizeof spare->name);
        NetAddress_SetIPv4(&spare->address, answer->port, answer->addresses[i]);
        Queue_Push(results, &spare->link);
        Raise(resolver, kNetEventAddressResolved);
        ++delivered;
    }
    Raise(resolver, kNetEventRequestDone);
}

void WorkerThread(void* argument)
{
    auto* worker = static_cast<ResolverWorker*>(argument);
    std::unique_lock<std::mutex> lock(worker->mutex);
    while (!worker->stopRequested) {
        Resolver* resolver = worker->owner;
        // The queue is tried before sleeping, so requests submitted during a delivery are found.
        // Resolver_Submit pushes first and sets wake under the mutex afterwards, so a push that
        // just misses this pop still ends the wait.
        auto* request = reinterpret_cast<ResolveRequest*>(Queue_Pop(&resolver->requestQueue));
        if (request == nullptr) {
            worker->changed.wait(lock, [worker] { return worker->wake || worker->stopRequested; });
            worker->wake = false;
            continue;
        }
        worker->currentRequest = request;
        worker->inLookup = true;
        // The look-up works on copies: a stop meanwhile hands the request back.
        char name[sizeof request->name];
        Platform_StrNCopy(name, request->name, sizeof name);
        const NetAddress address = request->address;
        // Holding the mutex during the look-up would make Resolver_Stop wait for the system's
        // answer.
        lock.unlock();
        Answer answer;
        if (name[0] != '\0') {
            LookUpForward(name, &answer);
        } else {
            LookUpReverse(address, &answer);
        }
        lock.lock();
        worker->inLookup = false;
        // Once detached, the resolver may already be deleted and the request is back with its
        // owner, so neither local pointer may be used again.
        if (worker->detached) break;
        worker->currentRequest = nullptr;
        // The mutex is released before delivery so that an event routine which submits another
        // request can take it.
        lock.unlock();
        Platform_EnterLock(&resolver->head.lock);
        if (resolver->pendingCount != 0) Platform_AtomicAdd(&resolver->pendingCount, -1);
        Deliver(resolver, request, &answer);
        Platform_LeaveLock(&resolver->head.lock);
        lock.lock();
    }
    // The record is deleted by whoever joins this thread, never on seeing this flag alone, because
    // the thread still uses the condition variable and the mutex after setting it.
    worker->threadEnded = true;
    worker->changed.notify_all();
}

void Abandon(ResolverWorker* worker)
{
    std::lock_guard<std::mutex> lock(gAbandonedMutex);
    worker->nextAbandoned = gAbandoned;
    gAbandoned = worker;
}

}  // namespace

void Resolver_SetLookups(const ResolverLookups* lookups) { gLookups = lookups != nullptr ? lookups : &kSystemLookups; }

bool Resolver_ReapFinished()
{
    std::lock_guard<std::mutex> lock(gAbandonedMutex);
    for (ResolverWorker** link = &gAbandoned; *link != nullptr;) {
        ResolverWorker* worker = *link;
        bool ended;
        {
            // The inner block releases the worker's mutex before the record that contains it can
            // be deleted below.
            std::lock_guard<std::mutex> workerLock(worker->mutex);
            ended = worker->threadEnded;
        }
        if (!ended) {
            link = &worker->nextAbandoned;
            continue;
        }
        *link = worker->nextAbandoned;
        Platform_JoinThread(worker->thread);
        delete worker;
    }
    return gAbandoned == nullptr;
}

Resolver* Resolver_Create(void* eventTarget, NetEventRoutine eventRoutine, LockedQueue* resultQueue,
                          LockedQueue* spareQueue)
{
    auto* resolver = new (std::nothrow) Resolver();
    if (resolver == nullptr) return nullptr;
    resolver->head.kind = kNetKindResolver;
    resolver->head.eventTarget = eventTarget;
    resolver->head.eventRoutine = eventRoutine;
    resolver->head.queues[kResolverResultQueue] = resultQueue;
    resolver->head.queues[kResolverSpareQueue] = spareQueue;
    resolver->maxAddresses = 1;
    if (Platform_NewLock(&resolver->head.lock) != 0) {
        delete resolver;
        return nullptr;
    }
    Net_RegisterObject(&resolver->head, kNetKindResolver);
    // Both events are raised before the caller has the returned pointer; the routine learns the
    // resolver from its object argument.
    Raise(resolver, kNetEventCreated);
    Raise(resolver, kNetEventStateChanged);
    return resolver;
}

int32_t Resolver_Start(Resolver* resolver)
{
    if (resolver->worker != nullptr) return 0;
    // The queue and the owner must be set before the thread starts, as the worker uses both at
    // once. On failure worker stays null, so starting can be tried again.
    if (Queue_Create(&resolver->requestQueue) != 0) return kNetErrNoMemory;
    auto* worker = new (std::nothrow) ResolverWorker();
    if (worker != nullptr) {
        worker->owner = resolver;
        worker->thread = Platform_StartThread(WorkerThread, worker, kWorkerStackSize, false);
    }
    if (worker == nullptr || worker->thread == nullptr) {
        delete worker;
        Queue_Dispose(&resolver->requestQueue);
        return kNetErrNoMemory;
    }
    resolver->worker = worker;
    resolver->head.state.store(kNetStateOpen);
    resolver->maxAddresses = 1;
    resolver->started = true;
    return 0;
}

int32_t Resolver_Submit(Resolver* resolver, ResolveRequest* request)
{
    // A reverse look-up (no name) keeps the address it is to name; a forward one
    // starts from a cleared address (the parse clears it when it fails).
    if (request->name[0] != '\0' && Net_ParseDottedAddress(&request->address, request->name)) {
        // A dotted text is delivered before this method returns and needs no started worker.
        Platform_EnterLock(&resolver->head.lock);
        Deliver(resolver, request, nullptr);
        Platform_LeaveLock(&resolver->head.lock);
        return 0;
    }
    // Counted before the push: otherwise the worker could finish first, skip its decrement at zero
    // and leave the count one too high. The request queue exists only between start and stop, so a
    // text that needs a look-up must be submitted within that span and not alongside a stop.
    Platform_AtomicAdd(&resolver->pendingCount, 1);
    Queue_Push(&resolver->requestQueue, &request->link);
    if (ResolverWorker* worker = resolver->worker) {
        std::lock_guard<std::mutex> lock(worker->mutex);
        worker->wake = true;
        worker->changed.notify_all();
    }
    return 0;
}

// Must not be called from an event routine on the worker's own thread, nor with the resolver's
// lock held: the wait for a delivering worker would then never end. A repeated call finds no
// worker and just reaps and raises the event, which Resolver_Dispose relies on.
void Resolver_Stop(Resolver* resolver)
{
    resolver->head.state.store(kNetStateClosed);
    resolver->maxAddresses = 1;
    resolver->started = false;
    if (ResolverWorker* worker = resolver->worker) {
        resolver->worker = nullptr;
        std::unique_lock<std::mutex> lock(worker->mutex);
        worker->stopRequested = true;
        worker->changed.notify_all();
        if (worker->inLookup) {
            // A system look-up cannot be interrupted: hand its request back
            // unanswered and let the thread end by itself.
            ResolveRequest* request = worker->currentRequest;
            worker->currentRequest = nullptr;
            worker->owner = nullptr;
            worker->detached = true;
            lock.unlock();
            Platform_EnterLock(&resolver->head.lock);
            // Handed-back requests raise neither the resolved nor the done event; the owner finds
            // them in its result queue.
            Queue_Push(ResultQueue(resolver), &request->link);
            Platform_LeaveLock(&resolver->head.lock);
            Abandon(worker);
        } else {
            // Idle or delivering: it sees the stop within moments.
            worker->changed.wait(lock, [worker] { return worker->threadEnded; });
            lock.unlock();
            Platform_JoinThread(worker->thread);
            delete worker;
        }
        // By now the worker has ended or will not touch the queue again, so requests never looked
        // up can be moved out unanswered before the queue goes.
        Queue_MoveAll(ResultQueue(resolver), &resolver->requestQueue);
        Queue_Dispose(&resolver->requestQueue);
    }
    Resolver_ReapFinished();
    Raise(resolver, kNetEventStateChanged);
}

void Resolver_Dispose(Resolver* resolver)
{
    Resolver_Stop(resolver);
    // Raised while the lock and the registration still exist. The stop above has already raised a
    // state change, so an owner that stopped the resolver itself sees that event twice.
    Raise(resolver, kNetEventDisposing);
    Platform_DisposeLock(&resolver->head.lock);
    Net_UnregisterObject(&resolver->head, kNetKindResolver);
    delete resolver;
}

void Resolver_IdleTick(Resolver* resolver)
{
    if (resolver->head.state.load() != kNetStateClosed) Raise(resolver, kNetEventTick);
}

int32_t Net_ResolveAddress(const char* text, NetAddress* address)
{
    NetAddress_Clear(address);
    LockedQueue results;
    LockedQueue spares;
    if (Queue_Create(&results) != 0) return kNetErrNoMemory;
    if (Queue_Create(&spares) != 0) {
        Queue_Dispose(&results);
        return kNetErrNoMemory;
    }
    int32_t result = kNetErrNoMemory;
    // Without an event routine no events are raised; the answer is noticed by waiting on the
    // result queue instead.
    if (Resolver* resolver = Resolver_Create(nullptr, nullptr, &results, &spares)) {
        result = Resolver_Start(resolver);
        if (result == 0) {
            ResolveRequest request{};
            Platform_StrNCopy(request.name, text, sizeof request.name);
            Resolver_Submit(resolver, &request);
            if (auto* answered = reinterpret_cast<ResolveRequest*>(Queue_WaitPop(&results, kWaitSeconds))) {
                NetAddress_Copy(address, &answered->address);
            }
            // A failed look-up and a wait that ran out both leave the address empty and give the
            // same code.
            result = NetAddress_IsEmpty(address) ? kNetErrNotResolved : 0;
        }
        // Stopping leaves a look-up still under way to its thread, which then
        // touches neither the request nor the queues.
        Resolver_Stop(resolver);
        Resolver_Dispose(resolver);
    }
    // The queues go last because stopping the resolver can still push requests into results.
    Queue_Dispose(&spares);
    Queue_Dispose(&results);
    return result;
}
