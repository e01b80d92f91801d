/*
 * Wraps IPv4 datagram and stream sockets, plus a few name, interface and route queries, in calls
 * that another thread can release. Descriptors made for a HostSocket are non-blocking: an
 * operation that would block goes to WaitReady, which polls the socket together with its eventfd,
 * and is then tried again. HostSocket_Interrupt sets a flag and makes that eventfd readable, so
 * waits under way and later ones both end. Failures pass through Fail, which keeps the error
 * number and its category per thread for the two LastError calls. Closing frees the object itself,
 * so it must come after the last use by any thread.
 */
#include "host/HostSockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <new>

// Owns both descriptors; HostSocket_Close releases them. The -1 defaults let it close a half-built
// object, as Wrap does when the eventfd cannot be made.
struct HostSocket {
    int fd = -1;
    // Becomes readable for good once the socket is interrupted.
    int wakeFd = -1;
    // Set once and never cleared, which is why an interrupted socket cannot wait again.
    std::atomic<bool> interrupted{false};
};

namespace {

// Per thread, so a failure on one thread cannot overwrite the reason another is about to read.
// Success does not reset either value: they mean something only right after a call that reported
// failure.
thread_local int tLastErrno = 0;
thread_local HostSocketError tLastError = HostSocketError::None;

// Always returns false, so callers can record and return in one statement, or write "call == 0 ||
// FailWithErrno()".
bool Fail(int number)
{
    tLastErrno = number;
    switch (number) {
        case EINTR: tLastError = HostSocketError::Interrupted; break;
        case EINVAL: tLastError = HostSocketError::InvalidArgument; break;
        case EBADF:
        case ENOTSOCK: tLastError = HostSocketError::NotSocket; break;
        // A refusal counts as a reset here, since on a datagram socket it reports that an earlier
        // datagram found no listener. HostSocket_Connect goes through FailRefused to get the
        // separate category.
        case ECONNRESET:
        case ECONNREFUSED: tLastError = HostSocketError::ConnectionReset; break;
        case EMSGSIZE: tLastError = HostSocketError::MessageTooLong; break;
        case ECONNABORTED: tLastError = HostSocketError::ConnectionAborted; break;
        case ETIMEDOUT: tLastError = HostSocketError::TimedOut; break;
        default: tLastError = HostSocketError::Other; break;
    }
    return false;
}

// Must run before any other system call, such as close, that could change errno.
bool FailWithErrno() { return Fail(errno); }

// Waits until the socket is ready for events, the socket is interrupted, or
// timeoutMs (unless negative) has passed.
bool WaitReady(HostSocket* socket, short events, int timeoutMs = -1)
{
    for (;;) {
        // Checked before each poll, so a socket interrupted earlier fails without waiting.
        if (socket->interrupted.load(std::memory_order_acquire)) return Fail(EINTR);
        pollfd fds[2] = {{socket->fd, events, 0}, {socket->wakeFd, POLLIN, 0}};
        const int ready = poll(fds, 2, timeoutMs);
        // Reached only with a timeout of zero or more; a negative one makes poll wait without
        // limit.
        if (ready == 0) return Fail(ETIMEDOUT);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return FailWithErrno();
        }
        // Looked at before the socket's own events: an interruption wins even when data is ready.
        if (fds[1].revents != 0) return Fail(EINTR);
        if (fds[0].revents & POLLNVAL) return Fail(EBADF);
        // Error and hang-up events also count as ready; the caller's next system call then
        // collects the actual error.
        if (fds[0].revents != 0) return true;
    }
}

// *length is the capacity going in and the bytes copied coming out. A 16-byte IPv4 address with
// room for 28 gives 16; with room for 8 it is cut to 8 and still reported as success.
bool CopyOutAddress(const sockaddr_storage& from, socklen_t fromLength, uint8_t* address, uint32_t* length)
{
    const uint32_t n = static_cast<uint32_t>(fromLength) < *length ? static_cast<uint32_t>(fromLength) : *length;
    std::memcpy(address, &from, n);
    *length = n;
    return true;
}

// Zeroes the whole structure first, so a short address leaves defined bytes for AsksForAnyPort to
// read. A length beyond the structure's size is cut to that size, and the cut length is what the
// system call receives.
socklen_t CopyInAddress(const uint8_t* address, uint32_t length, sockaddr_storage& to)
{
    std::memset(&to, 0, sizeof to);
    const uint32_t n = length < sizeof to ? length : static_cast<uint32_t>(sizeof to);
    std::memcpy(&to, address, n);
    return static_cast<socklen_t>(n);
}

}  // namespace

HostSocketError HostSocket_LastError() { return tLastError; }

