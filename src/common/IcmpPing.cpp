/*
 * Sends one ICMP echo request and waits for its reply. It resolves the host to its first IPv4
 * address and opens a datagram ICMP socket, falling back to a raw one. It then builds the request
 * with a pid-based identifier, a process-wide sequence number and the Internet checksum. Replies
 * are polled until the deadline and unrelated packets are discarded. On raw sockets the IP header
 * is skipped and replies are matched on identifier too. An error message quoting this request ends
 * the wait early.
 */
#include "common/IcmpPing.h"

#include <QElapsedTimer>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// These are the standard ICMP type numbers.
constexpr quint8 echoReply = 0;
constexpr quint8 destinationUnreachable = 3;
constexpr quint8 echoRequest = 8;
constexpr quint8 timeExceeded = 11;

// The counter is atomic, so concurrent calls get distinct sequence numbers. It wraps after 65535.
std::atomic<quint16> nextSequence{1};

class Socket
{
  public:
    Socket()
    {
        // The raw socket is tried only when the datagram one fails. The raw flag tells reply
        // parsing to strip the IP header.
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0) {
            fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
            raw = fd >= 0;
        }
    }
    ~Socket()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;

    int fd = -1;
    bool raw = false;
};

// Sums big-endian 16-bit words, pads an odd last byte with zero and folds the carries back in. For
// example, 0x1FFFE folds to 0xFFFF, whose complement is 0.
quint16 checksum(const unsigned char *data, size_t size)
{
    quint32 sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2)
        sum += quint32(data[i]) << 8 | data[i + 1];
    if (size % 2)
        sum += quint32(data[size - 1]) << 8;
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}

bool resolve(const QString &host, sockaddr_in &address)
{
    if (host.trimmed().isEmpty())
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.trimmed().toUtf8().constData(), nullptr, &hints, &found) != 0 || !found)
        return false;
    // The copy is safe in size because the hints asked for AF_INET, so ai_addr is a sockaddr_in.
    std::memcpy(&address, found->ai_addr, sizeof address);
    ::freeaddrinfo(found);
    return true;
}

quint16 read16(const unsigned char *p)
{
    return quint16(p[0] << 8 | p[1]);
}

} // namespace

int IcmpPing::roundTrip(const QString &AHost, int ATimeoutMs)
{
    sockaddr_in target{};
    if (!resolve(AHost, target))
        return -1;
    Socket socket;
    if (socket.fd < 0)
        return -1;
    const int ttl = timeToLive;
    ::setsockopt(socket.fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);

    // A datagram socket gets its identifier from the kernel, which also filters the replies.
    const quint16 identifier = quint16(::getpid());
    const quint16 sequence = nextSequence++;
    // The packet is 8 header bytes plus 32 payload, 40 in all. It is zero-filled so the checksum
    // is computed over a zero checksum field.
    unsigned char packet[8 + payloadSize] = {};
    packet[0] = echoRequest;
    packet[4] = identifier >> 8;
    packet[5] = identifier & 0xFF;
    packet[6] = sequence >> 8;
    packet[7] = sequence & 0xFF;
    for (int i = 0; i < payloadSize; ++i)
        packet[8 + i] = 'a' + i % 23;
    const quint16 sum = checksum(packet, sizeof packet);
    packet[2] = sum >> 8;
    packet[3] = sum & 0xFF;

    QElapsedTimer clock;
    clock.start();
    if (::sendto(socket.fd, packet, sizeof packet, 0, reinterpret_cast<sockaddr *>(&target), sizeof target) <
        0)
        return -1;

    unsigned char reply[1500];
    // Each poll waits only for the time left. An interrupted poll is retried, and a timeout or
    // other error gives -1.
    while (clock.elapsed() < ATimeoutMs) {
        pollfd waiting{socket.fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, int(ATimeoutMs - clock.elapsed()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return -1;
        const ssize_t size = ::recv(socket.fd, reply, sizeof reply, 0);
        if (size < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (size < 0)
            return -1; // an error reply reported by the datagram socket
        const unsigned char *icmp = reply;
        ssize_t left = size;
        if (socket.raw) {
            // The low nibble of the first IP byte counts 32-bit words, so 0x45 gives a 20-byte
            // header.
            const int headerSize = (reply[0] & 0x0F) * 4;
            icmp += headerSize;
            left -= headerSize;
        }
        if (left < 8)
            continue;
        const quint8 type = icmp[0];
        if (type == echoReply && read16(icmp + 6) == sequence &&
            (!socket.raw || read16(icmp + 4) == identifier))
            return int(clock.elapsed());
        // An error reply quoting our request (its IP header, then our ICMP header).
        if (socket.raw && (type == destinationUnreachable || type == timeExceeded) && left >= 8 + 20 + 8) {
            const unsigned char *quoted = icmp + 8;
            const unsigned char *ours = quoted + (quoted[0] & 0x0F) * 4;
            if (ours + 8 <= icmp + left && ours[0] == echoRequest && read16(ours + 4) == identifier &&
                read16(ours + 6) == sequence)
                return -1;
        }
    }
    return -1;
}