int32_t HostSocket_LastErrorNumber() { return tLastErrno; }

namespace {

// Wraps a non-blocking descriptor (or fails with it, when it is negative).
HostSocket* Wrap(int fd)
{
    if (fd < 0) return FailWithErrno(), nullptr;
    auto* socket = new (std::nothrow) HostSocket;
    if (socket == nullptr) {
        close(fd);
        return nullptr;
    }
    socket->fd = fd;
    socket->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (socket->fd < 0 || socket->wakeFd < 0) {
        // Recorded before the clean-up, whose close calls may change errno.
        FailWithErrno();
        HostSocket_Close(socket);
        return nullptr;
    }
    return socket;
}

// Fail stores the number but files it under ConnectionReset, so the category is replaced
// afterwards.
bool FailRefused()
{
    Fail(ECONNREFUSED);
    tLastError = HostSocketError::ConnectionRefused;
    return false;
}

}  // namespace

HostSocket* HostSocket_OpenUdp()
{
    return Wrap(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_UDP));
}

HostSocket* HostSocket_OpenTcp()
{
    return Wrap(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP));
}

bool HostSocket_Connect(HostSocket* socket, const uint8_t* address, uint32_t length, int32_t timeoutMs)
{
    sockaddr_storage to;
    const socklen_t n = CopyInAddress(address, length, to);
    // On a non-blocking stream socket this normally gives EINPROGRESS. EINTR is treated alike,
    // because an interrupted connect carries on in the background.
    if (connect(socket->fd, reinterpret_cast<const sockaddr*>(&to), n) != 0) {
        if (errno == ECONNREFUSED) return FailRefused();
        if (errno != EINPROGRESS && errno != EINTR) return FailWithErrno();
        if (!WaitReady(socket, POLLOUT, timeoutMs)) return false;
        int error = 0;
        socklen_t size = sizeof error;
        // Becoming writable only says that the attempt has ended. SO_ERROR tells how: 0 for
        // connected, otherwise the error number that connect would have given.
        if (getsockopt(socket->fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return FailWithErrno();
        if (error == ECONNREFUSED) return FailRefused();
        if (error != 0) return Fail(error);
    }
    return true;
}

// Each send may take only part of the data: of 1000 bytes, 600 may go first, and the next call
// starts at data + 600 with 400 left. On failure some bytes may already have gone out, and the
// count is not reported.
bool HostSocket_SendAll(HostSocket* socket, const uint8_t* data, uint32_t length)
{
    uint32_t done = 0;
    while (done < length) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE
        // and by default end the process.
        const ssize_t sent = send(socket->fd, data + done, length - done, MSG_NOSIGNAL);
        if (sent > 0) {
            done += static_cast<uint32_t>(sent);
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return FailWithErrno();
        if (!WaitReady(socket, POLLOUT)) return false;
    }
    return true;
}

// Pass a capacity above zero: a zero-byte read also returns 0, which callers take as the peer
// having closed.
int32_t HostSocket_Receive(HostSocket* socket, uint8_t* data, uint32_t capacity)
{
    for (;;) {
        if (!WaitReady(socket, POLLIN)) return -1;
        const ssize_t received = recv(socket->fd, data, capacity, 0);
        if (received >= 0) return static_cast<int32_t>(received);
        // Readiness is only a hint. If the data is gone by the time of the read, the loop waits
        // again instead of failing.
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return FailWithErrno(), -1;
    }
}

bool HostSocket_ShutdownSend(HostSocket* socket) { return shutdown(socket->fd, SHUT_WR) == 0 || FailWithErrno(); }

bool HostSocket_SetLinger(HostSocket* socket, bool on, int32_t seconds)
{
    linger value{};
    value.l_onoff = on ? 1 : 0;
    value.l_linger = seconds;
    return setsockopt(socket->fd, SOL_SOCKET, SO_LINGER, &value, sizeof value) == 0 || FailWithErrno();
}

bool HostSocket_Listen(HostSocket* socket, int32_t backlog)
{
    return listen(socket->fd, backlog) == 0 || FailWithErrno();
}

HostSocket* HostSocket_Accept(HostSocket* socket, uint8_t* address, uint32_t* addressLength)
{
    for (;;) {
        if (!WaitReady(socket, POLLIN)) return nullptr;
        sockaddr_storage from{};
        socklen_t fromLength = sizeof from;
        // Linux does not pass the listener's non-blocking mode on to the accepted socket, so the
        // flags are given again; WaitReady's scheme depends on them.
        const int fd =
            accept4(socket->fd, reinterpret_cast<sockaddr*>(&from), &fromLength, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            CopyOutAddress(from, fromLength, address, addressLength);
            return Wrap(fd);
        }
        // ECONNABORTED means that this one peer gave up before being accepted; the listener is
        // still good, so the wait goes on.
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED) {
            return FailWithErrno(), nullptr;
        }
    }
}

void HostSocket_Close(HostSocket* socket)
{
    if (socket == nullptr) return;
    if (socket->fd >= 0) close(socket->fd);
    if (socket->wakeFd >= 0) close(socket->wakeFd);
    delete socket;
}

void HostSocket_Interrupt(HostSocket* socket)
{
    if (socket == nullptr) return;
    // The flag is set before the wake-up write. A thread that read the flag just before this still
    // finds the eventfd readable in its poll.
    socket->interrupted.store(true, std::memory_order_release);
    // An eventfd accepts only writes of at least eight bytes, hence the 64-bit value.
    const uint64_t one = 1;
    // The count is never read back, so the descriptor stays readable.
    (void)!write(socket->wakeFd, &one, sizeof one);
}

bool HostSocket_SetReuseAddress(HostSocket* socket)
{
    const int on = 1;
    return setsockopt(socket->fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 || FailWithErrno();
}

namespace {

// Comparing with zero needs no byte swap, although the port is in network order.
bool AsksForAnyPort(const sockaddr_storage& to)
{
    if (to.ss_family == AF_INET) return reinterpret_cast<const sockaddr_in&>(to).sin_port == 0;
    if (to.ss_family == AF_INET6) return reinterpret_cast<const sockaddr_in6&>(to).sin6_port == 0;
    return false;
}

}  // namespace

bool HostSocket_Bind(HostSocket* socket, const uint8_t* address, uint32_t length)
{
    sockaddr_storage to;
    const socklen_t n = CopyInAddress(address, length, to);
    // Reuse is asked for to take a named port again at once. Here the kernel
    // would also hand one free port to two reusing sockets, and each would
    // read the other's datagrams; a port of its own needs no reuse.
    if (AsksForAnyPort(to)) {
        // Overrides an earlier HostSocket_SetReuseAddress, and has to happen before bind, when the
        // port is chosen.
        const int off = 0;
        if (setsockopt(socket->fd, SOL_SOCKET, SO_REUSEADDR, &off, sizeof off) != 0) return FailWithErrno();
    }
    return bind(socket->fd, reinterpret_cast<const sockaddr*>(&to), n) == 0 || FailWithErrno();
}

bool HostSocket_GetLocalAddress(HostSocket* socket, uint8_t* address, uint32_t* length)
{
    sockaddr_storage local{};
    socklen_t n = sizeof local;
    if (getsockname(socket->fd, reinterpret_cast<sockaddr*>(&local), &n) != 0) return FailWithErrno();
    return CopyOutAddress(local, n, address, length);
}

bool HostSocket_GetTimeToLive(HostSocket* socket, int32_t* value)
{
    int ttl = 0;
    socklen_t n = sizeof ttl;
    if (getsockopt(socket->fd, IPPROTO_IP, IP_TTL, &ttl, &n) != 0) return FailWithErrno();
    *value = ttl;
    return true;
}

bool HostSocket_SetTimeToLive(HostSocket* socket, int32_t value)
{
    const int ttl = value;
    return setsockopt(socket->fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl) == 0 || FailWithErrno();
}

// A datagram goes out whole or not at all, so a retry after waiting sends it from the start.
int32_t HostSocket_SendTo(HostSocket* socket, const uint8_t* data, uint32_t length, const uint8_t* address,
                          uint32_t addressLength)
{
    sockaddr_storage to;
    const socklen_t n = CopyInAddress(address, addressLength, to);
    for (;;) {
        const ssize_t sent = sendto(socket->fd, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), n);
        if (sent >= 0) return static_cast<int32_t>(sent);
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return FailWithErrno(), -1;
        if (!WaitReady(socket, POLLOUT)) return -1;
    }
}

int32_t HostSocket_ReceiveFrom(HostSocket* socket, uint8_t* data, uint32_t capacity, uint8_t* address,
                               uint32_t* addressLength)
{
    return HostSocket_ReceiveFromWithTimeToLive(socket, data, capacity, address, addressLength, nullptr);
}

// Call this before receiving; without the option no IP_TTL item is attached and the reported value
// stays -1.
bool HostSocket_ReportTimeToLive(HostSocket* socket)
{
    const int on = 1;
    return setsockopt(socket->fd, IPPROTO_IP, IP_RECVTTL, &on, sizeof on) == 0 || FailWithErrno();
}

int32_t HostSocket_ReceiveFromWithTimeToLive(HostSocket* socket, uint8_t* data, uint32_t capacity, uint8_t* address,
                                             uint32_t* addressLength, int32_t* timeToLive)
{
    if (timeToLive != nullptr) *timeToLive = -1;
    for (;;) {
        if (!WaitReady(socket, POLLIN)) return -1;
        sockaddr_storage from{};
        iovec part = {data, capacity};
        alignas(cmsghdr) uint8_t control[CMSG_SPACE(sizeof(int))];
        // Rebuilt on each pass, because recvmsg overwrites the name and control lengths with what
        // it delivered.
        msghdr header{};
        header.msg_name = &from;
        header.msg_namelen = sizeof from;
        header.msg_iov = &part;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        // MSG_TRUNC makes the call give the datagram's real length, so an over-long
        // one is seen instead of arriving cut.
        const ssize_t received = recvmsg(socket->fd, &header, MSG_TRUNC);
        if (received < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
            return FailWithErrno(), -1;
        }
        CopyOutAddress(from, header.msg_namelen, address, addressLength);
        for (cmsghdr* item = CMSG_FIRSTHDR(&header); timeToLive != nullptr && item != nullptr;
             item = CMSG_NXTHDR(&header, item)) {
            if (item->cmsg_level == IPPROTO_IP && item->cmsg_type == IP_TTL) {
                std::memcpy(timeToLive, CMSG_DATA(item), sizeof(int));
            }
        }
        // With a capacity of 512, a 600-byte datagram gives 600 here and fails. It has already
        // left the queue, and the sender's address and time-to-live have been filled in by then.
        if (static_cast<size_t>(received) > capacity) return Fail(EMSGSIZE), -1;
        return static_cast<int32_t>(received);
    }
}

bool HostNet_CanOpenUdp()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0) return FailWithErrno();
    close(fd);
    return true;
}

// Entries are per address, not per interface, so one interface can fill several slots. Those
// without an address are skipped and use none.
int32_t HostNet_ListInterfaces(HostInterface* interfaces, int32_t capacity)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return FailWithErrno(), -1;
    int32_t count = 0;
    for (ifaddrs* entry = list; entry != nullptr && count < capacity; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr) continue;
        HostInterface& out = interfaces[count++];
        out.up = (entry->ifa_flags & IFF_UP) != 0;
        out.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        out.isIPv4 = entry->ifa_addr->sa_family == AF_INET;
        out.ipv4 = 0;
        if (out.isIPv4) {
            sockaddr_in inet;
            std::memcpy(&inet, entry->ifa_addr, sizeof inet);
            out.ipv4 = inet.sin_addr.s_addr;
        }
    }
    freeifaddrs(list);
    return count;
}

bool HostNet_GetHostName(char* name, size_t capacity)
{
    if (capacity == 0 || gethostname(name, capacity) != 0) return FailWithErrno();
    name[capacity - 1] = '\0';
    return true;
}

int32_t HostNet_LookupIPv4(const char* name, uint32_t* addresses, int32_t capacity)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the resolver from listing the same address once for each type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* answer = nullptr;
    // A failed look-up counts as no answers and leaves the thread's last error untouched.
    if (getaddrinfo(name, nullptr, &hints, &answer) != 0) return 0;
    int32_t count = 0;
    for (addrinfo* entry = answer; entry != nullptr && count < capacity; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || entry->ai_addr == nullptr) continue;
        sockaddr_in inet;
        std::memcpy(&inet, entry->ai_addr, sizeof inet);
        addresses[count++] = inet.sin_addr.s_addr;
    }
    freeaddrinfo(answer);
    return count;
}

// NI_NAMEREQD makes an address without a name fail; otherwise the numeric address would come back
// as text. The last error is not set here.
bool HostNet_LookupName(uint32_t ipv4, char* name, size_t capacity)
{
    sockaddr_in inet{};
    inet.sin_family = AF_INET;
    inet.sin_addr.s_addr = ipv4;
    return getnameinfo(reinterpret_cast<const sockaddr*>(&inet), sizeof inet, name, static_cast<socklen_t>(capacity),
                       nullptr, 0, NI_NAMEREQD) == 0;
}

bool HostNet_RouteSourceAddress(uint32_t ipv4, uint16_t port, uint32_t* source)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0) return FailWithErrno();
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    // Stored as given, so the port must already be in network byte order, like the address.
    remote.sin_port = port;
    remote.sin_addr.s_addr = ipv4;
    sockaddr_in local{};
    socklen_t n = sizeof local;
    // Connecting a datagram socket sends nothing; it only picks the route.
    const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0 &&
                    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &n) == 0;
    // Recorded before close, which could replace errno. *source is written only on success.
    if (!ok) FailWithErrno();
    close(fd);
    if (ok) *source = local.sin_addr.s_addr;
    return ok;
}
